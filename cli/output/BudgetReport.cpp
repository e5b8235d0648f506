#include "cli/output/BudgetReport.h"

#include "cli/output/CellLayout.h"

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

constexpr std::array<const char *, 3> kPrimaryKeys = {"r", "g", "b"};
// Six significant digits of any double: "-1.23457e-308".
constexpr std::size_t kSignificantWidest = 13;

Cell Figure(const std::optional<double> &value)
{
    return value ? Cell::Of(*value, NumberStyle::Significant) : Cell();
}

} // namespace

void BudgetReport::AppendColumns(std::vector<Column> &columns)
{
    using Scope = Column::Scope;
    const auto perPrimary = [&](const char *prefix, const char *suffix, const char *unit,
                                Cell (*make)(const RowValues &, std::size_t)) {
        for (std::size_t i = 0; i < 3; ++i) {
            columns.push_back({std::string(prefix) + kPrimaryKeys[i] + suffix, unit, Scope::Row, i,
                               kSignificantWidest, make});
        }
    };
    perPrimary("max_power_", "_w", "W", [](const RowValues &v, std::size_t k) {
        return v.Limits ? Figure(v.Limits->Limits[k].MaxPower) : Cell();
    });
    perPrimary("within_max_", "", "", [](const RowValues &v, std::size_t k) {
        if (!v.Limits || !v.Limits->Within[k])
            return Cell();
        return Cell::Words(*v.Limits->Within[k] ? "yes" : "no");
    });
    perPrimary("shortfall_", "_w", "W", [](const RowValues &v, std::size_t k) {
        return v.Limits ? Figure(v.Limits->Shortfall[k]) : Cell();
    });
    columns.push_back({"most_lumens", "lm", Scope::Row, 0, kSignificantWidest,
                       [](const RowValues &v, std::size_t) {
                           return v.Limits ? Figure(v.Limits->MostLumens) : Cell();
                       }});
    columns.push_back({"first_limit", "", Scope::Row, 0, 5, [](const RowValues &v, std::size_t) {
                           if (!v.Limits || !v.Limits->FirstLimit)
                               return Cell();
                           return Cell::Words(
                               std::array{"red", "green",
                                          "blue"}[static_cast<std::size_t>(*v.Limits->FirstLimit)]);
                       }});
    perPrimary("efficiency_", "", "", [](const RowValues &v, std::size_t k) {
        return v.Limits ? Figure(v.Limits->Limits[k].WallPlugEfficiency) : Cell();
    });
    perPrimary("electrical_", "_w", "W", [](const RowValues &v, std::size_t k) {
        return v.Limits ? Figure(v.Limits->ElectricalWatts[k]) : Cell();
    });
    columns.push_back({"electrical_w", "W", Scope::Row, 0, kSignificantWidest,
                       [](const RowValues &v, std::size_t) {
                           return v.Limits ? Figure(v.Limits->TotalElectricalWatts) : Cell();
                       }});
    columns.push_back(
        {"heat_w", "W", Scope::Row, 0, kSignificantWidest, [](const RowValues &v, std::size_t) {
             return v.Limits ? Figure(v.Limits->TotalHeatWatts) : Cell();
         }});
}

QList<QStringList> BudgetReport::Rows(const pelmora::LaserBudget &budget, QChar decimalSeparator)
{
    const auto number = [&](const std::optional<double> &value) {
        return value ? FormatNumber(*value, NumberStyle::Significant, decimalSeparator) : QString();
    };
    QList<QStringList> rows;
    const auto row = [&](const QString &label, const auto &cell) {
        rows << QStringList{label, cell(0), cell(1), cell(2)};
    };
    const bool anyMax = budget.Limits[0].MaxPower.has_value();
    const bool anyEfficiency = budget.Limits[0].WallPlugEfficiency.has_value();
    if (anyMax) {
        row(tr("Max power (W)"), [&](std::size_t i) { return number(budget.Limits[i].MaxPower); });
        row(tr("Within max power"), [&](std::size_t i) {
            return budget.Within[i] ? (*budget.Within[i] ? tr("yes") : tr("no")) : QString();
        });
        row(tr("Short by (W)"), [&](std::size_t i) { return number(budget.Shortfall[i]); });
    }
    if (anyEfficiency) {
        row(tr("Wall-plug efficiency"),
            [&](std::size_t i) { return number(budget.Limits[i].WallPlugEfficiency); });
        row(tr("Electrical power (W)"),
            [&](std::size_t i) { return number(budget.ElectricalWatts[i]); });
        row(tr("Heat (W)"), [&](std::size_t i) { return number(budget.HeatWatts[i]); });
    }
    return rows;
}

QString BudgetReport::Lines(const pelmora::LaserBudget &budget, QChar decimalSeparator)
{
    const auto number = [&](double value) {
        return FormatNumber(value, NumberStyle::Significant, decimalSeparator);
    };
    QString text;
    if (budget.MostLumens && budget.FirstLimit) {
        static constexpr std::array<const char *, 3> primaries = {
            QT_TR_NOOP("red"), QT_TR_NOOP("green"), QT_TR_NOOP("blue")};
        text += tr("At most %1 lm of this white within the max powers: %2 reaches its max "
                   "first.")
                    .arg(number(*budget.MostLumens),
                         tr(primaries[static_cast<std::size_t>(*budget.FirstLimit)])) +
                u'\n';
    }
    if (budget.TotalElectricalWatts && budget.TotalHeatWatts) {
        text += tr("In all: %1 W optical, %2 W electrical, %3 W of heat.")
                    .arg(number(budget.TotalOpticalWatts), number(*budget.TotalElectricalWatts),
                         number(*budget.TotalHeatWatts)) +
                u'\n';
    }
    return text;
}

} // namespace pelmora

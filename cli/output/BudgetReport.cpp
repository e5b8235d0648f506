/*
 * Turns a LaserBudget into two pieces of the text report. Rows gives the primaries' table a label
 * plus one cell each for red, green and blue, in groups for max power and for efficiency. Lines
 * gives one paragraph for the most lumens and one for the totals. Numbers use the Significant
 * style with the caller's decimal separator, and an absent optional becomes an empty cell rather
 * than a zero.
 */
#include "cli/output/BudgetReport.h"

#include "cli/output/TextReport.h"
#include "text/NumberStyle.h"

using namespace Qt::StringLiterals;

namespace pelmora {

QList<QStringList> BudgetReport::Rows(const pelmora::LaserBudget &budget, QChar decimalSeparator)
{
    // Used by every row below, so a figure the budget lacks for one primary leaves only that cell
    // blank.
    const auto number = [&](const std::optional<double> &value) {
        return value ? FormatNumber(*value, NumberStyle::Significant, decimalSeparator) : QString();
    };
    QList<QStringList> rows;
    // The generic cell maker is called with 0, 1 and 2, the red, green and blue primaries, so each
    // row's own lambda only needs to index the budget's arrays.
    const auto row = [&](const QString &label, const auto &cell) {
        rows << QStringList{label, cell(0), cell(1), cell(2)};
    };
    // Whether each group of rows appears is read from the red primary's limits alone (index 0).
    const bool anyMax = budget.Limits[0].MaxPower.has_value();
    const bool anyEfficiency = budget.Limits[0].WallPlugEfficiency.has_value();
    if (anyMax) {
        row(tr("Max power (W)"), [&](std::size_t i) { return number(budget.Limits[i].MaxPower); });
        row(tr("Within max power"), [&](std::size_t i) {
            // Within is an optional bool: absent gives an empty cell, otherwise the translated yes
            // or no.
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
    // The sentence needs both the lumens and the primary that limits them. FirstLimit is cast to
    // an index into the names below, so a FirstLimit of 1 reads "green".
    if (budget.MostLumens && budget.FirstLimit) {
        // QT_TR_NOOP only marks the names for extraction; the tr call on the chosen one translates
        // it at run time under this class's context.
        static constexpr std::array<const char *, 3> primaries = {
            QT_TR_NOOP("red"), QT_TR_NOOP("green"), QT_TR_NOOP("blue")};
        text += TextReport::Paragraph(
            tr("At most %1 lm of this white within the max powers: %2 reaches its max first.")
                .arg(number(*budget.MostLumens),
                     tr(primaries[static_cast<std::size_t>(*budget.FirstLimit)])));
    }
    // TotalOpticalWatts is a plain number, so this line depends only on the electrical and heat
    // totals, which exist only where efficiencies were given.
    if (budget.TotalElectricalWatts && budget.TotalHeatWatts) {
        text += TextReport::Paragraph(tr("In all: %1 W optical, %2 W electrical, %3 W of heat.")
                                          .arg(number(budget.TotalOpticalWatts),
                                               number(*budget.TotalElectricalWatts),
                                               number(*budget.TotalHeatWatts)));
    }
    return text;
}

} // namespace pelmora

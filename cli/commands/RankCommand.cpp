#include "cli/commands/RankCommand.h"

#include "calc/Ranking.h"
#include "cli/commands/CalcCommand.h"
#include "cli/output/CellLayout.h"
#include "cli/terminal/OutputStream.h"
#include "readers/Catalogue.h"
#include "text/RegionalSettings.h"

#include <algorithm>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

constexpr unsigned kMostThreads = 4;
constexpr std::array<const char *, 3> kPrimaryKeys = {"r", "g", "b"};
constexpr std::array<const char *, 3> kColourNames = {"red", "green", "blue"};

// One printed row: the combination and what its cells need.
struct RankRow
{
    std::size_t Place = 0;
    const pelmora::RankedCombination *Combination = nullptr;
    std::array<const std::string *, 3> Names{};
    std::array<double, 3> Wavelengths{};
};

struct RankColumn
{
    std::string Name;
    std::string Unit;
    std::function<Cell(const RankRow &)> Make;
};

Cell Percent(double fraction)
{
    return Cell::Of(100.0 * fraction, NumberStyle::NeverZero);
}

Cell Optional(const std::optional<double> &value, NumberStyle style)
{
    return value ? Cell::Of(*value, style) : Cell();
}

std::vector<RankColumn> Columns(bool withLumens)
{
    std::vector<RankColumn> columns;
    columns.push_back({"rank", "", [](const RankRow &row) {
                           return Cell::Whole(static_cast<std::int64_t>(row.Place));
                       }});
    for (std::size_t c = 0; c < 3; ++c) {
        columns.push_back(
            {kColourNames[c], "", [c](const RankRow &row) { return Cell::Words(*row.Names[c]); }});
    }
    for (std::size_t c = 0; c < 3; ++c) {
        columns.push_back({std::string(kColourNames[c]) + "_nm", "nm", [c](const RankRow &row) {
                               return Cell::Of(row.Wavelengths[c], NumberStyle::Shortest);
                           }});
    }
    // Where the row's numbers come from, as the sweep's rows say it.
    columns.push_back({"path", "", [](const RankRow &row) {
                           return Cell::Words(row.Combination->Path ==
                                                      pelmora::CalculationPath::WindowTable
                                                  ? "table"
                                                  : "functions");
                       }});
    // ReferenceGamuts order is BT.709, DCI-P3, BT.2020; the keys' order puts BT.2020 first.
    constexpr std::array<std::pair<const char *, std::size_t>, 3> references = {
        {{"bt2020", 2}, {"dcip3", 1}, {"bt709", 0}}};
    for (const auto &[name, k] : references) {
        columns.push_back({std::string(name) + "_xy_share_pct", "%", [k](const RankRow &row) {
                               return Percent(row.Combination->ReferenceShares[k]);
                           }});
    }
    columns.push_back({"locus_xy_share_pct", "%",
                       [](const RankRow &row) { return Percent(row.Combination->LocusShare); }});
    columns.push_back({"efficacy_lm_w", "lm/W", [](const RankRow &row) {
                           return Cell::Of(row.Combination->Efficacy, NumberStyle::SixDigits);
                       }});
    columns.push_back({"metamerism_duv", "", [](const RankRow &row) {
                           return Optional(row.Combination->Metamerism, NumberStyle::SixDigits);
                       }});
    columns.push_back({"metamerism_observer", "", [](const RankRow &row) {
                           const auto &o = row.Combination->MetamerismObserver;
                           return o ? Cell::Words(pelmora::ObserverOf(pelmora::kObservers[*o]).Name)
                                    : Cell();
                       }});
    columns.push_back({"most_lumens", "lm", [](const RankRow &row) {
                           return Optional(row.Combination->MostLumens, NumberStyle::Significant);
                       }});
    columns.push_back({"first_limit", "", [](const RankRow &row) {
                           const auto &first = row.Combination->FirstLimit;
                           return first
                                      ? Cell::Words(kColourNames[static_cast<std::size_t>(*first)])
                                      : Cell();
                       }});
    if (!withLumens)
        return columns;
    const auto budget = [](const RankRow &row) -> const pelmora::LaserBudget & {
        return *row.Combination->Budget;
    };
    columns.push_back({"lumens", "lm", [budget](const RankRow &row) {
                           return Cell::Of(budget(row).Lumens, NumberStyle::Significant);
                       }});
    for (std::size_t c = 0; c < 3; ++c) {
        columns.push_back(
            {std::string("power_") + kPrimaryKeys[c] + "_w", "W", [budget, c](const RankRow &row) {
                 return Cell::Of(budget(row).OpticalWatts[c], NumberStyle::Significant);
             }});
    }
    for (std::size_t c = 0; c < 3; ++c) {
        columns.push_back(
            {std::string("within_max_") + kPrimaryKeys[c], "", [budget, c](const RankRow &row) {
                 const std::optional<bool> &within = budget(row).Within[c];
                 return within ? Cell::Words(*within ? "yes" : "no") : Cell();
             }});
    }
    for (std::size_t c = 0; c < 3; ++c) {
        columns.push_back({std::string("shortfall_") + kPrimaryKeys[c] + "_w", "W",
                           [budget, c](const RankRow &row) {
                               return Optional(budget(row).Shortfall[c], NumberStyle::Significant);
                           }});
    }
    for (std::size_t c = 0; c < 3; ++c) {
        columns.push_back({std::string("electrical_") + kPrimaryKeys[c] + "_w", "W",
                           [budget, c](const RankRow &row) {
                               return Optional(budget(row).ElectricalWatts[c],
                                               NumberStyle::Significant);
                           }});
    }
    columns.push_back({"electrical_w", "W", [budget](const RankRow &row) {
                           return Optional(budget(row).TotalElectricalWatts,
                                           NumberStyle::Significant);
                       }});
    columns.push_back({"heat_w", "W", [budget](const RankRow &row) {
                           return Optional(budget(row).TotalHeatWatts, NumberStyle::Significant);
                       }});
    return columns;
}

// The left-out line, in the language of the messages for text, else in English.
QString LeftOutLine(const pelmora::Ranking &ranking, bool translated)
{
    const auto text = [translated](const char *source) {
        return translated ? RankCommand::tr(source) : QString::fromUtf8(source);
    };
    const pelmora::LeftOut &left = ranking.Left;
    return text(QT_TRANSLATE_NOOP(
                    "RankCommand",
                    "%1 combinations: %2 ranked, %3 left out (white outside the "
                    "triangle %4, no max power %5, no efficiency %6, beyond a max power "
                    "%7, calculation failed %8)."))
        .arg(ranking.Combinations)
        .arg(ranking.Ranked)
        .arg(left.Total())
        .arg(left.Outside)
        .arg(left.NoMaxPower)
        .arg(left.NoEfficiency)
        .arg(left.BeyondMaxPower)
        .arg(left.Failed);
}

int UsageFailure(const QString &message)
{
    CalcCommand::ReportError(message);
    return CalcCommand::UsageFailed;
}

} // namespace

std::vector<std::string> RankCommand::ColumnNames(bool withLumens)
{
    std::vector<std::string> names;
    for (const RankColumn &column : Columns(withLumens))
        names.push_back(column.Name);
    return names;
}

int RankCommand::Run(const CalcOptions &options, OutputStream &out)
{
    const QString &path = options.Rank.CataloguePath;
    const CatalogueReading reading = ReadCatalogue(path);
    if (!reading.Ok())
        return UsageFailure(reading.Error);

    // Every laser as the chosen observer sees it, before any output.
    const pelmora::Observer &observer = pelmora::ObserverOf(options.Settings.Observer);
    std::vector<pelmora::RankLaser> lasers;
    std::vector<std::string> names;
    std::array<int, 3> perColour{};
    for (const CatalogueLaser &laser : reading.Lasers) {
        const pelmora::Emitter emitter{laser.WavelengthNm, laser.FwhmNm, 1.0};
        if (pelmora::ProblemOf(emitter, observer)) {
            return UsageFailure(tr("%1:%2: %3 at %4 nm lies outside the %5 observer's functions "
                                   "(%6 to %7 nm)")
                                    .arg(path)
                                    .arg(laser.Line)
                                    .arg(laser.Name)
                                    .arg(laser.WavelengthNm)
                                    .arg(QString::fromLatin1(observer.Name))
                                    .arg(observer.First)
                                    .arg(observer.Last));
        }
        lasers.push_back({laser.WavelengthNm,
                          laser.FwhmNm,
                          {laser.MaxPowerW, laser.WallPlugEfficiency},
                          laser.Colour});
        names.push_back(laser.Name.toStdString());
        ++perColour[static_cast<std::size_t>(laser.Colour)];
    }
    for (std::size_t c = 0; c < 3; ++c) {
        if (perColour[c] == 0) {
            return UsageFailure(tr("%1: no %2 laser; accepted: a catalogue with at least one "
                                   "laser of each colour")
                                    .arg(path, CatalogueColourName(static_cast<int>(c))));
        }
    }

    const White &white = options.Whites.front();
    pelmora::RankSettings settings;
    settings.Sources = options.Settings;
    settings.White = {white.Point.X, white.Point.Y};
    settings.DaylightWhite = white.Daylight;
    settings.Lumens = options.Lumens;
    settings.Key = options.Rank.Key;
    settings.Top = options.Rank.Top;
    settings.Threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    pelmora::Ranking ranking;
    try {
        ranking = pelmora::RankCombinations(lasers, settings);
    } catch (const pelmora::RankError &error) {
        return UsageFailure(QString::fromUtf8(error.what()));
    }

    const bool text = options.Format == OutputFormat::Text;
    const std::string separator =
        text ? QString(pelmora::RegionalSettings::Current().Decimal).toStdString() : ".";
    const CellLayout layout(options.Format, separator);
    const std::vector<RankColumn> columns = Columns(options.Lumens.has_value());
    std::vector<RankRow> rows;
    for (std::size_t i = 0; i < ranking.Best.size(); ++i) {
        RankRow row;
        row.Place = i + 1;
        row.Combination = &ranking.Best[i];
        for (std::size_t c = 0; c < 3; ++c) {
            const std::size_t laser = ranking.Best[i].Lasers[c];
            row.Names[c] = &names[laser];
            row.Wavelengths[c] = lasers[laser].Wavelength;
        }
        rows.push_back(row);
    }

    // Text: each column as wide as its widest cell, name or unit.
    std::vector<std::size_t> widths(columns.size());
    if (text) {
        for (std::size_t k = 0; k < columns.size(); ++k) {
            widths[k] = std::max(CellLayout::DisplayWidth(columns[k].Name),
                                 CellLayout::DisplayWidth(columns[k].Unit));
            for (const RankRow &row : rows) {
                std::string cell;
                layout.Value(cell, columns[k].Make(row));
                widths[k] = std::max(widths[k], CellLayout::DisplayWidth(cell));
            }
        }
    }

    std::string output;
    const auto line = [&](const std::function<Cell(std::size_t)> &cell) {
        layout.BeginRow(output);
        for (std::size_t k = 0; k < columns.size(); ++k)
            layout.Put(output, cell(k), columns[k].Name, widths[k], k == 0);
        layout.EndRow(output);
    };
    if (options.Format == OutputFormat::Json) {
        output += "{\"rows\":[";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i > 0)
                output += ",\n";
            line([&](std::size_t k) { return columns[k].Make(rows[i]); });
        }
        const pelmora::LeftOut &left = ranking.Left;
        output += "],\n\"combinations\":" + std::to_string(ranking.Combinations) +
                  ",\"ranked\":" + std::to_string(ranking.Ranked) +
                  ",\"left_out\":{\"total\":" + std::to_string(left.Total()) +
                  ",\"outside\":" + std::to_string(left.Outside) +
                  ",\"no_max_power\":" + std::to_string(left.NoMaxPower) +
                  ",\"no_efficiency\":" + std::to_string(left.NoEfficiency) +
                  ",\"beyond_max_power\":" + std::to_string(left.BeyondMaxPower) +
                  ",\"failed\":" + std::to_string(left.Failed) + "}}\n";
    } else {
        line([&](std::size_t k) { return Cell::Words(columns[k].Name); });
        if (text)
            line([&](std::size_t k) { return Cell::Words(columns[k].Unit); });
        for (const RankRow &row : rows)
            line([&](std::size_t k) { return columns[k].Make(row); });
        const QString last = LeftOutLine(ranking, text);
        output += (text ? last : u"# "_s + last).toStdString() + '\n';
    }
    out.Write(output);
    if (out.Flush())
        return CalcCommand::Success;
    CalcCommand::ReportError(CalcCommand::tr("standard output: %1").arg(out.ErrorText()));
    return CalcCommand::CalculationFailed;
}

} // namespace pelmora

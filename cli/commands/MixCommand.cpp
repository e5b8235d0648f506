/*
 * Mixes lasers from a catalogue to hit one white point. LightTogether resolves the lasers lit by
 * --use (or the whole file) and builds each one as an emitter under the chosen observer, with its
 * power limit and wall-plug efficiency. It then runs the optimiser for the first white and packs
 * the totals and one row per laser. Any refusal returns as a MixRefusal carrying its exit status.
 * Run checks --columns, reads the catalogue, calls LightTogether, and then writes the machine
 * tables or the text report before flushing. The totals live on the heap behind a unique_ptr, so
 * each row's raw pointer to them stays valid when the result is moved into and out of the variant.
 */
#include "cli/commands/MixCommand.h"

#include "calc/Emitters.h"
#include "cli/CatalogueText.h"
#include "cli/SpectrumText.h"
#include "cli/arguments/UsageError.h"
#include "cli/commands/CommandEnd.h"
#include "cli/output/ColumnChoice.h"
#include "cli/output/Columns.h"
#include "cli/output/TextReport.h"
#include "cli/terminal/OutputStream.h"
#include "readers/Catalogue.h"
#include "text/RegionalSettings.h"
#include "text/TerminalText.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// The terminal columns of a total's label in the text, its value after them.
constexpr int kLabelWidth = 22;

} // namespace

std::variant<LasersLitTogether, MixRefusal>
MixCommand::LightTogether(const MixRequest &request, const CatalogueReading &reading)
{
    const CommonRequest &common = request.Common;
    // The lasers lit, in the order of --use or of the file.
    QList<const CatalogueLaser *> lit;
    // Without --use every laser is lit, in file order. With --use each name is looked up on its
    // own, so a name given twice lights that laser twice.
    if (request.Names.isEmpty()) {
        for (const CatalogueLaser &laser : reading.Lasers)
            lit << &laser;
    }
    for (const QString &name : request.Names) {
        const std::string wanted = name.toStdString();
        // find_if stops at the first laser with the wanted name.
        const auto found =
            std::find_if(reading.Lasers.begin(), reading.Lasers.end(),
                         [&](const CatalogueLaser &laser) { return laser.Name == wanted; });
        // An unknown name is refused before anything is computed.
        if (found == reading.Lasers.end()) {
            return MixRefusal{UsageFailed,
                              tr("--use '%1': not in %2; accepted: the names of its name column, "
                                 "joined by commas")
                                  .arg(name, request.CataloguePath)};
        }
        lit << &*found;
    }

    const Observer &observer = ObserverOf(common.Settings.Observer);
    const MixObjective objective = request.Objective;
    // The cache computes each emitter's response and luminous efficiency under the chosen observer
    // and line shape.
    EmitterCache cache(common.Settings.Observer, common.Settings.Shape);
    std::vector<MixLaser> lasers;
    // One watt of each as the CIE 1931 2° observer sees it, for the mix's colour temperature.
    std::vector<Tristimulus> seen1931;
    for (const CatalogueLaser *laser : lit) {
        const QString where = u"%1:%2: '%3'"_s.arg(request.CataloguePath)
                                  .arg(laser->Line)
                                  .arg(QString::fromStdString(laser->Name));
        // A line at the catalogue's wavelength and width. It is replaced below by the measured
        // spectrum when the laser names one.
        Emitter emitter{laser->WavelengthNm, laser->FwhmNm, 1.0};
        if (!laser->Spectrum.empty()) {
            // A spectrum that cannot be read, or that the observer cannot see, is refused with
            // UsageFailed.
            try {
                emitter =
                    MeasuredEmitter(CatalogueSpectrum(request.CataloguePath, laser->Spectrum));
            } catch (const UsageError &error) {
                return MixRefusal{UsageFailed, error.Message()};
            }
            if (ProblemOf(emitter, observer))
                return MixRefusal{UsageFailed, SpectrumUnseenText(*emitter.Spectrum, observer)};
        } else if (!observer.Holds(laser->WavelengthNm)) {
            return MixRefusal{UsageFailed,
                              LaserOutsideObserverText(request.CataloguePath, *laser, observer)};
        }
        // The third field, the power limit, is set just below. The flag records whether a
        // wall-plug efficiency was given, so the default of 1 is not taken for a real one.
        MixLaser mixLaser{cache.Seen(emitter), cache.LuminousEfficiency(emitter), 0.0,
                          laser->WallPlugEfficiency.value_or(1.0),
                          laser->WallPlugEfficiency.has_value()};
        // Without max_power_w, the objectives other than MostLumens imply a limit from --lumens,
        // which they dereference. With MostLumens, MaxPower stays 0 and the check below refuses
        // the laser.
        if (laser->MaxPowerW) {
            mixLaser.MaxPower = *laser->MaxPowerW;
            mixLaser.Count = laser->Count;
        } else if (objective != MixObjective::MostLumens) {
            mixLaser.MaxPower = ImpliedMaxPower(mixLaser, *common.Lumens);
        }
        // This refuses a limit that is zero, negative or not finite, whether it came from the
        // catalogue or from ImpliedMaxPower.
        if (!std::isfinite(mixLaser.MaxPower) || mixLaser.MaxPower <= 0.0) {
            return MixRefusal{
                UsageFailed,
                tr("%1 has no max_power_w: its power would have no limit; accepted: a "
                   "max_power_w for every laser lit, or --objective electrical or optical "
                   "with --lumens")
                    .arg(where)};
        }
        // The electrical objective needs a wall-plug efficiency for every lit laser, so one
        // missing value refuses the whole mix.
        if (objective == MixObjective::FewestElectricalWatts && !laser->WallPlugEfficiency) {
            return MixRefusal{
                UsageFailed,
                tr("%1 has no wall_plug_efficiency, which --objective electrical needs; "
                   "accepted: a wall_plug_efficiency for every laser lit, or --objective "
                   "lumens or optical")
                    .arg(where)};
        }
        lasers.push_back(mixLaser);
        // This is always the CIE 1931 2° response of the catalogue's wavelength and width,
        // whatever the chosen observer. It is pushed in step with lasers, so index k pairs with
        // the mix's powers.
        seen1931.push_back(
            cache.Seen(ObserverId::Cie1931TwoDegree, laser->WavelengthNm, laser->FwhmNm));
    }

    const White &white = common.Whites.front();
    LasersLitTogether together;
    // On the heap so that the rows' pointers to it survive moves of the result.
    together.Totals = std::make_unique<MixTotals>();
    MixTotals &totals = *together.Totals;
    totals.WhiteName = white.Name.toStdString();
    totals.White = {white.Point.X, white.Point.Y};
    // The white as the chosen observer sees what it names.
    const ChromaticityXY aimedWhite = WhiteUnder(observer, totals.White, white.Spectrum);
    totals.Observer = observer.Name;
    totals.Shape = LineShapeName(common.Settings.Shape);
    totals.Objective = objective;
    totals.Target = common.Lumens;
    try {
        // With no --lumens the optimiser is given a target of 0.
        totals.Mix = OptimumMix(lasers, {aimedWhite, objective, common.Lumens.value_or(0.0)});
    } catch (const MixError &error) {
        // LaserIndex indexes lit, which holds the lasers in the same order as the vector given to
        // OptimumMix.
        const QString name = error.LaserIndex() >= 0
                                 ? QString::fromStdString(lit[error.LaserIndex()]->Name) + u": "_s
                                 : QString();
        return MixRefusal{CalculationFailed, name + QString::fromStdString(error.what())};
    } catch (const Exception &error) {
        return MixRefusal{CalculationFailed, QString::fromStdString(error.what())};
    }
    const MixOptimum &mix = totals.Mix;
    totals.Temperature =
        ColourTemperatureOfMix(common.Settings.Observer, totals.White, seen1931, mix.Powers);
    const QString whiteText = (white.Name.isEmpty() ? QString() : white.Name + u' ') +
                              tr("(x %1, y %2)")
                                  .arg(FormatNumber(white.Point.X, NumberStyle::NeverZero, u'.'),
                                       FormatNumber(white.Point.Y, NumberStyle::NeverZero, u'.'));
    // A most-lumens figure of exactly 0 means no mix reaches this white, so the run is refused
    // after optimising.
    if (mix.MostLumens == 0.0) {
        return MixRefusal{
            CalculationFailed,
            tr("the white point %1 lies outside the lasers' hull: no powers of them mix it")
                .arg(whiteText)};
    }
    // For MostLumens, a target of 1000 lm with at most 800 lm reachable gives false, and no target
    // gives true. The other objectives take the optimiser's Feasible.
    totals.Reached = objective == MixObjective::MostLumens
                         ? !common.Lumens || *common.Lumens <= mix.MostLumens
                         : mix.Feasible;
    // A laser without a limit of its own bounds the most lumens only where the target is out
    // of reach (no mix of it can use more than the target's lumens).
    const bool unlimited = std::any_of(lit.begin(), lit.end(), [](const CatalogueLaser *laser) {
        return !laser->MaxPowerW.has_value();
    });
    // With one laser lacking max_power_w and a reachable target, MostLumens stays empty and the
    // text reads "not known".
    if (!unlimited || !totals.Reached)
        totals.MostLumens = mix.MostLumens;

    std::vector<MixRow> &rows = together.Rows;
    // Rows follow lit's order, and k indexes the optimum's per-laser arrays.
    for (qsizetype i = 0; i < lit.size(); ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        MixRow row;
        row.Name = lit[i]->Name;
        row.WavelengthNm = lit[i]->WavelengthNm;
        row.FwhmNm = lit[i]->FwhmNm;
        row.MaxPowerW = lit[i]->MaxPowerW;
        row.WallPlugEfficiency = lit[i]->WallPlugEfficiency;
        row.Count = lit[i]->Count;
        row.Units = mix.Units[k];
        row.SplitEvenly = mix.SplitEvenly[k];
        // Every row points at the shared totals, so the total columns can be read from any laser's
        // row.
        row.Totals = together.Totals.get();
        row.Colour = CatalogueColourName(lit[i]->Colour);
        row.Power = mix.Powers[k];
        row.Share = mix.Shares[k];
        row.LumensSharePercent = mix.LumensPercent[k];
        row.AtLimit = mix.AtMax[k];
        rows.push_back(row);
    }

    together.AimedWhite = aimedWhite;
    return together;
}

ExitStatus MixCommand::Run(const MixRequest &request, OutputStream &out)
{
    const CommonRequest &common = request.Common;
    const std::vector<ColumnOf<MixRow>> laserColumns = MixLaserColumns();
    const std::vector<ColumnOf<MixRow>> totalColumns = MixTotalColumns();
    // Laser columns come first, then the totals, so --columns is checked against both kinds
    // together.
    std::vector<ColumnOf<MixRow>> everyColumn = laserColumns;
    everyColumn.insert(everyColumn.end(), totalColumns.begin(), totalColumns.end());
    // The columns are checked before the catalogue is read, so a bad name fails without touching
    // the file.
    if (!common.Columns.empty()) {
        const QString refusal =
            ColumnChoice::Refusal(common.ColumnsArgument, ColumnNames(everyColumn), common.Columns);
        if (!refusal.isEmpty()) {
            CommandEnd::ReportError(refusal);
            return UsageFailed;
        }
    }
    const CatalogueReading reading = ReadCatalogue(request.CataloguePath.toStdString());
    if (!reading.Ok()) {
        CommandEnd::ReportError(CatalogueErrorText(*reading.Error));
        return UsageFailed;
    }
    // Ignored catalogue columns are reported on standard error, but the run goes on.
    if (!reading.IgnoredColumns.empty())
        CommandEnd::ReportError(IgnoredColumnsText(request.CataloguePath, reading.IgnoredColumns));

    std::variant<LasersLitTogether, MixRefusal> outcome = LightTogether(request, reading);
    // The refusal's own status is returned: UsageFailed for the catalogue or arguments,
    // CalculationFailed for the optimiser or the white.
    if (const MixRefusal *refusal = std::get_if<MixRefusal>(&outcome))
        return CommandEnd::Fail(refusal->Status, refusal->Message);
    const LasersLitTogether &together = std::get<LasersLitTogether>(outcome);
    const MixTotals &totals = *together.Totals;
    const std::vector<MixRow> &rows = together.Rows;
    const MixOptimum &mix = totals.Mix;
    const ChromaticityXY aimedWhite = together.AimedWhite;
    const Observer &observer = ObserverOf(common.Settings.Observer);
    const MixObjective objective = request.Objective;
    const White &white = common.Whites.front();

    // --columns picks among both kinds in the order given; without it every one.
    const auto picked = [&](const std::vector<ColumnOf<MixRow>> &columns) {
        return common.Columns.empty() ? columns : PickColumns(columns, common.Columns);
    };
    if (common.Format != OutputFormat::Text) {
        // Machine formats always take a full stop as the decimal.
        const CellLayout layout(common.Format, ".");
        std::string table;
        // CSV repeats the totals on every laser's line.
        if (common.Format == OutputFormat::Csv) {
            // Every row with the mix's figures too.
            table = WriteTable(layout, picked(everyColumn), rows);
        } else {
            // One line a laser, then the mix's line; a kind of which none is picked has none.
            MixRow mixAsAWhole;
            // Only Totals is set on this row, so only total columns should read it.
            mixAsAWhole.Totals = &totals;
            const std::vector<ColumnOf<MixRow>> lasersPicked = picked(laserColumns);
            const std::vector<ColumnOf<MixRow>> wholePicked = picked(totalColumns);
            // If no laser column is picked, the output holds the totals line alone.
            if (!lasersPicked.empty())
                table = WriteTable(layout, lasersPicked, rows);
            if (!wholePicked.empty())
                table += WriteTable(layout, wholePicked, std::vector<MixRow>{mixAsAWhole});
        }
        out.Write(table);
        return CommandEnd::Finish(out);
    }

    // The text for people takes the regional separator.
    const QChar separator = RegionalSettings::Current().Decimal;
    const auto number = [&](double value) {
        return FormatNumber(value, NumberStyle::SixDigits, separator);
    };
    // A flux asked for, written as one calculation writes it ("1000 lm", "1e+12 lm").
    const auto given = [&](double value) {
        return FormatNumber(value, NumberStyle::Significant, separator);
    };
    QString aim;
    // The two watt objectives read the target flux by dereferencing --lumens.
    switch (objective) {
    case MixObjective::MostLumens:
        aim = tr("the most lumens");
        break;
    case MixObjective::FewestElectricalWatts:
        aim = tr("the fewest electrical watts for %1 lm").arg(given(*common.Lumens));
        break;
    case MixObjective::FewestOpticalWatts:
        aim = tr("the fewest optical watts for %1 lm").arg(given(*common.Lumens));
        break;
    }
    const QString whiteShown =
        (white.Name.isEmpty() ? QString() : white.Name + u' ') +
        // With a decimal comma a comma after a number would read as part of it.
        (separator == u',' ? tr("(x %1; y %2)") : tr("(x %1, y %2)"))
            .arg(FormatNumber(white.Point.X, NumberStyle::NeverZero, separator),
                 FormatNumber(white.Point.Y, NumberStyle::NeverZero, separator));
    QString text = TextReport::Paragraph(
        tr("Lasers of %1 lit together at the white point %2, observer %3: %4.")
            .arg(request.CataloguePath, whiteShown, QString::fromLatin1(observer.Name), aim));
    // The window's solve is for three primaries: lasers lit together are always the
    // functions'.
    const bool widths =
        std::ranges::any_of(rows, [](const MixRow &row) { return row.FwhmNm > 0.0; });
    // The white balanced to under another observer, after the white as given.
    if (common.Settings.Observer != ObserverId::Cie1931TwoDegree)
        text += TextReport::AimedWhiteLine(white, aimedWhite, common.Settings.Observer, separator);
    // Whether any lit laser has a positive width is passed on to this line.
    text += TextReport::FunctionsLine(common.Settings, widths);
    text += u'\n';
    // The text for people shows a few columns by default, fitted to the line; with --columns
    // those picked, the mix's figures on every laser's row as in CSV.
    text += QString::fromStdString(
        WriteTable(CellLayout(OutputFormat::Text, QString(separator).toStdString()),
                   common.Columns.empty() ? PickColumns(laserColumns, DefaultTextMixColumns())
                                          : picked(everyColumn),
                   rows, common.Columns.empty() ? TextTable::kLineWidth : 0));
    text += u'\n';
    // Each label is padded to kLabelWidth terminal columns, so the values line up.
    const auto line = [&](const QString &label, const QString &value) {
        text += TextReport::Labelled(label, value, kLabelWidth);
    };
    line(tr("Lumens"), number(mix.Lumens) + u" lm"_s);
    line(tr("Optical power"), number(mix.OpticalWatts) + u" W"_s);
    // Both electrical and heat totals are shown only when both are known; otherwise one line says
    // why not.
    if (mix.ElectricalTotal && mix.HeatTotal) {
        line(tr("Electrical power"), number(*mix.ElectricalTotal) + u" W"_s);
        line(tr("Heat"), number(*mix.HeatTotal) + u" W"_s);
    } else {
        line(tr("Electrical power"), tr("not known: a lit laser has no wall_plug_efficiency"));
    }
    line(tr("Efficacy"), number(mix.Efficacy) + u" lm/W"_s);
    if (totals.MostLumens)
        line(tr("Most lumens"), number(*totals.MostLumens) + u" lm"_s);
    else
        line(tr("Most lumens"), tr("not known: a laser has no max_power_w"));
    // The flag tells the lines whether the chosen observer differs from the CIE 1931 2° one.
    if (totals.Temperature) {
        text += TextReport::TemperatureLines(
            *totals.Temperature, common.Settings.Observer != ObserverId::Cie1931TwoDegree,
            separator);
    }
    // Each group of identical parts whose load was split between them, on a line.
    std::vector<std::size_t> splitParts;
    // Each split part is collected once, in the order of its first laser.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (mix.SplitEvenly[k] && std::ranges::find(splitParts, mix.PartOf[k]) == splitParts.end())
            splitParts.push_back(mix.PartOf[k]);
    }
    for (const std::size_t part : splitParts) {
        QStringList names;
        // Every laser of the part is named, found through PartOf.
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (mix.PartOf[k] == part)
                names << QString::fromStdString(rows[k].Name);
        }
        text += tr("Identical parts %1 share their load evenly, each unit the same: any split "
                   "between them gives the same optimum.")
                    .arg(names.join(u", "_s)) +
                u'\n';
    }
    // The verdict on the target is printed only when --lumens was given. When out of reach, it
    // gives the optimiser's most lumens.
    if (common.Lumens) {
        text += TextReport::Paragraph(
            totals.Reached
                ? tr("The target of %1 lm is reachable at this white.").arg(given(*common.Lumens))
                : tr("The target of %1 lm cannot be reached at this white: at most %2 lm, "
                     "which the mix above gives.")
                      .arg(given(*common.Lumens), number(mix.MostLumens)));
    }
    // Finish flushes the output and turns a write failure into CalculationFailed.
    out.Write(text);
    return CommandEnd::Finish(out);
}

} // namespace pelmora

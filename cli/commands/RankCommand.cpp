/*
 * Reads a catalogue, turns each laser into an emitter as the chosen observer sees it, ranks every
 * red, green and blue combination, and writes the best as a table followed by a count of what was
 * left out. Run fixes the order: the column choice is checked, the catalogue is read and made
 * rankable through Rankable, and the progress bar is created before ranking starts. Rows are then
 * built by RowOf and the whole output goes out in a single write. The closing lines come from
 * LeftOutLine and UnreachedLine: translated for text, in English behind "# " for the other
 * formats, and as a JSON object for JSON.
 */
#include "cli/commands/RankCommand.h"

#include "calc/Ranking.h"
#include "cli/CatalogueText.h"
#include "cli/SpectrumText.h"
#include "cli/arguments/UsageError.h"
#include "cli/commands/CommandEnd.h"
#include "cli/output/ColumnChoice.h"
#include "cli/output/Columns.h"
#include "cli/output/TextReport.h"
#include "cli/terminal/OutputStream.h"
#include "cli/terminal/ProgressBar.h"
#include "readers/Catalogue.h"
#include "text/NumberStyle.h"
#include "text/RegionalSettings.h"

#include <algorithm>
#include <optional>
#include <thread>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// The ranking's threads are hardware_concurrency clamped to 1..4, so a machine that reports 0
// still gets one thread.
constexpr unsigned kMostThreads = 4;

// The left-out line, in the language of the messages for text, else in English.
QString LeftOutLine(const pelmora::Ranking &ranking, bool translated)
{
    // QT_TRANSLATE_NOOP marks the source under the "RankCommand" context, so RankCommand::tr can
    // find its translation; untranslated, the UTF-8 source itself is used.
    const auto text = [translated](const char *source) {
        return translated ? RankCommand::tr(source) : QString::fromUtf8(source);
    };
    const pelmora::LeftOut &left = ranking.Left;
    // The eight arguments fill %1 to %8 in order; the total left out is given alongside the five
    // reasons that make it up.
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

// Where no combination reaches the target flux within its max powers, the line that says how
// far the brightest comes, in the language of the messages for text, else in English; empty
// otherwise.
QString UnreachedLine(const pelmora::Ranking &ranking, const std::optional<double> &lumens,
                      const std::vector<std::string> &names, bool translated, QChar separator)
{
    // Empty when there is no target flux, when at least one combination reaches it, or when no
    // brightest combination was recorded.
    if (!lumens || ranking.Reaching > 0 || !ranking.Brightest)
        return {};
    const char *source = QT_TRANSLATE_NOOP(
        "RankCommand", "No combination reaches the target of %1 lm within its max powers: at "
                       "most %2 lm, from %3, %4 and %5.");
    const pelmora::BrightestCombination &brightest = *ranking.Brightest;
    // Lasers[c] is the index of the brightest's laser of colour c (0 red, 1 green, 2 blue) into
    // names, which are in the catalogue's order.
    const auto name = [&](std::size_t c) {
        return QString::fromStdString(names[brightest.Lasers[c]]);
    };
    // The five-string arg fills %1 to %5 in a single pass, so a name containing "%2" is not
    // substituted again.
    return (translated ? RankCommand::tr(source) : QString::fromUtf8(source))
        .arg(FormatNumber(*lumens, NumberStyle::Significant, separator),
             FormatNumber(brightest.MostLumens, NumberStyle::Significant, separator), name(0),
             name(1), name(2));
}

// Every refusal in this command ends with the UsageFailed status through CommandEnd::Fail.
ExitStatus UsageFailure(const QString &message)
{
    return CommandEnd::Fail(UsageFailed, message);
}

// A count with the regional thousands separator: 124,844,412.
QString Grouped(std::size_t count)
{
    // Separators are inserted from the right so earlier positions stay valid: "124844412" gets one
    // at 6, then one at 3, giving "124,844,412". Counts under 1000 are left unchanged.
    QString digits = QString::number(count);
    const QChar separator = pelmora::RegionalSettings::Current().Thousands;
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, separator);
    return digits;
}

} // namespace

// The names come in the order that RankColumns gives its columns.
std::vector<std::string> RankCommand::ColumnNames(bool withLumens)
{
    std::vector<std::string> names;
    for (const ColumnOf<RankRow> &column : RankColumns(withLumens))
        names.push_back(column.Name);
    return names;
}

std::variant<RankableLasers, QString> RankCommand::Rankable(const QString &path,
                                                            const CatalogueReading &reading,
                                                            const pelmora::Observer &observer)
{
    RankableLasers rankable;
    for (const CatalogueLaser &laser : reading.Lasers) {
        // Each laser starts as a line emitter at the catalogue's wavelength and FWHM; a measured
        // spectrum replaces it.
        pelmora::Emitter emitter{laser.WavelengthNm, laser.FwhmNm, 1.0};
        if (!laser.Spectrum.empty()) {
            try {
                // A spectrum that cannot be read refuses with the UsageError's message. One the
                // observer cannot see gets the spectrum-specific text before the general check
                // below is reached.
                emitter = pelmora::MeasuredEmitter(CatalogueSpectrum(path, laser.Spectrum));
            } catch (const UsageError &error) {
                return error.Message();
            }
            if (pelmora::ProblemOf(emitter, observer))
                return SpectrumUnseenText(*emitter.Spectrum, observer);
        }
        // This check applies to line emitters and to measured spectra that passed the check above.
        if (pelmora::ProblemOf(emitter, observer))
            return LaserOutsideObserverText(path, laser, observer);
        rankable.Lasers.push_back({emitter.Wavelength,
                                   emitter.Fwhm,
                                   {laser.MaxPowerW, laser.WallPlugEfficiency, laser.Count},
                                   laser.Colour,
                                   emitter.Spectrum});
        // Names stays parallel to Lasers, index for index; RowOf and UnreachedLine look names up
        // by a laser's index.
        rankable.Names.push_back(laser.Name);
        // PerColour is indexed by the colour as an integer: red, green, blue.
        ++rankable.PerColour[static_cast<std::size_t>(laser.Colour)];
    }
    // A combination needs one laser of each colour, so any colour with none refuses the catalogue.
    for (std::size_t c = 0; c < 3; ++c) {
        if (rankable.PerColour[c] == 0) {
            return tr("%1: no %2 laser; accepted: a catalogue with at least one "
                      "laser of each colour")
                .arg(path, QString::fromStdString(CatalogueColourName(static_cast<int>(c))));
        }
    }
    return rankable;
}

RankRow RankCommand::RowOf(const pelmora::Ranking &ranking, std::size_t place,
                           const RankableLasers &lasers, const pelmora::Observer &observer,
                           pelmora::LineShape shape)
{
    RankRow row;
    // Place is counted from 1, while place is counted from 0. Combination points into
    // ranking.Best, so the ranking must outlive the row.
    row.Place = place + 1;
    row.Combination = &ranking.Best[place];
    for (std::size_t c = 0; c < 3; ++c) {
        const std::size_t laser = ranking.Best[place].Lasers[c];
        row.Names[c] = lasers.Names[laser];
        // The wavelength is the emitter's, which for a measured spectrum is the one
        // MeasuredEmitter derived.
        row.Wavelengths[c] = lasers.Lasers[laser].Wavelength;
    }
    row.Observer = observer.Name;
    row.Shape = pelmora::LineShapeName(shape);
    return row;
}

QString RankCommand::LeftOutText(const pelmora::Ranking &ranking)
{
    return LeftOutLine(ranking, true);
}

QString RankCommand::UnreachedText(const pelmora::Ranking &ranking,
                                   const std::optional<double> &lumens,
                                   const std::vector<std::string> &names, QChar decimalSeparator)
{
    return UnreachedLine(ranking, lumens, names, true, decimalSeparator);
}

ExitStatus RankCommand::Run(const RankRequest &request, OutputStream &out,
                            std::chrono::milliseconds progressDelay)
{
    const CommonRequest &common = request.Common;
    // The full column set, including the budget columns when a target flux is given. Chosen
    // columns are checked against it before the catalogue is opened, so a bad choice fails first.
    const std::vector<ColumnOf<RankRow>> every = RankColumns(common.Lumens.has_value());
    if (!common.Columns.empty()) {
        const QString refusal = ColumnChoice::Refusal(common.ColumnsArgument,
                                                      pelmora::ColumnNames(every), common.Columns);
        if (!refusal.isEmpty())
            return UsageFailure(refusal);
    }
    const QString &path = request.CataloguePath;
    const CatalogueReading reading = ReadCatalogue(path.toStdString());
    // A catalogue error ends with a usage failure before any output. Ignored columns are only
    // reported on standard error and do not stop the ranking.
    if (!reading.Ok())
        return UsageFailure(CatalogueErrorText(*reading.Error));
    if (!reading.IgnoredColumns.empty())
        CommandEnd::ReportError(IgnoredColumnsText(path, reading.IgnoredColumns));

    // Every laser as the chosen observer sees it, before any output.
    const pelmora::Observer &observer = pelmora::ObserverOf(common.Settings.Observer);
    std::variant<RankableLasers, QString> rankable = Rankable(path, reading, observer);
    if (const QString *refusal = std::get_if<QString>(&rankable))
        return UsageFailure(*refusal);
    const RankableLasers &catalogue = std::get<RankableLasers>(rankable);
    const std::vector<pelmora::RankLaser> &lasers = catalogue.Lasers;
    const std::vector<std::string> &names = catalogue.Names;
    const std::array<std::size_t, 3> &perColour = catalogue.PerColour;

    // Only the first white of the request is ranked against.
    const White &white = common.Whites.front();
    pelmora::RankSettings settings;
    settings.Sources = common.Settings;
    settings.White = {white.Point.X, white.Point.Y};
    settings.DaylightWhite = white.Daylight;
    settings.Spectrum = white.Spectrum;
    settings.Lumens = common.Lumens;
    settings.Key = request.Key;
    settings.Top = request.Top;
    settings.Threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);

    // The bar first, so that an interrupt from now on is held; then what it is about to do,
    // where someone watches or asks, with the bar below it.
    constexpr ProgressBar::Work kWork = ProgressBar::Work::RankedCombinations;
    const std::size_t combinations = pelmora::CombinationCount(lasers);
    ProgressBar progress(static_cast<std::int64_t>(combinations), progressDelay, kWork);
    // The count of combinations is written when --verbose is given or when the bar would show on
    // the terminal.
    if (request.Verbose || ProgressBar::Shows(kWork, STDOUT_FILENO, STDERR_FILENO)) {
        WriteToStandardError((tr("Ranking %1 combinations of %2 red, %3 green and %4 blue lasers.")
                                  .arg(Grouped(combinations), Grouped(perColour[0]),
                                       Grouped(perColour[1]), Grouped(perColour[2])) +
                              u'\n')
                                 .toLocal8Bit());
    }
    // The ranking reports how many combinations it has taken so far, and the bar shows that count.
    settings.Progress = [&progress](std::size_t taken) {
        progress.Update(static_cast<std::int64_t>(taken));
    };
    // Cancelled polls the bar's interrupt flag, so RankCombinations can stop early.
    settings.Cancelled = [&progress] { return progress.Interrupted(); };
    pelmora::Ranking ranking;
    try {
        ranking = pelmora::RankCombinations(lasers, settings);
    } catch (const pelmora::RankError &error) {
        // A RankError ends as a usage failure with its message, once the bar has been finished.
        progress.Finish();
        return UsageFailure(QString::fromUtf8(error.what()));
    }
    // Interrupted: nothing of the table is written.
    if (ranking.Cancelled || progress.Interrupted())
        progress.EndByInterruption();
    progress.Finish();

    const bool text = common.Format == OutputFormat::Text;
    // Only the text for people uses the regional decimal separator; every other format uses '.'.
    const std::string separator =
        text ? QString(pelmora::RegionalSettings::Current().Decimal).toStdString() : ".";
    const CellLayout layout(common.Format, separator);
    std::vector<RankRow> rows;
    // The rows follow ranking.Best's order, and row i holds place i.
    for (std::size_t i = 0; i < ranking.Best.size(); ++i)
        rows.push_back(RowOf(ranking, i, catalogue, observer, common.Settings.Shape));

    // The text for people shows a few columns by default, fitted to the line.
    const std::vector<std::string> shown =
        !common.Columns.empty()
            ? common.Columns
            : (text ? DefaultTextRankColumns(common.Lumens.has_value(), request.Key)
                    : pelmora::ColumnNames(every));
    // The line width is passed only when no columns were chosen; with chosen columns 0 is passed.
    std::string output = WriteTable(layout, PickColumns(every, shown), rows,
                                    common.Columns.empty() ? TextTable::kLineWidth : 0);
    if (common.Format == OutputFormat::Json) {
        // The last line: what was ranked and what was left out.
        const pelmora::LeftOut &left = ranking.Left;
        // An object opened here is closed by the "}\n" below, after an optional "unreached"
        // member, e.g. {"combinations":N,...,"left_out":{...},"unreached":{...}}.
        output += "{\"combinations\":" + std::to_string(ranking.Combinations) +
                  ",\"ranked\":" + std::to_string(ranking.Ranked) +
                  ",\"left_out\":{\"total\":" + std::to_string(left.Total()) +
                  ",\"outside\":" + std::to_string(left.Outside) +
                  ",\"no_max_power\":" + std::to_string(left.NoMaxPower) +
                  ",\"no_efficiency\":" + std::to_string(left.NoEfficiency) +
                  ",\"beyond_max_power\":" + std::to_string(left.BeyondMaxPower) +
                  ",\"failed\":" + std::to_string(left.Failed) + "}";
        // The English line serves only as the test, under the same conditions as the text. When it
        // is non-empty, Lumens has a value and Brightest is set.
        if (!UnreachedLine(ranking, common.Lumens, names, false, u'.').isEmpty()) {
            // No combination reaches the target: how far the brightest comes.
            const pelmora::BrightestCombination &brightest = *ranking.Brightest;
            std::string reach;
            // The layout builds the reach as a JSON row with target_lumens, most_lumens and one
            // field per colour named after it. pop_back drops the row's line end so the row can be
            // embedded as a value.
            layout.BeginRow(reach);
            layout.Put(reach, Cell::Of(*common.Lumens, NumberStyle::Significant), "target_lumens",
                       0, true, TextAlign::Right);
            layout.Put(reach, Cell::Of(brightest.MostLumens, NumberStyle::Significant),
                       "most_lumens", 0, false, TextAlign::Right);
            for (std::size_t c = 0; c < 3; ++c) {
                layout.Put(reach, Cell::Words(names[brightest.Lasers[c]]),
                           CatalogueColourName(static_cast<int>(c)), 0, false, TextAlign::Right);
            }
            layout.EndRow(reach);
            reach.pop_back(); // the line end
            output += ",\"unreached\":" + reach;
        }
        output += "}\n";
    } else {
        // For the text, the lines are translated paragraphs; for the other formats, English lines
        // behind "# ".
        const QString last = LeftOutLine(ranking, text);
        output += (text ? TextReport::Paragraph(last) : u"# "_s + last + u'\n').toStdString();
        const QString unreached =
            UnreachedLine(ranking, common.Lumens, names, text,
                          text ? pelmora::RegionalSettings::Current().Decimal : QChar(u'.'));
        if (!unreached.isEmpty()) {
            output += (text ? TextReport::Paragraph(unreached) : u"# "_s + unreached + u'\n')
                          .toStdString();
        }
    }
    // The table goes out whole: an interrupt while it is written waits for its end.
    out.Write(output);
    // The exit status comes from the stream's state after the write.
    const ExitStatus status = CommandEnd::Finish(out);
    // An interrupt that arrived during the write is acted on only after the whole table is out.
    if (progress.Interrupted())
        progress.EndByInterruption();
    return status;
}

} // namespace pelmora

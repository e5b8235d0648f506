/*
 * Parses argument lines in this process and checks what CommandLine::Parse returns for each. Every
 * accepted line is turned into a one-line description and compared with an expected line. Every
 * refused line must throw a UsageError whose message matches exactly and fits on one line.
 * Describe(Request) visits the request variant and appends Describe(CommonRequest) for the options
 * that all commands share. Line builds the argv that Parse receives, and kDefaults is the text of
 * the shared fields when no shared option is given. initTestCase sets the application name before
 * any row is parsed.
 */
#include "cli/arguments/CommandLine.h"
#include "calc/Emitters.h"
#include "calc/Observers.h"
#include "cli/arguments/UsageError.h"

#include <QtTest>

#include <type_traits>
#include <variant>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// Joins three numbers with commas using QString::arg's default formatting, so {1, 2, 0.5} becomes
// "1,2,0.5", which is the drift text the rows expect.
QString Numbers(const std::array<double, 3> &values)
{
    return u"%1,%2,%3"_s.arg(values[0]).arg(values[1]).arg(values[2]);
}

// A white with a name prints its name. An unnamed white prints its chromaticity as x;y, so --white
// 0.3,0.33 gives white=0.3;0.33. Several whites are joined with '+'. Any format other than Text or
// Csv prints as json.
QString Describe(const CommonRequest &common)
{
    QStringList whites;
    for (const White &white : common.Whites) {
        whites << (white.Name.isEmpty() ? u"%1;%2"_s.arg(white.Point.X).arg(white.Point.Y)
                                        : white.Name);
    }
    QStringList fields = {
        u"white=%1"_s.arg(whites.join(u'+')),
        u"format=%1"_s.arg(common.Format == OutputFormat::Text  ? u"text"_s
                           : common.Format == OutputFormat::Csv ? u"csv"_s
                                                                : u"json"_s),
        u"observer=%1"_s.arg(QString::fromLatin1(ObserverOf(common.Settings.Observer).Name)),
        u"shape=%1"_s.arg(QString::fromLatin1(LineShapeName(common.Settings.Shape)))};
    // The spectral and lumens fields appear only when they are set. Lumens shows the parsed value
    // and then the argument text in brackets, so --lumens 1000 gives "lumens=1000 (1000)".
    if (common.Settings.ForceSpectral)
        fields << u"spectral"_s;
    if (common.Lumens)
        fields << u"lumens=%1 (%2)"_s.arg(*common.Lumens).arg(common.LumensArgument);
    return fields.join(u' ');
}

// A request as one line of its fields, for the tables below.
QString Describe(const Request &request)
{
    // The generic lambda picks its branch by the alternative's exact type with if constexpr. The
    // static_assert in the last branch stops compilation if the Request variant gains an
    // alternative that no branch names.
    return std::visit(
        [](const auto &asked) -> QString {
            using Asked = std::decay_t<decltype(asked)>;
            if constexpr (std::is_same_v<Asked, HelpRequest>) {
                // Prints plain "help" only when the text starts with the usage line. A help text
                // without that line gives a different word, so the row fails instead of passing.
                return asked.Text.startsWith(u"Usage: pelmora-calc [options] RED GREEN BLUE\n"_s)
                           ? u"help"_s
                           : u"help without its usage"_s;
            } else if constexpr (std::is_same_v<Asked, VersionRequest>) {
                return u"version"_s;
            } else if constexpr (std::is_same_v<Asked, CalculationRequest>) {
                QStringList fields = {u"calculation"_s};
                // Each primary prints as its source text, rebuilt with '.' as the decimal
                // separator, followed by its range's First in brackets. 638/1.5:2+655 gives [638]
                // and 532.7 gives [532].
                for (std::size_t i = 0; i < 3; ++i) {
                    fields << u"%1[%2]"_s.arg(ArgumentRules::SourceText(asked.Sources[i], u'.'))
                                  .arg(asked.Ranges[i].First);
                }
                fields << Describe(asked.Common);
                if (asked.Drift)
                    fields << u"drift=%1"_s.arg(Numbers(*asked.Drift));
                if (!asked.PlotPath.isEmpty()) {
                    fields << u"plot=%1 %2x%3"_s.arg(asked.PlotPath)
                                  .arg(asked.PlotSize.width())
                                  .arg(asked.PlotSize.height());
                }
                // Each laser prints as power/efficiency, with '-' for a value that is absent. With
                // --max-power 1,2,3 and no --efficiency, this gives limits=1/-,2/-,3/-.
                if (asked.Limits) {
                    QStringList limits;
                    for (const LaserLimits &laser : *asked.Limits) {
                        limits << u"%1/%2"_s
                                      .arg(laser.MaxPower ? QString::number(*laser.MaxPower)
                                                          : u"-"_s)
                                      .arg(laser.WallPlugEfficiency
                                               ? QString::number(*laser.WallPlugEfficiency)
                                               : u"-"_s);
                    }
                    fields << u"limits=%1"_s.arg(limits.join(u','));
                }
                return fields.join(u' ');
            } else if constexpr (std::is_same_v<Asked, SweepRequest>) {
                // Each primary's range prints as First-Last followed by its swept width. A single
                // wavelength such as 532 prints as 532-532/0.
                QStringList fields = {asked.TableSweep() ? u"table sweep"_s : u"functions sweep"_s};
                for (std::size_t i = 0; i < 3; ++i) {
                    fields << u"%1-%2/%3"_s.arg(asked.Ranges[i].First)
                                  .arg(asked.Ranges[i].Last)
                                  .arg(asked.SweptWidths[i]);
                }
                fields << u"step=%1"_s.arg(asked.Step) << Describe(asked.Common);
                if (asked.Drift)
                    fields << u"drift=%1"_s.arg(Numbers(*asked.Drift));
                return fields.join(u' ');
            } else if constexpr (std::is_same_v<Asked, RankRequest>) {
                // The key's name is looked up by the enum's numeric value in kRankKeyNames, so
                // that table's order must follow the enum's order.
                return u"rank %1 key=%2 top=%3 %4"_s.arg(asked.CataloguePath)
                    .arg(QString::fromLatin1(kRankKeyNames[static_cast<std::size_t>(asked.Key)]))
                    .arg(asked.Top)
                    .arg(Describe(asked.Common));
            } else {
                static_assert(std::is_same_v<Asked, MixRequest>);
                // Indexed by the objective's numeric value, so the order lumens, electrical,
                // optical must match the enum's order for the right name to print.
                const char *objectives[] = {"lumens", "electrical", "optical"};
                return u"mix %1 names=%2 objective=%3 %4"_s.arg(asked.CataloguePath)
                    .arg(asked.Names.isEmpty() ? u"all"_s : asked.Names.join(u'+'))
                    .arg(QString::fromLatin1(objectives[static_cast<int>(asked.Objective)]))
                    .arg(Describe(asked.Common));
            }
        },
        request);
}

// Builds argv as Parse receives it: the program name, then the words split on spaces with empty
// pieces dropped. An empty string gives only the program name, as the "no arguments" row needs.
QStringList Line(const QString &arguments)
{
    return QStringList{u"pelmora-calc"_s} + arguments.split(u' ', Qt::SkipEmptyParts);
}

// The shared fields when no shared option is given. Rows append their extra fields after it, and
// rows that change any of these four fields write them all out.
const QString kDefaults = u"white=D65 format=text observer=1931-2 shape=gaussian"_s;

} // namespace

// The command line parsed in this process: which command a line asks for, and its request;
// a line refused with its one message. The program's statuses and streams are the process
// tests'.
class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requests_data();
    void requests();
    void refusals_data();
    void refusals();
};

void CommandLineTest::initTestCase()
{
    QCoreApplication::setApplicationName(u"pelmora-calc"_s);
}

// Each row pairs an argument string with the line Describe must give for the request that Parse
// returns.
void CommandLineTest::requests_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("request");

    const auto row = [](const char *tag, const QString &arguments, const QString &request) {
        QTest::newRow(tag) << arguments << request;
    };
    row("help", u"--help"_s, u"help"_s);
    // -h still gives help when it comes after a wavelength and sits beside --sweep and
    // --catalogue, a pair that is otherwise refused.
    row("help before everything else", u"635 --sweep -h --catalogue x.csv"_s, u"help"_s);
    row("version", u"-v"_s, u"version"_s);
    row("one calculation", u"635 532 457"_s,
        u"calculation 635[635] 532[532] 457[457] "_s + kDefaults);
    row("emitters, and the whole nm of the first", u"638/1.5:2+655 532.7 457/3"_s,
        u"calculation 638/1.5:2+655[638] 532.7[532] 457/3[457] "_s + kDefaults);
    // After --, the remaining words are still taken as the three primaries, and the format given
    // before the separator is kept.
    row("negative-looking values after the options", u"--format csv -- 635 532 457"_s,
        u"calculation 635[635] 532[532] 457[457] white=D65 format=csv observer=1931-2 "
        u"shape=gaussian"_s);
    row("every common option",
        u"635 532 457 --white 0.3,0.33 --format json --observer 1964-10 --shape lorentzian "
        u"--spectral --lumens 1000"_s,
        u"calculation 635[635] 532[532] 457[457] white=0.3;0.33 format=json observer=1964-10 "
        u"shape=lorentzian spectral lumens=1000 (1000)"_s);
    row("drift and plot", u"635 532 457 --drift 1,2,0.5 --plot out.svg --size 800x600"_s,
        u"calculation 635[635] 532[532] 457[457] "_s + kDefaults +
            u" drift=1,2,0.5 plot=out.svg 800x600"_s);
    // Without --size the plot gets 1200x1000, and the file name's case is kept as given.
    row("the plot's default size", u"635 532 457 --plot OUT.PNG"_s,
        u"calculation 635[635] 532[532] 457[457] "_s + kDefaults + u" plot=OUT.PNG 1200x1000"_s);
    row("limits", u"635 532 457 --lumens 500 --max-power 1,2,3 --efficiency 0.5,0.25,1"_s,
        u"calculation 635[635] 532[532] 457[457] "_s + kDefaults +
            u" lumens=500 (500) limits=1/0.5,2/0.25,3/1"_s);
    row("max power alone", u"635 532 457 --lumens 500 --max-power 1,2,3"_s,
        u"calculation 635[635] 532[532] 457[457] "_s + kDefaults +
            u" lumens=500 (500) limits=1/-,2/-,3/-"_s);
    // --white all expands to the eight presets in this order. Of the sweep rows, only this one,
    // with plain ranges and no width, --step, --drift or --observer, is reported as a table sweep.
    row("table sweep", u"--sweep 600-610 532 450-460 --white all --format csv"_s,
        u"table sweep 600-610/0 532-532/0 450-460/0 step=1 "
        u"white=D65+D93+D55+D73+D85+D50+DCI+E format=csv observer=1931-2 shape=gaussian"_s);
    row("functions sweep by width", u"--sweep 600-610/2 532 450"_s,
        u"functions sweep 600-610/2 532-532/0 450-450/0 step=1 "_s + kDefaults);
    row("functions sweep by step", u"--sweep 600-610 532 450 --step 0.5 --drift 1,1,1"_s,
        u"functions sweep 600-610/0 532-532/0 450-450/0 step=0.5 "_s + kDefaults +
            u" drift=1,1,1"_s);
    row("functions sweep by observer", u"--sweep 600 532 450 --observer 2015-2"_s,
        u"functions sweep 600-600/0 532-532/0 450-450/0 step=1 white=D65 format=text "
        u"observer=2015-2 shape=gaussian"_s);
    // A catalogue on its own ranks by bt2020 and keeps the top 10.
    row("ranking", u"--catalogue lasers.csv"_s,
        u"rank lasers.csv key=bt2020 top=10 "_s + kDefaults);
    row("ranking by a key", u"--catalogue lasers.csv --rank electrical --lumens 2000 --top 3"_s,
        u"rank lasers.csv key=electrical top=3 "_s + kDefaults + u" lumens=2000 (2000)"_s);
    // --all or --use turns the catalogue into a mix whose objective defaults to lumens. --use
    // keeps the names in the order given, so b,a prints as b+a.
    row("every laser lit", u"--catalogue lasers.csv --all --white D50"_s,
        u"mix lasers.csv names=all objective=lumens white=D50 format=text observer=1931-2 "
        u"shape=gaussian"_s);
    row("lasers named", u"--catalogue lasers.csv --use b,a --objective optical --lumens 10"_s,
        u"mix lasers.csv names=b+a objective=optical "_s + kDefaults + u" lumens=10 (10)"_s);
}

// A UsageError fails the row and shows the refusal's message, instead of letting the exception
// leave the test function.
void CommandLineTest::requests()
{
    QFETCH(QString, arguments);
    QFETCH(QString, request);
    CommandLine commandLine;
    try {
        QCOMPARE(Describe(commandLine.Parse(Line(arguments))), request);
    } catch (const UsageError &error) {
        QFAIL(qPrintable(u"refused: "_s + error.Message()));
    }
}

// Each row pairs an argument string with the one message that Parse must throw for it.
void CommandLineTest::refusals_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("message");

    const auto row = [](const char *tag, const QString &arguments, const QString &message) {
        QTest::newRow(tag) << arguments << message;
    };
    row("no arguments", QString(), u"RED missing; accepted: RED GREEN BLUE (see --help)"_s);
    row("a sweep short of blue", u"--sweep 600-610 532"_s,
        u"BLUE missing; accepted: RED1-RED2 GREEN1-GREEN2 BLUE1-BLUE2 (see --help)"_s);
    row("extra argument", u"635 532 457 12"_s,
        u"extra argument '12'; accepted: RED GREEN BLUE (see --help)"_s);
    row("step without sweep", u"635 532 457 --step 2"_s,
        u"--step: only with --sweep; accepted: --sweep ... --step NM"_s);
    row("plot in a sweep", u"--sweep 600 532 450 --plot a.svg"_s,
        u"--plot: not with --sweep; accepted: one calculation"_s);
    row("size without plot", u"635 532 457 --size 800x600"_s,
        u"--size: only with --plot; accepted: --plot FILE --size WxH"_s);
    row("size without plot in a sweep", u"--sweep 600 532 450 --size 800x600"_s,
        u"--size: only with --plot; accepted: --plot FILE --size WxH"_s);
    row("plot of the functions in no picture format", u"635/2 532 457 --plot a.bmp"_s,
        u"--plot 'a.bmp': unknown picture format; accepted: a file name ending in .svg or "
        u".png"_s);
    row("plot of no picture", u"635 532 457 --plot a.gif"_s,
        u"--plot 'a.gif': unknown picture format; accepted: a file name ending in .svg or .png"_s);
    // The white is reported here rather than the unknown xml format.
    row("white all without a sweep", u"635 532 457 --white all --format xml"_s,
        u"--white 'all': needs --sweep; accepted: D65, D93, D55, D73, D85, D50, DCI, E, or "
        u"x,y inside the spectral locus (x > 0, y > 0, x + y < 1)"_s);
    // Both the white D40 and the shape are invalid, and the shape is the one reported. The next
    // row shows the white reported ahead of a bad format.
    row("the shape before the white", u"635 532 457 --white D40 --shape square"_s,
        u"--shape 'square': unknown line shape; accepted: gaussian or lorentzian"_s);
    row("the white before the format", u"635 532 457 --format xml --white D40"_s,
        u"--white 'D40': not a preset nor x,y; accepted: D65, D93, D55, D73, D85, D50, DCI, E, "
        u"or x,y inside the spectral locus (x > 0, y > 0, x + y < 1)"_s);
    row("rank without a catalogue", u"635 532 457 --top 3"_s,
        u"--top: only with --catalogue; accepted: --catalogue FILE --top N"_s);
    row("max power in a sweep", u"--sweep 600 532 450 --lumens 10 --max-power 1,1,1"_s,
        u"--max-power: not with --sweep; accepted: one calculation"_s);
    row("efficiency without lumens", u"635 532 457 --efficiency 0.5,0.5,0.5"_s,
        u"--efficiency: only with --lumens; accepted: --lumens L --efficiency R,G,B"_s);
    // The extra-argument message differs when lasers are lit; compare the "lasers lit with
    // wavelengths" row.
    row("wavelengths with a catalogue", u"--catalogue lasers.csv 635"_s,
        u"extra argument '635'; accepted: --catalogue FILE without RED GREEN BLUE (see --help)"_s);
    row("sweep with a catalogue", u"--catalogue lasers.csv --sweep"_s,
        u"--sweep: not with --catalogue; accepted: --catalogue FILE [--rank KEY] [--top N] "
        u"[--white ...] [--lumens L] [--observer ...] [--shape ...] [--format ...]"_s);
    row("electrical ranking without lumens", u"--catalogue lasers.csv --rank electrical"_s,
        u"--rank 'electrical': needs --lumens; accepted: --rank electrical --lumens L"_s);
    row("objective without lasers lit", u"--catalogue lasers.csv --objective optical"_s,
        u"--objective: only with --all or --use; accepted: --catalogue FILE --all or --use "
        u"NAMES --objective lumens|electrical|optical"_s);
    row("lasers lit without a catalogue", u"635 532 457 --all"_s,
        u"--all: only with --catalogue; accepted: --catalogue FILE --all or --use NAMES"_s);
    row("lasers lit with wavelengths", u"--catalogue lasers.csv --all 635"_s,
        u"extra argument '635'; accepted: no wavelengths with --catalogue (see --help)"_s);
    row("lasers lit with a drift", u"--catalogue lasers.csv --all --drift 1,1,1"_s,
        u"--drift: not with --catalogue; accepted: --all or --use, --objective, --white, "
        u"--lumens, --observer, --shape, --format"_s);
    row("lasers lit and ranked", u"--catalogue lasers.csv --use a --top 3"_s,
        u"--top: not with --all or --use; accepted: --all or --use, --objective, --white, "
        u"--lumens, --observer, --shape, --format"_s);
    row("lasers named twice", u"--catalogue lasers.csv --use a,a"_s,
        u"--use 'a,a': 'a' named twice; accepted: each name once"_s);
    row("fewest watts without lumens", u"--catalogue lasers.csv --all --objective electrical"_s,
        u"--objective 'electrical': needs --lumens; accepted: --lumens L with --objective "
        u"electrical or optical"_s);
}

// Parse must throw. A returned request fails the row and prints how the line was understood. The
// message must match exactly and must contain no line break.
void CommandLineTest::refusals()
{
    QFETCH(QString, arguments);
    QFETCH(QString, message);
    CommandLine commandLine;
    try {
        const Request request = commandLine.Parse(Line(arguments));
        QFAIL(qPrintable(u"accepted: "_s + Describe(request)));
    } catch (const UsageError &error) {
        QCOMPARE(error.Message(), message);
        QVERIFY(!error.Message().contains(u'\n'));
    }
}

} // namespace pelmora

// Supplies main with a QCoreApplication, so the test runs without a GUI.
QTEST_GUILESS_MAIN(pelmora::CommandLineTest)
#include "CommandLineTest.moc"

#pragma once

#include "calc/AcceptedWavelengths.h"
#include "calc/CalculatorState.h"
#include "calc/Emitters.h"
#include "calc/Observers.h"
#include "cli/output/OutputFormat.h"
#include "cli/output/WhitePoint.h"

#include <QChar>
#include <QCoreApplication>
#include <QList>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace pelmora {

// One of the three primaries: its name on the command line and its accepted wavelengths.
struct PrimaryArgument
{
    const char *Name;
    WavelengthRange Accepted;
};
inline constexpr std::array<PrimaryArgument, 3> kPrimaries = {{
    {"RED", kAcceptedWavelengths[0]},
    {"GREEN", kAcceptedWavelengths[1]},
    {"BLUE", kAcceptedWavelengths[2]},
}};

// The rules for each argument of the command line. Each returns the accepted value or
// raises UsageError with a message naming the argument, what is wrong and what it accepts.
// One leniency for all: blanks around a value, or around each of its parts (x and y,
// FIRST and LAST, WIDTH and HEIGHT), are ignored, and keywords (presets, all, formats, the
// x of a size) are read in any case. Numbers take the full stop as decimal separator, and
// the regional one besides; with a decimal comma x and y are parted by ';'.
class ArgumentRules
{
    Q_DECLARE_TR_FUNCTIONS(ArgumentRules)

public:
    static std::int32_t Wavelength(const QString &text, const PrimaryArgument &primary);
    // One or more emitters WAVELENGTH[/FWHM][:SHARE] joined by '+', each wavelength in the
    // primary's accepted range, decimals allowed.
    static pelmora::Primary Sources(const QString &text, const PrimaryArgument &primary);
    // Refuses an emitter of text's primary that the observer's functions do not hold.
    static void CheckObserverHolds(const QString &text, const PrimaryArgument &primary,
                                   const pelmora::Primary &sources,
                                   const pelmora::Observer &observer);
    static pelmora::LineShape Shape(const QString &text);
    // DR,DG,DB (or DR;DG;DB) in nm, each >= 0, decimals allowed.
    static std::array<double, 3> Drift(const QString &text);
    // Refuses a drift that moves an emitter outside the observer's functions.
    static void CheckDriftHolds(const QString &text, const std::array<double, 3> &drift,
                                const std::array<pelmora::Primary, 3> &sources,
                                const pelmora::Observer &observer);
    // Refuses a drift of a primary's sweep, first to last nm, that moves an emitter
    // outside the observer's functions, naming the swept wavelength.
    static void CheckSweptDriftHolds(const QString &text, double drift, std::size_t primary,
                                     double first, double last, const pelmora::Observer &observer);
    static const pelmora::Observer &ObserverOption(const QString &text);
    // The emitters as the output names them: 638/1.5:2+655/1; a whole line as 635.
    static QString SourceText(const pelmora::Primary &sources, QChar decimalSeparator);
    // FIRST-LAST[/FWHM], or one wavelength alone with an optional /FWHM: the range, and
    // the width of every emitter of it.
    static std::pair<WavelengthRange, double> SweptRange(const QString &text,
                                                         const PrimaryArgument &primary);
    // A sweep's step in nm, decimals allowed, at least kLeastStep: a finer step only multiplies
    // rows that no measurement tells apart.
    static constexpr double kLeastStep = 0.001;
    static double Step(const QString &text);
    // FIRST-LAST, or one wavelength alone.
    static WavelengthRange Range(const QString &text, const PrimaryArgument &primary);
    // A preset's name, x,y (or x;y), or with a sweep "all" for every preset in order.
    static QList<White> Whites(const QString &text, bool sweep);
    static OutputFormat Format(const QString &text);
    static double Lumens(const QString &text);
    static QSize PlotSize(const QString &text);

    // The message for a flux whose watts do not fit a double.
    static QString LumensTooLarge(const QString &text);

    // Every named white point: the window's five, then the command line's own.
    static QList<White> Presets();
    // What the arguments accept, as the messages and the help say it.
    static QString AcceptedWavelengths(const PrimaryArgument &primary);
    static QString AcceptedSources(const PrimaryArgument &primary);
    static QString AcceptedWhites(bool sweep);
    // "x,y", or "x;y" where the regional decimal separator is the comma.
    static QString CoordinatePair();
    // The regional decimal separator, which input accepts beside the full stop.
    static QChar DecimalSeparator();
    // A preset's coordinate as the help shows it: six decimals, as every output writes a
    // white's, with the regional separator.
    static QString Coordinate(double value);

    static constexpr int kSmallestPlot = 100;
    static constexpr int kLargestPlot = 10000;

    // Refuses the argument's text with one line, "ARG 'text': problem; accepted: ...".
    [[noreturn]] static void Refuse(const QString &argument, const QString &text,
                                    const QString &problem, const QString &accepted);
    // Three numbers parted by ',' (or ';' where the text holds one), each read as one number
    // is (either separator, blanks around it ignored) and then given to `check`, which
    // refuses one out of range; `notThree` is the problem of a text that does not hold three.
    static std::array<double, 3> NumberTriple(const QString &argument, const QString &text,
                                              const QString &accepted, const QString &notThree,
                                              const std::function<void(double)> &check);

private:
    struct WavelengthReading
    {
        std::optional<std::int32_t> Value;
        QString Problem;
        bool Whole = false;
    };
    static WavelengthReading ReadWavelength(const QString &text, const PrimaryArgument &primary);
    static std::optional<double> ReadNumber(const QString &text);
    // A number above 0, or the option's refusal naming what is accepted.
    static double PositiveNumber(const QString &option, const QString &text,
                                 const QString &accepted);
};

} // namespace pelmora

#pragma once

#include "calc/AcceptedWavelengths.h"
#include "calc/CalculatorState.h"

#include <QCoreApplication>
#include <QList>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace pelmora {

// One of the three primaries: its name on the command line and its accepted wavelengths.
struct Primary
{
    const char *Name;
    WavelengthRange Accepted;
};
inline constexpr std::array<Primary, 3> kPrimaries = {{
    {"RED", kAcceptedWavelengths[0]},
    {"GREEN", kAcceptedWavelengths[1]},
    {"BLUE", kAcceptedWavelengths[2]},
}};

// A white point: a preset's name, or the chromaticity given as x,y with an empty name.
struct White
{
    QString Name;
    pelmora::Chromaticity Point;
};

// The rules for each argument of the command line. Each returns the accepted value or
// raises UsageError with a message naming the argument and what it accepts.
class ArgumentRules
{
    Q_DECLARE_TR_FUNCTIONS(ArgumentRules)

public:
    static std::int32_t Wavelength(const QString &text, const Primary &primary);
    // FIRST-LAST, or one wavelength alone.
    static WavelengthRange Range(const QString &text, const Primary &primary);
    // A preset's name (any case), x,y, or with allowAll "all" for the five presets in order.
    static QList<White> Whites(const QString &text, bool allowAll);
    static double Lumens(const QString &text);
    static QSize PlotSize(const QString &text);

private:
    static QString AcceptedWavelengths(const Primary &primary);
    static std::optional<std::int32_t> ReadWavelength(const QString &text, const Primary &primary,
                                                      QString &problem);
    [[noreturn]] static void Refuse(const QString &argument, const QString &text,
                                    const QString &problem, const QString &accepted);
};

} // namespace pelmora

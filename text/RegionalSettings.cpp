#include "text/RegionalSettings.h"

#include <QLocale>

#include <array>

namespace pelmora {

namespace {

// The user's numeric locale, in the order the C library takes it. The environment is read
// afresh each time: QLocale::system() keeps what it found at start.
QLocale NumericLocale()
{
    constexpr std::array variables = {"LC_ALL", "LC_NUMERIC", "LANG"};
    for (const char *variable : variables) {
        if (const QString name = qEnvironmentVariable(variable); !name.isEmpty())
            return QLocale(name);
    }
    return QLocale::c();
}

NumberSeparators Read()
{
    const QLocale locale = NumericLocale();
    NumberSeparators separators;
    // A separator of more than one character (none is known) falls back to the default.
    if (const QString decimal = locale.decimalPoint(); decimal.size() == 1)
        separators.Decimal = decimal.front();
    if (const QString group = locale.groupSeparator(); group.size() == 1)
        separators.Thousands = group.front();
    return separators;
}

NumberSeparators &Cached()
{
    static NumberSeparators separators = Read();
    return separators;
}

} // namespace

namespace RegionalSettings {

NumberSeparators Current()
{
    return Cached();
}

void Reload()
{
    Cached() = Read();
}

} // namespace RegionalSettings

} // namespace pelmora

#include "RegionalSettings.h"

#include <QLocale>

namespace {

NumberSeparators Read()
{
    const QLocale locale = QLocale::system();
    NumberSeparators separators;
    // A separator of more than one character (none is known) falls back to the default.
    if (const QString decimal = locale.decimalPoint(); decimal.size() == 1)
        separators.decimal = decimal.front();
    if (const QString group = locale.groupSeparator(); group.size() == 1)
        separators.thousands = group.front();
    return separators;
}

NumberSeparators &Cached()
{
    static NumberSeparators separators = Read();
    return separators;
}

} // namespace

namespace RegionalSettings {

NumberSeparators Current() { return Cached(); }

void Reload() { Cached() = Read(); }

} // namespace RegionalSettings

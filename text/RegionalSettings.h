#pragma once

#include <QChar>

namespace pelmora {

// The separators of the user's regional settings (LC_ALL, LC_NUMERIC, LANG), used in every
// number the window shows or reads. Read at start; Reload() reads them again when Qt
// reports a change of locale.
struct NumberSeparators
{
    QChar Decimal = u'.';
    QChar Thousands = u',';
};

namespace RegionalSettings {

NumberSeparators Current();
void Reload();

} // namespace RegionalSettings

} // namespace pelmora

#pragma once

#include <QChar>
#include <QString>

namespace pelmora {

// The text of every computed value on screen: fixed point with six decimals after
// decimalSeparator, at most 12 significant digits, from 10^12 on scientific ("1.5E13").
// Infinities and NaN give "INF", "-INF" and "NAN"; a zero never carries a sign.
QString FormatResult(double value, QChar decimalSeparator);

} // namespace pelmora

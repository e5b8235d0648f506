#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The text rules of a whole-number field, free of any widget: which typed character is let
// in, how a text reads as a number, and how a number is shown.
namespace pelmora::NumericText {

// Whether the character typed into text, over the selection that starts at selectionStart
// and is selectionLength long (0: the caret alone), is let in. Only the digits, "+", "-" and
// control characters (below 32, carriage return excepted) ever are; a sign only where it
// ends up first and alone, and nothing goes in front of a sign that leads the text.
bool IsAdmitted(QStringView text, qsizetype selectionStart, qsizetype selectionLength,
                char32_t typed);

// The text as a number in extended precision (a long double): its ASCII digits and decimal
// separators in order, negative when a "-" or "(" stands anywhere. No digits, a second
// separator or a magnitude beyond the range of a long double read as 0, so the result is
// always finite. 632.49999999999999 stays below 632.5, as a double would not.
long double Read(QStringView text, QChar decimalSeparator);

// The number rounded to a whole number, halves away from zero, in groups of three digits,
// negative ones in parentheses: 1234.5 shows as "1,235", -580 as "(580)". Infinities and
// NaN show as "INF", "-INF" and "NAN".
QString Format(long double value, QChar thousandsSeparator);

} // namespace pelmora::NumericText

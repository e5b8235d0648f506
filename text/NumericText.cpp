/*
 * Filters the keystrokes of a whole-number field with two sign tests, reads its text as a long
 * double from its digits and decimal separators alone, and formats a long double as a rounded
 * whole number in groups of three with negatives in parentheses. The functions share no state.
 */
#include "text/NumericText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

bool IsSign(QChar c)
{
    return c == u'+' || c == u'-';
}

bool HoldsSign(QStringView text)
{
    return text.contains(u'+') || text.contains(u'-');
}

} // namespace

namespace pelmora::NumericText {

bool IsAdmitted(QStringView text, qsizetype selectionStart, qsizetype selectionLength,
                char32_t typed)
{
    const bool digit = typed >= U'0' && typed <= U'9';
    const bool sign = typed == U'+' || typed == U'-';
    const bool control = typed < 32 && typed != U'\r';
    if (!digit && !sign && !control)
        return false;

    const bool atStart = selectionStart == 0;
    if (sign) {
        const QStringView selected = text.mid(selectionStart, selectionLength);
        // A sign goes in at the start only: into text without a sign, over the whole text, or over
        // a selection that holds a sign. With "-12" and a bare caret at 0 it is refused; with the
        // "-" selected it is let in.
        return (atStart && !HoldsSign(text)) || (atStart && selectionLength == text.size()) ||
               (atStart && selectionLength > 0 && HoldsSign(selected));
    }
    // Anything else is refused only at a bare caret before a leading sign, so nothing lands in
    // front of it.
    return !(atStart && selectionLength == 0 && !text.isEmpty() && IsSign(text.front()));
}

long double Read(QStringView text, QChar decimalSeparator)
{
    bool negative = false;
    std::string kept;
    for (const QChar c : text) {
        // The sign is taken from anywhere in the text: "5-3" reads as -53.
        if (c == u'-' || c == u'(')
            negative = true;
        if (c >= u'0' && c <= u'9')
            kept += static_cast<char>(c.unicode());
        else if (c == decimalSeparator)
            kept += '.';
    }
    if (kept.empty())
        return 0.0L;
    if (negative)
        kept.insert(kept.begin(), '-');

    long double value = 0.0L;
    const char *end = kept.data() + kept.size();
    const auto [stop, error] = std::from_chars(kept.data(), end, value, std::chars_format::fixed);
    // A lone separator, a second one, or a magnitude a long double cannot hold does not convert.
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return 0.0L;
    return value;
}

QString Format(long double value, QChar thousandsSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    const long double rounded = std::round(value);
    // The largest long double has 4933 integer digits.
    char digits[4940];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, std::fabs(rounded),
                                            std::chars_format::fixed, 0);
    Q_ASSERT(error == std::errc());
    Q_UNUSED(error);

    const qsizetype count = end - digits;
    QString shown;
    shown.reserve(count + count / 3 + 2);
    // Rounding comes before this test, so -0.4 becomes -0.0, which is not below zero and shows as
    // "0", not "(0)".
    const bool negative = rounded < 0;
    if (negative)
        shown += u'(';
    for (qsizetype i = 0; i < count; ++i) {
        // A separator goes before each digit that has a multiple of three digits after it: for
        // "1235", i = 1 leaves 3, giving "1,235".
        if (i > 0 && (count - i) % 3 == 0)
            shown += thousandsSeparator;
        shown += QLatin1Char(digits[i]);
    }
    if (negative)
        shown += u')';
    return shown;
}

} // namespace pelmora::NumericText

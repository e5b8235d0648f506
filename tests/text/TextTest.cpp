/*
 * Checks FormatResult and ErrorBoxText against tables of inputs and expected strings. The
 * FormatResult rows cover six-decimal rounding, the sign of values that round to zero, and the
 * twelve significant digits that are kept. They also cover the switch to a mantissa-and-exponent
 * form at thirteen integer digits, the non-finite values, and a comma separator. The ErrorBoxText
 * rows fix when a full stop is appended: only when the last code unit lies above the full stop's
 * own code.
 */
#include "text/ErrorBoxText.h"
#include "text/FormatResult.h"

#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace pelmora {

// The result format and the error text that the window and pelmora-calc share.
class TextTest : public QObject
{
    Q_OBJECT

private slots:
    void formatResult_data();
    void formatResult();
    void errorBoxText_data();
    void errorBoxText();
};

// The columns are the value, the decimal separator to use, and the exact expected text.
void TextTest::formatResult_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    constexpr double inf = std::numeric_limits<double>::infinity();
    const QChar stop = u'.';
    const QChar comma = u',';

    QTest::newRow("2.5") << 2.5 << stop << u"2.500000"_s;
    // 0.666666|6…: the seventh decimal is 6, so the sixth rounds up to 7.
    QTest::newRow("two thirds rounds up") << 2.0 / 3.0 << stop << u"0.666667"_s;
    QTest::newRow("minus one third") << -1.0 / 3.0 << stop << u"-0.333333"_s;
    QTest::newRow("6e-7 rounds up to the sixth decimal") << 0.0000006 << stop << u"0.000001"_s;
    QTest::newRow("-6e-7 keeps its sign") << -0.0000006 << stop << u"-0.000001"_s;
    // -4e-7 rounds to zero at six decimals, and a zero result is printed without a minus sign.
    // -6e-7 rounds to -0.000001 instead, so it keeps its sign.
    QTest::newRow("-4e-7 is an unsigned zero") << -0.0000004 << stop << u"0.000000"_s;
    QTest::newRow("5e-7 lies just below the half") << 0.0000005 << stop << u"0.000000"_s;
    QTest::newRow("zero") << 0.0 << stop << u"0.000000"_s;
    QTest::newRow("negative zero") << -0.0 << stop << u"0.000000"_s;
    // A tiny negative residue, as left by a subtraction that should give zero, prints as an
    // unsigned zero.
    QTest::newRow("z rounding residue") << -5.551115123125783e-17 << stop << u"0.000000"_s;
    QTest::newRow("smallest denormal")
        << std::numeric_limits<double>::denorm_min() << stop << u"0.000000"_s;
    // Rounding at the sixth decimal carries all the way up: 999999.9999996 becomes 1000000.000000,
    // with a seventh integer digit.
    QTest::newRow("carry adds an integer digit") << 999999.9999996 << stop << u"1000000.000000"_s;
    // Only 12 significant digits survive, giving 1234567.89123. The fixed form then pads the
    // result with zeros to six decimals.
    QTest::newRow("12 significant digits, zeros beyond")
        << 1234567.8912345 << stop << u"1234567.891230"_s;
    // Twelve integer digits use up all twelve significant digits, so the fraction prints as zeros
    // while the fixed form still holds.
    QTest::newRow("12 integer digits") << 123456789012.345 << stop << u"123456789012.000000"_s;
    // The exact value is 12345.0000374999999621...; its 18-digit expansion ends in 375000.
    QTest::newRow("rounding works on the 18-digit expansion")
        << 12345.0000375 << stop << u"12345.000038"_s;
    // Thirteen integer digits leave the fixed form. The mantissa keeps 12 significant digits,
    // 1.23456789012, with the exponent 12.
    QTest::newRow("13 integer digits are scientific")
        << 1234567890123.4 << stop << u"1.23456789012E12"_s;
    // 999999999999.5 rounds at 12 significant digits to 10^12, which has thirteen digits. It is
    // therefore written as 1E12, with the mantissa's trailing zeros and point dropped.
    QTest::newRow("rounding up to 10^12 turns scientific") << 999999999999.5 << stop << u"1E12"_s;
    // 1234567890125 is exact in a double. Cutting it to 12 digits leaves an exact 5, which goes
    // away from zero to …013.
    QTest::newRow("a tie rounds away from zero")
        << 1234567890125.0 << stop << u"1.23456789013E12"_s;
    QTest::newRow("a negative tie rounds away from zero")
        << -1234567890125.0 << stop << u"-1.23456789013E12"_s;
    QTest::newRow("10^15") << 1e15 << stop << u"1E15"_s;
    QTest::newRow("-2.5 x 10^13") << -2.5e13 << stop << u"-2.5E13"_s;
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << stop << u"1.79769313486E308"_s;
    // Non-finite values are written in capitals, and the sign is kept for infinity.
    QTest::newRow("infinity") << inf << stop << u"INF"_s;
    QTest::newRow("minus infinity") << -inf << stop << u"-INF"_s;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << stop << u"NAN"_s;

    // The separator replaces only the decimal point, in the fixed form and in the mantissa alike.
    // No thousands grouping is added.
    QTest::newRow("comma: 2.5") << 2.5 << comma << u"2,500000"_s;
    QTest::newRow("comma: zero") << 0.0 << comma << u"0,000000"_s;
    QTest::newRow("comma: -1/3") << -1.0 / 3.0 << comma << u"-0,333333"_s;
    QTest::newRow("comma: no grouping") << 1234567.8912345 << comma << u"1234567,891230"_s;
    QTest::newRow("comma: scientific") << -2.5e13 << comma << u"-2,5E13"_s;
}

void TextTest::formatResult()
{
    QFETCH(double, value);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    QCOMPARE(pelmora::FormatResult(value, separator), expected);
}

// A full stop is appended when the last character's code lies above the full stop's. '/' is the
// next code after '.', so it is the lowest case that gets one.
void TextTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");

    QTest::newRow("letter gets a full stop")
        << u"Floating point division by zero"_s << u"Floating point division by zero."_s;
    QTest::newRow("digit gets one") << u"Error 5"_s << u"Error 5."_s;
    QTest::newRow("slash, just above the full stop, gets one") << u"a/"_s << u"a/."_s;
    QTest::newRow("full stop stays") << u"Done."_s << u"Done."_s;
    QTest::newRow("exclamation mark stays") << u"Stop!"_s << u"Stop!"_s;
    QTest::newRow("parenthesis stays") << u"(x)"_s << u"(x)"_s;
    // The hyphen, comma, '!', ')' and the blank all lie below the full stop in code order, so
    // those messages stay as they are.
    QTest::newRow("hyphen stays") << u"a -"_s << u"a -"_s;
    QTest::newRow("comma stays") << u"a,"_s << u"a,"_s;
    QTest::newRow("trailing blank stays") << u"a "_s << u"a "_s;
    // An empty message has no last character, so nothing is appended.
    QTest::newRow("empty stays empty") << QString() << QString();
    QTest::newRow("Chinese gets one") << u"范围错误"_s << u"范围错误."_s;
    QTest::newRow("full-width full stop is above too") << u"错误。"_s << u"错误。."_s;
    // The emoji is a surrogate pair, and its last code unit also lies above the full stop.
    QTest::newRow("character beyond the BMP") << u"a 😀"_s << u"a 😀."_s;
}

void TextTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(pelmora::ErrorBoxText(message), text);
}

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::TextTest)
#include "TextTest.moc"

// The character form of FormatResult, which writes the sweep's numbers, against a
// plain reading of the rule: the 18 significant digits of the value rounded half up to
// six decimals or 12 significant digits, whichever keeps fewer; scientific from 10^12 on.
#include "text/FormatResult.h"

#include <QRandomGenerator>
#include <QtTest>

#include <charconv>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// Builds the expected text from decimal digits alone, rounding by hand the 18 significant digits
// that to_chars gives, so it shares no code with FormatResult.
std::string Reference(double value)
{
    if (value == 0.0)
        return "0.000000";
    char buffer[64];
    // Scientific form with 17 digits after the point gives 18 significant digits; 2.5 becomes
    // 2.50000000000000000e+00. The loop below drops the point and stops at the 'e'.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, 17)
                         .ptr;
    std::string digits;
    const char *p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    int exponent = std::stoi(std::string(p + 1, static_cast<const char *>(end)));
    // The digits kept are the exponent + 1 integer digits plus six decimals, capped at 12
    // significant. For 2.5 the exponent is 0, so the 7 digits "2500000" are kept. For 1234567.89
    // the exponent is 6, so 13 is cut to 12.
    const int kept = std::min(12, exponent + 7);
    // An exponent of -8 or lower means the value is below 10^-7, which rounds to zero at the sixth
    // decimal.
    if (kept < 0)
        return "0.000000";
    // kept is at most 12, so this digit always exists among the 18, and it alone decides rounding
    // half up.
    const bool up = digits[static_cast<std::size_t>(kept)] >= '5';
    digits.resize(static_cast<std::size_t>(kept));
    if (up) {
        int i = kept - 1;
        // Carry through nines: 9.9999996 keeps "9999999" with a 6 next. Every nine becomes zero, a
        // 1 goes in front and the exponent rises to 1, giving 10.000000.
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    // This also covers kept = 0, where nothing is kept: 5e-7 to 18 digits starts with a 4, so it
    // stays zero. Here -4e-7 loses its sign.
    if (digits.find_first_not_of('0') == std::string::npos)
        return "0.000000";
    const std::string sign = value < 0 ? "-" : "";
    // The choice is made after rounding, so a value that rounds up to 10^12 goes scientific.
    if (exponent >= 12) {
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        std::string text = sign + digits[0];
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        return text + 'E' + std::to_string(exponent);
    }
    // Fixed: pad the digits out to the units and the sixth decimal.
    std::string whole = exponent >= 0 ? std::string() : "0";
    // Below 1, the digits get -exponent - 1 leading zeros. 0.0000015 has exponent -6 and rounds to
    // "2", giving "000002" with no units, so "0.000002".
    std::string all =
        exponent >= 0 ? digits : std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const std::size_t units = exponent >= 0 ? static_cast<std::size_t>(exponent) + 1 : 0;
    // Pads with zeros out to the sixth decimal, so the 12 digits kept from 1234567.8912345 end
    // with one zero.
    all.resize(units + 6, '0');
    whole += all.substr(0, units);
    return sign + whole + '.' + all.substr(units, 6);
}

// Calls the buffer form, which returns the number of chars it wrote.
std::string Chars(double value)
{
    std::array<char, pelmora::kFormatResultCapacity> buffer;
    return std::string(buffer.data(), pelmora::FormatResult(value, buffer));
}

} // namespace

class FormatResultCharsTest : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithTheRule_data();
    void agreesWithTheRule();
    void knownTexts_data();
    void knownTexts();
};

void FormatResultCharsTest::agreesWithTheRule_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    // Values k / 10^6 + 1/2 10^-6 give every tie of the sixth decimal, nudged by ulps.
    QTest::addColumn<bool>("ties");

    QTest::newRow("below a millionth") << 1e-9 << 1e-6 << false;
    QTest::newRow("chromaticities") << 1e-6 << 1.0 << false;
    QTest::newRow("ratios") << 1.0 << 1e3 << false;
    QTest::newRow("up to the exact way's bound") << 1e3 << 1e5 << false;
    QTest::newRow("twelve digits limit") << 1e5 << 1e12 << false;
    QTest::newRow("scientific") << 1e12 << 1e300 << false;
    QTest::newRow("ties below 1") << 0.0 << 1.0 << true;
    QTest::newRow("ties up to 1e5") << 1.0 << 1e5 << true;
}

void FormatResultCharsTest::agreesWithTheRule()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(bool, ties);

    // A fixed seed replays the same values, so any failure repeats.
    QRandomGenerator random(20240601);
    for (int n = 0; n < 200000; ++n) {
        double value = 0.0;
        if (ties) {
            // Picks a whole count k of millionths between low and high, so (k + 0.5) / 10^6 lies
            // at the tie or an ulp from it. The loop then moves it by bounded(7) - 3, from -3 to 3
            // ulps, away from zero or toward it.
            const double k = std::floor(low * 1e6 + random.generateDouble() * (high - low) * 1e6);
            value = (k + 0.5) / 1e6;
            for (int step = static_cast<int>(random.bounded(7)) - 3; step != 0;
                 step += step > 0 ? -1 : 1)
                value = std::nextafter(value, step > 0 ? HUGE_VAL : 0.0);
        } else {
            // Spread evenly over the decades.
            value = low * std::pow(high / low, random.generateDouble());
        }
        // Odd iterations test the value's negative.
        if (n % 2 == 1)
            value = -value;
        const std::string expected = Reference(value);
        const std::string text = Chars(value);
        // The value is reported to 17 digits, enough to rebuild the exact double.
        if (text != expected) {
            QFAIL(qPrintable(u"%1: %2, expected %3"_s.arg(QString::number(value, 'g', 17),
                                                          QString::fromStdString(text),
                                                          QString::fromStdString(expected))));
        }
        // The QString form with a comma must match the same reference with its point replaced.
        QCOMPARE(pelmora::FormatResult(value, u','),
                 QString::fromStdString(expected).replace(u'.', u','));
    }
}

void FormatResultCharsTest::knownTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << u"0.000000"_s;
    QTest::newRow("negative zero") << -0.0 << u"0.000000"_s;
    QTest::newRow("below half a millionth, negative") << -4e-7 << u"0.000000"_s;
    // 5e-7 is 4.99999999999999977e-7 to 18 digits, 1.0000005 is 1.00000050000000007.
    QTest::newRow("5e-7 lies below half a millionth") << 5e-7 << u"0.000000"_s;
    QTest::newRow("1.0000005 lies above its tie") << 1.0000005 << u"1.000001"_s;
    QTest::newRow("0.0000015 is just above its tie") << 0.0000015 << u"0.000002"_s;
    QTest::newRow("carry into a new digit") << 9.9999996 << u"10.000000"_s;
    QTest::newRow("a window ratio") << 54.9159854 << u"54.915985"_s;
    // Nine integer digits leave three decimals, 123, and zeros pad the rest.
    QTest::newRow("twelve significant digits") << 123456789.123456 << u"123456789.123000"_s;
    QTest::newRow("scientific") << 1.5e13 << u"1.5E13"_s;
    QTest::newRow("infinity") << -HUGE_VAL << u"-INF"_s;
    QTest::newRow("not a number") << std::nan("") << u"NAN"_s;
}

void FormatResultCharsTest::knownTexts()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(Chars(value)), text);
    QCOMPARE(pelmora::FormatResult(value, u'.'), text);
    // Any separator, one to three bytes of UTF-8, stands where the point does, in both forms.
    for (const QChar separator : {QChar(u','), QChar(u'\u066B'), QChar(u'\u2396')}) {
        QString separated = text;
        separated.replace(u'.', separator);
        // The char form takes the separator as UTF-8 bytes and the QString form takes the QChar,
        // and both must place it alike.
        const QByteArray utf8 = QString(separator).toUtf8();
        std::array<char, kFormatResultCapacity> buffer;
        const std::size_t length = pelmora::FormatResult(
            value, buffer,
            std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        QCOMPARE(QString::fromUtf8(buffer.data(), static_cast<qsizetype>(length)), separated);
        QCOMPARE(pelmora::FormatResult(value, separator), separated);
    }
}

} // namespace pelmora

QTEST_APPLESS_MAIN(pelmora::FormatResultCharsTest)
#include "FormatResultCharsTest.moc"

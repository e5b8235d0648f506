// The six-significant-digit form of the core's figures against std::to_chars: its general
// form with six digits is fixed with 5 - X decimals for a decimal exponent X from -4 to 5
// (of the value rounded to six digits) and scientific with five otherwise; the six digits
// keep their trailing zeros. Both the direct way and the plain one must write exactly that.
#include "text/SixDigits.h"

#include <QRandomGenerator>
#include <QtTest>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace pelmora {

namespace {

std::string Expected(double value)
{
    char buffer[64];
    if (value == 0.0 || !std::isfinite(value)) {
        // No digits to keep: the general form as it is ("0", "-0", "inf", "nan").
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr;
        return std::string(buffer, end);
    }
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 5).ptr;
    const std::string scientific(buffer, end);
    const int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));
    if (exponent < -4 || exponent > 5)
        return scientific;
    const auto fixedEnd =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 5 - exponent)
            .ptr;
    return std::string(buffer, fixedEnd);
}

std::string Written(std::size_t (*format)(double, std::span<char, kFormatResultCapacity>),
                    double value)
{
    std::array<char, kFormatResultCapacity> buffer{};
    const std::size_t length = format(value, buffer);
    return std::string(buffer.data(), length);
}

// Values on and beside every kind of edge, both signs.
std::vector<double> EdgeValues()
{
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::epsilon()};
    std::vector<double> bases;
    for (int p = -30; p <= 30; ++p) {
        const double ten = std::pow(10.0, p);
        bases.push_back(ten);                 // a power of ten
        bases.push_back(ten * 0.9999995);     // a carry into it
        bases.push_back(ten * 0.99999949999); // just no carry
        bases.push_back(ten * 1.0000005);
        bases.push_back(ten * 1.234565);
        bases.push_back(ten * 9.999995);
    }
    // Exact ties at the seventh significant digit: integers ending in 5, and binary
    // fractions whose last decimal digit is 5 (x.5, x.25, x.125, x.0625, ...).
    for (const double tie :
         {1234565.0,       1234575.0,    9999995.0,     1000005.0,      1000015.0,
          2500005.0,       123456.5,     123457.5,      999999.5,       100000.5,
          12345.25,        12345.75,     1234.125,      1234.875,       123.0625,
          12.03125,        1.015625,     0.5,           0.25,           0.125,
          0.0625,          0.03125,      0.015625,      0.0078125,      0.00390625,
          0.001953125,     0.0009765625, 0.00048828125, 0.000244140625, 0.0001220703125,
          6.103515625e-05, 12345650.0,   99999950.0}) {
        bases.push_back(tie);
        for (int k = 1; k <= 22; ++k)
            bases.push_back(tie * std::pow(10.0, k)); // exact while the product is
    }
    for (const double base : bases) {
        for (const double v : {base, std::nextafter(base, 0.0), std::nextafter(base, INFINITY)}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    return values;
}

} // namespace

class SixDigitsTest : public QObject
{
    Q_OBJECT

private slots:
    void PlainWayIsTheRule()
    {
        for (const double value : EdgeValues())
            QCOMPARE(Written(SixDigitsThroughToChars, value), Expected(value));
    }

    void EdgesWriteTheRule()
    {
        for (const double value : EdgeValues()) {
            const std::string expected = Expected(value);
            if (Written(SixDigits, value) != expected)
                QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3")
                                     .arg(value, 0, 'g', 17)
                                     .arg(QString::fromStdString(Written(SixDigits, value)),
                                          QString::fromStdString(expected))));
        }
    }

    // Every magnitude the direct way takes and beyond, log-uniform, both signs; and the
    // decimals of six and seven digits that the figures of a white come out near.
    void RandomValuesWriteTheRule()
    {
        QRandomGenerator random(20261217);
        for (int i = 0; i < 400000; ++i) {
            const double exponent = -22.0 + 52.0 * random.generateDouble();
            double value = std::pow(10.0, exponent) * (random.bounded(2) ? 1.0 : -1.0);
            if (i % 2 == 1) {
                // A short decimal read as a double: ties up to the reading's rounding.
                const std::string text = std::to_string(random.bounded(1000000, 9999999)) + "e" +
                                         std::to_string(random.bounded(-24, 24));
                std::from_chars(text.data(), text.data() + text.size(), value);
            }
            const std::string expected = Expected(value);
            if (Written(SixDigits, value) != expected)
                QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3")
                                     .arg(value, 0, 'g', 17)
                                     .arg(QString::fromStdString(Written(SixDigits, value)),
                                          QString::fromStdString(expected))));
        }
    }

    // The forms themselves, as the manual shows them.
    void FormsOfTheFigures_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("trailing zeros") << 0.313 << "0.313000";
        QTest::newRow("whole thousand") << 1000.0 << "1000.00";
        QTest::newRow("six integral digits") << 123456.0 << "123456";
        QTest::newRow("small") << 5.669684e-05 << "5.66968e-05";
        QTest::newRow("a million") << 1e6 << "1.00000e+06";
        QTest::newRow("tie to even, down") << 1234565.0 << "1.23456e+06";
        QTest::newRow("tie to even, up") << 1234575.0 << "1.23458e+06";
        QTest::newRow("carry") << 999999.5 << "1.00000e+06";
        QTest::newRow("negative") << -273.8184 << "-273.818";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void FormsOfTheFigures()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(Written(SixDigits, value)), text);
    }
};

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::SixDigitsTest)
#include "SixDigitsTest.moc"

#include "tests/ui/WindowTestFixture.h"

#include "calc/CalculatorState.h"
#include "text/RegionalSettings.h"
#include "ui/controls/CompletingComboBox.h"
#include "ui/controls/NumericEdit.h"

using namespace Qt::StringLiterals;

namespace pelmora {

// The Calculate command: the power ratios and the chromaticity grid it writes for the chosen
// white point and the stored wavelengths, in the decimal separator of the user's locale.
class WindowCommandsTest : public WindowTestFixture
{
    Q_OBJECT

private slots:
    void calculate_data();
    void calculate();
    void calculateWithStoredWavelengths_data();
    void calculateWithStoredWavelengths();
    void decimalSeparatorFollowsLocale();
};

void WindowCommandsTest::calculate_data()
{
    QTest::addColumn<QTestEventList>("choice");
    QTest::addColumn<int>("whitePoint");
    QTest::addColumn<QStringList>("ratios");

    QTest::newRow("defaults, D65")
        << QTestEventList() << 0 << QStringList({u"1.820930"_s, u"1.332307"_s, u"1.000000"_s});
    QTestEventList arrow;
    arrow.addKeyClick(Qt::Key_Down);
    QTest::newRow("D93 by the arrow key")
        << arrow << 1 << QStringList({u"1.255002"_s, u"1.038640"_s, u"1.000000"_s});
    QTestEventList typed;
    typed.addKeyClicks(u"d9"_s);
    QTest::newRow("D93 typed") << typed << 1
                               << QStringList({u"1.255002"_s, u"1.038640"_s, u"1.000000"_s});
    QTestEventList d55;
    d55.addKeyClicks(u"D5"_s);
    QTest::newRow("D55 typed") << d55 << 2
                               << QStringList({u"2.296508"_s, u"1.561327"_s, u"1.000000"_s});
}

void WindowCommandsTest::calculate()
{
    QFETCH(QTestEventList, choice);
    QFETCH(int, whitePoint);
    QFETCH(QStringList, ratios);

    auto *list = Control<CompletingComboBox>(u"RzComboBoxWP"_s);
    list->setFocus(Qt::TabFocusReason);
    choice.simulate(list);
    QCOMPARE(list->currentIndex(), whitePoint);
    const pelmora::Chromaticity chosen =
        pelmora::WhitePointOf(pelmora::WhitePointPresets[static_cast<std::size_t>(whitePoint)]);
    QCOMPARE(Form().Calculator().WhitePoint.X, chosen.X);
    QCOMPARE(Form().Calculator().WhitePoint.Y, chosen.Y);
    // Choosing alone writes no field.
    QCOMPARE(RatioTexts(), QStringList(3, u"1.000000"_s));
    QCOMPARE(GridTexts(), kDefaultGrid);

    ClickCalculate();
    QCOMPARE(RatioTexts(), ratios);
    QCOMPARE(GridTexts(), kDefaultGrid);
}

void WindowCommandsTest::calculateWithStoredWavelengths_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QStringList>("ratios");
    QTest::addColumn<QString>("redX");

    QTest::newRow("640 530 450") << 640 << 530 << 450
                                 << QStringList({u"2.293742"_s, u"1.444482"_s, u"1.000000"_s})
                                 << u"0.719033"_s;
    // The white point lies outside the triangle: green would need negative power.
    QTest::newRow("581 579 499, signs kept")
        << 581 << 579 << 499 << QStringList({u"1.014248"_s, u"-1.000000"_s, u"0.167176"_s})
        << u"0.519073"_s;
}

void WindowCommandsTest::calculateWithStoredWavelengths()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QStringList, ratios);
    QFETCH(QString, redX);

    // The fields show what the state holds, as after leaving them, so that the focused
    // field stores the same wavelength again when the button takes the focus.
    pelmora::CalculatorState &calculator = Form().Calculator();
    calculator.RedWavelength = red;
    calculator.GreenWavelength = green;
    calculator.BlueWavelength = blue;
    Form().findChild<NumericEdit *>(u"RzNumericEditRed"_s)->setValue(red);
    Form().findChild<NumericEdit *>(u"RzNumericEditGreen"_s)->setValue(green);
    Form().findChild<NumericEdit *>(u"RzNumericEditBlue"_s)->setValue(blue);
    // Storing a wavelength recalculates nothing.
    QCOMPARE(GridTexts(), kDefaultGrid);

    ClickCalculate();
    QCOMPARE(RatioTexts(), ratios);
    QCOMPARE(TextOf(u"Edit0"_s), redX);
    // The command leaves the wavelength fields as they were.
    QCOMPARE(TextOf(u"RzNumericEditRed"_s), QString::number(red));
}

void WindowCommandsTest::decimalSeparatorFollowsLocale()
{
    Form();
    const QByteArray previous = qgetenv("LC_ALL");
    const auto restore = qScopeGuard([&previous] {
        qputenv("LC_ALL", previous);
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
    });

    qputenv("LC_ALL", "de_DE.UTF-8");
    // As the platform reports a change of the user's locale.
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(RegionalSettings::Current().Decimal, u',');
    // Fields written before keep their text.
    QCOMPARE(TextOf(u"Edit0"_s), u"0.714032"_s);

    ClickCalculate();
    QCOMPARE(RatioTexts(), QStringList({u"1,820930"_s, u"1,332307"_s, u"1,000000"_s}));
    QCOMPARE(TextOf(u"Edit0"_s), u"0,714032"_s);
}

} // namespace pelmora

PELMORA_TEST_MAIN(pelmora::WindowCommandsTest)
#include "WindowCommandsTest.moc"

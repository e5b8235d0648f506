// The window and pelmora-calc, given the same primaries and white point, show the same
// digits: the nine chromaticities and the three power ratios.
#include "tests/cli/CalcProgram.h"
#include "tests/ui/UiTestFixture.h"

#include "calc/AcceptedWavelengths.h"
#include "ui/Unit1.h"
#include "ui/controls/CompletingComboBox.h"
#include "ui/controls/NumericEdit.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// These names pair index by index with kCsvColumns: Edit0 to Edit8 hold x, y and z for r, g and b
// in that order, and the last three fields hold the power ratios. Indices 9 to 11 are therefore
// the ratios.
const QStringList kWindowFields = {u"Edit0"_s, u"Edit1"_s,   u"Edit2"_s,     u"Edit3"_s,
                                   u"Edit4"_s, u"Edit5"_s,   u"Edit6"_s,     u"Edit7"_s,
                                   u"Edit8"_s, u"EditRed"_s, u"EditGreen"_s, u"EditBlue"_s};
const QStringList kCsvColumns = {u"x_r"_s, u"x_g"_s,     u"x_b"_s,     u"y_r"_s,
                                 u"y_g"_s, u"y_b"_s,     u"z_r"_s,     u"z_g"_s,
                                 u"z_b"_s, u"ratio_r"_s, u"ratio_g"_s, u"ratio_b"_s};

} // namespace

// One window is opened per data row, and its twelve output fields are compared as text with
// pelmora-calc's CSV and text reports. m_Watch tracks modal boxes, and cleanup checks after each
// row that none appeared unexpectedly.
class WindowAgreementTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void sameDigits_data();
    void sameDigits();
    void sameAcceptedWavelengths();

private:
    ModalBoxWatch m_Watch;
};

void WindowAgreementTest::cleanup()
{
    QVERIFY(m_Watch.CheckNoUnexpected());
}

void WindowAgreementTest::sameDigits_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    // white is an index into the window's white-point list; the name shown at that index is later
    // passed to pelmora-calc as --white.
    QTest::addColumn<int>("white");
    // The window's known ratios where the example gives them; empty: agreement alone.
    QTest::addColumn<QStringList>("ratios");

    QTest::newRow("635 532 457 D65")
        << 635 << 532 << 457 << 0 << QStringList{u"1.820930"_s, u"1.332307"_s, u"1.000000"_s};
    QTest::newRow("635 532 457 D93")
        << 635 << 532 << 457 << 1 << QStringList{u"1.255002"_s, u"1.038640"_s, u"1.000000"_s};
    QTest::newRow("635 532 457 D55")
        << 635 << 532 << 457 << 2 << QStringList{u"2.296508"_s, u"1.561327"_s, u"1.000000"_s};
    QTest::newRow("640 530 450 D65")
        << 640 << 530 << 450 << 0 << QStringList{u"2.293742"_s, u"1.444482"_s, u"1.000000"_s};
    QTest::newRow("650 520 470 D65")
        << 650 << 520 << 470 << 0 << QStringList{u"3.302921"_s, u"1.158039"_s, u"1.000000"_s};
    QTest::newRow("581 579 499 D65, outside")
        << 581 << 579 << 499 << 0 << QStringList{u"1.014248"_s, u"-1.000000"_s, u"0.167176"_s};
    QTest::newRow("700 546 435 D65")
        << 700 << 546 << 435 << 0 << QStringList{u"54.915985"_s, u"1.284272"_s, u"1.000000"_s};
    QTest::newRow("828 544 493 D65") << 828 << 544 << 493 << 0 << QStringList();
    QTest::newRow("828 544 493 D73") << 828 << 544 << 493 << 3 << QStringList();
    QTest::newRow("600 560 420 D85") << 600 << 560 << 420 << 4 << QStringList();
}

void WindowAgreementTest::sameDigits()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, white);
    QFETCH(QStringList, ratios);

    TForm1 form;
    form.show();
    form.activateWindow();
    // The window must be active before the simulated click on the calculate button.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // As after leaving the fields: the state holds what they show.
    const std::array<std::pair<const char *, int>, 3> fields = {
        {{"RzNumericEditRed", red}, {"RzNumericEditGreen", green}, {"RzNumericEditBlue", blue}}};
    for (const auto &[name, wavelength] : fields)
        form.findChild<NumericEdit *>(QString::fromLatin1(name))->setValue(wavelength);
    // The fields and the calculator are both set, because setValue on a field alone does not leave
    // the state that leaving the field would.
    form.Calculator().SetWavelengths(red, green, blue);
    auto *list = form.findChild<CompletingComboBox *>(u"RzComboBoxWP"_s);
    list->setCurrentIndex(white);
    // The list's handler is called directly because setCurrentIndex from code is not a user click.
    form.RzComboBoxWPClick();
    QTest::mouseClick(form.findChild<QPushButton *>(u"BtnCalCulate"_s), Qt::LeftButton);
    QStringList window;
    for (const QString &name : kWindowFields)
        window << form.findChild<QLineEdit *>(name)->text();
    // Only the three ratio fields are held to known values; rows with an empty list test agreement
    // alone.
    if (!ratios.isEmpty())
        QCOMPARE(window.mid(9), ratios);

    const CalcRun run =
        RunCalc({QString::number(red), QString::number(green), QString::number(blue), u"--white"_s,
                 list->currentText(), u"--format"_s, u"csv"_s});
    // The program must succeed and give exactly one CSV record, with its cells compared as text
    // against the window's: the same digits, with no numeric tolerance.
    QCOMPARE(run.exitCode, 0);
    const QList<QHash<QString, QString>> records = CsvRecords(run.out);
    QCOMPARE(records.size(), 1);
    const QHash<QString, QString> &record = records.front();
    QStringList program;
    for (const QString &column : kCsvColumns)
        program << record.value(column);
    QCOMPARE(program, window);

    // The text report shows the same digits too.
    const CalcRun text = RunCalc({QString::number(red), QString::number(green),
                                  QString::number(blue), u"--white"_s, list->currentText()});
    QStringList shown;
    for (const QString &line : text.OutLines()) {
        // Each labelled report line has its label removed, and the rest is split on single spaces
        // after simplified(). Every line gives three values, and their order must follow the
        // window's fields.
        for (const QString &label : {u"x "_s, u"y "_s, u"z "_s, u"Power ratio "_s}) {
            if (line.startsWith(label))
                shown << line.mid(label.size()).simplified().split(u' ');
        }
    }
    QCOMPARE(shown, window);
}

// The window's description bounds each field by the values next to the accepted range, which
// it refuses; pelmora-calc takes the same ranges from the same constant.
void WindowAgreementTest::sameAcceptedWavelengths()
{
    // No window is shown here: only the bounds set on each field are read.
    TForm1 form;
    const std::array<const char *, 3> names = {"RzNumericEditRed", "RzNumericEditGreen",
                                               "RzNumericEditBlue"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const WavelengthRange &accepted = kAcceptedWavelengths[i];
        const auto *field = form.findChild<NumericEdit *>(QString::fromLatin1(names[i]));
        QVERIFY(field);
        // A field's bounds are the values just outside the accepted range: a range of 581 to 829
        // would give a minimum of 580 and a maximum of 830.
        QCOMPARE(field->Min(), static_cast<long double>(accepted.First - 1));
        QCOMPARE(field->Max(), static_cast<long double>(accepted.Last + 1));

        // The middle of each range for the other two primaries.
        QStringList arguments;
        // Every primary starts at the midpoint of its range, using integer division; the loop
        // below then replaces only primary i.
        for (const WavelengthRange &range : kAcceptedWavelengths)
            arguments << QString::number((range.First + range.Last) / 2);
        // Exit status 2 is a refused argument (829 is accepted, and fails to calculate: 1).
        for (const auto &[wavelength, refused] :
             {std::pair{accepted.First, false}, std::pair{accepted.Last, false},
              std::pair{accepted.First - 1, true}, std::pair{accepted.Last + 1, true}}) {
            // The edges of the range must not exit with 2, and one step outside must. Any other
            // exit code, 0 or 1, counts as accepted.
            arguments[static_cast<qsizetype>(i)] = QString::number(wavelength);
            const CalcRun run = RunCalc(arguments + QStringList{u"--format"_s, u"csv"_s});
            QVERIFY2((run.exitCode == 2) == refused, qPrintable(arguments.join(u' ')));
        }
    }
}

} // namespace pelmora

PELMORA_TEST_MAIN(pelmora::WindowAgreementTest)
#include "WindowAgreementTest.moc"

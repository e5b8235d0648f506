/*
 * Tests the design editor form bound to a DesignSession. Widgets are found by their accessible
 * names with the fixture's One and Named helpers, text is entered through key events, and the
 * results are read from the session. Each accepted key updates Document and ShownDocument at once.
 * A value that cannot be used leaves a Refusal, an error label and a changed field colour, while
 * ShownDocument and Figures keep their last good state. cleanup restores the C locale after every
 * test, because typedNumbersAreRead changes the default locale.
 */
#include "designer/DesignEditor.h"
#include "designer/DesignSession.h"
#include "tests/designer/ShellTestFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelmora;
using namespace pelmora::shelltest;

class ShellEditorTest : public QObject
{
    Q_OBJECT

private slots:
    // Without this reset, a locale set by one data row would change how later tests read typed
    // numbers.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void typedNumbersAreRead_data();
    void typedNumbersAreRead();
    void aBadValueIsMarkedAtItsField_data();
    void aBadValueIsMarkedAtItsField();
    void everyFieldHasItsAccessibleName();
    void emittersAreAddedAndRemoved();
    void whiteCoordinatesShowOnlyForXy();
    void undoShowsInTheFields();
};

namespace {

// Types text into the field as keys, after selecting what it holds.
void Type(QLineEdit *field, const QString &text)
{
    // Emptying the field with Backspace and then typing character by character lets the editor see
    // each intermediate text, as it would from a user.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

} // namespace

// A locale's decimal comma is accepted. A full stop is always read as a decimal point, so
// "531.500" under de_DE is 531.5 and not 531500. Surrounding blanks are ignored.
void ShellEditorTest::typedNumbersAreRead_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("expected");
    QTest::newRow("comma locale, comma") << "de_DE"
                                         << "532,5" << 532.5;
    QTest::newRow("comma locale, full stop") << "de_DE"
                                             << "532.25" << 532.25;
    // As the command line reads it: the full stop is a decimal point, never a thousands one.
    QTest::newRow("comma locale, full stop, three decimals") << "de_DE"
                                                             << "531.500" << 531.5;
    QTest::newRow("comma locale, blanks") << "de_DE"
                                          << " 531,75 " << 531.75;
    QTest::newRow("full stop locale") << "en_US"
                                      << "529.125" << 529.125;
    QTest::newRow("French, comma") << "fr_FR"
                                   << "540,5" << 540.5;
}

void ShellEditorTest::typedNumbersAreRead()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(double, expected);
    // The default locale is set before the editor is built, so the editor reads numbers under it.
    QLocale::setDefault(QLocale(locale));
    DesignSession session;
    DesignEditor editor(session);
    editor.show();
    // The green primary is index 1 in Primaries, so this field writes Primaries[1].Emitters[0].
    auto *field = One<QLineEdit>(&editor, QStringLiteral("Green emitter 1 wavelength"));
    QVERIFY(field);
    Type(field, typed);
    QCOMPARE(session.Document().Primaries[1].Emitters[0].Wavelength, expected);
    QVERIFY(!session.Refusal());
    QCOMPARE(session.ShownDocument().Primaries[1].Emitters[0].Wavelength, expected);
    // What was typed stays as typed.
    QCOMPARE(field->text(), typed);
    // The other primaries as they were.
    QVERIFY(session.Document().Primaries[0] == DefaultDesign().Primaries[0]);
    QVERIFY(session.Document().Primaries[2] == DefaultDesign().Primaries[2]);
}

// An empty quoted value means the error label must show the session's Refusal reason word for
// word.
void ShellEditorTest::aBadValueIsMarkedAtItsField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // The words that the reason holds: the text typed where it is no number.
    QTest::addColumn<QString>("quoted");
    // Put right: whether the value surely changes the figures (one emitter's share and a count
    // without lumens and limits need not).
    QTest::addColumn<bool>("changesFigures");
    QTest::newRow("no number") << "Green emitter 1 wavelength"
                               << "53x"
                               << "53x" << true;
    QTest::newRow("out of range") << "Green emitter 1 wavelength"
                                  << "450"
                                  << "" << true;
    QTest::newRow("share") << "Blue emitter 1 share"
                           << "1..5"
                           << "1..5" << false;
    // Typed key by key: "1" and "1." are the count it has, "1.5" no count.
    QTest::newRow("count not whole") << "Red count"
                                     << "1.5"
                                     << "1.5" << false;
    QTest::newRow("lumens") << "Lumens"
                            << "-3"
                            << "" << true;
}

// Records the figures and the shown design before typing. A bad value must then show only this
// field's error label, change the field's Base colour, and leave the figures, the shown design and
// the typed text as they were.
void ShellEditorTest::aBadValueIsMarkedAtItsField()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, quoted);
    QFETCH(bool, changesFigures);
    DesignSession session;
    DesignEditor editor(session);
    editor.show();
    const QString figures = session.Figures();
    const DesignDocument shown = session.ShownDocument();
    auto *edit = One<QLineEdit>(&editor, field);
    QVERIFY(edit);
    auto *error = One<QLabel>(&editor, field + QStringLiteral(" error"));
    QVERIFY(error);
    QVERIFY(error->isHidden());
    const QColor base = edit->palette().color(QPalette::Base);

    Type(edit, typed);
    QVERIFY(error->isVisible());
    QVERIFY(!error->text().isEmpty());
    if (!quoted.isEmpty())
        QVERIFY2(error->text().contains(quoted), qPrintable(error->text()));
    else
        QCOMPARE(error->text(), session.Refusal()->Reason);
    QVERIFY(edit->palette().color(QPalette::Base) != base);
    // Nothing else: the figures and the design shown as they were, no other field marked.
    QCOMPARE(session.Figures(), figures);
    QVERIFY(session.ShownDocument() == shown);
    QCOMPARE(edit->text(), typed);
    for (QLabel *label : editor.findChildren<QLabel *>())
        if (label != error && label->accessibleName().endsWith(QStringLiteral(" error")))
            QVERIFY2(label->isHidden(), qPrintable(label->accessibleName()));

    // Put right, the mark goes.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // The fix-up value depends on the field: 520 for the green wavelength, 1000 for lumens, and 2
    // for the blue share and the red count.
    const QString good = field.startsWith(QStringLiteral("Green")) ? QStringLiteral("520")
                         : field == QStringLiteral("Lumens")       ? QStringLiteral("1000")
                                                                   : QStringLiteral("2");
    QTest::keyClicks(edit, good);
    QVERIFY(error->isHidden());
    QCOMPARE(edit->palette().color(QPalette::Base), base);
    QVERIFY(!session.Refusal());
    QVERIFY(session.ShownDocument() == session.Document());
    // The document must now differ from the starting one, which shows that the good value was
    // taken and not just the error cleared.
    QVERIFY(!(session.Document() == shown));
    if (changesFigures)
        QVERIFY(session.Figures() != figures);
}

// Builds the list of expected accessible names: per primary, six fields each with an error label,
// plus add, remove and spectrum controls; then the global controls. Each name must match exactly
// one widget.
void ShellEditorTest::everyFieldHasItsAccessibleName()
{
    DesignSession session;
    DesignEditor editor(session);
    QStringList names;
    for (const char *primary : {"Red", "Green", "Blue"}) {
        const QString p = QString::fromLatin1(primary);
        for (const char *field : {"emitter 1 wavelength", "emitter 1 FWHM", "emitter 1 share",
                                  "max power", "efficiency", "count"}) {
            names << p + QLatin1Char(' ') + QLatin1String(field);
            names << p + QLatin1Char(' ') + QLatin1String(field) + QStringLiteral(" error");
        }
        names << p + QStringLiteral(" add emitter") << p + QStringLiteral(" remove emitter 1")
              << p + QStringLiteral(" emitter 1 spectrum");
    }
    for (const char *global : {"Shape", "Observer", "Functions for whole nm", "White", "White x",
                               "White y", "Lumens", "Drift red", "Drift green", "Drift blue",
                               "Lumens error", "White x error", "Drift blue error"})
        names << QString::fromLatin1(global);
    for (const QString &name : names)
        QVERIFY2(Named(&editor, name).size() == 1, qPrintable(name));

    auto *shape = One<QComboBox>(&editor, QStringLiteral("Shape"));
    QCOMPARE(shape->count(), 2);
    auto *observer = One<QComboBox>(&editor, QStringLiteral("Observer"));
    QStringList observers;
    for (int i = 0; i < observer->count(); ++i)
        observers << observer->itemText(i);
    QCOMPARE(observers,
             (QStringList{QStringLiteral("CIE 1931 2°"), QStringLiteral("CIE 1964 10°"),
                          QStringLiteral("CIE 2015 2°"), QStringLiteral("CIE 2015 10°")}));
    auto *white = One<QComboBox>(&editor, QStringLiteral("White"));
    QStringList whites;
    for (int i = 0; i < white->count(); ++i)
        whites << white->itemText(i);
    QCOMPARE(whites.mid(0, 8),
             (QStringList{QStringLiteral("D65"), QStringLiteral("D93"), QStringLiteral("D55"),
                          QStringLiteral("D73"), QStringLiteral("D85"), QStringLiteral("D50"),
                          QStringLiteral("DCI"), QStringLiteral("E")}));
    // The ninth White entry, at count() - 1, is the one whiteCoordinatesShowOnlyForXy uses to
    // reveal the x and y fields.
    QCOMPARE(whites.size(), 9);

    // The focus chain holds every field once, top to bottom: red's first, the drifts last.
    const QList<QWidget *> chain = editor.FocusChain();
    QCOMPARE(chain.first()->accessibleName(), QStringLiteral("Red emitter 1 wavelength"));
    QCOMPARE(chain.last()->accessibleName(), QStringLiteral("Drift blue"));
    // The focus chain must have no duplicates: turning it into a set must not make it shorter.
    QCOMPARE(QSet<QWidget *>(chain.begin(), chain.end()).size(), chain.size());
}

// A primary starts with one emitter, and its remove button is disabled then.
void ShellEditorTest::emittersAreAddedAndRemoved()
{
    DesignSession session;
    DesignEditor editor(session);
    editor.show();
    QVERIFY(Named(&editor, QStringLiteral("Red emitter 2 wavelength")).isEmpty());
    auto *remove = One<QPushButton>(&editor, QStringLiteral("Red remove emitter 1"));
    QVERIFY(!remove->isEnabled());

    QTest::mouseClick(One<QPushButton>(&editor, QStringLiteral("Red add emitter")), Qt::LeftButton);
    QCOMPARE(session.Document().Primaries[0].Emitters.size(), std::size_t{2});
    auto *second = One<QLineEdit>(&editor, QStringLiteral("Red emitter 2 wavelength"));
    QVERIFY(second);
    Type(second, QStringLiteral("660"));
    QCOMPARE(session.Document().Primaries[0].Emitters[1].Wavelength, 660.0);
    // The figures shown must be exactly the calculator's text output for the current document and
    // folder.
    QVERIFY(session.Figures().toUtf8() ==
            CalculatorOutput(session.Document(), session.DocumentFolder(), OutputFormat::Text));

    // Removing the first leaves the second, now first.
    QTest::mouseClick(One<QPushButton>(&editor, QStringLiteral("Red remove emitter 1")),
                      Qt::LeftButton);
    QCOMPARE(session.Document().Primaries[0].Emitters.size(), std::size_t{1});
    QCOMPARE(session.Document().Primaries[0].Emitters[0].Wavelength, 660.0);
    QCOMPARE(One<QLineEdit>(&editor, QStringLiteral("Red emitter 1 wavelength"))->text(),
             QStringLiteral("660"));
    QVERIFY(Named(&editor, QStringLiteral("Red emitter 2 wavelength")).isEmpty());
}

// setCurrentIndex does not emit activated, which QComboBox sends only for user choices, so the
// test emits it by hand. The last entry clears WhiteName and seeds WhitePoint from preset 0. Index
// 6 is DCI in the list checked above, and choosing it clears the point and hides the fields.
void ShellEditorTest::whiteCoordinatesShowOnlyForXy()
{
    DesignSession session;
    DesignEditor editor(session);
    editor.show();
    auto *white = One<QComboBox>(&editor, QStringLiteral("White"));
    auto *x = One<QLineEdit>(&editor, QStringLiteral("White x"));
    auto *y = One<QLineEdit>(&editor, QStringLiteral("White y"));
    QVERIFY(!x->isVisible() && !y->isVisible());

    white->setCurrentIndex(white->count() - 1);
    emit white->activated(white->count() - 1);
    QVERIFY(x->isVisible() && y->isVisible());
    QVERIFY(session.Document().WhiteName.isEmpty());
    QVERIFY(session.Document().WhitePoint.has_value());
    // D65's coordinates (the window's table) to begin with, as the field shows them.
    QCOMPARE(session.Document().WhitePoint->X, WhitePointPresets[0].X);
    QCOMPARE(session.Document().WhitePoint->Y, WhitePointPresets[0].Y);
    // The x field's text, read back by the editor's own parser, must give the stored coordinate.
    QCOMPARE(DesignEditor::ReadNumber(x->text()), session.Document().WhitePoint->X);
    Type(y, QStringLiteral("0.335"));
    QCOMPARE(session.Document().WhitePoint->Y, 0.335);

    white->setCurrentIndex(6);
    emit white->activated(6);
    QCOMPARE(session.Document().WhiteName, QStringLiteral("DCI"));
    QVERIFY(!session.Document().WhitePoint);
    QVERIFY(!x->isVisible());
}

void ShellEditorTest::undoShowsInTheFields()
{
    DesignSession session;
    DesignEditor editor(session);
    editor.show();
    auto *lumens = One<QLineEdit>(&editor, QStringLiteral("Lumens"));
    auto *drift = One<QLineEdit>(&editor, QStringLiteral("Drift green"));
    Type(lumens, QStringLiteral("1500"));
    // editingFinished is emitted by hand, as the field would emit it on Return or losing focus,
    // before another field is edited.
    emit lumens->editingFinished();
    Type(drift, QStringLiteral("2"));
    emit drift->editingFinished();
    QCOMPARE(session.Document().Lumens, 1500.0);
    QVERIFY(session.Document().Drift.has_value());
    QCOMPARE((*session.Document().Drift)[1], 2.0);
    // Typing into one field is one step: 1, 15, 150, 1500 merge.
    QCOMPARE(session.UndoStack().count(), 2);

    // The first undo removes the drift entirely and empties its field, while lumens keeps 1500.
    session.UndoStack().undo();
    QVERIFY(!session.Document().Drift);
    QVERIFY(drift->text().isEmpty());
    QCOMPARE(lumens->text(), QStringLiteral("1500"));
    session.UndoStack().undo();
    QVERIFY(lumens->text().isEmpty());
    // After both undos the document must equal the default design again, and redo brings lumens
    // back into its field.
    QVERIFY(session.Document() == DefaultDesign());
    session.UndoStack().redo();
    QCOMPARE(lumens->text(), QStringLiteral("1500"));
}

// Runs the slots under a QApplication. The moc include is required because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(ShellEditorTest)
#include "ShellEditorTest.moc"

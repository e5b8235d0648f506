#pragma once

#include "tests/ui/UiTestFixture.h"
#include "ui/Unit1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace pelmora {

// The fields of the chromaticity grid, row by row: x, y and z of red, green and blue.
inline const QStringList kGridFields = {
    QStringLiteral("Edit0"), QStringLiteral("Edit1"), QStringLiteral("Edit2"),
    QStringLiteral("Edit3"), QStringLiteral("Edit4"), QStringLiteral("Edit5"),
    QStringLiteral("Edit6"), QStringLiteral("Edit7"), QStringLiteral("Edit8")};

// The chromaticity of the default primaries 635, 532 and 457 nm, rows x, y, z.
inline const QStringList kDefaultGrid = {
    QStringLiteral("0.714032"), QStringLiteral("0.170237"), QStringLiteral("0.148337"),
    QStringLiteral("0.285929"), QStringLiteral("0.796519"), QStringLiteral("0.025247"),
    QStringLiteral("0.000039"), QStringLiteral("0.033244"), QStringLiteral("0.826416")};

// The base of the tests of the program's window: the window, opened on first use as the
// program opens it and closed after each test, its controls by name, and a watch that fails
// the test for any box it did not announce.
class WindowTestFixture : public QObject
{
    Q_OBJECT

protected:
    TForm1 &Form()
    {
        if (!m_Form) {
            m_Form = std::make_unique<TForm1>();
            m_Form->show();
            // As the program does: with no window manager nothing else activates it.
            m_Form->activateWindow();
            if (!QTest::qWaitForWindowActive(m_Form.get()))
                qWarning("the window did not become active");
        }
        return *m_Form;
    }

    template <typename T = QWidget> T *Control(const QString &name)
    {
        T *control = Form().findChild<T *>(name);
        if (!control)
            qWarning("no control %s", qPrintable(name));
        return control;
    }

    QString TextOf(const QString &name)
    {
        QWidget *control = Control(name);
        if (auto *combo = qobject_cast<QComboBox *>(control))
            return combo->currentText();
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            return edit->text();
        return {};
    }

    QStringList GridTexts()
    {
        QStringList texts;
        for (const QString &name : kGridFields)
            texts << TextOf(name);
        return texts;
    }

    QStringList RatioTexts()
    {
        return {TextOf(QStringLiteral("EditRed")), TextOf(QStringLiteral("EditGreen")),
                TextOf(QStringLiteral("EditBlue"))};
    }

    void ClickCalculate()
    {
        QTest::mouseClick(Control<QPushButton>(QStringLiteral("BtnCalCulate")), Qt::LeftButton);
    }

    ModalBoxWatch m_Watch;

private slots:
    void cleanup()
    {
        m_Form.reset();
        QVERIFY(m_Watch.CheckNoUnexpected());
    }

private:
    std::unique_ptr<TForm1> m_Form;
};

} // namespace pelmora

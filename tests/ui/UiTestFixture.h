#pragma once

#include "Application.h"
#include "FontconfigPreload.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cfenv>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

// What a modal box showed when it was answered.
struct AnsweredBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // The texts of the buttons that Enter and Esc press.
    QString defaultButton;
    QString escapeButton;
    Qt::WindowModality modality = Qt::NonModal;
    bool parentless = false;
    // From the centre of its screen's available area to the centre of the box's outer frame,
    // once a window manager has framed it (given a moment for that).
    QPoint offCentre;
    // The answering key closed the box by itself.
    bool closedByKey = false;
    // The widget that had the focus while the box was open.
    QPointer<QWidget> focusBehind;
    // Division-by-zero and overflow flags pending while the box was open. (Qt's own
    // conversions may raise the invalid-operation flag meanwhile, so it is not looked at.)
    int pendingFloatErrors = 0;
};

// Watches for modal boxes from a timer that polls QApplication::activeModalWidget(). A box
// announced with Expect() is recorded and answered with its key (Enter unless told); any other
// box is recorded as unexpected and closed, and CheckNoUnexpected() fails the test for it.
class ModalBoxWatch : public QObject
{
public:
    ModalBoxWatch()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, &ModalBoxWatch::Poll);
        m_timer.start();
    }

    // whileOpen runs once the box is seen, before it is answered.
    void Expect(Qt::Key answer = Qt::Key_Return, std::function<void()> whileOpen = {})
    {
        m_expected = true;
        m_answerKey = answer;
        m_whileOpen = std::move(whileOpen);
        m_answered.reset();
    }

    // Waits until the expected box has been answered.
    bool WaitForAnswer(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([this] { return m_answered.has_value(); }, timeoutMs);
    }

    const AnsweredBox &Answered() const { return *m_answered; }
    bool HasAnswered() const { return m_answered.has_value(); }

    // Call from cleanup(): a box that no test asked for is a failure.
    bool CheckNoUnexpected()
    {
        const bool none = m_unexpected.isEmpty();
        if (!none)
            qWarning("unexpected modal box: %s", qPrintable(m_unexpected.join(u" | ")));
        m_unexpected.clear();
        m_expected = false;
        return none;
    }

private:
    void Poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->property("pelmoraAnswered").toBool())
            return;
        modal->setProperty("pelmoraAnswered", true);
        AnsweredBox box;
        box.title = modal->windowTitle();
        box.focusBehind = QApplication::focusWidget();
        box.pendingFloatErrors = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW);
        box.modality = modal->windowModality();
        box.parentless = modal->parentWidget() == nullptr;
        if (auto *message = qobject_cast<QMessageBox *>(modal)) {
            box.text = message->text();
            box.icon = message->icon();
            for (QAbstractButton *button : message->buttons())
                box.buttons << button->text();
            if (message->defaultButton())
                box.defaultButton = message->defaultButton()->text();
            if (message->escapeButton())
                box.escapeButton = message->escapeButton()->text();
        }
        if (!m_expected) {
            m_unexpected << box.title + QStringLiteral(": ") + box.text;
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return;
        }
        m_expected = false;
        m_answered = box;
        if (const std::function<void()> whileOpen = std::exchange(m_whileOpen, {}))
            whileOpen();
        // Answer as a user would, with a key.
        QTimer::singleShot(0, modal, [this, modal, key = m_answerKey] {
            RecordPlace(modal);
            QTest::keyClick(modal, key);
            if (m_answered)
                m_answered->closedByKey = !modal->isVisible();
            if (modal->isVisible())
                QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        });
    }

    // A window manager frames a new window a moment after it is mapped, and a box centred on
    // the screen (one without a parent) may then move to centre its frame.
    void RecordPlace(QWidget *modal)
    {
        const auto offCentre = [modal] {
            const QScreen *screen = modal->screen();
            return screen ? modal->frameGeometry().center() - screen->availableGeometry().center()
                          : QPoint();
        };
        // Whether it got there is for the test to judge, from what is recorded.
        if (modal->parentWidget() == nullptr)
            static_cast<void>(QTest::qWaitFor(
                [&] { return std::max(std::abs(offCentre().x()), std::abs(offCentre().y())) <= 1; },
                1000));
        if (m_answered)
            m_answered->offCentre = offCentre();
    }

    QTimer m_timer;
    bool m_expected = false;
    Qt::Key m_answerKey = Qt::Key_Return;
    std::function<void()> m_whileOpen;
    std::optional<AnsweredBox> m_answered;
    QStringList m_unexpected;
};

// The main of a GUI test: the program's own start (fontconfig loading ahead of the
// application object, then the application object), offscreen unless
// QT_QPA_PLATFORM says otherwise.
#define PELMORA_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))                                         \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        FontconfigPreload fontconfig;                                                              \
        Application application(argv[0], &fontconfig);                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#pragma once

#include "ui/shell/Application.h"
#include "ui/shell/FontconfigPreload.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHash>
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
#include <memory>
#include <optional>
#include <utility>

namespace pelmora {

// What a modal box showed when it was answered.
struct AnsweredBox
{
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons;
    // The texts of the buttons that Enter and Esc press.
    QString DefaultButton;
    QString EscapeButton;
    Qt::WindowModality Modality = Qt::NonModal;
    bool Parentless = false;
    // From the centre of its screen's available area to the centre of the box's outer frame,
    // once a window manager has framed it (given a moment for that).
    QPoint OffCentre;
    // The answering key closed the box by itself.
    bool ClosedByKey = false;
    // The widget that had the focus while the box was open.
    QPointer<QWidget> FocusBehind;
    // Division-by-zero and overflow flags pending while the box was open. (Qt's own
    // conversions may raise the invalid-operation flag meanwhile, so it is not looked at.)
    int PendingFloatErrors = 0;
};

// Watches for modal boxes from a timer that polls QApplication::activeModalWidget(). A box
// announced with Expect() is recorded and answered with its key (Enter unless told); any other
// box is recorded as unexpected and closed, and CheckNoUnexpected() fails the test for it.
class ModalBoxWatch : public QObject
{
public:
    ModalBoxWatch()
    {
        m_Timer.setInterval(10);
        QObject::connect(&m_Timer, &QTimer::timeout, this, &ModalBoxWatch::Poll);
        m_Timer.start();
    }

    // whileOpen runs once the box is seen, before it is answered.
    void Expect(Qt::Key answer = Qt::Key_Return, std::function<void()> whileOpen = {})
    {
        m_Expected = true;
        m_AnswerKey = answer;
        m_WhileOpen = std::move(whileOpen);
        m_Answered.reset();
    }

    // Waits until the expected box has been answered.
    bool WaitForAnswer(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([this] { return m_Answered.has_value(); }, timeoutMs);
    }

    const AnsweredBox &Answered() const { return *m_Answered; }
    bool HasAnswered() const { return m_Answered.has_value(); }

    // Call from cleanup(): a box that no test asked for is a failure.
    bool CheckNoUnexpected()
    {
        const bool none = m_Unexpected.isEmpty();
        if (!none)
            qWarning("unexpected modal box: %s", qPrintable(m_Unexpected.join(u" | ")));
        m_Unexpected.clear();
        m_Expected = false;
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
        box.Title = modal->windowTitle();
        box.FocusBehind = QApplication::focusWidget();
        box.PendingFloatErrors = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW);
        box.Modality = modal->windowModality();
        box.Parentless = modal->parentWidget() == nullptr;
        if (auto *message = qobject_cast<QMessageBox *>(modal)) {
            box.Text = message->text();
            box.Icon = message->icon();
            for (QAbstractButton *button : message->buttons())
                box.Buttons << button->text();
            if (message->defaultButton())
                box.DefaultButton = message->defaultButton()->text();
            if (message->escapeButton())
                box.EscapeButton = message->escapeButton()->text();
        }
        if (!m_Expected) {
            m_Unexpected << box.Title + QStringLiteral(": ") + box.Text;
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return;
        }
        m_Expected = false;
        m_Answered = box;
        if (const std::function<void()> whileOpen = std::exchange(m_WhileOpen, {}))
            whileOpen();
        // Answer as a user would, with a key.
        QTimer::singleShot(0, modal, [this, modal, key = m_AnswerKey] {
            RecordPlace(modal);
            QTest::keyClick(modal, key);
            if (m_Answered)
                m_Answered->ClosedByKey = !modal->isVisible();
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
        if (m_Answered)
            m_Answered->OffCentre = offCentre();
    }

    QTimer m_Timer;
    bool m_Expected = false;
    Qt::Key m_AnswerKey = Qt::Key_Return;
    std::function<void()> m_WhileOpen;
    std::optional<AnsweredBox> m_Answered;
    QStringList m_Unexpected;
};

// Counts the focus events and mouse presses that reach the controls it watches.
class EventCounter : public QObject
{
public:
    int FocusIns(const QObject *control) const { return m_FocusIns.value(control); }
    int FocusOuts(const QObject *control) const { return m_FocusOuts.value(control); }
    int Presses(const QObject *control) const { return m_Presses.value(control); }
    void Reset()
    {
        m_FocusIns.clear();
        m_FocusOuts.clear();
        m_Presses.clear();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            ++m_FocusIns[watched];
        if (event->type() == QEvent::FocusOut)
            ++m_FocusOuts[watched];
        if (event->type() == QEvent::MouseButtonPress)
            ++m_Presses[watched];
        return QObject::eventFilter(watched, event);
    }

private:
    QHash<const QObject *, int> m_FocusIns;
    QHash<const QObject *, int> m_FocusOuts;
    QHash<const QObject *, int> m_Presses;
};

// How a run of the program's loop ended: its exit code, and whether it had to be ended from
// outside.
struct ProgramRun
{
    int Code = -1;
    bool Stuck = false;
};

// The program's run (Application::Run) with the window that createMainWindow makes. Should the
// loop not end within 20 seconds, it is ended and the run is Stuck, so that the test fails
// rather than hangs.
inline ProgramRun RunProgram(const std::function<std::unique_ptr<QWidget>()> &createMainWindow)
{
    ProgramRun run;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &guard, [&run] {
        run.Stuck = true;
        QCoreApplication::exit();
    });
    guard.start(20000);
    run.Code = static_cast<Application *>(qApp)->Run(createMainWindow);
    return run;
}

// Tabs from the focused control on to target, leaving each control on the way unchanged.
inline void TabTo(const QWidget *target)
{
    while (QApplication::focusWidget() != target)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// A press and release of a mouse button at `at` on control, in through its window as the
// window system delivers them: a click sent to the widget itself would not be spontaneous, and
// the application's notify(), where the focus guard works, would not see it.
inline void ClickThroughWindow(const QWidget *control, QPoint at,
                               Qt::MouseButton button = Qt::LeftButton)
{
    const QWidget *window = control->window();
    QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier, control->mapTo(window, at));
}

} // namespace pelmora

// The main of a GUI test: the program's own start (fontconfig loading ahead of the
// application object, then the application object), offscreen unless
// QT_QPA_PLATFORM says otherwise.
#define PELMORA_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))                                         \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        pelmora::FontconfigPreload fontconfig;                                                     \
        pelmora::Application application(argv[0], &fontconfig);                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

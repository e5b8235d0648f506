#pragma once

#include "FocusGuard.h"

#include <QApplication>
#include <QtTest>

// The application class of a GUI test: like the program's, its notify() lets the focus guard
// see every event before Qt acts on it.
class GuardedTestApplication : public QApplication
{
public:
    GuardedTestApplication(int &argc, char **argv) : QApplication(argc, argv) {}

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_focusGuard.DropsEvent(receiver, event))
            return true;
        return QApplication::notify(receiver, event);
    }

private:
    FocusGuard m_focusGuard;
};

// QTEST_MAIN with the guarded application; offscreen unless a platform is chosen.
#define PELMORA_GUARDED_TEST_MAIN(TestObject)                                                      \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))                                         \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        GuardedTestApplication app(argc, argv);                                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

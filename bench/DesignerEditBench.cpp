// The designer's edit latency: keys typed into the green wavelength field of a 1280 x 1024
// main window, each timed from the key press to the window repainted, through the session's
// evaluation and the figures shown. Prints the median and the 99th percentile.
//
//   designer_edit_bench [KEYS]     (QT_QPA_PLATFORM=offscreen for a headless run)

#include "designer/DesignSession.h"
#include "designer/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int keys = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 400;

    pelmora::MainWindow window;
    window.resize(1280, 1024);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QLineEdit *field = nullptr;
    for (QLineEdit *edit : window.findChildren<QLineEdit *>())
        if (edit->accessibleName() == QStringLiteral("Green emitter 1 wavelength"))
            field = edit;
    if (!field)
        return 1;
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("532.5"));
    QApplication::processEvents();

    // Each key changes the design: the last decimal goes (532.) and comes back as the next
    // digit, 532.1 to 532.9, so that every key is one evaluation and one repaint.
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(keys));
    int evaluations = 0;
    QObject::connect(&window.Session(), &pelmora::DesignSession::Evaluated,
                     [&evaluations] { ++evaluations; });
    for (int i = 0; i < keys; ++i) {
        const bool erase = i % 2 == 0;
        const char digit = static_cast<char>('1' + (i / 2) % 9);
        QElapsedTimer timer;
        timer.start();
        if (erase)
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClick(field, digit);
        window.repaint();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    const auto at = [&times](double share) {
        return times[std::min(times.size() - 1,
                              static_cast<std::size_t>(share * static_cast<double>(times.size())))];
    };
    std::printf("keys %d, evaluations %d, median %.3f ms, p99 %.3f ms, max %.3f ms\n", keys,
                evaluations, at(0.5), at(0.99), times.back());
    return evaluations == keys ? 0 : 1;
}

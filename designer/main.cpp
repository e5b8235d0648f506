#include "designer/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelmora-designer"));
    pelmora::MainWindow window;
    window.show();
    return QApplication::exec();
}

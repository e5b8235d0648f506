// The yardstick for the program's start-up: the least a Qt Widgets program with Chinese
// text on screen does, one label in a window, so that a CJK font is loaded too.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("激光三基色波长"));
    label.show();
    return application.exec();
}

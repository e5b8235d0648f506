#include "designer/DesignerTranslations.h"
#include "designer/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelmora-designer"));
    const pelmora::DesignerTranslations translations;
    // The name after each window's file in its title.
    QApplication::setApplicationDisplayName(
        QCoreApplication::translate("main", "Pelmora Designer"));
    pelmora::MainWindow window;
    window.show();
    return QApplication::exec();
}

#include "designer/MainWindow.h"

namespace pelmora {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(tr("Pelmora Designer"));
}

} // namespace pelmora

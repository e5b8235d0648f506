#pragma once

#include <QMainWindow>

namespace pelmora {

// The designer's main window.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
};

} // namespace pelmora

#pragma once

#include "CalculatorState.h"
#include "ui_Unit1.h"

#include <QWidget>

// The main window. Data flows one way: leaving a wavelength field stores an accepted value
// in the calculator state (nothing is recalculated); choosing a white point selects it in
// the state; Calculate rebuilds the matrix from the stored wavelengths, shows its nine
// values, solves for the power ratios with the chosen white point and shows them. The
// result fields are written, never read. An error in a handler ends it and shows the
// error box; the window stays usable.
class TForm1 : public QWidget, private Ui::TForm1
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    explicit TForm1(QWidget *parent = nullptr);

    pelmora::CalculatorState &Calculator() { return m_calculator; }

    void RzNumericEditRedExit();
    void RzNumericEditGreenExit();
    void RzNumericEditBlueExit();
    void RzComboBoxWPClick();
    void BtnCalCulateClick();
    void BtnQuitClick();

    // Writes PrimaryMatrix into Edit0 to Edit8, row by row.
    void ShowPrimaryMatrix();

protected:
    void changeEvent(QEvent *event) override;

private:
    void BindEvents();

    pelmora::CalculatorState m_calculator;
};

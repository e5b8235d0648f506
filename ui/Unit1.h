#pragma once

#include "calc/CalculatorState.h"

#include <QWidget>

#include <cstdint>
#include <memory>

namespace pelmora {
class NumericEdit;
} // namespace pelmora

namespace Ui {
class TForm1;
} // namespace Ui

// The main window. Data flows one way: leaving a wavelength field stores an accepted value
// in the calculator state (nothing is recalculated); choosing a white point selects it in
// the state; Calculate rebuilds the matrix from the stored wavelengths, shows its nine
// values, solves for the power ratios with the chosen white point and shows them. The
// result fields are written, never read. An error in a handler ends it and shows the
// error box; the window stays usable.
class TForm1 : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    pelmora::CalculatorState &Calculator() { return m_Calculator; }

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
    // Tab and Shift+Tab: a wavelength field that refuses its value keeps the focus.
    bool focusNextPrevChild(bool next) override;

private:
    void BindEvents();
    // Stores the field's whole number as the primary's wavelength, or refuses it: a bound
    // (every value out of range has been clamped to one) gives the stored wavelength back
    // to the field, keeps the focus there and shows the message.
    void ExitWavelengthField(pelmora::NumericEdit &field, std::int32_t &storedWavelength,
                             const QString &message);

    // The controls of Unit1.ui.
    std::unique_ptr<Ui::TForm1> m_Ui;
    pelmora::CalculatorState m_Calculator;
};

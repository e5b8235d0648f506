/*
 * Builds the main window from its description, applies the extras that format cannot express, and
 * binds each control's signal to a handler through a wrapper that reports exceptions. It then
 * fills the calculator state with starting wavelengths, builds and shows the primary matrix, and
 * selects the white point from the list. The three wavelength fields share ExitWavelengthField,
 * which either stores the truncated value or restores the stored one. The primary matrix and the
 * power ratios are formatted with the decimal separator cached by RegionalSettings, and that cache
 * is reloaded when the locale changes.
 */
#include "ui/Unit1.h"

#include "text/FormatResult.h"
#include "text/RegionalSettings.h"
#include "ui/DescriptionExtras.h"
#include "ui/controls/CentredMessageBox.h"
#include "ui/controls/FocusGuard.h"
#include "ui/shell/ErrorReport.h"
#include "ui_Unit1.h"

#include <QEvent>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace pelmora;

TForm1::TForm1(QWidget *parent) : QWidget(parent), m_Ui(std::make_unique<Ui::TForm1>())
{
    m_Ui->setupUi(this);
    ApplyDescriptionExtras(*this);
    BindEvents();

    // The wavelengths must be set before BuildPrimaryMatrix, and the matrix must be built before
    // ShowPrimaryMatrix reads it; the white point follows the list's current item, so the state
    // matches what the window shows.
    m_Calculator.InitSpectralTables();
    m_Calculator.SetWavelengths(635, 532, 457);
    m_Calculator.BuildPrimaryMatrix();
    ShowPrimaryMatrix();
    m_Calculator.SelectWhitePoint(m_Ui->RzComboBoxWP->currentIndex());
}

TForm1::~TForm1() = default;

void TForm1::BindEvents()
{
    // Each handler catches what it raises: an exception must not unwind through Qt.
    const auto bind = [this](auto *control, auto signal, void (TForm1::*handler)()) {
        // The member pointer is captured by value, so one lambda shape serves every handler; the
        // catch keeps an exception from reaching Qt's signal dispatch.
        connect(control, signal, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (...) {
                ReportCurrentException();
            }
        });
    };
    bind(m_Ui->RzNumericEditRed, &NumericEdit::Exit, &TForm1::RzNumericEditRedExit);
    bind(m_Ui->RzNumericEditGreen, &NumericEdit::Exit, &TForm1::RzNumericEditGreenExit);
    bind(m_Ui->RzNumericEditBlue, &NumericEdit::Exit, &TForm1::RzNumericEditBlueExit);
    bind(m_Ui->RzComboBoxWP, &CompletingComboBox::Click, &TForm1::RzComboBoxWPClick);
    bind(m_Ui->BtnCalCulate, &QPushButton::clicked, &TForm1::BtnCalCulateClick);
    bind(m_Ui->BtnQuit, &QPushButton::clicked, &TForm1::BtnQuitClick);
}

void TForm1::RzNumericEditRedExit()
{
    ExitWavelengthField(*m_Ui->RzNumericEditRed, m_Calculator.RedWavelength,
                        u"红基色激光波长范围限定在581～829内，请重新输入"_s);
}

void TForm1::RzNumericEditGreenExit()
{
    ExitWavelengthField(*m_Ui->RzNumericEditGreen, m_Calculator.GreenWavelength,
                        u"绿基色激光波长范围限定在501～579内，请重新输入"_s);
}

void TForm1::RzNumericEditBlueExit()
{
    ExitWavelengthField(*m_Ui->RzNumericEditBlue, m_Calculator.BlueWavelength,
                        u"蓝基色激光波长范围限定在381～499内，请重新输入"_s);
}

void TForm1::ExitWavelengthField(NumericEdit &field, std::int32_t &storedWavelength,
                                 const QString &message)
{
    // Leaving has clamped the text into Min..Max, so the truncation always fits.
    const auto value = static_cast<std::int32_t>(std::trunc(field.Value()));
    // Example: with a Max of 829, typing 900 is clamped to 829 on leaving and lands here; 829
    // typed directly is refused as well. A value like 532.7 truncates to 532 and is stored.
    if (value == field.Max() || value == field.Min()) {
        // The field gets back the last accepted wavelength, and the refusal is recorded while the
        // exit processing is still running, before the box opens its own event loop.
        field.setValue(storedWavelength);
        field.TakeFocusBack();
        // Centred on the screen; being application-modal, it keeps every input from the window
        // while it is open.
        CentredMessageBox box(QMessageBox::Information, u"Information"_s, message, QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        return;
    }
    // Only stored: the matrix and ratios change on the next Calculate.
    storedWavelength = value;
}

void TForm1::RzComboBoxWPClick()
{
    m_Calculator.SelectWhitePoint(m_Ui->RzComboBoxWP->currentIndex());
}

void TForm1::BtnCalCulateClick()
{
    // This run's ratio storage; an error in the solve leaves the ratio fields as they were.
    PowerRatios ratios{};
    // Rebuilt here so that wavelengths stored since the last run take effect.
    m_Calculator.BuildPrimaryMatrix();
    ShowPrimaryMatrix();
    m_Calculator.ComputePowerRatios(m_Calculator.PrimaryMatrix, m_Calculator.WhitePoint, ratios, 3);
    // Read on each run, so a separator reloaded after a locale change is used at once.
    const QChar separator = RegionalSettings::Current().Decimal;
    m_Ui->EditRed->setText(FormatResult(ratios[0], separator));
    m_Ui->EditGreen->setText(FormatResult(ratios[1], separator));
    m_Ui->EditBlue->setText(FormatResult(ratios[2], separator));
}

void TForm1::BtnQuitClick()
{
    close();
}

void TForm1::ShowPrimaryMatrix()
{
    // Index k takes PrimaryMatrix[k]; for example, k = 5 is the second row, third column.
    const std::array fields = {m_Ui->Edit0, m_Ui->Edit1, m_Ui->Edit2, m_Ui->Edit3, m_Ui->Edit4,
                               m_Ui->Edit5, m_Ui->Edit6, m_Ui->Edit7, m_Ui->Edit8};
    const QChar separator = RegionalSettings::Current().Decimal;
    for (std::size_t k = 0; k < fields.size(); ++k)
        fields[k]->setText(FormatResult(m_Calculator.PrimaryMatrix[k], separator));
}

bool TForm1::focusNextPrevChild(bool next)
{
    // True tells Qt the move was handled, so the focus stays in the refusing field.
    if (FocusGuard::RefusesTabMove(this))
        return true;
    return QWidget::focusNextPrevChild(next);
}

void TForm1::changeEvent(QEvent *event)
{
    // The cache is refreshed before the base handler runs, so later formatting uses the new
    // separators.
    if (event->type() == QEvent::LocaleChange)
        RegionalSettings::Reload();
    QWidget::changeEvent(event);
}

#include "Unit1.h"

#include "DescriptionExtras.h"
#include "ErrorReport.h"
#include "FocusGuard.h"
#include "FormatResult.h"
#include "RegionalSettings.h"
#include "ui_Unit1.h"

#include <QEvent>
#include <QMessageBox>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    ApplyDescriptionExtras(*this);
    BindEvents();

    m_calculator.InitSpectralTables();
    m_calculator.SetWavelengths(635, 532, 457);
    m_calculator.BuildPrimaryMatrix();
    ShowPrimaryMatrix();
    m_calculator.SelectWhitePoint(ui->RzComboBoxWP->currentIndex());
}

TForm1::~TForm1() = default;

void TForm1::BindEvents()
{
    // Each handler catches what it raises: an exception must not unwind through Qt.
    const auto bind = [this](auto *control, auto event, void (TForm1::*handler)()) {
        connect(control, event, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (...) {
                ReportCurrentException();
            }
        });
    };
    bind(ui->RzNumericEditRed, &NumericEdit::Exit, &TForm1::RzNumericEditRedExit);
    bind(ui->RzNumericEditGreen, &NumericEdit::Exit, &TForm1::RzNumericEditGreenExit);
    bind(ui->RzNumericEditBlue, &NumericEdit::Exit, &TForm1::RzNumericEditBlueExit);
    bind(ui->RzComboBoxWP, &CompletingComboBox::Click, &TForm1::RzComboBoxWPClick);
    bind(ui->BtnCalCulate, &QPushButton::clicked, &TForm1::BtnCalCulateClick);
    bind(ui->BtnQuit, &QPushButton::clicked, &TForm1::BtnQuitClick);
}

void TForm1::RzNumericEditRedExit()
{
    ExitWavelengthField(*ui->RzNumericEditRed, m_calculator.RedWavelength,
                        u"红基色激光波长范围限定在581～829内，请重新输入"_s);
}

void TForm1::RzNumericEditGreenExit()
{
    ExitWavelengthField(*ui->RzNumericEditGreen, m_calculator.GreenWavelength,
                        u"绿基色激光波长范围限定在501～579内，请重新输入"_s);
}

void TForm1::RzNumericEditBlueExit()
{
    ExitWavelengthField(*ui->RzNumericEditBlue, m_calculator.BlueWavelength,
                        u"蓝基色激光波长范围限定在381～499内，请重新输入"_s);
}

void TForm1::ExitWavelengthField(NumericEdit &field, std::int32_t &storedWavelength,
                                 const QString &message)
{
    // Leaving has clamped the text into Min..Max, so the truncation always fits.
    const auto value = static_cast<std::int32_t>(std::trunc(field.Value()));
    if (value == field.Max() || value == field.Min()) {
        field.setValue(storedWavelength);
        field.SetFocus();
        // Without a parent the box is centred on the screen; being application-modal, it
        // keeps every input from the window while it is open.
        QMessageBox box(QMessageBox::Information, u"Information"_s, message, QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        return;
    }
    storedWavelength = value;
}

void TForm1::RzComboBoxWPClick()
{
    m_calculator.SelectWhitePoint(ui->RzComboBoxWP->currentIndex());
}

void TForm1::BtnCalCulateClick()
{
    // This run's ratio storage; an error in the solve leaves the ratio fields as they were.
    pelmora::PowerRatios ratios{};
    m_calculator.BuildPrimaryMatrix();
    ShowPrimaryMatrix();
    m_calculator.ComputePowerRatios(m_calculator.PrimaryMatrix, m_calculator.WhitePoint, ratios, 3);
    const QChar separator = RegionalSettings::Current().decimal;
    ui->EditRed->setText(pelmora::FormatResult(ratios[0], separator));
    ui->EditGreen->setText(pelmora::FormatResult(ratios[1], separator));
    ui->EditBlue->setText(pelmora::FormatResult(ratios[2], separator));
}

void TForm1::BtnQuitClick()
{
    close();
}

void TForm1::ShowPrimaryMatrix()
{
    const std::array fields = {ui->Edit0, ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4,
                               ui->Edit5, ui->Edit6, ui->Edit7, ui->Edit8};
    const QChar separator = RegionalSettings::Current().decimal;
    for (std::size_t k = 0; k < fields.size(); ++k)
        fields[k]->setText(pelmora::FormatResult(m_calculator.PrimaryMatrix[k], separator));
}

bool TForm1::focusNextPrevChild(bool next)
{
    if (FocusGuard::RefusesTabMove(this))
        return true;
    return QWidget::focusNextPrevChild(next);
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        RegionalSettings::Reload();
    QWidget::changeEvent(event);
}

#include "Unit1.h"

#include "DescriptionExtras.h"
#include "ErrorReport.h"
#include "FormatResult.h"
#include "RegionalSettings.h"

#include <QEvent>

#include <array>

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    ApplyDescriptionExtras(*this);
    BindEvents();

    m_calculator.InitSpectralTables();
    m_calculator.SetWavelengths(635, 532, 457);
    m_calculator.BuildPrimaryMatrix();
    ShowPrimaryMatrix();
    m_calculator.SelectWhitePoint(RzComboBoxWP->currentIndex());
}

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
    bind(RzNumericEditRed, &NumericEdit::Exit, &TForm1::RzNumericEditRedExit);
    bind(RzNumericEditGreen, &NumericEdit::Exit, &TForm1::RzNumericEditGreenExit);
    bind(RzNumericEditBlue, &NumericEdit::Exit, &TForm1::RzNumericEditBlueExit);
    bind(RzComboBoxWP, &CompletingComboBox::Click, &TForm1::RzComboBoxWPClick);
    bind(BtnCalCulate, &QPushButton::clicked, &TForm1::BtnCalCulateClick);
    bind(BtnQuit, &QPushButton::clicked, &TForm1::BtnQuitClick);
}

void TForm1::RzNumericEditRedExit() {}

void TForm1::RzNumericEditGreenExit() {}

void TForm1::RzNumericEditBlueExit() {}

void TForm1::RzComboBoxWPClick()
{
    m_calculator.SelectWhitePoint(RzComboBoxWP->currentIndex());
}

void TForm1::BtnCalCulateClick()
{
    // This run's ratio storage; an error in the solve leaves the ratio fields as they were.
    pelmora::PowerRatios ratios{};
    m_calculator.BuildPrimaryMatrix();
    ShowPrimaryMatrix();
    m_calculator.ComputePowerRatios(m_calculator.PrimaryMatrix, m_calculator.WhitePoint, ratios, 3);
    const QChar separator = RegionalSettings::Current().decimal;
    EditRed->setText(pelmora::FormatResult(ratios[0], separator));
    EditGreen->setText(pelmora::FormatResult(ratios[1], separator));
    EditBlue->setText(pelmora::FormatResult(ratios[2], separator));
}

void TForm1::BtnQuitClick()
{
    close();
}

void TForm1::ShowPrimaryMatrix()
{
    const std::array fields = {Edit0, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8};
    const QChar separator = RegionalSettings::Current().decimal;
    for (std::size_t k = 0; k < fields.size(); ++k)
        fields[k]->setText(pelmora::FormatResult(m_calculator.PrimaryMatrix[k], separator));
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        RegionalSettings::Reload();
    QWidget::changeEvent(event);
}

#include "NumericEdit.h"

#include <QLocale>

// A first cut: plain locale number parsing and whole-number display. The typing filter,
// the reading rule and the grouped display format replace it.

NumericEdit::NumericEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double NumericEdit::Value()
{
    if (text().isEmpty())
        setText(QString::number(qRound64(m_min)));
    return QLocale().toDouble(text());
}

void NumericEdit::setValue(double value)
{
    if (value != Value())
        setText(QString::number(qRound64(value)));
}

void NumericEdit::SetFocus()
{
    if (m_exiting)
        m_focusGivenBack = true;
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

bool NumericEdit::LeaveFocus()
{
    m_exiting = true;
    m_focusGivenBack = false;
    const double clamped = qBound(m_min, Value(), m_max);
    setText(QString::number(qRound64(clamped)));
    emit Exit();
    m_exiting = false;
    return !m_focusGivenBack;
}

#pragma once

#include <QLineEdit>

// A single-line field that holds one number. The text is the only value: Value() reads it
// afresh every time, setValue() rewrites it in the display format. Leaving the field for
// another control of the window runs its exit processing (clamp to Min/Max, reformat,
// Exit()), and the Exit() handler may refuse by giving the focus back with SetFocus().
class NumericEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(double Min READ Min WRITE setMin)
    Q_PROPERTY(double Max READ Max WRITE setMax)
    Q_PROPERTY(double Value READ Value WRITE setValue)

public:
    explicit NumericEdit(QWidget *parent = nullptr);

    double Min() const { return m_min; }
    void setMin(double min) { m_min = min; }
    double Max() const { return m_max; }
    void setMax(double max) { m_max = max; }

    // The current text read as a number; an empty text reads as Min, written in first.
    double Value();
    // Rewrites the text in the display format when the number differs from the text's.
    void setValue(double value);

    // Gives the field the focus; called from an Exit() handler it refuses the move.
    void SetFocus();
    // Runs the exit processing; false when the Exit() handler took the focus back.
    bool LeaveFocus();

signals:
    void Exit();

private:
    double m_min = 0.0;
    double m_max = 0.0;
    bool m_exiting = false;
    bool m_focusGivenBack = false;
};

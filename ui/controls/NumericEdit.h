#pragma once

#include "ui/controls/FieldFocus.h"

#include <QLineEdit>

namespace pelmora {

// A single-line field that holds one whole number. The text is the only value: Value() reads
// it afresh every time, setValue() rewrites it in the display format; Min, Max and Value are
// extended-precision numbers (long double). Every character a key types passes a filter,
// whatever modifiers are held; pasting bypasses it. Leaving the field for another control of the
// window runs its exit processing (clamp to Min/Max, reformat, Exit()), and the Exit() handler may
// refuse by taking the focus back with TakeFocusBack(); FocusGuard runs that processing before Qt
// moves the focus, so a refusal abandons the move. FieldFocus holds the states of entering and
// leaving and the events that move them.
class NumericEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit NumericEdit(QWidget *parent = nullptr);

    long double Min() const { return m_Min; }
    void setMin(long double min) { m_Min = min; }
    long double Max() const { return m_Max; }
    void setMax(long double max) { m_Max = max; }

    // The current text read as a number; an empty text reads as Min, written in first.
    long double Value();
    // Rewrites the text in the display format when the number differs from the text's.
    void setValue(long double value);

    // Gives the field the focus and enters it; called from an Exit() handler it refuses the
    // move that is under way.
    void TakeFocusBack();
    // Runs the exit processing; false when the Exit() handler took the focus back. After a
    // true, the focus change that follows at once runs no exit processing of its own.
    bool LeaveFocus();

signals:
    void Exit();
    // A typed character was dropped (the system beep has sounded).
    void CharacterRejected();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Enter(bool byMouse);
    // asked: before the move (from LeaveFocus), not during it.
    bool RunExit(bool asked);
    void ApplyRange();
    void TypeCharacters(const QString &typed);
    bool Admits(char32_t typed) const;
    void Reject();

    long double m_Min = 0.0L;
    long double m_Max = 0.0L;
    FieldFocus m_Focus;
};

} // namespace pelmora

/*
 * Keeps one wavelength field's focus state and its exit step in step with each other. Each focus
 * event reports to FocusIn or FocusOut and gets back an Action, while BeginExit, TakeFocusBack and
 * EndExit bracket the Exit() handler.
 */
#include "ui/controls/FieldFocus.h"

namespace pelmora {

FieldFocus::Action FieldFocus::FocusIn(bool passing)
{
    const bool wasLent = m_Presence == Presence::Lent;
    m_Presence = Presence::Held;
    // Example: a field that is Lent and gets the focus back when its window is reactivated is not
    // entered again, while one that was Away is.
    return wasLent && passing ? Action::Nothing : Action::Enter;
}

FieldFocus::Action FieldFocus::FocusOut(bool passing, bool movesToControl)
{
    if (m_Presence != Presence::Held)
        return Action::Nothing;
    if (passing) {
        m_Presence = Presence::Lent;
        return Action::Nothing;
    }
    m_Presence = Presence::Away;
    // The message box opened by a running exit takes the focus away, and that must not start a
    // second exit.
    if (ExitRunning())
        return Action::Nothing;
    // The exit already ran when the move was asked about, so its focus-out only clears the answer.
    if (m_ExitStep == ExitStep::Accepted) {
        m_ExitStep = ExitStep::None;
        return Action::Nothing;
    }
    // A move nobody asked the field about first (a programmatic one, a shortcut).
    return movesToControl ? Action::Exit : Action::Nothing;
}

bool FieldFocus::BeginExit()
{
    if (ExitRunning())
        return false;
    m_ExitStep = ExitStep::Running;
    return true;
}

void FieldFocus::TakeFocusBack()
{
    if (m_ExitStep == ExitStep::Running)
        m_ExitStep = ExitStep::FocusTakenBack;
}

bool FieldFocus::EndExit(bool asked)
{
    const bool accepted = m_ExitStep == ExitStep::Running;
    // A handler that took the focus back leaves FocusTakenBack here, so the result is false and
    // the move is refused.
    m_ExitStep = accepted && asked ? ExitStep::Accepted : ExitStep::None;
    return accepted;
}

void FieldFocus::TextEdited()
{
    if (m_ExitStep == ExitStep::Accepted)
        m_ExitStep = ExitStep::None;
}

} // namespace pelmora

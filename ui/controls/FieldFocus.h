#pragma once

namespace pelmora {

// Where a wavelength field stands with the keyboard focus, and the exit processing of the
// focus change under way: the states of entering and leaving a field and, in one place, the
// events that move them. The widget reports each focus event and learns what to do.
//
//   Presence       event                                        next       the field then
//   Away           focus-in                                     Held       is entered
//   Held           focus-out, the window deactivated or a       Lent       -
//                  popup or menu taking the focus for a while
//   Lent           focus-in, the window activated or the        Held       - (no entry)
//                  popup or menu closed
//   Lent           focus-in for any other reason                Held       is entered
//   Away           entered without the focus (its window        Lent       is entered
//                  inactive)
//   Held           focus-out to another control                 Away       runs its exit, unless
//                                                                          it ran for this move
//   Away, Lent     focus-out (Qt sends one to a control whose   same       - (ignored)
//                  entry was refused)
//
//   Exit step      event                                        next
//   None           the exit processing starts                   Running
//   Running        the Exit() handler takes the focus back      FocusTakenBack
//   Running        the handler returns, the move asked first    Accepted
//   Running        the handler returns, a move under way        None
//   FocusTakenBack the handler returns                          None (the move is refused)
//   Accepted       the focus-out of the move, or the text       None
//                  edited (the move did not come)
class FieldFocus
{
public:
    enum class Presence { Away, Held, Lent };
    enum class ExitStep { None, Running, FocusTakenBack, Accepted };

    // What a focus event asks of the field.
    enum class Action { Nothing, Enter, Exit };

    // passing: the window's activation, a popup or a menu moving the focus for a while.
    Action FocusIn(bool passing);
    // Whether a focus-out concerns the field at all: only while it holds the focus.
    bool HandlesFocusOut() const { return m_Presence == Presence::Held; }
    // movesToControl: the focus goes to another control of the same, visible window.
    Action FocusOut(bool passing, bool movesToControl);

    // Starts the exit processing; false while one is running already (its box is open).
    bool BeginExit();
    // The field was entered while its window is inactive: it has the window's focus, to be
    // given back when the window is activated.
    void EnteredWithoutFocus() { m_Presence = Presence::Lent; }
    // From the Exit() handler: the field takes the focus back, refusing the move.
    void TakeFocusBack();
    // The handler has returned; asked: the move waits for the answer (it has not happened
    // yet). True when the move may go on.
    bool EndExit(bool asked);
    // The user changed the text: an answer given before no longer holds.
    void TextEdited();

    Presence CurrentPresence() const { return m_Presence; }
    ExitStep CurrentExitStep() const { return m_ExitStep; }

private:
    bool ExitRunning() const
    {
        return m_ExitStep == ExitStep::Running || m_ExitStep == ExitStep::FocusTakenBack;
    }

    Presence m_Presence = Presence::Away;
    ExitStep m_ExitStep = ExitStep::None;
};

} // namespace pelmora

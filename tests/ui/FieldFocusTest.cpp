/*
 * Drives a FieldFocus through scripts of space-separated events and checks the word it answers to
 * each event, then its final presence and exit step. Run maps each event name onto one call on
 * FieldFocus and turns the answer into a word, so each row's outcome has exactly one word per
 * event. transitions replays each row on a new FieldFocus, so no state carries over between rows.
 */
#include "ui/controls/FieldFocus.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace pelmora {

// The states of entering and leaving a wavelength field, driven by sequences of events as the
// widget reports them. Each event gives a word of the outcome: what the field is asked to do
// (enter, exit or nothing), whether it handles a focus-out at all, and whether an exit may go on.
class FieldFocusTest : public QObject
{
    Q_OBJECT

private slots:
    void transitions_data();
    void transitions();
};

namespace {

// Enter and Exit get their own words. Nothing, and any value the switch does not list, both end as
// "-".
QString Name(FieldFocus::Action action)
{
    switch (action) {
    case FieldFocus::Action::Enter:
        return u"enter"_s;
    case FieldFocus::Action::Exit:
        return u"exit"_s;
    case FieldFocus::Action::Nothing:
        break;
    }
    return u"-"_s;
}

// Runs one event; the returned word is what the field learns from it.
QString Run(FieldFocus &focus, const QString &event)
{
    // "in" and "in-passing" differ only in the flag passed to FocusIn.
    if (event == u"in")
        return Name(focus.FocusIn(false));
    if (event == u"in-passing")
        return Name(focus.FocusIn(true));
    // All three focus-out events ask HandlesFocusOut first. If it declines, FocusOut is never
    // called and the word is "ignored". The first flag is true only for out-passing, and the
    // second is false only for out-nowhere.
    if (event.startsWith(u"out")) {
        if (!focus.HandlesFocusOut())
            return u"ignored"_s;
        return Name(focus.FocusOut(event == u"out-passing", event != u"out-nowhere"));
    }
    // "busy" means BeginExit declined, as it does in the row where an exit is already running.
    if (event == u"begin")
        return focus.BeginExit() ? u"running"_s : u"busy"_s;
    if (event == u"take-back") {
        focus.TakeFocusBack();
        return u"-"_s;
    }
    // "end-asked" and "end" differ only in the flag passed to EndExit. Its bool answer becomes
    // "goes-on" or "refused".
    if (event == u"end-asked")
        return focus.EndExit(true) ? u"goes-on"_s : u"refused"_s;
    if (event == u"end")
        return focus.EndExit(false) ? u"goes-on"_s : u"refused"_s;
    if (event == u"edit") {
        focus.TextEdited();
        return u"-"_s;
    }
    if (event == u"entered-unfocused") {
        focus.EnteredWithoutFocus();
        return u"-"_s;
    }
    // An unknown event name aborts the whole run, so a misspelt event in a row cannot pass
    // silently.
    qFatal("unknown event %s", qPrintable(event));
}

} // namespace

// Presence and exit step are stored as int columns, and the enums are compared through their int
// values.
void FieldFocusTest::transitions_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("presence");
    QTest::addColumn<int>("exitStep");

    using P = FieldFocus::Presence;
    using E = FieldFocus::ExitStep;
    // The helper writes one row, casting both enums to int so that QFETCH reads them back as int.
    const auto row = [](const char *tag, const char *events, const char *outcome, P presence,
                        E step) {
        QTest::newRow(tag) << QString::fromLatin1(events) << QString::fromLatin1(outcome)
                           << int(presence) << int(step);
    };
    row("entered on its first focus", "in", "enter", P::Held, E::None);
    // Losing the focus in passing and getting it back in passing leaves the field held, with no
    // second entry.
    row("the window deactivated and back: no entry", "in out-passing in-passing", "enter - -",
        P::Held, E::None);
    row("lent, then focused for another reason: entered", "in out-passing in", "enter - enter",
        P::Held, E::None);
    row("a passing focus-in when away enters", "in-passing", "enter", P::Held, E::None);
    row("a move nobody asked about runs the exit", "in out", "enter exit", P::Away, E::None);
    row("a move into nowhere runs none", "in out-nowhere", "enter -", P::Away, E::None);
    row("a focus-out without a focus-in is ignored", "out", "ignored", P::Away, E::None);
    row("a second focus-out while lent is ignored", "in out-passing out", "enter - ignored",
        P::Lent, E::None);
    row("an asked exit accepted: the move follows without another", "in begin end-asked out",
        "enter running goes-on -", P::Away, E::None);
    // Taking the focus back while the exit runs makes EndExit refuse, and the field stays held.
    row("an asked exit refused by taking the focus back", "in begin take-back end-asked",
        "enter running - refused", P::Held, E::None);
    row("no second exit while one runs", "in begin begin", "enter running busy", P::Held,
        E::Running);
    row("a focus-out while the exit runs runs no other", "in begin out", "enter running -", P::Away,
        E::Running);
    // Trace: the unasked focus-out runs the exit, the handler begins it, and the box takes the
    // focus. The field's focus-in then answers enter, TakeFocusBack is called, and the box's
    // focus-out passes by. The exit ends refused, and the final passing focus-in enters nothing.
    row("the box taking the activation during a refusal, and giving it back",
        "in out begin in take-back out-passing end in-passing",
        "enter exit running enter - - refused -", P::Held, E::None);
    row("an accepted answer lapses when the text is edited", "in begin end-asked edit out",
        "enter running goes-on - exit", P::Away, E::None);
    // An accepted answer covers one move only. The next focus-out after a new entry runs a fresh
    // exit.
    row("an accepted answer lapses at the move's focus-out", "in begin end-asked out in out",
        "enter running goes-on - enter exit", P::Away, E::None);
    row("entered in an inactive window, then activated: no entry again",
        "entered-unfocused in-passing", "- -", P::Held, E::None);
    row("taking the focus back outside an exit changes no step", "in take-back", "enter -", P::Held,
        E::None);
}

// Each row starts from a new FieldFocus, and the words it answers are joined with blanks to match
// the expected outcome.
void FieldFocusTest::transitions()
{
    QFETCH(QString, events);
    QFETCH(QString, outcome);
    QFETCH(int, presence);
    QFETCH(int, exitStep);

    FieldFocus focus;
    QStringList seen;
    for (const QString &event : events.split(u' '))
        seen << Run(focus, event);
    QCOMPARE(seen.join(u' '), outcome);
    QCOMPARE(int(focus.CurrentPresence()), presence);
    QCOMPARE(int(focus.CurrentExitStep()), exitStep);
}

} // namespace pelmora

QTEST_APPLESS_MAIN(pelmora::FieldFocusTest)
#include "FieldFocusTest.moc"

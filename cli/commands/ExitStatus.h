#pragma once

namespace pelmora {

// How pelmora-calc ends, for every command and for the program itself.
enum ExitStatus : int {
    Success = 0,
    // A calculation error, or output that could not be written.
    CalculationFailed = 1,
    // A command line the program cannot run, or a catalogue it cannot read.
    UsageFailed = 2,
};

} // namespace pelmora

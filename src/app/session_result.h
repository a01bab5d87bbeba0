#pragma once

namespace nuv
{

// How the wait for a terminal session ended.
enum class WaitResult {
    Finished,      // the session marker came and went
    TimedOut,      // the time limit passed first
    Cancelled,     // the progress window (or a quitting program) gave up first
    TerminalEnded, // the terminal started for it ended without ever connecting
};

} // namespace nuv

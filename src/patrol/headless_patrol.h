#pragma once

namespace nuv
{

// `nuvkirmo patrol [--answer yes|no] [--timeout SECONDS]`: the toolbar's scheduled patrol
// without a window. Messages go to standard error as "[title] text"; every question takes the
// answer of --answer (default yes); --timeout bounds the wait for the session (default: none).
// At the end the patrol's summary goes to standard error as "[巡回の結果] ..." lines and the
// rows of newrept.dat to standard output. The Windows directory comes from
// WINDIR. --help prints the usage. Exit status: 0 done (also when nothing was due, or --help),
// 2 a bad option or value (named on standard error), a missing Windows directory, directories
// or settings unusable, 3 terminal could not be started, 4 the wait timed out, 5 another run
// holds the program directory, 6 a filing step failed, 7 the session ended early.
//
// argv may start with the program name and the word "patrol"; both are skipped.
int RunHeadlessPatrol(int argc, char **argv);

} // namespace nuv

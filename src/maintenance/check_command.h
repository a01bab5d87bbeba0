#pragma once

namespace nuv
{

// `nuvkirmo check [--repair]`: verifies the store of the program directory without a window
// (see CheckStore) and prints one line per finding on standard output, "path: what is wrong",
// then a summary line. With --repair the derived files are rebuilt from the monthly logs (each
// replaced file kept as <name>.bak-yyyyMMdd-HHmmss) and modes wider than owner-only narrowed;
// each finding's line is then followed by what was done. Messages go to standard error as
// "[title] text"; the Windows directory comes from WINDIR. --help prints the usage.
// Exit status: 0 nothing wrong (or everything repaired, or --help), 1 something wrong is left,
// 2 on a bad option, a missing Windows directory or unusable settings.
//
// argv may start with the program name and the word "check"; both are skipped.
int RunCheckCommand(int argc, char **argv);

} // namespace nuv

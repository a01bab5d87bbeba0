#pragma once

namespace nuv
{

// `nuvkirmo search QUERY [--forum CODE] [--author ID] [--kind forum|mail|info]
//  [--since YYYY-MM-DD] [--until YYYY-MM-DD] [--limit N]` and `nuvkirmo search --rebuild`:
// the search over the whole store without a window. One result per line on standard output,
// in UTF-8, fields separated by tabs: kind, source, note/response, date, author, file:line;
// with --format tsv or json the fields for scripts that hit_texts.h describes. A note on
// standard error tells when --limit (default 100) held back results. Messages go to standard
// error as "[title] text". The Windows directory comes from WINDIR. --help prints the usage.
// Exit status: 0 with results (or the index rebuilt, or --help), 1 without, 2 on a bad option
// or value (named on standard error), a missing Windows directory or unusable settings, 3 when
// no index could be had.
//
// argv may start with the program name and the word "search"; both are skipped.
int RunSearchCommand(int argc, char **argv);

} // namespace nuv

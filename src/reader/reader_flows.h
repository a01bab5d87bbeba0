#pragma once

#include "reader/reader_lists.h"

namespace nuv
{

struct AppContext;

// The four reading flows of the main window. Each removes what a crashed reading left in the
// program directory before it starts and every temporary file of its readings when it ends;
// `cleanup` is what it removes each time the user leaves a note list (the menu entries remove
// the overflow files too, their toolbar twins only the response files).

// forum (FRMSET) → its latest capture → notes (hypernotes) → responses, until the forum choice
// is cancelled.
void ShowLatestLog(AppContext &ctx, ReadingCleanup cleanup);
// forum → base notes with monthly logs (basesel) → months (loghistory) → the month's responses
// (responsesel) with month steps.
void ShowPastLog(AppContext &ctx, ReadingCleanup cleanup);
// forum → the previous version's months or the latest capture (frmhistory) → notes.
void ShowOldVersionLog(AppContext &ctx);
// a file (FILESELG) → its forums (FRMSET2) → notes, or the whole file (cmntnt2).
void ShowLogFile(AppContext &ctx);

} // namespace nuv

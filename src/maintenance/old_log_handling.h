#pragma once

#include <QString>

#include "app/progress.h"

namespace nuv
{

struct AppContext;

// Adds a file to an LHA archive (created when missing) and gives the archiver's report; when
// the archiver is not available (LhaAvailable is 0), gives "Not exist lha.dll !!" and does
// nothing. *ok tells whether the file is in the archive afterwards.
QString LhaAdd(AppContext &ctx, const QString &source, const QString &archive, bool *ok = nullptr);

// The monthly old-log step after a patrol: monthly note logs older than the age limit are moved,
// deleted, copied or archived as the old-log settings say, at most once per calendar month.
// A log is deleted from the store only after it is safely in its target (copied or archived);
// a target directory that cannot be made leaves every log in place and says so. `progress`
// hears a stage per forum directory looked at.
void RunOldLogHandling(AppContext &ctx, Progress &progress = NoProgress());

// The first day of the month after `pastlogmove` ("0-01-01" when it is empty), as a date text.
QString OldLogDueDate(const QString &pastlogmove);

} // namespace nuv

#pragma once

#include <QString>

#include "forumlog/reading_split.h"

namespace nuv
{

struct AppContext;

// Splits the log file for the current forum (CurrentForumCode) into ctx.reader.view while the
// progress dialog frmlogshow is shown. False when the split found nothing usable (the user has
// been told); without the dialog nothing is split and the reading goes on as it stands.
bool SplitLogForReading(AppContext &ctx, const QString &path);

// Registers the forums, base notes and user IDs found in the log files the user chose and files
// their messages into the store, one file after the other in the one dialog frmupdate, which
// the user may stop between two files. Which files were registered: the caller keeps the
// others (all of them when the dialog is not there).
RegisteredLogs RegisterLogFiles(AppContext &ctx, const LogFileBatch &batch);

} // namespace nuv

#pragma once

#include <QString>

namespace nuv
{

struct AppContext;

// Splits the log file for the current forum (CurrentForumCode) into ctx.reader.view while the
// progress dialog frmlogshow is shown. False when the split found nothing usable (the user has
// been told); without the dialog nothing is split and the reading goes on as it stands.
bool SplitLogForReading(AppContext &ctx, const QString &path);

// Registers the forums, base notes and user IDs found in a log file the user chose and files
// its messages into the store, while the dialog frmupdate is shown. True when every message of
// the file was filed; false when the filing stopped early or could not start (or the dialog is
// not there), so that the caller keeps the file.
bool RegisterFromLogFile(AppContext &ctx, const QString &path);

} // namespace nuv

#pragma once

namespace nuv
{

struct AppContext;

// The mail menu entry and toolbar button 6: the month choice mailhistory, then (unless it was
// cancelled) the mail list mailsel.
void ReadReceivedMail(AppContext &ctx);

// The information menu entry: the month choice syshistory, then (unless it was cancelled) the
// notice list syssel.
void ReadNotices(AppContext &ctx);

} // namespace nuv

#pragma once

#include <QString>
#include <QStringList>

#include "mail/mail_log.h"

namespace nuv
{

struct AppContext;

// The terminal's notice capture in the log directory.
inline const QString kInfoCaptureName = QStringLiteral("ascinfo.log");

// A notice begins where a line with "Title:" is followed by a line with both "Bytes:" and
// "Date:" (each text anywhere in its line).
bool IsInfoHeader(const QString &l1, const QString &l2);
// The line without its first 6 characters when it holds "Title:"; else empty.
QString InfoTitleOf(const QString &line);

QString InfoDirectory(const AppContext &ctx);

// Files logdir/ascinfo.log into sysinfo/%YY-MM.log (today's month), as SplitMailLog does for
// mail: Filed when a notice header was found; "インフォメーションが０件です。" for a capture
// without notices (stored all the same: FiledEmpty); a capture that could not be stored is
// reported and stays where it is (NotStored).
FileOutcome SplitInfoLog(AppContext &ctx);

// Builds the notice list in ctx.reader.ReceivedMailList (titles and bodies only) from the file at
// ctx.reader.ReaderLogPath (syssel on load), with the messages of a missing file, a file without
// notices and the over-length question (answered No, the build ends with what it has).
void BuildNoticeList(AppContext &ctx);

// syssel 指定(&S) on the item with the given index (from 0; -1 when none is selected): with
// none, "インフォメーションが選択されていません。" and false; otherwise it becomes current.
bool ChooseNotice(AppContext &ctx, int index);

// The items of the notice list: the titles in file order.
QStringList NoticeListItems(const MailList &list);

} // namespace nuv

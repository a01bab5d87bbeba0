/*
 * Gives the notice (インフォメーション) capture a CaptureItemKind and runs the shared capture code with it.
 * A notice header is a "Title:" line followed by a line holding both "Bytes:" and "Date:". Filing,
 * list building and choosing go through FileMonthlyCapture, BuildCaptureItemList and
 * ChooseListedItem with notice words and the sysinfo directory.
 */
#include "mail/info_log.h"

#include "app/app_context.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv
{

bool IsInfoHeader(const QString &l1, const QString &l2)
{
    return l1.contains(u"Title:") && l2.contains(u"Bytes:") && l2.contains(u"Date:");
}

QString InfoTitleOf(const QString &line)
{
    // The first six characters are cut wherever "Title:" stands. For example, "Title:News" gives
    // "News".
    return line.contains(u"Title:") ? line.mid(6) : QString();
}

QString InfoDirectory(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, QStringLiteral("sysinfo"));
}

namespace
{

// A notice starts at its "Title:" line, which the header test sees three lines late.
const CaptureItemKind kNoticeKind{
    [](const CaptureWindow &w) { return IsInfoHeader(w.l0, w.l1); },
    [](const CaptureWindow &w) {
        MailEntry e;
        // The header is detected with the Title line in l0, so the subject comes from l0 rather
        // than from the newest line.
        e.subject = InfoTitleOf(w.l0);
        return e;
    },
    InfoTitleOf,
    QStringLiteral("インフォメーション"),
    QStringLiteral("インフォメーションが存在していません。"),
    QStringLiteral("ログファイルにインフォメーションがありませんでした。"),
    QStringLiteral("一部のインフォメーションで、最大文字数を超えました。この電子メール"
                   "についてはこれ以降メッセージを無視します。処理を継続しますか?"),
};

} // namespace

FileOutcome SplitInfoLog(AppContext &ctx)
{
    return FileMonthlyCapture(ctx, InfoDirectory(ctx), kInfoCaptureName, kNoticeKind);
}

void BuildNoticeList(AppContext &ctx)
{
    BuildCaptureItemList(ctx, kNoticeKind);
}

bool ChooseNotice(AppContext &ctx, int index)
{
    return ChooseListedItem(ctx, index, QStringLiteral("インフォメーションが選択されていません。"));
}

QStringList NoticeListItems(const MailList &list)
{
    QStringList items;
    for (const MailEntry &e : list.entries)
        items.append(e.subject);
    return items;
}

} // namespace nuv

#include "mail/info_log.h"

#include "app/app_context.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv
{

namespace
{

const QString kCrLfText = QStringLiteral("\r\n");

} // namespace

bool IsInfoHeader(const QString &l1, const QString &l2)
{
    return l1.contains(u"Title:") && l2.contains(u"Bytes:") && l2.contains(u"Date:");
}

QString InfoTitleOf(const QString &line)
{
    return line.contains(u"Title:") ? line.mid(6) : QString();
}

QString InfoDirectory(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, QStringLiteral("sysinfo"));
}

FileOutcome SplitInfoLog(AppContext &ctx)
{
    // The header test looks at the lines read three and two lines before the newest one.
    auto holdsNotice = [](const QStringList &lines) {
        QString l0, l1, l2;
        for (const QString &l3 : lines) {
            if (IsInfoHeader(l0, l1))
                return true;
            l0 = l1;
            l1 = l2;
            l2 = l3;
        }
        return false;
    };
    return FileMonthlyCapture(ctx, InfoDirectory(ctx), QStringLiteral("ascinfo.log"), holdsNotice,
                              QStringLiteral("インフォメーション"));
}

void BuildNoticeList(AppContext &ctx)
{
    MailList &list = ctx.reader.ReceivedMailList;
    list.clear();
    const QString reportTitle = QStringLiteral("NUVからの報告");
    QByteArray bytes;
    if (!FileExists(ctx.reader.ReaderLogPath) || !ReadFileBytes(ctx.reader.ReaderLogPath, bytes)) {
        ctx.prompter.tell(QStringLiteral("インフォメーションが存在していません。"),
                          Icon::Exclamation, reportTitle);
        return;
    }
    const QStringList lines = CaptureLines(bytes);
    int count = 0;
    {
        QString l0, l1, l2;
        for (const QString &l3 : lines) {
            if (IsInfoHeader(l0, l1))
                ++count;
            l0 = l1;
            l1 = l2;
            l2 = l3;
        }
    }
    if (count == 0) {
        ctx.prompter.tell(QStringLiteral("ログファイルにインフォメーションがありませんでした。"),
                          Icon::Exclamation, reportTitle);
        return;
    }
    list.entries.reserve(count);
    bool inNotice = false;
    bool warned = false;
    bool stop = false;
    QString body;
    QString l0, l1, l2;
    const auto store = [&] { list.entries.last().body = FixedBody(body); };
    for (const QString &l3 : lines) {
        if (inNotice && list.entries.last().subject.isEmpty())
            list.entries.last().subject = InfoTitleOf(l3);
        if (IsInfoHeader(l0, l1)) {
            if (inNotice) {
                store();
                body.clear();
            }
            inNotice = true;
            MailEntry e;
            e.subject = InfoTitleOf(l0);
            list.entries.append(e);
        }
        if (inNotice)
            stop = !AppendBodyLine(
                ctx, body, l0, warned,
                QStringLiteral("一部のインフォメーションで、最大文字数を超えました。この電子メール"
                               "についてはこれ以降メッセージを無視します。処理を継続しますか?"));
        if (stop)
            break;
        l0 = l1;
        l1 = l2;
        l2 = l3;
    }
    if (inNotice) {
        // The file's last line belongs to no notice; the two before it close the last one.
        if (!stop)
            body += kCrLfText + l0 + kCrLfText + l1; // after the last shift
        store();
    }
}

bool ChooseNotice(AppContext &ctx, int index)
{
    if (index < 0 || index >= ctx.reader.ReceivedMailList.count()) {
        ctx.prompter.tell(QStringLiteral("インフォメーションが選択されていません。"),
                          Icon::Question, QStringLiteral("NUVからの指摘"));
        return false;
    }
    ctx.reader.ReceivedMailList.current = index + 1;
    return true;
}

QStringList NoticeListItems(const MailList &list)
{
    QStringList items;
    for (const MailEntry &e : list.entries)
        items.append(e.subject);
    return items;
}

} // namespace nuv

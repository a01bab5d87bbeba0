/*
 * Files the mail capture into monthly logs and reads a chosen log back as a mail list. kMailKind
 * tells the shared scanner how a mail header is recognized and where the subject and sender come
 * from. FileMonthlyCapture counts the items of a capture, appends it to the %YY-MM.log of the
 * clock's month and reports the outcome. It serves notices too, with their own kind. MonthList
 * lists the month files found, sorted, for the month choice, and ChooseMonthFile sets the path
 * that BuildReceivedMailList reads. MailReplyRequest, HasPreviousMail and HasNextMail use the
 * 1-based current entry.
 */
#include "mail/mail_log.h"

#include <QRegularExpression>

#include <algorithm>

#include "app/app_context.h"
#include "app/app_messages.h"
#include "app/century.h"
#include "app/store_updates.h"
#include "app/titles.h"
#include "mail/mail_messages.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"

namespace nuv
{

namespace
{

bool has(const QString &line, const char16_t *text)
{
    // Each text matches anywhere in the line.
    return line.contains(QStringView(text));
}

// A mail starts at the last of its header lines; the sender is read from the first of them.
const CaptureItemKind kMailKind{
    [](const CaptureWindow &w) { return IsMailHeader(w.l1, w.l2, w.l3); },
    [](const CaptureWindow &w) {
        MailEntry e;
        e.subject = MailSubjectOf(w.l3);
        e.senderId = MailSenderId(w.l1);
        e.senderName = MailSenderName(w.l1);
        return e;
    },
    MailSubjectOf,
    QStringLiteral("電子メール"),
    QStringLiteral("電子メールが存在していません。"),
    kNoMailInLog.text,
    QStringLiteral("一部の電子メールで、最大文字数を超えました。この電子メールにつ"
                   "いてはこれ以降メッセージを無視します。処理を継続しますか?"),
};

} // namespace

bool IsMailHeader(const QString &l1, const QString &l2, const QString &l3)
{
    // A header is either "From:" then "To:" in l1 and l2, or a three-line group of To/Subject/From
    // or From/Subject/To in l1 to l3.
    return (has(l1, u"From:") && has(l2, u"To:")) ||
           (has(l1, u"To:") && has(l2, u"Subject:") && has(l3, u"From:")) ||
           (has(l1, u"From:") && has(l2, u"Subject:") && has(l3, u"To:"));
}

QString MailSenderId(const QString &line)
{
    // p is 1 + the index of "From:", so it is 0 when the text is absent. Fewer than 7 characters
    // from p on give no id.
    const qsizetype p = line.indexOf(u"From:") + 1; // from 1; 0 when absent
    if (line.size() - p < 7)
        return {};
    const qsizetype lt = line.indexOf(QLatin1Char('<'));
    const qsizetype gt = line.indexOf(QLatin1Char('>'));
    // A bracketed address wins; a ">" before the "<" gives an empty id.
    if (lt >= 0 && gt >= 0)
        return gt > lt ? line.mid(lt + 1, gt - lt - 1) : QString();
    // p + 5 is the index after "From:" plus one more character. For example, "From: ABC12345"
    // gives "ABC12345".
    return line.mid(p + 5, 8);
}

QString MailSenderName(const QString &line)
{
    const qsizetype open = line.indexOf(QLatin1Char('('));
    const qsizetype close = line.indexOf(QLatin1Char(')'));
    // A name in parentheses needs at least one character between them.
    if (open >= 0 && close >= 0 && close - open >= 2)
        return line.mid(open + 1, close - open - 1);
    const qsizetype lt = line.indexOf(QLatin1Char('<'));
    const qsizetype gt = line.indexOf(QLatin1Char('>'));
    if (lt >= 0) {
        if (gt >= 0 && gt < lt)
            return {}; // brackets out of order: no name to trust
        // The name runs from index 6 to two characters before "<". For example, in "From: Taro
        // <ab>" the "<" is at 11, so the length is 4 and the name is "Taro".
        const qsizetype length = (lt + 1) - 8;
        return length > 0 ? line.mid(6, length) : QString();
    }
    return {};
}

QString MailSubjectOf(const QString &line)
{
    // The first eight characters (the length of "Subject:") are cut, wherever the text stands.
    return has(line, u"Subject:") ? line.mid(8) : QString();
}

QString MonthlyLogName(const QString &date)
{
    // Characters 2–3 and 5–6 of the date are used, so a four-digit year, a separator and a
    // two-digit month give %YY-MM.log.
    return QLatin1Char('%') + date.mid(2, 2) + QLatin1Char('-') + date.mid(5, 2) +
           QStringLiteral(".log");
}

bool AppendCaptureToLog(const QString &capturePath, const QString &logPath, QString *error)
{
    // The next capture must start on a line of its own.
    return AppendFileAtomically(logPath, capturePath, error);
}

QString MailDirectory(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, QStringLiteral("mail"));
}

FileOutcome FileMonthlyCapture(AppContext &ctx, const QString &dir, const QString &captureName,
                               const CaptureItemKind &kind)
{
    const QString capturePath = JoinPath(ctx.settings.logDir, captureName);
    const QString logPath = JoinPath(dir, MonthlyLogName(ctx.clock.today()));
    QString error;
    int items = 0;
    // The count runs only once the directory exists. On failure the error names the directory when
    // it is missing, and the capture path otherwise.
    bool stored = MakeDir(dir) && CountCaptureItems(capturePath, kind, items);
    if (!stored)
        error = !DirExists(dir) ? dir : capturePath;
    const bool found = items > 0;
    if (stored) {
        // NoteStoreChanged follows the append attempt whatever its result.
        stored = AppendCaptureToLog(capturePath, logPath, &error);
        NoteStoreChanged(ctx, {logPath});
    }
    if (!stored) {
        ctx.prompter.tell(
            QStringLiteral("取得した") + kind.what +
                QStringLiteral("を保存できませんでした。取得ログはそのまま残します。\r\n") + error,
            Icon::Critical, kTitleScream);
        return FileOutcome::NotStored;
    }
    // A capture without items has still been appended; only the message and the outcome differ.
    if (!found) {
        ctx.prompter.tell(kind.what + QStringLiteral("が０件です。"), Icon::None, QString());
        return FileOutcome::FiledEmpty;
    }
    return FileOutcome::Filed;
}

FileOutcome SplitMailLog(AppContext &ctx)
{
    return FileMonthlyCapture(ctx, MailDirectory(ctx), kMailCaptureName, kMailKind);
}

void BuildReceivedMailList(AppContext &ctx)
{
    BuildCaptureItemList(ctx, kMailKind);
}

bool ChooseMail(AppContext &ctx, int index)
{
    return ChooseListedItem(ctx, index, QStringLiteral("メールが選択されていません。"));
}

std::optional<MailRequest> MailReplyRequest(const AppContext &ctx)
{
    const MailList &list = ctx.reader.ReceivedMailList;
    // current counts from 1, and 0 or a value past the end means no reply can be made.
    if (list.current < 1 || list.current > list.count())
        return std::nullopt;
    const MailEntry &e = list.at(list.current);
    MailRequest r;
    r.title = QStringLiteral("Re:") + e.subject;
    r.recipients = e.senderId;
    r.recipientName = e.senderName;
    r.quote = e.body;
    return r;
}

bool HasPreviousMail(const MailList &list)
{
    // False at the first entry and when nothing is current (0).
    return list.current > 1;
}

bool HasNextMail(const MailList &list)
{
    return list.current < list.count();
}

QStringList MailListItems(const MailList &list)
{
    QStringList items;
    for (const MailEntry &e : list.entries)
        items.append(e.senderId + QLatin1Char('(') + e.senderName + QStringLiteral(") ") +
                     e.subject);
    return items;
}

QList<MonthEntry> MonthList(const QString &dir, const QString &latestFileName)
{
    // Only %YY-MM.log names, in any letter case, become month entries; the two digit groups give
    // the label and the sort key.
    static const QRegularExpression monthName(QStringLiteral("^%(\\d\\d)-(\\d\\d)\\.log$"),
                                              QRegularExpression::CaseInsensitiveOption);
    struct Month {
        int key;
        MonthEntry entry;
    };
    QList<Month> months;
    for (const QString &path : FindFiles(dir, QStringLiteral("%*.log"))) {
        const QString name = path.section(QLatin1Char('/'), -1);
        const QRegularExpressionMatch m = monthName.match(name);
        if (!m.hasMatch())
            continue; // a name no item could lead back to
        months.append({YearMonthKey(m.captured(1).toInt(), m.captured(2).toInt()),
                       {m.captured(1) + QStringLiteral("年") + m.captured(2) + QStringLiteral("月"),
                        JoinPath(dir, name)}});
    }
    // The sort is stable, so files with equal keys keep the order in which they were found.
    std::stable_sort(months.begin(), months.end(),
                     [](const Month &a, const Month &b) { return a.key < b.key; });
    QList<MonthEntry> entries;
    for (const Month &m : months)
        entries.append(m.entry);
    const QString latest = JoinPath(dir, latestFileName);
    // The latest capture, when present, always comes after all the months.
    if (FileExists(latest))
        entries.append({kLatestResultItem, latest});
    return entries;
}

bool ChooseMonthFile(AppContext &ctx, const QString &path)
{
    // An empty path means nothing was picked: kPickHistory is shown and ReaderLogPath keeps its
    // value.
    if (path.isEmpty()) {
        Tell(ctx, kPickHistory);
        return false;
    }
    ctx.reader.ReaderLogPath = path;
    return true;
}

} // namespace nuv

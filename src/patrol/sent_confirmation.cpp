#include "patrol/sent_confirmation.h"

#include <QDate>
#include <QDir>

#include "app/app_context.h"
#include "app/century.h"
#include "compose/mail_queue.h"
#include "compose/post_queue.h"
#include "forumlog/log_format.h"
#include "mail/mail_log.h"
#include "patrol/patrol_plan.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "registry/forum_table.h"
#include "search/store_scan.h"

namespace nuv
{
namespace
{

// A message is looked for from the day before the session's day on: a session that ran over
// midnight dates what it sent on the day before the filing.
QDate earliest(const SentCheck &c)
{
    return QDate::fromString(c.sentDate, Qt::ISODate).addDays(-1);
}

// A post or mail not back within a month was lost on the way: it stays "not seen" in the file
// and the history, but a patrol no longer looks for it or tells it again.
constexpr int kFollowDays = 30;

bool followed(const SentCheck &c, const QDate &today)
{
    const QDate sent = QDate::fromString(c.sentDate, Qt::ISODate);
    return !c.seen && sent.isValid() && sent.daysTo(today) <= kFollowDays;
}

// MM/DD/YY, the year through the century rule, as the store's scan reads it.
QDate headerDate(const QString &mmddyy)
{
    return QDate::fromString(IsoDateOfHeader(mmddyy), Qt::ISODate);
}

// The titles as the log shows them: the header keeps a blank after "Title:", the service may
// pad the end.
bool sameTitle(const QString &a, const QString &b)
{
    return a.trimmed() == b.trimmed();
}

bool sameId(const QString &a, const QString &b)
{
    return !a.trimmed().isEmpty() && a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

struct ForumMessageHead {
    qint64 note = 0;
    qint64 response = 0; // 0: the base note
    QString title;
    QString author;
    QDate date;
};

bool postMatches(const SentCheck &c, const ForumMessageHead &m, const QString &ownId)
{
    if (!sameId(m.author, ownId) || !m.date.isValid() || m.date < earliest(c))
        return false;
    // A response goes under its note, whatever title the service heads it with ("Re:..." or
    // the note's); a base note is the first message of a note of its own, under its title.
    if (c.note > 0)
        return m.response > 0 && m.note == c.note;
    return m.response == 0 && sameTitle(m.title, c.title);
}

// The forum's monthly logs ("%" + note code + YYMM + ".log") of `from`'s month or later.
QStringList monthlyLogsFrom(const QString &dir, const QDate &from)
{
    QStringList out;
    const int fromKey = from.year() * 100 + from.month();
    const QStringList names =
        QDir(dir).entryList({QStringLiteral("%*.log")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (name.size() < 9)
            continue;
        const int key = YearMonthKeyOf(QStringView(name).mid(name.size() - 8, 4));
        if (key >= fromKey)
            out << JoinPath(dir, name);
    }
    return out;
}

QList<ForumMessageHead> forumHeads(const QString &path)
{
    QList<ForumMessageHead> heads;
    LineReader r(path);
    HeaderWindow w;
    QString line;
    while (r.readLine(line)) {
        w.push(line);
        if (!IsHeader(w))
            continue;
        ForumMessageHead h;
        h.note = NoteNumberOf(w.l1);
        h.response = IsBaseNoteLine(w.l2) == kOn ? 0 : LeadingInteger(ResponseNumberOf(w.l2));
        h.title = TitleOf(w.l3);
        h.author = AuthorIdOf(w.l4);
        h.date = headerDate(HeaderDateOf(w.l4));
        heads << h;
    }
    return heads;
}

void confirmPosts(AppContext &ctx, QList<SentCheck> &checks)
{
    QHash<QString, QList<SentCheck *>> byForum;
    for (SentCheck &c : checks)
        if (c.isPost() && followed(c, ctx.clock.now().date()))
            byForum[c.place].append(&c);
    for (auto it = byForum.begin(); it != byForum.end(); ++it) {
        const QString code = it.key();
        QList<SentCheck *> &pending = it.value();
        // A message that confirmed one post never confirms a second one of the same title.
        QSet<std::pair<qint64, qint64>> taken;
        for (const SentCheck &c : std::as_const(checks))
            if (c.isPost() && c.seen && c.place == code)
                taken.insert({c.seenNote, c.seenResponse});
        QDate from;
        for (const SentCheck *c : std::as_const(pending))
            if (!from.isValid() || earliest(*c) < from)
                from = earliest(*c);
        if (!from.isValid())
            continue;
        const QString dir = JoinPath(ctx.settings.programDir, ForumFileBase(ctx, code));
        for (const QString &log : monthlyLogsFrom(dir, from)) {
            for (const ForumMessageHead &m : forumHeads(log)) {
                if (taken.contains({m.note, m.response}))
                    continue;
                for (SentCheck *c : std::as_const(pending)) {
                    if (c->seen || !postMatches(*c, m, ctx.settings.userid))
                        continue;
                    c->seen = true;
                    c->seenNote = m.note;
                    c->seenResponse = m.response;
                    taken.insert({m.note, m.response});
                    break;
                }
            }
        }
    }
}

struct SentMailSeen {
    QString to;
    QString subject;
    QDate date;
    QString source;
};

// The read check: "ID______ [MM/dd HH:mm] [MM/dd HH:mm] subject", one line per recipient. The
// year is not shown; it is the one that puts the day nearest to the sending.
QList<SentMailSeen> readCheckList(const AppContext &ctx, const QDate &near)
{
    QList<SentMailSeen> out;
    LineReader r(JoinPath(ctx.settings.logDir, kReadCheckCapture));
    QString line;
    while (r.readLine(line)) {
        if (line.size() < 11 || line.mid(8, 2) != QLatin1String(" ["))
            continue;
        const qsizetype subjectAt = line.indexOf(QLatin1String("] "), 10);
        const qsizetype readEnd = line.indexOf(QLatin1String("] "), subjectAt + 2);
        if (subjectAt < 0 || readEnd < 0)
            continue;
        QDate best;
        const int m = line.mid(10, 2).toInt(), d = line.mid(13, 2).toInt();
        for (int y = near.year() - 1; y <= near.year() + 1; ++y) {
            const QDate day(y, m, d);
            if (day.isValid() &&
                (!best.isValid() || std::abs(day.daysTo(near)) < std::abs(best.daysTo(near))))
                best = day;
        }
        out.append({line.left(8), line.mid(readEnd + 2), best, kSeenInReadCheck});
    }
    return out;
}

// Mail in the user's own mailbox that the user sent: mail to oneself.
QList<SentMailSeen> ownMailbox(const AppContext &ctx, const QDate &from)
{
    QList<SentMailSeen> out;
    const QString dir = MailDirectory(ctx);
    const int fromKey = from.year() * 100 + from.month();
    for (const QString &name : QDir(dir).entryList({QStringLiteral("%*-*.log")}, QDir::Files)) {
        // "%YY-MM.log"
        if (name.size() != 10 || YearMonthKeyOf(QString(name.mid(1, 2) + name.mid(4, 2))) < fromKey)
            continue;
        const QStringList lines = ReadLines(JoinPath(dir, name));
        for (qsizetype i = 0; i + 2 < lines.size(); ++i) {
            if (!IsMailHeader(lines[i], lines[i + 1], lines[i + 2]))
                continue;
            SentMailSeen seen;
            QString from;
            for (qsizetype j = i; j < std::min(lines.size(), i + 5); ++j) {
                const QString &l = lines[j];
                if (l.startsWith(QLatin1String("From:")))
                    from = MailSenderId(l);
                else if (l.startsWith(QLatin1String("To:")))
                    seen.to = l.mid(3).trimmed();
                else if (l.startsWith(QLatin1String("Subject:")))
                    seen.subject = MailSubjectOf(l);
                else if (l.startsWith(QLatin1String("Date:")))
                    seen.date = headerDate(l.mid(5).trimmed().left(8));
            }
            seen.source = kSeenInMailbox;
            if (sameId(from, ctx.settings.userid))
                out << seen;
            i += 2;
        }
    }
    return out;
}

void confirmMail(AppContext &ctx, QList<SentCheck> &checks)
{
    QList<SentCheck *> pending;
    QDate from;
    for (SentCheck &c : checks) {
        if (c.isPost() || !followed(c, ctx.clock.now().date()))
            continue;
        pending << &c;
        if (!from.isValid() || earliest(c) < from)
            from = earliest(c);
    }
    if (pending.isEmpty() || !from.isValid())
        return;
    QList<SentMailSeen> seen = readCheckList(ctx, ctx.clock.now().date());
    seen << ownMailbox(ctx, from);
    QList<bool> used(seen.size(), false);
    for (SentCheck *c : std::as_const(pending)) {
        const QString to = RecipientIds(c->place).value(0);
        for (qsizetype i = 0; i < seen.size(); ++i) {
            const SentMailSeen &s = seen[i];
            if (used[i] || !sameTitle(s.subject, c->title) || !s.date.isValid() ||
                s.date < earliest(*c))
                continue;
            // The read check lists each recipient; the mailbox shows the whole "To:" line.
            const bool addressed =
                s.source == kSeenInReadCheck
                    ? sameId(s.to, to)
                    : RecipientIds(s.to).contains(to, Qt::CaseInsensitive) || sameId(s.to, to);
            if (!addressed)
                continue;
            used[i] = true;
            c->seen = true;
            c->seenIn = s.source;
            break;
        }
    }
}

} // namespace

QueuedKeys QueuedSentKeys(const AppContext &ctx)
{
    QueuedKeys keys;
    for (const PostRecord &r : PostQueue(ctx).unsentRecords())
        keys.posts.insert(r.postFile);
    for (const MailRecord &r : MailQueue(ctx).unsentRecords())
        keys.mail.insert(r.file);
    return keys;
}

SentConfirmation ConfirmSentItems(AppContext &ctx, const QueuedKeys &before, QString *error)
{
    SentConfirmation result;
    QList<SentCheck> checks;
    QStringList otherLines;
    if (!ReadSentChecks(ctx, checks, &otherLines)) {
        // An unreadable file is left as it is rather than written over with half of it.
        if (error)
            *error = SentCheckPath(ctx) + QStringLiteral(": 読み込めません");
        result.written = false;
        return result;
    }
    QSet<std::pair<int, QString>> known;
    for (const SentCheck &c : std::as_const(checks))
        known.insert({int(c.kind), c.key});

    const QString today = ctx.clock.today();
    QList<PostRecord> posts;
    PostQueue(ctx).readRecords(posts);
    for (const PostRecord &r : std::as_const(posts)) {
        const std::pair<int, QString> key{int(SentCheck::Kind::Post), r.postFile};
        if (r.isUnsent() || !before.posts.contains(r.postFile) || known.contains(key))
            continue;
        SentCheck c;
        c.kind = SentCheck::Kind::Post;
        c.key = r.postFile;
        c.place = r.forumCode;
        c.title = r.title;
        c.sentDate = today;
        c.note = r.isResponse() ? r.baseNumber : 0;
        checks << c;
        known.insert(key);
    }
    QList<MailRecord> mail;
    MailQueue(ctx).readRecords(mail);
    for (const MailRecord &r : std::as_const(mail)) {
        const std::pair<int, QString> key{int(SentCheck::Kind::Mail), r.file};
        if (r.isUnsent() || !before.mail.contains(r.file) || known.contains(key))
            continue;
        SentCheck c;
        c.kind = SentCheck::Kind::Mail;
        c.key = r.file;
        c.place = r.recipients;
        c.title = r.title;
        c.sentDate = today;
        checks << c;
        known.insert(key);
    }

    QSet<std::pair<int, QString>> pendingBefore;
    for (const SentCheck &c : std::as_const(checks))
        if (followed(c, ctx.clock.now().date()))
            pendingBefore.insert({int(c.kind), c.key});
    confirmPosts(ctx, checks);
    confirmMail(ctx, checks);
    if (!checks.isEmpty() || FileExists(SentCheckPath(ctx)))
        result.written = WriteSentChecks(ctx, checks, otherLines, error);
    for (const SentCheck &c : std::as_const(checks))
        if (pendingBefore.contains({int(c.kind), c.key}))
            result.items << c;
    return result;
}

} // namespace nuv

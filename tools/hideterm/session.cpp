/*
 * Plays one session of the simulated service for a terminal script. run simulates the call and
 * login, keeps a marker file for the life of the session, and hands over to work, which picks one
 * kind of session from the request files in the upload directory. A patrol fetches mail, notices,
 * forum messages and indexes into capture logs, then sends queued posts and mail and writes read
 * checks and profiles. Library, download and account sessions answer their own request files.
 * Service data goes through ServiceStore, and the configured faults inject delays, refusals,
 * hangs, dropped lines and held or lost queue entries.
 */
#include "session.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <cstring>
#include <unistd.h>

#include "capture_writer.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "platform/text_codec.h"

namespace nuv::standin
{

namespace
{

// The capture name a library command file uses for a step whose output is not wanted; capture
// skips it.
const QString kDummy = QStringLiteral("dummy.txt");

// Handles and forum names without the brackets that the header lines read the handle and the
// forum code between.
QString withoutBrackets(QString h)
{
    // "a(b)" becomes "a（b）"; text without parentheses comes back unchanged.
    h.replace(QLatin1Char('('), QChar(0xFF08));
    h.replace(QLatin1Char(')'), QChar(0xFF09));
    return h;
}

QString padId(const QString &id)
{
    // Fits an ID to 8 columns: "abc" gets five trailing spaces, and a longer ID is cut to its
    // first eight characters.
    return id.left(8).leftJustified(8, QLatin1Char(' '));
}

QString weekday(const QDate &d)
{
    static const char *const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the -1; an invalid date prints
    // "---".
    return d.isValid() ? QString::fromLatin1(names[d.dayOfWeek() - 1]) : QStringLiteral("---");
}

qsizetype bodyBytes(const QStringList &body)
{
    qsizetype n = 0;
    for (const QString &l : body)
        n += AnsiLength(l) + 2;
    return n;
}

// The marker file, removed when the session ends in any way after connecting; a signal that
// ends the stand-in removes it too.
char g_markerPath[4096];

extern "C" void onTerminate(int sig)
{
    // Uses only unlink and _exit on a static buffer, both usable inside a signal handler. The exit
    // code is 128 plus the signal, so SIGTERM (15) ends with 143.
    if (g_markerPath[0] != '\0')
        ::unlink(g_markerPath);
    ::_exit(128 + sig);
}

class Marker
{
public:
    // Ties the marker file to the scope of run. It is created when the session connects and
    // removed by the destructor on every return, or by onTerminate on a signal.
    explicit Marker(const QString &path) : m_path(path)
    {
        const QByteArray native = QFile::encodeName(path);
        // strncpy copies at most 4095 bytes into a zero-initialized global, so the last byte stays
        // a terminator. The path is in place before the handlers are installed.
        std::strncpy(g_markerPath, native.constData(), sizeof g_markerPath - 1);
        std::signal(SIGTERM, onTerminate);
        std::signal(SIGINT, onTerminate);
        std::signal(SIGHUP, onTerminate);
        WriteLines(path, {QStringLiteral("nuvascii")});
    }
    ~Marker()
    {
        RemoveFile(m_path);
        // Cleared after removal so a later signal does not unlink the path again.
        g_markerPath[0] = '\0';
    }

private:
    QString m_path;
};

QString hashPassword(const QString &password)
{
    // Draws eight random salt bytes from the system generator. The result reads "sha256:", 16 hex
    // digits of salt, a colon and 64 hex digits of digest.
    QByteArray salt(8, '\0');
    for (char &c : salt)
        c = char(QRandomGenerator::system()->bounded(256));
    const QByteArray digest =
        QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("sha256:") + QString::fromLatin1(salt.toHex()) + QLatin1Char(':') +
           QString::fromLatin1(digest.toHex());
}

// Why the service refuses a new password: empty when it takes it. The service's rules: eight
// half-width letters and digits, at least one letter, not the user ID; and the file that
// carried it must not have been readable by anyone but its owner.
QString PasswordRefusal(const QString &file, const QString &password, const QString &user)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Any group or other bit, read or write, refuses the password.
    if (QFile::permissions(file) & others)
        return QStringLiteral("password file readable by others");
    // Size counts UTF-16 code units; any character outside the ranges checked below is refused
    // anyway.
    if (password.size() != 8)
        return QStringLiteral("password not 8 characters");
    bool letter = false;
    for (const QChar c : password) {
        const bool digit = c >= u'0' && c <= u'9';
        // Checks only ASCII ranges, so full-width letters and digits are refused.
        const bool alpha = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!digit && !alpha)
            return QStringLiteral("password not half-width letters and digits");
        letter = letter || alpha;
    }
    if (!letter)
        return QStringLiteral("password without a letter");
    // Compares with the user ID without regard to case, so the ID in upper case is refused too.
    if (password.compare(user, Qt::CaseInsensitive) == 0)
        return QStringLiteral("password equals the user ID");
    return {};
}

// Why the service refuses a profile: thirteen fields with the sex "m" or "f" and a birthday of
// eight digits that is a day of the calendar, thirteen visibility lines "n,y" or "n,n" in
// order, and a self-introduction.
QString ProfileRefusal(const QStringList &prof, const QStringList &show, const QStringList &self)
{
    // prof[3] is the sex and prof[4] the birthday as year, month and day in eight digits.
    // QDate::fromString rejects a day that does not exist in its month.
    if (prof.size() < 13)
        return QStringLiteral("profile has %1 fields, not 13").arg(prof.size());
    if (prof[3] != u"m" && prof[3] != u"f")
        return QStringLiteral("sex \"%1\" is neither m nor f").arg(prof[3]);
    if (!QDate::fromString(prof[4], QStringLiteral("yyyyMMdd")).isValid())
        return QStringLiteral("birthday \"%1\" is no date").arg(prof[4]);
    if (show.size() < 13)
        return QStringLiteral("visibility has %1 lines, not 13").arg(show.size());
    // Line i must read exactly "i+1,y" or "i+1,n", with no spaces: the third line is "3,y" or
    // "3,n".
    for (int i = 0; i < 13; ++i) {
        if (show[i] != QStringLiteral("%1,y").arg(i + 1) &&
            show[i] != QStringLiteral("%1,n").arg(i + 1))
            return QStringLiteral("visibility line %1 is \"%2\"").arg(i + 1).arg(show[i]);
    }
    if (self.isEmpty())
        return QStringLiteral("no self-introduction");
    return {};
}

} // namespace

QString HeaderDate(const QDate &date)
{
    // Writes month, day and two-digit year, the form ParseHeaderDate reads back.
    return date.toString(QStringLiteral("MM/dd/yy"));
}

QDate ParseHeaderDate(const QString &text)
{
    // Parts are month, day and year in that order, each trimmed.
    const QStringList p = text.trimmed().split(QLatin1Char('/'));
    if (p.size() != 3)
        return {};
    bool okM = false, okD = false, okY = false;
    const int m = p[0].trimmed().toInt(&okM);
    const int d = p[1].trimmed().toInt(&okD);
    int y = p[2].trimmed().toInt(&okY);
    if (!okM || !okD || !okY)
        return {};
    // A two-digit year below 50 becomes 20xx and one from 50 becomes 19xx: 49 gives 2049 and 50
    // gives 1950. A longer year is used as is.
    if (y < 100)
        y += y < 50 ? 2000 : 1900;
    // An impossible month or day gives an invalid QDate.
    return QDate(y, m, d);
}

QStringList ForumMessageLines(const Forum &forum, const ForumMessage &m)
{
    QStringList out;
    // Emits four header lines, then the body; readForums relies on the header being exactly four
    // lines when it cuts a message.
    out.append(QStringLiteral(" Note %1 %2 (%3)")
                   .arg(m.note)
                   .arg(withoutBrackets(forum.name), forum.code));
    if (m.response == 0)
        out.append(QStringLiteral("[ BASENOTE ]"));
    else
        out.append(QStringLiteral("[ RESPONSE: %1 of %2 ]").arg(m.response).arg(m.note));
    out.append(QStringLiteral("Title: ") + m.title);
    // Bytes is the body size as the service counts it, not the QString length.
    out.append(QStringLiteral("Bytes: %1 Author:%2 (%3)  Date : %4     %5 %6")
                   .arg(bodyBytes(m.body))
                   .arg(padId(m.author), withoutBrackets(m.handle), weekday(m.date.date()),
                        HeaderDate(m.date.date()),
                        m.date.time().toString(QStringLiteral("HH:mm"))));
    out.append(m.body);
    return out;
}

QStringList IndexListingLines(const Forum &forum, const QList<ForumMessage> &messages)
{
    QStringList out;
    out.append(QStringLiteral("[ INDEX ] %1(%2)").arg(withoutBrackets(forum.name), forum.code));
    out.append(QStringLiteral("Date___No_Creator_Res_Title______________"));
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const ForumMessage &b = messages[i];
        // Only base notes get an index line; their response count comes from a scan of the whole
        // list.
        if (b.response != 0)
            continue;
        int responses = 0;
        for (const ForumMessage &m : messages)
            responses += (m.note == b.note && m.response > 0) ? 1 : 0;
        // A blank title prints a fixed placeholder.
        const QString title = b.title.trimmed().isEmpty() ? QStringLiteral("(無題)") : b.title;
        // Right-aligns the note number and response count in three columns after the MM/dd date
        // and the padded author ID.
        out.append(QStringLiteral("%1 %2 %3%4 %5")
                       .arg(b.date.date().toString(QStringLiteral("MM/dd")))
                       .arg(b.note, 3)
                       .arg(padId(b.author))
                       .arg(responses, 3)
                       .arg(title));
    }
    out.append(QStringLiteral("** End **"));
    return out;
}

ForumRequest ParseForumLine(const QString &line)
{
    ForumRequest r;
    // The last comma separates the capture file name; a line without any comma gives an invalid
    // request.
    const qsizetype comma = line.lastIndexOf(QLatin1Char(','));
    if (comma < 0)
        return r;
    r.capture = line.mid(comma + 1).trimmed();
    const QString spec = line.left(comma);
    // Words; a double-quoted date is one word.
    static const QRegularExpression word(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
    QStringList words;
    for (auto it = word.globalMatch(spec); it.hasNext();) {
        const auto m = it.next();
        // captured(1) is null when the unquoted branch matched, so a quoted word loses its quotes
        // and a plain word is taken whole.
        words.append(m.captured(1).isNull() ? m.captured(2) : m.captured(1));
    }
    // Any word that is neither a flag nor a flag's value becomes the code, and the last such word
    // wins.
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString w = words[i];
        // Takes the word after a flag and skips past it; a flag at the end gets an empty string.
        auto next = [&]() { return i + 1 < words.size() ? words[++i] : QString(); };
        if (w == u"-o")
            r.since = ParseHeaderDate(next());
        else if (w == u"-s")
            r.from = int(LeadingInteger(next()));
        else if (w == u"-e")
            r.to = int(LeadingInteger(next()));
        else if (w == u"-n")
            r.code = next();
        else
            r.code = w;
    }
    // A start without an end reads that one note: "-s 5" leaves to at 0, which becomes 5.
    if (r.from > 0 && r.to < r.from)
        r.to = r.from;
    // For example, "-s 3 -e 5 ABC,abc.log" gives code ABC, notes 3 to 5 and capture abc.log, and
    // is valid.
    r.valid = !r.code.isEmpty() && !r.capture.isEmpty();
    return r;
}

QStringList RecipientIds(QString text)
{
    // Recipients sit in 9-column slots: an 8-character ID and a separator. Each pass takes 8
    // characters; if 16 or fewer remain, nothing more is read, otherwise the slot and its
    // separator are skipped. So "AAAAAAAA BBBBBBBB" (17 characters) gives two IDs, a text of 8 to
    // 16 characters gives one, and 7 or fewer give none.
    QStringList ids;
    while (text.size() > 7) {
        ids.append(text.left(8));
        text = text.size() <= 16 ? QString() : text.mid(9);
    }
    return ids;
}

Session::Session(StandInConfig config) : m_config(std::move(config)), m_store(m_config.serviceDir)
{
}

QString Session::upload(const QString &name) const
{
    // Passes the name through SafeFileName before joining it to the upload directory.
    return JoinPath(m_config.uploadDir, SafeFileName(name));
}

QString Session::logFile(const QString &name) const
{
    return JoinPath(m_config.logDir, SafeFileName(name));
}

void Session::say(const QString &line)
{
    m_report.append(line);
    // Stamps the session log with the configured time, not the wall clock.
    m_store.note(m_config.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + line);
}

int Session::run()
{
    const Faults &f = m_config.faults;
    // The delay comes before the connection fault, so a refused call can still be slow.
    if (f.connectDelayMs > 0)
        QThread::msleep(ulong(f.connectDelayMs));
    if (f.noConnect) {
        say(QStringLiteral("NO CARRIER"));
        return kExitNoConnection;
    }

    // The call record: host name in 30 columns, then the time of the call.
    AppendLines(JoinPath(m_config.terminalDir, QStringLiteral("phone.txt")),
                {m_config.host.leftJustified(30, QLatin1Char(' ')) +
                 m_config.now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))});

    // From here on, every return removes the marker file through Marker's destructor.
    Marker marker(JoinPath(m_config.logDir, QStringLiteral("nuv.txt")));
    say(QStringLiteral("CONNECT %1").arg(m_config.host));
    if (f.hang) {
        say(QStringLiteral("connected, never finishing"));
        // A hangSeconds of 0 sleeps forever, leaving only a signal, handled by onTerminate, to end
        // the session.
        for (int s = 0; f.hangSeconds == 0 || s < f.hangSeconds; ++s)
            QThread::sleep(1);
        return kExitSessionFailed;
    }

    // Without a configured user, the service's default user logs in; an empty or unknown ID is
    // refused.
    m_user = m_config.userId.isEmpty() ? m_store.defaultUser() : m_config.userId;
    if (m_user.isEmpty() || !m_store.isMember(m_user)) {
        say(QStringLiteral("login refused for \"%1\"").arg(m_user));
        return kExitSessionFailed;
    }
    try {
        work();
    } catch (const LineDropped &d) {
        say(QStringLiteral("line dropped in %1").arg(d.where));
        return kExitSessionFailed;
    }
    // LastSession is written only after work finished without a drop.
    m_store.setAccountValue(m_user, QStringLiteral("Account"), QStringLiteral("LastSession"),
                            m_config.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    say(QStringLiteral("logged off"));
    return kExitDone;
}

void Session::work()
{
    // The script's choice of work: a library command file first, then a download request, then
    // an account change; otherwise a patrol.
    const QString commands = upload(QStringLiteral("nuvscrpt.scr"));
    const QString downloads = JoinPath(m_config.downloadDir, QStringLiteral("downfile.txt"));
    // Only one kind of session runs per call; the first request file found decides.
    if (FileExists(commands))
        librarySession(commands);
    else if (FileExists(downloads))
        downloadSession(downloads);
    else if (FileExists(upload(QStringLiteral("env.txt"))))
        accountSession();
    else
        patrol();
}

void Session::patrol()
{
    fetchMail();
    fetchInformation();
    readForums();
    fetchIndexes();
    // Throwing here, before sendPosts and sendMail, leaves both queues untouched for the next
    // session.
    if (m_config.faults.drop && !m_dropDone) {
        // Nothing to cut in a forum: the line drops before anything is sent.
        throw LineDropped{QStringLiteral("the session")};
    }
    sendPosts();
    sendMail();
    readCheck();
    fetchProfiles();
}

void Session::fetchMail()
{
    QList<Mail> unread;
    for (const Mail &m : m_store.mailbox(m_user)) {
        // Unread means the mail has no valid read time.
        if (!m.read.isValid())
            unread.append(m);
    }
    if (unread.isEmpty())
        return;
    CaptureWriter w(m_config.faults);
    // When the capture cannot be opened nothing is marked read, so the mail stays for the next
    // session.
    if (!w.open(logFile(QStringLiteral("ascmail.log")), true))
        return;
    w.line(QStringLiteral("MAIL>> read"));
    for (const Mail &m : unread) {
        w.line(QStringLiteral("From: %1 (%2)")
                   .arg(padId(m.from), withoutBrackets(m_store.handleOf(m.from))));
        w.line(QStringLiteral("To: ") + m.to.join(QLatin1Char(' ')));
        w.line(QStringLiteral("Subject: ") + m.subject);
        w.line(QStringLiteral("Date: ") + m.date.toString(QStringLiteral("MM/dd/yy HH:mm")));
        w.line(QString());
        w.lines(m.body);
        w.line(QString());
    }
    w.line(QStringLiteral("MAIL>> "));
    w.close();
    // Marks mail read only after the capture is closed, using the configured time as the read
    // time.
    for (const Mail &m : unread)
        m_store.markRead(m, m_config.now);
    say(QStringLiteral("mail: %1 fetched").arg(unread.size()));
}

void Session::fetchInformation()
{
    const qint64 seen =
        m_store.accountValue(m_user, QStringLiteral("Info"), QStringLiteral("LastSeq"))
            .toLongLong();
    QList<Notice> fresh;
    qint64 top = seen;
    for (const Notice &n : m_store.notices()) {
        // A stored LastSeq of 0, or none at all, shows every notice.
        if (n.seq > seen || seen == 0) {
            fresh.append(n);
            top = std::max(top, n.seq);
        }
    }
    if (fresh.isEmpty())
        return;
    CaptureWriter w(m_config.faults);
    if (!w.open(logFile(QStringLiteral("ascinfo.log")), true))
        return;
    w.line(QStringLiteral("INFO>> read"));
    for (const Notice &n : fresh) {
        w.line(QStringLiteral("Title: ") + n.title);
        w.line(QStringLiteral("Bytes: %1  Date: %2")
                   .arg(bodyBytes(n.body))
                   .arg(n.date.toString(QStringLiteral("MM/dd/yy HH:mm"))));
        w.line(QString());
        w.lines(n.body);
        w.line(QString());
    }
    w.line(QStringLiteral("INFO>> "));
    w.close();
    // Stores at least 1, so notices numbered 0 are not shown twice: on the next call seen is 1 and
    // 0 > 1 fails.
    m_store.setAccountValue(m_user, QStringLiteral("Info"), QStringLiteral("LastSeq"),
                            QString::number(std::max<qint64>(top, 1)));
    say(QStringLiteral("information: %1 fetched").arg(fresh.size()));
}

void Session::readForums()
{
    const QString plan = upload(QStringLiteral("nuvforum.txt"));
    if (!FileExists(plan))
        return;
    const Faults &f = m_config.faults;
    for (const QString &line : ReadLines(plan)) {
        // A line "bye", in any case, ends the plan; later lines are ignored.
        if (line.trimmed().compare(QStringLiteral("bye"), Qt::CaseInsensitive) == 0)
            break;
        const ForumRequest r = ParseForumLine(line);
        if (!r.valid) {
            say(QStringLiteral("nuvforum.txt: line not understood: %1").arg(line));
            continue;
        }
        CaptureWriter w(f);
        QString error;
        // Each request writes its own capture; one that cannot be opened is reported and skipped.
        if (!w.open(logFile(r.capture), true, &error)) {
            say(QStringLiteral("cannot capture %1: %2").arg(r.capture, error));
            continue;
        }
        const std::optional<Forum> forum = m_store.findForum(r.code);
        // The prompt shows the forum's stored code when it is found, and the requested code
        // otherwise.
        const QString prompt = QStringLiteral("FORUM(%1)>> ").arg(forum ? forum->code : r.code);
        // The echoed command is the request part before the last comma.
        w.line(prompt + QStringLiteral("read ") +
               line.left(line.lastIndexOf(QLatin1Char(','))).trimmed());
        if (!forum) {
            w.line(QStringLiteral("フォーラム %1 は見つかりません。").arg(r.code));
            w.line(QStringLiteral("MENU>> "));
            say(QStringLiteral("forum %1: no such forum").arg(r.code));
            continue;
        }
        const QString markKey = forum->code;
        // No Read mark reads as -1, so every message, even one numbered 0, counts as unread.
        const qint64 mark =
            m_store.accountValue(m_user, QStringLiteral("Read"), markKey).isEmpty()
                ? -1
                : m_store.accountValue(m_user, QStringLiteral("Read"), markKey).toLongLong();
        const QList<ForumMessage> all = m_store.messages(*forum);
        QList<ForumMessage> shown;
        qint64 top = mark;
        for (const ForumMessage &m : all) {
            // top covers every message, shown or not, so the stored mark passes them all.
            top = std::max(top, m.seq);
            bool take;
            // A note range selects by note number, responses included. A date alone selects
            // everything. Otherwise only messages newer than the mark are taken.
            if (r.from > 0)
                take = m.note >= r.from && m.note <= r.to;
            else if (r.since.isValid())
                take = true;
            else
                take = m.seq > mark;
            // The date limit also applies on top of a note range.
            if (take && r.since.isValid())
                take = m.date.date() >= r.since;
            if (take)
                shown.append(m);
        }
        // The drop fault fires once per session. It fires only in a forum with something shown
        // and, when dropForum is set, only in that forum.
        const bool cutHere =
            f.drop && !m_dropDone && !shown.isEmpty() &&
            (f.dropForum.isEmpty() || f.dropForum.compare(forum->code, Qt::CaseInsensitive) == 0);
        if (shown.isEmpty())
            w.line(QStringLiteral("未読はありません。"));
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QStringList lines = ForumMessageLines(*forum, shown[i]);
            // The cut falls in the middle message: with five shown it is the third, at index 5 / 2
            // = 2.
            if (cutHere && i == shown.size() / 2) {
                // The line drops in the middle of this message: its header and half a line of
                // its body arrive.
                for (qsizetype k = 0; k < std::min<qsizetype>(4, lines.size()); ++k)
                    w.line(lines[k]);
                m_dropDone = true;
                // Passes dropInside the first body line, index 4 after the four header lines, or a
                // dashed line when the body is empty.
                w.dropInside(lines.value(4, QStringLiteral("----------")),
                             QStringLiteral("forum %1").arg(forum->code));
            }
            w.lines(lines);
            w.line(QString());
        }
        w.line(prompt);
        w.close();
        m_forumCaptured = true;
        // Reading the forum's unread notes (or all since a date) marks the forum as read; a
        // second-step read of chosen base notes does not.
        if (r.from == 0)
            m_store.setAccountValue(m_user, QStringLiteral("Read"), markKey, QString::number(top));
        say(QStringLiteral("forum %1: %2 messages into %3")
                .arg(forum->code)
                .arg(shown.size())
                .arg(r.capture));
    }
}

void Session::fetchIndexes()
{
    const QString plan = upload(QStringLiteral("nuvinit.txt"));
    if (!FileExists(plan))
        return;
    for (const QString &line : ReadLines(plan)) {
        const qsizetype comma = line.lastIndexOf(QLatin1Char(','));
        // A line needs a forum code before its last comma; an empty capture name is also reported
        // as a missing forum.
        if (comma <= 0)
            continue;
        const QString code = line.left(comma).trimmed();
        const QString capture = line.mid(comma + 1).trimmed();
        const std::optional<Forum> forum = m_store.findForum(code);
        if (!forum || capture.isEmpty()) {
            say(QStringLiteral("index %1: no such forum").arg(code));
            continue;
        }
        CaptureWriter w(m_config.faults);
        if (!w.open(logFile(capture), false))
            continue;
        const QString prompt = QStringLiteral("FORUM(%1)>> ").arg(forum->code);
        w.line(prompt + QStringLiteral("index"));
        // Builds the index from the full message list, so the user's read mark plays no part.
        w.lines(IndexListingLines(*forum, m_store.messages(*forum)));
        w.line(prompt);
        w.close();
        say(QStringLiteral("index %1 into %2").arg(forum->code, capture));
    }
}

void Session::sendPosts()
{
    const QString queue = upload(QStringLiteral("upload.txt"));
    if (!FileExists(queue))
        return;
    const QStringList lines = ReadLines(queue);
    qsizetype holdFrom = lines.size();
    if (m_config.faults.unsent)
        holdFrom = std::max<qsizetype>(0, lines.size() - m_config.faults.unsentPosts);
    const qsizetype loseFrom = m_config.faults.lose
                                   ? std::max<qsizetype>(0, holdFrom - m_config.faults.lostPosts)
                                   : holdFrom;
    QStringList kept;
    QStringList sentFiles;
    QStringList keptFiles;
    const QString echo = m_store.echoMember();
    QList<std::pair<Forum, int>> echoNotes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = SplitFields(line);
        // A base note line carries forum, B, read-only Y or N, title, text file and response file.
        // A response line carries forum, type, note number and text file.
        const bool base = f.value(1).compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0;
        const QStringList files =
            base ? QStringList{f.value(4), f.value(5)} : QStringList{f.value(3)};
        // A kept line goes back into the queue, and its files are protected from removal.
        auto keep = [&](const QString &why) {
            kept.append(line);
            keptFiles.append(files);
            say(QStringLiteral("post not sent (%1): %2").arg(why, line));
        };
        if (i >= holdFrom) {
            keep(QStringLiteral("left unsent on request"));
            continue;
        }
        if (i >= loseFrom) {
            // Taken as sent, so the queue lets it go, and never written into the forum.
            sentFiles.append(files);
            say(QStringLiteral("post lost on request: %1").arg(line));
            continue;
        }
        const std::optional<Forum> forum = m_store.findForum(f.value(0));
        if (!forum) {
            keep(QStringLiteral("no such forum"));
            continue;
        }
        QStringList body;
        if (!ReadLines(upload(files[0]), body)) {
            keep(QStringLiteral("text file missing"));
            continue;
        }
        QString error;
        if (base) {
            QStringList resBody;
            // A base note may come with its first response. If the response file is named but
            // missing, the whole line is kept before anything is posted.
            const bool withResponse = !files[1].trimmed().isEmpty();
            if (withResponse && !ReadLines(upload(files[1]), resBody)) {
                keep(QStringLiteral("response text file missing"));
                continue;
            }
            const int note = m_store.postBaseNote(
                *forum, m_user, f.value(3),
                f.value(2).compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0, body,
                m_config.now, &error);
            if (note == 0) {
                keep(error);
                continue;
            }
            if (withResponse)
                m_store.postResponse(*forum, note, m_user, resBody, m_config.now, &error);
            // Adds one entry per successful post, so two posts to one note give two echo
            // responses.
            echoNotes.append({*forum, note});
            say(QStringLiteral("posted base note %1 in %2").arg(note).arg(forum->code));
        } else {
            const int note = int(LeadingInteger(f.value(2)));
            const int res = m_store.postResponse(*forum, note, m_user, body, m_config.now, &error);
            if (res == 0) {
                keep(error);
                continue;
            }
            echoNotes.append({*forum, note});
            say(QStringLiteral("posted response %1 to %2 in %3")
                    .arg(res)
                    .arg(note)
                    .arg(forum->code));
        }
        sentFiles.append(files);
    }
    // The member who answers: one response to each thread the user wrote in.
    if (!echo.isEmpty() && m_store.isMember(echo) &&
        echo.compare(m_user, Qt::CaseInsensitive) != 0) {
        for (const auto &[forum, note] : echoNotes) {
            m_store.postResponse(
                forum, note, echo,
                {QStringLiteral("%1さん、書き込みありがとうございます。")
                     .arg(m_store.handleOf(m_user)),
                 QStringLiteral("読ませていただきました。またよろしくお願いします。"), QString(),
                 QStringLiteral("%1").arg(m_store.handleOf(echo))},
                m_config.now.addSecs(60));
        }
    }
    // A fully sent queue is removed; otherwise only the kept lines are written back.
    if (kept.isEmpty())
        RemoveFile(queue);
    else
        WriteLines(queue, kept);
    // A sent text file is removed unless a kept line also names it.
    for (const QString &name : sentFiles) {
        if (!name.trimmed().isEmpty() && !keptFiles.contains(name))
            RemoveFile(upload(name));
    }
}

void Session::sendMail()
{
    const QString queue = upload(QStringLiteral("sendmail.txt"));
    if (!FileExists(queue))
        return;
    const QStringList lines = ReadLines(queue);
    // Reads three lines per mail: recipient slots, subject and text file. The fault arithmetic
    // matches sendPosts, counted in mails.
    const qsizetype groups = lines.size() / 3;
    qsizetype holdFrom = groups;
    if (m_config.faults.unsent)
        holdFrom = std::max<qsizetype>(0, groups - m_config.faults.unsentMail);
    const qsizetype loseFrom = m_config.faults.lose
                                   ? std::max<qsizetype>(0, holdFrom - m_config.faults.lostMail)
                                   : holdFrom;
    QStringList kept;
    QStringList sentFiles, keptFiles;
    const QString echo = m_store.echoMember();
    for (qsizetype g = 0; g < groups; ++g) {
        const QString to = lines[3 * g], subject = lines[3 * g + 1], file = lines[3 * g + 2];
        auto keep = [&](const QString &why) {
            kept.append({to, subject, file});
            keptFiles.append(file);
            say(QStringLiteral("mail not sent (%1): %2").arg(why, subject));
        };
        if (g >= holdFrom) {
            keep(QStringLiteral("left unsent on request"));
            continue;
        }
        if (g >= loseFrom) {
            sentFiles.append(file);
            say(QStringLiteral("mail lost on request: %1").arg(subject));
            continue;
        }
        // RecipientIds splits the slots; a line too short for one ID keeps the mail.
        const QStringList ids = RecipientIds(to);
        QStringList body;
        if (ids.isEmpty()) {
            keep(QStringLiteral("no recipient"));
            continue;
        }
        if (!ReadLines(upload(file), body)) {
            keep(QStringLiteral("text file missing"));
            continue;
        }
        QString error;
        // deliverMail fails only on a write; unknown recipients come back as a returned-mail
        // notice instead.
        if (!m_store.deliverMail(m_user, ids, subject, body, m_config.now, &error)) {
            keep(error);
            continue;
        }
        sentFiles.append(file);
        say(QStringLiteral("mail sent to %1: %2").arg(ids.join(QLatin1Char(' ')), subject));
        // The answering member replies when addressed, quoting each body line with "> ", two
        // minutes after the session time.
        if (!echo.isEmpty() && ids.contains(echo, Qt::CaseInsensitive) &&
            echo.compare(m_user, Qt::CaseInsensitive) != 0) {
            QStringList reply{QStringLiteral("%1さん、メールありがとうございます。")
                                  .arg(m_store.handleOf(m_user)),
                              QStringLiteral("確かに受け取りました。"), QString()};
            for (const QString &l : body)
                reply.append(QStringLiteral("> ") + l);
            m_store.deliverMail(echo, {m_user}, QStringLiteral("Re:") + subject, reply,
                                m_config.now.addSecs(120));
        }
    }
    // A last group of fewer than three lines is not a mail; it stays for the program to see.
    for (qsizetype i = groups * 3; i < lines.size(); ++i)
        kept.append(lines[i]);
    if (kept.isEmpty())
        RemoveFile(queue);
    else
        WriteLines(queue, kept);
    for (const QString &name : sentFiles) {
        if (!name.trimmed().isEmpty() && !keptFiles.contains(name))
            RemoveFile(upload(name));
    }
}

void Session::readCheck()
{
    const QString request = upload(QStringLiteral("rcvchk.txt"));
    if (!FileExists(request))
        return;
    CaptureWriter w(m_config.faults);
    // If the capture cannot be opened, the request stays for the next patrol.
    if (!w.open(logFile(QStringLiteral("rcvchk.log")), false))
        return;
    w.line(QStringLiteral("MAIL>> check"));
    // Writes one row per copy: recipient, sending time, and read time or dashes while unread.
    for (const Mail &m : m_store.sentBy(m_user)) {
        const QString sent = m.date.toString(QStringLiteral("MM/dd HH:mm"));
        const QString read = m.read.isValid() ? m.read.toString(QStringLiteral("MM/dd HH:mm"))
                                              : QStringLiteral("--/-- --:--");
        w.line(QStringLiteral("%1 [%2] [%3] %4").arg(padId(m.to.value(0)), sent, read, m.subject));
    }
    w.line(QStringLiteral("MAIL>> "));
    w.close();
    // The request is the script's to consume: the next patrol checks again only when asked.
    RemoveFile(request);
    say(QStringLiteral("read check written"));
}

void Session::fetchProfiles()
{
    const QString request = upload(QStringLiteral("getprof.txt"));
    if (!FileExists(request))
        return;
    bool all = true;
    // Lines read "ID,capture"; an unknown ID is reported but does not keep the request.
    for (const QString &line : ReadLines(request)) {
        const QStringList f = SplitFields(line);
        if (f.size() < 2 || f[0].isEmpty() || f[1].isEmpty())
            continue;
        const QStringList profile = m_store.profileLines(f[0]);
        if (profile.isEmpty()) {
            say(QStringLiteral("profile %1: no such member").arg(f[0]));
            continue;
        }
        CaptureWriter w(m_config.faults);
        if (!w.open(logFile(f[1]), false)) {
            all = false;
            continue;
        }
        w.line(QStringLiteral("MENU>> prof ") + f[0]);
        w.line(QStringLiteral("【プロフィール】"));
        w.lines(profile);
        w.line(QStringLiteral("<リターンキーを押してください>"));
        w.close();
        say(QStringLiteral("profile %1 into %2").arg(f[0], f[1]));
    }
    // Removes the request only when every capture opened.
    if (all)
        RemoveFile(request);
}

// Lines of library information shown before the service asks whether to go on.
constexpr qsizetype kInfoPageLines = 20;

void Session::librarySession(const QString &commandFile)
{
    // Each command line holds prompt, command and capture file, split at its first and last
    // commas. The state below carries the library and the filters from one line to the next.
    QString library;
    bool newOnly = false;
    QString kind;
    QStringList keys, authors, names;
    QStringList *collectList = nullptr;
    QString sizeValue, dateValue, accessValue;
    int sizeCmp = 0, dateCmp = 0, accessCmp = 0;
    // Records what the next line supplies. Key, author and name collect lines until one ends the
    // list, while size, date and access each take a value line and then a comparison line.
    enum {
        None,
        Key,
        Author,
        Name,
        SizeValue,
        SizeCmp,
        DateValue,
        DateCmp,
        AccessValue,
        AccessCmp
    } mode = None;

    // Writes one capture file per command; an empty name or dummy.txt means the output is not
    // kept.
    auto capture = [&](const QString &name, const QStringList &text) {
        if (name.isEmpty() || name.compare(kDummy, Qt::CaseInsensitive) == 0)
            return;
        CaptureWriter w(m_config.faults);
        if (w.open(logFile(name), false)) {
            w.lines(text);
            w.close();
            say(QStringLiteral("library capture %1").arg(name));
        }
    };
    auto resetFilters = [&]() {
        newOnly = false;
        kind.clear();
        keys.clear();
        authors.clear();
        names.clear();
        sizeCmp = dateCmp = accessCmp = 0;
    };

    for (const QString &line : ReadLines(commandFile)) {
        const qsizetype first = line.indexOf(QLatin1Char(','));
        const qsizetype last = line.lastIndexOf(QLatin1Char(','));
        // A line without two distinct commas is skipped, even while a value is awaited.
        if (first < 0 || last <= first)
            continue;
        const QString prompt = line.left(first);
        const QString command = line.mid(first + 1, last - first - 1);
        const QString file = line.mid(last + 1).trimmed();
        const QString cmd = command.trimmed().toLower();

        switch (mode) {
        case Key:
        case Author:
        case Name:
            // A line with an empty command and a prompt ends the list; every other line adds its
            // command untrimmed.
            if (command.isEmpty() && !prompt.isEmpty())
                mode = None;
            else
                collectList->append(command);
            continue;
        case SizeValue:
            sizeValue = command;
            mode = SizeCmp;
            continue;
        case SizeCmp:
            sizeCmp = int(LeadingInteger(command));
            mode = None;
            continue;
        case DateValue:
            dateValue = command;
            mode = DateCmp;
            continue;
        case DateCmp:
            dateCmp = int(LeadingInteger(command));
            mode = None;
            continue;
        case AccessValue:
            accessValue = command;
            mode = AccessCmp;
            continue;
        case AccessCmp:
            accessCmp = int(LeadingInteger(command));
            mode = None;
            continue;
        case None:
            break;
        }

        if (cmd == u"bye")
            break;
        if (cmd == u"pool") {
            QStringList out{QStringLiteral("MENU>> pool"),
                            QStringLiteral("Your available Libraries...")};
            QString row;
            for (const QString &lib : m_store.libraries()) {
                row += lib.left(8).leftJustified(8, QLatin1Char(' '));
                // Names take 8 columns and a row is written once it reaches 64, so each row holds
                // eight names.
                if (row.size() >= 64) {
                    out.append(row);
                    row.clear();
                }
            }
            if (!row.isEmpty())
                out.append(row);
            out.append(QStringLiteral("MENU>> "));
            capture(file, out);
        } else if (cmd.startsWith(u"pool ")) {
            library = command.trimmed().mid(5).trimmed();
            resetFilters();
            // An unknown library is reported but still selected.
            if (!m_store.libraries().contains(library, Qt::CaseInsensitive))
                say(QStringLiteral("library %1: no such library").arg(library));
        } else if (cmd == u"info") {
            QStringList out{QStringLiteral("POOL(%1)>> info").arg(library)};
            // A page of the text at a time: the script answers the paging question with "c"
            // (show the rest without stopping), and the question stays in the capture.
            const QStringList info = m_store.libraryInfo(library);
            for (qsizetype i = 0; i < info.size(); ++i) {
                if (i > 0 && i % kInfoPageLines == 0)
                    out.append(QStringLiteral("続きを表示しますか[y/n/c]? c"));
                out.append(info[i]);
            }
            out.append(QStringLiteral("<リターンキーを押してください>"));
            capture(file, out);
        } else if (cmd == u"kind" && prompt.startsWith(QStringLiteral("KIND"))) {
            QStringList out{QStringLiteral("KIND> list")};
            const QList<LibraryKind> kinds = m_store.libraryKinds(library);
            auto half = [](const LibraryKind &k) {
                // Each half is 38 columns for a two-digit number: the number, two spaces, 21
                // columns of name, 12 for the code in brackets, and a space. An odd last kind is
                // padded with 38 spaces.
                return QStringLiteral("%1  ").arg(k.number, 2) +
                       k.name.left(21).leftJustified(21, QLatin1Char(' ')) +
                       (QLatin1Char('(') + k.code + QLatin1Char(')'))
                           .leftJustified(12, QLatin1Char(' ')) +
                       QLatin1Char(' ');
            };
            for (qsizetype i = 0; i < kinds.size(); i += 2) {
                QString row = half(kinds[i]);
                row += i + 1 < kinds.size() ? half(kinds[i + 1]) : QString(38, QLatin1Char(' '));
                out.append(row);
            }
            capture(file, out);
        } else if (cmd.startsWith(u"kind ")) {
            kind = command.trimmed().mid(5).trimmed();
        } else if (cmd == u"all" || cmd == u"new") {
            newOnly = cmd == u"new";
        } else if (cmd == u"key") {
            mode = Key;
            collectList = &keys;
        } else if (cmd == u"author") {
            mode = Author;
            collectList = &authors;
        } else if (cmd == u"name") {
            mode = Name;
            collectList = &names;
        } else if (cmd == u"size") {
            mode = SizeValue;
        } else if (cmd == u"date") {
            mode = DateValue;
        } else if (cmd == u"access") {
            mode = AccessValue;
        } else if (cmd == u"dir") {
            QStringList out{
                QStringLiteral("POOL(%1)>> dir").arg(library),
                QStringLiteral(
                    "No. File Name             Type Author   YY/MM/DD Bytes  Access Kind"),
                QStringLiteral(
                    "----- ------------------------ - -------- -------- ------- ----- --------")};
            QDate dateLimit;
            {
                // The date condition arrives as YY/MM/DD, with blanks before one-digit parts.
                const QStringList p =
                    QString(dateValue).remove(QLatin1Char(' ')).split(QLatin1Char('/'));
                // Reorders the parts to month/day/year for ParseHeaderDate; a value without three
                // parts leaves no date limit.
                if (p.size() == 3)
                    dateLimit =
                        ParseHeaderDate(p[1] + QLatin1Char('/') + p[2] + QLatin1Char('/') + p[0]);
            }
            // Comparison codes are 1 for at most, 2 for equal and 3 for at least; any other code
            // passes.
            auto compare = [](qint64 have, qint64 want, int how) {
                return how == 1   ? have <= want
                       : how == 2 ? have == want
                       : how == 3 ? have >= want
                                  : true;
            };
            for (const LibraryFile &lf : m_store.libraryFiles(library)) {
                // "new" keeps files dated within 30 days of the configured time; a file without a
                // valid date is kept.
                if (newOnly && lf.date.isValid() && lf.date.daysTo(m_config.now.date()) > 30)
                    continue;
                if (!kind.isEmpty() && lf.kind.compare(kind, Qt::CaseInsensitive) != 0)
                    continue;
                // An empty list matches everything; otherwise a match is any trimmed entry found
                // as a substring, without regard to case.
                auto anyIn = [](const QStringList &list, const QString &text) {
                    if (list.isEmpty())
                        return true;
                    for (const QString &k : list) {
                        if (text.contains(k.trimmed(), Qt::CaseInsensitive))
                            return true;
                    }
                    return false;
                };
                if (!anyIn(keys, lf.description) || !anyIn(names, lf.name))
                    continue;
                // Authors must match whole, without regard to case.
                if (!authors.isEmpty() && !authors.contains(lf.author, Qt::CaseInsensitive))
                    continue;
                // The size condition compares the stored file's real size.
                if (sizeCmp && !compare(lf.bytes, LeadingInteger(sizeValue), sizeCmp))
                    continue;
                if (accessCmp && !compare(lf.access, LeadingInteger(accessValue), accessCmp))
                    continue;
                if (dateCmp && dateLimit.isValid() &&
                    !compare(dateLimit.daysTo(lf.date), 0, dateCmp))
                    continue;
                // Writes each file as two lines: the row of fixed-width columns, then its
                // description.
                out.append(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                               .arg(lf.number, 5)
                               .arg(lf.name.left(24).leftJustified(24, QLatin1Char(' ')))
                               .arg(lf.type.left(1).leftJustified(1, QLatin1Char(' ')))
                               .arg(padId(lf.author))
                               .arg(lf.date.toString(QStringLiteral("yy/MM/dd")))
                               .arg(lf.bytes, 7)
                               .arg(lf.access, 5)
                               .arg(lf.kind.left(8)));
                out.append(QStringLiteral("      Desc: ") + lf.description);
            }
            out.append(QStringLiteral("POOL(%1)>> ").arg(library));
            capture(file, out);
        } else if (cmd == u"q") {
            // "q" drops the filters but keeps the library.
            resetFilters();
        }
    }
}

void Session::downloadSession(const QString &requestFile)
{
    // The first line names the library, and each further non-blank line a file number.
    const QStringList lines = ReadLines(requestFile);
    if (lines.isEmpty())
        return;
    const QString library = lines[0].trimmed();
    const QList<LibraryFile> files = m_store.libraryFiles(library);
    QStringList wanted = lines.mid(1);
    wanted.removeIf([](const QString &l) { return l.trimmed().isEmpty(); });
    qsizetype holdFrom = wanted.size();
    // The unsent fault uses the post count and leaves out the last requested files.
    if (m_config.faults.unsent)
        holdFrom = std::max<qsizetype>(0, wanted.size() - m_config.faults.unsentPosts);
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const int number = int(LeadingInteger(wanted[i]));
        if (i >= holdFrom) {
            say(QStringLiteral("download %1 left out on request").arg(number));
            continue;
        }
        bool found = false;
        // Copies every listed entry with the number; the access count rises only for a successful
        // copy.
        for (const LibraryFile &lf : files) {
            if (lf.number != number)
                continue;
            found = true;
            const QString target = JoinPath(m_config.downloadDir, SafeFileName(lf.name));
            if (CopyFileBytes(m_store.libraryFilePath(library, lf.name), target)) {
                m_store.countAccess(library, number);
                say(QStringLiteral("downloaded %1 from %2").arg(lf.name, library));
            }
        }
        if (!found)
            say(QStringLiteral("download %1: no such file in %2").arg(number).arg(library));
    }
}

void Session::accountSession()
{
    // Each part is checked as the service would before it is taken; a refused part changes
    // nothing and is reported, in the capture as the service answers it.
    CaptureWriter w(m_config.faults);
    // When the capture cannot be opened the changes are still made, just not answered.
    const bool captured = w.open(logFile(QStringLiteral("ascenv.log")), true);
    auto answer = [&](const QString &command, const QString &text) {
        if (!captured)
            return;
        w.line(QStringLiteral("ENV>> ") + command);
        w.line(text);
    };
    const QString passwordFile = upload(QStringLiteral("password.txt"));
    if (FileExists(passwordFile)) {
        const QStringList password = ReadLines(passwordFile);
        // Only the first line is the password; an empty file is checked as an empty password.
        const QString refusal = PasswordRefusal(passwordFile, password.value(0), m_user);
        if (!refusal.isEmpty()) {
            answer(QStringLiteral("password"),
                   QStringLiteral("パスワードは変更できません: ") + refusal);
            say(QStringLiteral("password refused: ") + refusal);
        } else {
            // The service keeps only a salted hash; the plain copy is not left lying in the
            // upload directory once it has been sent.
            m_store.setAccountValue(m_user, QStringLiteral("Account"),
                                    QStringLiteral("PasswordHash"), hashPassword(password[0]));
            answer(QStringLiteral("password"), QStringLiteral("パスワードを変更しました。"));
            say(QStringLiteral("password changed"));
        }
    }
    // The password file is removed whether the password was taken or refused.
    RemoveFile(passwordFile);
    const QStringList prof = ReadLines(upload(QStringLiteral("proffile.txt")));
    const QStringList show = ReadLines(upload(QStringLiteral("profshow.txt")));
    const QStringList self = ReadLines(upload(QStringLiteral("selfprof.txt")));
    // Any one of the three profile files starts a profile change. All three are then checked
    // together, so one file alone is refused.
    if (!prof.isEmpty() || !show.isEmpty() || !self.isEmpty()) {
        const QString refusal = ProfileRefusal(prof, show, self);
        if (!refusal.isEmpty()) {
            answer(QStringLiteral("profile"),
                   QStringLiteral("プロフィールは更新できません: ") + refusal);
            say(QStringLiteral("profile refused: ") + refusal);
        } else {
            m_store.storeProfile(m_user, prof, show, self);
            answer(QStringLiteral("profile"), QStringLiteral("プロフィールを更新しました。"));
            say(QStringLiteral("profile changed"));
        }
    }
    if (captured) {
        w.line(QStringLiteral("ENV>> "));
        w.close();
    }
    // env.txt is what makes work choose an account session, so removing it ends that choice.
    RemoveFile(upload(QStringLiteral("env.txt")));
}

} // namespace nuv::standin

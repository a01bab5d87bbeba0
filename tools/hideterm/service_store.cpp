#include "service_store.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "ini_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "platform/text_codec.h"

namespace nuv::standin
{

namespace
{

QString sub(const QString &dir, const QString &name)
{
    return JoinPath(dir, name);
}

QStringList subDirs(const QString &dir)
{
    // Gives subdirectory names sorted by name, without . and ..; a missing directory yields an
    // empty list, so every listing below treats an absent part of the tree as empty.
    return QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList filesIn(const QString &dir)
{
    // Gives plain file names only, sorted by name; subdirectories are left out.
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

} // namespace

QDateTime ParseServiceDate(const QString &text)
{
    // Tries the formats from most to least precise, so a value with only a day parses as midnight.
    // Text matching none gives an invalid QDateTime, which callers treat as no date; for mail that
    // means unread.
    const QString t = text.trimmed();
    for (const char *fmt : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime at = QDateTime::fromString(t, QString::fromLatin1(fmt));
        if (at.isValid())
            return at;
    }
    return {};
}

QString ServiceDateText(const QDateTime &at)
{
    // Writes minutes only, so seconds are dropped and a time written here reads back through
    // ParseServiceDate with zero seconds.
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

bool ReadMessageFile(const QString &path, MessageFile &out)
{
    QStringList lines;
    // On a failed read, out is left as it was; it is reset only once the file has been read.
    if (!ReadLines(path, lines))
        return false;
    out = MessageFile();
    qsizetype i = 0;
    // Header lines run up to the first blank line, and the ++i before the break skips that blank
    // line so the body starts after it. A file with no blank line is all header and has an empty
    // body.
    for (; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) {
            ++i;
            break;
        }
        const qsizetype colon = lines[i].indexOf(QLatin1Char(':'));
        // A line without a colon, or one starting with it, has no key and is skipped.
        if (colon <= 0)
            continue;
        // Keys are trimmed and lower-cased, so "Seq" written by WriteMessageFile is found as
        // "seq". A repeated key keeps its last value.
        out.fields.insert(lines[i].left(colon).trimmed().toLower(),
                          lines[i].mid(colon + 1).trimmed());
    }
    out.body = lines.mid(i);
    // A trailing empty line of the file is not part of the text.
    while (!out.body.isEmpty() && out.body.last().isEmpty())
        out.body.removeLast();
    return true;
}

bool WriteMessageFile(const QString &path, const QList<std::pair<QString, QString>> &fields,
                      const QStringList &body, QString *error)
{
    // Builds exactly what ReadMessageFile splits: one "Key: value" line per field in the given
    // order, a blank line, then the body. The blank line is written even for an empty body, so the
    // header always ends.
    QStringList lines;
    for (const auto &[k, v] : fields)
        lines.append(k + QStringLiteral(": ") + v);
    lines.append(QString());
    lines.append(body);
    return WriteLines(path, lines, error);
}

ServiceStore::ServiceStore(QString dir) : m_dir(std::move(dir))
{
}

QString ServiceStore::name() const
{
    // Re-reads service.ini on each call and falls back to "ASCII net" when no name is set.
    return IniFile(sub(m_dir, QStringLiteral("service.ini")))
        .value(QStringLiteral("Service"), QStringLiteral("Name"), QStringLiteral("ASCII net"));
}

QString ServiceStore::defaultUser() const
{
    return IniFile(sub(m_dir, QStringLiteral("service.ini")))
        .value(QStringLiteral("Service"), QStringLiteral("DefaultUser"));
}

QString ServiceStore::echoMember() const
{
    return IniFile(sub(m_dir, QStringLiteral("service.ini")))
        .value(QStringLiteral("Service"), QStringLiteral("Echo"));
}

void ServiceStore::loadMembers() const
{
    // The flag is set before reading, so a missing or empty members.txt is tried only once until
    // storeProfile clears the cache.
    if (m_membersLoaded)
        return;
    m_membersLoaded = true;
    for (const QString &line : ReadLines(sub(m_dir, QStringLiteral("members.txt")))) {
        // Fields are ID, handle and a space-separated flag list. The ID is lower-cased as the key
        // so every lookup is case-insensitive, and a later line for the same ID replaces an
        // earlier one.
        const QStringList f = SplitFields(line);
        if (f.isEmpty() || f[0].isEmpty())
            continue;
        const QStringList flags = f.value(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        m_members.insert(f[0].toLower(), {f.value(1), flags});
    }
}

bool ServiceStore::isMember(const QString &id) const
{
    loadMembers();
    return m_members.contains(id.toLower());
}

QString ServiceStore::handleOf(const QString &id) const
{
    loadMembers();
    // An unknown ID yields the default pair, so its handle is empty.
    return m_members.value(id.toLower()).first;
}

bool ServiceStore::memberHas(const QString &id, const QString &flag) const
{
    loadMembers();
    // Flags match without regard to case; an unknown ID has no flags and gives false.
    return m_members.value(id.toLower()).second.contains(flag, Qt::CaseInsensitive);
}

QList<Forum> ServiceStore::forums() const
{
    QList<Forum> out;
    const QString root = sub(m_dir, QStringLiteral("forums"));
    // Each subdirectory of forums/ is a forum, in directory-name order, whether or not it holds a
    // forum.ini.
    for (const QString &d : subDirs(root)) {
        IniFile ini(sub(sub(root, d), QStringLiteral("forum.ini")));
        Forum f;
        f.dir = d;
        // The code defaults to the directory name and the name to the code, so a bare directory
        // still yields a usable forum.
        f.code = ini.value(QStringLiteral("Forum"), QStringLiteral("Code"), d);
        f.name = ini.value(QStringLiteral("Forum"), QStringLiteral("Name"), f.code);
        out.append(f);
    }
    return out;
}

std::optional<Forum> ServiceStore::findForum(const QString &code) const
{
    // Makes two passes over one listing, so an exact match anywhere wins over a case-insensitive
    // match that comes earlier.
    const QList<Forum> all = forums();
    for (const Forum &f : all) {
        if (f.code == code)
            return f;
    }
    for (const Forum &f : all) {
        if (f.code.compare(code, Qt::CaseInsensitive) == 0)
            return f;
    }
    return std::nullopt;
}

QString ServiceStore::forumDir(const Forum &forum) const
{
    return sub(sub(m_dir, QStringLiteral("forums")), forum.dir);
}

QList<ForumMessage> ServiceStore::messages(const Forum &forum) const
{
    QList<ForumMessage> out;
    const QString root = forumDir(forum);
    QList<std::pair<int, QString>> notes;
    // Only directories named by a positive number are notes. They are sorted by value, so "0010"
    // follows "0009" whatever the padding.
    for (const QString &d : subDirs(root)) {
        bool ok = false;
        const int n = d.toInt(&ok);
        if (ok && n > 0)
            notes.append({n, d});
    }
    std::sort(notes.begin(), notes.end());
    for (const auto &[note, d] : notes) {
        const QString noteDir = sub(root, d);
        QList<std::pair<int, QString>> files;
        for (const QString &f : filesIn(noteDir)) {
            if (!f.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
                continue;
            bool ok = false;
            // Cuts off the four characters of ".txt" and requires the rest to be a number of 0 or
            // more: 000.txt is the base note and 001.txt the first response.
            const int r = f.left(f.size() - 4).toInt(&ok);
            if (ok && r >= 0)
                files.append({r, f});
        }
        std::sort(files.begin(), files.end());
        // Declared per note, so a note without a readable 000.txt inherits nothing from the
        // previous note. Its responses keep their own titles and are not read-only.
        QString baseTitle;
        bool readOnly = false;
        for (const auto &[r, f] : files) {
            MessageFile mf;
            // An unreadable file is left out instead of ending the listing.
            if (!ReadMessageFile(sub(noteDir, f), mf))
                continue;
            ForumMessage m;
            m.note = note;
            m.response = r;
            // A missing Seq field reads as 0.
            m.seq = mf.field("seq").toLongLong();
            m.author = mf.field("author");
            // A Handle field in the file wins over the handle in the member list.
            m.handle = mf.fields.value(QStringLiteral("handle"), handleOf(m.author));
            m.date = ParseServiceDate(mf.field("date"));
            if (r == 0) {
                baseTitle = mf.field("title");
                readOnly =
                    mf.field("readonly").compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0;
            }
            // Responses sort after the base note, so by the time they are read baseTitle is set
            // and they carry its title.
            m.title = baseTitle.isEmpty() ? mf.field("title") : baseTitle;
            m.readOnly = readOnly;
            m.body = mf.body;
            out.append(m);
        }
    }
    return out;
}

int ServiceStore::postBaseNote(const Forum &forum, const QString &author, const QString &title,
                               bool readOnly, const QStringList &body, const QDateTime &when,
                               QString *error)
{
    const QString root = forumDir(forum);
    int next = 1;
    // The new note number is one past the highest existing directory number, and at least 1; a
    // name that is no number counts as 0.
    for (const QString &d : subDirs(root))
        next = std::max(next, d.toInt() + 1);
    // Uses four digits, zero-padded: note 7 goes into directory 0007.
    const QString noteDir = sub(root, QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0')));
    if (!MakeDir(noteDir)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(noteDir);
        return 0;
    }
    // The running number is taken while the fields are built, so it is used up even when the write
    // fails.
    const bool ok = WriteMessageFile(
        sub(noteDir, QStringLiteral("000.txt")),
        {{QStringLiteral("Seq"), QString::number(nextSeq())},
         {QStringLiteral("Author"), author},
         {QStringLiteral("Date"), ServiceDateText(when)},
         {QStringLiteral("Title"), title},
         {QStringLiteral("ReadOnly"), readOnly ? QStringLiteral("yes") : QStringLiteral("no")}},
        body, error);
    // Returns 0 to report failure; no real note has that number, since numbering starts at 1.
    return ok ? next : 0;
}

int ServiceStore::postResponse(const Forum &forum, int note, const QString &author,
                               const QStringList &body, const QDateTime &when, QString *error)
{
    const QString noteDir =
        sub(forumDir(forum), QStringLiteral("%1").arg(note, 4, 10, QLatin1Char('0')));
    MessageFile base;
    // Note numbers start at 1, and a note without a readable 000.txt takes no responses.
    if (note <= 0 || !ReadMessageFile(sub(noteDir, QStringLiteral("000.txt")), base)) {
        if (error)
            *error = QStringLiteral("no base note %1 in %2").arg(note).arg(forum.code);
        return 0;
    }
    // A read-only base note still takes responses from its own author, compared without regard to
    // case.
    if (base.field("readonly").compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0 &&
        base.field("author").compare(author, Qt::CaseInsensitive) != 0) {
        if (error)
            *error =
                QStringLiteral("base note %1 of %2 takes no responses").arg(note).arg(forum.code);
        return 0;
    }
    int next = 1;
    // Takes one past the highest number before the first dot of any file in the note, and at least
    // 1: with 000.txt and 001.txt present, the next is 2.
    for (const QString &f : filesIn(noteDir))
        next = std::max(next, f.left(f.indexOf(QLatin1Char('.'))).toInt() + 1);
    const bool ok =
        WriteMessageFile(sub(noteDir, QStringLiteral("%1.txt").arg(next, 3, 10, QLatin1Char('0'))),
                         {{QStringLiteral("Seq"), QString::number(nextSeq())},
                          {QStringLiteral("Author"), author},
                          {QStringLiteral("Date"), ServiceDateText(when)}},
                         body, error);
    return ok ? next : 0;
}

QList<Mail> ServiceStore::mailbox(const QString &id) const
{
    QList<Mail> out;
    // Mailboxes are keyed by the lower-cased ID through SafeFileName, as in deliverMail, so the
    // case of the ID does not matter.
    const QString box = sub(sub(m_dir, QStringLiteral("mail")), SafeFileName(id.toLower()));
    for (const QString &f : filesIn(box)) {
        MessageFile mf;
        // Only names ending in lower-case .txt count here, unlike the case-insensitive check for
        // forum notes.
        if (!f.endsWith(QStringLiteral(".txt")) || !ReadMessageFile(sub(box, f), mf))
            continue;
        Mail m;
        m.path = sub(box, f);
        m.seq = mf.field("seq").toLongLong();
        m.from = mf.field("from");
        // Recipients are stored space-separated on one line.
        m.to = mf.field("to").split(QLatin1Char(' '), Qt::SkipEmptyParts);
        m.subject = mf.field("subject");
        m.date = ParseServiceDate(mf.field("date"));
        m.read = ParseServiceDate(mf.field("read"));
        m.body = mf.body;
        out.append(m);
    }
    // Mailbox order follows the running number, not the file name.
    std::sort(out.begin(), out.end(), [](const Mail &a, const Mail &b) { return a.seq < b.seq; });
    return out;
}

static QList<std::pair<QString, QString>> mailFields(const Mail &m)
{
    // Sets the field order of every mail file. An unread mail gets an empty Read value, which
    // ParseServiceDate turns back into an invalid time.
    return {{QStringLiteral("Seq"), QString::number(m.seq)},
            {QStringLiteral("From"), m.from},
            {QStringLiteral("To"), m.to.join(QLatin1Char(' '))},
            {QStringLiteral("Subject"), m.subject},
            {QStringLiteral("Date"), ServiceDateText(m.date)},
            {QStringLiteral("Read"), m.read.isValid() ? ServiceDateText(m.read) : QString()}};
}

bool ServiceStore::markRead(const Mail &mail, const QDateTime &when)
{
    // Rewrites the whole file at mail.path from the Mail's own copy of its fields, adding the new
    // read time.
    Mail m = mail;
    m.read = when;
    return WriteMessageFile(m.path, mailFields(m), m.body);
}

bool ServiceStore::deliverMail(const QString &from, const QStringList &to, const QString &subject,
                               const QStringList &body, const QDateTime &when, QString *error)
{
    // All copies share one running number, which is how sentBy can pair the copies of one mail.
    const qint64 seq = nextSeq();
    QStringList unknown;
    for (const QString &id : to) {
        if (!isMember(id)) {
            unknown.append(id);
            continue;
        }
        Mail m;
        m.seq = seq;
        m.from = from;
        // Each copy keeps the full recipient list, unknown IDs included.
        m.to = to;
        m.subject = subject;
        m.date = when;
        m.body = body;
        // A member flagged autoread shows the mail as read 600 seconds, ten minutes, after it was
        // sent.
        if (memberHas(id, QStringLiteral("autoread")))
            m.read = when.addSecs(600);
        const QString box = sub(sub(m_dir, QStringLiteral("mail")), SafeFileName(id.toLower()));
        MakeDir(sub(m_dir, QStringLiteral("mail")));
        MakeDir(box);
        // Names the file by the running number in six digits, so a recipient listed twice writes
        // the same file twice.
        m.path = sub(box, QStringLiteral("%1.txt").arg(seq, 6, 10, QLatin1Char('0')));
        // The first failed write ends delivery; copies already written stay.
        if (!WriteMessageFile(m.path, mailFields(m), m.body, error))
            return false;
    }
    // A returned-mail notice goes only to a sender who is a member. It is sent from postmast to
    // that sender alone, so the nested call has no unknown recipient and goes no deeper.
    if (!unknown.isEmpty() && isMember(from)) {
        QStringList text{QStringLiteral("次の宛先にはメールを配達できませんでした。"), QString()};
        for (const QString &id : unknown)
            text.append(QStringLiteral("    ") + id);
        text.append(QString());
        text.append(QStringLiteral("件名: ") + subject);
        return deliverMail(QStringLiteral("postmast"), {from},
                           QStringLiteral("配達できなかったメール"), text, when, error);
    }
    return true;
}

QList<Mail> ServiceStore::sentBy(const QString &id) const
{
    QList<Mail> out;
    // Scans every mailbox, since a sent mail exists only as the recipients' copies.
    for (const QString &box : subDirs(sub(m_dir, QStringLiteral("mail")))) {
        for (const Mail &m : mailbox(box)) {
            if (m.from.compare(id, Qt::CaseInsensitive) == 0) {
                Mail copy = m;
                // The mailbox directory name is lower-cased; the matching entry of the To list
                // restores the ID as the sender wrote it.
                QString recipient = box;
                for (const QString &to : m.to) {
                    if (to.compare(box, Qt::CaseInsensitive) == 0)
                        recipient = to;
                }
                copy.to = {recipient};
                out.append(copy);
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Mail &a, const Mail &b) {
        // Sorts by running number, then by recipient. A mail sent to two members gives two entries
        // side by side, one per mailbox.
        return a.seq != b.seq ? a.seq < b.seq : a.to.value(0) < b.to.value(0);
    });
    return out;
}

QList<Notice> ServiceStore::notices() const
{
    QList<Notice> out;
    const QString dir = sub(m_dir, QStringLiteral("info"));
    // Every .txt file under info/ is a notice; the order comes from its Seq field, not its file
    // name.
    for (const QString &f : filesIn(dir)) {
        MessageFile mf;
        if (!f.endsWith(QStringLiteral(".txt")) || !ReadMessageFile(sub(dir, f), mf))
            continue;
        Notice n;
        n.seq = mf.field("seq").toLongLong();
        n.title = mf.field("title");
        n.date = ParseServiceDate(mf.field("date"));
        n.body = mf.body;
        out.append(n);
    }
    std::sort(out.begin(), out.end(),
              [](const Notice &a, const Notice &b) { return a.seq < b.seq; });
    return out;
}

QStringList ServiceStore::profileLines(const QString &id) const
{
    // An unknown ID gives an empty list, which callers take to mean no such member.
    if (!isMember(id))
        return {};
    const QString dir = sub(sub(m_dir, QStringLiteral("members")), SafeFileName(id.toLower()));
    // Line i of proffile.txt holds field i+1.
    const QStringList fields = ReadLines(sub(dir, QStringLiteral("proffile.txt")));
    QSet<int> shown;
    for (const QString &line : ReadLines(sub(dir, QStringLiteral("profshow.txt")))) {
        // A line "n,y" marks field n as shown; any other value or shape hides it.
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() == 2 && f[1].trimmed() == u"y")
            shown.insert(f[0].trimmed().toInt());
    }
    static const char *const captions[] = {
        "名前",     "ふりがな", "ハンドル", "性別",     "生年月日", "職業",    "趣味",
        "使用機種", "郵便番号", "都道府県", "市/区/郡", "所番地",   "電話番号"};
    QStringList out;
    out.append(QStringLiteral("ユーザーID: ") + id);
    for (int i = 0; i < 13; ++i) {
        // Leaves out fields that are hidden or absent from the file; numbering stays fixed to the
        // caption table.
        if (!shown.contains(i + 1) || i >= fields.size())
            continue;
        QString value = fields[i];
        // Index 3 is the sex field: "m" prints one caption and any other value prints the other.
        if (i == 3)
            value = value == u"m" ? QStringLiteral("男性") : QStringLiteral("女性");
        out.append(QString::fromUtf8(captions[i]) + QStringLiteral(": ") + value);
    }
    const QStringList self = ReadLines(sub(dir, QStringLiteral("selfprof.txt")));
    // The self-introduction follows after a blank line and a heading, and only when there is one.
    if (!self.isEmpty()) {
        out.append(QString());
        out.append(QStringLiteral("【自己紹介】"));
        out.append(self);
    }
    return out;
}

bool ServiceStore::storeProfile(const QString &id, const QStringList &proffile,
                                const QStringList &profshow, const QStringList &selfprof)
{
    const QString members = sub(m_dir, QStringLiteral("members"));
    const QString dir = sub(members, SafeFileName(id.toLower()));
    // Creates the members directory before the member's own one.
    if (!MakeDir(members) || !MakeDir(dir))
        return false;
    bool ok = true;
    // An empty list leaves the existing file alone. The write sits before && ok so every file is
    // still written after an earlier failure.
    if (!proffile.isEmpty())
        ok = WriteLines(sub(dir, QStringLiteral("proffile.txt")), proffile) && ok;
    if (!profshow.isEmpty())
        ok = WriteLines(sub(dir, QStringLiteral("profshow.txt")), profshow) && ok;
    if (!selfprof.isEmpty())
        ok = WriteLines(sub(dir, QStringLiteral("selfprof.txt")), selfprof) && ok;
    // A member whose handle changed is listed under the new one.
    if (proffile.size() >= 3 && !proffile[2].trimmed().isEmpty()) {
        // Takes the third profile field as the handle. The member's line is rewritten with it,
        // keeping its flags, or added with no flags when the ID is not listed.
        QStringList lines = ReadLines(sub(m_dir, QStringLiteral("members.txt")));
        bool found = false;
        for (QString &line : lines) {
            const QStringList f = SplitFields(line);
            if (!f.isEmpty() && f[0].compare(id, Qt::CaseInsensitive) == 0) {
                line =
                    RecordWriter().text(f[0]).text(proffile[2].trimmed()).text(f.value(2)).line();
                found = true;
            }
        }
        if (!found)
            lines.append(
                RecordWriter().text(id).text(proffile[2].trimmed()).text(QString()).line());
        ok = WriteLines(sub(m_dir, QStringLiteral("members.txt")), lines) && ok;
        // Drops the cache so the next lookup reads the new handle.
        m_membersLoaded = false;
        m_members.clear();
    }
    return ok;
}

QStringList ServiceStore::libraries() const
{
    return subDirs(sub(m_dir, QStringLiteral("libraries")));
}

static QString libraryDir(const QString &root, const QString &library)
{
    // Passes the library name through SafeFileName, and with it every path built from it.
    return JoinPath(JoinPath(root, QStringLiteral("libraries")), SafeFileName(library));
}

QStringList ServiceStore::libraryInfo(const QString &library) const
{
    return ReadLines(sub(libraryDir(m_dir, library), QStringLiteral("info.txt")));
}

QList<LibraryKind> ServiceStore::libraryKinds(const QString &library) const
{
    QList<LibraryKind> out;
    for (const QString &line :
         ReadLines(sub(libraryDir(m_dir, library), QStringLiteral("kinds.txt")))) {
        const QStringList f = SplitFields(line);
        // A kinds line needs number, code and name, with a positive leading number.
        if (f.size() < 3 || LeadingInteger(f[0]) <= 0)
            continue;
        out.append({int(LeadingInteger(f[0])), f[1], f[2]});
    }
    return out;
}

QList<LibraryFile> ServiceStore::libraryFiles(const QString &library) const
{
    QList<LibraryFile> out;
    const QString dir = libraryDir(m_dir, library);
    for (const QString &line : ReadLines(sub(dir, QStringLiteral("files.txt")))) {
        const QStringList f = SplitFields(line);
        // A file line has eight fields: number, name, type, author, date, access count, kind and
        // description. Shorter lines and lines without a positive number are skipped.
        if (f.size() < 8 || LeadingInteger(f[0]) <= 0)
            continue;
        LibraryFile lf;
        lf.number = int(LeadingInteger(f[0]));
        lf.name = f[1];
        lf.type = f[2];
        lf.author = f[3];
        lf.date = QDate::fromString(f[4], QStringLiteral("yyyy-MM-dd"));
        lf.access = int(LeadingInteger(f[5]));
        lf.kind = f[6];
        lf.description = f[7];
        // Bytes is the size of the stored file, or 0 when it is missing.
        lf.bytes = QFileInfo(libraryFilePath(library, lf.name)).size();
        out.append(lf);
    }
    return out;
}

QString ServiceStore::libraryFilePath(const QString &library, const QString &fileName) const
{
    return sub(sub(libraryDir(m_dir, library), QStringLiteral("files")), SafeFileName(fileName));
}

void ServiceStore::countAccess(const QString &library, int number)
{
    const QString path = sub(libraryDir(m_dir, library), QStringLiteral("files.txt"));
    QStringList lines = ReadLines(path);
    for (QString &line : lines) {
        QStringList f = SplitFields(line);
        // Rebuilds every line with this number with its access count one higher; other lines are
        // written back unchanged.
        if (f.size() >= 8 && LeadingInteger(f[0]) == number) {
            RecordWriter w;
            w.number(number).text(f[1]).text(f[2]).text(f[3]).text(f[4]);
            w.number(LeadingInteger(f[5]) + 1).text(f[6]).text(f[7]);
            line = w.line();
        }
    }
    WriteLines(path, lines);
}

QString ServiceStore::accountPath(const QString &user) const
{
    // Lower-cases the user, so account state does not depend on how the ID is typed.
    return sub(sub(m_dir, QStringLiteral("accounts")),
               SafeFileName(user.toLower()) + QStringLiteral(".ini"));
}

QString ServiceStore::accountValue(const QString &user, const QString &section,
                                   const QString &key) const
{
    return IniFile(accountPath(user)).value(section, key);
}

bool ServiceStore::setAccountValue(const QString &user, const QString &section, const QString &key,
                                   const QString &value)
{
    MakeDir(sub(m_dir, QStringLiteral("accounts")));
    // Loads the existing file first, so keys other than the one set are kept.
    IniFile ini(accountPath(user));
    ini.setPath(accountPath(user));
    ini.setValue(section, key, value);
    return ini.save();
}

qint64 ServiceStore::nextSeq()
{
    const QString path = sub(m_dir, QStringLiteral("service.ini"));
    IniFile ini(path);
    ini.setPath(path);
    // A missing or non-positive NextSeq means the counter has not been kept yet.
    qint64 seq = ini.value(QStringLiteral("Service"), QStringLiteral("NextSeq")).toLongLong();
    if (seq <= 0) {
        // A service seeded by hand: continue after the highest number in use.
        seq = 1;
        // Scans forum messages, notices and mail alike, because they share one numbering.
        for (const Forum &f : forums()) {
            for (const ForumMessage &m : messages(f))
                seq = std::max(seq, m.seq + 1);
        }
        for (const Notice &n : notices())
            seq = std::max(seq, n.seq + 1);
        for (const QString &box : subDirs(sub(m_dir, QStringLiteral("mail")))) {
            for (const Mail &m : mailbox(box))
                seq = std::max(seq, m.seq + 1);
        }
    }
    // Stores the number after the one returned. With no counter and a highest stored seq of 41,
    // the call returns 42 and leaves NextSeq at 43.
    ini.setValue(QStringLiteral("Service"), QStringLiteral("NextSeq"), QString::number(seq + 1));
    ini.save();
    return seq;
}

void ServiceStore::note(const QString &line) const
{
    // Appends one line per call, so earlier entries stay.
    AppendLines(sub(m_dir, QStringLiteral("session.log")), {line});
}

} // namespace nuv::standin

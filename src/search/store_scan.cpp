#include "search/store_scan.h"

#include <QDir>

#include "app/century.h"
#include "app/number_text.h"
#include "forumlog/log_format.h"
#include "mail/info_log.h"
#include "mail/mail_log.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "registry/forum_table.h"

namespace nuv
{
namespace
{

const QString kMailDir = QStringLiteral("mail");
const QString kInfoDir = QStringLiteral("sysinfo");
const QString kStorePattern = QStringLiteral("%*.log");

// One line of a chunk: where it starts, its bytes without the line end, where the next starts.
struct RawLine {
    qint64 offset = 0;
    QByteArrayView bytes;
    qint64 next = 0;
};

QList<RawLine> splitLines(QByteArrayView bytes)
{
    QList<RawLine> lines;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        qsizetype stop = end;
        if (stop > pos && bytes[stop - 1] == '\r')
            --stop;
        lines.append({pos, bytes.sliced(pos, stop - pos), next});
        pos = next;
    }
    return lines;
}

// The searched part of a forum message's header: its title, and the author's ID and handle on
// a line of their own.
QString searchedForumHead(const QString &titleLine, const QString &byteLine)
{
    return TitleOf(titleLine).trimmed() + QLatin1Char('\n') + AuthorIdOf(byteLine).trimmed() +
           QLatin1Char(' ') + ParenTextOf(byteLine);
}

// The searched part of a forum message whose lines are lines[from] up to lines[to]: its
// header's, then the lines of the body.
QString searchedForum(const QStringList &lines, qsizetype from, qsizetype to)
{
    QString out = searchedForumHead(lines.at(from + 2), lines.at(from + 3));
    for (qsizetype i = from + 4; i < to; ++i) {
        out += QLatin1Char('\n');
        out += lines.at(i);
    }
    return out;
}

// The searched part of a mail's or notice's lines: what a header line tells, the other lines
// as they are; the header's fixed words and the lines of no interest are left out.
QString searchedItem(const QStringList &lines, qsizetype from, qsizetype to)
{
    QString out;
    bool first = true;
    auto add = [&](const QString &t) {
        if (!first)
            out += QLatin1Char('\n');
        first = false;
        out += t;
    };
    for (qsizetype i = from; i < to; ++i) {
        const QString &line = lines.at(i);
        const QString head = line.trimmed();
        if (head.startsWith(QLatin1String("Subject:")))
            add(MailSubjectOf(line).trimmed());
        else if (head.startsWith(QLatin1String("Title:")))
            add(InfoTitleOf(line).trimmed());
        else if (head.startsWith(QLatin1String("From:")))
            add(MailSenderId(line).trimmed() + QLatin1Char(' ') + MailSenderName(line).trimmed());
        else if (!head.startsWith(QLatin1String("To:")) &&
                 !head.startsWith(QLatin1String("Date:")) &&
                 !(head.startsWith(QLatin1String("Bytes:")) &&
                   head.contains(QLatin1String("Date:"))))
            add(line);
    }
    return out;
}

// Every CR LF made an LF, in place (as replace() would, without its search).
void dropCrBeforeLf(QString &text)
{
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *const end = begin + text.size();
    char16_t *o = begin;
    for (const char16_t *p = begin; p < end; ++p)
        if (*p != u'\r' || p + 1 == end || p[1] != u'\n')
            *o++ = *p;
    text.truncate(o - begin);
}

// Whether a line holds nothing but blanks; decoded only when it holds more than ASCII.
bool isBlank(QByteArrayView line)
{
    for (char c : line) {
        const auto b = quint8(c);
        if (b >= 0x80)
            return DecodeAnsi(line).trimmed().isEmpty();
        if (b != ' ' && (b < '\t' || b > '\r'))
            return false;
    }
    return true;
}

// The end of a message that runs up to `next`: its trailing empty lines belong to nobody.
qsizetype trimmedEnd(const QList<RawLine> &raw, qsizetype from, qsizetype next)
{
    while (next > from + 1 && isBlank(raw.at(next - 1).bytes))
        --next;
    return next;
}

QString iso(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return {};
    if (year < 0 || year > 9999)
        return {};
    // Written digit by digit: every message has a date, and arg() is slow at this count.
    const char text[] = {char('0' + year / 1000),
                         char('0' + year / 100 % 10),
                         char('0' + year / 10 % 10),
                         char('0' + year % 10),
                         '-',
                         char('0' + month / 10),
                         char('0' + month % 10),
                         '-',
                         char('0' + day / 10),
                         char('0' + day % 10)};
    return QString::fromLatin1(text, sizeof text);
}

// The date after "Date:" in a mail or notice: YY/MM/DD as the service writes it (a four-digit
// year, or a first number above 12, also read as the year); empty when there is none.
QString isoDateAfterDateWord(const QString &line)
{
    const qsizetype at = line.indexOf(QLatin1String("Date:"));
    if (at < 0)
        return {};
    QList<int> numbers;
    QList<int> widths;
    int value = -1;
    int width = 0;
    for (qsizetype i = at + 5; i < line.size() && numbers.size() < 3; ++i) {
        const QChar c = line.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            value = (value < 0 ? 0 : value * 10) + (c.unicode() - '0');
            ++width;
        } else if (value >= 0) {
            numbers << value;
            widths << width;
            value = -1;
            width = 0;
            if (c != QLatin1Char('/') && c != QLatin1Char('-') && numbers.size() < 3)
                break;
        } else if (!c.isSpace()) {
            break;
        }
    }
    if (value >= 0 && numbers.size() < 3) {
        numbers << value;
        widths << width;
    }
    if (numbers.size() < 3)
        return {};
    if (widths.at(0) == 4)
        return iso(numbers.at(0), numbers.at(1), numbers.at(2));
    if (numbers.at(0) > 12 || numbers.at(2) <= 12)
        return iso(FullYear(numbers.at(0)), numbers.at(1), numbers.at(2));
    return iso(FullYear(numbers.at(2)), numbers.at(0), numbers.at(1));
}

// The first day of the month a monthly log's name gives: "%YY-MM.log" or "%NNNYYMM.log".
QString monthOfLogName(const QString &relPath)
{
    QString name = relPath.mid(relPath.lastIndexOf(QLatin1Char('/')) + 1);
    name.chop(4);
    name.remove(QLatin1Char('-'));
    const int key = YearMonthKeyOf(QStringView(name).right(4));
    if (key < 0)
        return {};
    return iso(key / 100, key % 100, 1);
}

// Only the lines of the headers are decoded one by one; a body is decoded in one piece.
void scanForum(const QString &relPath, QByteArrayView bytes, const QList<RawLine> &raw, qint64 base,
               qint64 firstLine, const std::function<void(StoredMessage &&)> &out)
{
    QList<qsizetype> starts;
    QList<HeaderWindow> headers;
    for (qsizetype i = 0; i + 3 < raw.size(); ++i) {
        // The rule wants the first line to start so; the bytes tell it before any decoding.
        if (!raw.at(i).bytes.startsWith(" Note"))
            continue;
        HeaderWindow w;
        for (qsizetype j = i; j < i + 4; ++j)
            w.push(DecodeAnsi(raw.at(j).bytes));
        if (IsHeader(w)) {
            starts << i;
            headers << w;
        }
    }
    const QString month = monthOfLogName(relPath);
    StoredMessage note;
    for (qsizetype k = 0; k < starts.size(); ++k) {
        const qsizetype from = starts.at(k);
        const qsizetype next = k + 1 < starts.size() ? starts.at(k + 1) : raw.size();
        const qsizetype to = trimmedEnd(raw, from, next);
        const HeaderWindow &w = headers.at(k);
        if (k == 0 || w.l1 != headers.at(k - 1).l1) {
            // The messages of a note share their first line.
            note.forumCode = ForumCodeOf(w.l1);
            note.source = ForumTitleOf(w.l1, note.forumCode).trimmed();
            if (note.source.isEmpty())
                note.source = note.forumCode;
            note.note = NoteNumberOf(w.l1);
        }
        StoredMessage m;
        m.kind = StoreKind::Forum;
        m.forumCode = note.forumCode;
        m.source = note.source;
        m.note = note.note;
        m.response = int(LeadingWhole(ResponseNumberOf(w.l2)));
        m.date = IsoDateOfHeader(HeaderDateOf(w.l4));
        if (m.date.isEmpty())
            m.date = month;
        m.authorId = AuthorIdOf(w.l4).trimmed();
        m.handle = ParenTextOf(w.l4).trimmed();
        m.title = TitleOf(w.l3).trimmed();
        m.line = firstLine + from + 1;
        m.offset = base + raw.at(from).offset;
        m.length = raw.at(to - 1).next - raw.at(from).offset;
        m.searched = searchedForumHead(w.l3, w.l4);
        if (to > from + 4) {
            // The body's lines as the line split gives them: a CR only goes with its LF.
            const qsizetype at = raw.at(from + 4).offset;
            QString body = DecodeAnsi(
                bytes.sliced(at, raw.at(to - 1).offset + raw.at(to - 1).bytes.size() - at));
            dropCrBeforeLf(body);
            m.searched += QLatin1Char('\n');
            m.searched += body;
        }
        out(std::move(m));
    }
}

void scanItems(StoreKind kind, const QString &relPath, const QList<RawLine> &raw,
               const QStringList &lines, qint64 base, ScanState &state,
               const std::function<void(StoredMessage &&)> &out)
{
    const bool mail = kind == StoreKind::Mail;
    QList<qsizetype> starts;
    QString l0, l1, l2, l3;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        l3 = lines.at(i);
        const bool header = mail ? IsMailHeader(l1, l2, l3) : IsInfoHeader(l0, l1);
        if (header)
            starts << std::max<qsizetype>(0, i - (mail ? 2 : 3));
        l0 = std::move(l1);
        l1 = std::move(l2);
        l2 = std::move(l3);
    }
    const QString month = monthOfLogName(relPath);
    for (qsizetype k = 0; k < starts.size(); ++k) {
        const qsizetype from = starts.at(k);
        const qsizetype next = k + 1 < starts.size() ? starts.at(k + 1) : lines.size();
        const qsizetype to = trimmedEnd(raw, from, next);
        StoredMessage m;
        m.kind = kind;
        m.source = mail ? QStringLiteral("電子メール") : QStringLiteral("インフォメーション");
        m.response = ++state.items;
        for (qsizetype i = from; i < to; ++i) {
            const QString &line = lines.at(i);
            if (m.title.isEmpty())
                m.title = (mail ? MailSubjectOf(line) : InfoTitleOf(line)).trimmed();
            if (m.date.isEmpty())
                m.date = isoDateAfterDateWord(line);
            if (mail && m.authorId.isEmpty() && line.contains(QLatin1String("From:"))) {
                m.authorId = MailSenderId(line).trimmed();
                m.handle = MailSenderName(line).trimmed();
            }
        }
        if (m.date.isEmpty())
            m.date = month;
        m.line = state.lines + from + 1;
        m.offset = base + raw.at(from).offset;
        m.length = raw.at(to - 1).next - raw.at(from).offset;
        m.searched = searchedItem(lines, from, to);
        out(std::move(m));
    }
}

} // namespace

QString StoreKindWord(StoreKind kind)
{
    switch (kind) {
    case StoreKind::Forum:
        return QStringLiteral("forum");
    case StoreKind::Mail:
        return QStringLiteral("mail");
    case StoreKind::Info:
        return QStringLiteral("info");
    }
    return {};
}

std::optional<StoreKind> StoreKindOfWord(const QString &word)
{
    for (StoreKind k : {StoreKind::Forum, StoreKind::Mail, StoreKind::Info})
        if (StoreKindWord(k) == word)
            return k;
    return std::nullopt;
}

bool IsForumDirectory(const QString &name)
{
    // The same folders the old-log handling passes over: none of them holds note logs.
    static const QStringList others{kMailDir, kInfoDir, QStringLiteral("profile"),
                                    QStringLiteral("comment"), QStringLiteral("nuvlib")};
    return !name.isEmpty() && !others.contains(name.toLower());
}

QList<StoreFile> ListStoreFiles(const QString &programDir)
{
    QList<StoreFile> files;
    const QStringList dirs =
        QDir(programDir)
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString &dir : dirs) {
        std::optional<StoreKind> kind;
        if (dir == kMailDir)
            kind = StoreKind::Mail;
        else if (dir == kInfoDir)
            kind = StoreKind::Info;
        else if (IsForumDirectory(dir))
            kind = StoreKind::Forum;
        if (!kind)
            continue;
        for (const QString &f : FindFiles(JoinPath(programDir, dir), kStorePattern))
            files.append({dir + QLatin1Char('/') + f, *kind});
    }
    return files;
}

std::optional<StoreKind> StoreKindOf(const QString &relPath)
{
    const QStringList parts = relPath.split(QLatin1Char('/'));
    if (parts.size() != 2 || !parts.at(1).startsWith(QLatin1Char('%')) ||
        !parts.at(1).endsWith(QLatin1String(".log"), Qt::CaseInsensitive))
        return std::nullopt;
    if (parts.at(0) == kMailDir)
        return StoreKind::Mail;
    if (parts.at(0) == kInfoDir)
        return StoreKind::Info;
    if (IsForumDirectory(parts.at(0)))
        return StoreKind::Forum;
    return std::nullopt;
}

QString IsoDateOfHeader(const QString &mmddyy)
{
    if (mmddyy.size() != 8 || mmddyy.at(2) != QLatin1Char('/') || mmddyy.at(5) != QLatin1Char('/'))
        return {};
    bool okM = false, okD = false, okY = false;
    const int m = mmddyy.mid(0, 2).toInt(&okM);
    const int d = mmddyy.mid(3, 2).toInt(&okD);
    const int y = mmddyy.mid(6, 2).toInt(&okY);
    if (!okM || !okD || !okY)
        return {};
    return iso(FullYear(y), m, d);
}

QString SearchedTextOf(StoreKind kind, const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (kind == StoreKind::Forum && lines.size() >= 4)
        return searchedForum(lines, 0, lines.size());
    return searchedItem(lines, 0, lines.size());
}

QString MessageTextOf(QByteArrayView bytes)
{
    QString text;
    bool first = true;
    for (const RawLine &l : splitLines(bytes)) {
        if (!first)
            text += QLatin1Char('\n');
        first = false;
        text += DecodeAnsi(l.bytes);
    }
    return text;
}

void ScanStoreBytes(StoreKind kind, const QString &relPath, QByteArrayView bytes, qint64 base,
                    ScanState &state, const std::function<void(StoredMessage &&)> &out)
{
    const QList<RawLine> raw = splitLines(bytes);
    if (kind == StoreKind::Forum) {
        scanForum(relPath, bytes, raw, base, state.lines, out);
    } else {
        QStringList lines;
        lines.reserve(raw.size());
        for (const RawLine &l : raw)
            lines.append(DecodeAnsi(l.bytes));
        scanItems(kind, relPath, raw, lines, base, state, out);
    }
    state.lines += raw.size();
}

} // namespace nuv

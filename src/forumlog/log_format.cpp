/*
 * Recognises and reads the headers of captured forum logs. A four-line window is tested either by
 * the fixed rule or by the rule the user sets in AppSettings. LineCheckPrefilter runs the settings
 * rule on raw bytes before any line is decoded. The field readers cut values at fixed columns or
 * after marker texts. IndexListingScanner uses the INDEX helpers to follow listings one line
 * behind the input.
 */
#include "forumlog/log_format.h"

#include <cmath>

#include "app/app_settings.h"
#include "app/number_text.h"
#include "platform/text_codec.h"
#include "registry/forum_table.h"

namespace nuv
{
namespace
{

bool fixedRule(const QString &l1, const QString &l2, const QString &l3, const QString &l4)
{
    return l1.startsWith(QLatin1String(" Note")) && l1.contains(QLatin1Char('(')) &&
           l1.contains(QLatin1Char(')')) && l2.startsWith(QLatin1String("[ ")) &&
           l3.startsWith(QLatin1String("Title:")) && l4.startsWith(QLatin1String("Bytes:")) &&
           l4.contains(QLatin1Char('(')) && l4.contains(QLatin1Char(')')) &&
           l4.contains(QLatin1String("Author:")) && l4.contains(QLatin1String("Date :"));
}

// A line whose flag is not 1 is not tested and passes. An empty head or an empty check text is
// skipped rather than required.
bool lineCheck(const QString &line, int flag, const QString &head,
               std::initializer_list<const QString *> checks)
{
    if (flag != 1)
        return true;
    if (!head.isEmpty() && !line.startsWith(head))
        return false;
    for (const QString *c : checks) {
        if (!c->isEmpty() && !line.contains(*c))
            return false;
    }
    return true;
}

int wholeNumberAt(const QString &line, qsizetype from, qsizetype count)
{
    // from is capped at the line's length so mid never starts past the end. count limits how many
    // characters the number is read from.
    const double v = LeadingNumber(QStringView(line).mid(std::min(from, line.size()), count));
    const double r = std::nearbyint(v);
    // The rounded value is clamped to the 16-bit signed range, so 40000 gives 32767.
    if (r > 32767)
        return 32767;
    if (r < -32768)
        return -32768;
    return static_cast<int>(r);
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Strips only spaces, not tabs or other whitespace.
QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

qsizetype titleStart(const QString &noteLine)
{
    // A note number of one or two digits ends before column 9, three digits fill column 9,
    // four fill columns 9 and 10.
    const bool d9 = noteLine.size() > 8 && isAsciiDigit(noteLine[8]);
    const bool d10 = noteLine.size() > 9 && isAsciiDigit(noteLine[9]);
    if (!d9)
        return 8;
    return d10 ? 10 : 9;
}

} // namespace

QString IsMessageHeader(const QString &l1, const QString &l2, const QString &l3, const QString &l4)
{
    return fixedRule(l1, l2, l3, l4) ? kOn : kOff;
}

QString IsMessageHeader(const HeaderWindow &w)
{
    return IsMessageHeader(w.l1, w.l2, w.l3, w.l4);
}

bool IsHeader(const HeaderWindow &w)
{
    return fixedRule(w.l1, w.l2, w.l3, w.l4);
}

QString PassesLineChecks(const AppSettings &s, const QString &l1, const QString &l2,
                         const QString &l3, const QString &l4)
{
    // Lines are tested in order, and the first failing line ends the test.
    const bool ok =
        lineCheck(l1, s.line1check, s.line1leftcheck, {&s.line1check1, &s.line1check2}) &&
        lineCheck(l2, s.line2check, s.line2leftcheck, {&s.line2check1, &s.line2check2}) &&
        lineCheck(l3, s.line3check, s.line3leftcheck, {&s.line3check1, &s.line3check2}) &&
        lineCheck(l4, s.line4check, s.line4leftcheck,
                  {&s.line4check1, &s.line4check2, &s.line4check3, &s.line4check4});
    return ok ? kOn : kOff;
}

QString PassesLineChecks(const AppSettings &s, const HeaderWindow &w)
{
    return PassesLineChecks(s, w.l1, w.l2, w.l3, w.l4);
}

LineCheckPrefilter::LineCheckPrefilter(const AppSettings &s)
{
    // The same settings, line for line, as PassesLineChecks reads them.
    auto set = [](Line &rule, int flag, const QString &head,
                  std::initializer_list<const QString *> checks) {
        // The flags and texts are mirrored from lineCheck: only flag 1 is tested, and empty check
        // texts are dropped. The texts are kept as encoded bytes so raw lines can be matched.
        rule.tested = flag == 1;
        rule.head = EncodeAnsi(head);
        for (const QString *c : checks) {
            if (!c->isEmpty())
                rule.texts.append(EncodeAnsi(*c));
        }
    };
    set(m_lines[0], s.line1check, s.line1leftcheck, {&s.line1check1, &s.line1check2});
    set(m_lines[1], s.line2check, s.line2leftcheck, {&s.line2check1, &s.line2check2});
    set(m_lines[2], s.line3check, s.line3leftcheck, {&s.line3check1, &s.line3check2});
    set(m_lines[3], s.line4check, s.line4leftcheck,
        {&s.line4check1, &s.line4check2, &s.line4check3, &s.line4check4});
}

bool LineCheckPrefilter::linePasses(const Line &rule, QByteArrayView line)
{
    // A decoded line that starts with (or holds) a text has that text's bytes at the same
    // place, so failing here means failing the rule.
    if (!rule.tested)
        return true;
    if (!line.startsWith(rule.head))
        return false;
    for (const QByteArray &t : rule.texts) {
        if (!line.contains(t))
            return false;
    }
    return true;
}

bool LineCheckPrefilter::mayPass(QByteArrayView l1, QByteArrayView l2, QByteArrayView l3,
                                 QByteArrayView l4) const
{
    return linePasses(m_lines[3], l4) && linePasses(m_lines[0], l1) && linePasses(m_lines[1], l2) &&
           linePasses(m_lines[2], l3);
}

int NoteNumberOf(const QString &line)
{
    // Reads up to four characters from column 7. When that gives 0, it retries with three and then
    // two characters, so a shorter number followed by other text can still be read.
    int n = wholeNumberAt(line, 6, 4);
    if (n == 0)
        n = wholeNumberAt(line, 6, 3);
    if (n == 0)
        n = wholeNumberAt(line, 6, 2);
    return n;
}

QString ResponseNumberOf(const QString &kindLine)
{
    const QLatin1String marker("[ RESPONSE:");
    const qsizetype r = kindLine.indexOf(marker);
    // "of" is searched from the start of the line. If it is found at or before the end of the
    // marker, the result is an empty text, not "0".
    const qsizetype of = kindLine.indexOf(QLatin1String("of"));
    if (r < 0 || of < 0)
        return QStringLiteral("0");
    const qsizetype from = r + marker.size();
    return of > from ? kindLine.mid(from, of - from) : QString();
}

QString IsBaseNoteLine(const QString &kindLine)
{
    // The start is capped at the line's length. A line shorter than 10 characters compares a
    // shorter slice and gives "off".
    return QStringView(kindLine).mid(std::min<qsizetype>(2, kindLine.size()), 8) ==
                   QLatin1String("BASENOTE")
               ? kOn
               : kOff;
}

QString TitleOf(const QString &titleLine)
{
    const qsizetype p = titleLine.indexOf(QLatin1String("Title:"));
    return p < 0 ? QString() : titleLine.mid(p + 6);
}

qint64 ByteCountOf(const QString &byteLine)
{
    if (!byteLine.startsWith(QLatin1String("Bytes:")))
        return 0;
    // The number runs from column 8 up to the next blank searched from there. A blank right at
    // column 8, or no blank at all, gives 0.
    const qsizetype blank = byteLine.indexOf(QLatin1Char(' '), 7);
    if (blank <= 7)
        return 0;
    return static_cast<qint64>(
        std::nearbyint(LeadingNumber(QStringView(byteLine).mid(7, blank - 7))));
}

QString AuthorIdOf(const QString &byteLine)
{
    const qsizetype p = byteLine.indexOf(QLatin1String("Author:"));
    // mid takes fewer than 8 characters when the line ends sooner.
    return p < 0 ? QString() : byteLine.mid(p + 7, 8);
}

QString ParenTextOf(const QString &line)
{
    const qsizetype p = line.indexOf(QLatin1Char('('));
    const qsizetype q = line.indexOf(QLatin1Char(')'));
    if (p < 0 || q < p + 2)
        return {};
    return line.mid(p + 1, q - p - 1);
}

QString HeaderDateOf(const QString &byteLine)
{
    const qsizetype p = byteLine.indexOf(QLatin1String("Date :"));
    if (p < 0)
        return {};
    // Takes 8 characters starting 15 after the start of "Date :". It is empty when the line ends
    // at or before that column.
    return p + 15 < byteLine.size() ? byteLine.mid(p + 15, 8) : QString();
}

QString DateSortKey(const QString &date)
{
    if (date.contains(QLatin1Char('-')))
        return date;
    // MM/DD/YY is rearranged as year, month, day: 12/31/99 gives 99-12-31.
    return date.right(2) + QLatin1Char('-') + date.left(2) + QLatin1Char('-') + date.mid(3, 2);
}

QString ForumTitleOf(const QString &noteLine, const QString &code)
{
    const qsizetype start = titleStart(noteLine);
    // The end is "(" directly followed by the code. Without it, the title runs to the end of the
    // line. If it is found at or before the title's start, the title is empty.
    const qsizetype end = noteLine.indexOf(QLatin1Char('(') + code);
    if (end < 0)
        return trimBlanks(noteLine.mid(start));
    return end > start ? trimBlanks(noteLine.mid(start, end - start)) : QString();
}

QString ForumTitleToFirstParen(const QString &noteLine)
{
    const qsizetype start = titleStart(noteLine);
    const qsizetype end = noteLine.indexOf(QLatin1Char('('));
    if (end < 0)
        return trimBlanks(noteLine.mid(start));
    return end > start ? trimBlanks(noteLine.mid(start, end - start)) : QString();
}

QString HeaderDateFromIso(const QString &yyyyMmDd)
{
    // Characters 6-7 give the month, 9-10 the day and 3-4 the year's last two digits.
    return yyyyMmDd.mid(5, 2) + QLatin1Char('/') + yyyyMmDd.mid(8, 2) + QLatin1Char('/') +
           yyyyMmDd.mid(2, 2);
}

bool IsIndexTitleLine(const QString &line)
{
    return line.contains(QLatin1String("[ INDEX ]")) && line.contains(QLatin1Char('(')) &&
           line.contains(QLatin1Char(')'));
}

bool IsIndexColumnLine(const QString &line)
{
    return line.contains(kIndexColumnLine);
}

bool IsIndexEndLine(const QString &line)
{
    return line.contains(QLatin1String("** End **"));
}

QString IndexForumNameOf(const QString &titleLine, const QString &code)
{
    const qsizetype end = titleLine.indexOf(QLatin1Char('(') + code);
    // A match before column 11 gives an empty name. The name is not trimmed.
    if (end < 10)
        return {};
    return titleLine.mid(10, end - 10);
}

bool ParseIndexRow(const QString &line, IndexRow &row)
{
    // The column line and any line of 23 characters or fewer are never rows. The size test keeps
    // mid(22) from being empty.
    if (IsIndexColumnLine(line) || line.size() <= 23)
        return false;
    const int n = wholeNumberAt(line, 6, 3);
    if (n <= 0)
        return false;
    row.number = n;
    row.creator = line.mid(10, 8);
    row.title = line.mid(22);
    return true;
}

IndexListingScanner::Event IndexListingScanner::feed(const QString &line)
{
    Event e;
    // The event always describes the previous line. For Start, this is the title line itself.
    e.line = m_prev;
    // A listing starts when a column line follows a title line. On the next feed the column line
    // is m_prev, so it reports Other rather than Row.
    if (IsIndexColumnLine(line) && IsIndexTitleLine(m_prev)) {
        e.kind = Kind::Start;
        e.code = ForumCodeOf(m_prev);
        e.name = IndexForumNameOf(m_prev, e.code);
        m_on = true;
    } else if (IsIndexEndLine(m_prev)) {
        e.kind = Kind::End;
        m_on = false;
    } else if (m_on && !IsIndexColumnLine(m_prev)) {
        e.kind = Kind::Row;
        e.validRow = ParseIndexRow(m_prev, e.row);
    }
    m_prev = line;
    return e;
}

} // namespace nuv

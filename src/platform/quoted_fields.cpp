/*
 * Reads and writes records of comma-separated fields under the rules the header gives, and checks
 * whole files of such records. FieldReader takes lines from a LineReader or from an in-memory list
 * and hands out one field per call. It keeps its place in the current line, so one record's fields
 * may come from several lines; SplitFields runs it over a single line. RecordWriter builds a line
 * field by field, and RecordFileDamage splits each stored line with SplitFields for the caller's
 * check.
 */
#include "platform/quoted_fields.h"

#include <QFile>
#include <QRegularExpression>

#include "platform/text_codec.h"

namespace nuv
{

FieldReader::FieldReader(QStringList lines) : m_lines(std::move(lines)), m_fromMemory(true)
{
}

bool FieldReader::open(const QString &path)
{
    // The place inside any earlier line is dropped, so the first read starts on the new file's
    // first line.
    m_fromMemory = false;
    m_haveLine = false;
    m_lineDone = false;
    return m_reader.open(path);
}

bool FieldReader::isOpen() const
{
    return m_fromMemory || m_reader.isOpen();
}

bool FieldReader::fillLine()
{
    // The current line is kept while it still has fields; the next line is fetched only after its
    // last field has been read.
    if (m_haveLine && !m_lineDone)
        return true;
    m_haveLine = false;
    m_lineDone = false;
    if (m_fromMemory) {
        if (m_nextLine >= m_lines.size())
            return false;
        m_line = m_lines.at(m_nextLine++);
    } else if (!m_reader.readLine(m_line)) {
        return false;
    }
    m_pos = 0;
    m_haveLine = true;
    return true;
}

bool FieldReader::atEnd()
{
    if (m_haveLine && !m_lineDone)
        return false;
    if (m_fromMemory)
        return m_nextLine >= m_lines.size();
    return m_reader.atEnd();
}

void FieldReader::skipLine()
{
    m_haveLine = false;
    m_lineDone = false;
}

QString FieldReader::readText()
{
    if (!fillLine())
        return {};
    const QString &s = m_line;
    const qsizetype n = s.size();
    qsizetype i = m_pos;
    while (i < n && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    QString field;
    // Trace of the line "ab"x,12 , where successive calls give ab (the x dropped), then 12 (its
    // trailing blank cut), then an empty field, because a comma at the very end leaves one more
    // field.
    if (i < n && s[i] == QLatin1Char('"')) {
        const qsizetype close = s.indexOf(QLatin1Char('"'), i + 1);
        // An unclosed quote takes the rest of the line as the field.
        if (close < 0) {
            field = s.mid(i + 1);
            i = n;
        } else {
            field = s.mid(i + 1, close - i - 1);
            i = close + 1;
            while (i < n && s[i] != QLatin1Char(','))
                ++i; // dropped: whatever follows the closing quote
        }
    } else {
        const qsizetype comma = s.indexOf(QLatin1Char(','), i);
        const qsizetype end = comma < 0 ? n : comma;
        field = s.mid(i, end - i);
        while (!field.isEmpty() &&
               (field.back() == QLatin1Char(' ') || field.back() == QLatin1Char('\t')))
            field.chop(1);
        // Only an unquoted field loses its #...#: a quoted "#x#" keeps both signs, and a lone #
        // stays because two characters are needed.
        if (field.size() >= 2 && field.front() == QLatin1Char('#') &&
            field.back() == QLatin1Char('#'))
            field = field.mid(1, field.size() - 2);
        i = end;
    }
    if (i < n) {
        m_pos = i + 1; // past the comma
    } else {
        m_pos = n;
        // Marks the line as spent, so that the next readText and atEnd move on to the following
        // line.
        m_lineDone = true;
    }
    return field;
}

qint64 FieldReader::readNumber()
{
    return LeadingInteger(readText());
}

QStringList SplitFields(const QString &line)
{
    // An empty line yields one empty field, because atEnd stays false until that line has been
    // read.
    FieldReader r(QStringList{line});
    QStringList out;
    while (!r.atEnd())
        out.append(r.readText());
    return out;
}

RecordWriter &RecordWriter::text(QString value)
{
    // No field may hold a double quote: it would end the field early.
    value.replace(QLatin1Char('"'), QLatin1Char(' '));
    m_fields.append(QLatin1Char('"') + value + QLatin1Char('"'));
    return *this;
}

RecordWriter &RecordWriter::number(qint64 value)
{
    m_fields.append(QString::number(value));
    return *this;
}

RecordWriter &RecordWriter::date(const QString &yyyyMmDd)
{
    m_fields.append(QLatin1Char('#') + yyyyMmDd + QLatin1Char('#'));
    return *this;
}

QString RecordFileDamage(
    const QString &path,
    const std::function<QString(qsizetype lineNo, const QStringList &fields)> &rowProblem)
{
    QFile f(path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("読み込めません（%1）").arg(f.errorString());
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return QStringLiteral("読み込めません（%1）").arg(f.errorString());
    if (bytes.isEmpty())
        return rowProblem(0, {});
    // Every writer ends each record with its line end and each record with a quoted text, and
    // an append first puts back a line end that a half-written file lost: a last line without
    // one is whole only when it ends its last field.
    if (!bytes.endsWith('\n') && !bytes.endsWith('"'))
        return QStringLiteral("最後の行が途中で切れています");
    qsizetype lineNo = 0;
    QByteArrayView rest(bytes);
    while (!rest.isEmpty()) {
        const qsizetype lf = rest.indexOf('\n');
        QByteArrayView line = lf < 0 ? rest : rest.first(lf);
        rest = lf < 0 ? QByteArrayView() : rest.sliced(lf + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        ++lineNo;
        // Each line is decoded from the code page before it is split.
        const QString problem = rowProblem(lineNo, SplitFields(DecodeAnsi(line)));
        if (!problem.isEmpty())
            return QStringLiteral("%1行目: %2").arg(lineNo).arg(problem);
    }
    return {};
}

QString FieldCountProblem(qsizetype wanted, qsizetype found)
{
    return QStringLiteral("項目が%1個あるはずのところ%2個です").arg(wanted).arg(found);
}

bool IsWholeNumberField(const QString &field, qint64 lo, qint64 hi)
{
    // Only spaces may surround the digits, not tabs, and the only sign allowed is a minus, unlike
    // in LeadingInteger; at most eighteen digits.
    static const QRegularExpression re(QStringLiteral("^ *-?[0-9]{1,18} *$"));
    if (!re.match(field).hasMatch())
        return false;
    const qint64 v = LeadingInteger(field);
    return v >= lo && v <= hi;
}

qint64 LeadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Digits that come after the value reaches 10^17 are consumed but not added, so the value
        // never goes past eighteen nines and cannot overflow; "12abc" gives 12, and "abc" gives 0.
        if (value < 100000000000000000LL)
            value = value * 10 + (text[i].unicode() - '0');
    }
    return negative ? -value : value;
}

} // namespace nuv

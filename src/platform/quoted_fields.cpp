#include "platform/quoted_fields.h"

namespace nuv
{

FieldReader::FieldReader(QStringList lines) : m_lines(std::move(lines)), m_fromMemory(true)
{
}

bool FieldReader::open(const QString &path)
{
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
    if (i < n && s[i] == QLatin1Char('"')) {
        const qsizetype close = s.indexOf(QLatin1Char('"'), i + 1);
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
        if (field.size() >= 2 && field.front() == QLatin1Char('#') &&
            field.back() == QLatin1Char('#'))
            field = field.mid(1, field.size() - 2);
        i = end;
    }
    if (i < n) {
        m_pos = i + 1; // past the comma
    } else {
        m_pos = n;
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
        if (value < 100000000000000000LL)
            value = value * 10 + (text[i].unicode() - '0');
    }
    return negative ? -value : value;
}

} // namespace nuv

/*
 * Keeps the file as its raw lines, so a save writes back every line that was not set. Each lookup
 * rescans the lines from the top and tracks whether the current line lies inside the wanted
 * section. setValue either rewrites the one line holding the key or inserts a single new line, and
 * section and key names are compared without regard to case.
 */
#include "ini_file.h"

#include "platform/line_file.h"

namespace nuv::standin
{

namespace
{

// The section name of a "[name]" line, or a null string for any other line.
QString sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool keyOf(const QString &line, QString &key, QString &value)
{
    // Only the first '=' splits the line, so a value may hold more of them. A line with no '=' or
    // starting with '=' is not a pair, and "a = b" gives key "a" and value "b".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return !key.isEmpty();
}

} // namespace

bool IniFile::load(const QString &path)
{
    m_path = path;
    m_lines.clear();
    return ReadLines(path, m_lines);
}

bool IniFile::save(QString *error) const
{
    return WriteLines(m_path, m_lines, error);
}

bool IniFile::hasSection(const QString &section) const
{
    for (const QString &line : m_lines) {
        if (sectionOf(line).compare(section, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

qsizetype IniFile::findKey(const QString &section, const QString &key) const
{
    // With an empty section name, keys before the first header match. A later header with the same
    // name is entered again, and the first match wins.
    bool inside = section.isEmpty();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString name = sectionOf(m_lines[i]);
        if (!name.isNull()) {
            inside = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString k, v;
        if (inside && keyOf(m_lines[i], k, v) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    const qsizetype i = findKey(section, key);
    // The fallback is used only when the key is absent; a key written with an empty value returns
    // empty.
    if (i < 0)
        return fallback;
    QString k, v;
    keyOf(m_lines[i], k, v);
    return v;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // The rewritten line takes the caller's key spelling and drops any spaces the old line had
    // around '='.
    const QString line = key + QLatin1Char('=') + value;
    const qsizetype i = findKey(section, key);
    if (i >= 0) {
        m_lines[i] = line;
        return;
    }
    // Append at the end of the section, or start the section at the end of the file.
    qsizetype insertAt = -1;
    // insertAt follows the last non-blank line of the first matching section. For "[A]", "x=1",
    // "", "[B]" it is 2, so the new key lands before the blank line that separates the sections.
    bool inside = false;
    for (qsizetype j = 0; j < m_lines.size(); ++j) {
        const QString name = sectionOf(m_lines[j]);
        if (!name.isNull()) {
            if (inside)
                break;
            inside = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inside)
                insertAt = j + 1;
            continue;
        }
        if (inside && !m_lines[j].trimmed().isEmpty())
            insertAt = j + 1;
    }
    if (insertAt < 0) {
        // A blank separator is added only when the file does not already end in a blank line.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        m_lines.append(line);
    } else {
        m_lines.insert(insertAt, line);
    }
}

QList<std::pair<QString, QString>> IniFile::section(const QString &section) const
{
    QList<std::pair<QString, QString>> out;
    bool inside = false;
    // Pairs from every header of the same name are merged in file order.
    for (const QString &line : m_lines) {
        const QString name = sectionOf(line);
        if (!name.isNull()) {
            inside = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString k, v;
        if (inside && keyOf(line, k, v))
            out.append({k, v});
    }
    return out;
}

QString IniFile::firstValueAnywhere(const QString &keyWithEquals) const
{
    for (const QString &line : m_lines) {
        // Sections are ignored and leading spaces are trimmed. Because the key includes '=',
        // "LogPath=" does not match "LogPathX=".
        const QString t = line.trimmed();
        if (t.startsWith(keyWithEquals, Qt::CaseInsensitive))
            return t.mid(keyWithEquals.size()).trimmed();
    }
    return {};
}

} // namespace nuv::standin

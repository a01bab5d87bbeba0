/*
 * Reads and writes the read-marks file. load parses it line by line into the forum, note and
 * response map, setRead and isRead work on that map, and bytes and save turn the map back into
 * text that is written whole. parseRuns and runsText convert one line's response field between run
 * text and a set, and runsText writes ascending runs that parseRuns accepts. load sets the path
 * that save writes to. A bad line drops every mark and leaves the marks damaged.
 */
#include "reader/unread_marks.h"

#include <QStringList>

#include <algorithm>

#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv
{

namespace
{

const QByteArray kFormatLine = QByteArrayLiteral("NUVREAD 1");

// "0-12,15" -> {0..12, 15}; false on anything else.
bool parseRuns(const QByteArray &text, QSet<int> &out)
{
    // Adds to out without clearing it, so two lines for the same forum and note merge. An empty
    // field, an empty run from a doubled or trailing comma, a leading minus or a reversed run
    // fails.
    if (text.isEmpty())
        return false;
    for (const QByteArray &run : text.split(',')) {
        const qsizetype dash = run.indexOf('-');
        bool okA = false, okB = true;
        const int a = (dash < 0 ? run : run.left(dash)).toInt(&okA);
        const int b = dash < 0 ? a : run.mid(dash + 1).toInt(&okB);
        // One run may span at most 1000001 numbers, which bounds the insert loop below.
        if (!okA || !okB || a < 0 || b < a || b - a > 1000000)
            return false;
        for (int r = a; r <= b; ++r)
            out.insert(r);
    }
    return true;
}

QByteArray runsText(const QSet<int> &set)
{
    QList<int> v(set.begin(), set.end());
    std::sort(v.begin(), v.end());
    QByteArray out;
    for (qsizetype i = 0; i < v.size();) {
        qsizetype j = i;
        // j extends across consecutive values: {0,1,2,5} gives the run 0-2 and then 5, written
        // "0-2,5"; an empty set gives empty text.
        while (j + 1 < v.size() && v[j + 1] == v[j] + 1)
            ++j;
        if (!out.isEmpty())
            out += ',';
        out += QByteArray::number(v[i]);
        if (j > i)
            out += '-' + QByteArray::number(v[j]);
        i = j + 1;
    }
    return out;
}

} // namespace

QString ReadMarksPath(const QString &programDir)
{
    return JoinPath(programDir, kReadMarksFile);
}

ReadMarks::Loaded ReadMarks::load(const QString &path)
{
    m_path = path;
    m_damage.clear();
    m_dirty = false;
    m_read.clear();
    // The path and state are reset first, so a missing file leaves empty, clean marks that a later
    // save writes to this path.
    if (!FileExists(path))
        return Loaded::Missing;
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes)) {
        m_damage = QStringLiteral("読み込めません");
        return Loaded::Damaged;
    }
    QList<QByteArray> lines = bytes.split('\n');
    // A final newline leaves an empty last piece, which is dropped so it is not read as a record.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    auto fail = [&](qsizetype line) {
        // Lines are reported counting from 1, and every mark parsed so far is dropped.
        m_damage = QStringLiteral("%1行目が読めません").arg(line + 1);
        m_read.clear();
        return Loaded::Damaged;
    };
    // The format line is compared trimmed, so a trailing CR or spaces still match.
    if (lines.isEmpty() || lines.first().trimmed() != kFormatLine)
        return fail(0);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines.at(i).trimmed().split('\t');
        bool ok = false;
        // ok stays false unless there are exactly three fields, so the short-circuit keeps f.at(0)
        // from being reached on a short line.
        const int note = f.size() == 3 ? f.at(1).toInt(&ok) : 0;
        if (!ok || f.at(0).isEmpty() || note < 0)
            return fail(i);
        // Parsed straight into the map, which creates the forum and note entries as it goes.
        if (!parseRuns(f.at(2), m_read[QString::fromUtf8(f.at(0))][note]))
            return fail(i);
    }
    return Loaded::Ok;
}

bool ReadMarks::isRead(const QString &forum, int note, int response) const
{
    const auto f = m_read.constFind(forum);
    if (f == m_read.cend())
        return false;
    const auto n = f->constFind(note);
    return n != f->cend() && n->contains(response);
}

bool ReadMarks::setRead(const QString &forum, int note, int response, bool read)
{
    if (read) {
        QSet<int> &set = m_read[forum][note];
        if (set.contains(response))
            return false;
        set.insert(response);
    } else {
        auto f = m_read.find(forum);
        if (f == m_read.end())
            return false;
        auto n = f->find(note);
        // Unmarking leaves an emptied set in place; bytes skips it.
        if (n == f->end() || !n->remove(response))
            return false;
    }
    // dirty is set only when a mark actually changed.
    m_dirty = true;
    return true;
}

QByteArray ReadMarks::bytes() const
{
    QByteArray out = kFormatLine + '\n';
    QStringList forums = m_read.keys();
    // Forums and notes are sorted so the same marks always give the same bytes.
    forums.sort();
    for (const QString &forum : forums) {
        const auto &notes = m_read.value(forum);
        QList<int> numbers = notes.keys();
        std::sort(numbers.begin(), numbers.end());
        for (int note : numbers) {
            const QSet<int> &set = notes.value(note);
            // An empty responses field would fail parseRuns on the next load, so the line is not
            // written.
            if (set.isEmpty())
                continue;
            out += forum.toUtf8() + '\t' + QByteArray::number(note) + '\t' + runsText(set) + '\n';
        }
    }
    return out;
}

bool ReadMarks::save(QString *error)
{
    if (damaged()) {
        if (error)
            *error = m_damage;
        return false;
    }
    QString why;
    if (!ReplaceFileAtomically(m_path, bytes(), &why)) {
        if (error)
            *error = why;
        return false;
    }
    // dirty is cleared only after the file was replaced.
    m_dirty = false;
    return true;
}

} // namespace nuv

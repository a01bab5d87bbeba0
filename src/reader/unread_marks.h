#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace nuv
{

// The read marks of the reading window, in the program directory. Only what was read is
// written: a message filed later has no mark and so arrives unread.
inline const QString kReadMarksFile = QStringLiteral("nuvread.dat");
QString ReadMarksPath(const QString &programDir);
// The reading window's size and pane sizes, one line of numbers.
inline const QString kReadingLayoutFile = QStringLiteral("nuvreadw.dat");

// Which forum messages were read, by forum code, note and response (0: the base note). Kept in
// a file of lines "code<TAB>note<TAB>responses", the responses as ascending runs "0-12,15",
// under a first line that names the format, and rewritten whole through its twin.
class ReadMarks
{
public:
    enum class Loaded { Ok, Missing, Damaged };
    // A damaged file leaves the marks empty and save() refuses to write over it, so that the
    // marks it still holds are not thrown away by the next step; damage() says what is wrong.
    Loaded load(const QString &path);
    const QString &path() const { return m_path; }
    const QString &damage() const { return m_damage; }
    bool damaged() const { return !m_damage.isEmpty(); }

    bool isRead(const QString &forum, int note, int response) const;
    // True when the mark changed.
    bool setRead(const QString &forum, int note, int response, bool read);

    // Whether there are marks not yet written.
    bool dirty() const { return m_dirty; }
    // Writes the marks through the file's twin (a kill leaves the old file or the new one).
    // False with the reason in error, and nothing written, when it fails or the file read was
    // damaged.
    bool save(QString *error = nullptr);
    // Starts afresh over a damaged file: the next save writes the marks held now.
    void forgetDamage() { m_damage.clear(); }

    // The file's bytes for the marks held.
    QByteArray bytes() const;

private:
    QString m_path;
    QString m_damage;
    bool m_dirty = false;
    // forum -> note -> responses read
    QHash<QString, QHash<int, QSet<int>>> m_read;
};

} // namespace nuv

#pragma once

#include <QByteArray>
#include <QString>

namespace nuv
{

// Rewrites a data file through its ".new" twin: the bytes go to the twin, the twin is flushed
// to disk, and only then renamed over the file in one atomic step. A crash or an error at any
// point leaves either the old file or the new one, never neither and never a half-written one.
//
//   AtomicFile f(path);
//   f.write(bytes);          // as often as needed
//   if (!f.commit()) ...     // f.errorString() says why; the old file is untouched
//
// A twin that is never committed is removed when the object goes away.
class AtomicFile
{
public:
    // twinPath defaults to the file's path with its last suffix replaced by "new"
    // ("forum.dat" -> "forum.new", "nuvkirmo.ini" -> "nuvkirmo.new").
    explicit AtomicFile(QString path, QString twinPath = {});
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // The file is owner-only after the commit even when it was not before (for files that
    // hold secrets). Without it, a new file is owner-only and an existing one keeps its mode.
    void setPrivate(bool on) { m_private = on; }

    bool write(const QByteArray &bytes);
    bool commit();
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    QString twinPath() const { return m_twin; }

    static QString defaultTwinPath(const QString &path);

private:
    bool open();

    QString m_path;
    QString m_twin;
    QString m_error;
    int m_fd = -1;
    bool m_failed = false;
    bool m_created = false;
    bool m_committed = false;
    bool m_private = false;
};

// One-call form: replaces the whole file with the given bytes.
bool ReplaceFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Flushes a finished file to disk and renames it over another in one atomic step (a file the
// program builds by itself outside the journal, such as the search index). False with the
// reason in error when it could not.
bool MoveFileOver(const QString &from, const QString &to, QString *error = nullptr);

} // namespace nuv

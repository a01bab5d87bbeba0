/*
 * Carries out the twin-file rewrite: open() creates the twin with the mode the file should end
 * with, write() pushes every byte into it, and commit() syncs it, lets an active journal keep the
 * old file, renames it over the file and syncs the directory. Any error is stored in m_error and
 * latched in m_failed, so every later call returns false; failed() also reports it to the journal
 * so that the step is rolled back. CrashPoint and InjectedFault let test runs stop or fail at
 * counted points.
 */
#include "platform/atomic_file.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_journal.h"

namespace nuv
{
namespace
{

// Only formats errno; unlike failed(), it reports nothing to the journal.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A change that failed: the journal of the step, if one is open, rolls the step back.
QString failed(const QString &path)
{
    // Saved first, because noteFailure may change errno before the message is built.
    const int e = errno;
    FileJournal::noteFailure(path, e);
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e));
}

} // namespace

QString AtomicFile::defaultTwinPath(const QString &path)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    // dot > 0 keeps a leading-dot name whole: ".profile" gives ".profile.new", while "a.b.c" gives
    // "a.b.new".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return fi.dir().filePath(base + QStringLiteral(".new"));
}

AtomicFile::AtomicFile(QString path, QString twinPath)
    : m_path(std::move(path)), m_twin(twinPath.isEmpty() ? defaultTwinPath(m_path) : twinPath)
{
}

AtomicFile::~AtomicFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Only a twin this object opened is removed; a leftover twin is not touched unless open()
    // truncated it.
    if (!m_committed && m_created)
        ::unlink(QFile::encodeName(m_twin).constData());
}

bool AtomicFile::open()
{
    if (m_fd >= 0)
        return true;
    if (m_failed)
        return false;
    // A new file is its user's alone; a file that exists keeps the permissions it has.
    mode_t mode = 0600;
    struct stat st {
    };
    // With setPrivate the mode stays 0600 even for an existing file; otherwise all twelve
    // permission bits are copied.
    if (!m_private && ::stat(QFile::encodeName(m_path).constData(), &st) == 0)
        mode = st.st_mode & 07777;
    m_fd = ::open(QFile::encodeName(m_twin).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                  mode);
    if (m_fd < 0) {
        m_error = failed(m_twin);
        m_failed = true;
        return false;
    }
    m_created = true;
    // Neither the umask nor a twin left over from an earlier run decides the mode.
    ::fchmod(m_fd, mode);
    return true;
}

bool AtomicFile::write(const QByteArray &bytes)
{
    if (!open())
        return false;
    // A crash here leaves only the twin; the file itself is still the old one.
    CrashPoint();
    if (const int e = InjectedFault()) {
        errno = e;
        m_error = failed(m_twin);
        m_failed = true;
        return false;
    }
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = failed(m_twin);
            m_failed = true;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

bool AtomicFile::commit()
{
    // Commit without any write still opens an empty twin, so the file is replaced by an empty one.
    if (!open() || m_failed)
        return false;
    if (::fsync(m_fd) != 0) {
        m_error = failed(m_twin);
        m_failed = true;
        return false;
    }
    ::close(m_fd);
    m_fd = -1;
    // The journal keeps the old file first, when one is open.
    if (!FileJournal::beforeReplace(m_path)) {
        // beforeReplace has already reported the failure to the journal, so only the message is
        // built here.
        m_error = m_path + QStringLiteral(": ") + errnoText();
        m_failed = true;
        return false;
    }
    CrashPoint();
    // An injected fault takes the place of the rename's own result.
    int e = InjectedFault();
    if (e == 0 &&
        ::rename(QFile::encodeName(m_twin).constData(), QFile::encodeName(m_path).constData()) != 0)
        e = errno;
    if (e != 0) {
        errno = e;
        m_error = failed(m_path);
        m_failed = true;
        return false;
    }
    // Counts as committed once renamed: a failed directory sync is ignored and the result stays
    // true.
    m_committed = true;
    // Make the rename itself durable.
    const int dfd = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool ReplaceFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    AtomicFile f(path);
    // commit runs only after a successful write; on failure the destructor removes the twin.
    const bool ok = f.write(bytes) && f.commit();
    if (!ok && error)
        *error = f.errorString();
    return ok;
}

bool MoveFileOver(const QString &from, const QString &to, QString *error)
{
    const QByteArray src = QFile::encodeName(from);
    // The file is opened only to sync it; if it cannot be opened or synced, nothing is renamed.
    const int fd = ::open(src.constData(), O_RDWR | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced || ::rename(src.constData(), QFile::encodeName(to).constData()) != 0) {
        if (error)
            *error = to + QStringLiteral(": ") + errnoText();
        return false;
    }
    const int dfd = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace nuv

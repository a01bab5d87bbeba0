#include "platform/run_lock.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace nuv
{

RunLock::RunLock(QString path) : m_path(std::move(path))
{
}

RunLock::~RunLock()
{
    unlock();
}

bool RunLock::tryLock(const QString &what, const QString &since)
{
    if (m_fd >= 0)
        return true;
    m_error.clear();
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = m_path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            m_error = m_path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    m_fd = fd;
    // The record is for people; the lock itself is the flock, so a record that cannot be written
    // (a full disk) does not stop the run.
    const QByteArray record = QByteArray::number(qint64(::getpid())) + '\n' + what.toUtf8() + '\n' +
                              since.toUtf8() + '\n';
    if (::ftruncate(fd, 0) == 0) {
        const ssize_t n = ::pwrite(fd, record.constData(), size_t(record.size()), 0);
        Q_UNUSED(n);
    }
    return true;
}

void RunLock::unlock()
{
    if (m_fd < 0)
        return;
    // Emptied while still held, so that nobody reads a record of a run that has ended.
    if (::ftruncate(m_fd, 0) != 0) {
        // Nothing to do: the next holder rewrites the record.
    }
    ::close(m_fd); // drops the lock
    m_fd = -1;
}

namespace
{

RunLockHolder ReadHolder(const QString &path)
{
    RunLockHolder h;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return h;
    const QList<QByteArray> lines = f.read(4096).split('\n');
    if (lines.size() < 4) // pid, what, since, and the end of the last line
        return h;
    bool ok = false;
    const qint64 pid = lines[0].toLongLong(&ok);
    if (!ok || pid <= 0)
        return h;
    h.pid = pid;
    h.what = QString::fromUtf8(lines[1]);
    h.since = QString::fromUtf8(lines[2]);
    return h;
}

} // namespace

RunLockHolder RunLock::holder() const
{
    // The holder writes its record just after it takes the lock: one that meets the lock in
    // between reads an empty record, so it looks again for a moment before it names nobody.
    RunLockHolder h = ReadHolder(m_path);
    for (int tries = 0; h.pid <= 0 && tries < 25; ++tries) {
        ::usleep(10000);
        h = ReadHolder(m_path);
    }
    return h;
}

} // namespace nuv

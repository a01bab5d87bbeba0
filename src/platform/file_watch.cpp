/*
 * Watches one directory on Linux through inotify so that the named file's arrival is latched in
 * m_appeared, even when the file is gone again before anyone looks. The caller alternates the two
 * calls: waitFor() blocks until events are pending, then drain() turns them into the flag. Without
 * a descriptor, drain() does nothing and waitFor() only sleeps, leaving detection to the caller's
 * own polling.
 */
#include "platform/file_watch.h"

#include <QFile>

#include <chrono>
#include <thread>
#include <utility>

#ifdef Q_OS_LINUX
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace nuv
{

FileArrivalWatch::FileArrivalWatch(QString dir, QString name)
    : m_dir(std::move(dir)), m_name(std::move(name))
{
#ifdef Q_OS_LINUX
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Deletes and moves out are watched as well, so they also wake waitFor(), but only creates and
    // moves in set the flag; if the watch cannot be added, the descriptor is closed and -1 marks
    // the fallback.
    if (m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(m_dir).constData(),
                                       IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM) < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
#endif
}

FileArrivalWatch::~FileArrivalWatch()
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

void FileArrivalWatch::drain()
{
#ifdef Q_OS_LINUX
    if (m_fd < 0)
        return;
    alignas(struct inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n <= 0)
            return; // EAGAIN: nothing more for now
        for (ssize_t at = 0; at < n;) {
            const auto *ev = reinterpret_cast<const struct inotify_event *>(buf + at);
            if (ev->len > 0 && (ev->mask & (IN_CREATE | IN_MOVED_TO)) &&
                QFile::decodeName(ev->name) == m_name)
                m_appeared = true;
            // Each record is the fixed header plus ev->len bytes of padded name, so this steps to
            // the next event in the same read.
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + ev->len);
        }
    }
#endif
}

void FileArrivalWatch::waitFor(int milliseconds)
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        struct pollfd p {
            m_fd, POLLIN, 0
        };
        ::poll(&p, 1, milliseconds);
        return;
    }
#endif
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace nuv

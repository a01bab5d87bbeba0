#pragma once

#include <QString>

namespace nuv
{

// Change notifications for one file name in one directory. On Linux it reads inotify events, so
// a file that is created and deleted between two looks still counts as seen. Elsewhere (and when
// inotify cannot be had) `fd()` is -1 and the caller relies on a directory watcher and polling.
class FileArrivalWatch
{
public:
    FileArrivalWatch(QString dir, QString name);
    ~FileArrivalWatch();
    FileArrivalWatch(const FileArrivalWatch &) = delete;
    FileArrivalWatch &operator=(const FileArrivalWatch &) = delete;

    const QString &dir() const { return m_dir; }
    int fd() const { return m_fd; }
    // True once the file has appeared since the watch began.
    bool appeared() const { return m_appeared; }

    // Reads what is pending, without blocking.
    void drain();
    // Blocks until an event is pending or the time is up (used when there is no event loop).
    void waitFor(int milliseconds);

private:
    QString m_dir;
    QString m_name;
    int m_fd = -1;
    bool m_appeared = false;
};

} // namespace nuv

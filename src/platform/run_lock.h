#pragma once

#include <QString>

namespace nuv
{

// Who holds a run lock, as the holder recorded it. `pid` is 0 when the record could not be read
// (the holder wrote nothing, or had not written it a quarter of a second later).
struct RunLockHolder {
    qint64 pid = 0;
    QString what;
    QString since;
};

// An exclusive lock on a file, held by one process at a time and dropped by the system when the
// process ends, however it ends: a killed run never leaves a lock behind that a later process
// with a reused id would seem to hold. The holder writes what it is doing, its process id and
// since when into the file, so that a run that finds the lock taken can say who has it.
//
// The file is never removed (another process may hold it open, waiting to lock it; removing it
// would let a third one lock a new file beside the held one); it is emptied when released.
class RunLock
{
public:
    explicit RunLock(QString path);
    ~RunLock();
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

    // Takes the lock if it is free and records the holder. False when another process holds it
    // (holder() tells who) or when the file cannot be opened (errorString() tells why).
    bool tryLock(const QString &what, const QString &since);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

    RunLockHolder holder() const;
    // Empty when the lock is merely taken by someone else.
    QString errorString() const { return m_error; }

private:
    QString m_path;
    int m_fd = -1;
    QString m_error;
};

} // namespace nuv

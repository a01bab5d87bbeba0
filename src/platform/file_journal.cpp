#include "platform/file_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/paths.h"

namespace nuv
{
namespace
{

// --- crash points ---

long long g_crashAt = -1; // -1: not read yet; 0: off
long long g_counted = 0;
long long g_countAtFirstJournal = -1;
long long g_countAtLastFinish = -1;
long long g_failAt = -1; // -1: not read yet; 0: off
int g_failErrno = ENOSPC;

void writeCount()
{
    const char *file = std::getenv("NUV_CRASH_COUNT");
    if (!file || !*file)
        return;
    if (FILE *f = std::fopen(file, "w")) {
        std::fprintf(f, "%lld %lld %lld\n", g_counted, g_countAtFirstJournal, g_countAtLastFinish);
        std::fclose(f);
    }
}

long long crashAt()
{
    if (g_crashAt < 0) {
        const char *v = std::getenv("NUV_CRASH_AT");
        g_crashAt = v ? std::atoll(v) : 0;
        if (g_crashAt < 0)
            g_crashAt = 0;
        const char *count = std::getenv("NUV_CRASH_COUNT");
        if (count && *count)
            std::atexit(writeCount);
    }
    return g_crashAt;
}

// --- the journal ---

const QByteArray kHeader = QByteArrayLiteral("nuvkirmo filing journal\n");
const QString kBackupPrefix = QStringLiteral("filing-");
const QString kBackupSuffix = QStringLiteral(".jbk");

FileJournal *g_active = nullptr;

QByteArray encodeName(const QString &path)
{
    return QFile::encodeName(path);
}

// A path as a record holds it: relative to the journal's directory when it lies inside it,
// percent-encoded, so that a blank or a line end in a name never breaks a record.
QByteArray fieldIn(const QString &dir, const QString &path)
{
    const QString rel = QDir(dir).relativeFilePath(path);
    const bool inside = !rel.startsWith(QLatin1String("../")) && rel != QLatin1String("..") &&
                        !QDir::isAbsolutePath(rel);
    return encodeName(inside ? rel : path).toPercentEncoding();
}

// Records of earlier versions hold absolute paths; they are taken as they stand.
QString unfield(const QString &dir, const QByteArray &f)
{
    const QString path = QFile::decodeName(QByteArray::fromPercentEncoding(f));
    return QDir::isAbsolutePath(path) ? path : QDir(dir).filePath(path);
}

bool syncPath(const QString &path, bool directory)
{
    const int fd = ::open(encodeName(path).constData(),
                          (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool syncDirOf(const QString &path)
{
    return syncPath(QFileInfo(path).absolutePath(), true);
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// A copy of the file that survives a crash: a hard link to the same bytes (the file itself is
// only ever replaced by a rename or removed, never rewritten in place), else a synced copy.
bool keepCopy(const QString &from, const QString &to)
{
    ::unlink(encodeName(to).constData());
    if (::link(encodeName(from).constData(), encodeName(to).constData()) == 0)
        return syncDirOf(to);
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const int fd =
        ::open(encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && writeAll(fd, chunk);
    }
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    return ok && syncDirOf(to);
}

// Puts a kept copy back; false when it cannot be.
bool restoreCopy(const QString &backup, const QString &path)
{
    if (!QFileInfo::exists(backup))
        return true; // put back by a rollback that was itself cut short
    if (::rename(encodeName(backup).constData(), encodeName(path).constData()) == 0)
        return syncDirOf(path);
    // Another file system: copy, then drop the copy.
    if (!keepCopy(backup, path + QStringLiteral(".jrs")))
        return false;
    if (::rename(encodeName(path + QStringLiteral(".jrs")).constData(),
                 encodeName(path).constData()) != 0)
        return false;
    ::unlink(encodeName(backup).constData());
    return syncDirOf(path);
}

QStringList backupsIn(const QString &dir)
{
    QStringList out;
    for (const QString &n : FindFiles(dir, kBackupPrefix + QStringLiteral("*") + kBackupSuffix))
        out << JoinPath(dir, n);
    return out;
}

} // namespace

void CrashPoint()
{
    const long long at = crashAt();
    ++g_counted;
    if (at > 0 && g_counted == at) {
        writeCount();
        ::_exit(kCrashStatus);
    }
}

int InjectedFault()
{
    if (g_failAt < 0) {
        const char *v = std::getenv("NUV_FAIL_AT");
        g_failAt = v ? std::max(0LL, std::atoll(v)) : 0;
        const char *e = std::getenv("NUV_FAIL_ERRNO");
        if (e && std::strcmp(e, "EIO") == 0)
            g_failErrno = EIO;
    }
    return g_failAt > 0 && g_counted >= g_failAt ? g_failErrno : 0;
}

bool CrashPointIsNext()
{
    const long long at = crashAt();
    return at > 0 && g_counted + 1 == at;
}

long long CrashPointsCounted()
{
    return g_counted;
}

QString FileJournal::pathIn(const QString &dir)
{
    return JoinPath(dir, QStringLiteral("filing.jnl"));
}

FileJournal::FileJournal(QString path)
    : m_path(std::move(path)), m_dir(QFileInfo(m_path).absolutePath())
{
}

FileJournal::~FileJournal()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (g_active == this)
        g_active = nullptr;
}

bool FileJournal::open()
{
    if (m_fd >= 0)
        return true;
    m_failure = {};
    // Never emptied here: records left by a run cut short are the only way back for its files.
    m_fd = ::open(encodeName(m_path).constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    bool ok = m_fd >= 0;
    if (ok) {
        QByteArray head(kHeader.size() + 1, '\0');
        const ssize_t n = ::pread(m_fd, head.data(), size_t(head.size()), 0);
        // Empty, or a header cut short: (re)written whole.
        if (n >= 0 && n < kHeader.size() && kHeader.startsWith(head.left(n)))
            ok = ::ftruncate(m_fd, 0) == 0 && writeAll(m_fd, kHeader) && ::fsync(m_fd) == 0 &&
                 syncDirOf(m_path);
        else if (n != kHeader.size() || !head.startsWith(kHeader)) {
            errno = EEXIST; // records to roll back first, or not a journal at all
            ok = false;
        }
    }
    if (!ok) {
        m_failure = {m_path, errno ? errno : EIO, true};
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        // An empty journal left by a header that could not be written still tells the next run
        // that the filing did not happen.
        return false;
    }
    g_active = this;
    if (g_countAtFirstJournal < 0)
        g_countAtFirstJournal = g_counted;
    return true;
}

bool FileJournal::record(const QByteArray &line)
{
    CrashPoint();
    if (const int e = InjectedFault()) {
        errno = e;
        return false;
    }
    return m_fd >= 0 && writeAll(m_fd, line + '\n') && ::fdatasync(m_fd) == 0;
}

QByteArray FileJournal::field(const QString &path) const
{
    return fieldIn(m_dir, path);
}

bool FileJournal::noteChange(const QString &path, bool append)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    const auto seen = m_seen.constFind(key);
    // One record per file and step tells how it was before the step; only a file that was
    // appended to and is now to be replaced needs a second one, as appending kept no copy.
    if (seen != m_seen.cend() && (append || *seen < 0))
        return true;
    const QFileInfo fi(key);
    bool ok;
    if (seen == m_seen.cend() && !fi.exists()) {
        ok = record("N " + field(key));
        if (ok)
            m_seen.insert(key, -1);
        return ok;
    }
    if (append) {
        ok = record("A " + QByteArray::number(fi.size()) + ' ' + field(key));
        if (ok) {
            m_appended << key;
            m_seen.insert(key, fi.size());
        }
        return ok;
    }
    const QString backup =
        JoinPath(QFileInfo(m_path).absolutePath(),
                 kBackupPrefix + QString::number(m_backups.size() + 1) + kBackupSuffix);
    if (seen == m_seen.cend()) {
        ok = keepCopy(key, backup);
    } else {
        // The bytes the file had before this step's appends.
        QFile in(key);
        ok = in.open(QIODevice::ReadOnly);
        const QByteArray head = ok ? in.read(*seen) : QByteArray();
        ::unlink(encodeName(backup).constData());
        const int fd =
            ::open(encodeName(backup).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ok = ok && fd >= 0 && writeAll(fd, head) && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        ok = ok && syncDirOf(backup);
    }
    if (ok) {
        m_backups << backup;
        ok = record("R " + field(backup) + ' ' + field(key));
    }
    if (ok)
        m_seen.insert(key, -1);
    return ok;
}

bool FileJournal::beforeAppend(const QString &path)
{
    if (!g_active || g_active->noteChange(path, true))
        return true;
    noteFailure(path, errno);
    return false;
}

bool FileJournal::beforeReplace(const QString &path)
{
    if (!g_active || g_active->noteChange(path, false))
        return true;
    noteFailure(path, errno);
    return false;
}

void FileJournal::noteFailure(const QString &path, int error)
{
    if (g_active && g_active->m_stepFailure.error == 0)
        g_active->m_stepFailure = {QFileInfo(path).absoluteFilePath(), error ? error : EIO, true};
}

void FileJournal::dropBackups()
{
    for (const QString &b : std::as_const(m_backups))
        ::unlink(encodeName(b).constData());
    m_backups.clear();
}

bool FileJournal::stepFailing()
{
    return g_active && g_active->m_stepFailure.error != 0;
}

bool FileJournal::abandonStep()
{
    if (!g_active)
        return true;
    FileJournal &j = *g_active;
    QString error;
    rollBack(j.m_path, &error);
    j.m_stepFailure = {};
    j.m_backups.clear();
    j.m_seen.clear();
    j.m_appended.clear();
    return error.isEmpty();
}

bool FileJournal::commitStep()
{
    if (m_fd < 0)
        return false;
    // What was appended must be on disk before the records that could undo it go.
    for (const QString &p : std::as_const(m_appended)) {
        if (!syncPath(p, false))
            noteFailure(p, errno);
    }
    if (m_stepFailure.error != 0)
        return rollBackStep();
    CrashPoint();
    int e = InjectedFault();
    if (e == 0 && (::ftruncate(m_fd, kHeader.size()) != 0 || ::fsync(m_fd) != 0))
        e = errno;
    if (e != 0) {
        noteFailure(m_path, e);
        return rollBackStep();
    }
    dropBackups();
    m_seen.clear();
    m_appended.clear();
    return true;
}

bool FileJournal::rollBackStep()
{
    m_failure = std::exchange(m_stepFailure, {});
    QString error;
    rollBack(m_path, &error);
    m_failure.rolledBack = error.isEmpty();
    // The copies went with the records; what the step did is undone (or left to the next run,
    // which tries again).
    m_backups.clear();
    m_seen.clear();
    m_appended.clear();
    return false;
}

bool FileJournal::finish()
{
    if (!commitStep())
        return false;
    ::close(m_fd);
    m_fd = -1;
    if (g_active == this)
        g_active = nullptr;
    CrashPoint();
    ::unlink(encodeName(m_path).constData());
    syncDirOf(m_path);
    g_countAtLastFinish = g_counted;
    return true;
}

bool FileJournal::rollBack(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.exists())
        return false;
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    f.close();
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // a record counts only once its line end is written
    const QString dir = QFileInfo(path).absolutePath();
    bool ok = true;
    for (qsizetype i = lines.size() - 1; i >= 1; --i) {
        const QList<QByteArray> w = lines[i].split(' ');
        if (w.size() == 3 && w[0] == "A") {
            const QString target = unfield(dir, w[2]);
            bool numberOk = false;
            const qint64 length = w[1].toLongLong(&numberOk);
            QFileInfo fi(target);
            if (numberOk && fi.exists() && fi.size() > length) {
                ok = ::truncate(encodeName(target).constData(), length) == 0 && ok;
                ok = syncPath(target, false) && ok;
            }
        } else if (w.size() == 3 && w[0] == "R") {
            ok = restoreCopy(unfield(dir, w[1]), unfield(dir, w[2])) && ok;
        } else if (w.size() == 2 && w[0] == "N") {
            const QString target = unfield(dir, w[1]);
            if (QFileInfo(target).isFile())
                ok = ::unlink(encodeName(target).constData()) == 0 && ok;
            syncDirOf(target);
        }
    }
    if (!ok) {
        if (error)
            *error = path;
        return true; // the journal stays as it is: the next run tries again
    }
    // The store is back at the start of the step: the journal keeps only its header. Shrunk in
    // place: a full disk may have no room for a new file, and a run that holds the journal open
    // goes on appending to this one.
    if (bytes.size() > kHeader.size() &&
        ::truncate(encodeName(path).constData(), kHeader.size()) == 0)
        syncPath(path, false);
    for (const QString &b : backupsIn(dir))
        ::unlink(encodeName(b).constData());
    return true;
}

void RemoveLeftoverFiles(const QString &programDir)
{
    if (!DirExists(programDir))
        return;
    auto removeMatching = [](const QString &dir, const QString &patterns) {
        for (const QString &n : FindFiles(dir, patterns))
            QFile::remove(JoinPath(dir, n));
    };
    // Twins of the data files and of the archive probe, and the probe's sample.
    removeMatching(programDir, QStringLiteral("*.new;dum??????.tmp;dum??????.lzh;dum.lzh"));
    // Journal copies belong to a journal; without one they are left over.
    if (!QFileInfo::exists(FileJournal::pathIn(programDir)))
        removeMatching(programDir, kBackupPrefix + QStringLiteral("*") + kBackupSuffix);
    // The forums' folders and the mail and notice stores hold twins of their own files
    // (nnncheck.new). The profile and library folders hold files named from outside.
    const QStringList dirs = QDir(programDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &d : dirs) {
        if (d.compare(QStringLiteral("profile"), Qt::CaseInsensitive) == 0 ||
            d.compare(QStringLiteral("nuvlib"), Qt::CaseInsensitive) == 0)
            continue;
        removeMatching(JoinPath(programDir, d), QStringLiteral("*.new"));
    }
}

} // namespace nuv

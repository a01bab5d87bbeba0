#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/file_journal.h"

#include <cerrno>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace nuv
{

QString SafeFileName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool bad = u < 0x20 || u == 0x7F || u == '/' || u == '\\' || u == ':' || u == '*' ||
                         u == '?' || u == '"' || u == '<' || u == '>' || u == '|';
        out.append(bad ? QLatin1Char('_') : c);
    }
    // Leading or trailing dots and blanks make hidden, relative or (on Windows) altered names.
    while (!out.isEmpty() && (out.front() == QLatin1Char('.') || out.front() == QLatin1Char(' ')))
        out.remove(0, 1);
    while (!out.isEmpty() && (out.back() == QLatin1Char('.') || out.back() == QLatin1Char(' ')))
        out.chop(1);
    if (out.isEmpty())
        out = QStringLiteral("_");
    // A device name opens the device on Windows, whatever the extension: "CON.log" -> "CON_.log".
    static const QRegularExpression device(
        QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9]|conin\\$|conout\\$) *(\\.|$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = device.match(out); m.hasMatch())
        out.insert(m.capturedEnd(1), QLatin1Char('_'));
    return out;
}

QString JoinPath(const QString &dir, const QString &name)
{
    if (dir.isEmpty())
        return name;
    if (dir.endsWith(QLatin1Char('/')))
        return dir + name;
    return dir + QLatin1Char('/') + name;
}

std::optional<FileStamp> StampOfFile(const QString &path)
{
#ifdef Q_OS_WIN
    const QFileInfo fi(path);
    if (!fi.isFile())
        return std::nullopt;
    return FileStamp{fi.size(), fi.lastModified().toMSecsSinceEpoch()};
#else
    // One stat, where QFileInfo's time would also look up the local time zone.
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000};
#endif
}

bool FileExists(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

bool DirExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool MakeDir(const QString &path)
{
    if (DirExists(path))
        return true;
    if (path.isEmpty())
        return false;
#ifdef Q_OS_WIN
    return QDir().mkpath(path);
#else
    const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString parent = QFileInfo(abs).path();
    if (parent != abs && !DirExists(parent) && !MakeDir(parent))
        return false;
    const QByteArray name = QFile::encodeName(abs);
    if (::mkdir(name.constData(), 0700) == 0) {
        // A umask may have taken more than others' rights; the owner keeps all of its own.
        ::chmod(name.constData(), 0700);
        return true;
    }
    if (errno == EEXIST && DirExists(abs))
        return true;
    FileJournal::noteFailure(abs, errno); // a step that needed it is rolled back
    return false;
#endif
}

int OpenPrivately(const QString &path, int flags)
{
#ifdef Q_OS_WIN
    // The program's files there are written through Qt, which keeps to the user's profile.
    Q_UNUSED(path);
    Q_UNUSED(flags);
    errno = ENOSYS;
    return -1;
#else
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600); // whatever the umask left of it
        return fd;
    }
    if (errno != EEXIST)
        return -1;
    return ::open(name.constData(), (flags & ~O_CREAT) | O_CLOEXEC);
#endif
}

bool RemoveFile(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists() && !fi.isSymLink())
        return true;
    if (!FileJournal::beforeReplace(path))
        return false;
    CrashPoint();
    if (const int e = InjectedFault()) {
        FileJournal::noteFailure(path, e);
        return false;
    }
    if (QFile::remove(path) || !QFileInfo::exists(path))
        return true;
    FileJournal::noteFailure(path, errno);
    return false;
}

QStringList FindFiles(const QString &dir, const QString &patterns)
{
    QDir d(dir);
    d.setFilter(QDir::Files | QDir::Hidden);
    d.setSorting(QDir::Name);
    QStringList filters;
    for (const QString &p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        filters << p.trimmed();
    d.setNameFilters(filters); // QDir's name filters ignore case by default
    return d.entryList();
}

QString WindowsDirectory()
{
    // A directory the user named is taken as it is: a mistyped name must not grow a tree of
    // empty directories that the next run then takes for a fresh installation.
    const QByteArray windir = qgetenv("WINDIR");
    if (!windir.isEmpty())
        return QDir::cleanPath(QFile::decodeName(windir));
    const QByteArray base = qgetenv("XDG_CONFIG_HOME");
    const QString dir =
        (base.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : QFile::decodeName(base)) +
        QStringLiteral("/nuvkirmo");
    MakeDir(dir);
    return QDir::cleanPath(dir);
}

QString UserDataDirectory()
{
    const QByteArray base = qgetenv("XDG_DATA_HOME");
    // A relative value is to be ignored, as if it were not set.
    const QString home = base.isEmpty() || !QDir::isAbsolutePath(QFile::decodeName(base))
                             ? QDir::homePath() + QStringLiteral("/.local/share")
                             : QFile::decodeName(base);
    return QDir::cleanPath(home + QStringLiteral("/nuvkirmo"));
}

QStringList InstalledDataDirectories()
{
    QStringList dirs;
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        dirs << exeDir << QDir::cleanPath(exeDir + QStringLiteral("/../share/nuvkirmo"));
    }
    QString system = QFile::decodeName(qgetenv("XDG_DATA_DIRS"));
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &dir : system.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            dirs << QDir::cleanPath(dir + QStringLiteral("/nuvkirmo"));
    dirs.removeDuplicates();
    return dirs;
}

bool IsWritableDir(const QString &path)
{
#ifdef Q_OS_WIN
    return DirExists(path) && QFileInfo(path).isWritable();
#else
    return DirExists(path) && ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
#endif
}

QString ExecutableName(const QString &base)
{
#ifdef Q_OS_WIN
    return base + QStringLiteral(".exe");
#else
    return base;
#endif
}

} // namespace nuv

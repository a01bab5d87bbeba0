#include "platform/line_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <algorithm>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/atomic_file.h"
#include "platform/file_journal.h"
#include "platform/paths.h"
#include "platform/text_codec.h"

namespace nuv
{

bool LineReader::open(const QString &path)
{
    m_file.close();
    m_file.setFileName(path);
    return m_file.open(QIODevice::ReadOnly);
}

bool LineReader::readRawLine(QByteArray &line)
{
    line.clear();
    if (!m_file.isOpen() || m_file.atEnd())
        return false;
    line = m_file.readLine();
    if (line.endsWith('\n')) {
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return true;
}

bool LineReader::readLine(QString &line)
{
    QByteArray raw;
    if (!readRawLine(raw)) {
        line.clear();
        return false;
    }
    line = DecodeAnsi(raw);
    return true;
}

bool LineReader::atEnd() const
{
    return !m_file.isOpen() || m_file.atEnd();
}

bool ReadLines(const QString &path, QStringList &lines)
{
    lines.clear();
    LineReader r;
    if (!r.open(path))
        return false;
    QString line;
    while (r.readLine(line))
        lines.append(line);
    return true;
}

QStringList ReadLines(const QString &path)
{
    QStringList lines;
    ReadLines(path, lines);
    return lines;
}

QByteArray EncodeLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines) {
        out += EncodeAnsi(l);
        out += kCrLf;
    }
    return out;
}

bool WriteLines(const QString &path, const QStringList &lines, QString *error)
{
    return ReplaceFileAtomically(path, EncodeLines(lines), error);
}

bool AppendBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    // A failed append is reported to the step's journal (which rolls the step back), and named.
    auto fail = [&](int e, const QString &why) {
        FileJournal::noteFailure(path, e);
        if (error)
            *error = path + QStringLiteral(": ") + why;
        return false;
    };
    if (!FileJournal::beforeAppend(path))
        return fail(errno, QString::fromLocal8Bit(std::strerror(errno)));
    QFile f(path);
    const int fd = OpenPrivately(path, O_WRONLY | O_APPEND);
    if (fd < 0)
        return fail(errno, QString::fromLocal8Bit(std::strerror(errno)));
    if (!f.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        const int e = errno;
        ::close(fd);
        return fail(e, f.errorString());
    }
    if (CrashPointIsNext()) {
        // A kill in the middle of the append: half the bytes arrive.
        f.write(bytes.left(bytes.size() / 2));
        f.flush();
    }
    CrashPoint();
    if (const int e = InjectedFault()) {
        // A disk that fills up in the middle of the append: half the bytes arrive.
        f.write(bytes.left(bytes.size() / 2));
        f.flush();
        return fail(e, QString::fromLocal8Bit(std::strerror(e)));
    }
    errno = 0;
    if (f.write(bytes) != bytes.size() || !f.flush())
        return fail(errno, f.errorString());
    return true;
}

bool AppendBytesAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QByteArray all;
    if (FileExists(path) && !ReadFileBytes(path, all)) {
        if (error)
            *error = path;
        return false;
    }
    if (!all.isEmpty() && !all.endsWith('\n'))
        all += kCrLf;
    all += bytes;
    return ReplaceFileAtomically(path, all, error);
}

bool AppendLines(const QString &path, const QStringList &lines, QString *error)
{
    return AppendBytes(path, EncodeLines(lines), error);
}

bool ReadFileBytes(const QString &path, QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        bytes.clear();
        return false;
    }
    bytes = f.readAll();
    return true;
}

bool ReadFileRange(const QString &path, qint64 from, qint64 length, QByteArray &out)
{
    out.clear();
    if (from < 0 || length < 0)
        return false;
#ifdef Q_OS_WIN
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !f.seek(from))
        return false;
    out = f.read(length);
    return true;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A length from elsewhere (an index row) may be far beyond the file; a large one is
    // measured against it before anything is held for it.
    struct stat st = {};
    if (length > (qint64(64) << 10) && ::fstat(fd, &st) == 0)
        length = std::clamp<qint64>(qint64(st.st_size) - from, 0, length);
    out.resize(length);
    qint64 got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, out.data() + got, size_t(length - got), off_t(from + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    out.truncate(got);
    return true;
#endif
}

namespace
{

// Up to this much of a file is held at a time when it is copied: a file of any size costs the
// same memory, and a small one still goes out in one write.
constexpr qint64 kCopyChunk = qint64(1) << 20;

// Copies the file's bytes in chunks into the open replacement, ended by CR LF when they do not
// end with a line end and endLine is set. False when the file cannot be read to its end.
bool copyInto(AtomicFile &out, QByteArray &held, const QString &from, bool endLine)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    char last = '\n';
    while (!in.atEnd()) {
        const qsizetype before = held.size();
        held.resize(before + kCopyChunk);
        const qint64 n = in.read(held.data() + before, kCopyChunk);
        if (n < 0) {
            held.resize(before);
            return false;
        }
        held.resize(before + n);
        if (n > 0)
            last = held.back();
        if (held.size() >= kCopyChunk) {
            if (!out.write(held))
                return false;
            held.clear();
        }
        if (n == 0)
            break;
    }
    if (endLine && last != '\n')
        held += kCrLf;
    return true;
}

} // namespace

bool CopyFileBytes(const QString &from, const QString &to, QString *error)
{
    AtomicFile out(to);
    QByteArray held;
    if (!copyInto(out, held, from, false)) {
        if (error)
            *error = out.errorString().isEmpty() ? from + QStringLiteral(": cannot be read")
                                                 : out.errorString();
        return false;
    }
    const bool ok = out.write(held) && out.commit();
    if (!ok && error)
        *error = out.errorString();
    return ok;
}

bool AppendFileAtomically(const QString &path, const QString &from, QString *error)
{
    AtomicFile out(path);
    QByteArray held;
    if (FileExists(path) && !copyInto(out, held, path, true)) {
        if (error)
            *error = out.errorString().isEmpty() ? path : out.errorString();
        return false;
    }
    if (!copyInto(out, held, from, true)) {
        if (error)
            *error = out.errorString().isEmpty() ? from : out.errorString();
        return false;
    }
    const bool ok = out.write(held) && out.commit();
    if (!ok && error)
        *error = out.errorString();
    return ok;
}

} // namespace nuv

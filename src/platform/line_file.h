#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

// Text files of the program: code page CP932, lines ending in CR LF (LF alone is read too).
namespace nuv
{

inline const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// Reads a file line by line. The line end (LF, or CR LF) is not part of a line; a last line
// without a line end is still a line. Lines of any length are read whole.
class LineReader
{
public:
    LineReader() = default;
    explicit LineReader(const QString &path) { open(path); }

    bool open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    void close() { m_file.close(); }
    QString errorString() const { return m_file.errorString(); }

    // False at the end of the file.
    bool readLine(QString &line);
    // The same line as raw bytes, without its line end; for byte-exact copies.
    bool readRawLine(QByteArray &line);
    bool atEnd() const;

private:
    QFile m_file;
};

// The whole file as lines; false when it cannot be opened (lines are then empty).
bool ReadLines(const QString &path, QStringList &lines);
QStringList ReadLines(const QString &path);

// Lines joined with CR LF after each line, encoded in the code page.
QByteArray EncodeLines(const QStringList &lines);

// Replaces the file through its ".new" twin, each line followed by CR LF.
bool WriteLines(const QString &path, const QStringList &lines, QString *error = nullptr);
// Appends lines to the file, creating it when missing.
bool AppendLines(const QString &path, const QStringList &lines, QString *error = nullptr);
// Appends raw bytes to the file, creating it when missing.
bool AppendBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// Appends raw bytes through an atomic replace (the ".new" twin), so that a crash never leaves
// half a record behind: the old file (if any) is read, gets CR LF when its last line lost its
// line end, and is replaced by itself plus bytes. A file that exists but cannot be read is an
// error (its path in *error) and stays untouched.
bool AppendBytesAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Copies a file byte for byte through an atomic replace of the target, a chunk at a time.
bool CopyFileBytes(const QString &from, const QString &to, QString *error = nullptr);
// AppendBytesAtomically with the bytes of another file, read a chunk at a time: the file (if
// any) and then `from`, each given CR LF when its last line lost its line end. A file that
// cannot be read is named in *error, and the file stays untouched.
bool AppendFileAtomically(const QString &path, const QString &from, QString *error = nullptr);

// Reads the whole file's bytes; false when it cannot be opened.
bool ReadFileBytes(const QString &path, QByteArray &bytes);
// Up to `length` bytes of a file from byte `from` on (fewer where the file ends before); false
// when it cannot be opened or read. Costs the system one open, one read and one close.
bool ReadFileRange(const QString &path, qint64 from, qint64 length, QByteArray &out);

} // namespace nuv

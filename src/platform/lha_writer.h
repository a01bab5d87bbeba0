#pragma once

#include <QByteArray>
#include <QString>

// Our own LHA archiver for the monthly old-log step: adds one file to an "-lh5-" archive (LZSS
// over an 8 KiB window with static Huffman blocks, as LHA writes them) behind a level-2 header.
// Archives it writes open with any LHA unpacker (lhasa, UNLHA32, LHA for UNIX).
namespace nuv
{

// Adds the file `sourcePath` to the archive `archivePath` under the source's file name (no
// directory part). The archive is created when missing; an entry of the same name (compared
// without regard to case) is replaced, every other entry is kept byte for byte. The archive is
// rewritten through its ".new" twin, so a failure leaves the old archive as it was.
// Gives true on success; *output receives a short report in the manner of an archiver's console
// output (the entry added, or why nothing was done).
bool LhaAddFile(const QString &archivePath, const QString &sourcePath, QString *output = nullptr);

// The start-up probe: adds a small file to a scratch archive in `scratchDir` and removes the
// archive again. Gives -1 when both steps worked (the value of LhaAvailable), else 0. Never
// shows a message.
int ProbeLhaWriter(const QString &scratchDir);

// The raw "-lh5-" stream of `data` (no header). Exposed for tests and benchmarks.
QByteArray LhaCompressLh5(const QByteArray &data);

// The CRC-16 that LHA headers carry (polynomial 0xA001, reflected, initial value 0).
quint16 LhaCrc16(const QByteArray &data, quint16 crc = 0);

} // namespace nuv

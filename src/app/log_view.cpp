/*
 * Holds the log being read as note and response slots numbered from 1, keeping each response's
 * text either in memory or in one file per slot in a working directory. reset sets the mode and
 * directory that the other calls use; StoreResponseText and AppendOverflowText fill a slot,
 * responseText reads it back, and RemoveReadingFiles deletes the slot files.
 */
#include "app/log_view.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include "app/app_settings.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"

namespace nuv
{

namespace
{

QString WithoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

} // namespace

void LogView::reset(bool memoryMode, const QString &directory)
{
    notes.clear();
    responses.clear();
    currentNote = 0;
    currentResponse = 0;
    m_memoryMode = memoryMode;
    m_directory = directory;
}

// Slots are 1-based: the first note with that number gives its index + 1, and 0 means none.
int LogView::noteSlotOf(int number) const
{
    for (int i = 0; i < notes.size(); ++i) {
        if (notes.at(i).number == number)
            return i + 1;
    }
    return 0;
}

// Gives the 1-based slots of the responses whose note field equals the note slot, in storage
// order.
QList<int> LogView::responsesOf(int noteSlot) const
{
    QList<int> slots;
    for (int i = 0; i < responses.size(); ++i) {
        if (responses.at(i).note == noteSlot)
            slots.append(i + 1);
    }
    return slots;
}

QString LogView::responseText(int slot) const
{
    if (m_memoryMode)
        return WithoutTrailingBlanks(response(slot).text);
    // The file holds the text followed by CR LF.
    QByteArray bytes;
    // A file that cannot be read gives an empty text.
    if (!ReadFileBytes(responseFilePath(slot), bytes))
        return {};
    // Only the single CR LF that StoreResponseText appends is removed, then trailing blanks are
    // cut as in memory mode.
    if (bytes.endsWith(kCrLf))
        bytes.chop(kCrLf.size());
    return WithoutTrailingBlanks(DecodeAnsi(bytes));
}

QString LogView::responseFilePath(int slot) const
{
    return QDir(m_directory).filePath(ResponseFileName(slot));
}

QString LogView::overflowPath(int slot) const
{
    return QDir(m_directory).filePath(OverflowFileName(slot));
}

QString ResponseFileName(int slot)
{
    // Example: slot 42 gives "$0100042.c$#"; the overflow name below gives "$9900042.$$$".
    return QStringLiteral("$01%1.c$#").arg(slot, 5, 10, QLatin1Char('0'));
}

QString OverflowFileName(int slot)
{
    return QStringLiteral("$99%1.$$$").arg(slot, 5, 10, QLatin1Char('0'));
}

void RemoveReadingFiles(const QString &directory)
{
    QDir dir(directory);
    // Both patterns match the files this view writes; hidden and system entries are listed as
    // well.
    const QStringList names = dir.entryList({QStringLiteral("$*.c$#"), QStringLiteral("$*.$$$")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        dir.remove(name);
}

QString SqueezeBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Drops ASCII blanks, the ideographic space U+3000, CR, LF and tab; StoreResponseText builds
    // signatures from the result.
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QChar(0x3000) || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            continue;
        out.append(c);
    }
    return out;
}

int ResponseLimit(const AppSettings &settings)
{
    // A value under 10 falls back: with logmemorycheck 1 and highspeedrescount 5 the limit is
    // 32767; otherwise a lowspeedrescount of 0 gives 512.
    if (settings.logmemorycheck == 1)
        return settings.highspeedrescount < 10 ? 32767 : settings.highspeedrescount;
    return settings.lowspeedrescount < 10 ? 512 : settings.lowspeedrescount;
}

bool StoreResponseText(LogView &view, const QString &text, int slot)
{
    LogResponse &r = view.response(slot);
    // Tens of thousands of slots stay in memory: each text is kept at its own size, not at the
    // room its making reserved.
    r.signature = SqueezeBlanks(text.left(kSignatureSource)).left(kSignatureLength);
    r.signature.squeeze();
    if (view.memoryMode()) {
        r.text = text.left(kMemoryTextLength);
        r.text.squeeze();
        return true;
    }
    QFile file;
    // O_TRUNC replaces any earlier text of the slot. The descriptor is closed by hand only when
    // QFile did not take it, because AutoCloseHandle lets QFile close it.
    const int fd = OpenPrivately(view.responseFilePath(slot), O_WRONLY | O_TRUNC);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QByteArray bytes = EncodeAnsi(text);
    bytes.append(kCrLf);
    // A short write counts as a failure.
    return file.write(bytes) == bytes.size();
}

bool AppendOverflowText(LogView &view, const QString &text, int slot)
{
    // The slot is marked as having overflow text before the bytes are appended to its overflow
    // file, which holds each appended text followed by CR LF.
    view.response(slot).overflow = true;
    QByteArray bytes = EncodeAnsi(text);
    bytes.append(kCrLf);
    return AppendBytes(view.overflowPath(slot), bytes);
}

} // namespace nuv

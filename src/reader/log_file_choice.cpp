/*
 * Holds the log-file choice and the continuous display without their windows. LogFileChoice keeps
 * the shown directory, the name box and the list pattern. decide() turns the name into either a
 * new pattern or the chosen file, together with how that file is to be read. ContinuousDisplay
 * reads the file in ctx.reader.ChosenLogFile, which the caller sets from that choice before
 * constructing it.
 */
#include "reader/log_file_choice.h"

#include <QDir>
#include <QFileInfo>

#include "app/app_context.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "reader/message_display.h"
#include "reader/reader_messages.h"

namespace nuv
{

LogFileChoice::LogFileChoice(AppContext &ctx)
    : fileName(QStringLiteral("*.LOG")), pattern(QStringLiteral("*.LOG")), m_ctx(ctx)
{
    // A log directory that no longer exists falls back to the home directory, since setDirectory
    // ignores any path that is not a directory.
    setDirectory(DirExists(ctx.settings.logDir) ? ctx.settings.logDir : QDir::homePath());
}

QStringList LogFileChoice::files() const
{
    return FindFiles(directory, pattern);
}

QList<DirRow> LogFileChoice::directoryRows() const
{
    return DirectoryRows(directory);
}

void LogFileChoice::setDirectory(const QString &path)
{
    // A directory removed since the list was shown leaves the shown one in place.
    if (DirExists(path))
        directory = QDir::cleanPath(QDir(path).absolutePath());
}

bool LogFileChoice::decide(bool continuous)
{
    const QString name = fileName.trimmed();
    // Wildcards are checked before existence, so "*.TXT" changes the list's pattern instead of
    // being rejected as a file name.
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        pattern = name;
        return false;
    }
    const QFileInfo fi(QDir(directory).filePath(name));
    if (name.isEmpty() || !fi.isFile() || !fi.isReadable()) {
        Tell(m_ctx, kBadFileName);
        fileName.clear();
        return false;
    }
    chosen = PickedLogFile{QDir::cleanPath(fi.absoluteFilePath()),
                           continuous ? LogFileUse::Continuous : LogFileUse::ByForum};
    return true;
}

ContinuousDisplay::ContinuousDisplay(AppContext &ctx) : title(ctx.reader.ChosenLogFile)
{
    const qint64 limit = ctx.settings.logmaxline;
    LineReader reader;
    if (reader.open(title)) {
        QString line;
        while (reader.readLine(line)) {
            text += line;
            text += QStringLiteral("\r\n");
            // A logmaxline of 0 or less means no limit. Otherwise the line that crosses the limit
            // is still appended, so the kept text can exceed the limit by up to one line.
            if (limit > 0 && text.size() > limit) {
                truncated = true;
                break;
            }
        }
    }
    // Only a truncated file goes to the editor; editorStarted stays false when the editor setting
    // or the file is missing.
    if (truncated)
        editorStarted = StartUserEditor(ctx, title);
}

} // namespace nuv

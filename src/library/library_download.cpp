#include "library/library_download.h"

#include <algorithm>

#include "app/app_context.h"
#include "library/library_messages.h"
#include "library/library_selection.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv
{

namespace
{

// Where a file that the user allowed the download to replace waits until the session is over:
// it comes back when its replacement did not arrive.
QString KeptAsidePath(const QString &path)
{
    return path + QStringLiteral(".nuvkeep");
}

} // namespace

bool LibraryDownload::load()
{
    if (!PoolExists(m_ctx)) {
        Tell(m_ctx, kNoLibraryInformation);
        return false;
    }
    libraries = LibrariesWithFiles(m_ctx, {kFileListSuffix, kInformationSuffix, kKindSuffix});
    choose(libraries.isEmpty() ? -1 : 0);
    return true;
}

QStringList LibraryDownload::items() const
{
    QStringList out;
    for (const LibraryEntry &e : files)
        out << e.item;
    return out;
}

void LibraryDownload::choose(int index)
{
    current = index >= 0 && index < libraries.size() ? index : -1;
    files.clear();
    if (current < 0)
        return;
    const LibraryListing listing =
        ParseLibraryList(ReadLines(LibraryFilePath(m_ctx, libraries[current], kFileListSuffix)));
    files = listing.entries;
    if (listing.total > kMaxListedFiles)
        Tell(m_ctx, kTooManyFiles);
}

bool LibraryDownload::download(QList<int> &chosen)
{
    QList<int> rows;
    for (const int r : chosen) {
        if (r >= 0 && r < files.size())
            rows << r;
    }
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() || current < 0) {
        Tell(m_ctx, kNoDownloadChosen);
        return false;
    }
    const QString downloadDir = m_ctx.settings.downloadDir;
    auto target = [&](int row) {
        return JoinPath(downloadDir, SafeFileName(files[row].fileName()));
    };

    // A file of the same name would be replaced by the download, and would pass for one that
    // arrived: it is replaced only with the user's consent, and kept aside until the session
    // shows whether its replacement came.
    QStringList present;
    for (const int r : rows) {
        if (FileExists(target(r)))
            present << files[r].fileName();
    }
    if (!present.isEmpty() && Ask(m_ctx, DownloadReplaces(present)) != Answer::Yes)
        return false;
    // The request file shares the download directory with the files, and a file may bear its
    // name: a file of that name from an earlier download is kept aside like a replaced one,
    // or the request would overwrite it.
    const QString request = JoinPath(downloadDir, kDownloadRequestFile);
    QStringList aside;
    for (const int r : rows)
        aside << target(r);
    if (!aside.contains(request))
        aside << request;
    QStringList keptAside;
    for (const QString &path : std::as_const(aside)) {
        if (!FileExists(path))
            continue;
        RemoveFile(KeptAsidePath(path));
        if (!MoveFileOver(path, KeptAsidePath(path))) {
            Tell(m_ctx, RequestNotWritten(path));
            for (const QString &p : keptAside)
                MoveFileOver(KeptAsidePath(p), p);
            return false;
        }
        keptAside << path;
    }

    if (busy)
        busy(true);
    const QString uploadCommands = JoinPath(m_ctx.settings.uploadDir, kLibraryCommandFile);
    QStringList lines{libraries[current]};
    for (const int r : rows)
        lines << files[r].number();
    QString error;
    LibrarySessionResult result = LibrarySessionResult::NotWritten;
    const QByteArray requestBytes = EncodeLines(lines);
    // What stands under the request's name afterwards is the request itself only while it
    // still holds what was written; otherwise it is a file that the session downloaded.
    const auto isRequest = [&] {
        QByteArray bytes;
        return ReadFileBytes(request, bytes) && bytes == requestBytes;
    };
    if (!WriteLines(request, lines, &error)) {
        Tell(m_ctx, RequestNotWritten(request));
    } else {
        // The script must not take this for a library session.
        RemoveFile(uploadCommands);
        result = RunTerminalAndWait(m_ctx, kDownloadStartFailed);
    }

    int failures = 0, successes = 0;
    QList<int> left;
    if (result == LibrarySessionResult::Finished) {
        for (const int r : rows) {
            if (FileExists(target(r)) && (target(r) != request || !isRequest())) {
                ++successes;
            } else {
                ++failures;
                left << r;
            }
        }
    }
    RemoveFile(uploadCommands);
    if (isRequest())
        RemoveFile(request);
    for (const QString &path : keptAside) {
        if (FileExists(path))
            RemoveFile(KeptAsidePath(path));
        else
            MoveFileOver(KeptAsidePath(path), path);
    }
    if (busy)
        busy(false);

    if (result != LibrarySessionResult::Finished)
        return false;
    chosen = left;
    Tell(m_ctx, failures > 0 ? DownloadIncomplete(failures, successes) : kDownloadDone);
    // The terminal's script takes any file of the request's name for a request: left there,
    // it would turn the next session into a download.
    if (FileExists(request))
        Tell(m_ctx, kRequestNameTaken);
    return failures == 0;
}

} // namespace nuv

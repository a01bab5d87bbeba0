/*
 * Holds the state of the library file-list request dialog without its widgets. This covers the
 * kinds read from the library's kind file, the keyword, ID and file-name lists, and the size, date
 * and access-count comparisons. Adding a keyword or file name first checks that the text can go
 * into the command file. ok() validates with check(), runs a library session with the commands
 * built from conditions(), moves the fetched list file from the log directory into the library
 * directory, and opens the download list. fetched is set only when every one of these steps
 * succeeds.
 */
#include "library/file_list_request.h"

#include <QDate>

#include <algorithm>

#include "app/app_context.h"
#include "app/number_text.h"
#include "app/unencodable_text.h"
#include "library/library_messages.h"
#include "library/library_selection.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "registry/forum_table.h"
#include "registry/user_id_dialogs.h"
#include "schedule/calendar_choice.h"

namespace nuv
{

namespace
{

int AddSorted(QStringList &list, const QString &text)
{
    // upper_bound keeps the list sorted and puts a duplicate after its equal entries. For example,
    // adding "b" to {"a","c"} inserts it at index 1 and returns 1.
    const auto at = std::upper_bound(list.begin(), list.end(), text);
    const int index = int(at - list.begin());
    list.insert(index, text);
    return index;
}

bool RemoveRow(AppContext &ctx, QStringList &list, int row, const Message &none)
{
    // An out-of-range row, including -1 for no selection, is told with the caller's message and
    // leaves the list unchanged.
    if (row < 0 || row >= list.size()) {
        Tell(ctx, none);
        return false;
    }
    list.removeAt(row);
    return true;
}

// A search text as the command file can carry it: not empty, one field, and every character
// in the code page (a '?' in its place would search for something else).
bool UsableSearchText(AppContext &ctx, const QString &text, const QString &name)
{
    if (text.isEmpty()) {
        Tell(ctx, kNoSearchText);
        return false;
    }
    if (!FitsCommandField(text)) {
        Tell(ctx, kSearchTextSeparator);
        return false;
    }
    // The last check is left to RefuseUnencodable, which names the field by `name` in its message.
    return RefuseUnencodable(ctx, {{name, text}});
}

} // namespace

QString DigitsOnly(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

FormIo<Form::frmlibtypesel>::Input FormIo<Form::frmlibtypesel>::standalone(AppContext &ctx)
{
    // value(0) gives an empty library name when no library has a kind file.
    return LibrariesWithFiles(ctx, {kKindSuffix}).value(0);
}

void FileListRequest::load()
{
    kinds = KindItems(ReadLines(LibraryFilePath(m_ctx, library, kKindSuffix)));
    // The list shows them sorted by their text.
    std::stable_sort(kinds.begin(), kinds.end(), [](const LibraryKind &a, const LibraryKind &b) {
        return a.shown() < b.shown();
    });
    // load() resets the option groups but leaves the keyword, ID and file-name lists as they are.
    newOnly = false;
    kindChosen = false;
    sizeCompare = dateCompare = countCompare = 0;
}

QStringList FileListRequest::kindItems() const
{
    QStringList shown;
    for (const LibraryKind &k : kinds)
        shown.append(k.shown());
    return shown;
}

QString FileListRequest::caption() const
{
    return library + QStringLiteral("のライブラリ一覧の条件指定");
}

int FileListRequest::addKeyword(const QString &text)
{
    if (!UsableSearchText(m_ctx, text, QStringLiteral("簡単な説明")))
        return -1;
    keywords << text;
    // Keywords are appended unsorted, so the index returned is always the last row.
    return int(keywords.size()) - 1;
}

int FileListRequest::addFileName(const QString &text)
{
    if (!UsableSearchText(m_ctx, text, QStringLiteral("ファイル名")))
        return -1;
    return AddSorted(fileNames, text);
}

void FileListRequest::addIds()
{
    const auto chosen = OpenForm<Form::useridsel>(m_ctx);
    if (!chosen)
        return;
    for (const UserRef &user : *chosen) {
        // An ID that is blank after trimming is skipped. The untrimmed ID is the one added, and an
        // ID already in the list is added again.
        if (!user.id.trimmed().isEmpty())
            AddSorted(ids, user.id);
    }
}

void FileListRequest::removeKeyword(int row)
{
    RemoveRow(m_ctx, keywords, row, kNoKeywordChosen);
}

void FileListRequest::removeId(int row)
{
    RemoveRow(m_ctx, ids, row, kNoIdChosen);
}

void FileListRequest::removeFileName(int row)
{
    RemoveRow(m_ctx, fileNames, row, kNoFileNameChosen);
}

void FileListRequest::chooseDate()
{
    const auto chosen = OpenForm<Form::scheduleshow>(m_ctx, m_ctx.clock.now().date());
    if (!chosen)
        return;
    // The request's date is yy/mm/dd with a month or day below 10 after a space.
    const auto two = [](int value) { return SignedNumberText(value).right(2); };
    date = two(chosen->year()) + QLatin1Char('/') + two(chosen->month()) + QLatin1Char('/') +
           two(chosen->day());
}

void FileListRequest::setCount(int value)
{
    countValue = value;
    // countValue keeps the bar's number, and count its text. check() looks at count to see whether
    // the bar was ever moved.
    count = QString::number(value);
}

FileListConditions FileListRequest::conditions() const
{
    FileListConditions c;
    c.newOnly = newOnly;
    // A kind code is sent only when the kind option is on and the selected row is in range;
    // otherwise kindCode keeps its default.
    if (kindChosen && kind >= 0 && kind < kinds.size())
        c.kindCode = kinds[kind].code;
    c.keywords = keywords;
    c.authors = ids;
    c.fileNames = fileNames;
    c.sizeCompare = sizeCompare;
    c.size = size;
    c.dateCompare = dateCompare;
    c.date = date;
    c.countCompare = countCompare;
    c.count = count;
    return c;
}

bool FileListRequest::check()
{
    // The checks run in the order size, date, count, kind, and the first failure is told and ends
    // the check. A chosen size comparison needs a positive leading integer, so an empty or zero
    // size fails.
    if (sizeCompare != 0 && LeadingInteger(size) <= 0) {
        Tell(m_ctx, kBadFileSize);
        return false;
    }
    if (dateCompare != 0 && date.isEmpty()) {
        Tell(m_ctx, kNoDate);
        return false;
    }
    if (countCompare != 0 && count.isEmpty()) {
        Tell(m_ctx, kNoAccessCount);
        return false;
    }
    if (kindChosen && (kind < 0 || kind >= kinds.size())) {
        Tell(m_ctx, kNoKindChosen);
        return false;
    }
    return true;
}

bool FileListRequest::ok()
{
    if (!check())
        return false;
    // busy is optional. It is called with true before the session and with false after it,
    // whatever the session's result.
    if (busy)
        busy(true);
    const LibrarySessionResult r = RunLibrarySession(m_ctx, FileListCommands(library, conditions()),
                                                     true, kFileListStartFailed);
    if (busy)
        busy(false);
    if (r != LibrarySessionResult::Finished)
        return false;
    // The session leaves the list file in the log directory, so it is looked for there before
    // being moved into the library directory.
    const QString capture =
        JoinPath(m_ctx.settings.logDir, LibraryFileName(library, kFileListSuffix));
    if (!FileExists(capture)) {
        Tell(m_ctx, kFileListFailed);
        return false;
    }
    MakeDir(LibraryDirectory(m_ctx));
    if (!MoveResultFile(capture, LibraryDirectory(m_ctx))) {
        Tell(m_ctx, ResultNotMoved(capture));
        return false;
    }
    Tell(m_ctx, kFileListFetched);
    // fetched is set, and the download list opened, only after the list file has reached the
    // library directory.
    fetched = Done{};
    m_ctx.openForm(Form::libdownlist);
    return true;
}

} // namespace nuv

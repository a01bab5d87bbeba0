#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "app/table_model.h"

namespace nuv
{

struct AppContext;
class LogView;
struct LogNote;

// The rows of the reader's lists and where their files are, shared by the dialogs' core
// classes and the reading flows.

// --- store paths of the current forum --------------------------------------------------------

// The forum's folder in the program directory (B) and its latest capture B/B.log.
QString ForumLogDirectory(const AppContext &ctx, const QString &code);
QString LatestLogPath(const AppContext &ctx, const QString &code);

// A monthly file of the store with its year and month as written in its name.
struct MonthFile {
    QString path;
    QString yy;
    QString mm;
    int key = -1; // YearMonthKey: orders months in time across the century
};
// The monthly note logs of a base note ("%" + NoteCode + YYMM + ".log") in a forum folder, in
// time order.
QList<MonthFile> NoteMonthFiles(const QString &forumDir, qint64 note);
// The previous version's monthly forum logs ("#YY-MM.log") in a forum folder, in time order.
QList<MonthFile> OldForumMonthFiles(const QString &forumDir);

// --- row texts -------------------------------------------------------------------------------

// "(" + code + ")" + name: a row of the forum lists.
QString ForumRowText(const QString &code, const QString &name);
// name + "(" + code + ")": the forum above a note list or a response list.
QString ForumLabelText(const QString &name, const QString &code);
// A number right-aligned in four characters (a wider number stands whole).
QString NumberIn4(qint64 number);
// The text cut or blank-padded to width characters.
QString FitText(const QString &text, int width);
// "Note" + number + title + creator ID + "(" + handle + ") " + responses + "件".
QString NoteListText(const LogNote &note);
// "Note" + number + title + creator ID + " " + "書込不可" or "書込可".
QString BaseNoteListText(qint64 number, const QString &title, const QString &creator,
                         bool writable);
// YY + "年" + MM + "月".
QString MonthText(const QString &yy, const QString &mm);
// The note line above a response grid.
QString NoteLineText(const LogNote &note);
// The note line the response composer is opened with: as above, but no ")" after the handle
// (the composer's heading reads it so) and the count after a blank.
QString ResponseNoteLine(qint64 note, const QString &title, const QString &creatorId,
                         const QString &creatorHandle, int responses);

// One row of a note list: the slot of LogView it stands for, and its text.
struct NoteRow {
    int slot = 0;
    qint64 number = 0;
    QString text;
};
// One row per note slot of the view, in slot order.
QList<NoteRow> NoteRows(const LogView &view);

// One row of a response grid: its response slot and its five columns.
struct ResponseRow {
    int slot = 0;
    int number = 0;
    QString authorId;
    QString handle;
    QString date;
    QString signature;
};
// The responses of a note slot in slot order; with a filter, only those whose author ID is it.
QList<ResponseRow> ResponseRows(const LogView &view, int noteSlot, const QString &filter);

// The grid's columns: headers, and widths in twips.
inline const QStringList kResponseGridHeaders{QStringLiteral("No."), QStringLiteral("ﾕｰｻﾞｰID"),
                                              QStringLiteral("ハンドル"), QStringLiteral("作成日"),
                                              QStringLiteral("内容")};
inline constexpr int kResponseGridTwips[5] = {400, 1000, 1500, 1200, 5200};

// The response grid's five columns, unsorted (slot order); and the note lists' one column,
// sorted by the note number as the text sorts.
QList<TableColumn<ResponseRow>> ResponseGridColumns();
QList<TableColumn<NoteRow>> NoteListColumns();

// --- temporary files of a reading -------------------------------------------------------------

// What a reading leaves behind when the user leaves its note list: the response files in file
// mode, and with All the overflow files too.
enum class ReadingCleanup { ResponseFiles, All };
void RemoveResponseFiles(const QString &directory); // every $*.c$#
void CleanUpAfterReading(const AppContext &ctx, ReadingCleanup cleanup);

// Splits a file for reading into ctx.reader.view; false when the split found nothing. The files
// of an earlier reading go first, so that an overflow file never gathers the texts of two
// readings.
bool SplitForReading(AppContext &ctx, const QString &path);

} // namespace nuv

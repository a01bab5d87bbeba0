/*
 * Loads and resolves the reader's choice dialogs. FileForumChoice scans the picked log file for
 * forum headers. NoteChoice lists the notes already split into LogView. IndexNoteChoice rebuilds
 * LogView's note slots from the forum's base-note index, keeping only notes that have monthly
 * logs. HistoryChoice lists month files and writes the chosen one into ReaderLogPath. NoteChoice
 * and IndexNoteChoice take 1-based note slots, while FileForumChoice and HistoryChoice take
 * 0-based rows.
 */
#include "reader/note_choice.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/app_messages.h"
#include "app/log_view.h"
#include "forumlog/log_format.h"
#include "forumlog/note_store.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "reader/reader_messages.h"
#include "registry/forum_table.h"

namespace nuv
{

// ---- FRMSET2 ----

FileForumChoice::FileForumChoice(AppContext &ctx) : m_ctx(ctx)
{
}

void FileForumChoice::load()
{
    // The mode is set before the file is read, so even a file with no forum leaves it at -1.
    m_ctx.reader.ChosenFileMode = -1;
    forums.clear();
    chosen.reset();
    selected = -1;
    QStringList codes;
    QStringList titles;

    // One pass does both counts: a header whose code differs from the previous header's is
    // counted, and each code is kept once with the title of its first header.
    int count = 0;
    QString previous;
    LineReader reader;
    if (reader.open(m_ctx.reader.ChosenLogFile)) {
        HeaderWindow w;
        QString line;
        while (reader.readLine(line)) {
            w.push(line);
            // Only lines whose header window passes the settings' line checks are treated as
            // headers.
            if (PassesLineChecks(m_ctx.settings, w) != kOn)
                continue;
            const QString code = ForumCodeOf(w.l1);
            // Example: headers A, A, B, A give a count of 3, but keep only A and B, each with the
            // title of its first header.
            if (code != previous)
                ++count;
            previous = code;
            // A header without a code names no forum that could be split.
            if (code.isEmpty() || codes.contains(code))
                continue;
            codes.append(code);
            titles.append(ForumTitleToFirstParen(w.l1));
        }
    }
    // count can be nonzero while codes is empty when every header had an empty code; both cases
    // give the message and an empty list.
    if (count == 0 || codes.isEmpty()) {
        Tell(m_ctx, kNoForumInFile);
        return;
    }
    for (qsizetype i = 0; i < codes.size(); ++i)
        forums.append({codes.at(i), titles.at(i)});
    // The list box sorts its rows by their text, without regard to case.
    std::stable_sort(forums.begin(), forums.end(), [](const ForumRef &a, const ForumRef &b) {
        return QString::compare(ForumRowText(a.code, a.name), ForumRowText(b.code, b.name),
                                Qt::CaseInsensitive) < 0;
    });
    // After sorting, row 0 is the first row in list order, which need not be the first forum met
    // in the file.
    selected = 0;
}

QStringList FileForumChoice::items() const
{
    QStringList shown;
    for (const ForumRef &f : forums)
        shown.append(ForumRowText(f.code, f.name));
    return shown;
}

bool FileForumChoice::choose(int row)
{
    chosen.reset();
    // Any row outside the list, including -1 for no selection, leaves nothing chosen.
    if (row < 0 || row >= forums.size())
        return false;
    chosen = forums.at(row);
    return true;
}

// ---- hypernotes ----

NoteChoice::NoteChoice(AppContext &ctx) : m_ctx(ctx)
{
}

void NoteChoice::load()
{
    forumLabel = ForumLabelText(m_ctx.dialog.CurrentForumName, m_ctx.dialog.CurrentForumCode);
    rows = NoteRows(m_ctx.reader.view);
    if (rows.isEmpty())
        Tell(m_ctx, kNoBaseNote);
}

void NoteChoice::choose(int slot)
{
    // Slot 0, or a slot past the note count, leaves currentNote unchanged and opens nothing.
    if (slot < 1 || slot > m_ctx.reader.view.noteCount())
        return;
    m_ctx.reader.view.currentNote = slot;
    m_ctx.openForm(Form::titlesel);
}

// ---- basesel ----

IndexNoteChoice::IndexNoteChoice(AppContext &ctx) : m_ctx(ctx)
{
}

bool IndexNoteChoice::load()
{
    const QString code = m_ctx.dialog.CurrentForumCode;
    forumLabel = ForumLabelText(m_ctx.dialog.CurrentForumName, code);
    rows.clear();

    BaseNoteIndex index;
    index.load(BaseNoteIndex::pathFor(m_ctx, code));
    // The note logs of the folder, once: a base note qualifies when a name starts with its
    // "%" + NoteCode (compared without regard to case, as the file patterns are).
    QStringList names = FindFiles(ForumLogDirectory(m_ctx, code), QStringLiteral("%*.log"));
    // Upper-casing both the names and the prefix makes the search case-insensitive. After the
    // sort, lower_bound finds the first name at or after the prefix, which is the only one that
    // can start with it.
    for (QString &n : names)
        n = n.toUpper();
    std::sort(names.begin(), names.end());
    auto hasLogs = [&](qint64 number) {
        const QString prefix = (QLatin1Char('%') + NoteCode(number)).toUpper();
        const auto it = std::lower_bound(names.cbegin(), names.cend(), prefix);
        return it != names.cend() && it->startsWith(prefix);
    };

    LogView &view = m_ctx.reader.view;
    // The reset makes the appended notes take slots 1, 2, … in index order; memory mode follows
    // logmemorycheck == 1.
    view.reset(m_ctx.settings.logmemorycheck == 1, m_ctx.settings.programDir);
    for (const BaseNoteRow &r : std::as_const(index.rows)) {
        // Index rows with number 0, and notes without a log file, are skipped, so a note's slot
        // can differ from its place in the index.
        if (r.number == 0 || !hasLogs(r.number))
            continue;
        LogNote note;
        note.number = int(r.number);
        note.title = r.title;
        note.creatorId = r.creator;
        view.notes.append(note);
        // Only the mark "readonly" makes a note unwritable; any other mark, including an empty
        // one, counts as writable.
        const bool writable = r.mark != QStringLiteral("readonly");
        rows.append(
            {view.noteCount(), r.number, BaseNoteListText(r.number, r.title, r.creator, writable)});
    }
    if (rows.isEmpty()) {
        Tell(m_ctx, kNoBaseNote);
        return false;
    }
    return true;
}

bool IndexNoteChoice::choose(int slot)
{
    chosen.reset();
    if (slot < 1 || slot > m_ctx.reader.view.noteCount())
        return false;
    m_ctx.reader.view.currentNote = slot;
    chosen = Done{};
    return true;
}

// ---- loghistory, frmhistory ----

HistoryChoice HistoryChoice::forNote(AppContext &ctx)
{
    HistoryChoice c(ctx);
    const LogView &view = ctx.reader.view;
    // Without a valid current note the list stays empty and selected is -1.
    if (view.currentNote >= 1 && view.currentNote <= view.noteCount()) {
        const QString dir = ForumLogDirectory(ctx, ctx.dialog.CurrentForumCode);
        for (const MonthFile &m : NoteMonthFiles(dir, view.note(view.currentNote).number)) {
            c.items.append(MonthText(m.yy, m.mm));
            c.m_paths.append(m.path);
        }
    }
    c.selected = c.items.isEmpty() ? -1 : 0;
    return c;
}

HistoryChoice HistoryChoice::forForum(AppContext &ctx)
{
    HistoryChoice c(ctx);
    const QString code = ctx.dialog.CurrentForumCode;
    for (const MonthFile &m : OldForumMonthFiles(ForumLogDirectory(ctx, code))) {
        c.items.append(MonthText(m.yy, m.mm));
        c.m_paths.append(m.path);
    }
    // The latest capture, when its file exists, becomes the last row after the old months.
    const QString latest = LatestLogPath(ctx, code);
    if (FileExists(latest)) {
        c.items.append(QStringLiteral("最新のアクセス結果"));
        c.m_paths.append(latest);
    }
    c.selected = c.items.isEmpty() ? -1 : 0;
    return c;
}

bool HistoryChoice::choose(int index)
{
    // An index of -1 or beyond the rows gives the message and leaves ReaderLogPath unchanged.
    if (index < 0 || index >= m_paths.size()) {
        Tell(m_ctx, kPickHistory);
        return false;
    }
    m_ctx.reader.ReaderLogPath = m_paths.at(index);
    return true;
}

} // namespace nuv

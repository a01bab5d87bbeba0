#include "reader/note_choice.h"

#include <algorithm>

#include "app/app_context.h"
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
    m_ctx.reader.ChosenFileMode = -1;
    items.clear();
    m_codes.clear();
    m_titles.clear();
    selected = -1;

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
            if (PassesLineChecks(m_ctx.settings, w) != kOn)
                continue;
            const QString code = ForumCodeOf(w.l1);
            if (code != previous)
                ++count;
            previous = code;
            // A header without a code names no forum that could be split.
            if (code.isEmpty() || m_codes.contains(code))
                continue;
            m_codes.append(code);
            m_titles.append(ForumTitleToFirstParen(w.l1));
        }
    }
    if (count == 0 || m_codes.isEmpty()) {
        m_codes.clear();
        m_titles.clear();
        Tell(m_ctx, kNoForumInFile);
        return;
    }
    for (qsizetype i = 0; i < m_codes.size(); ++i)
        items.append(ForumRowText(m_codes.at(i), m_titles.at(i)));
    std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    selected = 0;
}

QString FileForumChoice::titleOf(const QString &code) const
{
    const qsizetype i = m_codes.indexOf(code);
    return i < 0 ? QString() : m_titles.at(i);
}

bool FileForumChoice::choose(const QString &row)
{
    if (row.isEmpty())
        return false;
    const QString code = ForumCodeOf(row);
    if (!m_codes.contains(code))
        return false;
    m_ctx.dialog.CurrentForumCode = code;
    m_ctx.dialog.CurrentForumName = titleOf(code);
    m_ctx.dialog.StatusFlag = 0;
    return true;
}

void FileForumChoice::cancel()
{
    m_ctx.dialog.StatusFlag = 1;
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
    for (QString &n : names)
        n = n.toUpper();
    std::sort(names.begin(), names.end());
    auto hasLogs = [&](qint64 number) {
        const QString prefix = (QLatin1Char('%') + NoteCode(number)).toUpper();
        const auto it = std::lower_bound(names.cbegin(), names.cend(), prefix);
        return it != names.cend() && it->startsWith(prefix);
    };

    LogView &view = m_ctx.reader.view;
    view.reset(m_ctx.settings.logmemorycheck == 1, m_ctx.settings.programDir);
    for (const BaseNoteRow &r : std::as_const(index.rows)) {
        if (r.number == 0 || !hasLogs(r.number))
            continue;
        LogNote note;
        note.number = int(r.number);
        note.title = r.title;
        note.creatorId = r.creator;
        view.notes.append(note);
        const bool writable = r.mark != QStringLiteral("readonly");
        rows.append(
            {view.noteCount(), r.number, BaseNoteListText(r.number, r.title, r.creator, writable)});
    }
    if (rows.isEmpty()) {
        Tell(m_ctx, kNoBaseNote);
        m_ctx.dialog.StatusFlag = 1;
        return false;
    }
    return true;
}

bool IndexNoteChoice::choose(int slot)
{
    if (slot < 1 || slot > m_ctx.reader.view.noteCount())
        return false;
    m_ctx.reader.view.currentNote = slot;
    m_ctx.dialog.StatusFlag = 0;
    return true;
}

void IndexNoteChoice::cancel()
{
    m_ctx.dialog.StatusFlag = 1;
}

// ---- loghistory, frmhistory ----

HistoryChoice HistoryChoice::forNote(AppContext &ctx)
{
    HistoryChoice c(ctx);
    const LogView &view = ctx.reader.view;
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
    if (index < 0 || index >= m_paths.size()) {
        Tell(m_ctx, kPickHistory);
        return false;
    }
    m_ctx.reader.ReaderLogPath = m_paths.at(index);
    m_ctx.dialog.StatusFlag = 0;
    return true;
}

void HistoryChoice::cancel()
{
    m_ctx.dialog.StatusFlag = 1;
}

} // namespace nuv

#include "reader/response_choice.h"

#include "app/app_context.h"
#include "app/century.h"
#include "app/log_view.h"
#include "reader/reader_messages.h"

namespace nuv
{

namespace
{

bool ValidNote(const LogView &view)
{
    return view.currentNote >= 1 && view.currentNote <= view.noteCount();
}

// The month of a note log path from its last eight characters "YYMM.log".
int MonthKeyOfPath(const QString &path)
{
    return YearMonthKeyOf(QStringView(path).right(8).left(4));
}

} // namespace

ResponseChoice::ResponseChoice(AppContext &ctx, Kind kind) : m_ctx(ctx), m_kind(kind)
{
    const LogView &view = ctx.reader.view;
    if (kind == Kind::Months && ValidNote(view)) {
        m_noteNumber = view.note(view.currentNote).number;
        m_months =
            NoteMonthFiles(ForumLogDirectory(ctx, ctx.dialog.CurrentForumCode), m_noteNumber);
    }
}

void ResponseChoice::fill()
{
    const LogView &view = m_ctx.reader.view;
    const QString &filter = m_ctx.reader.SpeakerFilter;
    forumLabel = ForumLabelText(m_ctx.dialog.CurrentForumName, m_ctx.dialog.CurrentForumCode);
    filterLabel = filter.isEmpty() ? QString() : filter + QStringLiteral("限定");
    gridShown = true;
    if (ValidNote(view)) {
        const LogNote &note = view.note(view.currentNote);
        noteLine = NoteLineText(note);
        baseText = note.baseText;
        rows = ResponseRows(view, view.currentNote, filter);
    } else {
        noteLine.clear();
        baseText.clear();
        rows.clear();
    }
    chosen = rows.isEmpty() ? -1 : 0;
    if (m_kind == Kind::Notes) {
        canBack = view.currentNote > 1;
        canNext = view.currentNote < view.noteCount();
    } else {
        setMonthButtons();
    }
    // With no response of the note at all, there is nothing to choose or to filter by.
    if (!ValidNote(view) || view.note(view.currentNote).responseCount == 0 ||
        view.responsesOf(view.currentNote).isEmpty()) {
        canChoose = false;
        canFilter = false;
    }
}

void ResponseChoice::setMonthButtons()
{
    const int current = MonthKeyOfPath(m_ctx.reader.ReaderLogPath);
    canBack = false;
    canNext = false;
    for (const MonthFile &m : std::as_const(m_months)) {
        canBack = canBack || m.key < current;
        canNext = canNext || m.key > current;
    }
}

bool ResponseChoice::choose(int row)
{
    if (row < 0 || row >= rows.size() || !gridShown) {
        Tell(m_ctx, kPickResponse);
        return false;
    }
    m_ctx.reader.view.currentResponse = rows.at(row).slot;
    m_ctx.openForm(m_kind == Kind::Notes ? Form::cmntnote : Form::cmntshow);
    return true;
}

void ResponseChoice::toggleFilter(int row)
{
    QString &filter = m_ctx.reader.SpeakerFilter;
    if (!filter.isEmpty())
        filter.clear();
    else if (row >= 0 && row < rows.size() && gridShown)
        filter = rows.at(row).authorId;
    else
        return;
    fill();
}

void ResponseChoice::back()
{
    if (m_kind == Kind::Notes)
        stepNote(-1);
    else
        stepMonth(false);
}

void ResponseChoice::next()
{
    if (m_kind == Kind::Notes)
        stepNote(1);
    else
        stepMonth(true);
}

void ResponseChoice::cancel()
{
    m_ctx.reader.SpeakerFilter.clear();
}

void ResponseChoice::stepNote(int delta)
{
    LogView &view = m_ctx.reader.view;
    const int target = view.currentNote + delta;
    if (target < 1 || target > view.noteCount())
        return;
    view.currentNote = target;
    m_ctx.reader.SpeakerFilter.clear();
    canChoose = true;
    canFilter = true;
    fill();
}

void ResponseChoice::stepMonth(bool forward)
{
    // The nearest month in time that has a note log: stepping month by month over the empty
    // ones ends there, across a year and the century alike.
    const int current = MonthKeyOfPath(m_ctx.reader.ReaderLogPath);
    const MonthFile *target = nullptr;
    for (const MonthFile &m : std::as_const(m_months)) {
        if (forward && m.key > current && (!target || m.key < target->key))
            target = &m;
        if (!forward && m.key < current && (!target || m.key > target->key))
            target = &m;
    }
    if (!target)
        return;
    canChoose = true;
    canFilter = true;
    canBack = false;
    canNext = false;
    m_ctx.reader.SpeakerFilter.clear();
    m_ctx.reader.ReaderLogPath = target->path;
    rows.clear();
    chosen = -1;

    const bool found = SplitForReading(m_ctx, target->path);
    LogView &view = m_ctx.reader.view;
    // The month's log holds this note; its slot is where the split put it.
    view.currentNote = view.noteSlotOf(int(m_noteNumber));
    if (!found || view.currentNote == 0) {
        // Only the month buttons are set for the month; the grid stays hidden.
        setMonthButtons();
        gridShown = false;
        canChoose = false;
        canFilter = false;
        return;
    }
    fill();
}

} // namespace nuv

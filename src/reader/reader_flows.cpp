#include "reader/reader_flows.h"

#include "app/app_context.h"
#include "app/log_view.h"
#include "platform/paths.h"
#include "reader/log_file_choice.h"
#include "reader/note_choice.h"
#include "reader/reader_messages.h"
#include "registry/forum_choice.h"

namespace nuv
{

namespace
{

// Start and end of every flow: the shared values the readers begin from, and no temporary
// file outliving its reading (a crashed run's are stale by the time a flow starts).
class ReadingScope
{
public:
    explicit ReadingScope(AppContext &ctx, bool fromForumChoice) : m_ctx(ctx)
    {
        RemoveReadingFiles(ctx.settings.programDir);
        if (fromForumChoice)
            ctx.reader.ChosenFileMode = 0;
        ctx.reader.SpeakerFilter.clear();
    }
    ~ReadingScope() { RemoveReadingFiles(m_ctx.settings.programDir); }
    ReadingScope(const ReadingScope &) = delete;
    ReadingScope &operator=(const ReadingScope &) = delete;

private:
    AppContext &m_ctx;
};

// The forum choice; it leaves the forum's latest capture in ReaderLogPath.
bool ChooseForum(AppContext &ctx)
{
    const std::optional<ForumRef> forum = OpenForm<Form::FRMSET>(ctx);
    if (!forum)
        return false;
    ctx.dialog.setCurrentForum(*forum);
    ctx.reader.ChosenFileMode = 0;
    ctx.reader.ReaderLogPath = LatestLogPath(ctx, ctx.dialog.CurrentForumCode);
    return true;
}

// Gives LogView back the note that basesel chose, for the month list: a split of a month has
// rebuilt the table since.
void KeepChosenNote(LogView &view, const LogNote &chosen)
{
    if (view.currentNote >= 1 && view.currentNote <= view.noteCount() &&
        view.note(view.currentNote).number == chosen.number)
        return;
    view.reset(view.memoryMode(), view.directory());
    view.notes.append(chosen);
    view.currentNote = 1;
}

// Opens a form that gives Done when the user went on; a form the program does not have gives
// nothing, so that no loop spins on it.
template <Form F> bool Chosen(AppContext &ctx)
{
    return OpenForm<F>(ctx).has_value();
}

} // namespace

void ShowLatestLog(AppContext &ctx, ReadingCleanup cleanup)
{
    ReadingScope scope(ctx, true);
    ctx.reader.ReaderLogPath.clear();
    for (;;) {
        // The forum choice again until the forum has a latest capture.
        for (;;) {
            if (!ChooseForum(ctx))
                return;
            if (FileExists(ctx.reader.ReaderLogPath))
                break;
            Tell(ctx, kNoLatestLog);
        }
        if (!SplitForReading(ctx, ctx.reader.ReaderLogPath))
            return;
        ctx.openForm(Form::hypernotes);
        CleanUpAfterReading(ctx, cleanup);
    }
}

void ShowPastLog(AppContext &ctx, ReadingCleanup cleanup)
{
    ReadingScope scope(ctx, true);
    while (ChooseForum(ctx)) {
        while (Chosen<Form::basesel>(ctx)) {
            LogView &view = ctx.reader.view;
            if (view.currentNote < 1 || view.currentNote > view.noteCount())
                break;
            const LogNote chosen = view.note(view.currentNote);
            while (Chosen<Form::loghistory>(ctx)) {
                if (SplitForReading(ctx, ctx.reader.ReaderLogPath)) {
                    view.currentNote = view.noteSlotOf(chosen.number);
                    ctx.openForm(Form::responsesel);
                }
                CleanUpAfterReading(ctx, cleanup);
                KeepChosenNote(view, chosen);
            }
        }
    }
}

void ShowOldVersionLog(AppContext &ctx)
{
    ReadingScope scope(ctx, true);
    if (!ChooseForum(ctx))
        return;
    for (;;) {
        if (!Chosen<Form::frmhistory>(ctx))
            return;
        if (!SplitForReading(ctx, ctx.reader.ReaderLogPath))
            return;
        ctx.openForm(Form::hypernotes);
        CleanUpAfterReading(ctx, ReadingCleanup::ResponseFiles);
        if (!ChooseForum(ctx))
            return;
    }
}

void ShowLogFile(AppContext &ctx)
{
    ReadingScope scope(ctx, false);
    while (const std::optional<PickedLogFile> file = OpenForm<Form::FILESELG>(ctx)) {
        // The picked file is the one the forum list, the reading and the continuous display
        // that follow read.
        ctx.reader.ChosenLogFile = file->path;
        // The whole file, then the file dialog again.
        if (file->use == LogFileUse::Continuous) {
            ctx.openForm(Form::cmntnt2);
            continue;
        }
        // The file's forums, one after the other, until the forum list is cancelled.
        while (const std::optional<ForumRef> forum = OpenForm<Form::FRMSET2>(ctx)) {
            ctx.dialog.setCurrentForum(*forum);
            if (SplitForReading(ctx, ctx.reader.ChosenLogFile))
                ctx.openForm(Form::hypernotes);
            CleanUpAfterReading(ctx, ReadingCleanup::All);
        }
    }
}

} // namespace nuv

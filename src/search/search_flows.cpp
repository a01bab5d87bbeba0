#include "search/search_flows.h"

#include <QSet>

#include <algorithm>
#include <utility>

#include "app/app_context.h"
#include "app/message.h"
#include "app/writer_lock.h"
#include "forumlog/forumlog_flows.h"
#include "forumlog/reading_split.h"
#include "mail/info_log.h"
#include "mail/mail_log.h"
#include "mail/mail_reader.h"
#include "platform/paths.h"
#include "search/search_form.h"
#include "search/search_messages.h"

namespace nuv
{

bool RebuildSearchIndex(AppContext &ctx, SearchIndex &index, Progress &progress)
{
    // A rebuild replaces the index file: never beside a filing that is updating it.
    WriterLock lock(ctx, QStringLiteral("検索索引の作り直し"));
    if (!lock.acquire()) {
        lock.tellBusy();
        return false;
    }
    progress.stage(kIndexBuildingText);
    IndexFailure failure;
    if (index.rebuild(progress, &failure))
        return true;
    if (failure.stopped)
        return false; // the caller says so where the user pressed Cancel
    ctx.prompter.tell(kIndexUnusableText + failure.text, Icon::Critical, kTitleScream);
    return false;
}

bool PrepareSearchIndex(AppContext &ctx, SearchIndex &index, Progress &progress, QString *status)
{
    auto say = [&](const QString &text) {
        if (status)
            *status = text;
    };
    say({});
    const SearchIndex::State state = index.open();
    switch (state) {
    case SearchIndex::State::Missing:
        if (!RebuildSearchIndex(ctx, index, progress))
            return false;
        Tell(ctx, kIndexMissing);
        say(kIndexRebuiltText);
        return true;
    case SearchIndex::State::Outdated:
    case SearchIndex::State::Damaged:
        if (!RebuildSearchIndex(ctx, index, progress))
            return false;
        Tell(ctx, state == SearchIndex::State::Outdated ? kIndexOutdated : kIndexDamaged);
        say(kIndexRebuiltText);
        return true;
    case SearchIndex::State::Ready:
        break;
    }
    // Entries of dropped messages only cost time; once they outweigh the living, start afresh.
    const qint64 dropped = index.droppedMessages();
    if (dropped > 50000 && dropped > index.messageCount()) {
        if (!RebuildSearchIndex(ctx, index, progress))
            return false;
        say(kIndexRebuiltText);
        return true;
    }
    // The stage is said only once there are files to read.
    class Updating : public Progress
    {
    public:
        explicit Updating(Progress &out) : m_out(out) {}
        void stage(const QString &text) override { m_out.stage(text); }
        void step(qint64 done, qint64 total, ProgressUnit unit) override
        {
            if (!std::exchange(m_said, true))
                m_out.stage(kIndexUpdatingText);
            m_out.step(done, total, unit);
        }

    private:
        Progress &m_out;
        bool m_said = false;
    } updating(progress);
    IndexFailure failure;
    const int changed = index.sync({}, &failure, updating);
    if (changed < 0) {
        if (!RebuildSearchIndex(ctx, index, progress))
            return false;
        if (failure.damaged)
            Tell(ctx, kIndexDamaged);
        say(kIndexRebuiltText);
        return true;
    }
    if (changed > 0)
        say(kIndexCaughtUpText + QStringLiteral("（%1ファイル）").arg(changed));
    return true;
}

namespace
{

// A query's cursor that, on damage, builds the index anew and asks again.
class RebuildingCursor : public SearchIndex::Cursor
{
public:
    RebuildingCursor(AppContext &ctx, SearchIndex &index, const SearchQuery &query,
                     std::function<void()> onRebuilt, Progress &progress, JobRunner runner)
        : m_ctx(ctx), m_index(index), m_query(query), m_onRebuilt(std::move(onRebuilt)),
          m_progress(progress), m_runner(std::move(runner)), m_cursor(index.find(query))
    {
    }

    bool next(SearchHit &hit) override
    {
        for (;;) {
            if (m_cursor->next(hit)) {
                const QString place = hit.path + QLatin1Char(':') + QString::number(hit.offset);
                if (m_rebuilt && m_given.contains(place))
                    continue; // given before the index was built anew
                if (!m_rebuilt)
                    m_given.insert(place);
                return true;
            }
            const IndexFailure failure = m_cursor->failure();
            if (!failure.damaged || m_rebuilt) {
                m_failure = failure;
                return false;
            }
            // Only once: an index that is damaged again right after its build is no index to
            // trust, and building it in a loop would never end.
            m_rebuilt = true;
            m_cursor.reset(); // its statements keep the old file open
            IndexFailure built;
            bool whole = false;
            m_runner([&] {
                m_progress.stage(kIndexBuildingText);
                whole = m_index.rebuild(m_progress, &built);
            });
            if (!whole) {
                m_failure = built;
                return false;
            }
            Tell(m_ctx, kIndexDamaged);
            if (m_onRebuilt)
                m_onRebuilt();
            m_cursor = m_index.find(m_query);
        }
    }

    const IndexFailure &failure() const override { return m_failure; }

private:
    AppContext &m_ctx;
    SearchIndex &m_index;
    SearchQuery m_query;
    std::function<void()> m_onRebuilt;
    Progress &m_progress;
    JobRunner m_runner;
    std::unique_ptr<SearchIndex::Cursor> m_cursor;
    // Where each hit given stands in the store (file and offset), until a rebuild.
    QSet<QString> m_given;
    bool m_rebuilt = false;
    IndexFailure m_failure;
};

} // namespace

std::unique_ptr<SearchIndex::Cursor> FindInIndex(AppContext &ctx, SearchIndex &index,
                                                 const SearchQuery &query,
                                                 std::function<void()> onRebuilt,
                                                 Progress &progress, JobRunner runner)
{
    return std::make_unique<RebuildingCursor>(ctx, index, query, std::move(onRebuilt), progress,
                                              runner ? std::move(runner) : JobRunner(RunHere));
}

// One thread that updates the index of a program directory for the paths it is given, batch
// after batch, with its own connection and in one transaction, which finish() writes. Once it
// is written, the thread takes the update from the index's log into its file, which nobody
// waits for.
bool OpenSearchHit(AppContext &ctx, const SearchHit &hit)
{
    ctx.reader.ReaderLogPath = hit.path;
    if (!FileExists(hit.path)) {
        Tell(ctx, kResultGone);
        return false;
    }
    switch (hit.kind) {
    case StoreKind::Forum: {
        ctx.dialog.CurrentForumCode = hit.forumCode;
        ctx.dialog.CurrentForumName = hit.source;
        const bool split = SplitLogForReading(ctx, hit.path);
        LogView &view = ctx.reader.view;
        const int slot = split ? view.noteSlotOf(hit.note) : 0;
        int response = 0;
        if (slot > 0)
            for (int r : view.responsesOf(slot))
                if (view.response(r).number == hit.response) {
                    response = r;
                    break;
                }
        // A base note stands in its note's slot, with or without a response slot of its own.
        if (slot == 0 || (response == 0 && hit.response != 0)) {
            Tell(ctx, kResultGone);
            return false;
        }
        // The month's file is one piece of the thread: its head shows the whole thread's
        // creator and count.
        LogNote &note = view.note(slot);
        const ThreadHead thread = ReadThreadHead(hit.path, hit.note);
        if (!thread.creatorId.isEmpty()) {
            note.title = thread.title;
            note.creatorId = thread.creatorId;
            note.creatorHandle = thread.creatorHandle;
        }
        note.responseCount = std::max(note.responseCount, thread.responses);
        view.currentNote = slot;
        view.currentResponse = response;
        ctx.openForm(Form::cmntnote);
        return true;
    }
    case StoreKind::Mail:
    case StoreKind::Info: {
        if (hit.kind == StoreKind::Mail)
            BuildReceivedMailList(ctx);
        else
            BuildNoticeList(ctx);
        MailList &list = ctx.reader.ReceivedMailList;
        if (hit.response < 1 || hit.response > list.count()) {
            Tell(ctx, kResultGone);
            return false;
        }
        list.current = hit.response;
        if (hit.kind == StoreKind::Mail)
            OpenForm<Form::mailshow>(ctx);
        else
            OpenForm<Form::sysshow>(ctx);
        return true;
    }
    }
    return false;
}

void OpenSearch(AppContext &ctx, const QString &query)
{
    OpenForm<Form::frmsearch>(ctx, query);
}

} // namespace nuv

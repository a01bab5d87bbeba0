#include "search/search_flows.h"

#include "app/app_context.h"
#include "app/message.h"
#include "forumlog/reading_split.h"
#include "mail/info_log.h"
#include "mail/mail_log.h"
#include "platform/paths.h"
#include "search/search_messages.h"

namespace nuv
{

bool RebuildSearchIndex(AppContext &ctx, SearchIndex &index,
                        const std::function<void(int, int)> &progress)
{
    IndexFailure failure;
    if (index.rebuild(progress, &failure))
        return true;
    ctx.prompter.tell(kIndexUnusableText + failure.text, Icon::Critical, kTitleScream);
    return false;
}

bool PrepareSearchIndex(AppContext &ctx, SearchIndex &index,
                        const std::function<void(int, int)> &progress, QString *status)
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
    IndexFailure failure;
    const int changed = index.sync({}, &failure);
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

void SearchIndexUpdates::storeChanged(AppContext &ctx, const QStringList &paths)
{
    const QString P = ctx.settings.programDir;
    if (P.isEmpty() || !FileExists(SearchIndexPath(P)))
        return;
    SearchIndex index(P);
    if (index.open() == SearchIndex::State::Ready)
        index.sync(paths);
}

bool OpenSearchHit(AppContext &ctx, const SearchHit &hit)
{
    ctx.dialog.StatusFlag = 0;
    ctx.reader.ReaderLogPath = hit.path;
    if (!FileExists(hit.path)) {
        Tell(ctx, kResultGone);
        return false;
    }
    switch (hit.kind) {
    case StoreKind::Forum: {
        ctx.dialog.CurrentForumCode = hit.forumCode;
        ctx.dialog.CurrentForumName = hit.source;
        SplitLogForReading(ctx, hit.path);
        LogView &view = ctx.reader.view;
        const int slot = ctx.dialog.StatusFlag == 1 ? 0 : view.noteSlotOf(hit.note);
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
        ctx.openForm(hit.kind == StoreKind::Mail ? Form::mailshow : Form::sysshow);
        return true;
    }
    }
    return false;
}

void OpenSearch(AppContext &ctx, const QString &query)
{
    ctx.dialog.DialogText = query;
    ctx.openForm(Form::frmsearch);
}

QString HitNumberText(const SearchHit &hit)
{
    if (hit.kind != StoreKind::Forum)
        return QLatin1Char('#') + QString::number(hit.response);
    if (hit.response == 0)
        return QString::number(hit.note);
    return QString::number(hit.note) + QLatin1Char('/') + QString::number(hit.response);
}

QString HitAuthorText(const SearchHit &hit)
{
    if (hit.authorId.isEmpty())
        return hit.handle;
    if (hit.handle.isEmpty())
        return hit.authorId;
    return hit.authorId + QLatin1Char('(') + hit.handle + QLatin1Char(')');
}

} // namespace nuv

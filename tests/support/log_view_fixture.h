#pragma once

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "app/app_context.h"
#include "app/log_view.h"
#include "forumlog/reading_split.h"

namespace nuv::test
{

// A reading as the split would leave it in LogView, written as a small table, so that the
// reader's dialogs and flows are tested on their own.
struct FixtureNote {
    int number = 0;
    QString title;
    QString creator;
    QString handle;
    QString baseText;
};
struct FixtureResponse {
    int note = 1; // the note slot
    int number = 0;
    QString author;
    QString handle;
    QString date;
    QString text;
};
struct FixtureLog {
    QList<FixtureNote> notes;
    QList<FixtureResponse> responses;
};

// Fills ctx.reader.view in the mode of the settings (texts in memory, or in their files in the
// program directory).
inline void FillView(AppContext &ctx, const FixtureLog &log)
{
    LogView &view = ctx.reader.view;
    view.reset(ctx.settings.logmemorycheck == 1, ctx.settings.programDir);
    for (const FixtureNote &n : log.notes) {
        LogNote note;
        note.number = n.number;
        note.title = n.title;
        note.creatorId = n.creator;
        note.creatorHandle = n.handle;
        note.baseText = n.baseText;
        view.notes.append(note);
    }
    for (const FixtureResponse &r : log.responses) {
        LogResponse resp;
        resp.note = r.note;
        resp.number = r.number;
        resp.date = r.date;
        resp.authorId = r.author;
        resp.authorHandle = r.handle;
        resp.bytes = r.text.size() * 2;
        view.responses.append(resp);
        view.note(r.note).responseCount += 1;
        StoreResponseText(view, r.text, view.responseCount());
    }
}

// Plays frmlogshow: the split of the file it is handed for CurrentForumCode fills the view from
// the table of readings, keyed by file name and forum code ("name|CODE", or "name" for any
// forum). A file without a reading is one in which nothing was found.
class SplitPlayer
{
public:
    QHash<QString, FixtureLog> logs;
    QStringList splits; // "name|CODE" of every split, in order

    std::optional<SplitOutcome> operator()(AppContext &ctx, const QString &path)
    {
        const QString name = QFileInfo(path).fileName();
        const QString key = name + QLatin1Char('|') + ctx.dialog.CurrentForumCode;
        splits << key;
        const auto it = logs.constFind(key);
        const auto any = logs.constFind(name);
        const FixtureLog *log = it != logs.constEnd()    ? &*it
                                : any != logs.constEnd() ? &*any
                                                         : nullptr;
        if (!log || (log->responses.isEmpty() && log->notes.isEmpty())) {
            ctx.reader.view.reset(ctx.settings.logmemorycheck == 1, ctx.settings.programDir);
            return SplitOutcome::NothingFound;
        }
        FillView(ctx, *log);
        return SplitOutcome::Done;
    }
};

} // namespace nuv::test

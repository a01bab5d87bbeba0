/*
 * Backs the latest-results list. load() reads newrept.dat into lstnewrept, gives each source a
 * label and sorts the rows by their listed text. choose() puts the chosen source into the shared
 * dialog and reader state. openChosen() then opens that source's reader and takes its line off
 * newrept.dat. openChosen() reads m_key and ReaderLogPath, so choose() has to run first, and
 * m_left tells the caller whether to show the list again.
 */
#include "patrol/latest_results_choice.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/message.h"
#include "app/titles.h"
#include "forumlog/forumlog_flows.h"
#include "forumlog/reading_split.h"
#include "mail/mail_reader.h"
#include "patrol/patrol_messages.h"
#include "platform/paths.h"
#include "registry/forum_table.h"

namespace nuv
{

LatestResultsChoice::LatestResultsChoice(AppContext &ctx) : m_ctx(ctx)
{
}

void LatestResultsChoice::load()
{
    // A response written from a message reached from here is queued by itself.
    m_ctx.reader.ChosenFileMode = 0;
    // Cleared first, so an empty or unreadable newrept.dat leaves no rows and no current row
    // behind.
    lstnewrept.clear();
    current = -1;
    const QList<LatestResult> rows = LatestResultList::read(m_ctx);
    if (rows.isEmpty()) {
        Tell(m_ctx, kNoLatestResults);
        return;
    }
    ForumTable forums;
    forums.load(m_ctx);
    for (const LatestResult &r : rows) {
        LatestResultRow row{r.key, {}, r.path, {}};
        if (r.key == kMailKey) {
            row.label = row.text = QStringLiteral("(mail)今回受信した電子メール");
        } else if (r.key == kInfoKey) {
            row.label = row.text = QStringLiteral("(sysinfo)今回受信したインフォメーション");
        } else {
            const qsizetype i = forums.indexOf(r.key);
            // A code that forum.dat no longer holds gets an empty label, so its text is just
            // "(code)".
            row.label = i < 0 ? QString() : forums.rows.at(i).name;
            row.text = QLatin1Char('(') + r.key + QLatin1Char(')') + row.label;
        }
        lstnewrept.append(row);
    }
    // Rows with the same key share the same text, so stable_sort keeps them next to each other and
    // in their file order.
    std::stable_sort(
        lstnewrept.begin(), lstnewrept.end(),
        [](const LatestResultRow &a, const LatestResultRow &b) { return a.text < b.text; });
    current = 0;
}

bool LatestResultsChoice::choose(int row)
{
    if (row < 0 || row >= lstnewrept.size()) {
        m_left = true;
        return false;
    }
    // The first row of the key: newrept.dat may list a source twice.
    const QString key = lstnewrept.at(row).key;
    const LatestResultRow *first = &lstnewrept.at(row);
    // Scanning from the top finds the earliest sorted row with this key, which is the first line
    // newrept.dat gave for that source.
    for (const LatestResultRow &r : std::as_const(lstnewrept)) {
        if (r.key == key) {
            first = &r;
            break;
        }
    }
    m_key = first->key;
    m_ctx.dialog.CurrentForumCode = first->key;
    m_ctx.dialog.CurrentForumName = first->label;
    m_ctx.reader.ReaderLogPath = first->path;
    m_left = false;
    return true;
}

void LatestResultsChoice::openChosen()
{
    AppContext &ctx = m_ctx;
    const QString path = ctx.reader.ReaderLogPath;
    if (m_key == kMailKey) {
        OpenForm<Form::mailsel>(ctx);
    } else if (m_key == kInfoKey) {
        OpenForm<Form::syssel>(ctx);
    } else if (FileExists(path)) {
        if (SplitLogForReading(ctx, path))
            ctx.openForm(Form::hypernotes);
        // The reading ends here: its temporary and overflow files go.
        RemoveReadingFiles(ctx.settings.programDir);
    } else {
        Tell(ctx, kLatestForumLogMissing);
    }
    // The line is removed after every branch, including the one where the forum log was missing.
    RemoveLatestResult(ctx, m_key);
    m_left = false;
}

} // namespace nuv

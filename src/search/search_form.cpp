/*
 * SearchForm keeps the search dialog's inputs, results and status line without the window itself.
 * The constructor fills the forum choices from the forum table. search() checks the inputs,
 * readies the index through PrepareSearchIndex and opens a cursor with FindInIndex. fetch() then
 * drains that cursor a few hits at a time into results, each with a snippet, until finished()
 * turns true. The index is made on first need and kept for later searches and rebuilds, while
 * finish() ends the current cursor.
 */
#include "search/search_form.h"

#include <QDate>

#include "app/app_context.h"
#include "app/message.h"
#include "app/reading_place.h"
#include "registry/forum_table.h"
#include "search/search_flows.h"
#include "search/search_messages.h"

namespace nuv
{

bool IsSearchDate(const QString &text)
{
    // Empty means no bound. Otherwise the text must be exactly ten characters and parse as a real
    // day, so a day a month does not have fails.
    return text.isEmpty() ||
           (text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid());
}

QString FormIo<Form::frmsearch>::standalone(AppContext &)
{
    return QStringLiteral("集まり");
}

SearchForm::SearchForm(AppContext &ctx, const QString &words) : query(words), m_ctx(ctx)
{
    // Entry 0 stands for all forums with an empty code, keeping forumItems and forumCodes parallel
    // so forumIndex picks the matching code.
    forumItems << QStringLiteral("すべてのフォーラム");
    forumCodes << QString();
    ForumTable table;
    table.load(ctx);
    for (const ForumEntry &e : std::as_const(table.rows)) {
        forumItems << e.code + QStringLiteral("  ") + e.name.trimmed();
        forumCodes << e.code;
    }
}

SearchForm::~SearchForm() = default;

QStringList SearchForm::kindItems()
{
    return {QStringLiteral("すべて"), QStringLiteral("フォーラム"), QStringLiteral("電子メール"),
            QStringLiteral("インフォメーション")};
}

SearchQuery SearchForm::currentQuery() const
{
    SearchQuery q;
    q.text = query;
    // Index 0 or one out of range leaves forum empty, which searches every forum.
    if (forumIndex > 0 && forumIndex < forumCodes.size())
        q.forum = forumCodes.at(forumIndex);
    q.author = author.trimmed();
    // Index 0 is "all"; the rest shift down by one, so kindIndex 2 gives StoreKind(1), following
    // kindItems' order.
    if (kindIndex > 0)
        q.kind = StoreKind(kindIndex - 1);
    q.since = since.trimmed();
    q.until = until.trimmed();
    return q;
}

bool SearchForm::search(Progress &progress)
{
    // Ends any earlier cursor first, so its hits cannot land among the new results.
    finish();
    results.clear();
    const SearchQuery q = currentQuery();
    if (IsEmptyQuery(q)) {
        Tell(m_ctx, kEmptyQuery);
        return false;
    }
    if (!IsSearchDate(q.since) || !IsSearchDate(q.until)) {
        Tell(m_ctx, kBadSearchDate);
        return false;
    }
    if (!m_index)
        m_index = std::make_unique<SearchIndex>(m_ctx.settings.programDir);
    QString prepared;
    if (!PrepareSearchIndex(m_ctx, *m_index, progress, &prepared)) {
        status = progress.stopRequested() ? kIndexStoppedText : kIndexUnusableText.trimmed();
        return false;
    }
    // Kept for fetch(), which marks the first of these words in each snippet.
    m_words = SearchWords(q.text);
    m_cursor = FindInIndex(m_ctx, *m_index, q, {}, progress, runner);
    status = prepared.isEmpty() ? QStringLiteral("検索しています…")
                                : prepared + QStringLiteral("。検索しています…");
    return true;
}

int SearchForm::fetch(int count)
{
    int added = 0;
    SearchHit hit;
    while (m_cursor && added < count) {
        // Checked before next(): with limit 1000, a 1001st hit is never read, and the cursor is
        // dropped so finished() says the search is over.
        if (results.size() >= limit) {
            finish();
            status = QStringLiteral("%1件で打ち切りました。言葉を増やして絞り込んで下さい。")
                         .arg(results.size());
            return added;
        }
        // The cursor ran out; its failure tells a stop, a broken index, or a plain end with or
        // without hits.
        if (!m_cursor->next(hit)) {
            const QString failure = m_cursor->failure().text;
            const bool stopped = m_cursor->failure().stopped;
            finish();
            status = stopped ? kIndexStoppedText
                     : failure.isEmpty()
                         ? (results.isEmpty()
                                ? QStringLiteral("見つかりませんでした。")
                                : QStringLiteral("%1件見つかりました。").arg(results.size()))
                         : kIndexUnusableText.trimmed() + QLatin1Char(' ') + failure;
            return added;
        }
        results.append({hit, HitSnippet(HitText(hit), m_words, hit.kind)});
        ++added;
    }
    // Reached only when count hits came and the search goes on.
    if (m_cursor)
        status = QStringLiteral("検索しています… %1件").arg(results.size());
    return added;
}

void SearchForm::finish()
{
    m_cursor.reset();
}

bool SearchForm::rebuild(Progress &progress)
{
    finish();
    results.clear();
    if (!m_index)
        m_index = std::make_unique<SearchIndex>(m_ctx.settings.programDir);
    if (!RebuildSearchIndex(m_ctx, *m_index, progress)) {
        status = progress.stopRequested() ? kIndexStoppedText : kIndexUnusableText.trimmed();
        return false;
    }
    status = kIndexRebuiltText + QStringLiteral("（%1件）").arg(m_index->messageCount());
    return true;
}

bool SearchForm::open(int row)
{
    if (row < 0 || row >= results.size()) {
        Tell(m_ctx, kNoResultChosen);
        return false;
    }
    return OpenSearchHit(m_ctx, results.at(row).hit);
}

bool SearchForm::canOpenInThreads() const
{
    return m_ctx.hasForm(Form::frmreading);
}

bool SearchForm::openInThreads(int row)
{
    // A bad row, a mail or notice, or no reading window goes to open(), which reports a bad row
    // itself.
    if (row < 0 || row >= results.size() || results.at(row).hit.kind != StoreKind::Forum ||
        !canOpenInThreads())
        return open(row);
    const SearchHit &hit = results.at(row).hit;
    OpenForm<Form::frmreading>(m_ctx, ReadingPlace{hit.forumCode, hit.note, hit.response});
    return true;
}

} // namespace nuv

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "app/forms.h"
#include "search/search_index.h"

namespace nuv
{

struct AppContext;

// One row of the result list.
struct SearchRow {
    SearchHit hit;
    QString snippet; // the line around the first word, the word marked 【】
};

// frmsearch: the search over the whole store, without its window.
class SearchForm
{
public:
    // query: words handed over by the caller, searched as soon as the window is up (empty: none).
    explicit SearchForm(AppContext &ctx, const QString &query = {});
    ~SearchForm();

    // cmbkind and cmbforum: the choices, and the codes behind the forum choices (empty: all).
    static QStringList kindItems();
    QStringList forumItems;
    QStringList forumCodes;

    // What the user typed and chose.
    QString query;      // txtquery
    int kindIndex = 0;  // cmbkind: all, forum, mail, notice
    int forumIndex = 0; // cmbforum: all, then the registered forums
    QString author;     // txtauthor
    QString since;      // txtsince, yyyy-mm-dd or empty
    QString until;      // txtuntil

    // The results so far (lstresult), and the status line (lblstatus).
    QList<SearchRow> results;
    QString status;
    // Where a rebuild met while the results are fetched runs (the window: off its thread).
    JobRunner runner = RunHere;

    // How many results one search shows at most.
    int limit = 1000;

    // 検索(&S): checks the input (messages for an empty query or a bad date), readies the
    // index (building or bringing it up to date, with progress) and starts the search; the
    // results then come in through fetch(). False when nothing was started. progress also
    // counts a rebuild on damage met while the results are fetched (through runner), so it
    // stays as long as the search.
    bool search(Progress &progress = NoProgress());
    // Takes up to `count` further results into `results`; gives how many came. The search is
    // over when finished() says so.
    int fetch(int count);
    bool finished() const { return !m_cursor; }
    // 索引再作成(&R): builds the index anew from the store. A build (here or in search()) that
    // `progress` stops between two files leaves the index as it was; the status says so.
    bool rebuild(Progress &progress = NoProgress());
    // 開く(&O) or a double click on a result: shows it in its reader's message window.
    bool open(int row);
    // スレッドで開く(&T): a forum message in the reading window at that message; a mail or a
    // notice in its reader as open() shows it.
    bool openInThreads(int row);
    bool canOpenInThreads() const;

    // The query the inputs make.
    SearchQuery currentQuery() const;

private:
    void finish();

    AppContext &m_ctx;
    std::unique_ptr<SearchIndex> m_index;
    std::unique_ptr<SearchIndex::Cursor> m_cursor;
    QStringList m_words;
};

template <> struct FormIo<Form::frmsearch> {
    using Input = QString; // words to search at once; empty: an empty form
    using Result = Done;
    static QString standalone(AppContext &ctx); // a search already made, as the user would make it
};

// A date as the search takes it: empty, or yyyy-mm-dd of a real day.
bool IsSearchDate(const QString &text);

} // namespace nuv

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "app/store_updates.h"
#include "search/search_index.h"

namespace nuv
{

struct AppContext;

// Opens the index of the program directory for a search: builds it when it is missing or
// damaged (and says so), and otherwise brings it up to date with the store first, so that a
// search never answers from an index that differs from the store. status gets a line for the
// dialog's status or the console (empty when nothing was to be done). False, after a message,
// when no index could be had.
bool PrepareSearchIndex(AppContext &ctx, SearchIndex &index,
                        const std::function<void(int done, int total)> &progress = {},
                        QString *status = nullptr);

// Builds the index anew from the store; false after a message when it could not.
bool RebuildSearchIndex(AppContext &ctx, SearchIndex &index,
                        const std::function<void(int done, int total)> &progress = {});

// Runs a query on an index that PrepareSearchIndex readied. Damage met while answering (a
// broken page of the file) is damage as at the opening: the index is built anew from the store,
// the user is told as there, onRebuilt is called, and the query goes on in the new index
// without giving a hit twice. A rebuild that fails is the cursor's failure.
std::unique_ptr<SearchIndex::Cursor> FindInIndex(AppContext &ctx, SearchIndex &index,
                                                 const SearchQuery &query,
                                                 std::function<void()> onRebuilt = {});

// The listener the program hangs on the context: whatever the filing, the forum deletion or
// the old-log handling changed in the store goes into the index right away, when there is an
// index (the first search builds it). What a filing has written while it goes on (each forum
// of a capture, every few megabytes) is taken up on a thread of its own, so that indexing and
// filing run side by side; the filing's end waits for it. A failure here is left to the next
// search to repair.
class SearchIndexUpdates : public StoreUpdates
{
public:
    SearchIndexUpdates();
    ~SearchIndexUpdates() override;
    SearchIndexUpdates(const SearchIndexUpdates &) = delete;
    SearchIndexUpdates &operator=(const SearchIndexUpdates &) = delete;

    void storeChanged(AppContext &ctx, const QStringList &paths) override;
    void storeGrowing(AppContext &ctx, const QStringList &paths) override;

private:
    class Background;
    std::unique_ptr<Background> m_background;
};

// Shows a hit in its reader's message window: a forum message in cmntnote, over its monthly
// note log split for reading with the message made current; a mail in mailshow; a notice in
// sysshow, over their month's list. False after a message when the message is no longer there.
bool OpenSearchHit(AppContext &ctx, const SearchHit &hit);

// Opens the search dialog; a query, when given, is searched at once (DialogText hands it over).
void OpenSearch(AppContext &ctx, const QString &query = {});

// "12/3" (note 12, response 3; "12" for a base note) or "#2" for the second mail of a log.
QString HitNumberText(const SearchHit &hit);
// "ID(handle)", the ID or the handle alone when only one is known.
QString HitAuthorText(const SearchHit &hit);

} // namespace nuv

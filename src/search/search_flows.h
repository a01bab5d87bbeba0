#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "search/search_index.h"

namespace nuv
{

struct AppContext;

// Opens the index of the program directory for a search: builds it when it is missing or
// damaged (and says so), and otherwise brings it up to date with the store first, so that a
// search never answers from an index that differs from the store. status gets a line for the
// dialog's status or the console (empty when nothing was to be done). False, after a message,
// when no index could be had.
bool PrepareSearchIndex(AppContext &ctx, SearchIndex &index, Progress &progress = NoProgress(),
                        QString *status = nullptr);

// Builds the index anew from the store (the stage kIndexBuildingText, then the files counted);
// false after a message when it could not, and without one when the progress stopped it (the
// old index, or none, stays). PrepareSearchIndex builds the same way.
bool RebuildSearchIndex(AppContext &ctx, SearchIndex &index, Progress &progress = NoProgress());

// Runs a query on an index that PrepareSearchIndex readied. Damage met while answering (a
// broken page of the file) is damage as at the opening: the index is built anew from the store,
// the user is told as there, onRebuilt is called, and the query goes on in the new index
// without giving a hit twice. A rebuild that fails (or that progress stopped) is the cursor's
// failure. The rebuild runs through runner (the desktop's window: off its thread), counted in
// progress.
std::unique_ptr<SearchIndex::Cursor> FindInIndex(AppContext &ctx, SearchIndex &index,
                                                 const SearchQuery &query,
                                                 std::function<void()> onRebuilt = {},
                                                 Progress &progress = NoProgress(),
                                                 JobRunner runner = RunHere);

// Shows a hit in its reader's message window: a forum message in cmntnote, over its monthly
// note log split for reading with the message made current; a mail in mailshow; a notice in
// sysshow, over their month's list. False after a message when the message is no longer there.
bool OpenSearchHit(AppContext &ctx, const SearchHit &hit);

// Opens the search dialog; a query, when given, is searched at once.
void OpenSearch(AppContext &ctx, const QString &query = {});

} // namespace nuv

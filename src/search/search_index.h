#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "search/store_scan.h"

struct sqlite3;

#include "app/progress.h"

namespace nuv
{

// The index file in the program directory.
inline const QString kSearchIndexName = QStringLiteral("nuvsearch.db");
QString SearchIndexPath(const QString &programDir);

// What to look for. Every word must occur in a message (ASCII letters in either case); the
// other fields narrow the search when they are set.
struct SearchQuery {
    QString text;   // words separated by blanks (half- or full-width)
    QString forum;  // forum code
    QString author; // user ID or handle, whole
    std::optional<StoreKind> kind;
    QString since; // yyyy-mm-dd, inclusive
    QString until; // yyyy-mm-dd, inclusive
};

// The words of a query text: split at blanks, ASCII letters made small, each word once, and
// each character that the store can only hold in the code page's form (〜 for ～ and the
// like) in that form.
QStringList SearchWords(const QString &text);
// Whether the query asks for anything at all.
bool IsEmptyQuery(const SearchQuery &q);

// One message found.
struct SearchHit {
    StoreKind kind = StoreKind::Forum;
    QString forumCode;
    QString source;
    int note = 0;
    int response = 0;
    QString date;
    QString authorId;
    QString handle;
    QString title;
    QString path; // the store file, absolute
    qint64 line = 0;
    qint64 offset = 0;
    qint64 length = 0;
};

// The message's text as the store holds it now (lines joined by LF); empty when it cannot be
// read.
QString HitText(const SearchHit &hit);
// A line of the text around the first word found, the word marked 【】; the start of the body
// when no word is given or found.
QString HitSnippet(const QString &text, const QStringList &words, StoreKind kind);

// Failure of the index file itself (not of the store).
struct IndexFailure {
    QString text;
    bool damaged = false; // the file is no index or a broken one
    bool stopped = false; // a build the user stopped: the index is as it was before it
};

// The search index of a program directory, in SQLite. Every message of the store is one row
// with its place (file, line, byte range) and what narrows a search; its searched text is kept
// as postings: for each two neighbouring characters of a word (and each word's last character
// with the word's end), the messages holding them and where in each the pair stands. A word of
// one or two characters is found by its keys alone; a longer one by its pairs standing one after
// another, without a look at the store. The text itself stays in the store; the index holds
// nothing the store does not, and per file it remembers the size and time it saw, so that it can
// be brought up to date with the store at any time.
class SearchIndex
{
public:
    explicit SearchIndex(QString programDir);
    ~SearchIndex();
    SearchIndex(const SearchIndex &) = delete;
    SearchIndex &operator=(const SearchIndex &) = delete;

    // Outdated: an index of an earlier version of the program, which reads it no more.
    enum class State { Ready, Missing, Outdated, Damaged };
    // Opens the existing index file; never creates one.
    State open();
    bool isOpen() const { return m_db != nullptr; }
    void close();

    // Builds the index anew from the store into a side file, which then replaces the index
    // file in one step (a crash leaves the old index or the new one). progress gets the files
    // done and their count, and may stop the build between two files: the side file goes and
    // the old index (or none) stays, closed. Leaves the new index open. False with the reason
    // in failure.
    bool rebuild(Progress &progress = NoProgress(), IndexFailure *failure = nullptr);

    // Brings the index up to date with the store, for the given store paths (files or
    // directories, absolute) or, when none is given, for the whole store: new and grown files
    // are read (a grown note log only from where it was read before), changed files again, and
    // the messages of removed files leave the index. One transaction. Gives the number of files
    // that changed; -1 on failure. progress gets the files read and their count (nothing when
    // none is to be read); the update is never stopped half-way.
    int sync(const QStringList &paths = {}, IndexFailure *failure = nullptr,
             Progress &progress = NoProgress());

    // Keeps the syncs that follow in one transaction, which endUpdate() writes; a sync that
    // fails drops them all (the next update then catches up with the store). False when no
    // transaction could be begun.
    bool beginUpdate();
    bool endUpdate();
    // A commit waits for no disk: its pages go to a log beside the file, which an opening, a
    // sync of its own, the last close and this take into the file. False when it could not be
    // done whole now (another connection reads an older state, or the file is broken).
    bool checkpoint();

    // Messages dropped since the last build whose postings still wait to be cleared (a dropped
    // message only leaves the message table; its ids stay in the lists until a rebuild).
    qint64 droppedMessages() const;
    qint64 messageCount() const;

    // Runs a query; results come newest filed first, one at a time from next().
    class Cursor
    {
    public:
        virtual ~Cursor() = default;
        // The next hit; false at the end or on failure (see failure()).
        virtual bool next(SearchHit &hit) = 0;
        virtual const IndexFailure &failure() const = 0;
    };
    std::unique_ptr<Cursor> find(const SearchQuery &query);

    const QString &programDir() const { return m_programDir; }

private:
    QString m_programDir;
    sqlite3 *m_db = nullptr;
    bool m_updating = false; // in a transaction of beginUpdate()
};

// Whether a store path lies in this program directory's store (for the listeners of the
// filing).
bool IsStorePath(const QString &programDir, const QString &path);

} // namespace nuv

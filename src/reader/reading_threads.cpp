/*
 * Builds a forum's note threads from its stored messages, either through the search index or by
 * reading the forum's monthly note logs directly, and reads one message's text back from its log
 * when asked. LoadForumThreads first opens the index, syncs it with the forum directory and
 * queries it for the forum's messages. If any of those steps fails, it falls back to
 * ScanForumThreads, which reads each log in month order. Both paths feed ThreadsOf, which sorts
 * the messages by note and response, drops repeated filings and fills in each thread's title and
 * author. Each message keeps only its log path, offset and length, so ThreadMessageText fetches
 * the bytes later.
 */
#include "reader/reading_threads.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>

#include "app/app_context.h"
#include "app/text_cleanup.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "registry/forum_table.h"
#include "search/search_index.h"
#include "search/store_scan.h"

namespace nuv
{

namespace
{

// The directory the filing puts the forum's note logs in, by its name in the program directory.
QString ForumDirectoryName(const AppContext &ctx, const QString &code)
{
    // Any trailing backslash is stripped so the bare name can be joined to the program directory
    // below and prefixed to a log name with '/' in the scan.
    return StripTrailingBackslash(ForumFileBase(ctx, code));
}

QString ForumDirectory(const AppContext &ctx, const QString &code)
{
    return JoinPath(ctx.settings.programDir, ForumDirectoryName(ctx, code));
}

} // namespace

QList<NoteThread> ThreadsOf(QList<ThreadMessage> messages)
{
    // By note and response; a message in two logs stays where it was filed first (its older
    // log), which is the order the logs were read in.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const ThreadMessage &a, const ThreadMessage &b) {
                         // Worked example: (5,2), (5,0), (3,1) sort to (3,1), (5,0), (5,2); equal
                         // pairs keep their input order.
                         return a.note != b.note ? a.note < b.note : a.response < b.response;
                     });
    QList<NoteThread> threads;
    for (ThreadMessage &m : messages) {
        // After the sort, all messages of one note are adjacent, so each note yields exactly one
        // thread.
        if (threads.isEmpty() || threads.last().note != m.note) {
            NoteThread t;
            t.note = m.note;
            threads.append(std::move(t));
        }
        NoteThread &t = threads.last();
        // Repeated filings sit next to each other after the sort, so comparing with the last kept
        // message is enough; the later copy is skipped.
        if (!t.messages.isEmpty() && t.messages.last().response == m.response)
            continue;
        // When a note has no response 0, authorId and handle stay empty and the title comes from
        // the first response whose title is non-empty.
        if (m.response == 0) {
            t.title = m.title;
            t.authorId = m.authorId;
            t.handle = m.handle;
        } else if (t.title.isEmpty()) {
            t.title = m.title;
        }
        // messages is taken by value, so its elements can be moved into the thread.
        t.messages.append(std::move(m));
    }
    return threads;
}

ForumThreads ScanForumThreads(const AppContext &ctx, const QString &code)
{
    ForumThreads out;
    const QString dir = ForumDirectory(ctx, code);
    QStringList files = FindFiles(dir, QStringLiteral("%*.log"));
    // Month by month (the name ends in YYMM), so that a message filed twice keeps its first place.
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        // Compares the trailing "YYMM.log" first, e.g. "2304.log" before "2305.log"; equal endings
        // fall back to the whole name.
        return a.right(8) != b.right(8) ? a.right(8) < b.right(8) : a < b;
    });
    QList<ThreadMessage> messages;
    for (const QString &name : std::as_const(files)) {
        const QString path = JoinPath(dir, name);
        QByteArray bytes;
        if (!ReadFileBytes(path, bytes)) {
            // Only the first unreadable log is reported; later failures are skipped too, and the
            // threads are built from whatever could be read.
            if (out.problem.isEmpty())
                out.problem = path;
            continue;
        }
        ScanState state;
        // The scanner gets this relative name, while each message keeps the absolute path, which
        // ThreadMessageText opens later.
        const QString rel = ForumDirectoryName(ctx, code) + QLatin1Char('/') + name;
        ScanStoreBytes(StoreKind::Forum, rel, bytes, 0, state, [&](StoredMessage &&s) {
            // Messages whose forum code differs, ignoring case, are left out even though they sit
            // in this forum's directory.
            if (s.forumCode.compare(code, Qt::CaseInsensitive) != 0)
                return;
            messages.append({s.note, s.response, s.date, s.authorId, s.handle, s.title, path,
                             s.offset, s.length});
        });
    }
    out.threads = ThreadsOf(std::move(messages));
    return out;
}

ForumThreads LoadForumThreads(const AppContext &ctx, SearchIndex *index, const QString &code)
{
    QString why;
    if (index) {
        // An index that opens but does not reach Ready is closed again, so the isOpen test below
        // sends the load to the scan.
        if (!index->isOpen() && index->open() != SearchIndex::State::Ready)
            index->close();
        IndexFailure failure;
        // A negative sync result counts as failure, and its text becomes the reported problem
        // unless a log read fails in the scan.
        if (index->isOpen() && index->sync({ForumDirectory(ctx, code)}, &failure) >= 0) {
            SearchQuery q;
            q.forum = code;
            q.kind = StoreKind::Forum;
            auto cursor = index->find(q);
            QList<ThreadMessage> messages;
            SearchHit h;
            while (cursor->next(h))
                messages.append({h.note, h.response, h.date, h.authorId, h.handle, h.title, h.path,
                                 h.offset, h.length});
            // A cursor failure part way through discards the hits gathered so far and falls back
            // to the scan.
            if (cursor->failure().text.isEmpty()) {
                // The index gives the newest filed first: the oldest first keeps the first
                // filing of a message filed twice.
                std::reverse(messages.begin(), messages.end());
                ForumThreads out;
                out.fromIndex = true;
                out.threads = ThreadsOf(std::move(messages));
                return out;
            }
            why = cursor->failure().text;
        } else {
            why = failure.text;
        }
    }
    ForumThreads out = ScanForumThreads(ctx, code);
    // A log read failure takes precedence; otherwise the index's reason, which is empty when no
    // index was given.
    if (out.problem.isEmpty())
        out.problem = why;
    return out;
}

QString ThreadMessageText(const ThreadMessage &m, QString *error)
{
    QByteArray bytes;
    if (!ReadFileRange(m.path, m.offset, m.length, bytes)) {
        if (error)
            *error = m.path;
        return {};
    }
    QString text = MessageTextOf(bytes);
    // Each line feed becomes CR LF in the returned text.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

} // namespace nuv

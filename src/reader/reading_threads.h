#pragma once

#include <QList>
#include <QString>

namespace nuv
{

struct AppContext;
class SearchIndex;

// One message of a thread, with its place in the store so that its text is read only when it
// is shown.
struct ThreadMessage {
    int note = 0;
    int response = 0; // 0: the base note
    QString date;     // yyyy-mm-dd
    QString authorId;
    QString handle;
    QString title;
    QString path; // the monthly note log, absolute
    qint64 offset = 0;
    qint64 length = 0;
    bool unread = true;
};

// A note as one thread: its base note and responses from every monthly log it spans, the base
// note first, then the responses by number.
struct NoteThread {
    int note = 0;
    QString title;    // the base note's; else the first message's
    QString authorId; // the base note's author; empty when the base note is not in the store
    QString handle;
    QList<ThreadMessage> messages;
    int unread = 0;
};

// Groups messages into threads ordered by note number, each in thread order. A message filed
// twice (the same response in two captures) is kept once.
QList<NoteThread> ThreadsOf(QList<ThreadMessage> messages);

// The threads of a forum and how they were found.
struct ForumThreads {
    QList<NoteThread> threads;
    bool fromIndex = false; // false: the logs were read directly
    QString problem;        // why the index was not used, or which log could not be read
};

// The forum's threads from the search index, brought up to date with the forum's directory
// first; when the index cannot be had (missing, outdated, damaged, or the update fails) the
// forum's monthly logs are read directly, which takes longer but gives the same threads.
ForumThreads LoadForumThreads(const AppContext &ctx, SearchIndex *index, const QString &code);
// The same straight from the logs of the forum's directory.
ForumThreads ScanForumThreads(const AppContext &ctx, const QString &code);

// The message's text as its log holds it now, lines joined by CR LF; empty with a reason when
// it cannot be read.
QString ThreadMessageText(const ThreadMessage &m, QString *error = nullptr);

} // namespace nuv

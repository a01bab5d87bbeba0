#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

#include <memory>

#include "app/reading_place.h"
#include "reader/reading_threads.h"
#include "reader/unread_marks.h"

namespace nuv
{

struct AppContext;
class SearchIndex;
class Progress;

struct ReadingLayout {
    QList<int> sizes;
    bool afterPatrol = false;
};
// What the reading window's layout file holds; empty when it is missing or cannot be read.
ReadingLayout ReadReadingLayout(const QString &programDir);

// frmreading: every registered forum as threads, with read marks kept across sessions, without
// its window. Showing a message marks it read.
class ReadingForm
{
public:
    explicit ReadingForm(AppContext &ctx, ReadingPlace place = {});
    ~ReadingForm();

    struct Forum {
        QString code;
        QString name;
        QList<NoteThread> threads;
        int unread = 0;
    };
    // Where the reader stands: indexes into forums, their threads and the thread's messages.
    struct Position {
        int forum = -1;
        int thread = -1;
        int message = -1;
        bool operator==(const Position &) const = default;
    };

    // Reads the forums of the forum table (in its order), their threads and the read marks, and
    // goes to the place asked for or to the first unread message. A damaged marks file is said
    // once and left as it is (this session's marks are then not written over it).
    void load();

    QList<Forum> forums;
    Position position;
    QString status; // a line for the window's status bar
    QString text;   // the text of the current message

    const ThreadMessage *current() const;
    const NoteThread *currentThread() const;
    const Forum *currentForum() const;

    // Makes the message current and marks it read. False when there is no such message.
    bool moveTo(Position p);
    // Finds a message by forum, note and response.
    Position find(const QString &code, int note, int response) const;
    // The next and previous message in reading order (forums as the table lists them, notes by
    // number, each thread in its order); false at the end.
    bool next();
    bool previous();
    // The next unread message after the current one, across notes and forums; false (and a
    // status line) when none is left.
    bool nextUnread();
    int unreadTotal() const;

    // U: the current message unread again, or read.
    void toggleUnread();
    void markThreadRead(int forum, int thread);
    void markForumRead(int forum);

    // Writes the marks when they changed; a failure is said once, naming the file.
    bool saveMarks();
    const ReadMarks &marks() const { return m_marks; }

    // R and M: the composers with the current message offered as a quote.
    void respond();
    void mail();
    bool canRespond() const;
    bool canMail() const;

    // The notes of a forum holding every word of the text, from the search index; nothing
    // (after a message) when the index cannot answer.
    std::optional<QSet<int>> notesHolding(int forum, const QString &words);
    // Readies the search index for notesHolding: built when there is none, brought up to date
    // when it is not open yet (the long part, which the window runs off its thread). False when
    // it could not (after a message) or progress stopped it.
    bool indexReady() const;
    bool prepareIndex(Progress &progress);

    // The window's size and its panes' sizes as it was last left (empty the first time), kept
    // in a file of its own in the program directory; a value that cannot be read is left out.
    // The same file keeps whether the window opens by itself after a patrol that filed.
    QList<int> layout;
    bool openAfterPatrol = false;
    void saveLayout(const QList<int> &sizes);

    // Reads the store again after a filing, staying at the current message (marks written
    // first, so nothing read is lost); new messages arrive unread.
    void reload();

    // The body of the current message (the header lines left out), as a quote offers it.
    QString bodyText() const;

private:
    void setUnread(Position p, bool unread);
    void showCurrent();

    AppContext &m_ctx;
    ReadingPlace m_place;
    ReadMarks m_marks;
    std::unique_ptr<SearchIndex> m_index;
    bool m_toldSaveFailure = false;
    bool m_toldDamage = false;
};

} // namespace nuv

/*
 * Keeps every registered forum as threads of messages, with an unread count on each message,
 * thread and forum, and keeps those counts in step with a ReadMarks store. load builds this state
 * from the marks file, the layout file and the forum threads (taken from the search index or read
 * directly), then sets the position. Navigation works out a Position and goes through moveTo,
 * which checks it, marks the message read and fetches its text. reload writes the marks before
 * rebuilding. respond and mail build composer requests from the current message, and notesHolding
 * queries the index the form owns.
 */
#include "reader/reading_form.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/app_messages.h"
#include "app/mail_request.h"
#include "app/number_text.h"
#include "app/response_request.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "reader/reader_lists.h"
#include "reader/reader_messages.h"
#include "registry/forum_table.h"
#include "search/search_flows.h"
#include "search/search_index.h"
#include "search/search_messages.h"

namespace nuv
{

namespace
{
// The second line of the layout file when the window opens by itself after a patrol.
const QByteArray kAfterPatrolLine = QByteArrayLiteral("afterpatrol");
} // namespace

// The index is only constructed here; prepareIndex readies it when it is not open.
ReadingForm::ReadingForm(AppContext &ctx, ReadingPlace place)
    : m_ctx(ctx), m_place(std::move(place)),
      m_index(std::make_unique<SearchIndex>(ctx.settings.programDir))
{
}

ReadingForm::~ReadingForm() = default;

void ReadingForm::load()
{
    // Everything shown is cleared first, so a reload never keeps a position or status from the
    // earlier store. The position falls back to -1 in every field.
    forums.clear();
    position = {};
    text.clear();
    status.clear();
    // Read again after each filing while the window is open: a damaged file is said once.
    if (m_marks.load(ReadMarksPath(m_ctx.settings.programDir)) == ReadMarks::Loaded::Damaged &&
        !m_toldDamage) {
        m_toldDamage = true;
        TellDamaged(m_ctx, kReadMarksDamaged, m_marks.path(), m_marks.damage());
    }

    // A missing or unreadable layout file leaves sizes empty and afterPatrol false.
    const ReadingLayout kept = ReadReadingLayout(m_ctx.settings.programDir);
    layout = kept.sizes;
    openAfterPatrol = kept.afterPatrol;

    ForumTable table;
    table.load(m_ctx);
    bool direct = false;
    for (const ForumEntry &row : std::as_const(table.rows)) {
        Forum f;
        f.code = row.code;
        f.name = row.name;
        ForumThreads loaded = LoadForumThreads(m_ctx, m_index.get(), row.code);
        f.threads = std::move(loaded.threads);
        // A single forum read without the index is enough to set the status line below, unless a
        // problem line was set first.
        direct = direct || !loaded.fromIndex;
        // Only a problem starting with "/" is shown, and a later forum's problem replaces an
        // earlier one.
        if (!loaded.fromIndex && loaded.problem.startsWith(QLatin1Char('/')))
            status = kLogUnreadable.arg(loaded.problem);
        // Unread counts are rebuilt from the marks: t.unread is reset here, and f.unread starts at
        // 0 with each new Forum. A thread of three messages with one marked read gets 2.
        for (NoteThread &t : f.threads) {
            t.unread = 0;
            for (ThreadMessage &m : t.messages) {
                m.unread = !m_marks.isRead(f.code, m.note, m.response);
                t.unread += m.unread ? 1 : 0;
            }
            f.unread += t.unread;
        }
        forums.append(std::move(f));
    }
    if (status.isEmpty() && direct)
        status = kLogsReadDirectly;

    // When the asked-for place no longer exists, moveTo fails and the reader falls through to the
    // first unread message.
    if (!m_place.forumCode.isEmpty()) {
        const Position p = find(m_place.forumCode, m_place.note, m_place.response);
        if (moveTo(p))
            return;
    }
    // The position was cleared above, so the search starts at the first forum. With nothing unread
    // it sets kNoUnreadLeft, and an empty table then replaces that status.
    nextUnread();
    if (forums.isEmpty())
        status = kNoForumToRead;
}

// Each of these accessors returns null rather than indexing out of range, including for the -1
// fields of an empty position.
const ReadingForm::Forum *ReadingForm::currentForum() const
{
    return position.forum >= 0 && position.forum < forums.size() ? &forums[position.forum]
                                                                 : nullptr;
}

const NoteThread *ReadingForm::currentThread() const
{
    const Forum *f = currentForum();
    return f && position.thread >= 0 && position.thread < f->threads.size()
               ? &f->threads[position.thread]
               : nullptr;
}

const ThreadMessage *ReadingForm::current() const
{
    const NoteThread *t = currentThread();
    return t && position.message >= 0 && position.message < t->messages.size()
               ? &t->messages[position.message]
               : nullptr;
}

ReadingForm::Position ReadingForm::find(const QString &code, int note, int response) const
{
    // Forum codes match without regard to case, while note and response must match exactly. With
    // no match the default Position comes back, and moveTo rejects it.
    for (int f = 0; f < forums.size(); ++f) {
        if (forums[f].code.compare(code, Qt::CaseInsensitive) != 0)
            continue;
        const QList<NoteThread> &threads = forums[f].threads;
        for (int t = 0; t < threads.size(); ++t) {
            if (threads[t].note != note)
                continue;
            for (int m = 0; m < threads[t].messages.size(); ++m)
                if (threads[t].messages[m].response == response)
                    return {f, t, m};
        }
    }
    return {};
}

bool ReadingForm::moveTo(Position p)
{
    // An invalid target leaves the old position, the read marks and the text untouched.
    const Position before = position;
    position = p;
    if (!current()) {
        position = before;
        return false;
    }
    setUnread(position, false);
    showCurrent();
    return true;
}

void ReadingForm::showCurrent()
{
    // This is only called after current() has been checked. A read problem goes to the status
    // line, and text still takes whatever came back.
    QString error;
    text = ThreadMessageText(*current(), &error);
    if (!error.isEmpty())
        status = kLogUnreadable.arg(error);
}

bool ReadingForm::next()
{
    Position p = position;
    // Without a position, the search starts just before message 0 of thread 0 of forum 0, so the
    // very first message is the first candidate.
    if (p.forum < 0)
        p = {0, 0, -1};
    // Moving to a new thread resets message to -1, and moving to a new forum also resets thread to
    // 0, so threads with no messages are passed over. From the last message of thread 2, the next
    // is message 0 of thread 3, or thread 0 of the next forum.
    for (; p.forum < forums.size(); ++p.forum, p.thread = 0, p.message = -1) {
        const QList<NoteThread> &threads = forums[p.forum].threads;
        for (; p.thread < threads.size(); ++p.thread, p.message = -1)
            if (p.message + 1 < threads[p.thread].messages.size())
                return moveTo({p.forum, p.thread, p.message + 1});
    }
    return false;
}

bool ReadingForm::previous()
{
    Position p = position;
    if (p.forum < 0)
        return false;
    for (;;) {
        if (p.message > 0)
            return moveTo({p.forum, p.thread, p.message - 1});
        // The last message of the thread before.
        --p.thread;
        // A forum with no threads gives thread -1 and is stepped over too. Before the first forum
        // there is no previous message.
        while (p.thread < 0) {
            if (--p.forum < 0)
                return false;
            p.thread = int(forums[p.forum].threads.size()) - 1;
        }
        // message is set to the size so that the next turn of the loop moves to size - 1. An empty
        // thread gives 0, and the loop steps back again.
        p.message = int(forums[p.forum].threads[p.thread].messages.size());
    }
}

bool ReadingForm::nextUnread()
{
    Position p = position;
    if (p.forum < 0)
        p = {0, 0, -1};
    for (; p.forum < forums.size(); ++p.forum, p.thread = 0, p.message = -1) {
        const Forum &f = forums[p.forum];
        // Forums and threads with a zero count are skipped without looking at their messages; this
        // is correct only while setUnread keeps the counts in step.
        if (f.unread == 0)
            continue;
        for (; p.thread < f.threads.size(); ++p.thread, p.message = -1) {
            const NoteThread &t = f.threads[p.thread];
            if (t.unread == 0)
                continue;
            // In the current thread the search starts after the current message. In later threads
            // message is -1, so the search starts at 0.
            for (int m = p.message + 1; m < t.messages.size(); ++m)
                if (t.messages[m].unread)
                    return moveTo({p.forum, p.thread, m});
        }
    }
    // This replaces whatever status load had set.
    status = kNoUnreadLeft;
    return false;
}

int ReadingForm::unreadTotal() const
{
    int n = 0;
    for (const Forum &f : forums)
        n += f.unread;
    return n;
}

void ReadingForm::setUnread(Position p, bool unread)
{
    // There is no bounds check here: callers pass only positions that moveTo, current() or
    // markThreadRead have already checked.
    Forum &f = forums[p.forum];
    NoteThread &t = f.threads[p.thread];
    ThreadMessage &m = t.messages[p.message];
    // Setting the same state twice changes nothing, so the counts cannot drift and the marks are
    // left alone.
    if (m.unread == unread)
        return;
    m.unread = unread;
    const int step = unread ? 1 : -1;
    t.unread += step;
    f.unread += step;
    m_marks.setRead(f.code, m.note, m.response, !unread);
}

void ReadingForm::toggleUnread()
{
    if (const ThreadMessage *m = current())
        setUnread(position, !m->unread);
}

void ReadingForm::markThreadRead(int forum, int thread)
{
    // Out-of-range indexes do nothing. Each message goes through setUnread, so the counts and the
    // marks follow.
    if (forum < 0 || forum >= forums.size() || thread < 0 || thread >= forums[forum].threads.size())
        return;
    for (int m = 0; m < forums[forum].threads[thread].messages.size(); ++m)
        setUnread({forum, thread, m}, false);
}

void ReadingForm::markForumRead(int forum)
{
    if (forum < 0 || forum >= forums.size())
        return;
    for (int t = 0; t < forums[forum].threads.size(); ++t)
        markThreadRead(forum, t);
}

bool ReadingForm::saveMarks()
{
    // With nothing to write the result is true. A damaged marks file is never written over, so
    // that case gives false.
    if (!m_marks.dirty() || m_marks.damaged())
        return !m_marks.damaged();
    QString error;
    if (m_marks.save(&error))
        return true;
    if (!m_toldSaveFailure) {
        m_toldSaveFailure = true;
        TellDamaged(m_ctx, kReadMarksNotSaved, m_marks.path(), error);
    }
    return false;
}

void ReadingForm::saveLayout(const QList<int> &sizes)
{
    layout = sizes;
    // The first line holds the sizes separated by blanks, and a second line "afterpatrol" follows
    // only when the option is on: {800, 600} gives "800 600\n". With no sizes, chop does nothing
    // to the empty text and the first line stays empty.
    QByteArray text;
    for (int v : sizes)
        text += QByteArray::number(v) + ' ';
    text.chop(1);
    text += '\n';
    if (openAfterPatrol)
        text += kAfterPatrolLine + '\n';
    // Only the window's looks and its one option: a failure costs nothing but the next
    // opening's sizes.
    ReplaceFileAtomically(JoinPath(m_ctx.settings.programDir, kReadingLayoutFile), text);
}

void ReadingForm::reload()
{
    // Marks are saved first because load reads the marks file again and would drop any mark not
    // yet written. The current message becomes the place load returns to; if the reloaded store no
    // longer has it, load goes to the first unread message.
    saveMarks();
    if (const ThreadMessage *m = current())
        m_place = {currentForum()->code, m->note, m->response};
    else
        m_place = {};
    load();
}

ReadingLayout ReadReadingLayout(const QString &programDir)
{
    ReadingLayout kept;
    QByteArray text;
    if (!ReadFileBytes(JoinPath(programDir, kReadingLayoutFile), text))
        return kept;
    const QList<QByteArray> lines = text.split('\n');
    // One bad value (not a number, or outside 0 to 100000) empties the whole list rather than
    // keeping part of it: "800 x 200" gives no sizes. An empty first line splits into one empty
    // value and also gives none.
    for (const QByteArray &n : lines.value(0).trimmed().split(' ')) {
        bool ok = false;
        const int v = n.toInt(&ok);
        if (!ok || v < 0 || v > 100000) {
            kept.sizes.clear();
            break;
        }
        kept.sizes << v;
    }
    // The option holds only when the second line is exactly "afterpatrol" after trimming.
    kept.afterPatrol = lines.value(1).trimmed() == kAfterPatrolLine;
    return kept;
}

QString ReadingForm::bodyText() const
{
    // A forum message: the separator, the note line, the title, the author, then the body.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Trailing empty lines are dropped before the header is cut, so four header lines followed
    // only by blanks give empty text. Five or more lines keep everything after the fourth.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.size() > 4 ? lines.mid(4).join(QStringLiteral("\r\n")) : QString();
}

bool ReadingForm::canRespond() const
{
    return current() && m_ctx.hasForm(Form::resmake);
}

bool ReadingForm::canMail() const
{
    // A mail needs an author ID to address, while a response needs only a current message.
    return current() && !current()->authorId.isEmpty() && m_ctx.hasForm(Form::mailmake);
}

void ReadingForm::respond()
{
    if (!canRespond())
        return;
    const Forum &f = *currentForum();
    const NoteThread &t = *currentThread();
    const ThreadMessage &m = *current();
    m_ctx.dialog.setCurrentForum({f.code, f.name});
    ResponseRequest request;
    request.forumText = ForumLabelText(f.name, f.code);
    // The count is of responses, as the note lists give it: the base note is not one.
    const auto responses = std::count_if(t.messages.cbegin(), t.messages.cend(),
                                         [](const ThreadMessage &x) { return x.response > 0; });
    request.baseLine = ResponseNoteLine(t.note, t.title, t.authorId, t.handle, int(responses));
    // The author line reads ID(handle) date, then the message's length followed by "bytes".
    request.authorLine = m.authorId + QLatin1Char('(') + m.handle + QStringLiteral(") ") + m.date +
                         QLatin1Char(' ') + QString::number(m.length) + QStringLiteral("bytes");
    request.addressee = m.handle;
    request.forumCode = f.code;
    request.noteNumber = t.note;
    request.noteTitle = t.title;
    request.quote = bodyText();
    OpenForm<Form::resmake>(m_ctx, request);
}

void ReadingForm::mail()
{
    if (!canMail())
        return;
    const ThreadMessage &m = *current();
    MailRequest request;
    request.title = QStringLiteral("Re:") + currentThread()->title;
    request.recipients = m.authorId;
    request.recipientName = m.handle;
    request.quote = bodyText();
    OpenForm<Form::mailmake>(m_ctx, request);
}

bool ReadingForm::indexReady() const
{
    return m_index->isOpen();
}

bool ReadingForm::prepareIndex(Progress &progress)
{
    // Preparation runs only when the index is not open; an open index is used as it stands.
    return m_index->isOpen() || PrepareSearchIndex(m_ctx, *m_index, progress);
}

std::optional<QSet<int>> ReadingForm::notesHolding(int forum, const QString &words)
{
    if (forum < 0 || forum >= forums.size())
        return std::nullopt;
    if (!prepareIndex(NoProgress()))
        return std::nullopt;
    SearchQuery q;
    q.text = words;
    q.forum = forums[forum].code;
    q.kind = StoreKind::Forum;
    auto cursor = FindInIndex(m_ctx, *m_index, q);
    QSet<int> notes;
    SearchHit hit;
    // Several hits in one note give a single entry. The failure is checked only after the cursor
    // ends, and any notes gathered before it are then dropped.
    while (cursor->next(hit))
        notes.insert(hit.note);
    if (!cursor->failure().text.isEmpty()) {
        m_ctx.prompter.tell(kIndexUnusableText + cursor->failure().text, Icon::Critical,
                            kTitleScream);
        return std::nullopt;
    }
    return notes;
}

} // namespace nuv

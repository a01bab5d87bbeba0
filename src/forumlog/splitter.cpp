#include "forumlog/splitter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <map>
#include <memory>

#include "app/app_context.h"
#include "app/app_messages.h"
#include "app/store_updates.h"
#include "app/text_cleanup.h"
#include "app/titles.h"
#include "forumlog/capture_lines.h"
#include "forumlog/log_format.h"
#include "forumlog/note_store.h"
#include "platform/file_journal.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/text_codec.h"
#include "registry/forum_table.h"
#include "registry/user_id_table.h"

namespace nuv
{
namespace
{

// The fixed header rule on raw lines. Each line's head is plain ASCII, which the code page
// reads byte for byte, so the heads are tested on the bytes and only a window that passes them
// is decoded for the full rule.
bool headerAt(const RawWindow &w, HeaderWindow &h)
{
    if (!w.l4.startsWith("Bytes:") || !w.l3.startsWith("Title:") || !w.l2.startsWith("[ ") ||
        !w.l1.startsWith(" Note"))
        return false;
    h.l1 = DecodeAnsi(w.l1);
    h.l2 = DecodeAnsi(w.l2);
    h.l3 = DecodeAnsi(w.l3);
    h.l4 = DecodeAnsi(w.l4);
    return IsHeader(h);
}

// Messages bound for the monthly note logs, gathered per file and appended with one write per
// file at each flush. The store ends up as if each message had been appended on its own; a cap on
// what is held keeps memory bounded on a very large capture.
class NoteLogWriter
{
public:
    void add(const QString &path, const QByteArray &message)
    {
        auto it = m_data.find(path);
        if (it == m_data.end()) {
            it = m_data.insert(path, QByteArray());
            m_order.append(path);
        }
        it->append(message);
        it->append(kCrLf);
        m_held += message.size() + 2;
        if (m_held > kMaxHeld)
            m_failed = !flush() || m_failed;
    }

    qint64 held() const { return m_held; }
    // The files of what is held, in the order they were first given.
    const QStringList &heldPaths() const { return m_order; }

    // False when any write so far failed.
    bool flush()
    {
        bool ok = true;
        for (const QString &path : std::as_const(m_order)) {
            const QByteArray &bytes = m_data[path];
            const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
            if (slash > 0)
                MakeDir(path.left(slash));
            ok = AppendBytes(path, bytes) && ok;
        }
        m_data.clear();
        m_order.clear();
        m_held = 0;
        m_failed = m_failed || !ok;
        return !m_failed;
    }

private:
    static constexpr qint64 kMaxHeld = 32 * 1024 * 1024;
    bool m_failed = false;
    QHash<QString, QByteArray> m_data;
    QStringList m_order;
    qint64 m_held = 0;
};

const QString kNone = QStringLiteral("none");
// How many lines go between two counts told to the progress (a power of two, less one).
constexpr qint64 kCountEvery = 4095;
// How much of a capture is filed before the store's listeners hear of it.
constexpr qint64 kTellEvery = 4 * 1024 * 1024;

} // namespace

int RegisterLogHeaders(AppContext &ctx, const QString &capturePath, const HeaderRegistration &how)
{
    CaptureLines in;
    if (!in.open(capturePath))
        return 0;

    ForumTable table;
    table.load(ctx);
    QSet<QString> codes;
    for (const ForumEntry &e : std::as_const(table.rows))
        codes.insert(e.code);
    QSet<QString> refused; // forums that could not be given a file base

    UserIdBatch users(ctx);
    if (!users.damage().isEmpty())
        TellDamaged(ctx, kDerivedFileDamaged, UserIdTable::path(ctx), users.damage());
    QSet<std::pair<QString, QString>> pairs;
    for (const UserIdRow &r : users.initialRows())
        pairs.insert({r.id, r.handle});

    std::map<QString, std::unique_ptr<BaseNoteIndexEditor>> editors; // by B.dat path
    QSet<QString> toldDamaged;           // editors are made anew after a registration: tell once
    QHash<QString, QString> indexPathOf; // by code
    auto editorFor = [&](const QString &code) -> BaseNoteIndexEditor & {
        auto it = indexPathOf.find(code);
        if (it == indexPathOf.end())
            it = indexPathOf.insert(code, BaseNoteIndex::pathFor(ctx, code));
        auto &slot = editors[*it];
        if (!slot) {
            slot = std::make_unique<BaseNoteIndexEditor>(*it);
            if (!slot->damage().isEmpty() && !toldDamaged.contains(*it)) {
                toldDamaged.insert(*it);
                TellDamaged(ctx, kDerivedFileDamaged, *it, slot->damage());
            }
        }
        return *slot;
    };

    RawWindow raw;
    HeaderWindow h;
    QByteArrayView line;
    bool first = true;
    QString prevCode;
    int prevNote = 0;
    QSet<qint64> noteList;
    BaseNoteIndexEditor *index = nullptr;
    int count = 0;
    qint64 lineNo = 0;
    const qint64 size = in.size();
    while (in.next(line)) {
        raw.push(line);
        if ((++lineNo & kCountEvery) == 0 && how.progress)
            how.progress->step(in.position() / 2, size, ProgressUnit::Bytes);
        if (!headerAt(raw, h))
            continue;
        ++count;
        const QString code = how.fromLogFile ? ParenTextOf(h.l1) : ForumCodeOf(h.l1);
        // A note line too garbled to name its forum belongs to no forum's store.
        if (code.isEmpty())
            continue;
        if (how.onHeader)
            how.onHeader(code);

        bool baseRow = true;
        if (first || code != prevCode) {
            first = false;
            prevCode = code;
            if (!codes.contains(code)) {
                const QString title =
                    how.fromLogFile ? ForumTitleToFirstParen(h.l1) : ForumTitleOf(h.l1, code);
                // Registering may add a file-name replacement: names computed before are stale.
                for (auto &e : editors)
                    e.second->finish();
                editors.clear();
                indexPathOf.clear();
                if (!RegisterForumFromLog(ctx, code, title))
                    refused.insert(code);
                codes.insert(code);
            }
            index = refused.contains(code) ? nullptr : &editorFor(code);
            noteList = index ? index->numbers() : QSet<qint64>();
        } else {
            baseRow = NoteNumberOf(h.l1) != prevNote;
        }

        if (index) {
            // A note's title and creator are the base note's own. A capture may bring only
            // responses (the user's own, coming back): those leave a known row as it is, and
            // give a new row the response's title for now and no creator, for the base note to
            // fill when it comes.
            const int note = NoteNumberOf(h.l1);
            const QString title = h.l3.mid(6);
            const bool base = IsBaseNoteLine(h.l2) == kOn;
            if (base && noteList.contains(note)) {
                if (!how.fromLogFile || index->creatorOf(note).isEmpty())
                    index->update(note, title, kNone, AuthorIdOf(h.l4));
            } else if (!noteList.contains(note)) {
                index->add(note, title, kNone, base ? AuthorIdOf(h.l4) : QString());
                noteList.insert(note);
            }
            if (baseRow)
                prevNote = note;
        }

        const QString id = AuthorIdOf(h.l4);
        const QString handle = ParenTextOf(h.l4);
        if (!pairs.contains({id, handle})) {
            users.add(id, handle, kNone);
            pairs.insert({id, handle});
        }
    }

    for (auto &e : editors)
        e.second->finish();
    users.finish();
    return count;
}

MessageFiling FileForumMessages(AppContext &ctx, const QString &capturePath, Progress &progress,
                                bool secondPass)
{
    CaptureLines in;
    if (!in.open(capturePath))
        return MessageFiling::Failed;

    ResponseChecker checker(ctx, true);
    NoteLogWriter out;
    QHash<QString, QString> dirOf; // forum code -> its directory
    // Whatever reached the note logs, the listeners of the store hear of it, also after a
    // failed write: they go by what the files hold.
    struct TellStore {
        AppContext &ctx;
        const QHash<QString, QString> &dirs;
        ~TellStore() { NoteStoreChanged(ctx, dirs.values()); }
    } tellStore{ctx, dirOf};
    const QString today = HeaderDateFromIso(ctx.clock.today());
    const qint64 maxChars = ctx.settings.logmaxline > 0 ? ctx.settings.logmaxline : 20000;

    bool writing = false;
    QString target;
    // The message being collected: CR LF before every line taken in. Pieces of logmaxline
    // characters are only counted (a message is filed whole); the count bounds how much of
    // one message is kept.
    QByteArray message;
    qsizetype bufStart = 0;  // where the current piece starts in message
    qsizetype countedTo = 0; // characters of message[bufStart, countedTo) are in bufChars
    qint64 bufChars = 0;
    int pieces = 0;
    bool dropping = false;

    auto resetMessage = [&] {
        message.clear();
        bufStart = countedTo = 0;
        bufChars = 0;
        pieces = 0;
        dropping = false;
    };

    // Gives false when the user declines to go on after the 99th piece.
    auto takeIn = [&](QByteArrayView l) -> bool {
        bool below = message.size() - bufStart < maxChars; // bytes never undercount characters
        if (!below) {
            bufChars += DecodeAnsi(QByteArrayView(message).sliced(countedTo)).size();
            countedTo = message.size();
            below = bufChars < maxChars;
        }
        if (below) {
            message += kCrLf;
            message += l;
            return true;
        }
        if (dropping)
            return true;
        message += kCrLf;
        message += l;
        ++pieces;
        bufStart = countedTo = message.size();
        bufChars = 0;
        if (pieces == 99) {
            const Answer a = ctx.prompter.message(
                QStringLiteral(
                    "一部のコメントで、最大文字数を超えました。このコメントについてはこれ"
                    "以降メッセージを無視します。処理を継続しますか?"),
                Icon::Exclamation, Buttons::YesNo, kTitleCaution);
            if (a != Answer::Yes)
                return false;
            dropping = true;
        }
        return true;
    };

    RawWindow raw;
    HeaderWindow h;
    QByteArrayView line;
    qint64 lineNo = 0;
    // The last header's byte count, where its body starts in the capture, and the response
    // mark as it stood before that message was checked.
    qint64 declaredBytes = 0;
    qsizetype bodyStart = 0;
    SessionValues::ResponseCheckCache markBefore;
    // When the store has listeners, what the writer holds goes to the store at the end of each
    // forum of the capture and every few megabytes, and they may take it up while the filing
    // goes on. A failed write is told at the end, as before.
    QString heldCode; // the forum of the messages held
    const qint64 size = in.size();
    auto count = [&] {
        const qint64 at = in.position();
        progress.step(secondPass ? (size + at) / 2 : at, size, ProgressUnit::Bytes);
    };
    while (in.next(line)) {
        raw.push(line);
        if ((lineNo & kCountEvery) == 0) {
            count();
            if (progress.stopRequested()) {
                // Nothing held goes out, and what went out goes back with the step; the marks
                // stay as they were on disk.
                ctx.session.ResponseCheck = {};
                if (FileJournal::abandonStep())
                    return MessageFiling::Abandoned;
                // Not put back: a failed step, which its end tries to put back again and tells.
                FileJournal::noteFailure(capturePath, EIO);
                return MessageFiling::Failed;
            }
        }
        if (headerAt(raw, h)) {
            if (writing)
                out.add(target, message);
            resetMessage();
            const QString code = ForumCodeOf(h.l1);
            if (ctx.storeUpdates && out.held() > 0 &&
                (code != heldCode || out.held() >= kTellEvery)) {
                const QStringList paths = out.heldPaths();
                out.flush();
                NoteStoreGrowing(ctx, paths);
            }
            const int note = NoteNumberOf(h.l1);
            const QString date = HeaderDateOf(h.l4);
            const QString response = ResponseNumberOf(h.l2);
            declaredBytes = ByteCountOf(h.l4);
            bodyStart = in.position();
            markBefore = ctx.session.ResponseCheck;
            const bool skip =
                code.isEmpty() || checker.check(code, note, date, response) == QLatin1String("ng");
            if (!checker.damagedPath().isEmpty()) {
                // Filed or not cannot be told from damaged marks: file nothing more, and leave
                // the marks and the capture as they are for a run after the repair.
                TellDamaged(ctx, kResponseMarksDamaged, checker.damagedPath(), checker.damage());
                // Inside a filing step, what this capture filed before goes back with the step.
                FileJournal::noteFailure(checker.damagedPath(), EBADMSG);
                ctx.session.ResponseCheck = {};
                return MessageFiling::Failed;
            }
            if (skip) {
                writing = false;
            } else {
                writing = true;
                heldCode = code;
                auto it = dirOf.find(code);
                if (it == dirOf.end()) {
                    it = dirOf.insert(code,
                                      JoinPath(ctx.settings.programDir,
                                               StripTrailingBackslash(ForumFileBase(ctx, code))));
                }
                const bool base = IsBaseNoteLine(h.l2) == kOn;
                target = JoinPath(*it, NoteLogName(note, base ? today : date));
            }
        }
        if (writing && !takeIn(raw.l1)) {
            // What was filed before this message stays; the cache is not written back now.
            if (!out.flush()) {
                ctx.session.ResponseCheck = {};
                return MessageFiling::Failed;
            }
            checker.flush();
            return MessageFiling::Stopped;
        }
        ++lineNo;
    }
    if (writing) {
        // A capture cut off by a dropped line ends inside its last message, in the middle of a
        // line, before the body the header announced has come. That message is filed as far
        // as it came, but its response is not marked as filed, so that the whole copy the next
        // patrol fetches is filed too.
        // The service counts CR LF after every body line. A body whose last line ends the
        // capture has arrived whole when the bytes since the header make up the count, with
        // or without the line end that never came; such a last line is no prompt.
        const qint64 arrived = in.size() - bodyStart;
        const bool endsBody = in.lastHadLineEnd()
                                  ? arrived == declaredBytes
                                  : arrived >= declaredBytes - 2 && arrived <= declaredBytes;
        const bool cut = !endsBody && !in.lastHadLineEnd() && arrived < declaredBytes;
        // Otherwise the capture's last line is the service's prompt, never part of a message.
        message += kCrLf;
        message += raw.l2;
        message += kCrLf;
        message += raw.l3;
        if (endsBody || cut) {
            message += kCrLf;
            message += raw.l4;
        }
        if (cut)
            checker.withdraw(markBefore);
        out.add(target, message);
    }
    checker.end();
    if (!out.flush()) {
        // Nothing is recorded as filed that did not reach the store: the marks stay as they
        // were, so the capture, which stays in the log directory, can be filed again.
        ctx.session.ResponseCheck = {};
        return MessageFiling::Failed;
    }
    checker.flush();
    return MessageFiling::Whole;
}

CaptureFiling SplitForumLog(AppContext &ctx, const QString &capturePath, Progress &progress)
{
    HeaderRegistration how;
    how.progress = &progress;
    const int headers = RegisterLogHeaders(ctx, capturePath, how);
    const MessageFiling filing = FileForumMessages(ctx, capturePath, progress, true);
    if (filing == MessageFiling::Abandoned)
        return CaptureFiling::Abandoned;
    if (filing == MessageFiling::Failed && headers > 0) {
        // Inside a filing step the step's end says it, with the file and the cause.
        if (!FileJournal::stepFailing())
            ctx.prompter.tell(
                QStringLiteral("取得したログを保存できませんでした。取得ログはそのまま残します。"
                               "\r\n") +
                    capturePath,
                Icon::Critical, kTitleScream);
        return CaptureFiling::NotStored;
    }
    return headers > 0 ? CaptureFiling::Filed : CaptureFiling::NoHeaders;
}

} // namespace nuv

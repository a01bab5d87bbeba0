#include "forumlog/reading_split.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <optional>
#include <utility>

#include "app/app_context.h"
#include "app/message.h"
#include "app/yield.h"
#include "forumlog/capture_lines.h"
#include "forumlog/forumlog_messages.h"
#include "forumlog/log_format.h"
#include "forumlog/note_store.h"
#include "forumlog/splitter.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "registry/forum_table.h"
#include "registry/user_id_table.h"

namespace nuv
{

namespace
{

// What the display keeps of a response that was cut into pieces: its first piece, at most this
// long.
constexpr qsizetype kPieceLength = 30000;
// After this many pieces the rest of a response is dropped (one more text is still kept).
constexpr int kMaxPieces = 100;

QString WithoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

// The message being collected, as raw bytes with CR LF before every line taken in; decoded
// once when it is stored.
class MessageText
{
public:
    explicit MessageText(qint64 maxChars) : m_max(maxChars) {}

    void clear()
    {
        m_text.clear();
        m_pieces.clear();
        m_countedTo = 0;
        m_chars = 0;
        m_cutOff = false;
        skip = 0;
    }

    // Takes in one line (the oldest of the window). The four header lines are left out through
    // skip; a text that reached maxChars becomes a piece and the text starts again.
    void takeIn(QByteArrayView line)
    {
        if (shorterThanMax()) {
            if (skip > 0) {
                --skip;
                return;
            }
            m_text += kCrLf;
            m_text += line;
            return;
        }
        skip = 0;
        if (m_cutOff)
            return;
        m_pieces.append(std::move(m_text));
        m_text = QByteArray(line.data(), line.size());
        m_countedTo = 0;
        m_chars = 0;
        if (m_pieces.size() == kMaxPieces)
            m_cutOff = true;
    }

    const QByteArray &text() const { return m_text; }
    const QList<QByteArray> &pieces() const { return m_pieces; }

    int skip = 0;

private:
    bool shorterThanMax()
    {
        // A character is one or two bytes: a text with fewer bytes than the limit is shorter,
        // and only a longer one is counted (from where the last count stopped, a line end).
        if (m_text.size() < m_max)
            return true;
        m_chars += DecodeAnsi(QByteArrayView(m_text).sliced(m_countedTo)).size();
        m_countedTo = m_text.size();
        return m_chars < m_max;
    }

    qint64 m_max;
    QByteArray m_text;
    QList<QByteArray> m_pieces;
    qsizetype m_countedTo = 0;
    qint64 m_chars = 0;
    bool m_cutOff = false;
};

} // namespace

QString SplitProgressText(int split, int counted)
{
    return QLatin1Char(' ') + QString::number(split) + QStringLiteral("/ ") +
           QString::number(counted);
}

SplitOutcome SplitLogIntoView(AppContext &ctx, const QString &path, Progress &progress)
{
    LogView &view = ctx.reader.view;
    const QString dir = ctx.settings.programDir;
    // Files of an earlier split (or of a run that ended without cleaning up) would mix with
    // this one's: overflow files are appended to.
    RemoveReadingFiles(dir);
    view.reset(ctx.settings.logmemorycheck == 1, dir);

    CaptureLines in;
    if (!in.open(path)) {
        Tell(ctx, {kLogUnreadable.text + path, kLogUnreadable.icon, kLogUnreadable.title});
        return SplitOutcome::Failed;
    }

    const QString code = ctx.dialog.CurrentForumCode;
    const int limit = ResponseLimit(ctx.settings);
    const LineCheckPrefilter filter(ctx.settings);
    auto headerAt = [&](const RawWindow &w, HeaderWindow &h) {
        if (!filter.mayPass(w.l1, w.l2, w.l3, w.l4))
            return false;
        h.l1 = DecodeAnsi(w.l1);
        h.l2 = DecodeAnsi(w.l2);
        h.l3 = DecodeAnsi(w.l3);
        h.l4 = DecodeAnsi(w.l4);
        return PassesLineChecks(ctx.settings, h) == kOn && ForumCodeOf(h.l1) == code;
    };

    // First pass: count, so that the tables are sized once.
    RawWindow raw;
    HeaderWindow h;
    QByteArrayView line;
    qint64 lineNo = 0;
    QSet<int> numbers;
    int counted = 0;
    while (in.next(line)) {
        raw.push(line);
        YieldEvery(++lineNo);
        if (!headerAt(raw, h))
            continue;
        numbers.insert(NoteNumberOf(h.l1));
        if (IsBaseNoteLine(h.l2) == kOff) {
            ++counted;
            progress.step(0, counted, ProgressUnit::Items);
            if (counted > limit)
                break;
        }
    }
    if (numbers.isEmpty() && counted == 0) {
        Tell(ctx, kNoResponseInLog);
        return SplitOutcome::NothingFound;
    }
    view.notes.reserve(numbers.size() + 1);
    view.responses.reserve(std::min(counted, limit) + 1);

    // Second pass: fill. Note slots are made as their numbers first occur, so the table holds
    // every note number the file has (no fixed room) and only notes of responses that were
    // split.
    const qint64 maxChars = ctx.settings.logmaxline > 0 ? ctx.settings.logmaxline : 20000;
    enum class Mode { Off, Base, On } mode = Mode::Off;
    MessageText text(maxChars);
    QHash<int, int> slotOf;
    int noteSlot = 0;
    std::optional<BaseNoteIndex> index; // read at the first note that needs it
    auto setFromIndex = [&](LogNote &note, int number, const QString &responseTitle) {
        if (!index) {
            index.emplace();
            index->load(BaseNoteIndex::pathFor(ctx, code));
        }
        note.title = responseTitle;
        for (const BaseNoteRow &row : std::as_const(index->rows)) {
            if (row.number != number)
                continue;
            if (!row.title.isEmpty())
                note.title = row.title;
            note.creatorId = row.creator;
            if (!row.creator.isEmpty()) {
                const QString handle = HandleForIdIn(ctx, row.creator);
                note.creatorHandle = handle == kNoSuchHandle ? QString() : handle;
            }
            break;
        }
    };
    bool writeFailed = false;

    auto finishResponse = [&] {
        const int slot = view.responseCount();
        QString stored = DecodeAnsi(text.text());
        if (!text.pieces().isEmpty()) {
            for (const QByteArray &piece : text.pieces())
                writeFailed |=
                    !AppendOverflowText(view, WithoutTrailingBlanks(DecodeAnsi(piece)), slot);
            writeFailed |= !AppendOverflowText(view, stored, slot);
            // The whole first piece is in the overflow file; the reader shows its head.
            stored = WithoutTrailingBlanks(DecodeAnsi(text.pieces().first()).left(kPieceLength));
        }
        writeFailed |= !StoreResponseText(view, stored, slot);
    };
    auto finishBase = [&] {
        // A base note that was cut into pieces shows its beginning, like a response.
        const QByteArray &bytes = text.pieces().isEmpty() ? text.text() : text.pieces().first();
        QString &baseText = view.note(noteSlot).baseText;
        baseText = WithoutTrailingBlanks(DecodeAnsi(bytes).left(kBaseTextLength));
        baseText.squeeze();
    };
    auto finish = [&] {
        if (mode == Mode::On)
            finishResponse();
        else if (mode == Mode::Base)
            finishBase();
        text.clear();
        mode = Mode::Off;
    };

    in.rewind();
    raw = RawWindow();
    lineNo = 0;
    bool limitReached = false;
    while (in.next(line)) {
        raw.push(line);
        if (filter.mayPass(raw.l1, raw.l2, raw.l3, raw.l4)) {
            h.l1 = DecodeAnsi(raw.l1);
            h.l2 = DecodeAnsi(raw.l2);
            h.l3 = DecodeAnsi(raw.l3);
            h.l4 = DecodeAnsi(raw.l4);
            if (PassesLineChecks(ctx.settings, h) == kOn) {
                finish();
                if (writeFailed)
                    break;
                if (ForumCodeOf(h.l1) == code) {
                    const bool base = IsBaseNoteLine(h.l2) == kOn;
                    if (!base && view.responseCount() >= limit) {
                        Tell(ctx, kTooManyResponses);
                        limitReached = true;
                        break;
                    }
                    const int number = NoteNumberOf(h.l1);
                    noteSlot = slotOf.value(number);
                    if (noteSlot == 0) {
                        LogNote n;
                        n.number = number;
                        view.notes.append(n);
                        noteSlot = view.noteCount();
                        slotOf.insert(number, noteSlot);
                    }
                    LogNote &note = view.note(noteSlot);
                    if (base) {
                        note.title = TitleOf(h.l3);
                        note.creatorId = AuthorIdOf(h.l4);
                        note.creatorHandle = ParenTextOf(h.l4);
                    } else if (note.title.isEmpty()) {
                        // Responses without their base note (the user's own, coming back):
                        // the note is the forum index's, never the first responder's.
                        setFromIndex(note, number, TitleOf(h.l3));
                    }
                    if (base) {
                        mode = Mode::Base;
                    } else {
                        LogResponse r;
                        r.note = noteSlot;
                        r.number = ResponseNumberOf(h.l2).trimmed().toInt();
                        r.date = HeaderDateOf(h.l4);
                        r.authorId = AuthorIdOf(h.l4);
                        r.authorHandle = ParenTextOf(h.l4);
                        r.bytes = ByteCountOf(h.l4);
                        view.responses.append(r);
                        ++note.responseCount;
                        progress.step(view.responseCount(), counted, ProgressUnit::Items);
                        mode = Mode::On;
                    }
                }
                text.skip = 4;
            }
        }
        if (mode != Mode::Off)
            text.takeIn(raw.l1);
        YieldEvery(++lineNo);
    }
    if (!limitReached && !writeFailed && mode != Mode::Off) {
        // The end of the file: the two lines before the last (the service's prompt) belong to
        // the last message, through the same rule as every line (a header right at the end has
        // no body).
        text.takeIn(raw.l2);
        text.takeIn(raw.l3);
        finish();
    }
    if (writeFailed) {
        Tell(ctx, {kReadingFileUnwritable.text + dir, kReadingFileUnwritable.icon,
                   kReadingFileUnwritable.title});
        RemoveReadingFiles(dir);
        view.reset(view.memoryMode(), dir);
        return SplitOutcome::Failed;
    }
    return limitReached ? SplitOutcome::LimitReached : SplitOutcome::Done;
}

LogSplit::LogSplit(AppContext &ctx, const QString &path)
    : lblfrmname(ctx.dialog.CurrentForumName + QLatin1Char('(') + ctx.dialog.CurrentForumCode +
                 QLatin1Char(')')),
      lblfrmcap(QStringLiteral("ログ分割処理中")), lblfrmcnt(SplitProgressText(0, 0)), m_ctx(ctx),
      m_path(path)
{
}

SplitOutcome LogSplit::run(Progress &progress)
{
    // The label follows the count on the way to the caller's progress.
    class Label : public Progress
    {
    public:
        Label(QString &text, Progress &out) : m_text(text), m_out(out) {}
        void stage(const QString &text) override { m_out.stage(text); }
        void step(qint64 done, qint64 total, ProgressUnit unit) override
        {
            m_text = SplitProgressText(int(done), int(total));
            m_out.step(done, total, unit);
        }
        bool stopRequested() const override { return m_out.stopRequested(); }

    private:
        QString &m_text;
        Progress &m_out;
    } label(lblfrmcnt, progress);
    return SplitLogIntoView(m_ctx, m_path, label);
}

LogFileRegistration::LogFileRegistration(AppContext &ctx, LogFileBatch batch)
    : lblfilename(batch.files.value(0)), lblfrminsrt(kRegisteringForums), m_ctx(ctx),
      m_batch(std::move(batch))
{
}

namespace
{

// A table that is there but cannot be read looks empty to the registration, which would then
// register every forum (or ID) of the file a second time.
bool Unreadable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    QFile f(path);
    return !info.isFile() || !f.open(QIODevice::ReadOnly);
}

} // namespace

RegisteredLogs LogFileRegistration::run(Progress &progress)
{
    RegisteredLogs out;
    AppContext &ctx = m_ctx;
    const QStringList &files = m_batch.files;
    for (const QString &table : {ForumTable::path(ctx), UserIdTable::path(ctx)}) {
        if (Unreadable(table)) {
            Tell(ctx, {kRegistrationTablesUnreadable.text + table,
                       kRegistrationTablesUnreadable.icon, kRegistrationTablesUnreadable.title});
            out.failed = files;
            return out;
        }
    }
    qint64 total = 0;
    QList<qint64> sizes;
    for (const QString &file : files) {
        sizes << qMax(qint64(0), QFileInfo(file).size());
        total += sizes.last();
    }
    qint64 base = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // A stop is offered between two files only. The registration of a log the user chose
        // runs with no journal (only the migration makes each file a step of one), so a stop
        // inside a file would leave part of its forums and messages in the store with nothing
        // to put them back; between two files nothing is half done, for either caller.
        if (i > 0 && progress.stopRequested()) {
            out.notReached = files.mid(i);
            break;
        }
        progress.setCancellable(i + 1 < files.size());
        const QString &path = files.at(i);
        lblfilename = path;
        lblfrminsrt = kRegisteringForums;
        lblfrmname.clear();
        progress.stage(path);
        ProgressPart part(progress, base, total);
        bool filed = runOne(path, part);
        if (m_batch.afterEach)
            filed = m_batch.afterEach(path, filed);
        (filed ? out.registered : out.failed) << path;
        base += sizes.at(i);
        progress.step(base, total, ProgressUnit::Bytes);
    }
    progress.setCancellable(false);
    return out;
}

bool LogFileRegistration::runOne(const QString &path, Progress &progress)
{
    AppContext &ctx = m_ctx;
    // The file's own work is never stopped half-way (see run()): it hears no stop.
    class Counts : public Progress
    {
    public:
        explicit Counts(Progress &out) : m_out(out) {}
        void stage(const QString &text) override { m_out.stage(text); }
        void step(qint64 done, qint64 total, ProgressUnit unit) override
        {
            m_out.step(done, total, unit);
        }

    private:
        Progress &m_out;
    } counts(progress);
    counts.stage(lblfrminsrt);

    HeaderRegistration how;
    how.fromLogFile = true;
    how.progress = &counts;
    how.onHeader = [&](const QString &code) {
        if (code == lblfrmname)
            return;
        lblfrmname = code;
        counts.stage(code);
    };
    RegisterLogHeaders(ctx, path, how);

    lblfrminsrt = kRegisteringLog;
    lblfrmname.clear();
    counts.stage(lblfrminsrt);
    // A filing stopped at an overlong message has not filed what came after it in the file.
    return FileForumMessages(ctx, path, counts, true) == MessageFiling::Whole;
}

ThreadHead ReadThreadHead(const QString &logPath, qint64 note)
{
    ThreadHead thread;
    const QFileInfo at(logPath);
    const QString forumDir = at.path();
    const QString prefix = QLatin1Char('%') + NoteCode(note);
    QStringList names{at.fileName()};
    for (const QString &name : FindFiles(forumDir, prefix + QStringLiteral("*.log"))) {
        // "%" + note code + YYMM + ".log": a longer code ("~36001") is another note's.
        if (name.size() == prefix.size() + 8 && !names.contains(name))
            names.append(name);
    }
    QSet<QString> numbers;
    for (const QString &name : std::as_const(names)) {
        LineReader reader;
        if (!reader.open(JoinPath(forumDir, name)))
            continue;
        QString l1, l2, l3, l4;
        QString line;
        while (reader.readLine(line)) {
            l1 = std::exchange(l2, std::exchange(l3, std::exchange(l4, line)));
            if (!l4.startsWith(QLatin1String("Bytes:")) ||
                !l3.startsWith(QLatin1String("Title:")) || !l2.startsWith(QLatin1String("[ ")) ||
                !l1.startsWith(QLatin1String(" Note")) || NoteNumberOf(l1) != note)
                continue;
            if (IsBaseNoteLine(l2) == kOn) {
                thread.title = TitleOf(l3);
                thread.creatorId = AuthorIdOf(l4);
                thread.creatorHandle = ParenTextOf(l4);
            } else {
                numbers.insert(ResponseNumberOf(l2).trimmed());
            }
        }
    }
    thread.responses = int(numbers.size());
    return thread;
}

} // namespace nuv

/*
 * Reads and writes two per-forum files: the base-note index B.dat and nnncheck.dat, which holds
 * the highest response filed for each base note. BaseNoteIndexEditor loads B.dat once and applies
 * add() and update() in memory. finish() then appends only the new rows when just add() ran, or
 * rewrites the whole file through AtomicFile once update() ran. ResponseChecker keeps the note
 * being checked in the session's ResponseCheck cache. It writes that note's mark into its cached
 * nnncheck.dat image only when a check moves to another note or end() is called, and with deferred
 * writes the images reach disk in flush().
 */
#include "forumlog/note_store.h"

#include "app/app_context.h"
#include "app/number_text.h"
#include "app/text_cleanup.h"
#include "forumlog/log_format.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "platform/text_codec.h"
#include "registry/forum_table.h"

namespace nuv
{
namespace
{

// Gives twinName in the same directory as path, or twinName alone when path has no slash:
// "a/b/nnncheck.dat" gives "a/b/nnncheck.new".
QString twinOf(const QString &path, const QString &twinName)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? twinName : path.left(slash + 1) + twinName;
}

int clampInt(qint64 v)
{
    // Narrows to the 16-bit range, so a response number of 40000 becomes 32767 and -50000 becomes
    // -32768.
    return static_cast<int>(std::clamp<qint64>(v, -32768, 32767));
}

} // namespace

QString BaseNoteRow::recordLine() const
{
    return RecordWriter()
        .number(number)
        .text(QuotesToSpaces(title))
        .text(QuotesToSpaces(mark))
        .text(QuotesToSpaces(creator))
        .line();
}

QString BaseNoteIndex::pathFor(const AppContext &ctx, const QString &code)
{
    return JoinPath(ctx.settings.programDir, ForumFileBase(ctx, code) + QStringLiteral(".dat"));
}

bool BaseNoteIndex::load(const QString &path)
{
    firstLine.clear();
    rows.clear();
    QByteArray bytes;
    if (!FileExists(path) || !ReadFileBytes(path, bytes))
        return false;
    // The first line stays raw bytes, not decoded, so rewrittenBytes() writes it back byte for
    // byte; a file with no LF is all first line and has no rows.
    qsizetype lf = bytes.indexOf('\n');
    if (lf < 0)
        lf = bytes.size();
    firstLine = bytes.left(lf);
    if (firstLine.endsWith('\r'))
        firstLine.chop(1);
    QStringList lines;
    if (lf < bytes.size()) {
        // The view points into bytes without owning them; each later line loses one trailing CR
        // and is decoded with DecodeAnsi.
        QByteArrayView rest(bytes.constData() + lf + 1, bytes.size() - lf - 1);
        while (!rest.isEmpty()) {
            qsizetype e = rest.indexOf('\n');
            QByteArrayView line = e < 0 ? rest : rest.first(e);
            rest = e < 0 ? QByteArrayView() : rest.sliced(e + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            lines.append(DecodeAnsi(line));
        }
    }
    // FieldReader reads four fields per row; a file of only its first line still loads, with no
    // rows.
    FieldReader r(lines);
    while (!r.atEnd()) {
        BaseNoteRow row;
        row.number = r.readNumber();
        row.title = r.readText();
        row.mark = r.readText();
        row.creator = r.readText();
        rows.append(row);
    }
    return true;
}

QString BaseNoteIndexDamage(const QString &path)
{
    // lineNo 0 gives the empty-file complaint, lineNo 1 (the forum name line) needs two fields,
    // and every later line needs four fields whose first is a whole number 0..999999.
    return RecordFileDamage(path, [](qsizetype lineNo, const QStringList &f) -> QString {
        if (lineNo == 0)
            return QStringLiteral("中身が空です（1行目のフォーラム名がありません）");
        if (lineNo == 1)
            return f.size() == 2 ? QString() : FieldCountProblem(2, f.size());
        if (f.size() != 4)
            return FieldCountProblem(4, f.size());
        if (!IsWholeNumberField(f[0], 0, 999999))
            return QStringLiteral("ベースノート番号が正しくありません");
        return {};
    });
}

QByteArray BaseNoteIndex::rewrittenBytes() const
{
    // Rows are re-encoded from their fields, so quotes in their texts become spaces and every line
    // ends in CR LF.
    QByteArray out = firstLine + kCrLf;
    for (const BaseNoteRow &r : rows) {
        out += EncodeAnsi(r.recordLine());
        out += kCrLf;
    }
    return out;
}

void AddBaseNoteRow(AppContext &ctx, const QString &code, qint64 note, const QString &title,
                    const QString &mark, const QString &creator)
{
    BaseNoteIndexEditor e(BaseNoteIndex::pathFor(ctx, code));
    e.add(note, title, mark, creator);
    e.finish();
}

void UpdateBaseNoteRow(AppContext &ctx, const QString &code, qint64 note, const QString &title,
                       const QString &mark, const QString &creator)
{
    BaseNoteIndexEditor e(BaseNoteIndex::pathFor(ctx, code));
    e.update(note, title, mark, creator);
    e.finish();
}

BaseNoteIndexEditor::BaseNoteIndexEditor(QString path)
    : m_path(std::move(path)), m_damage(BaseNoteIndexDamage(m_path))
{
    m_exists = m_index.load(m_path);
    // m_numbers starts with every number already on file, so add() refuses duplicates of stored
    // rows as well as of rows added through this editor.
    for (const BaseNoteRow &r : std::as_const(m_index.rows))
        m_numbers.insert(r.number);
}

void BaseNoteIndexEditor::add(qint64 note, const QString &title, const QString &mark,
                              const QString &creator)
{
    // A missing or damaged file, or a known number, makes add() change nothing.
    if (!m_exists || !m_damage.isEmpty() || m_numbers.contains(note))
        return;
    // Only the title is stripped of quotes here; recordLine() strips all three texts again when
    // writing.
    const BaseNoteRow row{note, QuotesToSpaces(title), mark, creator};
    m_index.rows.append(row);
    // After an update() the whole file is rewritten anyway, so the row is not also queued for
    // appending.
    if (!m_rewrite)
        m_appended.append(row);
    m_numbers.insert(note);
}

QString BaseNoteIndexEditor::creatorOf(qint64 note) const
{
    for (const BaseNoteRow &r : m_index.rows) {
        if (r.number == note)
            return r.creator;
    }
    return {};
}

void BaseNoteIndexEditor::update(qint64 note, const QString &title, const QString &mark,
                                 const QString &creator)
{
    if (!m_exists || !m_damage.isEmpty())
        return;
    bool found = false;
    // Every row with the number is replaced, not only the first.
    for (BaseNoteRow &r : m_index.rows) {
        if (r.number == note) {
            r = BaseNoteRow{note, title, mark, creator};
            found = true;
        }
    }
    if (!found) {
        m_index.rows.append(BaseNoteRow{note, title, mark, creator});
        m_numbers.insert(note);
    }
    // From now on finish() rewrites the file; the append queue is dropped because its rows are
    // already in m_index.rows.
    m_rewrite = true;
    m_appended.clear();
}

bool BaseNoteIndexEditor::finish(QString *error)
{
    bool ok = true;
    if (m_rewrite) {
        AtomicFile f(m_path);
        ok = f.write(m_index.rewrittenBytes()) && f.commit();
        // On failure the AtomicFile's error text goes to *error when a pointer was given.
        if (!ok && error)
            *error = f.errorString();
    } else if (!m_appended.isEmpty()) {
        QStringList lines;
        for (const BaseNoteRow &r : std::as_const(m_appended))
            lines.append(r.recordLine());
        // Only adds ran: the queued rows go to the end of the file and the existing lines stay
        // untouched.
        ok = AppendRecords(m_path, lines, error);
    }
    // The state resets whether or not the write succeeded, so a second finish() writes nothing.
    m_rewrite = false;
    m_appended.clear();
    return ok;
}

QString NoteCode(qint64 note)
{
    // Example: 1234 gives DigitChar(12) + "3" + "4"; negative numbers and 3600 upward give "~" and
    // the number.
    if (note < 0 || note >= 3600)
        return QLatin1Char('~') + QString::number(note);
    const qint64 rest = note % 100;
    return DigitChar(static_cast<int>(note / 100)) + QLatin1Char(char('0' + rest / 10)) +
           QLatin1Char(char('0' + rest % 10));
}

QString NoteLogName(qint64 note, const QString &date)
{
    // For a date MM/DD/YY, mid(6, 2) is YY and left(2) is MM, giving YYMM.
    QString yymm = date.mid(6, 2) + date.left(2);
    for (QChar &c : yymm) {
        const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (!ok)
            c = QLatin1Char('_');
    }
    return QLatin1Char('%') + NoteCode(note) + yymm + QStringLiteral(".log");
}

QString NnnCheckPath(const AppContext &ctx, const QString &code)
{
    return JoinPath(JoinPath(ctx.settings.programDir, ForumFileBase(ctx, code)),
                    QStringLiteral("nnncheck.dat"));
}

bool ReadNnnCheck(const QString &path, QList<NnnCheckRow> &rows)
{
    rows.clear();
    FieldReader r;
    // On false the rows stay empty; each row is three text fields.
    if (!FileExists(path) || !r.open(path))
        return false;
    while (!r.atEnd()) {
        NnnCheckRow row;
        row.note = r.readText();
        row.response = r.readText();
        row.date = r.readText();
        rows.append(row);
    }
    return true;
}

QString NnnCheckDamage(const QString &path)
{
    return RecordFileDamage(path, [](qsizetype lineNo, const QStringList &f) -> QString {
        // An empty file (lineNo 0) is no damage; every line, the first included, needs three
        // fields, and the first two must be whole numbers 0..32767, the range clampInt keeps.
        if (lineNo == 0)
            return {};
        if (f.size() != 3)
            return FieldCountProblem(3, f.size());
        if (!IsWholeNumberField(f[0], 0, 32767))
            return QStringLiteral("ベースノート番号が正しくありません");
        if (!IsWholeNumberField(f[1], 0, 32767))
            return QStringLiteral("レスポンス番号が正しくありません");
        return {};
    });
}

bool WriteNnnCheck(const QString &path, const QList<NnnCheckRow> &rows)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const NnnCheckRow &r : rows) {
        lines.append(RecordWriter()
                         .text(QuotesToSpaces(r.note))
                         .text(QuotesToSpaces(r.response))
                         .text(QuotesToSpaces(r.date))
                         .line());
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // The containing directory is made first when the path has one.
    if (slash > 0)
        MakeDir(path.left(slash));
    AtomicFile f(path, twinOf(path, QStringLiteral("nnncheck.new")));
    return f.write(EncodeLines(lines)) && f.commit();
}

QString CheckNewResponse(AppContext &ctx, const QString &code, int note, const QString &date,
                         const QString &response)
{
    // A new immediate-write checker each call; what carries over between calls lives in
    // ctx.session.ResponseCheck.
    ResponseChecker checker(ctx, false);
    if (code == QLatin1String("end")) {
        checker.end();
        return {};
    }
    return checker.check(code, note, date, response);
}

ResponseChecker::ResponseChecker(AppContext &ctx, bool deferWrites)
    : m_ctx(ctx), m_defer(deferWrites)
{
}

QString ResponseChecker::pathOf(const QString &code)
{
    auto it = m_pathOf.find(code);
    if (it == m_pathOf.end())
        it = m_pathOf.insert(code, NnnCheckPath(m_ctx, code));
    return *it;
}

ResponseChecker::Image &ResponseChecker::image(const QString &code)
{
    const QString path = pathOf(code);
    // Images are keyed by path, each read and damage-checked once; only the first damaged path and
    // its reason are kept.
    Image &img = m_images[path];
    if (!img.loaded) {
        img.exists = ReadNnnCheck(path, img.rows);
        img.loaded = true;
        if (const QString damage = NnnCheckDamage(path); !damage.isEmpty()) {
            img.damaged = true;
            if (m_damagedPath.isEmpty()) {
                m_damagedPath = path;
                m_damage = damage;
            }
        }
    }
    return img;
}

void ResponseChecker::store(const QString &path, Image &img)
{
    // A damaged image is never written; with deferred writes it is only marked dirty for flush().
    if (img.damaged)
        return;
    if (m_defer) {
        img.dirty = true;
        return;
    }
    WriteNnnCheck(path, img.rows);
    img.dirty = false;
}

void ResponseChecker::writeBack()
{
    auto &cache = m_ctx.session.ResponseCheck;
    // The cache holds the note last checked and the highest response and date accepted for it; an
    // empty code means nothing to write back.
    if (cache.code.isEmpty())
        return;
    Image &img = image(cache.code);
    const QString response = SignedNumberText(cache.response);
    if (img.exists) {
        bool matched = false;
        // Every row of the note takes the new mark; with no matching row one is appended, and a
        // missing file becomes a one-row image.
        for (NnnCheckRow &r : img.rows) {
            if (LeadingWhole(r.note) == cache.note) {
                r.response = response;
                r.date = cache.date;
                matched = true;
            }
        }
        if (!matched)
            img.rows.append(NnnCheckRow{SignedNumberText(cache.note), response, cache.date});
    } else {
        img.rows = {NnnCheckRow{SignedNumberText(cache.note), response, cache.date}};
        img.exists = true;
    }
    store(pathOf(cache.code), img);
}

QString ResponseChecker::check(const QString &code, int note, const QString &date,
                               const QString &response)
{
    // Example: a response of " 5" gives 5; response 0 is a base note, always "ok", and leaves the
    // cache alone.
    const int resp = clampInt(LeadingWhole(response));
    if (resp == 0)
        return QStringLiteral("ok"); // base notes are always filed
    auto &cache = m_ctx.session.ResponseCheck;
    const QString key = DateSortKey(date);
    // Same note as the cache: accepted when the response number is higher or the date sorts later.
    // With cache 5 and response 6 the answer is "ok" and the cache becomes 6.
    if (code == cache.code && note == cache.note) {
        if (resp > cache.response || key > DateSortKey(cache.date)) {
            cache.response = resp;
            cache.date = date;
            return QStringLiteral("ok");
        }
        return QStringLiteral("ng");
    }
    // A new note: the previous note's mark is written back first, then the cache starts from this
    // response.
    writeBack();
    cache.code = code;
    cache.note = note;
    cache.response = resp;
    cache.date = date;
    QString verdict = QStringLiteral("ok");
    const Image &img = image(code);
    // Each file row of this note decides, so with several rows the last decides. A stored mark
    // below resp, or an older stored date, accepts. Otherwise the cache takes the stored mark and
    // date: stored 7 against resp 5 on the same date gives "ng" with cache 7.
    for (const NnnCheckRow &r : img.rows) {
        if (LeadingWhole(r.note) != note)
            continue;
        const int mark = clampInt(LeadingWhole(r.response));
        if (mark < resp || key > DateSortKey(r.date)) {
            cache.response = resp;
            cache.date = date;
            verdict = QStringLiteral("ok");
        } else {
            cache.response = mark;
            cache.date = r.date;
            verdict = QStringLiteral("ng");
        }
    }
    return verdict;
}

void ResponseChecker::withdraw(const SessionValues::ResponseCheckCache &before)
{
    auto &cache = m_ctx.session.ResponseCheck;
    // For the same note the earlier cache is restored; otherwise clearing it leaves writeBack()
    // nothing to write.
    if (before.code == cache.code && before.note == cache.note)
        cache = before;
    else
        cache = {}; // the note's row stays as the file has it
}

void ResponseChecker::end()
{
    writeBack();
}

bool ResponseChecker::flush()
{
    bool ok = true;
    for (auto it = m_images.begin(); it != m_images.end(); ++it) {
        if (it->dirty && !it->damaged) {
            // Every dirty image is tried even after a failure; ok ends false if any write failed.
            ok = WriteNnnCheck(it.key(), it->rows) && ok;
            it->dirty = false;
        }
    }
    return ok;
}

} // namespace nuv

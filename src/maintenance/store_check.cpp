/*
 * Checks the program directory's store and repairs what can be derived from the monthly logs.
 * CheckStore reads each forum's logs into its first and newest messages per note and its authors.
 * It compares them with the base note index, the nnncheck marks and the user ID table, then counts
 * all stored messages against the search index and looks at file modes. Each problem becomes a
 * StoreFinding tagged with a kind and forum code. RepairStore answers each finding with one
 * StoreRepair, in order: it rebuilds the derived file from the logs and keeps a timestamped copy
 * of the old one, or narrows the mode. Source findings are only reported.
 */
#include "maintenance/store_check.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <sys/stat.h>

#include "app/app_context.h"
#include "app/number_text.h"
#include "app/text_cleanup.h"
#include "forumlog/log_format.h"
#include "forumlog/note_store.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "platform/text_codec.h"
#include "registry/forum_table.h"
#include "registry/user_id_table.h"
#include "search/search_flows.h"
#include "search/search_index.h"
#include "search/store_scan.h"

namespace nuv
{
namespace
{

using Kind = StoreFinding::Kind;

// A store file's bytes without a copy: monthly logs can be as large as a capture.
class MappedFile
{
public:
    // Maps the file when possible and falls back to reading it whole. The view points into the
    // mapping or the copy, so bytes() is valid only while this object lives.
    bool open(const QString &path)
    {
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly))
            return false;
        // An empty file cannot be mapped; it opens successfully with an empty view.
        if (m_file.size() == 0)
            return true;
        if (uchar *p = m_file.map(0, m_file.size())) {
            m_view = QByteArrayView(reinterpret_cast<const char *>(p), m_file.size());
            return true;
        }
        m_copy = m_file.readAll();
        m_view = m_copy;
        // The fallback succeeds only if the read reported no error.
        return m_file.error() == QFileDevice::NoError;
    }
    QByteArrayView bytes() const { return m_view; }

private:
    QFile m_file;
    QByteArray m_copy;
    QByteArrayView m_view;
};

// A message of a monthly note log, as the index and the marks need it.
struct LoggedMessage {
    int note = 0;
    int response = 0;
    QString title;   // the title line after "Title:", as B.dat keeps it
    QString creator; // the author's ID
    QString handle;
    QString date; // MM/DD/YY as the header gives it
};

// What the monthly logs of one forum hold.
struct ForumLogs {
    QString code;
    QString name;
    QString dir;
    QString indexPath;
    QString marksPath;
    // Per note: the first message met (for a missing index row; the base note when there is
    // one) and the newest response (by date, then number).
    QMap<int, LoggedMessage> first;
    QMap<int, LoggedMessage> newest;
};

// Orders by the date's sort key, and on the same date by the higher response number.
bool newer(const LoggedMessage &a, const LoggedMessage &b)
{
    const QString ka = DateSortKey(a.date);
    const QString kb = DateSortKey(b.date);
    return ka != kb ? ka > kb : a.response > b.response;
}

// Reads the forum's monthly logs into `logs`; adds a finding for every log that does not
// parse as the filing writes one (an empty line, then messages from their note line on, the
// last line ended) and gives the authors met (ID -> last handle).
void readForumLogs(ForumLogs &logs, QList<StoreFinding> &findings, QMap<QString, QString> &authors,
                   qint64 &messages)
{
    // Only files matching "%*.log" are read; an unreadable file gives a Source finding and is
    // skipped.
    const QStringList names = FindFiles(logs.dir, QStringLiteral("%*.log"));
    for (const QString &name : names) {
        const QString path = JoinPath(logs.dir, name);
        MappedFile file;
        if (!file.open(path)) {
            findings.append({Kind::Source, path, QStringLiteral("読み込めません"), logs.code});
            continue;
        }
        const QByteArrayView bytes = file.bytes();
        QString problem;
        qint64 count = 0;
        qint64 firstLine = 0;
        ScanState state;
        auto take = [&](StoredMessage &&m) {
            // The first message's line number is kept to check what comes before it in the file.
            if (count++ == 0)
                firstLine = m.line;
            const QStringList lines =
                DecodeAnsi(bytes.sliced(m.offset, m.length)).split(QLatin1Char('\n'));
            // A message without four lines lacks the note, response, title and author lines, so it
            // is counted but not recorded.
            if (lines.size() < 4)
                return;
            auto line = [&](int i) {
                QString l = lines.at(i);
                if (l.endsWith(QLatin1Char('\r')))
                    l.chop(1);
                return l;
            };
            LoggedMessage lm;
            lm.note = NoteNumberOf(line(0));
            lm.response = int(LeadingWhole(ResponseNumberOf(line(1))));
            lm.title = line(2).mid(6);
            lm.creator = AuthorIdOf(line(3));
            lm.handle = ParenTextOf(line(3));
            lm.date = HeaderDateOf(line(3));
            // The log's name must begin with '%' and the note code of each message; only the first
            // mismatch is kept, and the checks after the scan can replace it.
            if (problem.isEmpty() && !name.startsWith(QLatin1Char('%') + NoteCode(lm.note)))
                problem = QStringLiteral("%1行目にベースノート %2 のメッセージがあります")
                              .arg(m.line)
                              .arg(lm.note);
            // The index row of a note is made from its base note when the log holds it.
            const bool base = IsBaseNoteLine(line(1)) == kOn;
            // The first message met fills the row, but a base note replaces an earlier response of
            // the same note, so the index row is made from the base note whenever the log has one.
            if (!logs.first.contains(lm.note) || (base && logs.first[lm.note].response != 0))
                logs.first[lm.note] = lm;
            // Only responses (number above 0) compete for newest, so a note with only a base note
            // has no mark to check.
            if (lm.response > 0 &&
                (!logs.newest.contains(lm.note) || newer(lm, logs.newest[lm.note])))
                logs.newest[lm.note] = lm;
            // The last handle met for an ID wins, because a later message overwrites it.
            if (!lm.creator.trimmed().isEmpty())
                authors[lm.creator] = lm.handle;
        };
        ScanStoreBytes(StoreKind::Forum, QFileInfo(logs.dir).fileName() + QLatin1Char('/') + name,
                       bytes, 0, state, take);
        messages += count;
        if (bytes.isEmpty())
            problem = QStringLiteral("中身が空です");
        else if (!bytes.endsWith('\n'))
            problem = QStringLiteral("最後の行が途中で切れています");
        else if (count == 0)
            problem = QStringLiteral("メッセージがひとつもありません");
        else if (firstLine < 2)
            problem = QStringLiteral("1行目が空行ではありません");
        else if (firstLine > 2)
            problem = QStringLiteral("%1行目までメッセージでない行があります").arg(firstLine - 1);
        if (!problem.isEmpty())
            findings.append({Kind::Source, path, problem, logs.code});
    }
}

// The rows of a record file that are whole, as its damage check reads them.
QList<QStringList> wholeRows(const QString &path, int fields, int skipLines)
{
    QList<QStringList> rows;
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return rows;
    // A file that cannot be read gives no rows.
    QStringList lines = DecodeAnsi(bytes).split(QLatin1Char('\n'));
    // The piece after the last line end is a row only when it ended its last field.
    if (bytes.endsWith('\n') || !bytes.endsWith('"'))
        lines.removeLast();
    for (qsizetype i = skipLines; i < lines.size(); ++i) {
        if (lines[i].endsWith(QLatin1Char('\r')))
            lines[i].chop(1);
        const QStringList f = SplitFields(lines.at(i));
        // Rows with a different number of fields are skipped rather than reported.
        if (f.size() == fields)
            rows.append(f);
    }
    return rows;
}

// The row of nnncheck.dat that decides for a note: the last one with its number.
const QStringList *markRow(const QList<QStringList> &rows, int note)
{
    // A later row with the same number overrides an earlier one, so the loop keeps the last match;
    // only numbers 0..32767 match.
    const QStringList *found = nullptr;
    for (const QStringList &r : rows)
        if (IsWholeNumberField(r.at(0), 0, 32767) && LeadingWhole(r.at(0)) == note)
            found = &r;
    return found;
}

// Whether the response check would take the message for one not filed yet under this row.
// A row reset to 0 by an index listing (a new base note under the number) is never doubted.
bool markMisses(const QStringList &row, const LoggedMessage &m)
{
    const qint64 mark = LeadingWhole(row.at(1));
    if (mark == 0)
        return false;
    // For example, with the row 12, 5, 03/01/24, response 6 of note 12, or any response dated
    // after the row's date, counts as missed.
    return m.response > mark || DateSortKey(m.date) > DateSortKey(row.at(2));
}

QList<ForumLogs> forumsOf(AppContext &ctx)
{
    QList<ForumLogs> out;
    ForumTable table;
    table.load(ctx);
    QSet<QString> seen;
    for (const ForumEntry &e : std::as_const(table.rows)) {
        ForumLogs f;
        f.code = e.code;
        f.name = e.name;
        f.dir = JoinPath(ctx.settings.programDir, ForumFileBase(ctx, e.code));
        // Two codes that resolve to one directory would read the same logs twice; only the first
        // code in table order is kept.
        if (seen.contains(f.dir))
            continue;
        seen.insert(f.dir);
        f.indexPath = BaseNoteIndex::pathFor(ctx, e.code);
        f.marksPath = NnnCheckPath(ctx, e.code);
        out.append(f);
    }
    return out;
}

void checkModes(const QString &dir, QList<StoreFinding> &findings)
{
    auto check = [&](const QString &path) {
        struct stat st {
        };
        // Entries that cannot be examined and symbolic links are skipped.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISLNK(st.st_mode))
            return;
        // Any group or other permission bit is a finding; a mode of 0644 is shown as "644".
        if (st.st_mode & 077)
            findings.append({Kind::Mode, path,
                             QStringLiteral("所有者以外にも開かれています（%1）")
                                 .arg(st.st_mode & 0777, 3, 8, QLatin1Char('0'))});
    };
    check(dir);
    // Walks every entry below the directory, hidden ones included, after the directory itself.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        check(it.next());
}

QString backupName(const AppContext &ctx, const QString &path)
{
    // The timestamp has one-second resolution, so two copies of the same file within a second
    // share one name.
    return path + QStringLiteral(".bak-") +
           ctx.clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// Keeps a copy of the file beside it before it is replaced; the copy's path, or empty text
// (and *error) when it could not be made. A missing file needs no copy.
bool keepCopy(const AppContext &ctx, const QString &path, QString &copy, QString &error)
{
    copy.clear();
    if (!QFileInfo::exists(path))
        return true;
    copy = backupName(ctx, path);
    // An earlier copy with the same name is removed first, so the new one replaces it.
    QFile::remove(copy);
    if (!CopyFileBytes(path, copy, &error)) {
        error = QStringLiteral("控えを作れませんでした（%1）").arg(copy);
        copy.clear();
        return false;
    }
    // The copy is limited to the owner, like the files it copies.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Keeps a copy first and writes nothing when the copy fails; the new bytes then replace the file
// through AtomicFile. The result text names the copy, or says the file was created when there was
// none.
StoreRepair replaceWith(const AppContext &ctx, const QString &path, const QByteArray &bytes)
{
    QString copy;
    QString error;
    if (!keepCopy(ctx, path, copy, error))
        return {false, error};
    AtomicFile f(path);
    f.setPrivate(true);
    if (!f.write(bytes) || !f.commit())
        return {false, QStringLiteral("書き込めませんでした（%1）").arg(f.errorString())};
    return {true, copy.isEmpty()
                      ? QStringLiteral("ログから作りました")
                      : QStringLiteral("ログから作り直しました（元のファイルは %1）").arg(copy)};
}

StoreRepair rebuildIndex(AppContext &ctx, const ForumLogs &f)
{
    QByteArray out;
    QList<QStringList> rows;
    QStringList lines;
    // The existing header line is kept when it has two fields; otherwise a new one is made from
    // the forum name with quotes replaced.
    if (ReadLines(f.indexPath, lines) && !lines.isEmpty() && SplitFields(lines.first()).size() == 2)
        out = EncodeAnsi(lines.first());
    else
        out = EncodeAnsi(
            RecordWriter().text(QuotesToSpaces(f.name)).text(QStringLiteral("basemakeok")).line());
    out += kCrLf;
    QSet<qint64> numbers;
    // Whole rows with a number in 0..999999 are kept in their order; the header is skipped through
    // skipLines 1.
    for (const QStringList &r : wholeRows(f.indexPath, 4, 1)) {
        if (!IsWholeNumberField(r.at(0), 0, 999999))
            continue;
        const BaseNoteRow row{LeadingInteger(r.at(0)), r.at(1), r.at(2), r.at(3)};
        out += EncodeAnsi(row.recordLine()) + kCrLf;
        numbers.insert(row.number);
    }
    // Notes from the logs with no row are appended in ascending note order, with "none" in the
    // third field.
    for (auto it = f.first.cbegin(); it != f.first.cend(); ++it) {
        if (numbers.contains(it.key()))
            continue;
        const BaseNoteRow row{it.key(), it->title, QStringLiteral("none"), it->creator};
        out += EncodeAnsi(row.recordLine()) + kCrLf;
    }
    return replaceWith(ctx, f.indexPath, out);
}

StoreRepair rebuildMarks(AppContext &ctx, const ForumLogs &f)
{
    QList<NnnCheckRow> rows;
    // Whole rows with both numbers in 0..32767 are kept as they are.
    for (const QStringList &r : wholeRows(f.marksPath, 3, 0)) {
        if (IsWholeNumberField(r.at(0), 0, 32767) && IsWholeNumberField(r.at(1), 0, 32767))
            rows.append({r.at(0), r.at(1), r.at(2)});
    }
    for (auto it = f.newest.cbegin(); it != f.newest.cend(); ++it) {
        const NnnCheckRow mark{SignedNumberText(it.key()), SignedNumberText(it->response),
                               it->date};
        // As in markRow, the last row with the note's number is the one updated. A note with no
        // row gets a new one, and a row is replaced only when markMisses doubts it.
        NnnCheckRow *last = nullptr;
        for (NnnCheckRow &r : rows)
            if (LeadingWhole(r.note) == it.key())
                last = &r;
        if (!last)
            rows.append(mark);
        else if (markMisses({last->note, last->response, last->date}, *it))
            *last = mark;
    }
    QString copy;
    QString error;
    // Unlike replaceWith, the rows are written by WriteNnnCheck, so the copy is made here and the
    // mode narrowed afterwards.
    if (!keepCopy(ctx, f.marksPath, copy, error))
        return {false, error};
    if (!WriteNnnCheck(f.marksPath, rows))
        return {false, QStringLiteral("書き込めませんでした")};
    QFile::setPermissions(f.marksPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {true, copy.isEmpty()
                      ? QStringLiteral("ログから作りました")
                      : QStringLiteral("ログから作り直しました（元のファイルは %1）").arg(copy)};
}

StoreRepair rebuildUserIds(AppContext &ctx, const QMap<QString, QString> &authors)
{
    const QString path = UserIdTable::path(ctx);
    QByteArray out;
    QSet<QString> ids;
    // Rows with an empty ID are dropped; the others are written back in order.
    for (const QStringList &r : wholeRows(path, 3, 0)) {
        if (r.at(0).trimmed().isEmpty())
            continue;
        out += EncodeAnsi(UserIdRow{r.at(0), r.at(1), r.at(2)}.recordLine()) + kCrLf;
        ids.insert(r.at(0));
    }
    // Authors not already present are added in ID order, with their last handle and "none".
    for (auto it = authors.cbegin(); it != authors.cend(); ++it) {
        if (!ids.contains(it.key()))
            out +=
                EncodeAnsi(UserIdRow{it.key(), QuotesToSpaces(it.value()), QStringLiteral("none")}
                               .recordLine()) +
                kCrLf;
    }
    return replaceWith(ctx, path, out);
}

StoreRepair rebuildSearchIndex(AppContext &ctx)
{
    const QString path = SearchIndexPath(ctx.settings.programDir);
    QString copy;
    QString error;
    // The copy is made before the rebuild, because the rebuild writes the index itself.
    if (!keepCopy(ctx, path, copy, error))
        return {false, error};
    SearchIndex index(ctx.settings.programDir);
    IndexFailure failure;
    if (!index.rebuild(NoProgress(), &failure))
        return {false, QStringLiteral("作り直せませんでした（%1）").arg(failure.text)};
    return {true, copy.isEmpty()
                      ? QStringLiteral("ログから作りました")
                      : QStringLiteral("ログから作り直しました（元のファイルは %1）").arg(copy)};
}

StoreRepair narrowMode(const QString &path)
{
    struct stat st {
    };
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0)
        return {false, QStringLiteral("見つかりません")};
    // Keeps only the owner's bits and clears the group, other and special bits, so 0644 becomes
    // 0600.
    const mode_t narrowed = st.st_mode & 0700;
    if (::chmod(name.constData(), narrowed) != 0)
        return {false, QStringLiteral("変えられませんでした")};
    return {true, QStringLiteral("所有者だけが開けるようにしました（%1）")
                      .arg(narrowed, 3, 8, QLatin1Char('0'))};
}

} // namespace

QList<StoreFinding> CheckStore(AppContext &ctx)
{
    QList<StoreFinding> findings;
    const QString dir = ctx.settings.programDir;

    // A damaged forum table is reported but the forums it still yields are checked.
    if (const QString damage = ForumTableDamage(ctx); !damage.isEmpty())
        findings.append({Kind::Source, ForumTable::path(ctx), damage, {}});

    QMap<QString, QString> authors;
    qint64 forumMessages = 0;
    for (ForumLogs &f : forumsOf(ctx)) {
        readForumLogs(f, findings, authors, forumMessages);

        if (!FileExists(f.indexPath)) {
            // A missing index is a finding only when the logs hold notes to index.
            if (!f.first.isEmpty())
                findings.append(
                    {Kind::NoteIndex, f.indexPath, QStringLiteral("ありません"), f.code});
        } else if (const QString damage = BaseNoteIndexDamage(f.indexPath); !damage.isEmpty()) {
            findings.append({Kind::NoteIndex, f.indexPath, damage, f.code});
        } else {
            BaseNoteIndex index;
            index.load(f.indexPath);
            QSet<qint64> numbers;
            for (const BaseNoteRow &r : std::as_const(index.rows))
                numbers.insert(r.number);
            QList<int> missing;
            for (auto it = f.first.cbegin(); it != f.first.cend(); ++it)
                if (!numbers.contains(it.key()))
                    missing.append(it.key());
            // Only the first missing note is named, with a count of the rest; notes 3, 7 and 9
            // give "3 ほか2件".
            if (!missing.isEmpty())
                findings.append({Kind::NoteIndex, f.indexPath,
                                 QStringLiteral("ログにあるベースノート %1 の行がありません")
                                     .arg(QString::number(missing.first()) +
                                          (missing.size() > 1
                                               ? QStringLiteral(" ほか%1件").arg(missing.size() - 1)
                                               : QString())),
                                 f.code});
        }

        // Marks damage and missing marks are reported separately, and the missing ones are checked
        // only when the file is not damaged.
        if (const QString damage = NnnCheckDamage(f.marksPath); !damage.isEmpty()) {
            findings.append({Kind::Marks, f.marksPath, damage, f.code});
        } else {
            const QList<QStringList> rows = wholeRows(f.marksPath, 3, 0);
            QList<int> unmarked;
            for (auto it = f.newest.cbegin(); it != f.newest.cend(); ++it) {
                const QStringList *row = markRow(rows, it.key());
                // A note whose newest response has no row, or has a row markMisses doubts, is
                // counted as unmarked.
                if (!row || markMisses(*row, *it))
                    unmarked.append(it.key());
            }
            if (!unmarked.isEmpty())
                findings.append(
                    {Kind::Marks, f.marksPath,
                     QStringLiteral("ログにあるレスポンスが保存済みになっていません（ベースノート "
                                    "%1）")
                         .arg(QString::number(unmarked.first()) +
                              (unmarked.size() > 1
                                   ? QStringLiteral(" ほか%1件").arg(unmarked.size() - 1)
                                   : QString())),
                     f.code});
        }
    }

    const QString users = UserIdTable::path(ctx);
    if (const QString damage = UserIdTableDamage(ctx); !damage.isEmpty()) {
        findings.append({Kind::UserIds, users, damage, {}});
    } else if (!authors.isEmpty()) {
        UserIdTable table;
        table.load(ctx);
        QSet<QString> ids;
        for (const UserIdRow &r : std::as_const(table.rows))
            ids.insert(r.id);
        int missing = 0;
        QString firstMissing;
        // IDs are visited in sorted order, so the first missing ID named is the smallest.
        for (auto it = authors.cbegin(); it != authors.cend(); ++it) {
            if (!ids.contains(it.key()) && missing++ == 0)
                firstMissing = it.key();
        }
        if (missing > 0)
            findings.append(
                {Kind::UserIds,
                 users,
                 QStringLiteral("ログにあるユーザーID %1 の行がありません")
                     .arg(firstMissing +
                          (missing > 1 ? QStringLiteral(" ほか%1件").arg(missing - 1) : QString())),
                 {}});
    }

    // The index holds one row per message of the store, the mail and notices included.
    const QString indexPath = SearchIndexPath(dir);
    // Without an index file there is nothing to compare, and no finding is made.
    if (FileExists(indexPath)) {
        qint64 stored = 0;
        for (const StoreFile &file : ListStoreFiles(dir)) {
            MappedFile mapped;
            // Files that cannot be opened add nothing to the count.
            if (!mapped.open(JoinPath(dir, file.relPath)))
                continue;
            ScanState state;
            ScanStoreBytes(file.kind, file.relPath, mapped.bytes(), 0, state,
                           [&stored](StoredMessage &&) { ++stored; });
        }
        SearchIndex index(dir);
        switch (index.open()) {
        case SearchIndex::State::Ready:
            if (index.messageCount() != stored)
                findings.append({Kind::SearchIndex,
                                 indexPath,
                                 QStringLiteral("索引のメッセージ数 %1 がログの %2 と合いません")
                                     .arg(index.messageCount())
                                     .arg(stored),
                                 {}});
            break;
        case SearchIndex::State::Missing:
            break;
        case SearchIndex::State::Outdated:
            findings.append(
                {Kind::SearchIndex, indexPath, QStringLiteral("古い形式の索引です"), {}});
            break;
        case SearchIndex::State::Damaged:
            findings.append({Kind::SearchIndex, indexPath, QStringLiteral("壊れています"), {}});
            break;
        }
    }

    // Modes are checked last, so the Mode findings end the list.
    checkModes(dir, findings);
    return findings;
}

QList<StoreRepair> RepairStore(AppContext &ctx, const QList<StoreFinding> &findings)
{
    QList<StoreRepair> out;
    // The forums are listed again and their logs are read at most once, the first time a finding
    // needs them. Scan findings are discarded here, because they were reported by the check.
    QList<ForumLogs> forums = forumsOf(ctx);
    QMap<QString, QString> authors;
    bool logsRead = false;
    auto readLogs = [&] {
        if (logsRead)
            return;
        logsRead = true;
        QList<StoreFinding> ignored;
        qint64 count = 0;
        for (ForumLogs &f : forums)
            readForumLogs(f, ignored, authors, count);
    };
    auto forumOf = [&](const QString &code) -> const ForumLogs * {
        for (const ForumLogs &f : std::as_const(forums))
            if (f.code == code)
                return &f;
        return nullptr;
    };
    // The modes come last: the files rebuilt before are written owner-only anyway.
    for (const StoreFinding &finding : findings) {
        switch (finding.kind) {
        case Kind::Source:
            // A log problem is never changed automatically; it gets a result that is not done.
            out.append({false, QStringLiteral("ログは手で確かめてください")});
            break;
        case Kind::NoteIndex:
        case Kind::Marks:
            readLogs();
            // A finding whose code was dropped as a duplicate directory, or is no longer in the
            // table, gets a failed result instead of a rebuild.
            if (const ForumLogs *f = forumOf(finding.code))
                out.append(finding.kind == Kind::NoteIndex ? rebuildIndex(ctx, *f)
                                                           : rebuildMarks(ctx, *f));
            else
                out.append({false, QStringLiteral("フォーラムが見つかりません")});
            break;
        case Kind::UserIds:
            readLogs();
            out.append(rebuildUserIds(ctx, authors));
            break;
        case Kind::SearchIndex:
            out.append(rebuildSearchIndex(ctx));
            break;
        case Kind::Mode:
            out.append(narrowMode(finding.path));
            break;
        }
    }
    return out;
}

} // namespace nuv

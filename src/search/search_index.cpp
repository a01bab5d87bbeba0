#include "search/search_index.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringEncoder>

#include <algorithm>
#include <bit>
#include <iterator>
#include <span>

#include <sqlite3.h>

#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "search/gram_postings.h"
#include "search/index_reader.h"

namespace nuv
{
namespace
{

// Raised by every failing SQLite call; the public functions turn it into an IndexFailure.
struct DbError {
    int code = 0;
    QString text;
};

bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

[[noreturn]] void fail(sqlite3 *db, int code)
{
    throw DbError{code, db ? QString::fromUtf8(sqlite3_errmsg(db))
                           : QString::fromUtf8(sqlite3_errstr(code))};
}

void exec(sqlite3 *db, const char *sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(db, rc);
}

class Stmt
{
public:
    Stmt(sqlite3 *db, const QString &sql) : m_db(db)
    {
        const QByteArray u = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &m_s, nullptr);
        if (rc != SQLITE_OK)
            fail(db, rc);
    }
    ~Stmt() { sqlite3_finalize(m_s); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    // Texts and blobs are bound without a copy: they must live until the statement is run or
    // reset (a temporary text is refused for that reason).
    Stmt &bind(int i, const QString &v)
    {
        check(sqlite3_bind_text16(m_s, i, v.utf16(), int(v.size() * 2), SQLITE_STATIC));
        return *this;
    }
    Stmt &bind(int i, QString &&v) = delete;
    Stmt &bind(int i, QByteArrayView v)
    {
        // An empty view may have no data, which SQLite would take for NULL.
        check(sqlite3_bind_blob(m_s, i, v.isEmpty() ? "" : v.data(), int(v.size()), SQLITE_STATIC));
        return *this;
    }
    // UTF-8, as the index keeps its texts: stored without a conversion.
    Stmt &bindUtf8(int i, const char *v, int bytes)
    {
        check(sqlite3_bind_text(m_s, i, v, bytes, SQLITE_STATIC));
        return *this;
    }
    Stmt &bind(int i, qint64 v)
    {
        check(sqlite3_bind_int64(m_s, i, v));
        return *this;
    }
    // True while there is a row.
    bool step()
    {
        const int rc = sqlite3_step(m_s);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        fail(m_db, rc);
    }
    void run()
    {
        step();
        reset();
    }
    void reset()
    {
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
    }
    // Ready to run again with the same parameters.
    void rewind() { sqlite3_reset(m_s); }
    QString text(int c) const
    {
        const void *t = sqlite3_column_text16(m_s, c);
        return QString(static_cast<const QChar *>(t), sqlite3_column_bytes16(m_s, c) / 2);
    }
    qint64 int64(int c) const { return sqlite3_column_int64(m_s, c); }
    // Valid until the next step or reset.
    QByteArrayView blob(int c) const
    {
        return {static_cast<const char *>(sqlite3_column_blob(m_s, c)),
                sqlite3_column_bytes(m_s, c)};
    }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            fail(m_db, rc);
    }
    sqlite3 *m_db;
    sqlite3_stmt *m_s = nullptr;
};

const char kSchema[] =
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value);"
    "CREATE TABLE files(id INTEGER PRIMARY KEY, path TEXT UNIQUE NOT NULL, kind INTEGER,"
    " size INTEGER, mtime INTEGER, indexed INTEGER, lines INTEGER, items INTEGER, tail INTEGER);"
    "CREATE TABLE messages(id INTEGER PRIMARY KEY, file INTEGER NOT NULL,"
    " kind INTEGER, forum TEXT COLLATE NOCASE, source TEXT, note INTEGER, response INTEGER,"
    " date TEXT, author TEXT COLLATE NOCASE, handle TEXT, title TEXT, line INTEGER,"
    " offset INTEGER, length INTEGER);"
    "CREATE INDEX messages_file ON messages(file);"
    "CREATE TABLE postings(gram INTEGER NOT NULL, first INTEGER NOT NULL, ids BLOB NOT NULL,"
    " places BLOB NOT NULL);"
    "CREATE INDEX postings_gram ON postings(gram, first);"
    "INSERT INTO meta VALUES('format', 3);"
    "INSERT INTO meta VALUES('dropped', 0);"
    "INSERT INTO meta VALUES('next', 1);";

// 3: the pairs' places in the postings.
const qint64 kFormat = 3;
// The postings gathered in memory before they are written.
const qint64 kPostingMemory = qint64(64) << 20;

// ASCII letters made small; nothing else changes, so that offsets into the text still hold.
QString foldAscii(QString t)
{
    for (QChar &c : t)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return t;
}

void makePrivateFile(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

sqlite3 *openDb(const QString &path, int flags)
{
    // No memory statistics: they take a process-wide lock on every allocation. Set before the
    // first connection, as SQLite wants it.
    static const int unused = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(unused);
    sqlite3 *db = nullptr;
    // An index is used by one thread only.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const DbError e{rc, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
        sqlite3_close(db);
        throw e;
    }
    sqlite3_busy_timeout(db, 10000);
    // Room for the pages an update touches; without it a large update reads and writes the
    // same pages again and again.
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    // The index keeps a write-ahead log: a commit appends to it and waits for no disk, and
    // stays whole through a crash. What a commit that did not reach the disk before a power
    // loss held, the next update reads again from the store. The log goes into the file at
    // chosen moments (see SearchIndex::checkpoint), not in the middle of a commit; the last
    // connection to close takes in what is left and removes the log.
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr,
                 nullptr);
    return db;
}

// Moves what the write-ahead log holds into the file, without waiting for anyone; the log
// starts afresh at the next commit. False when a reader of an older state kept some of it
// back; throws when the file is broken.
bool checkpointDb(sqlite3 *db)
{
    int logged = 0, moved = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &moved);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return false;
    if (rc != SQLITE_OK)
        fail(db, rc);
    return logged == moved;
}

qint64 scalar(sqlite3 *db, const char *sql)
{
    Stmt s(db, QString::fromUtf8(sql));
    return s.step() ? s.int64(0) : 0;
}

// Writes messages and file records; its statements are prepared once per run.
class Writer
{
public:
    explicit Writer(sqlite3 *db, QString programDir)
        : m_db(db), m_dir(std::move(programDir)),
          m_msg(db, QStringLiteral("INSERT INTO messages(file,kind,forum,source,note,response,"
                                   "date,author,handle,title,line,offset,length,id) "
                                   "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)")),
          m_newList(db,
                    QStringLiteral("INSERT INTO postings(gram,first,ids,places) VALUES(?,?,?,?)")),
          m_findFile(db, QStringLiteral("SELECT id,size,mtime,indexed,lines,items,tail FROM "
                                        "files WHERE path=?")),
          m_newFile(db, QStringLiteral("INSERT INTO files(path,kind) VALUES(?,?)")),
          m_saveFile(db, QStringLiteral("UPDATE files SET size=?,mtime=?,indexed=?,lines=?,"
                                        "items=?,tail=? WHERE id=?")),
          m_dropMessages(db, QStringLiteral("DELETE FROM messages WHERE file=?")),
          m_dropFile(db, QStringLiteral("DELETE FROM files WHERE id=?"))
    {
    }

    struct Record {
        qint64 id = 0, size = -1, mtime = 0, indexed = 0, lines = 0, items = 0, tail = 0;
    };

    std::optional<Record> find(const QString &rel)
    {
        m_findFile.bind(1, rel);
        std::optional<Record> r;
        if (m_findFile.step())
            r = Record{m_findFile.int64(0), m_findFile.int64(1), m_findFile.int64(2),
                       m_findFile.int64(3), m_findFile.int64(4), m_findFile.int64(5),
                       m_findFile.int64(6)};
        m_findFile.reset();
        return r;
    }

    void dropMessages(qint64 fileId)
    {
        m_dropMessages.bind(1, fileId).run();
        m_dropped += sqlite3_changes(m_db);
    }

    void dropFile(qint64 fileId)
    {
        dropMessages(fileId);
        m_dropFile.bind(1, fileId).run();
    }

    // What to do to bring one store path (relative) up to date: nothing, drop its messages
    // (done here), or read it (a job for run()). True when it changed.
    bool plan(const QString &rel, std::vector<IndexJob> &jobs)
    {
        const std::optional<StoreKind> kind = StoreKindOf(rel);
        const std::optional<Record> rec = find(rel);
        const QString path = JoinPath(m_dir, rel);
        const std::optional<FileStamp> fi = kind ? StampOfFile(path) : std::nullopt;
        if (!fi) {
            if (!rec)
                return false;
            dropFile(rec->id);
            return true;
        }
        if (rec && fi->size == rec->size && fi->mtimeMs == rec->mtime)
            return false;
        // Note logs only ever grow; a grown one that still ends where it was read last is read
        // on from there. Mail and notice logs are small and are read again whole, so that their
        // items keep the readers' numbers.
        qint64 hash = 0;
        const bool append = rec && *kind == StoreKind::Forum && fi->size > rec->indexed &&
                            TailHash(path, rec->indexed, hash) && hash == rec->tail;
        IndexJob job{path, rel, *kind, 0, fi->size, {}, rec ? rec->id : 0, fi->mtimeMs};
        if (append) {
            job.from = rec->indexed;
            job.length = fi->size - rec->indexed;
            job.before = {rec->lines, int(rec->items)};
        } else if (rec) {
            dropMessages(rec->id);
        }
        jobs.push_back(std::move(job));
        return true;
    }

    // Reads the planned files on worker threads and writes their messages and records.
    // after(i) is called once file i is written.
    void run(std::vector<IndexJob> jobs, const std::function<void(size_t)> &after = {})
    {
        IndexReader reader(std::move(jobs), m_nextId, kPostingMemory);
        for (size_t i = 0; i < reader.size(); ++i) {
            ReadFile f = reader.take(i);
            if (f.postings)
                writePostings(*f.postings);
            store(reader.job(i), f);
            if (after)
                after(i);
        }
        writePostings(*reader.finish());
        m_nextId = reader.nextId();
    }

    void finish()
    {
        Stmt s(m_db, QStringLiteral("UPDATE meta SET value=value+? WHERE key='dropped'"));
        s.bind(1, m_dropped).run();
        Stmt n(m_db, QStringLiteral("UPDATE meta SET value=? WHERE key='next'"));
        n.bind(1, m_nextId).run();
    }

private:
    // Writes what was read of a file, and records how far it was read. An unreadable file
    // leaves the index.
    void store(const IndexJob &job, const ReadFile &f)
    {
        qint64 fileId = job.fileId;
        if (!f.readable) {
            if (fileId)
                dropFile(fileId);
            return;
        }
        if (!fileId) {
            m_newFile.bind(1, job.rel).bind(2, qint64(job.kind)).run();
            fileId = sqlite3_last_insert_rowid(m_db);
        }
        qint64 id = f.firstId;
        for (const StoredMessage &m : f.messages) {
            bindTexts(m_msg, {{3, m.forumCode},
                              {4, m.source},
                              {7, m.date},
                              {8, m.authorId},
                              {9, m.handle},
                              {10, m.title}});
            m_msg.bind(1, fileId)
                .bind(2, qint64(m.kind))
                .bind(5, qint64(m.note))
                .bind(6, qint64(m.response))
                .bind(11, m.line)
                .bind(12, m.offset)
                .bind(13, m.length)
                .bind(14, id++)
                .run();
        }
        const qint64 end = job.from + f.bytes;
        m_saveFile.bind(1, end)
            .bind(2, job.mtime)
            .bind(3, end)
            .bind(4, f.after.lines)
            .bind(5, qint64(f.after.items))
            .bind(6, f.tail)
            .bind(7, fileId)
            .run();
    }

    // Binds texts in UTF-8, encoded one after another into one buffer that lives until the row
    // is written: no allocation for each, and none for SQLite's own conversion.
    void bindTexts(Stmt &s, std::initializer_list<std::pair<int, QStringView>> texts)
    {
        qsizetype room = 0;
        for (const auto &t : texts)
            room += m_utf8.requiredSpace(t.second.size());
        m_text.resize(size_t(room));
        char *at = m_text.data();
        for (const auto &[column, text] : texts) {
            char *const end = m_utf8.appendToBuffer(at, text);
            s.bindUtf8(column, at, int(end - at));
            at = end;
        }
    }

    // Writes the postings gathered so far, a row for each key. The rows go to the end of the
    // table; only the small index of keys is written all over, so an update stays cheap however
    // large the index has grown.
    void writePostings(const GramPostings &postings)
    {
        postings.forEach([&](const GramPostings::List &l) {
            m_newList.bind(1, qint64(l.key))
                .bind(2, l.first)
                .bind(3, l.deltas)
                .bind(4, l.positions)
                .run();
        });
    }

    sqlite3 *m_db;
    QString m_dir;
    Stmt m_msg, m_newList, m_findFile, m_newFile, m_saveFile, m_dropMessages, m_dropFile;
    qint64 m_dropped = 0;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    std::string m_text;
    // Ids are never given twice, so that the postings of a dropped message never point at
    // another one.
    qint64 m_nextId = std::max<qint64>(1, scalar(m_db, "SELECT value FROM meta WHERE key='next'"));
};

void toFailure(const DbError &e, IndexFailure *failure)
{
    if (failure)
        *failure = {e.text, isDamage(e.code)};
}

[[noreturn]] void brokenList(GramKey key)
{
    throw DbError{SQLITE_CORRUPT, QStringLiteral("postings of key %1").arg(key)};
}

// The ids of the messages holding a key of the range, ascending; every id is below `next`.
std::vector<qint64> postingsOf(sqlite3 *db, KeyRange keys, qint64 next)
{
    Stmt s(db, QStringLiteral("SELECT first,ids FROM postings WHERE gram BETWEEN ? AND ? "
                              "ORDER BY gram,first"));
    s.bind(1, qint64(keys.from)).bind(2, qint64(keys.to));
    std::vector<qint64> ids;
    if (keys.from == keys.to) {
        while (s.step())
            if (!DecodePostings(s.int64(0), s.blob(1), ids))
                brokenList(keys.from);
        return ids;
    }
    // The lists of several keys (the pairs a single character starts): a common character has
    // many and long ones, which are merged faster in a bitmap of the ids than by sorting.
    std::vector<quint64> bits(size_t(std::max<qint64>(next, 1) + 63) / 64);
    while (s.step()) {
        bool inRange = true;
        const bool whole = ForEachPosting(s.int64(0), s.blob(1), [&](qint64 id) {
            if (id < 1 || id >= next)
                inRange = false;
            else
                bits[size_t(id) / 64] |= quint64(1) << (id % 64);
        });
        if (!whole || !inRange)
            brokenList(keys.from);
    }
    size_t count = 0;
    for (const quint64 b : bits)
        count += size_t(std::popcount(b));
    ids.reserve(count);
    for (size_t w = 0; w < bits.size(); ++w)
        for (quint64 b = bits[w]; b; b &= b - 1)
            ids.push_back(qint64(w * 64 + size_t(std::countr_zero(b))));
    return ids;
}

// The ids of the messages holding a key of every range, ascending.
std::vector<qint64> holdingAll(sqlite3 *db, const QList<KeyRange> &keys, qint64 next)
{
    std::vector<std::vector<qint64>> lists;
    for (const KeyRange &k : keys) {
        lists.push_back(postingsOf(db, k, next));
        if (lists.back().empty())
            return {};
    }
    std::sort(lists.begin(), lists.end(),
              [](const auto &a, const auto &b) { return a.size() < b.size(); });
    std::vector<qint64> ids = std::move(lists.front());
    for (size_t i = 1; i < lists.size() && !ids.empty(); ++i) {
        std::vector<qint64> both;
        std::set_intersection(ids.begin(), ids.end(), lists[i].begin(), lists[i].end(),
                              std::back_inserter(both));
        ids.swap(both);
    }
    return ids;
}

// Narrows ids (ascending, each holding every pair of the word) to the messages that hold the
// word, one of three characters or more: those where its pairs stand one after another.
void keepHolding(sqlite3 *db, QStringView word, std::vector<qint64> &ids)
{
    const std::vector<GramKey> pairs = PairKeys(word);
    std::vector<GramKey> keys = pairs;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // For each key, the places in each candidate: places[k][from[k][c] .. from[k][c + 1]).
    std::vector<std::vector<quint32>> places(keys.size());
    std::vector<std::vector<size_t>> from(keys.size());
    Stmt s(db, QStringLiteral("SELECT first,ids,places FROM postings WHERE gram=? ORDER BY first"));
    std::vector<qint64> row;
    for (size_t k = 0; k < keys.size(); ++k) {
        std::vector<quint32> &at = places[k];
        std::vector<size_t> &start = from[k];
        start.reserve(ids.size() + 1);
        s.bind(1, qint64(keys[k]));
        size_t c = 0; // the next candidate
        while (c < ids.size() && s.step()) {
            row.clear();
            if (!DecodePostings(s.int64(0), s.blob(1), row))
                brokenList(keys[k]);
            PositionReader reader(s.blob(2));
            for (const qint64 id : row) {
                while (c < ids.size() && ids[c] < id) {
                    start.push_back(at.size()); // not in the list: no places
                    ++c;
                }
                const bool wanted = c < ids.size() && ids[c] == id;
                if (wanted)
                    start.push_back(at.size());
                if (!reader.next(wanted ? &at : nullptr))
                    brokenList(keys[k]);
                if (wanted)
                    ++c;
            }
        }
        s.reset();
        while (start.size() <= ids.size())
            start.push_back(at.size());
    }
    std::vector<std::span<const quint32>> wordPlaces(pairs.size());
    size_t kept = 0;
    for (size_t c = 0; c < ids.size(); ++c) {
        for (size_t i = 0; i < pairs.size(); ++i) {
            const size_t k =
                size_t(std::lower_bound(keys.begin(), keys.end(), pairs[i]) - keys.begin());
            wordPlaces[i] = std::span<const quint32>(places[k]).subspan(from[k][c], from[k][c + 1] -
                                                                                        from[k][c]);
        }
        if (PairsMakeWord(wordPlaces))
            ids[kept++] = ids[c];
    }
    ids.resize(kept);
}

// Results newest filed first. With words or an author, the messages holding all their keys (and
// each word of three characters or more, by its pairs' places) are taken from the end of their
// list a batch at a time and narrowed in SQL; without, the messages are walked in SQL.
class QueryCursor : public SearchIndex::Cursor
{
public:
    QueryCursor(sqlite3 *db, const QString &programDir, const SearchQuery &q)
        : m_db(db), m_dir(programDir), m_words(SearchWords(q.text))
    {
        QList<KeyRange> keys;
        QStringList placed; // the words the keys do not decide
        for (const QString &w : std::as_const(m_words)) {
            keys += WordKeys(w);
            if (!KeysDecide(w))
                placed << w;
        }
        if (!q.forum.trimmed().isEmpty()) {
            m_filter += QStringLiteral(" AND m.forum=?");
            m_binds << q.forum.trimmed();
        }
        const QString author = AnsiCounterparts(q.author.trimmed());
        if (!author.isEmpty()) {
            // The author's key gives the candidates; the names decide.
            const GramKey name = NameKey(author);
            keys.append({name, name});
            m_filter += QStringLiteral(" AND (m.author=? OR m.handle=?)");
            m_binds << author << author;
        }
        if (q.kind)
            m_filter += QStringLiteral(" AND m.kind=") + QString::number(int(*q.kind));
        if (!q.since.isEmpty()) {
            m_filter += QStringLiteral(" AND m.date>=?");
            m_binds << q.since;
        }
        if (!q.until.isEmpty()) {
            m_filter += QStringLiteral(" AND m.date<=?");
            m_binds << q.until;
        }
        try {
            if (keys.isEmpty()) {
                m_walk = true;
                prepare(QStringLiteral("1"), 0);
            } else {
                const qint64 next = scalar(db, "SELECT value FROM meta WHERE key='next'");
                m_ids = holdingAll(db, keys, next);
                for (const QString &w : std::as_const(placed))
                    if (!m_ids.empty())
                        keepHolding(db, w, m_ids);
                m_pos = m_ids.size();
                QString batch = QStringLiteral("id IN (?");
                for (size_t i = 1; i < kBatch; ++i)
                    batch += QStringLiteral(",?");
                prepare(batch + QLatin1Char(')'), kBatch);
            }
        } catch (const DbError &e) {
            stop(e);
        }
    }

    bool next(SearchHit &hit) override
    {
        try {
            if (m_walk) {
                if (m_stmt && m_stmt->step()) {
                    read(hit);
                    return true;
                }
                m_stmt.reset();
                return false;
            }
            // The candidates a batch at a time, newest first, looked up by their ids and
            // narrowed by the rest of the query (a dropped message is no longer there). One
            // statement for a batch: each run of a statement reads the file's state anew.
            for (;;) {
                if (m_inBatch && m_stmt->step()) {
                    read(hit);
                    return true;
                }
                m_stmt->rewind();
                m_inBatch = false;
                if (m_pos == 0)
                    break;
                const size_t n = std::min<size_t>(m_pos, kBatch);
                for (size_t i = 0; i < kBatch; ++i)
                    m_stmt->bind(int(i) + 1, i < n ? m_ids[m_pos - n + i] : qint64(0));
                m_pos -= n;
                m_inBatch = true;
            }
        } catch (const DbError &e) {
            stop(e);
        }
        return false;
    }

    const IndexFailure &failure() const override { return m_failure; }

private:
    // The messages of `where`, whose own parameters come before those of the filter.
    void prepare(const QString &where, size_t whereBinds)
    {
        m_stmt = std::make_unique<Stmt>(
            m_db, QStringLiteral("SELECT kind,forum,source,note,response,date,author,handle,"
                                 "title,file,line,offset,length FROM messages m WHERE ") +
                      where + m_filter + QStringLiteral(" ORDER BY id DESC"));
        for (int i = 0; i < m_binds.size(); ++i)
            m_stmt->bind(int(whereBinds) + i + 1, m_binds.at(i));
    }

    void read(SearchHit &hit)
    {
        hit.kind = StoreKind(m_stmt->int64(0));
        hit.forumCode = m_stmt->text(1);
        hit.source = m_stmt->text(2);
        hit.note = int(m_stmt->int64(3));
        hit.response = int(m_stmt->int64(4));
        hit.date = m_stmt->text(5);
        hit.authorId = m_stmt->text(6);
        hit.handle = m_stmt->text(7);
        hit.title = m_stmt->text(8);
        hit.path = pathOf(m_stmt->int64(9));
        hit.line = m_stmt->int64(10);
        hit.offset = m_stmt->int64(11);
        hit.length = m_stmt->int64(12);
    }

    // The store path of a file record; hits of one file share it.
    QString pathOf(qint64 file)
    {
        const auto known = m_paths.constFind(file);
        if (known != m_paths.cend())
            return known.value();
        if (!m_file)
            m_file =
                std::make_unique<Stmt>(m_db, QStringLiteral("SELECT path FROM files WHERE id=?"));
        m_file->bind(1, file);
        const QString path = m_file->step() ? JoinPath(m_dir, m_file->text(0)) : QString();
        m_file->reset();
        m_paths.insert(file, path);
        return path;
    }

    void stop(const DbError &e)
    {
        toFailure(e, &m_failure);
        m_stmt.reset();
        m_walk = true;
    }

    sqlite3 *m_db;
    QString m_dir;
    QStringList m_words;
    QString m_filter;
    QStringList m_binds;
    bool m_walk = false;
    // Ids 0 fill a batch's place that no candidate takes.
    static constexpr size_t kBatch = 128;
    std::vector<qint64> m_ids;
    size_t m_pos = 0;
    bool m_inBatch = false;
    std::unique_ptr<Stmt> m_stmt;
    std::unique_ptr<Stmt> m_file;
    QHash<qint64, QString> m_paths;
    IndexFailure m_failure;
};

} // namespace

QString SearchIndexPath(const QString &programDir)
{
    return JoinPath(programDir, kSearchIndexName);
}

QStringList SearchWords(const QString &text)
{
    QStringList words;
    QString word;
    auto flush = [&] {
        if (!word.isEmpty() && !words.contains(word))
            words << word;
        word.clear();
    };
    for (QChar c : AnsiCounterparts(text)) {
        if (EndsWord(c.unicode()))
            flush();
        else
            word += c;
    }
    flush();
    for (QString &w : words)
        w = foldAscii(w);
    words.removeDuplicates();
    return words;
}

bool IsEmptyQuery(const SearchQuery &q)
{
    return SearchWords(q.text).isEmpty() && q.forum.trimmed().isEmpty() &&
           q.author.trimmed().isEmpty() && !q.kind && q.since.isEmpty() && q.until.isEmpty();
}

QString HitText(const SearchHit &hit)
{
    QByteArray bytes;
    if (!ReadFileRange(hit.path, hit.offset, hit.length, bytes))
        return {};
    return MessageTextOf(bytes);
}

QString HitSnippet(const QString &message, const QStringList &words, StoreKind kind)
{
    const QString text = SearchedTextOf(kind, message);
    const QString folded = foldAscii(text);
    qsizetype at = -1;
    qsizetype len = 0;
    for (const QString &w : words) {
        const qsizetype i = folded.indexOf(w);
        if (i >= 0 && (at < 0 || i < at)) {
            at = i;
            len = w.size();
        }
    }
    if (at < 0) {
        // The start of the body, after the title and author lines.
        qsizetype from = text.indexOf(QLatin1Char('\n'));
        from = from < 0 ? text.size() : text.indexOf(QLatin1Char('\n'), from + 1);
        from = from < 0 ? text.size() : from + 1;
        QString s = text.mid(from, 60);
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s.simplified();
    }
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), at) + 1;
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at + len);
    if (lineEnd < 0)
        lineEnd = text.size();
    const qsizetype from = std::max(lineStart, at - 20);
    const qsizetype to = std::min(lineEnd, at + len + 40);
    return (from > lineStart ? QStringLiteral("…") : QString()) + text.mid(from, at - from) +
           QStringLiteral("【") + text.mid(at, len) + QStringLiteral("】") +
           text.mid(at + len, to - at - len) + (to < lineEnd ? QStringLiteral("…") : QString());
}

bool IsStorePath(const QString &programDir, const QString &path)
{
    const QString rel = QDir(programDir).relativeFilePath(path);
    return !rel.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(rel);
}

SearchIndex::SearchIndex(QString programDir) : m_programDir(std::move(programDir))
{
}

SearchIndex::~SearchIndex()
{
    close();
}

void SearchIndex::close()
{
    m_updating = false; // what was not ended goes with the connection
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

SearchIndex::State SearchIndex::open()
{
    close();
    const QString path = SearchIndexPath(m_programDir);
    const QFileInfo fi(path);
    if (!fi.exists())
        return State::Missing;
    try {
        m_db = openDb(path, SQLITE_OPEN_READWRITE);
        // A file cut short is told by its pages, once the log is in it; a foreign or broken
        // header, by the schema.
        const bool whole = checkpointDb(m_db);
        const qint64 pages = scalar(m_db, "PRAGMA page_count");
        const qint64 pageSize = scalar(m_db, "PRAGMA page_size");
        if (whole && pages * pageSize != QFileInfo(path).size()) {
            close();
            return State::Damaged;
        }
        const qint64 format = scalar(m_db, "SELECT value FROM meta WHERE key='format'");
        if (format != kFormat) {
            close();
            return format > 0 && format < kFormat ? State::Outdated : State::Damaged;
        }
        // An index written before the log was kept takes it up now (when nobody else has it
        // open; otherwise at a later opening).
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    } catch (const DbError &) {
        close();
        return State::Damaged;
    }
    return State::Ready;
}

namespace
{
// Thrown out of a build the user stopped, past the reader (which stops its threads).
struct BuildStopped {
};
} // namespace

bool SearchIndex::rebuild(Progress &progress, IndexFailure *failure)
{
    close();
    const QString target = SearchIndexPath(m_programDir);
    const QString build = JoinPath(m_programDir, QStringLiteral("nuvsearch.build"));
    for (const char *side : {"", "-journal", "-wal", "-shm"})
        QFile::remove(build + QLatin1String(side));
    makePrivateFile(build);
    sqlite3 *db = nullptr;
    try {
        db = openDb(build, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The side file becomes the index only when it is whole; until then nothing needs the
        // safety of a journal.
        exec(db, "PRAGMA page_size=16384; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
        exec(db, "BEGIN");
        exec(db, kSchema);
        const QList<StoreFile> files = ListStoreFiles(m_programDir);
        {
            Writer w(db, m_programDir);
            std::vector<IndexJob> jobs;
            for (const StoreFile &f : files)
                w.plan(f.relPath, jobs);
            const int total = int(jobs.size());
            progress.step(0, total, ProgressUnit::Files);
            // Everything goes to the side file, which no one reads until it replaces the index:
            // a stop between two files leaves nothing behind once the file is removed.
            progress.setCancellable(true);
            w.run(std::move(jobs), [&](size_t i) {
                progress.step(qint64(i) + 1, total, ProgressUnit::Files);
                if (progress.stopRequested())
                    throw BuildStopped{};
                if (i % 256 == 255) {
                    exec(db, "COMMIT");
                    exec(db, "BEGIN");
                }
            });
            progress.setCancellable(false);
            w.finish();
        }
        exec(db, "COMMIT");
        // Made an index with a log; this close removes the side file's own, still empty one.
        exec(db, "PRAGMA journal_mode=WAL");
        sqlite3_close_v2(db);
        db = nullptr;
    } catch (const DbError &e) {
        progress.setCancellable(false);
        sqlite3_close_v2(db);
        QFile::remove(build);
        toFailure(e, failure);
        if (failure)
            failure->damaged = false;
        return false;
    } catch (const BuildStopped &) {
        progress.setCancellable(false);
        sqlite3_close_v2(db);
        QFile::remove(build);
        if (failure)
            *failure = {build, false, true};
        return false;
    }
    // A journal or log left by a run that died while changing the old index must not be played
    // back into the new one.
    for (const char *side : {"-journal", "-wal", "-shm"})
        QFile::remove(target + QLatin1String(side));
    QString error;
    if (!MoveFileOver(build, target, &error)) {
        QFile::remove(build);
        if (failure)
            *failure = {error, false};
        return false;
    }
    if (open() != State::Ready) {
        if (failure)
            *failure = {target, true};
        return false;
    }
    return true;
}

int SearchIndex::sync(const QStringList &paths, IndexFailure *failure, Progress &progress)
{
    if (!m_db) {
        if (failure)
            *failure = {SearchIndexPath(m_programDir), false};
        return -1;
    }
    // Which store paths to look at: the whole store and every recorded file, or those under
    // the given paths.
    QSet<QString> rels;
    QStringList prefixes;
    if (paths.isEmpty()) {
        prefixes << QString();
        for (const StoreFile &f : ListStoreFiles(m_programDir))
            rels.insert(f.relPath);
    } else {
        const QDir top(m_programDir);
        for (const QString &p : paths) {
            if (!IsStorePath(m_programDir, p))
                continue;
            const QString rel = QDir::cleanPath(top.relativeFilePath(p));
            if (rel.contains(QLatin1Char('/'))) {
                rels.insert(rel);
                continue;
            }
            prefixes << rel + QLatin1Char('/');
            if (IsForumDirectory(rel) || StoreKindOf(rel + QStringLiteral("/%.log")))
                for (const QString &f : FindFiles(top.filePath(rel), QStringLiteral("%*.log")))
                    rels.insert(rel + QLatin1Char('/') + f);
        }
    }
    int changed = 0;
    try {
        if (!m_updating)
            exec(m_db, "BEGIN IMMEDIATE");
        try {
            for (const QString &prefix : std::as_const(prefixes)) {
                Stmt s(m_db, QStringLiteral("SELECT path FROM files WHERE substr(path,1,?)=?"));
                s.bind(1, qint64(prefix.size())).bind(2, prefix);
                while (s.step())
                    rels.insert(s.text(0));
            }
            Writer w(m_db, m_programDir);
            std::vector<IndexJob> jobs;
            for (const QString &rel : std::as_const(rels))
                if (w.plan(rel, jobs))
                    ++changed;
            // Counted only where there is something to read: an index already up to date says
            // nothing.
            const qint64 total = qint64(jobs.size());
            if (total > 0)
                progress.step(0, total, ProgressUnit::Files);
            w.run(std::move(jobs),
                  [&](size_t i) { progress.step(qint64(i) + 1, total, ProgressUnit::Files); });
            w.finish();
            if (!m_updating) {
                exec(m_db, "COMMIT");
                checkpointDb(m_db);
            }
        } catch (...) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_updating = false;
            throw;
        }
    } catch (const DbError &e) {
        toFailure(e, failure);
        return -1;
    }
    return changed;
}

bool SearchIndex::beginUpdate()
{
    if (!m_db || m_updating)
        return false;
    m_updating = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    return m_updating;
}

bool SearchIndex::endUpdate()
{
    if (!m_updating)
        return false;
    m_updating = false;
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool SearchIndex::checkpoint()
{
    if (!m_db || m_updating)
        return false;
    try {
        return checkpointDb(m_db);
    } catch (const DbError &) {
        return false;
    }
}

qint64 SearchIndex::droppedMessages() const
{
    try {
        return m_db ? scalar(m_db, "SELECT value FROM meta WHERE key='dropped'") : 0;
    } catch (const DbError &) {
        return 0;
    }
}

qint64 SearchIndex::messageCount() const
{
    try {
        return m_db ? scalar(m_db, "SELECT count(*) FROM messages") : 0;
    } catch (const DbError &) {
        return 0;
    }
}

std::unique_ptr<SearchIndex::Cursor> SearchIndex::find(const SearchQuery &query)
{
    if (!m_db) {
        struct Closed : Cursor {
            IndexFailure f{QStringLiteral("closed"), false};
            bool next(SearchHit &) override { return false; }
            const IndexFailure &failure() const override { return f; }
        };
        return std::make_unique<Closed>();
    }
    return std::make_unique<QueryCursor>(m_db, m_programDir, query);
}

} // namespace nuv

#include "search/search_index.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

#include "platform/atomic_file.h"
#include "platform/paths.h"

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

    Stmt &bind(int i, const QString &v)
    {
        const QByteArray u = v.toUtf8();
        check(sqlite3_bind_text(m_s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT));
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
    QString text(int c) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_s, c)),
                                 sqlite3_column_bytes(m_s, c));
    }
    qint64 int64(int c) const { return sqlite3_column_int64(m_s, c); }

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
    "CREATE TABLE messages(id INTEGER PRIMARY KEY AUTOINCREMENT, file INTEGER NOT NULL,"
    " kind INTEGER, forum TEXT COLLATE NOCASE, source TEXT, note INTEGER, response INTEGER,"
    " date TEXT, author TEXT COLLATE NOCASE, handle TEXT, title TEXT, line INTEGER,"
    " offset INTEGER, length INTEGER);"
    "CREATE INDEX messages_file ON messages(file);"
    "CREATE INDEX messages_author ON messages(author);"
    "CREATE INDEX messages_handle ON messages(handle);"
    "CREATE VIRTUAL TABLE text USING fts5(t, tokenize='trigram case_sensitive 1', content='');"
    "CREATE VIRTUAL TABLE grams USING fts5(g, tokenize='ascii', content='', detail='none');"
    "INSERT INTO meta VALUES('format', 1);"
    "INSERT INTO meta VALUES('dropped', 0);";

const qint64 kFormat = 1;
const qint64 kTailBytes = 4096;

// ASCII letters made small; nothing else changes, so that offsets into the text still hold.
QString foldAscii(QString t)
{
    for (QChar &c : t)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return t;
}

bool isAscii(const QString &w)
{
    for (QChar c : w)
        if (c.unicode() >= 128)
            return false;
    return true;
}

QString hex(quint64 v, int width)
{
    return QStringLiteral("%1").arg(v, width, 16, QLatin1Char('0'));
}

// The gram of a one- or two-character word that holds a character outside ASCII.
QString gramOf(const QString &w)
{
    if (w.size() == 1)
        return QLatin1Char('u') + hex(w.at(0).unicode(), 4);
    return QLatin1Char('b') + hex((quint32(w.at(0).unicode()) << 16) | w.at(1).unicode(), 8);
}

// Every such gram of a (folded) text, each once.
QString gramsOf(const QString &t)
{
    QSet<quint32> uni;
    QSet<quint32> bi;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t.at(i).unicode();
        if (c >= 128)
            uni.insert(c);
        if (i + 1 < n && c != u'\n') {
            const char16_t d = t.at(i + 1).unicode();
            if (d != u'\n' && (c >= 128 || d >= 128))
                bi.insert((quint32(c) << 16) | d);
        }
    }
    QString out;
    out.reserve((uni.size() * 6) + (bi.size() * 10));
    for (quint32 u : uni)
        out += QLatin1Char('u') + hex(u, 4) + QLatin1Char(' ');
    for (quint32 b : bi)
        out += QLatin1Char('b') + hex(b, 8) + QLatin1Char(' ');
    return out;
}

quint64 fnv(QByteArrayView bytes)
{
    quint64 h = 1469598103934665603ULL;
    for (char c : bytes) {
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// The hash of the bytes just before `end`, which tells whether a file still starts as it did.
bool tailHash(const QString &path, qint64 end, qint64 &hash)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 from = std::max<qint64>(0, end - kTailBytes);
    if (!f.seek(from))
        return false;
    const QByteArray b = f.read(end - from);
    if (b.size() != end - from)
        return false;
    hash = qint64(fnv(b));
    return true;
}

qint64 mtimeOf(const QFileInfo &fi)
{
    return fi.lastModified().toMSecsSinceEpoch();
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
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const DbError e{rc, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
        sqlite3_close(db);
        throw e;
    }
    sqlite3_busy_timeout(db, 10000);
    return db;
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
                                   "date,author,handle,title,line,offset,length) "
                                   "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)")),
          m_text(db, QStringLiteral("INSERT INTO text(rowid,t) VALUES(?,?)")),
          m_grams(db, QStringLiteral("INSERT INTO grams(rowid,g) VALUES(?,?)")),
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

    // Reads the file from rec.indexed on (0: all of it) and records how far it was read.
    // False when the file could not be read (its record is then dropped).
    bool index(const QString &rel, StoreKind kind, std::optional<Record> rec, bool append)
    {
        const QString path = JoinPath(m_dir, rel);
        const QFileInfo fi(path);
        const qint64 mtime = mtimeOf(fi);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            if (rec)
                dropFile(rec->id);
            return false;
        }
        Record r;
        if (!rec) {
            m_newFile.bind(1, rel).bind(2, qint64(kind)).run();
            r.id = sqlite3_last_insert_rowid(m_db);
        } else {
            r = *rec;
            if (!append) {
                dropMessages(r.id);
                r.indexed = r.lines = r.items = 0;
            }
        }
        if (!f.seek(r.indexed))
            return false;
        const QByteArray bytes = f.readAll();
        ScanState state{r.lines, int(r.items)};
        ScanStoreBytes(kind, rel, bytes, r.indexed, state, [&](StoredMessage &&m) {
            m_msg.bind(1, r.id)
                .bind(2, qint64(m.kind))
                .bind(3, m.forumCode)
                .bind(4, m.source)
                .bind(5, qint64(m.note))
                .bind(6, qint64(m.response))
                .bind(7, m.date)
                .bind(8, m.authorId)
                .bind(9, m.handle)
                .bind(10, m.title)
                .bind(11, m.line)
                .bind(12, m.offset)
                .bind(13, m.length)
                .run();
            const qint64 id = sqlite3_last_insert_rowid(m_db);
            const QString folded = foldAscii(SearchedTextOf(m.kind, m.text));
            m_text.bind(1, id).bind(2, folded).run();
            m_grams.bind(1, id).bind(2, gramsOf(folded)).run();
            ++m_messages;
        });
        r.indexed += bytes.size();
        r.size = r.indexed;
        r.mtime = mtime;
        r.lines = state.lines;
        r.items = state.items;
        r.tail = 0;
        tailHash(path, r.indexed, r.tail);
        m_saveFile.bind(1, r.size)
            .bind(2, r.mtime)
            .bind(3, r.indexed)
            .bind(4, r.lines)
            .bind(5, r.items)
            .bind(6, r.tail)
            .bind(7, r.id)
            .run();
        m_bytes += bytes.size();
        return true;
    }

    // Brings one store path (relative) up to date; true when it changed.
    bool syncFile(const QString &rel)
    {
        const std::optional<StoreKind> kind = StoreKindOf(rel);
        const std::optional<Record> rec = find(rel);
        const QFileInfo fi(JoinPath(m_dir, rel));
        if (!kind || !fi.isFile()) {
            if (!rec)
                return false;
            dropFile(rec->id);
            return true;
        }
        if (!rec) {
            index(rel, *kind, rec, false);
            return true;
        }
        if (fi.size() == rec->size && mtimeOf(fi) == rec->mtime)
            return false;
        // Note logs only ever grow; a grown one that still ends where it was read last is read
        // on from there. Mail and notice logs are small and are read again whole, so that their
        // items keep the readers' numbers.
        qint64 hash = 0;
        const bool append = *kind == StoreKind::Forum && fi.size() > rec->indexed &&
                            tailHash(fi.filePath(), rec->indexed, hash) && hash == rec->tail;
        index(rel, *kind, rec, append);
        return true;
    }

    void finish()
    {
        Stmt s(m_db, QStringLiteral("UPDATE meta SET value=value+? WHERE key='dropped'"));
        s.bind(1, m_dropped).run();
    }

    qint64 bytes() const { return m_bytes; }

private:
    sqlite3 *m_db;
    QString m_dir;
    Stmt m_msg, m_text, m_grams, m_findFile, m_newFile, m_saveFile, m_dropMessages, m_dropFile;
    qint64 m_dropped = 0;
    qint64 m_messages = 0;
    qint64 m_bytes = 0;
};

void toFailure(const DbError &e, IndexFailure *failure)
{
    if (failure)
        *failure = {e.text, isDamage(e.code)};
}

QString ftsPhrase(const QString &w)
{
    QString q = w;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

class QueryCursor : public SearchIndex::Cursor
{
public:
    QueryCursor(sqlite3 *db, const QString &programDir, const SearchQuery &q) : m_dir(programDir)
    {
        const QStringList words = SearchWords(q.text);
        QStringList tri, grams;
        for (const QString &w : words) {
            if (w.size() >= 3)
                tri << ftsPhrase(w);
            else if (!isAscii(w))
                grams << gramOf(w);
            else
                m_unindexed << w;
        }
        const QString cols = QStringLiteral(
            "SELECT m.kind,m.forum,m.source,m.note,m.response,m.date,m.author,m.handle,m.title,"
            "f.path,m.line,m.offset,m.length ");
        QString sql;
        QStringList binds;
        QString order;
        if (!tri.isEmpty()) {
            sql = cols + QStringLiteral("FROM text CROSS JOIN messages m ON m.id=text.rowid "
                                        "CROSS JOIN files f ON f.id=m.file WHERE text MATCH ?");
            binds << tri.join(QStringLiteral(" AND "));
            order = QStringLiteral(" ORDER BY text.rowid DESC");
            if (!grams.isEmpty()) {
                sql += QStringLiteral(" AND m.id IN (SELECT rowid FROM grams WHERE grams MATCH ?)");
                binds << grams.join(QStringLiteral(" AND "));
            }
        } else if (!grams.isEmpty()) {
            sql = cols + QStringLiteral("FROM grams CROSS JOIN messages m ON m.id=grams.rowid "
                                        "CROSS JOIN files f ON f.id=m.file WHERE grams MATCH ?");
            binds << grams.join(QStringLiteral(" AND "));
            order = QStringLiteral(" ORDER BY grams.rowid DESC");
        } else {
            sql = cols + QStringLiteral("FROM messages m CROSS JOIN files f ON f.id=m.file "
                                        "WHERE 1");
            order = QStringLiteral(" ORDER BY m.id DESC");
        }
        if (!q.forum.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND m.forum=?");
            binds << q.forum.trimmed();
        }
        if (!q.author.trimmed().isEmpty()) {
            // Through the two indexes: a scan of every message in the order shown would
            // otherwise go through the whole table for an author of few messages.
            sql += QStringLiteral(" AND m.id IN (SELECT id FROM messages WHERE author=? "
                                  "UNION ALL SELECT id FROM messages WHERE handle=?)");
            binds << q.author.trimmed() << q.author.trimmed();
        }
        if (q.kind) {
            sql += QStringLiteral(" AND m.kind=") + QString::number(int(*q.kind));
        }
        if (!q.since.isEmpty()) {
            sql += QStringLiteral(" AND m.date>=?");
            binds << q.since;
        }
        if (!q.until.isEmpty()) {
            sql += QStringLiteral(" AND m.date<=?");
            binds << q.until;
        }
        try {
            m_stmt = std::make_unique<Stmt>(db, sql + order);
            for (int i = 0; i < binds.size(); ++i)
                m_stmt->bind(i + 1, binds.at(i));
        } catch (const DbError &e) {
            toFailure(e, &m_failure);
            m_stmt.reset();
        }
    }

    bool next(SearchHit &hit) override
    {
        if (!m_stmt)
            return false;
        try {
            while (m_stmt->step()) {
                hit.kind = StoreKind(m_stmt->int64(0));
                hit.forumCode = m_stmt->text(1);
                hit.source = m_stmt->text(2);
                hit.note = int(m_stmt->int64(3));
                hit.response = int(m_stmt->int64(4));
                hit.date = m_stmt->text(5);
                hit.authorId = m_stmt->text(6);
                hit.handle = m_stmt->text(7);
                hit.title = m_stmt->text(8);
                hit.path = JoinPath(m_dir, m_stmt->text(9));
                hit.line = m_stmt->int64(10);
                hit.offset = m_stmt->int64(11);
                hit.length = m_stmt->int64(12);
                if (holdsUnindexed(hit))
                    return true;
            }
        } catch (const DbError &e) {
            toFailure(e, &m_failure);
        }
        m_stmt.reset();
        return false;
    }

    const IndexFailure &failure() const override { return m_failure; }

private:
    // Words of one or two ASCII characters have no index; the store's text is asked.
    bool holdsUnindexed(const SearchHit &hit) const
    {
        if (m_unindexed.isEmpty())
            return true;
        const QString text = foldAscii(SearchedTextOf(hit.kind, HitText(hit)));
        for (const QString &w : m_unindexed)
            if (!text.contains(w))
                return false;
        return true;
    }

    QString m_dir;
    QStringList m_unindexed;
    std::unique_ptr<Stmt> m_stmt;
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
    for (QChar c : text) {
        if (c.isSpace())
            flush();
        else
            word += c;
    }
    flush();
    for (QString &w : words)
        w = foldAscii(w);
    return words;
}

bool IsEmptyQuery(const SearchQuery &q)
{
    return SearchWords(q.text).isEmpty() && q.forum.trimmed().isEmpty() &&
           q.author.trimmed().isEmpty() && !q.kind && q.since.isEmpty() && q.until.isEmpty();
}

QString HitText(const SearchHit &hit)
{
    QFile f(hit.path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(hit.offset))
        return {};
    return MessageTextOf(f.read(hit.length));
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
        // A file cut short is told by its pages; a foreign or broken header, by the schema.
        const qint64 pages = scalar(m_db, "PRAGMA page_count");
        const qint64 pageSize = scalar(m_db, "PRAGMA page_size");
        if (scalar(m_db, "SELECT value FROM meta WHERE key='format'") != kFormat ||
            pages * pageSize != QFileInfo(path).size()) {
            close();
            return State::Damaged;
        }
    } catch (const DbError &) {
        close();
        return State::Damaged;
    }
    return State::Ready;
}

bool SearchIndex::rebuild(const std::function<void(int, int)> &progress, IndexFailure *failure)
{
    close();
    const QString target = SearchIndexPath(m_programDir);
    const QString build = JoinPath(m_programDir, QStringLiteral("nuvsearch.build"));
    QFile::remove(build);
    QFile::remove(build + QStringLiteral("-journal"));
    makePrivateFile(build);
    sqlite3 *db = nullptr;
    try {
        db = openDb(build, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The side file becomes the index only when it is whole; until then nothing needs the
        // safety of a journal.
        exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-16000;");
        exec(db, "BEGIN");
        exec(db, kSchema);
        const QList<StoreFile> files = ListStoreFiles(m_programDir);
        {
            Writer w(db, m_programDir);
            for (int i = 0; i < files.size(); ++i) {
                if (progress)
                    progress(i, int(files.size()));
                w.index(files.at(i).relPath, files.at(i).kind, std::nullopt, false);
                if (i % 256 == 255) {
                    exec(db, "COMMIT");
                    exec(db, "BEGIN");
                }
            }
            w.finish();
        }
        exec(db, "COMMIT");
        if (progress)
            progress(int(files.size()), int(files.size()));
        sqlite3_close_v2(db);
        db = nullptr;
    } catch (const DbError &e) {
        sqlite3_close_v2(db);
        QFile::remove(build);
        toFailure(e, failure);
        if (failure)
            failure->damaged = false;
        return false;
    }
    // A journal left by a run that died while changing the old index must not be played back
    // into the new one.
    QFile::remove(target + QStringLiteral("-journal"));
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

int SearchIndex::sync(const QStringList &paths, IndexFailure *failure)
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
        exec(m_db, "BEGIN IMMEDIATE");
        try {
            for (const QString &prefix : std::as_const(prefixes)) {
                Stmt s(m_db, QStringLiteral("SELECT path FROM files WHERE substr(path,1,?)=?"));
                s.bind(1, qint64(prefix.size())).bind(2, prefix);
                while (s.step())
                    rels.insert(s.text(0));
            }
            Writer w(m_db, m_programDir);
            for (const QString &rel : std::as_const(rels))
                if (w.syncFile(rel))
                    ++changed;
            w.finish();
            exec(m_db, "COMMIT");
        } catch (...) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const DbError &e) {
        toFailure(e, failure);
        return -1;
    }
    return changed;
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

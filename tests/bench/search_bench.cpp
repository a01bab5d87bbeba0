// The search index on a large store, against a plain scan of the same store.
//
// The generator files four forum captures of about 50 MB each (12 forums, 8,000 base notes,
// 10,000 authors, Japanese and ASCII text) with SplitForumLog, which also gives the time of one
// full split of the store, and writes about 20 MB of mail and notice logs. Then it
//  - builds the index from scratch (MB/s, seconds, peak memory) and compares it with the split;
//  - asks for the first 100 hits and for all hits of a common and a rare single character, a
//    two-character word, a five-character phrase, a five-character word of middling frequency
//    (whose pairs also meet in messages without it) and an author ID, through the index and
//    through a plain scan of the store files (read, decode, split into messages, look for the
//    text), side by side;
//  - when `groonga` is installed, does the same with Groonga in the set-up that gives the same
//    hits (bigrams with positions, no normalizer), built from the same messages, and sets its
//    build time, size and answers beside the index's;
//  - files a fifth 50 MB capture and brings the index up to date after it, timing both; and
//    files it again with the index's listener on the context, as the program does, which
//    indexes the capture's forums while the rest is filed: what the index adds to the filing.
// The store is generated under $TMPDIR (default /tmp) and removed afterwards, unless --store
// keeps it (see main). On a shared machine the update's figures move a lot from run to run:
// --update-runs gives their medians.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUV_BUILD_BENCH=ON
//   cmake --build build-bench --target search_bench && build-bench/tests/bench/search_bench

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/app_context.h"
#include "forumlog/splitter.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/text_codec.h"
#include "search/hit_texts.h"
#include "search/index_updates.h"
#include "search/search_flows.h"
#include "search/search_index.h"
#include "search/store_scan.h"

#include "bench_support.h"

namespace
{

constexpr int kAuthors = 10000;
constexpr int kNotesPerCapture = 2000;
constexpr int kMessagesPerNote = 50;

using bench::Ansi;

bench::Random g_random(12345);
quint32 rnd()
{
    return g_random.next();
}

// The rare words the queries look for: each in about one message in 2,000.
const QString kTwoChars = QStringLiteral("鰻丼");
const QString kFiveChars = QStringLiteral("炊飯器の蓋");
// A word in about one message in 60.
const QString kWord = QStringLiteral("ファイルを");

QByteArray body()
{
    QByteArray b;
    const int lines = 4 + int(rnd() % 3);
    for (int l = 0; l < lines; ++l) {
        b += bench::BodyLines()[rnd() % bench::BodyLines().size()];
        if (rnd() % 4000 == 0)
            b += Ansi(QStringLiteral("昨日は") + kTwoChars + QStringLiteral("を食べました。"));
        if (rnd() % 4000 == 0)
            b += Ansi(QStringLiteral("壊れた") + kFiveChars + QStringLiteral("を注文しました。"));
        // A word of middling frequency, and lines that hold all its pairs without it, so that
        // its keys give more candidates than hits.
        switch (rnd() % 300) {
        case 0:
            b += Ansi(QStringLiteral("昨日の") + kWord + QStringLiteral("開けませんでした。"));
            break;
        case 1:
            b += Ansi(QStringLiteral("ファイルの名前を変えて、メールを送りました。"));
            break;
        }
        b += "\r\n";
    }
    return b;
}

QByteArray author(int a)
{
    return "net" + QByteArray::number(a).rightJustified(5, '0');
}

// A forum capture of the service's format; capture k holds forums F<k>A, F<k>B and F<k>C.
qint64 writeCapture(const QString &path, int k)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    const QByteArray titleStem = Ansi(QStringLiteral("話題"));
    const QByteArray forumTitle = Ansi(QStringLiteral("会議室"));
    QByteArray block = "ASCII net\r\n";
    qint64 written = 0;
    for (int n = 0; n < kNotesPerCapture; ++n) {
        const int forum = n * 3 / kNotesPerCapture;
        const QByteArray code = "F" + QByteArray::number(k) + char('A' + forum);
        const int note = n % (kNotesPerCapture / 3 + 1) + 1;
        const QByteArray noteLine =
            " Note " + QByteArray::number(note) + ' ' + forumTitle + code + '(' + code + ')';
        for (int m = 0; m < kMessagesPerNote; ++m) {
            const int a = int(rnd() % kAuthors);
            const int month = m < kMessagesPerNote / 2 ? 11 : 12;
            const int day = 1 + (m * 27 / kMessagesPerNote);
            bench::AppendMessage(block, noteLine, note, m, titleStem + QByteArray::number(n), a,
                                 QByteArray::number(month) + '/' +
                                     QByteArray::number(day).rightJustified(2, '0') + "/26",
                                 body());
            if (block.size() > (1 << 20)) {
                written += f.write(block);
                block.clear();
            }
        }
    }
    block += "F>\r\n";
    written += f.write(block);
    return written;
}

// Monthly mail or notice logs of about `bytes` in all.
qint64 writeItems(const QString &dir, bool mail, qint64 bytes)
{
    QDir().mkpath(dir);
    qint64 written = 0;
    for (int month = 1; month <= 12 && written < bytes; ++month) {
        QFile f(dir + QStringLiteral("/%26-") + QString::number(month).rightJustified(2, u'0') +
                QStringLiteral(".log"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return written;
        QByteArray b = mail ? "ASCII net mail\r\n\r\n" : "Information\r\n";
        while (b.size() < bytes / 12) {
            const int a = int(rnd() % kAuthors);
            if (mail)
                b += "From: " + author(a) + " (Name" + QByteArray::number(a) +
                     ")\r\nTo: nuv00001\r\nSubject: " + Ansi(QStringLiteral("ご連絡")) +
                     "\r\nDate: 26/" + QByteArray::number(month) + "/10\r\n\r\n";
            else
                b += "Title: " + Ansi(QStringLiteral("お知らせ")) + "\r\nBytes: 300  Date: 26/" +
                     QByteArray::number(month) + "/10\r\n";
            b += body() + "\r\n";
        }
        b += "#\r\n";
        written += f.write(b);
    }
    return written;
}

qint64 storeBytes(const QString &P)
{
    qint64 n = 0;
    for (const nuv::StoreFile &f : nuv::ListStoreFiles(P))
        n += QFileInfo(nuv::JoinPath(P, f.relPath)).size();
    return n;
}

// The first `limit` messages holding the text or by the author, file by file, without an index.
int plainScan(const QString &P, const QString &text, const QString &authorId, int limit)
{
    int found = 0;
    for (const nuv::StoreFile &f : nuv::ListStoreFiles(P)) {
        QFile file(nuv::JoinPath(P, f.relPath));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        nuv::ScanState state;
        nuv::ScanStoreBytes(f.kind, f.relPath, bytes, 0, state, [&](nuv::StoredMessage &&m) {
            if (found >= limit)
                return;
            if (!authorId.isEmpty() ? m.authorId == authorId : m.searched.contains(text))
                ++found;
        });
        if (found >= limit)
            break;
    }
    return found;
}

// What one engine gave for a query: the hits, the first 100 of them (the store file and line
// of each, newest first where the engine orders them) and the times, medians of kRuns runs.
struct Answer {
    int firstCount = 0;
    double firstMs = 0;
    int allCount = 0;
    double allMs = 0;
    QStringList first;
};

constexpr int kRuns = 3;

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

QString hitPlace(const QString &P, const nuv::SearchHit &h)
{
    return QDir(P).relativeFilePath(h.path) + QLatin1Char(':') + QString::number(h.line);
}

Answer indexed(nuv::SearchIndex &index, const QString &P, const QString &text,
               const QString &authorId)
{
    nuv::SearchQuery q;
    q.text = text;
    q.author = authorId;
    Answer a;
    QList<double> firstMs, allMs;
    QElapsedTimer t;
    for (int run = 0; run < kRuns; ++run) {
        for (const bool all : {false, true}) {
            t.restart();
            auto c = index.find(q);
            nuv::SearchHit h;
            int n = 0;
            QStringList places;
            while ((all || n < 100) && c->next(h)) {
                ++n;
                if (!all)
                    places << hitPlace(P, h);
            }
            (all ? allMs : firstMs) << t.nsecsElapsed() / 1e6;
            (all ? a.allCount : a.firstCount) = n;
            if (!all)
                a.first = places;
        }
    }
    a.firstMs = median(firstMs);
    a.allMs = median(allMs);
    return a;
}

Answer scanned(const QString &P, const QString &text, const QString &authorId)
{
    Answer a;
    QElapsedTimer t;
    t.restart();
    a.firstCount = plainScan(P, text, authorId, 100);
    a.firstMs = t.nsecsElapsed() / 1e6;
    t.restart();
    a.allCount = plainScan(P, text, authorId, std::numeric_limits<int>::max());
    a.allMs = t.nsecsElapsed() / 1e6;
    return a;
}

// Groonga in the set-up that gives the same hits as the index: the messages' searched texts
// in a Text column, a lexicon of bigrams (TokenBigram) without a normalizer, and an index with
// positions; the author in a ShortText column with an index of its own. The record of each
// hit is given back with it, as the index gives its SearchHit; no answer comes from Groonga's
// cache of earlier ones.
class Groonga
{
public:
    explicit Groonga(QString dir) : m_dir(std::move(dir)), m_db(m_dir + QStringLiteral("/db")) {}

    static bool available() { return !QStandardPaths::findExecutable(kProgram).isEmpty(); }

    // Loads the store's messages, with the ids the index gives them, and builds the indexes
    // (after the load, as Groonga builds them fastest). The time is that of Groonga alone,
    // from the JSON file on.
    bool build(const QString &P, double &seconds)
    {
        QDir(m_dir).removeRecursively();
        QDir().mkpath(m_dir);
        const QString input = m_dir + QStringLiteral("/load.grn");
        if (!writeLoad(P, input))
            return false;
        QElapsedTimer t;
        t.start();
        QProcess g;
        g.setStandardInputFile(input);
        g.setStandardOutputFile(QProcess::nullDevice());
        g.start(QStandardPaths::findExecutable(kProgram), {QStringLiteral("-n"), m_db});
        if (!g.waitForFinished(-1) || g.exitCode() != 0)
            return false;
        seconds = t.nsecsElapsed() / 1e9;
        QFile::remove(input);
        return true;
    }

    // The bytes of the lexicons with their index columns, and of the whole database (which
    // also holds the texts).
    void sizes(qint64 &indexBytes, qint64 &allBytes)
    {
        indexBytes = allBytes = 0;
        // The files of an object start with the name of its path.
        QStringList paths;
        for (const QByteArray &r : run("table_list\ncolumn_list Terms\ncolumn_list Authors\n")) {
            const QJsonArray body = QJsonDocument::fromJson(r).array().at(1).toArray();
            QStringList columns;
            for (const QJsonValue &c : body.at(0).toArray())
                columns << c.toArray().at(0).toString();
            const qsizetype name = columns.indexOf(QStringLiteral("name"));
            const qsizetype path = columns.indexOf(QStringLiteral("path"));
            for (qsizetype i = 1; i < body.size(); ++i) {
                const QJsonArray row = body.at(i).toArray();
                if (row.at(name).toString() != QLatin1String("Messages"))
                    paths << QFileInfo(row.at(path).toString()).fileName();
            }
        }
        for (const QFileInfo &f : QDir(m_dir).entryInfoList(QDir::Files)) {
            allBytes += f.size();
            if (std::any_of(paths.begin(), paths.end(), [&](const QString &p) {
                    return !p.isEmpty() && f.fileName().startsWith(p);
                }))
                indexBytes += f.size();
        }
    }

    Answer find(const QString &text, const QString &authorId)
    {
        const QString match = authorId.isEmpty()
                                  ? QStringLiteral("--match_columns body --query '%1'").arg(text)
                                  : QStringLiteral("--filter 'author == \"%1\"'").arg(authorId);
        const QString select = QStringLiteral("select Messages ") + match +
                               QStringLiteral(" --cache no --sort_keys -_id --limit ");
        QByteArray commands;
        for (int i = 0; i < kRuns; ++i)
            commands += (select + QStringLiteral("100 --output_columns path,line\n") + select +
                         QStringLiteral("-1 --output_columns _id,kind,forum,source,note,"
                                        "response,date,author,handle,title,path,line,offset,"
                                        "length\n"))
                            .toUtf8();
        const QList<QByteArray> replies = run(commands);
        Answer a;
        QList<double> firstMs, allMs;
        for (qsizetype i = 0; i < replies.size(); ++i) {
            const QByteArray &r = replies.at(i);
            // [[status, start, elapsed], [[[count], [columns], rows...]]]: the elapsed time
            // is Groonga's own, the output made.
            static const QRegularExpression head(
                QStringLiteral("^\\[\\[(-?\\d+),[^,]*,([^,\\]]*)[^\\[]*\\[\\[\\[(\\d+)\\]"));
            const QRegularExpressionMatch m = head.match(QString::fromLatin1(r.left(200)));
            if (!m.hasMatch() || m.captured(1) != QLatin1String("0")) {
                std::printf("groonga: %s\n", r.left(300).constData());
                return {};
            }
            const bool all = i % 2 == 1;
            (all ? allMs : firstMs) << m.captured(2).toDouble() * 1000;
            (all ? a.allCount : a.firstCount) = m.captured(3).toInt();
            if (!all) {
                a.first.clear();
                const QJsonArray body = QJsonDocument::fromJson(r).array().at(1).toArray();
                const QJsonArray rows = body.at(0).toArray();
                for (qsizetype k = 2; k < rows.size(); ++k)
                    a.first << rows.at(k).toArray().at(0).toString() + QLatin1Char(':') +
                                   QString::number(rows.at(k).toArray().at(1).toInteger());
                a.firstCount = int(a.first.size());
            }
        }
        a.firstMs = median(firstMs);
        a.allMs = median(allMs);
        return a;
    }

private:
    static inline const QString kProgram = QStringLiteral("groonga");

    // One reply a line, in the order of the commands.
    QList<QByteArray> run(const QByteArray &commands)
    {
        QProcess g;
        g.start(QStandardPaths::findExecutable(kProgram), {m_db});
        g.write(commands);
        g.closeWriteChannel();
        g.waitForFinished(-1);
        QList<QByteArray> replies = g.readAllStandardOutput().split('\n');
        replies.removeAll(QByteArray());
        return replies;
    }

    bool writeLoad(const QString &P, const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("table_create Messages TABLE_NO_KEY\n"
                "column_create Messages body COLUMN_SCALAR Text\n");
        for (const char *c : {"forum", "source", "date", "author", "handle", "title", "path"})
            f.write(QByteArray("column_create Messages ") + c + " COLUMN_SCALAR ShortText\n");
        for (const char *c : {"kind", "note", "response", "line", "offset", "length"})
            f.write(QByteArray("column_create Messages ") + c + " COLUMN_SCALAR Int64\n");
        f.write("load --table Messages\n[\n");
        QByteArray block;
        bool first = true;
        // The files and messages in the order the index numbers them.
        for (const nuv::StoreFile &sf : nuv::ListStoreFiles(P)) {
            QFile file(nuv::JoinPath(P, sf.relPath));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            nuv::ScanState state;
            nuv::ScanStoreBytes(
                sf.kind, sf.relPath, file.readAll(), 0, state, [&](nuv::StoredMessage &&m) {
                    const auto text = [](const char *key, const QString &v) {
                        return ",\"" + QByteArray(key) + "\":" + nuv::JsonQuoted(v).toUtf8();
                    };
                    const auto number = [](const char *key, qint64 v) {
                        return ",\"" + QByteArray(key) + "\":" + QByteArray::number(v);
                    };
                    block += first ? "{" : ",\n{";
                    first = false;
                    block += text("body", m.searched).mid(1) + text("forum", m.forumCode) +
                             text("source", m.source) + text("date", m.date) +
                             text("author", m.authorId) + text("handle", m.handle) +
                             text("title", m.title) + text("path", sf.relPath) +
                             number("kind", int(m.kind)) + number("note", m.note) +
                             number("response", m.response) + number("line", m.line) +
                             number("offset", m.offset) + number("length", m.length) + "}";
                });
            if (block.size() > (1 << 20)) {
                f.write(block);
                block.clear();
            }
        }
        block += "\n]\n";
        block += "table_create Terms TABLE_PAT_KEY ShortText --default_tokenizer TokenBigram\n"
                 "column_create Terms body_index COLUMN_INDEX|WITH_POSITION Messages body\n"
                 "table_create Authors TABLE_HASH_KEY ShortText\n"
                 "column_create Authors author_index COLUMN_INDEX Messages author\n";
        return f.write(block) == block.size();
    }

    QString m_dir;
    QString m_db;
};

} // namespace

// search_bench [--store DIR] [--update-runs N]
//   --store DIR      keeps the generated store (and the capture of the update) in DIR; a DIR
//                    that already holds one is used as it is (the index and Groonga's database
//                    are built again)
//   --update-runs N  files the fifth capture and updates the index N times (0: not at all),
//                    each time on a copy of the store as it was before (the update's figures
//                    move from run to run on a shared machine)
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString keep;
    int updateRuns = 1;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--store"))
            keep = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--update-runs"))
            updateRuns = std::max(0, args.at(i + 1).toInt());
    }
    const QString tmp = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
    QTemporaryDir scratch(tmp + QStringLiteral("/nuvsearch-bench-XXXXXX"));
    const QString root = keep.isEmpty() ? scratch.path() : keep;
    const QString P = root + QStringLiteral("/nuv");
    const QString capture = root + QStringLiteral("/capture5.log");
    nuv::ScriptedPrompter prompter;
    nuv::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
    nuv::AppContext ctx(prompter, clock);
    ctx.settings.logmaxline = 20000;

    QElapsedTimer t;
    qint64 fifth = 0;
    double splitSeconds = 0;
    if (QFileInfo::exists(P) && QFileInfo::exists(capture)) {
        fifth = QFileInfo(capture).size();
        std::printf("store kept in %s\n", qPrintable(root));
    } else {
        QDir().mkpath(P);
        ctx.settings.programDir = P;
        // The store: four captures filed, the time of the filing is that of one full split.
        qint64 captured = 0;
        for (int k = 1; k <= 4; ++k) {
            const QString c = root + QStringLiteral("/capture%1.log").arg(k);
            captured += writeCapture(c, k);
            t.restart();
            nuv::SplitForumLog(ctx, c);
            splitSeconds += t.nsecsElapsed() / 1e9;
            QFile::remove(c);
        }
        writeItems(P + QStringLiteral("/mail"), true, 15000000);
        writeItems(P + QStringLiteral("/sysinfo"), false, 5000000);
        std::printf("full split of the forum captures: %.2f s (%.1f MB/s)\n", splitSeconds,
                    captured / 1e6 / splitSeconds);
        fifth = writeCapture(capture, 5);
    }
    const qint64 store = storeBytes(P);
    std::printf("store: %.1f MB in %lld files\n", store / 1e6,
                qint64(nuv::ListStoreFiles(P).size()));

    nuv::SearchIndex index(P);
    bench::ResetPeakRss();
    t.restart();
    if (!index.rebuild()) {
        std::printf("index build failed\n");
        return 1;
    }
    const double buildSeconds = t.nsecsElapsed() / 1e9;
    const qint64 indexBytes = QFileInfo(nuv::SearchIndexPath(P)).size();
    std::printf("index build: %.2f s, %.1f MB/s, peak RSS %.0f MB, %lld messages, index "
                "file %.0f MB",
                buildSeconds, store / 1e6 / buildSeconds, bench::PeakRss() / 1e6,
                index.messageCount(), indexBytes / 1e6);
    if (splitSeconds > 0)
        std::printf("; build/split = %.2f", buildSeconds / splitSeconds);
    std::printf("\n");

    const bool groonga = Groonga::available();
    Groonga g(root + QStringLiteral("/groonga"));
    if (groonga) {
        double seconds = 0;
        qint64 groongaIndex = 0, groongaAll = 0;
        if (!g.build(P, seconds)) {
            std::printf("groonga: the load failed\n");
            return 1;
        }
        g.sizes(groongaIndex, groongaAll);
        std::printf("groonga load and index: %.2f s, lexicons and indexes %.0f MB (database "
                    "with the texts %.0f MB); index/groonga: build %.1fx faster, %.1fx smaller\n",
                    seconds, groongaIndex / 1e6, groongaAll / 1e6, seconds / buildSeconds,
                    double(groongaIndex) / double(indexBytes));
    } else {
        std::printf("groonga is not installed: its columns are left empty\n");
    }

    // Each query's first 100 hits and all of them, through the plain scan (files in their
    // order), the index and Groonga (newest first), in ms; index and Groonga times are medians
    // of their runs. "same" tells whether Groonga gave the index's first 100 hits, in the same
    // order, and as many hits in all.
    const QString someone = QString::fromLatin1(author(4242));
    const struct {
        const char *what;
        QString text;
        QString author;
    } queries[] = {{"common 1-char", QStringLiteral("の"), {}},
                   {"rare 1-char", kTwoChars.left(1), {}},
                   {"2-char word", kTwoChars, {}},
                   {"5-char phrase", kFiveChars, {}},
                   {"5-char word", kWord, {}},
                   {"author ID", {}, someone}};
    std::printf("%-14s %7s | %-26s | %-26s | %s\n", "", "", "first 100 (ms)", "all hits (ms)", "");
    std::printf("%-14s %7s | %8s %8s %8s | %8s %8s %8s | %s\n", "query", "hits", "scan", "index",
                "groonga", "scan", "index", "groonga", "same");
    for (const auto &q : queries) {
        const Answer i = indexed(index, P, q.text, q.author);
        const Answer s = scanned(P, q.text, q.author);
        const Answer r = groonga ? g.find(q.text, q.author) : Answer();
        if (i.firstCount != s.firstCount || i.allCount != s.allCount)
            std::printf("the index gave %d/%d hits, the scan %d/%d\n", i.firstCount, i.allCount,
                        s.firstCount, s.allCount);
        const char *same = !groonga                                         ? "-"
                           : r.first == i.first && r.allCount == i.allCount ? "yes"
                                                                            : "NO";
        std::printf("%-14s %7d | %8.1f %8.2f %8.2f | %8.1f %8.2f %8.2f | %s\n", q.what, i.allCount,
                    s.firstMs, i.firstMs, r.firstMs, s.allMs, i.allMs, r.allMs, same);
    }

    index.close();

    // The fifth capture filed, each time on a copy of the store as it was before:
    //  - alone, then the index brought up to date for its forums in one step;
    //  - with the index's listener on the context, as the program files: the index takes up
    //    each forum of the capture while the next is filed, and the filing's end waits for it.
    // What the index adds to the filing is the second time less the first.
    auto fileCopy = [&](nuv::StoreUpdates *listener, double &fileSeconds, double &updateSeconds,
                        int &changed) {
        const QString copy = scratch.filePath(QStringLiteral("run"));
        QDir(copy).removeRecursively();
        // cp keeps the files' times, as the index recorded them.
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), P, copy}) != 0)
            return false;
        ctx.settings.programDir = copy;
        ctx.storeUpdates = listener;
        t.restart();
        nuv::SplitForumLog(ctx, capture);
        fileSeconds = t.nsecsElapsed() / 1e9;
        ctx.storeUpdates = nullptr;
        if (!listener) {
            nuv::SearchIndex index(copy);
            if (index.open() != nuv::SearchIndex::State::Ready)
                return false;
            QStringList dirs;
            for (const char *c : {"F5A", "F5B", "F5C"})
                dirs << nuv::JoinPath(copy, QLatin1String(c));
            t.restart();
            changed = index.sync(dirs);
            updateSeconds = t.nsecsElapsed() / 1e9;
        }
        QDir(copy).removeRecursively();
        return true;
    };
    QList<double> afterRatios, addedRatios;
    for (int run = 0; run < updateRuns; ++run) {
        double fileSeconds = 0, updateSeconds = 0, withIndexSeconds = 0, unused = 0;
        int changed = 0;
        nuv::SearchIndexUpdates listener;
        if (!fileCopy(nullptr, fileSeconds, updateSeconds, changed) ||
            !fileCopy(&listener, withIndexSeconds, unused, changed)) {
            std::printf("cannot copy the store or open its index\n");
            return 1;
        }
        afterRatios << updateSeconds / fileSeconds;
        addedRatios << (withIndexSeconds - fileSeconds) / fileSeconds;
        std::printf("filing a %.1f MB capture: %.2f s; index update after it: %.2f s (%d files), "
                    "update/filing = %.2f; filing with the index kept current: %.2f s, "
                    "added/filing = %.2f\n",
                    fifth / 1e6, fileSeconds, updateSeconds, changed, afterRatios.last(),
                    withIndexSeconds, addedRatios.last());
    }
    std::sort(afterRatios.begin(), afterRatios.end());
    std::sort(addedRatios.begin(), addedRatios.end());
    if (updateRuns > 1)
        std::printf("medians of %d runs: update/filing %.2f, added/filing %.2f\n", updateRuns,
                    afterRatios.at(updateRuns / 2), addedRatios.at(updateRuns / 2));
    return 0;
}

// The search index on a large store, against a plain scan of the same store.
//
// The generator files four forum captures of about 50 MB each (12 forums, 8,000 base notes,
// 10,000 authors, Japanese and ASCII text) with SplitForumLog, which also gives the time of one
// full split of the store, and writes about 20 MB of mail and notice logs. Then it
//  - builds the index from scratch (MB/s, seconds, peak memory) and compares it with the split;
//  - asks for the first 100 results of a two-character Japanese word, a five-character phrase
//    and an author ID (and of a rare and a common single character), through the index and
//    through a plain scan of the store files (read, decode, split into messages, look for the
//    text), side by side;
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
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "app/app_context.h"
#include "forumlog/splitter.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/text_codec.h"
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

int indexed(nuv::SearchIndex &index, const QString &text, const QString &authorId, int limit)
{
    nuv::SearchQuery q;
    q.text = text;
    q.author = authorId;
    auto c = index.find(q);
    nuv::SearchHit h;
    int n = 0;
    while (n < limit && c->next(h))
        ++n;
    return n;
}

} // namespace

// search_bench [--store DIR] [--update-runs N]
//   --store DIR      keeps the generated store (and the capture of the update) in DIR; a DIR
//                    that already holds one is used as it is, without the build and queries
//   --update-runs N  files the fifth capture and updates the index N times, each time on a
//                    copy of the store as it was before (the update's figures move from run to
//                    run on a shared machine)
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
            updateRuns = std::max(1, args.at(i + 1).toInt());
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
    if (QFileInfo::exists(nuv::SearchIndexPath(P)) && QFileInfo::exists(capture)) {
        fifth = QFileInfo(capture).size();
        std::printf("store kept in %s\n", qPrintable(root));
    } else {
        QDir().mkpath(P);
        ctx.settings.programDir = P;
        // The store: four captures filed, the time of the filing is that of one full split.
        double splitSeconds = 0;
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
        const qint64 store = storeBytes(P);
        std::printf("store: %.1f MB in %lld files (forum captures %.1f MB)\n", store / 1e6,
                    qint64(nuv::ListStoreFiles(P).size()), captured / 1e6);
        std::printf("full split of the forum captures: %.2f s (%.1f MB/s)\n", splitSeconds,
                    captured / 1e6 / splitSeconds);

        nuv::SearchIndex index(P);
        bench::ResetPeakRss();
        t.restart();
        if (!index.rebuild()) {
            std::printf("index build failed\n");
            return 1;
        }
        const double buildSeconds = t.nsecsElapsed() / 1e9;
        std::printf("index build: %.2f s, %.1f MB/s, peak RSS %.0f MB, %lld messages, index "
                    "file %.0f MB; build/split = %.2f\n",
                    buildSeconds, store / 1e6 / buildSeconds, bench::PeakRss() / 1e6,
                    index.messageCount(), QFileInfo(nuv::SearchIndexPath(P)).size() / 1e6,
                    buildSeconds / splitSeconds);

        const QString someone = QString::fromLatin1(author(4242));
        const struct {
            const char *what;
            QString text;
            QString author;
        } queries[] = {{"2-char word", kTwoChars, {}},
                       {"5-char phrase", kFiveChars, {}},
                       {"author ID", {}, someone},
                       {"1-char word", kTwoChars.left(1), {}},
                       {"common 1-char", QStringLiteral("の"), {}}};
        std::printf("%-14s %8s %10s %8s %10s %8s\n", "query (first 100)", "index n", "index ms",
                    "scan n", "scan ms", "speedup");
        for (const auto &q : queries) {
            t.restart();
            const int n = indexed(index, q.text, q.author, 100);
            const double ims = t.nsecsElapsed() / 1e6;
            t.restart();
            const int s = plainScan(P, q.text, q.author, 100);
            const double sms = t.nsecsElapsed() / 1e6;
            std::printf("%-17s %8d %10.2f %8d %10.1f %7.0fx\n", q.what, n, ims, s, sms, sms / ims);
        }
        fifth = writeCapture(capture, 5);
    }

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

// A patrol killed at any change it makes to a file, or whose disk fails at any such change,
// followed by a normal run, leaves the program directory byte for byte as one uninterrupted
// patrol (followed by the same normal run) does.
//
// The kill comes from the program's own crash points (NUV_CRASH_AT=k ends it at its k-th file
// change), the failure from its fault points (NUV_FAIL_AT=k fails the k-th change and every one
// after it, as a disk that fills up does). The short form here tries a few dozen points spread
// over the filing; set NUV_CRASH_POINTS=N (or "all") for more, e.g.
// `NUV_CRASH_POINTS=250 ctest -R PatrolCrash`, and NUV_FAIL_POINTS the same way.
#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <cstdio>

#include "e2e/demo_fixture.h"
#include "patrol/patrol_summary.h"
#include "platform/line_file.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::e2e;
using namespace nuv::test;

namespace
{

// The last patrol's summary tells the times of its run: it differs from run to run.
const QStringList kUntimed{kLastSummaryFile};

constexpr int kCrashStatus = 86;

// A forum of a few thousand messages over three months: 100 base notes with 29 responses each.
void addManyMessages(const Demo &demo)
{
    const QString forum = demo.service(QStringLiteral("forums/ryori"));
    qint64 seq = 1000;
    for (int note = 4; note < 104; ++note) {
        const QString dir = forum + QStringLiteral("/%1").arg(note, 4, 10, QLatin1Char('0'));
        QDir().mkpath(dir);
        for (int r = 0; r < 30; ++r) {
            // Each message's byte line differs from every other's, so that each can be counted.
            const int month = 10 + r / 24;
            const int day = 1 + note / 60 * 14 + note % 7;
            QStringList lines{QStringLiteral("Seq: %1").arg(seq++),
                              QStringLiteral("Author: hnk20417"),
                              QStringLiteral("Date: 2026-%1-%2 %3:%4")
                                  .arg(month)
                                  .arg(day, 2, 10, QLatin1Char('0'))
                                  .arg(r % 24, 2, 10, QLatin1Char('0'))
                                  .arg(note % 60, 2, 10, QLatin1Char('0'))};
            if (r == 0)
                lines << QStringLiteral("Title: 献立の相談 その%1").arg(note);
            lines << QString();
            for (int k = 0; k <= (note + r) % 4; ++k)
                lines << QStringLiteral("%1番の話の%2件目、%3行目です。").arg(note).arg(r).arg(k);
            WriteAll(dir + QStringLiteral("/%1.txt").arg(r, 3, 10, QLatin1Char('0')),
                     EncodeLines(lines));
        }
    }
    // New posts get numbers after these.
    const QString ini = demo.service(QStringLiteral("service.ini"));
    QByteArray bytes = ReadAll(ini);
    bytes.replace("NextSeq=36", "NextSeq=10000");
    WriteAll(ini, bytes);
}

int pointsWanted(const char *variable, int byDefault, long long total)
{
    const QByteArray v = qgetenv(variable);
    if (v == "all")
        return int(total);
    const int n = v.isEmpty() ? byDefault : v.toInt();
    return int(std::min<long long>(std::max(n, 1), total));
}

// How often each response's byte line is filed in the forum stores of a program directory.
QMap<QString, int> responsesIn(const QString &programDir)
{
    QMap<QString, int> all;
    for (const QString &d : QDir(programDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto counts = FiledResponses(programDir + QLatin1Char('/') + d);
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            all[d + QLatin1Char(':') + it.key()] += it.value();
    }
    return all;
}

// How a run is cut short at its k-th file change, and what it must say then.
struct Interruption {
    const char *name;
    QString variable;           // NUV_CRASH_AT or NUV_FAIL_AT
    QStringList env = {};       // more of the environment
    const char *pointsVariable; // how many points to try
    int defaultPoints;
    int exitCode;
    QString told = {}; // a line of standard error that names the cause
    // Only the filing's changes, not the settings saved after it (whose failure ends the run
    // through the settings' own message, exit status 2).
    bool filingOnly = false;
};

void sweep(const Interruption &how)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    addManyMessages(demo);
    // The terminal directory holds the stand-in program, which no run changes.
    const QStringList tops{QStringLiteral("windows"),  QStringLiteral("nuvkirmo"),
                           QStringLiteral("log"),      QStringLiteral("upload"),
                           QStringLiteral("download"), QStringLiteral("service")};
    const Tree start = Snapshot(demo.root(), {QStringLiteral("hideterm")});

    // One uninterrupted patrol, then a normal run; it counts the file changes of the first.
    const QString countFile = demo.root() + QStringLiteral("/crash-count.txt");
    const PatrolRun first = demo.patrol({QStringLiteral("NUV_CRASH_COUNT=") + countFile});
    ASSERT_EQ(first.exitCode, 0) << first.err.join(QLatin1Char('\n')).toStdString();
    // "total first last": the changes of the whole run, how many came before the filing began,
    // and how many when it ended.
    const QList<QByteArray> counts = ReadAll(countFile).trimmed().split(' ');
    QFile::remove(countFile);
    ASSERT_EQ(counts.size(), 3);
    const long long before = counts[1].toLongLong();
    // The filing's last change is the one before the journal goes (its removal fails nothing).
    const long long total = how.filingOnly ? counts[2].toLongLong() - 1 : counts[0].toLongLong();
    ASSERT_GE(before, 0);
    ASSERT_GT(total - before, 200);
    ASSERT_EQ(demo.patrol().exitCode, 0);
    const Tree reference = Snapshot(demo.program(), kUntimed);
    const QMap<QString, int> referenceResponses = responsesIn(demo.program());
    ASSERT_GT(referenceResponses.size(), 2000);

    // The kills fall on the filing's changes (a run killed before its session is simply run
    // again whole by the next one).
    const long long span = total - before;
    const int points = pointsWanted(how.pointsVariable, how.defaultPoints, span);
    int killed = 0, lost = 0, duplicated = 0, differing = 0;
    for (int i = 0; i < points; ++i) {
        const long long k =
            before + (points == span ? i + 1 : 1 + (span - 1) * i / std::max(points - 1, 1));
        Restore(demo.root(), start, tops);
        const PatrolRun cut =
            demo.patrol(QStringList{how.variable + QStringLiteral("=%1").arg(k)} + how.env);
        killed += cut.exitCode == how.exitCode ? 1 : 0;
        EXPECT_EQ(cut.exitCode, how.exitCode)
            << "point " << k << ": " << cut.err.join(QLatin1Char('\n')).toStdString();
        if (!how.told.isEmpty()) {
            EXPECT_TRUE(cut.err.join(QLatin1Char('\n')).contains(how.told))
                << "point " << k << ": " << cut.err.join(QLatin1Char('\n')).toStdString();
        }
        const PatrolRun next = demo.patrol();
        EXPECT_EQ(next.exitCode, 0)
            << "point " << k << ": " << next.err.join(QLatin1Char('\n')).toStdString();

        const QStringList diff = Differences(reference, Snapshot(demo.program(), kUntimed));
        const QMap<QString, int> got = responsesIn(demo.program());
        int lostHere = 0, duplicatedHere = 0;
        for (auto it = referenceResponses.cbegin(); it != referenceResponses.cend(); ++it) {
            const int n = got.value(it.key());
            lostHere += n < it.value() ? it.value() - n : 0;
            duplicatedHere += n > it.value() ? n - it.value() : 0;
        }
        lost += lostHere;
        duplicated += duplicatedHere;
        differing += int(diff.size());
        EXPECT_TRUE(diff.isEmpty()) << "point " << k << " of " << total << ": "
                                    << diff.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(lostHere, 0) << "point " << k;
        EXPECT_EQ(duplicatedHere, 0) << "point " << k;
    }
    std::printf("%s: %lld file changes in one patrol, %lld of them filing; %d points "
                "tried, %d cut; lost %d, duplicated %d, differing files %d\n",
                how.name, total, span, points, killed, lost, duplicated, differing);
}

} // namespace

TEST(PatrolCrash, AKillAtAnyFileChangeLeavesTheStoreAsOneUninterruptedPatrol)
{
    sweep({.name = "crash test",
           .variable = QStringLiteral("NUV_CRASH_AT"),
           .pointsVariable = "NUV_CRASH_POINTS",
           .defaultPoints = 20,
           .exitCode = kCrashStatus});
}

// The run that meets the failure rolls its step back, says which file and why, and ends with
// status 6; the next run files the rest exactly once.
TEST(PatrolCrash, AFullDiskAtAnyFileChangeLeavesTheStoreAsOneUninterruptedPatrol)
{
    sweep({.name = "write-failure test (ENOSPC)",
           .variable = QStringLiteral("NUV_FAIL_AT"),
           .pointsVariable = "NUV_FAIL_POINTS",
           .defaultPoints = 12,
           .exitCode = 6,
           .told = QStringLiteral("ディスクの空き容量が足りません。"),
           .filingOnly = true});
}

TEST(PatrolCrash, AnIOErrorAtAnyFileChangeLeavesTheStoreAsOneUninterruptedPatrol)
{
    sweep({.name = "write-failure test (EIO)",
           .variable = QStringLiteral("NUV_FAIL_AT"),
           .env = {QStringLiteral("NUV_FAIL_ERRNO=EIO")},
           .pointsVariable = "NUV_FAIL_POINTS",
           .defaultPoints = 6,
           .exitCode = 6,
           .told = QStringLiteral("Input/output error"),
           .filingOnly = true});
}

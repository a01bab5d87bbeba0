// Filing a large forum capture, against the floor of what any splitter must do with it.
//
// The generator writes a synthetic capture of about 50 MB (100,000 messages over 3 forums,
// 2,000 base notes, 10,000 distinct authors, responses over two months) in the service's text
// format. The benchmark files it into an empty store with SplitForumLog and, on the same
// capture, runs the floor pass: read the capture twice line by line and write its bytes once.
// It reports both times, their ratio and the peak memory of the split (resident set, which
// includes the mapped capture), also relative to the capture's size.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUV_BUILD_BENCH=ON
//   cmake --build build-bench --target splitter_bench && build-bench/tests/bench/splitter_bench

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include "app/app_context.h"
#include "forumlog/splitter.h"
#include "platform/clock.h"
#include "platform/line_file.h"
#include "platform/prompter.h"
#include "platform/text_codec.h"

#include "bench_support.h"

namespace
{

constexpr int kMessages = 100000;
constexpr int kBaseNotes = 2000;
constexpr int kAuthors = 10000;
constexpr int kForums = 3;

using bench::Ansi;

// Writes the capture and gives its size in bytes.
qint64 writeCapture(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    const QList<QByteArray> forumTitles = {Ansi(QStringLiteral("パソコン通信談話室")),
                                           Ansi(QStringLiteral("プログラミング広場")),
                                           Ansi(QStringLiteral("旅と写真の会議室"))};
    const QList<QByteArray> codes = {"CHAT", "PROG", "TRAVEL"};
    const QByteArray titleStem = Ansi(QStringLiteral("話題"));

    QByteArray block;
    block.reserve(1 << 20);
    qint64 written = 0;
    auto flush = [&] {
        f.write(block);
        written += block.size();
        block.clear();
    };
    block += "ASCII net\r\n";
    const int perNote = kMessages / kBaseNotes; // 50 messages: the base note and 49 responses
    bench::Random rnd(12345);
    for (int n = 0; n < kBaseNotes; ++n) {
        const int forum = n * kForums / kBaseNotes;
        const int note = n % (kBaseNotes / kForums + 1) + 1;
        const QByteArray noteLine = " Note " + QByteArray::number(note) + ' ' + forumTitles[forum] +
                                    '(' + codes[forum] + ')';
        for (int m = 0; m < perNote; ++m) {
            const int author = static_cast<int>(rnd.next() % kAuthors);
            // The first half of a base note's responses in November, the rest in December.
            const int month = m < perNote / 2 ? 11 : 12;
            const int day = 1 + (m * 27 / perNote);
            QByteArray body;
            for (int l = 4 + int(rnd.next() % 3); l > 0; --l)
                body += bench::BodyLines()[rnd.next() % bench::BodyLines().size()] + "\r\n";
            bench::AppendMessage(block, noteLine, note, m,
                                 (m == 0 ? "" : "Re:") + titleStem + QByteArray::number(n), author,
                                 QByteArray::number(month) + '/' +
                                     QByteArray::number(day).rightJustified(2, '0') + "/26",
                                 body);
            if (block.size() > (1 << 20) - 4096)
                flush();
        }
    }
    block += "CHAT>\r\n";
    flush();
    return written;
}

// Reads the capture twice line by line and writes its bytes once: the work that no splitter
// can avoid.
void floorPass(const QString &capture, const QString &out)
{
    for (int pass = 0; pass < 2; ++pass) {
        nuv::LineReader r(capture);
        QByteArray line;
        qint64 n = 0;
        while (r.readRawLine(line))
            n += line.size();
        benchmark::DoNotOptimize(n);
    }
    nuv::LineReader r(capture);
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QByteArray line;
    while (r.readRawLine(line)) {
        f.write(line);
        f.write("\r\n", 2);
    }
}

void BM_SplitForumLog(benchmark::State &state)
{
    QTemporaryDir root;
    const QString capture = root.filePath(QStringLiteral("capture.log"));
    const qint64 captureBytes = writeCapture(capture);
    double splitSeconds = 0;
    double floorSeconds = 0;
    qint64 peak = 0;
    int run = 0;
    for (auto _ : state) {
        const QString prog = root.filePath(QStringLiteral("nuv%1").arg(run++));
        QDir().mkpath(prog);
        nuv::ScriptedPrompter prompter;
        nuv::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
        nuv::AppContext ctx(prompter, clock);
        ctx.settings.programDir = prog;
        ctx.settings.logmaxline = 20000;

        bench::ResetPeakRss();
        QElapsedTimer t;
        t.start();
        const nuv::CaptureFiling filing = nuv::SplitForumLog(ctx, capture);
        splitSeconds = t.nsecsElapsed() / 1e9;
        peak = bench::PeakRss();
        state.SetIterationTime(splitSeconds);

        t.restart();
        floorPass(capture, root.filePath(QStringLiteral("floor.out")));
        floorSeconds = t.nsecsElapsed() / 1e9;
        if (filing != nuv::CaptureFiling::Filed)
            state.SkipWithError("no header found in the capture");
        QDir(prog).removeRecursively();
    }
    state.counters["capture_MB"] = captureBytes / 1e6;
    state.counters["split_s"] = splitSeconds;
    state.counters["floor_s"] = floorSeconds;
    state.counters["ratio"] = floorSeconds > 0 ? splitSeconds / floorSeconds : 0;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_capture"] = captureBytes > 0 ? double(peak) / captureBytes : 0;
}

BENCHMARK(BM_SplitForumLog)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Peak memory of filing one very large forum capture the way a patrol does: the split into the
// store, then the latest-result copy. What a filing holds must be bounded by a message, not by
// the capture, so the peak should stay far below the capture's size.
//
// The generator streams a synthetic capture of NUV_BENCH_CAPTURE_MB megabytes (default 1024)
// into NUV_BENCH_DIR (default: the system's temporary directory); it takes about three times
// that much disk while it runs (capture, store, latest copy) and removes everything at the end.
// The figure is the process's peak resident set (VmHWM), which includes the
// mapped capture's pages; the generator itself holds about a megabyte.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUV_BUILD_BENCH=ON
//   cmake --build build-bench --target capture_memory_bench
//   build-bench/tests/bench/capture_memory_bench

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "app/app_context.h"
#include "forumlog/splitter.h"
#include "patrol/latest_results.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/prompter.h"

#include "bench_support.h"

namespace
{

constexpr int kResponsesPerNote = 499;
constexpr int kAuthors = 10000;

using bench::Ansi;

// Writes a capture of about `megabytes` MB, a megabyte at a time; gives its size.
qint64 writeCapture(const QString &path, qint64 megabytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    const QByteArray noteTitle = Ansi(QStringLiteral("パソコン通信談話室"));
    const QByteArray titleStem = Ansi(QStringLiteral("話題"));
    const qint64 target = megabytes << 20;
    QByteArray block;
    block.reserve(1 << 20);
    qint64 written = 0;
    auto flush = [&] {
        f.write(block);
        written += block.size();
        block.clear();
    };
    block += "ASCII net\r\nCHAT> read new\r\n\r\n";
    bench::Random rnd(4711);
    for (int note = 1; written + block.size() < target; ++note) {
        const QByteArray noteLine =
            " Note " + QByteArray::number(note) + ' ' + noteTitle + "(CHAT)";
        for (int m = 0; m <= kResponsesPerNote && written + block.size() < target; ++m) {
            QByteArray body;
            for (int l = 4 + int(rnd.next() % 3); l > 0; --l)
                body += bench::BodyLines()[rnd.next() % bench::BodyLines().size()] + "\r\n";
            const int month = m < kResponsesPerNote / 2 ? 11 : 12;
            const int day = 1 + m * 27 / (kResponsesPerNote + 1);
            bench::AppendMessage(block, noteLine, note, m,
                                 (m == 0 ? "" : "Re:") + titleStem + QByteArray::number(note),
                                 int(rnd.next() % kAuthors),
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

void BM_FileLargeCapture(benchmark::State &state)
{
    const QByteArray dirEnv = qgetenv("NUV_BENCH_DIR");
    QTemporaryDir root(dirEnv.isEmpty()
                           ? QDir::tempPath() + QStringLiteral("/nuvbench-XXXXXX")
                           : QFile::decodeName(dirEnv) + QStringLiteral("/nuvbench-XXXXXX"));
    const qint64 megabytes = qEnvironmentVariableIntValue("NUV_BENCH_CAPTURE_MB") > 0
                                 ? qEnvironmentVariableIntValue("NUV_BENCH_CAPTURE_MB")
                                 : 1024;
    const QString logDir = root.filePath(QStringLiteral("log"));
    const QString prog = root.filePath(QStringLiteral("nuv"));
    QDir().mkpath(logDir);
    QDir().mkpath(prog);
    const QString capture = nuv::JoinPath(logDir, QStringLiteral("chat.log"));
    const qint64 captureBytes = writeCapture(capture, megabytes);
    const qint64 beforeFiling = bench::PeakRss();

    double seconds = 0;
    bool filed = false;
    for (auto _ : state) {
        nuv::ScriptedPrompter prompter;
        nuv::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
        nuv::AppContext ctx(prompter, clock);
        ctx.settings.programDir = prog;
        ctx.settings.logDir = logDir;
        ctx.settings.logmaxline = 20000;

        QElapsedTimer t;
        t.start();
        filed = nuv::SplitForumLog(ctx, capture) == nuv::CaptureFiling::Filed &&
                nuv::FileLatestResult(ctx, QStringLiteral("CHAT"), capture,
                                      nuv::JoinPath(prog, QStringLiteral("CHAT/CHAT.log")));
        seconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
    }
    if (!filed)
        state.SkipWithError("the capture was not filed");
    const qint64 peak = bench::PeakRss();
    state.counters["capture_MB"] = captureBytes / 1e6;
    state.counters["filing_s"] = seconds;
    state.counters["peak_before_filing_MB"] = beforeFiling / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_capture"] = captureBytes > 0 ? double(peak) / captureBytes : 0;
}

BENCHMARK(BM_FileLargeCapture)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

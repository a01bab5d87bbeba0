// The longest the window's event loop goes unserved while the progress window files a large
// capture after a session: a timer due every 10 ms notes the largest gap between two of its
// ticks, from the moment the session's marker goes until the window closes. The filing runs on
// a worker thread, so the gap should stay far below 100 ms whatever the capture's size.
//
// The capture is NUV_BENCH_CAPTURE_MB megabytes (default 50), written into NUV_BENCH_DIR
// (default: the system's temporary directory) and removed at the end. Each repetition files a
// fresh copy; the figure to read is the median's max_gap_ms.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUV_BUILD_BENCH=ON
//   cmake --build build-bench --target filing_stall_bench
//   QT_QPA_PLATFORM=offscreen build-bench/tests/bench/filing_stall_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "app/app_context.h"
#include "patrol/ui/session_dialog.h"
#include "platform/clock.h"
#include "platform/prompter.h"

#include "bench_support.h"

namespace
{

void BM_FilingStall(benchmark::State &state)
{
    const QByteArray dirEnv = qgetenv("NUV_BENCH_DIR");
    const qint64 megabytes = qEnvironmentVariableIntValue("NUV_BENCH_CAPTURE_MB") > 0
                                 ? qEnvironmentVariableIntValue("NUV_BENCH_CAPTURE_MB")
                                 : 50;
    qint64 maxGap = 0;
    double seconds = 0;
    bool filed = false;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root((dirEnv.isEmpty() ? QDir::tempPath() : QFile::decodeName(dirEnv)) +
                           QStringLiteral("/nuvbench-XXXXXX"));
        for (const char *d : {"windows", "nuv", "hideterm", "log", "upload"})
            QDir().mkpath(root.filePath(QLatin1String(d)));
        nuv::ScriptedPrompter prompter;
        nuv::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
        nuv::AppContext ctx(prompter, clock);
        ctx.WindowsDir = root.filePath(QStringLiteral("windows"));
        ctx.settings.programDir = root.filePath(QStringLiteral("nuv"));
        ctx.settings.terminalDir = root.filePath(QStringLiteral("hideterm"));
        ctx.settings.logDir = root.filePath(QStringLiteral("log"));
        ctx.settings.uploadDir = root.filePath(QStringLiteral("upload"));
        ctx.settings.logmaxline = 20000;
        QFile plan(root.filePath(QStringLiteral("upload/nuvforum.txt")));
        plan.open(QIODevice::WriteOnly);
        plan.write("CHAT,CHAT.log\r\nbye\r\n");
        plan.close();
        const QString capture = root.filePath(QStringLiteral("log/CHAT.log"));
        bench::WriteForumCapture(capture, "CHAT", megabytes << 20, 500);
        const QString marker = root.filePath(QStringLiteral("log/nuv.txt"));
        state.ResumeTiming();

        nuv::JunkaicontDialog progress(ctx, nuv::SessionWindowWork::Session, nullptr);
        QElapsedTimer since;
        qint64 last = -1;
        qint64 gap = 0;
        bool timing = false;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = since.elapsed();
            if (timing && last >= 0)
                gap = std::max(gap, now - last);
            last = now;
        });
        tick.start(10);
        QTimer::singleShot(20, [&] {
            QFile m(marker);
            m.open(QIODevice::WriteOnly);
        });
        QTimer::singleShot(60, [&] {
            QFile::remove(marker);
            since.start();
            last = 0;
            timing = true;
        });
        QElapsedTimer t;
        t.start();
        const nuv::SessionEnd end = progress.run();
        seconds = t.nsecsElapsed() / 1e9;
        filed = end.wait == nuv::WaitResult::Finished && !QFile::exists(capture);
        maxGap = gap;
        state.SetIterationTime(seconds);
    }
    if (!filed)
        state.SkipWithError("the capture was not filed");
    state.counters["capture_MB"] = double(megabytes);
    state.counters["max_gap_ms"] = double(maxGap);
    state.counters["session_s"] = seconds;
}

BENCHMARK(BM_FilingStall)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

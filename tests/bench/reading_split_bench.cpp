// Splitting a large latest capture for reading, against the floor of what any split must do.
//
// The generator writes a capture of about 21 MB holding 40,000 responses (and their 400 base
// notes) of one forum. The benchmark splits it with SplitLogIntoView in memory mode and in file
// mode, and runs the floors on the same capture: memory mode's floor reads the capture twice
// line by line; file mode's floor reads it twice and writes each message's text once to a file
// of its own. It reports both times, their ratios and the peak memory of the memory-mode split
// (resident set, which includes the mapped capture), also relative to the capture's size, and
// what the split added to the resident set it found.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUV_BUILD_BENCH=ON
//   cmake --build build-bench --target reading_split_bench
//   build-bench/tests/bench/reading_split_bench

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "app/app_context.h"
#include "app/settings.h"
#include "forumlog/forumlog_flows.h"
#include "forumlog/reading_split.h"
#include "platform/clock.h"
#include "platform/line_file.h"
#include "platform/prompter.h"
#include "platform/text_codec.h"

#include "bench_support.h"

namespace
{

constexpr int kResponses = 40000;
constexpr int kBaseNotes = 400;

// Writes the capture and gives its size in bytes.
qint64 writeCapture(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    const QByteArray forumTitle = bench::Ansi(QStringLiteral("パソコン通信談話室"));
    const QByteArray title = bench::Ansi(QStringLiteral("話題"));
    QByteArray block = "ASCII net\r\nCHAT> read new\r\n\r\n";
    qint64 written = 0;
    bench::Random rnd(4711);
    const int perNote = kResponses / kBaseNotes;
    for (int n = 1; n <= kBaseNotes; ++n) {
        const QByteArray noteLine = " Note " + QByteArray::number(n) + ' ' + forumTitle + "(CHAT)";
        for (int m = 0; m <= perNote; ++m) {
            const int author = static_cast<int>(rnd.next() % 5000);
            QByteArray body;
            for (int l = 5 + int(rnd.next() % 2); l > 0; --l)
                body += bench::BodyLines()[rnd.next() % bench::BodyLines().size()] + "\r\n";
            bench::AppendMessage(
                block, noteLine, n, m, (m ? "Re:" : "") + title + QByteArray::number(n), author,
                "12/" + QByteArray::number(1 + m % 28).rightJustified(2, '0') + "/26", body);
            if (block.size() > (1 << 20)) {
                f.write(block);
                written += block.size();
                block.clear();
            }
        }
    }
    block += "CHAT>\r\n";
    f.write(block);
    written += block.size();
    return written;
}

// Reads the capture twice line by line; with a directory, the second reading also writes each
// message's text (the lines after its four header lines) once to a file of its own there.
void floorPass(const QString &capture, const QString &dir)
{
    for (int pass = 0; pass < 2; ++pass) {
        nuv::LineReader r(capture);
        QByteArray line;
        qint64 n = 0;
        const bool writing = pass == 1 && !dir.isEmpty();
        QByteArray text;
        int header = 0;
        int files = 0;
        auto flush = [&] {
            if (!writing || files == 0)
                return;
            QFile f(dir + QStringLiteral("/f%1.txt").arg(files));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(text);
            text.clear();
        };
        while (r.readRawLine(line)) {
            n += line.size();
            if (!writing)
                continue;
            if (line.startsWith(" Note")) {
                flush();
                ++files;
                header = 4;
            }
            if (header > 0) {
                --header;
                continue;
            }
            text += "\r\n" + line;
        }
        flush();
        benchmark::DoNotOptimize(n);
    }
}

void BM_SplitLogForReading(benchmark::State &state)
{
    const bool memory = state.range(0) == 1;
    QTemporaryDir root;
    const QString capture = root.filePath(QStringLiteral("latest.log"));
    const qint64 captureBytes = writeCapture(capture);
    double splitSeconds = 0;
    double floorSeconds = 0;
    qint64 peak = 0;
    qint64 base = 0;
    int responses = 0;
    for (auto _ : state) {
        const QString prog = root.filePath(QStringLiteral("nuv"));
        QDir(prog).removeRecursively();
        QDir().mkpath(prog);
        nuv::ScriptedPrompter prompter;
        nuv::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
        nuv::AppContext ctx(prompter, clock);
        nuv::SetFreshSettingValues(ctx);
        ctx.settings.programDir = prog;
        ctx.settings.logmemorycheck = memory ? 1 : 0;
        // Room for every response of the capture in either mode.
        ctx.settings.highspeedrescount = kResponses;
        ctx.settings.lowspeedrescount = kResponses;
        ctx.dialog.CurrentForumCode = QStringLiteral("CHAT");

        bench::ResetPeakRss();
        base = bench::StatusFigure("VmRSS:");
        QElapsedTimer t;
        t.start();
        nuv::SplitLogIntoView(ctx, capture);
        splitSeconds = t.nsecsElapsed() / 1e9;
        peak = bench::StatusFigure("VmHWM:");
        responses = ctx.reader.view.responseCount();
        state.SetIterationTime(splitSeconds);
        ctx.reader.view.reset(true, prog);

        const QString floorDir = root.filePath(QStringLiteral("floor"));
        QDir(floorDir).removeRecursively();
        QDir().mkpath(floorDir);
        t.restart();
        floorPass(capture, memory ? QString() : floorDir);
        floorSeconds = t.nsecsElapsed() / 1e9;
        if (responses != kResponses)
            state.SkipWithError("the split did not find every response");
    }
    state.counters["capture_MB"] = captureBytes / 1e6;
    state.counters["responses"] = responses;
    state.counters["split_s"] = splitSeconds;
    state.counters["floor_s"] = floorSeconds;
    state.counters["ratio"] = floorSeconds > 0 ? splitSeconds / floorSeconds : 0;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_capture"] = captureBytes > 0 ? double(peak) / captureBytes : 0;
    // What the split added to the process as it was before it.
    state.counters["before_MB"] = base / 1e6;
    state.counters["added_per_capture"] = captureBytes > 0 ? double(peak - base) / captureBytes : 0;
}

// 1: memory mode, 0: file mode.
BENCHMARK(BM_SplitLogForReading)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

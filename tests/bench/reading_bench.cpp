// The reading window over a forum of 100,000 messages (1,000 notes of 100 messages, each note
// over two monthly logs): opening it to its first screen (the threads with their read marks,
// the first unread message's text), from the search index and straight from the logs, and
// stepping to the next unread message, from one to the next and over long runs of read ones.
//
// reading_bench [--store DIR]   keeps the generated store in DIR (used as it is when there)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "app/app_context.h"
#include "bench_support.h"
#include "forumlog/note_store.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "reader/reading_form.h"
#include "reader/reading_threads.h"
#include "reader/ui/reading_form_dialog.h"
#include "reader/unread_marks.h"
#include "registry/forum_table.h"
#include "search/search_index.h"

namespace
{

constexpr int kNotes = 1000;
constexpr int kPerNote = 100; // the base note and 99 responses

void WriteStore(const QString &P)
{
    QDir().mkpath(P + QStringLiteral("/BIG"));
    QFile table(P + QStringLiteral("/forum.dat"));
    if (table.open(QIODevice::WriteOnly))
        table.write("\"BIG\",\"" + bench::Ansi(QStringLiteral("大きな広場")) +
                    "\",\"always\",\"\",\"\"\r\n");
    bench::Random rnd(7);
    const QByteArray noteLineTail = " " + bench::Ansi(QStringLiteral("大きな広場")) + "(BIG)";
    for (int n = 1; n <= kNotes; ++n) {
        // The first half of the thread in November, the rest in December.
        QByteArray months[2];
        for (int r = 0; r < kPerNote; ++r) {
            const int m = r < kPerNote / 2 ? 0 : 1;
            QByteArray body;
            const int lines = 3 + int(rnd.next() % 8);
            for (int l = 0; l < lines; ++l)
                body += bench::BodyLines().at(rnd.next() % bench::BodyLines().size()) +
                        (l + 1 < lines ? "\r\n" : "");
            bench::AppendMessage(months[m], " Note " + QByteArray::number(n) + noteLineTail, n, r,
                                 "Title " + QByteArray::number(n), int(rnd.next() % 3000),
                                 m == 0 ? "11/15/26" : "12/05/26", body);
        }
        for (int m = 0; m < 2; ++m) {
            QFile f(nuv::JoinPath(P + QStringLiteral("/BIG"),
                                  nuv::NoteLogName(n, m == 0 ? QStringLiteral("11/15/26")
                                                             : QStringLiteral("12/05/26"))));
            if (f.open(QIODevice::WriteOnly))
                f.write(months[m]);
        }
    }
}

// Marks every message read but one in `every` (the read ones, in runs between them).
void WriteMarks(const QString &P, int every)
{
    nuv::ReadMarks marks;
    marks.load(nuv::ReadMarksPath(P));
    for (int n = 1; n <= kNotes; ++n)
        for (int r = 0; r < kPerNote; ++r)
            marks.setRead(QStringLiteral("BIG"), n, r, (n * kPerNote + r) % every != 0);
    marks.save();
}

double Ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // The window's part is measured too, on the offscreen platform unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString keep;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2)
        if (args.at(i) == QLatin1String("--store"))
            keep = args.at(i + 1);
    const QString tmp = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
    QTemporaryDir scratch(tmp + QStringLiteral("/nuvreading-bench-XXXXXX"));
    const QString P = (keep.isEmpty() ? scratch.path() : keep) + QStringLiteral("/nuv");
    nuv::ScriptedPrompter prompter;
    nuv::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
    nuv::AppContext ctx(prompter, clock);
    ctx.settings.programDir = P;

    QElapsedTimer t;
    if (!QFile::exists(nuv::SearchIndexPath(P))) {
        WriteStore(P);
        nuv::SearchIndex index(P);
        t.start();
        if (!index.rebuild()) {
            std::printf("index build failed\n");
            return 1;
        }
        std::printf("store: %d messages in %d logs; index build %.2f s\n", kNotes * kPerNote,
                    kNotes * 2, t.nsecsElapsed() / 1e9);
    }

    // Opening: every tenth message unread. Best of three (the first run also warms the files).
    WriteMarks(P, 10);
    double open = 1e9, scan = 1e9;
    int threads = 0, unread = 0;
    for (int run = 0; run < 3; ++run) {
        t.restart();
        nuv::ReadingForm form(ctx);
        form.load();
        open = std::min(open, Ms(t));
        threads = int(form.forums.value(0).threads.size());
        unread = form.unreadTotal();
        t.restart();
        const nuv::ForumThreads direct = nuv::ScanForumThreads(ctx, QStringLiteral("BIG"));
        scan = std::min(scan, Ms(t));
        if (direct.threads.size() != threads) {
            std::printf("the logs and the index give different threads\n");
            return 1;
        }
    }
    std::printf("open to the first screen (index): %8.1f ms  (%d threads, %d unread; target "
                "< 300 ms)\n",
                open, threads, unread);
    std::printf("the same threads from the logs:   %8.1f ms\n", scan);

    // The window: the tree of every note, the first unread thread's list and message, shown.
    double window = 1e9;
    for (int run = 0; run < 3; ++run) {
        t.restart();
        nuv::FrmreadingDialog d(ctx, {});
        d.show();
        QApplication::processEvents();
        window = std::min(window, Ms(t));
        d.reject();
    }
    std::printf("the window opened and shown:      %8.1f ms  (target < 300 ms)\n", window);
    {
        // Stepping in the window: the model's step, the tree's counts, the list and the text.
        nuv::FrmreadingDialog d(ctx, {});
        d.show();
        QApplication::processEvents();
        double worst = 0;
        QElapsedTimer all;
        all.start();
        const int steps = 500;
        for (int i = 0; i < steps; ++i) {
            t.restart();
            d.next();
            QApplication::processEvents();
            worst = std::max(worst, Ms(t));
        }
        std::printf("next message in the window:       %8.3f ms a step, worst %.3f ms over %d "
                    "steps (target < 20 ms)\n",
                    Ms(all) / steps, worst, steps);
        d.reject();
    }

    // Stepping: one unread in ten, then one in 5,000 (a run of read messages over notes).
    for (int every : {10, 5000}) {
        WriteMarks(P, every);
        nuv::ReadingForm form(ctx);
        form.load();
        const int steps = std::min(form.unreadTotal() - 1, 2000);
        double worst = 0;
        QElapsedTimer all;
        all.start();
        for (int i = 0; i < steps; ++i) {
            t.restart();
            form.nextUnread();
            worst = std::max(worst, Ms(t));
        }
        std::printf("next unread, 1 in %-5d unread: %6.3f ms a step, worst %6.3f ms over %d "
                    "steps (target < 20 ms)\n",
                    every, Ms(all) / std::max(steps, 1), worst, steps);
        t.restart();
        form.markForumRead(0);
        form.saveMarks();
        std::printf("  forum marked read and %lld bytes of marks written: %.1f ms\n",
                    QFile(nuv::ReadMarksPath(P)).size(), Ms(t));
    }
    return 0;
}

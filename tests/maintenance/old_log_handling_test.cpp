/*
 * Tests the monthly handling of old forum logs: logs older than a cut-off month are removed,
 * moved, copied or archived with lha into a target folder, as logmoveflg and logmovecmp select.
 * The OldLogs fixture fixes the clock at 1997-03-20 and writes logs of forum C34 for 1996-12 and
 * 1997-04, plus a mail log of 1996-12. The shared context carries both the settings and the run
 * date stored in pastlogmove. A second run in the same month does nothing; the first run of the
 * next month acts again. When a target cannot be reached, the sources stay in place and the date
 * is not stored.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "maintenance/old_log_handling.h"
#include "platform/paths.h"
#include "support/test_support.h"

using namespace nuv;
using nuv::test::ReadAll;
using nuv::test::TestEnv;
using nuv::test::WriteAll;

namespace
{

// A store with two monthly logs of one forum: December 1996 and April 1997.
struct OldLogs : TestEnv {
    OldLogs()
    {
        clock.set(QDateTime(QDate(1997, 3, 20), QTime(9, 0)));
        ctx.LhaAvailable = -1;
        ctx.settings.logmoveyear = 0;
        // With year and month offsets of zero, the cut-off is the clock's month. %C349612 falls
        // before it and is handled, while %C349704 falls after it and stays.
        ctx.settings.logmovemonth = 0; // cut-off 9703
        ctx.settings.logmovedir = path(QStringLiteral("old"));
        WriteAll(store(QStringLiteral("%C349612.log")), "dec\r\n");
        WriteAll(store(QStringLiteral("%C349704.log")), "apr\r\n");
        WriteAll(programDir() + QStringLiteral("/mail/%9612.log"), "mail\r\n");
    }
    // store() is the C34 forum folder under the program directory. target() is the same folder
    // under logmovedir.
    QString store(const QString &f) const { return programDir() + QStringLiteral("/C34/") + f; }
    QString target(const QString &f) const { return path(QStringLiteral("old/C34/")) + f; }
};

// Lists an archive by running the lha command with "l" and splitting its standard output into
// lines. The archive cases need lha to be startable by that name.
QStringList archiveEntries(const QString &archive)
{
    QProcess p;
    p.start(QStringLiteral("lha"), {QStringLiteral("l"), archive});
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'));
}

} // namespace

TEST(OldLogHandling, DueOncePerMonth)
{
    // An empty last-run date gives "0-01-01", before any real date. Otherwise the due date is the
    // first day of the next month, and December rolls over into the next year.
    EXPECT_EQ(OldLogDueDate(QString()), QStringLiteral("0-01-01"));
    EXPECT_EQ(OldLogDueDate(QStringLiteral("1997-03-05")), QStringLiteral("1997-04-01"));
    EXPECT_EQ(OldLogDueDate(QStringLiteral("1997-12-31")), QStringLiteral("1998-01-01"));

    OldLogs env;
    env.ctx.settings.logmoveflg = 2;
    RunOldLogHandling(env.ctx);
    EXPECT_FALSE(QFile::exists(env.store(QStringLiteral("%C349612.log"))));
    EXPECT_TRUE(QFile::exists(env.store(QStringLiteral("%C349704.log"))));
    // pastlogmove takes the clock's date for the run.
    EXPECT_EQ(env.ctx.settings.pastlogmove, QStringLiteral("1997-03-20"));
    // Mail logs are not forum logs.
    EXPECT_TRUE(QFile::exists(env.programDir() + QStringLiteral("/mail/%9612.log")));

    // Not again this month.
    WriteAll(env.store(QStringLiteral("%C349701.log")), "jan\r\n");
    // The January log is now older than the cut-off, but the run on 1997-03-20 is not yet due. On
    // 1997-04-01 it is due, and the log goes.
    RunOldLogHandling(env.ctx);
    EXPECT_TRUE(QFile::exists(env.store(QStringLiteral("%C349701.log"))));
    env.clock.set(QDateTime(QDate(1997, 4, 1), QTime(9, 0)));
    RunOldLogHandling(env.ctx);
    EXPECT_FALSE(QFile::exists(env.store(QStringLiteral("%C349701.log"))));
}

TEST(OldLogHandling, EachFlagAndArchiveKind)
{
    // Flag 1 moves, so the source is gone, and flag 3 copies, so it stays. cmp 0 keeps the plain
    // file. cmp 1 archives under the run month (clock 1997-03 gives D199703.lzh), and cmp 2 under
    // the log's month (9612 gives C9612.lzh). cmp 5 writes nothing.
    struct Case {
        int flag, cmp;
        bool sourceKept;
        const char *targetFile; // empty: nothing in the target
        const char *label;
    } cases[] = {
        {1, 0, false, "%C349612.log", "過去のログを移動しています(C34/%C349612.log)"},
        {1, 1, false, "D199703.lzh",
         "過去のログを作成日の名前で圧縮して移動しています(C34/%C349612.log)"},
        {1, 2, false, "C9612.lzh",
         "過去のログを発言日の名前で圧縮して移動しています(C34/%C349612.log)"},
        {3, 0, true, "%C349612.log", "過去のログを複写しています(C34/%C349612.log)"},
        {3, 1, true, "D199703.lzh",
         "過去のログを作成日の名前で圧縮して複写しています(C34/%C349612.log)"},
        {3, 2, true, "C9612.lzh",
         "過去のログを発言日の名前で圧縮して複写しています(C34/%C349612.log)"},
        {1, 5, true, "", ""},
    };
    for (const auto &c : cases) {
        OldLogs env;
        env.ctx.settings.logmoveflg = c.flag;
        env.ctx.settings.logmovecmp = c.cmp;
        QStringList labels;
        // StageLines hands each progress label to the lambda, so the texts can be checked.
        StageLines lines([&](const QString &l) { labels << l; });
        RunOldLogHandling(env.ctx, lines);
        SCOPED_TRACE(std::to_string(c.flag) + "/" + std::to_string(c.cmp));
        EXPECT_EQ(QFile::exists(env.store(QStringLiteral("%C349612.log"))), c.sourceKept);
        EXPECT_TRUE(QFile::exists(env.store(QStringLiteral("%C349704.log"))));
        // An empty targetFile skips the target and per-file label checks. The search label for C34
        // is checked for every case.
        if (*c.targetFile) {
            const QString t = env.target(QLatin1String(c.targetFile));
            ASSERT_TRUE(QFile::exists(t));
            // Plain copies must match byte for byte. Archives are checked by looking for the log's
            // name in the lha listing.
            if (t.endsWith(QStringLiteral(".log")))
                EXPECT_EQ(ReadAll(t), QByteArray("dec\r\n"));
            else
                EXPECT_TRUE(archiveEntries(t)
                                .join(QLatin1Char('\n'))
                                .contains(QStringLiteral("%C349612.log")));
            EXPECT_TRUE(labels.contains(QString::fromUtf8(c.label)));
        }
        EXPECT_TRUE(labels.contains(QStringLiteral("過去のログを探しています(C34)")));
    }
}

TEST(OldLogHandling, NothingIsDeletedThatDidNotReachItsTarget)
{
    // No archiver: the move keeps the log.
    {
        OldLogs env;
        // LhaAvailable 0 with cmp 1 asks for an archive that cannot be made.
        env.ctx.LhaAvailable = 0;
        env.ctx.settings.logmoveflg = 1;
        env.ctx.settings.logmovecmp = 1;
        RunOldLogHandling(env.ctx);
        EXPECT_TRUE(QFile::exists(env.store(QStringLiteral("%C349612.log"))));
    }
    // A target that cannot be made: logs stay, the user is told, and the step runs again later.
    {
        OldLogs env;
        // logmovedir names a regular file, so the target folder cannot be created there.
        WriteAll(env.path(QStringLiteral("blocker")), "x");
        env.ctx.settings.logmovedir = env.path(QStringLiteral("blocker"));
        env.ctx.settings.logmoveflg = 1;
        RunOldLogHandling(env.ctx);
        EXPECT_TRUE(QFile::exists(env.store(QStringLiteral("%C349612.log"))));
        ASSERT_EQ(env.prompter.records.size(), 1);
        EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVからの警告"));
        // The empty pastlogmove keeps the next run due.
        EXPECT_EQ(env.ctx.settings.pastlogmove, QString());
    }
}

// Two-digit years must compare across centuries. At clock 2026-12 with logmoveyear 1, the cut-off
// is 2025-12. 9612 counts as 1996 and is removed, 2512 at the cut-off is removed, and 2601 stays.
TEST(OldLogHandling, CenturiesCompareInTimeOrder)
{
    OldLogs env;
    env.clock.set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    env.ctx.settings.logmoveflg = 2;
    env.ctx.settings.logmoveyear = 1; // cut-off 2025-12
    WriteAll(env.store(QStringLiteral("%C342512.log")), "x");
    WriteAll(env.store(QStringLiteral("%C342601.log")), "x");
    RunOldLogHandling(env.ctx);
    EXPECT_FALSE(QFile::exists(env.store(QStringLiteral("%C349612.log"))));
    EXPECT_FALSE(QFile::exists(env.store(QStringLiteral("%C342512.log"))));
    EXPECT_TRUE(QFile::exists(env.store(QStringLiteral("%C342601.log"))));
}

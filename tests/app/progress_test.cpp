#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <pty.h>
#include <unistd.h>

#include "app/progress.h"
#include "support/print_qstring.h"

using namespace nuv;

TEST(Progress, CountTexts)
{
    struct Case {
        qint64 done, total;
        ProgressUnit unit;
        const char *text;
    };
    const Case cases[] = {
        {3, 7, ProgressUnit::Files, "3/7ファイル"},
        {3, 0, ProgressUnit::Files, "3ファイル"},
        {12, 40, ProgressUnit::Items, "12/40"},
        // Kilobytes below a few megabytes, rounded up so that a started count never reads 0.
        {1, 2048, ProgressUnit::Bytes, "1/2KB"},
        {qint64(12) << 20, qint64(50) << 20, ProgressUnit::Bytes, "12/50MB"},
        {(qint64(12) << 20) + 1, qint64(50) << 20, ProgressUnit::Bytes, "13/50MB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProgressCountText(c.done, c.total, c.unit), QString::fromUtf8(c.text));
}

namespace
{

// What a ConsoleProgress writes for two stages, each with counts.
void ConsoleOutput(FILE *out)
{
    {
        ConsoleProgress p(QStringLiteral("巡回経過表示"), out);
        p.stage(QStringLiteral("取得したﾛｸﾞを整理しています(FE)"));
        p.step(1, 4, ProgressUnit::Items);
        p.step(1, 4, ProgressUnit::Items);
        p.step(4, 4, ProgressUnit::Items);
        p.stage(QStringLiteral("状況コードを設定します\x1b]2;x\x07"));
    }
    std::fflush(out);
}

} // namespace

// Scripts and tests read the stage lines of a file or pipe, which get no counts; a terminal gets
// each changed count on one line rewritten in place, ended before the next stage. Text from a
// capture never drives the terminal.
TEST(Progress, ConsoleWritesStagesAndCountsOnlyToATerminal)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    FILE *out = fdopen(dup(file.handle()), "w");
    ConsoleOutput(out);
    std::fclose(out);
    QFile back(file.fileName());
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(back.readAll()),
              QStringLiteral("[巡回経過表示] 取得したﾛｸﾞを整理しています(FE)\n"
                             "[巡回経過表示] 状況コードを設定します\\x1b]2;x\\x07\n"));

    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    FILE *tty = fdopen(slave, "w");
    ConsoleOutput(tty);
    std::fclose(tty);
    QByteArray seen;
    char buf[4096];
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;)
        seen.append(buf, n);
    ::close(master);
    seen.replace("\r\n", "\n"); // the terminal's own line ends
    const QByteArray stage =
        QStringLiteral("[巡回経過表示] 取得したﾛｸﾞを整理しています(FE)").toUtf8();
    EXPECT_EQ(
        QString::fromUtf8(seen),
        QString::fromUtf8(
            stage + "\n" + "\r" + stage + " 1/4\x1b[K" + "\r" + stage + " 4/4\x1b[K\n" +
            QStringLiteral("[巡回経過表示] 状況コードを設定します\\x1b]2;x\\x07\n").toUtf8()));
}

// Faults on request, and the marker's lifetime: nuv.txt is made only on connecting and is always
// gone when the stand-in has ended.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "stand_in_fixture.h"
#include "support/test_support.h"

namespace nuv::test
{
namespace
{

using standin::Forum;

struct PatrolCase : StandIn {
    Forum fa = addForum(QStringLiteral("fa"), QStringLiteral("フォーラムA"));
    Forum fb = addForum(QStringLiteral("fb"), QStringLiteral("フォーラムB"));

    PatrolCase()
    {
        for (int i = 0; i < 3; ++i) {
            addThread(fa, QStringLiteral("abc00001"), QStringLiteral("2026-10-01 10:00"),
                      QStringLiteral("A%1").arg(i),
                      {QStringLiteral("xyz00002"), QStringLiteral("abc00001")});
            addThread(fb, QStringLiteral("xyz00002"), QStringLiteral("2026-10-02 10:00"),
                      QStringLiteral("B%1").arg(i), {QStringLiteral("abc00001")});
        }
        writeUpload(
            QStringLiteral("nuvforum.txt"),
            {QStringLiteral("fa,fa.log"), QStringLiteral("fb,fb.log"), QStringLiteral("bye")});
        writeUpload(QStringLiteral("upload.txt"), {QStringLiteral("fa,R,1,r.txt")});
        writeUpload(QStringLiteral("r.txt"), {QStringLiteral("返事")});
        store().deliverMail(QStringLiteral("abc00001"), {kUser}, QStringLiteral("件名"),
                            {QStringLiteral("本文")}, QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    }
    bool marker() const { return FileExists(logPath(QStringLiteral("nuv.txt"))); }
};

TEST(HidetermFaults, NoConnectLeavesNoTrace)
{
    PatrolCase t;
    t.env.insert(QStringLiteral("HIDETERM_FAULT"), QStringLiteral("noconnect"));
    EXPECT_EQ(t.runSession(), standin::kExitNoConnection);
    EXPECT_TRUE(QDir(t.log).isEmpty());
    EXPECT_FALSE(FileExists(JoinPath(t.terminal, QStringLiteral("phone.txt"))));
    EXPECT_TRUE(FileExists(t.uploadPath(QStringLiteral("upload.txt"))));
}

// The line drops inside a forum: that capture ends in the middle of a message, nothing after it
// happens, the marker is gone, and the next patrol reads the forum again.
TEST(HidetermFaults, DropCutsTheForumCaptureAndStopsTheSession)
{
    for (const QString &which : {QString(), QStringLiteral("fb")}) {
        SCOPED_TRACE(which.toStdString());
        PatrolCase t;
        t.env.insert(QStringLiteral("HIDETERM_FAULT"), QStringLiteral("drop"));
        if (!which.isEmpty())
            t.env.insert(QStringLiteral("HIDETERM_DROP_FORUM"), which);
        EXPECT_EQ(t.runSession(), standin::kExitSessionFailed);
        EXPECT_FALSE(t.marker());

        const QString cut = which.isEmpty() ? QStringLiteral("fa.log") : QStringLiteral("fb.log");
        QByteArray bytes;
        ASSERT_TRUE(ReadFileBytes(t.logPath(cut), bytes));
        EXPECT_FALSE(bytes.endsWith("\r\n")) << "the last line is cut";
        const Forum &f = which.isEmpty() ? t.fa : t.fb;
        const qsizetype all = t.store().messages(f).size();
        const qsizetype seen = RecognisedMessages(t.lines(t.logPath(cut))).size();
        // The header of the message in which the line drops still arrives; its text does not.
        EXPECT_EQ(seen, all / 2 + 1);
        if (which.isEmpty()) {
            EXPECT_FALSE(FileExists(t.logPath(QStringLiteral("fb.log"))))
                << "nothing after the drop";
        }
        EXPECT_EQ(t.lines(t.uploadPath(QStringLiteral("upload.txt"))),
                  QStringList{QStringLiteral("fa,R,1,r.txt")});
        EXPECT_TRUE(FileExists(t.uploadPath(QStringLiteral("r.txt"))));

        // Without the fault the whole forum comes again.
        RemoveFile(t.logPath(cut));
        t.env.remove(QStringLiteral("HIDETERM_FAULT"));
        t.env.remove(QStringLiteral("HIDETERM_DROP_FORUM"));
        EXPECT_EQ(t.runSession(), standin::kExitDone);
        EXPECT_EQ(RecognisedMessages(t.lines(t.logPath(cut))).size(), all);
        EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("upload.txt"))));
    }
}

// Line noise: a share of the lines carries bytes that are no character; the headers are still
// found, and the bytes survive a decode and encode unchanged.
TEST(HidetermFaults, GarbledLinesCarryInvalidBytes)
{
    PatrolCase t;
    t.env.insert(QStringLiteral("HIDETERM_FAULT"), QStringLiteral("garble"));
    t.env.insert(QStringLiteral("HIDETERM_GARBLE_PERCENT"), QStringLiteral("50"));
    const qsizetype messages = t.store().messages(t.fa).size();
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(t.logPath(QStringLiteral("fa.log")), bytes));
    const QString text = DecodeAnsi(bytes);
    qsizetype escaped = 0;
    for (const QChar c : text)
        escaped += IsEscapedByte(c) ? 1 : 0;
    EXPECT_GT(escaped, 0);
    EXPECT_EQ(EncodeAnsi(text), bytes);
    EXPECT_EQ(RecognisedMessages(t.lines(t.logPath(QStringLiteral("fa.log")))).size(), messages);
}

// Slow output changes nothing but the pace.
TEST(HidetermFaults, SlowOutputWritesTheSameCapture)
{
    QByteArray plain, slow;
    for (QByteArray *out : {&plain, &slow}) {
        PatrolCase t;
        if (out == &slow) {
            t.env.insert(QStringLiteral("HIDETERM_FAULT"), QStringLiteral("slow"));
            t.env.insert(QStringLiteral("HIDETERM_LINE_DELAY_MS"), QStringLiteral("1"));
        }
        ASSERT_EQ(t.runSession(), standin::kExitDone);
        ASSERT_TRUE(ReadFileBytes(t.logPath(QStringLiteral("fa.log")), *out));
    }
    EXPECT_EQ(plain, slow);
}

// A user the service does not know is refused after connecting: the marker still goes.
TEST(HidetermFaults, RefusedLoginRemovesTheMarker)
{
    PatrolCase t;
    t.env.insert(QStringLiteral("HIDETERM_USER"), QStringLiteral("nobody00"));
    EXPECT_EQ(t.runSession(), standin::kExitSessionFailed);
    EXPECT_FALSE(t.marker());
    EXPECT_TRUE(FileExists(JoinPath(t.terminal, QStringLiteral("phone.txt"))));
    EXPECT_FALSE(FileExists(t.logPath(QStringLiteral("fa.log"))));
}

// Setups a terminal would refuse.
TEST(HidetermFaults, UnusableSetupsAreRefused)
{
    struct Case {
        const char *what;
        std::function<void(StandIn &)> spoil;
        QStringList args;
    };
    const QList<Case> cases = {
        {"unknown host", [](StandIn &) {}, {QStringLiteral("otherhost")}},
        {"no hideterm.ini",
         [](StandIn &t) { RemoveFile(JoinPath(t.windows, QStringLiteral("hideterm.ini"))); },
         {QStringLiteral("nuvascii")}},
        {"log directory missing",
         [](StandIn &t) { QDir(t.log).removeRecursively(); },
         {QStringLiteral("nuvascii")}},
        {"service missing",
         [](StandIn &t) {
             t.env.insert(QStringLiteral("HIDETERM_SERVICE_DIR"),
                          t.root.path() + QStringLiteral("/none"));
         },
         {QStringLiteral("nuvascii")}},
        {"unknown fault",
         [](StandIn &t) { t.env.insert(QStringLiteral("HIDETERM_FAULT"), QStringLiteral("fire")); },
         {QStringLiteral("nuvascii")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StandIn t;
        c.spoil(t);
        EXPECT_EQ(t.runProgram(c.args), standin::kExitBadSetup);
        EXPECT_FALSE(FileExists(t.logPath(QStringLiteral("nuv.txt"))));
    }
    // The host name is taken in any case, as the program passes it; started alone the terminal
    // has nothing to do.
    PatrolCase ok;
    EXPECT_EQ(ok.runProgram({QStringLiteral("NUVASCII")}), standin::kExitDone);
    EXPECT_TRUE(FileExists(ok.logPath(QStringLiteral("fa.log"))));
    PatrolCase alone;
    EXPECT_EQ(alone.runProgram({}), standin::kExitDone);
    EXPECT_FALSE(FileExists(alone.logPath(QStringLiteral("fa.log"))));
}

// Without ExeDir= the terminal directory is where the program starts the stand-in (through a
// link, too): the call record goes there and variable.txt there names the user.
TEST(HidetermFaults, TerminalDirectoryIsWhereItIsStarted)
{
    PatrolCase t;
    QStringList ini = t.lines(JoinPath(t.windows, QStringLiteral("hideterm.ini")));
    ini.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("ExeDir=")); });
    WriteLines(JoinPath(t.windows, QStringLiteral("hideterm.ini")), ini);
    ASSERT_TRUE(QFile::link(HidetermPath(), JoinPath(t.terminal, QStringLiteral("hideterm"))));
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("WINDIR"), t.windows);
    e.insert(QStringLiteral("HIDETERM_NOW"), QStringLiteral("2026-12-13 10:00:00"));
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(t.terminal);
    p.start(JoinPath(t.terminal, QStringLiteral("hideterm")), {QStringLiteral("\"nuvascii\"")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), standin::kExitDone);
    EXPECT_TRUE(FileExists(JoinPath(t.terminal, QStringLiteral("phone.txt"))));
    EXPECT_TRUE(FileExists(t.logPath(QStringLiteral("ascmail.log")))) << "nuv00001 logged in";
}

// Waits (without asserting any duration) until the file exists or the process ended.
bool waitForFile(const QString &path, QProcess &p)
{
    QElapsedTimer timer;
    timer.start();
    while (!FileExists(path)) {
        if (p.state() == QProcess::NotRunning || timer.elapsed() > 30000)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// A session that never finishes keeps the marker while it runs; a second start fails as a running
// terminal would; ending it by a signal removes the marker.
TEST(HidetermFaults, HangHoldsTheMarkerAndTheLockUntilEnded)
{
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        PatrolCase t;
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("WINDIR"), t.windows);
        e.insert(QStringLiteral("HIDETERM_FAULT"), QStringLiteral("hang"));
        p.setProcessEnvironment(e);
        p.start(HidetermPath(), {QStringLiteral("nuvascii")});
        ASSERT_TRUE(waitForFile(t.logPath(QStringLiteral("nuv.txt")), p));

        EXPECT_EQ(t.runProgram(), standin::kExitAlreadyRunning);
        EXPECT_TRUE(t.marker());

        ::kill(pid_t(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_FALSE(t.marker());
        // The lock went with the process: the next start runs.
        EXPECT_EQ(t.runProgram(), standin::kExitDone);
    }
}

TEST(HidetermFaults, HangWithALimitGivesUpAndRemovesTheMarker)
{
    PatrolCase t;
    t.env.insert(QStringLiteral("HIDETERM_FAULT"), QStringLiteral("hang"));
    t.env.insert(QStringLiteral("HIDETERM_HANG_SECONDS"), QStringLiteral("1"));
    EXPECT_EQ(t.runProgram(), standin::kExitSessionFailed);
    EXPECT_FALSE(t.marker());
    EXPECT_TRUE(FileExists(t.uploadPath(QStringLiteral("upload.txt"))));
}

// Settings in hideterm.ini's own section work as the environment does; the environment wins.
TEST(HidetermFaults, IniSectionSetsFaultsAndEnvironmentWins)
{
    PatrolCase t;
    AppendLines(JoinPath(t.windows, QStringLiteral("hideterm.ini")),
                {QStringLiteral("Fault=noconnect")});
    EXPECT_EQ(t.runProgram(), standin::kExitNoConnection);
    t.env.insert(QStringLiteral("HIDETERM_FAULT"), QStringLiteral("none"));
    EXPECT_EQ(t.runProgram(), standin::kExitDone);
    EXPECT_TRUE(FileExists(t.logPath(QStringLiteral("fa.log"))));
}

} // namespace
} // namespace nuv::test

// The demo layout: the program reads its settings, and the stand-in serves a whole session from
// it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "app/app_context.h"
#include "app/settings.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "stand_in_fixture.h"
#include "support/test_support.h"

namespace nuv::test
{
namespace
{

// Runs the demo layout script into a temporary directory, loads the program's settings from the
// result, checks which forums are due, then runs one real terminal session inside that layout.
TEST(HidetermDemo, LayoutIsReadByTheProgramAndServedByTheStandIn)
{
    QTemporaryDir dir;
    const QString target = dir.path() + QStringLiteral("/demo");
    QProcess make;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // The script gets a fixed day through DEMO_TODAY; the due check below compares against the
    // same literal, so the two must change together.
    e.insert(QStringLiteral("DEMO_TODAY"), QStringLiteral("2026-12-13"));
    make.setProcessEnvironment(e);
    make.start(QStringLiteral("bash"),
               {SourcePath(QStringLiteral("scripts/make_demo.sh")), target, HidetermPath()});
    // Either ASSERT stops the test before anything reads a half-built layout; on a failing exit
    // the script's standard error is printed.
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    // The settings as the program loads them.
    TestEnv env;
    // Only the windows directory is pointed at the layout; LoadSettings finds everything else from
    // there, as the expected paths under target show.
    env.ctx.WindowsDir = target + QStringLiteral("/windows");
    LoadSettings(env.ctx);
    EXPECT_EQ(env.ctx.settings.programDir, target + QStringLiteral("/nuvkirmo"));
    EXPECT_EQ(env.ctx.settings.logDir, target + QStringLiteral("/log"));
    EXPECT_EQ(env.ctx.settings.userid, QStringLiteral("nuv00001"));
    EXPECT_EQ(env.ctx.settings.hndl, QStringLiteral("ゆうき"));
    // An empty prompter record means loading the demo settings raised no prompt at all.
    EXPECT_EQ(env.prompter.texts(), QStringList());

    // Every registered forum is due on the demo day.
    FieldReader forums(target + QStringLiteral("/nuvkirmo/forum.dat"));
    // Each record is read as five fields: the code first, three skipped, and the fifth compared as
    // text with the day; this assumes exactly five fields per record.
    QStringList due;
    while (!forums.atEnd()) {
        const QString code = forums.readText();
        forums.readText();
        forums.readText();
        forums.readText();
        if (forums.readText() <= QStringLiteral("2026-12-13"))
            due.append(code);
    }
    // Expected in the order the records appear in forum.dat.
    EXPECT_EQ(due, (QStringList{QStringLiteral("ryori"), QStringLiteral("tabi"),
                                QStringLiteral("pcsodan")}));

    // A session of the laid-out terminal, started as the program starts it.
    WriteLines(target + QStringLiteral("/upload/nuvforum.txt"),
               {QStringLiteral("ryori,ryori.log"), QStringLiteral("bye")});
    // Started as the program starts it: WINDIR at the layout, HIDETERM_QUIET set, the terminal
    // directory as working directory, and the host name as the only argument.
    QProcess term;
    QProcessEnvironment te = QProcessEnvironment::systemEnvironment();
    te.insert(QStringLiteral("WINDIR"), target + QStringLiteral("/windows"));
    te.insert(QStringLiteral("HIDETERM_QUIET"), QStringLiteral("1"));
    term.setProcessEnvironment(te);
    term.setWorkingDirectory(target + QStringLiteral("/hideterm"));
    term.start(target + QStringLiteral("/hideterm/hideterm"), {QStringLiteral("nuvascii")});
    ASSERT_TRUE(term.waitForFinished(60000));
    EXPECT_EQ(term.exitCode(), 0);
    // Used only for its lines() reader.
    StandIn reader;
    EXPECT_GT(RecognisedMessages(reader.lines(target + QStringLiteral("/log/ryori.log"))).size(),
              5);
    // A finished session leaves the mail capture and has already removed the nuv.txt marker.
    EXPECT_TRUE(FileExists(target + QStringLiteral("/log/ascmail.log")));
    EXPECT_FALSE(FileExists(target + QStringLiteral("/log/nuv.txt")));
}

} // namespace
} // namespace nuv::test

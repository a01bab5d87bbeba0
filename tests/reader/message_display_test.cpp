// The message windows, the log file dialog and the continuous display without their windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "app/mail_request.h"
#include "app/response_request.h"
#include "app/settings.h"
#include "app/user_ref.h"
#include "platform/paths.h"
#include "reader/log_file_choice.h"
#include "reader/message_display.h"
#include "reader/reader_messages.h"
#include "support/log_view_fixture.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// Responses of notes 1 and 2 interleaved; the user is net00002.
FixtureLog Interleaved()
{
    // The first number picks the note (1 is note 12, 2 is note 13) and the second is the response
    // number. The view numbers the list from 1 in this order, so response 4 is note 12's third, by
    // net00002.
    FixtureLog log;
    log.notes = {{12, S(" 春の集い"), S("net00001"), S("はる"), QString()},
                 {13, S(" 質問"), S("net00005"), S("ごう"), QString()}};
    log.responses = {{1, 1, S("net00002"), S("なつ"), S("12/01/26"), S("\r\n一")},
                     {2, 1, S("net00002"), S("なつ"), S("12/01/26"), S("\r\n別のノート")},
                     {1, 2, S("net00003"), S("あき"), S("12/02/26"), S("\r\n二")},
                     {1, 3, S("net00002"), S("なつ"), S("12/03/26"), S("\r\n三\r\n続き")},
                     {1, 4, S("net00003"), S("あき"), S("12/04/26"), S("\r\n四")}};
    return log;
}

// An editor that writes the arguments it was given next to itself.
QString FakeEditor(const TestEnv &env)
{
    // The script writes each argument on its own line into a file named after itself plus .args,
    // so the test can see how the editor was started.
    const QString path = env.path(S("editor.sh"));
    WriteAll(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

QByteArray WaitForFile(const QString &path)
{
    // Polls every 20 ms for up to 10 seconds, then waits 50 ms more so the writer can finish.
    // Returns an empty array if the file never appears.
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path) && t.elapsed() < 10000)
        QThread::msleep(20);
    QThread::msleep(50);
    return QFile::exists(path) ? ReadAll(path) : QByteArray();
}

} // namespace

TEST(MessageDisplay, PreviousAndNextUnderTheSpeakerFilterInBothModes)
{
    // Both modes must behave alike. A response file appears in the program directory only when
    // logmemorycheck is 0.
    for (const int memory : {1, 0}) {
        SCOPED_TRACE(memory);
        TestEnv env;
        env.ctx.settings.logmemorycheck = memory;
        env.ctx.settings.logmaxline = 20000;
        env.ctx.settings.userid = S("net00002");
        env.ctx.dialog.CurrentForumCode = S("FCOMP");
        env.ctx.dialog.CurrentForumName = S("コンピュータ");
        FillView(env.ctx, Interleaved());
        EXPECT_EQ(QFile::exists(JoinPath(env.programDir(), S("$0100004.c$#"))), memory == 0);
        env.ctx.reader.view.currentResponse = 1;
        env.ctx.reader.SpeakerFilter = S("net00002");

        // The filter is net00002, the user's own ID, so only the user's own responses are visited
        // and can be marked.
        MessageDisplay d(env.ctx, MessageDisplay::Kind::Notes);
        d.open();
        EXPECT_EQ(d.forumLabel, S("コンピュータ(FCOMP)"));
        EXPECT_EQ(d.noteLine, S("Notes 12  春の集い net00001(はる) 4件"));
        EXPECT_EQ(d.resNo, S("Res No.1"));
        EXPECT_EQ(d.headLine, S("net00002(なつ) 12/01/26 6bytes"));
        EXPECT_EQ(d.text.trimmed(), S("一"));
        EXPECT_FALSE(d.canBack);
        EXPECT_TRUE(d.canNext);
        EXPECT_TRUE(d.canDelete);
        EXPECT_EQ(d.deleteCaption, S("削除(&D)"));

        d.next(); // skips the other note and the other author
        EXPECT_EQ(env.ctx.reader.view.currentResponse, 4);
        EXPECT_EQ(d.text.trimmed(), S("三\r\n続き"));
        EXPECT_TRUE(d.canBack);
        EXPECT_FALSE(d.canNext); // no later response of this author
        // next at the last matching response stays put.
        d.next();
        EXPECT_EQ(env.ctx.reader.view.currentResponse, 4);
        EXPECT_FALSE(d.canNext);

        // The deletion mark belongs to the window and goes with the response shown.
        d.toggleDelete();
        // One toggle marks and offers restore, a second unmarks, and a third marks again. Moving
        // back to response 1 then shows its own caption and a deletionMark of -1.
        EXPECT_EQ(d.deleteCaption, S("復活(&D)"));
        EXPECT_EQ(d.deletionMark, 0);
        d.toggleDelete();
        EXPECT_EQ(d.deleteCaption, S("削除(&D)"));
        d.toggleDelete();
        d.back();
        EXPECT_EQ(env.ctx.reader.view.currentResponse, 1);
        EXPECT_EQ(d.deleteCaption, S("削除(&D)"));
        EXPECT_EQ(d.deletionMark, -1);
        EXPECT_FALSE(d.canBack);

        // Without the filter every response of the note is visited; another author's response
        // cannot be marked.
        env.ctx.reader.SpeakerFilter.clear();
        // Unfiltered, next from 1 goes to 3, skipping note 13's response 2. It is net00003's, so
        // it cannot be marked, and no prompt appeared in any step.
        d.next();
        EXPECT_EQ(env.ctx.reader.view.currentResponse, 3);
        EXPECT_FALSE(d.canDelete);
        EXPECT_TRUE(env.prompter.records.isEmpty());
    }
}

TEST(MessageDisplay, HandOversSetTheSharedValuesOfTheirTargets)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    env.ctx.settings.logmemorycheck = 1;
    env.ctx.dialog.CurrentForumCode = S("FCOMP");
    env.ctx.dialog.CurrentForumName = S("コンピュータ");
    FillView(env.ctx, Interleaved());
    env.ctx.reader.view.currentResponse = 3;

    // No target form yet: every hand-over is off.
    MessageDisplay none(env.ctx, MessageDisplay::Kind::Notes);
    none.open();
    EXPECT_FALSE(none.canRespond || none.canMail || none.canProfile);

    QStringList seen;
    QString shownText;
    // Each handler records its request's fields joined with '|', so one list shows all three
    // hand-overs in order.
    forms.answer<Form::resmake>([&](AppContext &, const ResponseRequest &in) {
        seen << in.forumText + QLatin1Char('|') + in.baseLine + QLatin1Char('|') + in.authorLine +
                    QLatin1Char('|') + in.addressee + QLatin1Char('|') + in.forumCode +
                    QLatin1Char('|') + QString::number(in.noteNumber);
        EXPECT_EQ(in.mode, ResponseMode::Standalone);
        // The message shown is offered to quote.
        EXPECT_FALSE(in.quote.isEmpty());
        EXPECT_EQ(in.quote, shownText);
        return std::optional<Done>();
    });
    forms.answer<Form::mailmake>([&](AppContext &, const MailRequest &in) {
        seen << in.title + QLatin1Char('|') + in.recipients + QLatin1Char('|') + in.recipientName;
        EXPECT_EQ(in.quote, shownText);
        return std::optional<Done>();
    });
    forms.answer<Form::profileshow>([&](AppContext &, const UserRef &user) {
        seen << user.id + QLatin1Char('|') + user.handle;
        return Done{};
    });
    // The Months kind shows response 3, net00003's answer in note 12, so all three targets are on.
    MessageDisplay d(env.ctx, MessageDisplay::Kind::Months);
    d.open();
    ASSERT_TRUE(d.canRespond && d.canMail && d.canProfile);
    shownText = d.text;
    d.respond();
    d.mail();
    d.profile();
    EXPECT_EQ(forms.opened, (QList<Form>{Form::resmake, Form::mailmake, Form::profileshow}));
    // respond gets the forum, the note line, the shown head line, the author's handle as
    // addressee, the forum code and note 12. mail gets "Re: " plus the note title without its
    // leading blank, and profile gets the author.
    EXPECT_EQ(seen, (QStringList{S("コンピュータ(FCOMP)|Notes 12  春の集い net00001(はる 4件|"
                                   "net00003(あき) 12/02/26 6bytes|あき|FCOMP|12"),
                                 S("Re: 春の集い|net00003|あき"), S("net00003|あき")}));

    // A picked file is read without the response composer.
    env.ctx.reader.ChosenFileMode = -1;
    MessageDisplay picked(env.ctx, MessageDisplay::Kind::Notes);
    picked.open();
    EXPECT_FALSE(picked.canRespond);
    EXPECT_TRUE(picked.canMail);
}

TEST(MessageDisplay, LongTextsAndTheEditorOnTheOverflowFile)
{
    TestEnv env;
    env.ctx.settings.logmemorycheck = 0;
    env.ctx.settings.logmaxline = 12;
    FillView(env.ctx, Interleaved());
    // Response 4's file holds more lines than the display takes; its whole text overflowed.
    WriteAll(env.ctx.reader.view.responseFilePath(4),
             Ansi(S("\r\n0123456789\r\nabcdef\r\nrest\r\n")));
    AppendOverflowText(env.ctx.reader.view, S("the whole text"), 4);
    env.ctx.settings.editor = FakeEditor(env);
    env.ctx.reader.view.currentResponse = 4;

    MessageDisplay d(env.ctx, MessageDisplay::Kind::Notes);
    d.open();
    // The line that crossed the limit stays in; the rest is left out.
    EXPECT_EQ(d.text, S("\r\n0123456789\r\n"));
    // The cut text is reported with an exclamation icon.
    EXPECT_EQ(env.prompter.texts(), QStringList{kTooLongToShow.text});
    EXPECT_EQ(env.prompter.records.at(0).icon, Icon::Exclamation);
    // The editor is started on the overflow file holding the whole text, with that path as its
    // only argument.
    const QString overflow = JoinPath(env.programDir(), S("$9900004.$$$"));
    EXPECT_EQ(d.startedEditor, env.ctx.settings.editor);
    EXPECT_EQ(d.startedArguments, QStringList{overflow});
    EXPECT_EQ(WaitForFile(env.ctx.settings.editor + S(".args")), overflow.toUtf8() + "\n");

    // A missing editor or a missing response file: no editor, an empty text, no message.
    env.prompter.clear();
    env.ctx.settings.editor = env.path(S("no-such-editor"));
    RemoveFile(env.ctx.reader.view.responseFilePath(4));
    MessageDisplay again(env.ctx, MessageDisplay::Kind::Notes);
    again.open();
    EXPECT_TRUE(again.text.isEmpty());
    EXPECT_TRUE(again.startedEditor.isEmpty());
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST(LogFileChoice, PatternsNamesAndTheContinuousDisplay)
{
    TestEnv env;
    const QString logs = env.ctx.settings.logDir;
    WriteAll(JoinPath(logs, S("a.log")), "x\r\n");
    WriteAll(JoinPath(logs, S("B.LOG")), "x\r\n");
    WriteAll(JoinPath(logs, S("note.txt")), "x\r\n");
    MakeDir(JoinPath(logs, S("old")));

    LogFileChoice c(env.ctx);
    EXPECT_EQ(c.directory, QDir::cleanPath(logs));
    EXPECT_EQ(c.fileName, S("*.LOG"));
    // The pattern matches regardless of case, listing B.LOG before a.log; note.txt and the
    // subdirectory are left out.
    EXPECT_EQ(c.files(), (QStringList{S("B.LOG"), S("a.log")}));
    // Rows run from the root down to the shown directory and then its subdirectories.
    const QList<DirRow> rows = c.directoryRows();
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows.at(rows.size() - 2).path, QDir::cleanPath(logs)); // the shown one, on the path
    EXPECT_TRUE(rows.at(rows.size() - 2).onPath);
    EXPECT_EQ(rows.last().name, S("old")); // its subdirectory, one step further in
    EXPECT_EQ(rows.last().depth, rows.at(rows.size() - 2).depth + 1);
    c.fileName = S("*.TXT");
    EXPECT_FALSE(c.decide(false)); // a pattern: the list changes, the dialog stays
    EXPECT_EQ(c.files(), QStringList{S("note.txt")});
    EXPECT_TRUE(env.prompter.records.isEmpty());

    // A name that does not exist brings a message, clears fileName, and the dialog stays.
    c.fileName = S("missing.log");
    EXPECT_FALSE(c.decide(false));
    EXPECT_EQ(env.prompter.texts(), QStringList{S("ファイルネームが正しくありません。")});
    EXPECT_EQ(env.prompter.records.at(0).title, S("NUVからの通告"));
    EXPECT_TRUE(c.fileName.isEmpty());

    // An existing name ends the dialog, and the continuous flag decides how the chosen file is
    // used.
    for (const bool continuous : {false, true}) {
        c.fileName = S("note.txt");
        ASSERT_TRUE(c.decide(continuous));
        ASSERT_TRUE(c.chosen);
        EXPECT_EQ(c.chosen->path, JoinPath(QDir::cleanPath(logs), S("note.txt")));
        EXPECT_EQ(c.chosen->use, continuous ? LogFileUse::Continuous : LogFileUse::ByForum);
    }
    // A listed subdirectory becomes the shown directory.
    c.setDirectory(rows.last().path);
    EXPECT_EQ(c.directory, JoinPath(QDir::cleanPath(logs), S("old")));
    c.setDirectory(JoinPath(logs, S("gone"))); // removed since it was shown: stays
    EXPECT_EQ(c.directory, JoinPath(QDir::cleanPath(logs), S("old")));
    // cancel clears any earlier choice.
    c.cancel();
    EXPECT_FALSE(c.chosen);

    // The whole file when it is short; the display's share of a long one, and the editor.
    env.ctx.settings.logmaxline = 10;
    env.ctx.settings.editor = FakeEditor(env);
    const QString shortFile = JoinPath(logs, S("short.log"));
    WriteAll(shortFile, Ansi(S("一行目\r\n二行目\r\n")));
    env.ctx.reader.ChosenLogFile = shortFile;
    // A two-line file under the limit is shown whole, with its path as the title.
    const ContinuousDisplay whole(env.ctx);
    EXPECT_EQ(whole.title, shortFile);
    EXPECT_EQ(whole.text, S("一行目\r\n二行目\r\n"));
    EXPECT_FALSE(whole.truncated || whole.editorStarted);
    const QString longFile = JoinPath(logs, S("long.log"));
    WriteAll(longFile, "0123456\r\n789abc\r\nlast\r\n");
    env.ctx.reader.ChosenLogFile = longFile;
    // 0123456 with CRLF makes 9, within 10, and 789abc brings 17, so that line stays and last is
    // dropped. The cut also starts the editor on the whole file.
    const ContinuousDisplay part(env.ctx);
    EXPECT_EQ(part.text, S("0123456\r\n789abc\r\n"));
    EXPECT_TRUE(part.truncated && part.editorStarted);
    EXPECT_EQ(WaitForFile(env.ctx.settings.editor + S(".args")), longFile.toUtf8() + "\n");
}

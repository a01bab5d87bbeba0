// The latest access results frmnewrept: its rows, opening a source and taking its line off
// newrept.dat.
#include <gtest/gtest.h>

#include <QDir>

#include "app/app_context.h"
#include "app/settings.h"
#include "forumlog/reading_split.h"
#include "patrol/latest_results.h"
#include "patrol/latest_results_choice.h"
#include "patrol/session.h"
#include "platform/paths.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

QByteArray forumCapture()
{
    return AnsiLines({QStringLiteral("ASCII net"), QStringLiteral(" Note 12 談話室(CHAT)"),
                      QStringLiteral("[ RESPONSE: 1 of 12 ]"), QStringLiteral("Title: Re:集い"),
                      QStringLiteral("Bytes: 100 Author:net00002(ひろし)  Date :  Sun    "
                                     "12/11/26 21:05"),
                      QStringLiteral("参加します。"), QString(), QStringLiteral("CHAT>")});
}

struct LatestEnv : TestEnv {
    LatestEnv()
    {
        SetFreshSettingValues(ctx);
        const QString P = programDir();
        WriteAll(JoinPath(P, QStringLiteral("forum.dat")),
                 Ansi(S("\"CHAT\",\"談話室\",\"always\",\"none\",\"none\"\r\n")));
        chatLog = JoinPath(P, QStringLiteral("CHAT/latest.log"));
        WriteAll(chatLog, forumCapture());
        lines = {S("\"sysinfo\",\"") + JoinPath(P, QStringLiteral("sysinfo/new.log")) + S("\""),
                 S("\"CHAT\",\"") + chatLog + S("\""),
                 S("\"GONE\",\"") + JoinPath(P, QStringLiteral("GONE/latest.log")) + S("\""),
                 S("\"mail\",\"") + JoinPath(P, QStringLiteral("mail/new.log")) + S("\"")};
        WriteAll(LatestResultList::filePath(ctx), AnsiLines(lines));
        forms.answer<Form::frmlogshow>([](AppContext &c, const QString &path) {
            return std::optional(LogSplit(c, path).run());
        });
        forms.on(Form::hypernotes, [this](AppContext &c) {
            // The note list sees the split log and its temporary file.
            notes = c.reader.view.noteCount();
            tempFiles = QDir(c.settings.programDir).entryList({QStringLiteral("$*")}).size();
        });
        forms.on(Form::mailsel, [this](AppContext &c) { mailPath = c.reader.ReaderLogPath; });
        forms.on(Form::syssel, {});
    }
    QStringList listed() const
    {
        QStringList out;
        for (const LatestResult &r : LatestResultList::read(ctx))
            out << r.key;
        return out;
    }
    FormRecorder forms{ctx};
    QString chatLog;
    QStringList lines;
    int notes = -1;
    qsizetype tempFiles = -1;
    QString mailPath;
};

TEST(LatestResultsChoice, ListsSourcesAndOpensEachTakingItsLineOff)
{
    LatestEnv env;
    LatestResultsChoice c(env.ctx);
    env.ctx.reader.ChosenFileMode = 1;
    c.load();
    EXPECT_EQ(env.ctx.reader.ChosenFileMode, 0);
    QStringList texts;
    for (const LatestResultRow &r : c.lstnewrept)
        texts << r.text;
    // Sorted; a code no longer in the forum table has no name.
    EXPECT_EQ(texts, (QStringList{S("(CHAT)談話室"), S("(GONE)"), S("(mail)今回受信した電子メール"),
                                  S("(sysinfo)今回受信したインフォメーション")}));
    EXPECT_EQ(c.current, 0);

    // A forum: split, the note list, the temporary files gone afterwards, the line gone.
    ASSERT_TRUE(c.choose(0));
    EXPECT_EQ(env.ctx.dialog.CurrentForumCode, QStringLiteral("CHAT"));
    EXPECT_EQ(env.ctx.dialog.CurrentForumName, S("談話室"));
    EXPECT_EQ(env.ctx.reader.ReaderLogPath, env.chatLog);
    c.openChosen();
    EXPECT_EQ(env.forms.opened, (QList<Form>{Form::frmlogshow, Form::hypernotes}));
    EXPECT_EQ(env.notes, 1);
    EXPECT_EQ(env.tempFiles, 1); // file mode: $0100001.c$#
    EXPECT_TRUE(QDir(env.programDir()).entryList({QStringLiteral("$*")}).isEmpty());
    EXPECT_EQ(c.result(), LatestResultsEnd::Closed); // the list is shown again
    EXPECT_EQ(env.listed(), (QStringList{S("sysinfo"), S("GONE"), S("mail")}));
    // The other lines stay exactly as they were.
    EXPECT_EQ(ReadAll(LatestResultList::filePath(env.ctx)),
              AnsiLines({env.lines[0], env.lines[2], env.lines[3]}));

    // A forum whose kept file is gone: told, the line goes all the same.
    env.forms.opened.clear();
    ASSERT_TRUE(c.choose(1));
    c.openChosen();
    EXPECT_TRUE(env.forms.opened.isEmpty());
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text, S("該当フォーラムデータが見つけられません。"));
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの疑惑"));
    EXPECT_EQ(env.prompter.records[0].icon, Icon::Information);
    EXPECT_EQ(env.listed(), (QStringList{S("sysinfo"), S("mail")}));

    // Mail opens the mail list on its kept file; information the notice list.
    ASSERT_TRUE(c.choose(2));
    c.openChosen();
    EXPECT_EQ(env.mailPath, JoinPath(env.programDir(), QStringLiteral("mail/new.log")));
    ASSERT_TRUE(c.choose(3));
    c.openChosen();
    EXPECT_EQ(env.forms.opened, (QList<Form>{Form::mailsel, Form::syssel}));
    EXPECT_TRUE(env.listed().isEmpty());

    // No row: the dialog closes and the list is left.
    EXPECT_FALSE(c.choose(-1));
    EXPECT_EQ(c.result(), LatestResultsEnd::Left);
}

TEST(LatestResultsChoice, AnEmptyListSaysSo)
{
    TestEnv env;
    LatestResultsChoice c(env.ctx);
    c.load();
    EXPECT_TRUE(c.lstnewrept.isEmpty());
    EXPECT_EQ(c.current, -1);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text, S("最新のｱｸｾｽ結果が存在しませんでした。"));
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの問題提議"));
}

TEST(LatestResultsChoice, RemoveLatestResultTakesEveryLineOfTheKey)
{
    TestEnv env;
    const QString list = LatestResultList::filePath(env.ctx);
    EXPECT_TRUE(RemoveLatestResult(env.ctx, QStringLiteral("CHAT"))); // no file: nothing to do
    EXPECT_FALSE(FileExists(list));
    WriteAll(list, "\"CHAT\",\"a\"\r\n\"PROG\",\"b\"\r\n\"CHAT\",\"c\"\r\n");
    EXPECT_TRUE(RemoveLatestResult(env.ctx, QStringLiteral("CHAT")));
    EXPECT_EQ(ReadAll(list), QByteArray("\"PROG\",\"b\"\r\n"));
    EXPECT_TRUE(RemoveLatestResult(env.ctx, QStringLiteral("PROG")));
    EXPECT_EQ(ReadAll(list), QByteArray());
}

} // namespace

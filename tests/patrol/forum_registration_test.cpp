// Forum registration (forumtoroku) without its window: the registration list, the capture names
// of one session and the session through a terminal stand-in.
#include <gtest/gtest.h>

#include "patrol/forum_registration.h"
#include "patrol/patrol_test_support.h"
#include "platform/line_file.h"
#include "registry/forum_table.h"
#include "support/print_qstring.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// Renders each request as "code,capture", so a whole result compares as one list.
QStringList Requests(const QStringList &entries)
{
    QStringList lines;
    for (const RegistrationRequest &r : RegistrationRequests(entries))
        lines << r.code + QLatin1Char(',') + r.capture;
    return lines;
}

} // namespace

// Capture names take the form "#n.ini". In the first cases, parenthesised entries in rows 0 and 1
// get #0 and #1, while a bare code in row 1 gets #2.
TEST(ForumRegistration, CaptureNamesNeverCollide)
{
    const struct {
        QStringList entries;
        QStringList lines;
    } cases[] = {
        {{S("(FA)Forum A"), S("(FB)Forum B")}, {S("FA,#0.ini"), S("FB,#1.ini")}},
        {{S("(FA)Forum A"), S("FC")}, {S("FA,#0.ini"), S("FC,#2.ini")}},
        // A bare code right before a parenthesised entry: both would be #1.
        {{S("FC"), S("Forum D(FD)")}, {S("FC,#1.ini"), S("FD,#2.ini")}},
        {{S("FC"), S("FD"), S("(FE)E")}, {S("FC,#1.ini"), S("FD,#2.ini"), S("FE,#3.ini")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Requests(c.entries), c.lines) << c.entries.join(u'|').toStdString();
}

// add returns the row of the new entry or -1. Blank input, full-width spaces included, gives -1
// with no message. Duplicates are judged by code alone.
TEST(ForumRegistration, TheListTakesEachForumOnceAndRefusesUnusableCodes)
{
    TestEnv env;
    ForumRegistration reg(env.ctx);
    const struct {
        const char *typed;
        int index;           // -1: not added
        const char *message; // nullptr: none
    } cases[] = {
        {"(FB)Forum B", 0, nullptr},
        {" 　 ", -1, nullptr},
        {"Forum B again(FB)", -1, "同一のフォーラムは複数登録出来ません。"},
        {"  FA ", 1, nullptr}, // a bare code, without its blanks
        {"(FA)Forum A", -1, "同一のフォーラムは複数登録出来ません。"}, // same key as the bare FA
        {"F,C", -1,
         "フォーラムのコードに使えない文字(空白、コンマ、引用符、制御文字)が含まれています。"},
        {"F C", -1,
         "フォーラムのコードに使えない文字(空白、コンマ、引用符、制御文字)が含まれています。"},
        {"a)b(c", -1,
         "フォーラムのコードに使えない文字(空白、コンマ、引用符、制御文字)が含まれています。"},
    };
    for (const auto &c : cases) {
        env.prompter.clear();
        EXPECT_EQ(reg.add(S(c.typed)), c.index) << c.typed;
        if (c.message) {
            ASSERT_EQ(env.prompter.records.size(), 1) << c.typed;
            EXPECT_EQ(env.prompter.records[0].text, S(c.message));
        } else {
            EXPECT_TRUE(env.prompter.records.isEmpty()) << c.typed;
        }
    }
    // The bare code is stored without its blanks.
    EXPECT_EQ(reg.entries, (QStringList{S("(FB)Forum B"), S("FA")}));
    env.prompter.clear();
    // remove(-1) refuses with one complaint. remove(1) takes out the bare FA.
    EXPECT_FALSE(reg.remove(-1));
    EXPECT_EQ(env.prompter.records.at(0).text, S("削除したいフォーラムを選択してください。"));
    EXPECT_EQ(env.prompter.records.at(0).title, S("NUVの抗議"));
    EXPECT_TRUE(reg.remove(1));
    EXPECT_EQ(reg.entries, QStringList{S("(FB)Forum B")});
}

TEST(ForumRegistration, OfferedForumsFromTheShippedListOrTheTable)
{
    TestEnv env;
    ForumRegistration reg(env.ctx);
    // open shows a single explanation and keeps typing enabled.
    reg.open(); // no frmlist.txt: told, and codes can still be typed
    EXPECT_TRUE(reg.offered.isEmpty());
    EXPECT_TRUE(reg.typedEnabled);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの説明"));

    WriteAll(JoinPath(env.programDir(), S("frmlist.txt")),
             Ansi(S("\"ZZ\",\"Last\"\r\n\"AA\",\"First\"\r\n")));
    WriteAll(ForumTable::path(env.ctx), Ansi(S("\"FA\",\"Alpha\",0,\"none\",\"none\"\r\n")));
    reg.showShipped();
    // The shipped list comes back sorted and shown as "(code)name". pick copies an entry into the
    // typed field.
    EXPECT_EQ(reg.offered, (QStringList{S("(AA)First"), S("(ZZ)Last")}));
    reg.pick(1);
    EXPECT_EQ(reg.typed, S("(ZZ)Last"));
    reg.showRegistered();
    // The registered view shows table rows as "name(code)", disables typing and clears the typed
    // text.
    EXPECT_EQ(reg.offered, QStringList{S("Alpha(FA)")});
    EXPECT_FALSE(reg.typedEnabled);
    EXPECT_TRUE(reg.typed.isEmpty());
}

TEST(ForumRegistration, RegistersTheForumsWhoseIndexArrivedAndKeepsTheOthers)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    // junkaisetting has no handler, so only its opening is recorded.
    forms.on(Form::junkaisetting, {});
    const QString plan = JoinPath(env.ctx.settings.uploadDir, S("nuvinit.txt"));
    ForumRegistration reg(env.ctx);

    // No terminal: the plain message, and the request file goes again.
    reg.add(S("(FA)Forum A"));
    EXPECT_FALSE(reg.connect());
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              S("たぶん秀termがすでに起動しているせいで、秀termが起動できません。"
                "秀termを終了してください。"));
    EXPECT_EQ(env.prompter.records[0].icon, Icon::None);
    // No plan file is left behind after the failed connect.
    EXPECT_FALSE(FileExists(plan));

    // FX is unknown to the service: no capture for it.
    InstallIndexTerminal(env, S("FA FB"));
    reg.add(S("FX"));
    reg.add(S("Forum B(FB)"));
    // A capture left from an earlier session does not count for this one.
    WriteAll(JoinPath(env.ctx.settings.logDir, S("#3.ini")),
             AnsiLines({S("[ INDEX ] Old(FX)"), S("Date___No_Creator_Res_Title______________"),
                        S("11/02   1 ABC00001  12 First note of the forum"), S("** End **")}));
    env.prompter.clear();
    EXPECT_FALSE(reg.connect());
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(
        env.prompter.records[0].text,
        S(" 3のフォーラムのうち、 1が登録できませんでした。再度ASCII netに接続してください。"));
    EXPECT_EQ(env.prompter.records[0].title, S("NUVの説明"));
    // Only the failed FX stays listed. The registered forums leave the list and go into the table.
    EXPECT_EQ(reg.entries, QStringList{S("FX")});
    EXPECT_FALSE(FileExists(plan));
    ForumTable table;
    table.load(env.ctx);
    EXPECT_EQ(table.codes(), (QStringList{S("FA"), S("FB")}));
    // The row's name is "Forum FA", not the typed "Forum A".
    EXPECT_EQ(table.rows[0].name, S("Forum FA"));
    // The schedule form is not opened while any forum is still unregistered.
    EXPECT_TRUE(forms.opened.isEmpty());

    // The retry: FA again with a known FC; nothing is registered twice.
    InstallIndexTerminal(env, S("FA FC"));
    // FX is removed. FA, which is already in the table, and FC are added.
    reg.remove(0);
    reg.add(S("(FA)Forum A"));
    reg.add(S("FC"));
    env.prompter.clear();
    EXPECT_TRUE(reg.connect());
    EXPECT_EQ(env.prompter.texts(),
              QStringList{
                  S("フォーラムの登録が完了しました。続いてスケジュールの登録を行ってください。")});
    // Full success opens the schedule form and empties the list.
    EXPECT_EQ(forms.opened, QList<Form>{Form::junkaisetting});
    EXPECT_TRUE(reg.entries.isEmpty());
    table.load(env.ctx);
    EXPECT_EQ(table.codes(), (QStringList{S("FA"), S("FB"), S("FC")}));
    EXPECT_TRUE(FileExists(JoinPath(env.programDir(), S("FC.dat"))));
    // The session removes every capture it used, along with the old #3.ini.
    EXPECT_TRUE(FindFiles(env.ctx.settings.logDir, S("#*.ini")).isEmpty());
}

// Log registration (forumsetting) without its window.
#include <gtest/gtest.h>

#include "app/chooser_forms.h"
#include "forumlog/log_registration.h"
#include "forumlog/reading_split.h"
#include "platform/paths.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

// The chooser returns b.LOG, a.log and a file in the program's own FA store. add() lists a and b
// in that order and skips the store's own file. It counts nothing for a file already listed, or
// for a cancelled chooser.
TEST(LogRegistration, ChosenLogsOutsideTheStoreAreRegisteredOneAfterTheOther)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    const QString log = env.ctx.settings.logDir;
    const QString a = JoinPath(log, S("a.log"));
    const QString b = JoinPath(log, S("b.LOG"));
    const QString own = JoinPath(env.programDir(), S("FA/2612.log"));
    QStringList chosen{b, a, own};
    forms.answer<Form::filesellect>([&](AppContext &c, const FilePatterns &patterns) {
        EXPECT_EQ(c.chooser.StartDirectory, log);
        EXPECT_EQ(patterns.shown, S("*.log;*.txt"));
        return chosen;
    });
    QStringList registered;
    // The registration window is answered by reporting every file of its batch as registered, and
    // it records what it was handed.
    forms.answer<Form::frmupdate>([&](AppContext &, const LogFileBatch &batch) {
        registered << batch.files;
        RegisteredLogs done;
        done.registered = batch.files;
        return std::optional<RegisteredLogs>(done);
    });

    LogRegistration reg(env.ctx);
    // With an empty list, registerAll fails and only prompts the user to add files first.
    EXPECT_FALSE(reg.registerAll());
    EXPECT_EQ(env.prompter.texts(),
              QStringList{S("ログ登録を行うファイルを「一覧表の追加」で指定して下さい。")});
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの指摘"));

    EXPECT_EQ(reg.add(), 2); // the program's own store is never registered again
    EXPECT_EQ(reg.logs, (QStringList{a, b}));
    chosen = {a};
    EXPECT_EQ(reg.add(), 0); // listed already
    forms.answer<Form::filesellect>(
        [](AppContext &, const FilePatterns &) -> std::optional<QStringList> {
            return std::nullopt;
        });
    EXPECT_EQ(reg.add(), 0);

    env.prompter.clear();
    // An index of -1, meaning no row is selected, is refused with a prompt.
    EXPECT_FALSE(reg.remove(-1));
    EXPECT_EQ(env.prompter.texts(), QStringList{S("削除するログが指定されていません。")});

    env.prompter.clear();
    // All listed files go to a single registration window, and the list is emptied once they are
    // registered.
    EXPECT_TRUE(reg.registerAll());
    EXPECT_EQ(registered, (QStringList{a, b}));
    EXPECT_EQ(forms.count(Form::frmupdate), 1); // one window for the whole list
    EXPECT_TRUE(reg.logs.isEmpty());
    EXPECT_EQ(env.prompter.texts(), QStringList{S("フォーラム登録情報の作成が完了しました。")});
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの報告"));
}

// A run the user stopped after the first file: the rest stays listed for the next 登録, the
// dialog stays, and the user is told which files were not registered.
TEST(LogRegistration, AStoppedRunKeepsTheFilesItDidNotReach)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    const QString a = JoinPath(env.ctx.settings.logDir, S("a.log"));
    const QString b = JoinPath(env.ctx.settings.logDir, S("b.log"));
    const QString c = JoinPath(env.ctx.settings.logDir, S("c.log"));
    // The window registers only the first file and reports the rest as not reached.
    forms.answer<Form::frmupdate>([&](AppContext &, const LogFileBatch &batch) {
        RegisteredLogs done;
        done.registered = batch.files.mid(0, 1);
        done.notReached = batch.files.mid(1);
        return std::optional<RegisteredLogs>(done);
    });
    LogRegistration reg(env.ctx);
    reg.logs = {a, b, c};
    EXPECT_FALSE(reg.registerAll());
    // Only the unreached files stay listed. The message names them after its text, each preceded
    // by "\r".
    EXPECT_EQ(reg.logs, (QStringList{b, c}));
    EXPECT_EQ(env.prompter.texts(),
              QStringList{S("ログ登録を中止しました。次のログファイルは登録していません。\r") + b +
                          S("\r") + c});
}

// A path counts as under a directory only at a separator boundary. A trailing slash on the
// directory is accepted, /p/nuvlog is not under /p/nuv, a path that climbs out with ".." is not
// under it, and an empty directory contains nothing.
TEST(LogRegistration, PathsUnderADirectory)
{
    const struct {
        const char *path;
        const char *dir;
        bool under;
    } cases[] = {
        {"/p/nuv/FA/x.log", "/p/nuv", true},  {"/p/nuv/x.log", "/p/nuv/", true},
        {"/p/nuvlog/x.log", "/p/nuv", false}, {"/p/nuv/../log/x.log", "/p/nuv", false},
        {"/p/log/x.log", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PathIsUnder(S(c.path), S(c.dir)), c.under) << c.path;
}

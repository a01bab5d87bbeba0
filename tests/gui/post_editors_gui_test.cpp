// Changing and deleting unsent posts from the main window: the list, the base note editor with
// its attached response, and the queue files afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/ui/text_list.h"
#include "desktop/ui/form_table.h"
#include "desktop/ui/main_window.h"
#include "gui_support.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

TEST(PostEditorsGuiTest, ChangingAndDeletingUnsentPosts)
{
    App();
    TestEnv env;
    MakeValidTree(env);
    env.ctx.settings.hndl = S("たろう");
    env.ctx.settings.limitline = 10;
    env.ctx.settings.editseikei = 0;
    // With deleteflg at 1 the delete below goes through and the prompter records nothing.
    env.ctx.settings.deleteflg = 1;
    DesktopForms forms;
    env.ctx.setForms(&forms);
    MainWindow window(env.ctx);
    const QString pd = env.programDir();
    auto file = [&](const char *name) { return JoinPath(pd, QString::fromUtf8(name)); };
    // Line for line, the log and the queue hold a base note with its attached response res3.txt,
    // then a standalone response res1.txt; the delete removes the second line of each.
    const QStringList log{
        S("\"FCOMP\",\"BASE\",\"はじめまして\",0,\"noup\",#2026-12-01#,\"base1.txt\",\"res3.txt\""),
        S("\"FCOMP\",\"RES\",\"質問\",12,\"NOUP\",\" \",\"res1.txt\",\" \"")};
    const QStringList upload{S("FCOMP,B,N,\"はじめまして\",base1.txt,res3.txt"),
                             S("FCOMP,R,12,res1.txt")};
    WriteAll(file("comment.dat"), AnsiLines(log));
    WriteAll(file("upload.txt"), AnsiLines(upload));
    WriteAll(file("comment/base1.txt"), AnsiLines({S("本文")}));
    WriteAll(file("comment/res3.txt"), AnsiLines({S("添えたレス")}));
    WriteAll(file("comment/res1.txt"), AnsiLines({S("単独のレス")}));

    QAction *entry = window.entry(QStringLiteral("mnuEditComment"));
    ASSERT_TRUE(entry->isEnabled());
    int seen = 0;
    WhenModal(QStringLiteral("editfilesellect"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("未送信発言の修正"));
        auto *list = Find<TextList>(d, QStringLiteral("filelist"));
        // Each row shows the forum code and the kind in half-width katakana; the response row also
        // shows its base note's number.
        EXPECT_EQ(list->items(),
                  (QStringList{S("FCOMP ﾍﾞｰｽﾉｰﾄ     はじめまして"), S("FCOMP ﾚｽﾎﾟﾝｽ  12 質問")}));
        EXPECT_EQ(list->selectedRow(), 0);
        // This handler must be registered before sweditrepl is clicked further down.
        WhenModal(QStringLiteral("baserepl"), [&](QDialog *b) {
            ++seen;
            EXPECT_EQ(b->windowTitle(), S("ベースノートの変更"));
            EXPECT_EQ(Find<QLabel>(b, QStringLiteral("frmttl"))->text(), S("フォーラム"));
            EXPECT_EQ(Find<QLabel>(b, QStringLiteral("basetitle"))->text(), S("(FCOMP)"));
            auto *title = Find<QLineEdit>(b, QStringLiteral("ttltxt"));
            EXPECT_EQ(title->text(), S("はじめまして"));
            // When changing a post, the title is locked and the comment checkbox is hidden.
            EXPECT_FALSE(title->isEnabled());
            EXPECT_FALSE(Find<QCheckBox>(b, QStringLiteral("cmntchk"))->isVisible());
            auto *response = Find<QPushButton>(b, QStringLiteral("swresmake"));
            EXPECT_EQ(response->text(), S("ﾚｽﾎﾟﾝｽ変更(&R)"));
            auto *text = Find<QPlainTextEdit>(b, QStringLiteral("basetxt"));
            EXPECT_EQ(text->toPlainText(), S("本文"));
            WhenModal(QStringLiteral("resrepl"), [&](QDialog *r) {
                ++seen;
                EXPECT_EQ(r->windowTitle(), S("レスポンスの変更"));
                EXPECT_EQ(Find<QLabel>(r, QStringLiteral("resforum"))->text(), S("(FCOMP)"));
                EXPECT_EQ(Find<QLabel>(r, QStringLiteral("restitle"))->text(),
                          S("はじめまして ABC12345(たろう)"));
                auto *rt = Find<QPlainTextEdit>(r, QStringLiteral("restxt1"));
                EXPECT_EQ(rt->toPlainText(), S("添えたレス"));
                rt->setPlainText(S("添えたレスを直した"));
                Find<QPushButton>(r, QStringLiteral("swresok"))->click();
            });
            response->click();
            // 整形 at ten columns breaks the long line; Ctrl+Z would bring it back in one step.
            text->setPlainText(S("あいうえおかきくけこさしす"));
            Find<QPushButton>(b, QStringLiteral("swseikei"))->click();
            EXPECT_EQ(text->toPlainText(), S("あいうえお\nかきくけこ\nさしす\n"));
            text->undo();
            EXPECT_EQ(text->toPlainText(), S("あいうえおかきくけこさしす"));
            // Redo puts the reflowed text back before saving, so that is what the file gets.
            text->redo();
            Find<QPushButton>(b, QStringLiteral("swbaseok"))->click();
        });
        Find<QPushButton>(d, QStringLiteral("sweditrepl"))->click();
        list->selectRow(1);
        // Deleting row 1 drops it from the list, and by the checks below also from comment.dat,
        // upload.txt and the disk (res1.txt).
        Find<QPushButton>(d, QStringLiteral("sweditdelt"))->click();
        EXPECT_EQ(list->items(), QStringList{S("FCOMP ﾍﾞｰｽﾉｰﾄ     はじめまして")});
        // Cancel only closes the dialog; the change and the delete are already in the files.
        Find<QPushButton>(d, QStringLiteral("sweditcan"))->click();
    });
    entry->trigger();
    EXPECT_EQ(seen, 3);
    EXPECT_TRUE(env.prompter.records.isEmpty());
    // The reflowed text ends with a line end, and the file puts one after the text.
    EXPECT_EQ(ReadAll(file("comment/base1.txt")),
              AnsiLines({S("あいうえお"), S("かきくけこ"), S("さしす"), QString()}));
    EXPECT_EQ(ReadAll(file("comment/res3.txt")), AnsiLines({S("添えたレスを直した")}));
    EXPECT_FALSE(FileExists(file("comment/res1.txt")));
    EXPECT_EQ(ReadAll(file("comment.dat")), AnsiLines({log[0]}));
    EXPECT_EQ(ReadAll(file("upload.txt")), AnsiLines({upload[0]}));
    // forms is a local, so it is unregistered before the test ends.
    env.ctx.setForms(nullptr);
}

} // namespace
} // namespace nuv

// Writing a base note with an attached response and a standalone response from the main
// window: the forum choice, the composers, the base-note choice, and the queue files after.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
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

class PostComposeGuiTest : public ::testing::Test
{
protected:
    // The counters start at 12 and 7 so the first test's new files are base12.txt and res7.txt and
    // the counters end at 13 and 8. limitline 10 is what makes the reflow in the second test break
    // full-width text every five characters.
    void SetUp() override
    {
        App();
        MakeValidTree(env);
        env.ctx.settings.hndl = S("たろう");
        env.ctx.settings.basecount = 12;
        env.ctx.settings.rescount = 7;
        env.ctx.settings.limitline = 10;
        env.ctx.settings.header = 0;
        env.ctx.settings.footer = 0;
        env.ctx.settings.nuvadvok = 0;
        env.ctx.settings.editseikei = 0;
        // The forms are registered before the main window is built, and TearDown sets them back to
        // null.
        env.ctx.setForms(&forms);
        window = std::make_unique<MainWindow>(env.ctx);
        // The file lists FPC first, yet chooseForum expects "(FCOMP)コンピュータ" in row 0, so the
        // dialog does not keep the file's order.
        WriteAll(pd(QStringLiteral("forum.dat")),
                 AnsiLines({S("\"FPC\",\"パソコン\",1,\"none\",\"none\""),
                            S("\"FCOMP\",\"コンピュータ\",-6,\"none\",\"none\"")}));
        // The first line is the forum's name and the rest are base notes 12 and 3; title " 質問"
        // keeps its leading space, which reappears in the second test's comment.dat.
        WriteAll(pd(QStringLiteral("FCOMP.dat")),
                 AnsiLines({S("\"コンピュータ\",\"basemakeok\""),
                            S("12,\" 質問\",\"none\",\"net00012\""),
                            S("3,\" はじめに\",\"readonly\",\"net00003\"")}));
    }
    void TearDown() override { env.ctx.setForms(nullptr); }
    QString pd(const QString &name) const { return JoinPath(env.programDir(), name); }

    // FRMSET: chooses the forum of that row text, or cancels with an empty one.
    void chooseForum(const QString &item, int *seen)
    {
        // Every caller passes its own counter, so each forum choice shown adds one to the test's
        // count of dialogs.
        WhenModal(QStringLiteral("FRMSET"), [item, seen](QDialog *d) {
            ++*seen;
            EXPECT_EQ(d->windowTitle(), S("フォーラムの指定"));
            auto *list = Find<TextList>(d, QStringLiteral("FORUMLISTSEL"));
            EXPECT_EQ(list->items(), (QStringList{S("(FCOMP)コンピュータ"), S("(FPC)パソコン")}));
            EXPECT_EQ(list->selectedRow(), 0);
            // An empty item means cancel, as used for the second forum choice in each test.
            if (item.isEmpty()) {
                Click(d, "swfrmsetcan");
                return;
            }
            // The item must be one of the two rows checked just above.
            list->selectRow(int(list->items().indexOf(item)));
            Click(d, "swsetfrm");
        });
    }

    TestEnv env;
    DesktopForms forms;
    std::unique_ptr<MainWindow> window;
};

TEST_F(PostComposeGuiTest, BaseNoteWithAttachedResponse)
{
    QAction *entry = window->entry(QStringLiteral("mnuBaseMake"));
    ASSERT_TRUE(entry->isEnabled());
    // Four dialogs come up here: the forum choice, the composer, the attached response, and a
    // second forum choice that is cancelled.
    int seen = 0;
    chooseForum(S("(FCOMP)コンピュータ"), &seen);
    WhenModal(QStringLiteral("basemake"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("ベースノートの作成"));
        EXPECT_EQ(Find<QLabel>(d, QStringLiteral("frmttl"))->text(), S("フォーラム"));
        EXPECT_EQ(Find<QLabel>(d, QStringLiteral("basetitle"))->text(), S("コンピュータ(FCOMP)"));
        EXPECT_EQ(Find<QLabel>(d, QStringLiteral("ttllabel"))->text(), S("タイトル"));
        EXPECT_EQ(Find<QCheckBox>(d, QStringLiteral("cmntchk"))->text(),
                  S("他人のコメントを禁止する。"));
        auto *title = Find<QLineEdit>(d, QStringLiteral("ttltxt"));
        auto *text = Find<QPlainTextEdit>(d, QStringLiteral("basetxt"));
        auto *attach = Find<QPushButton>(d, QStringLiteral("swresmake"));
        ASSERT_TRUE(title && text && attach);
        EXPECT_EQ(attach->text(), S("ﾚｽﾎﾟﾝｽ登録(&R)"));
        // A typed comma is discarded.
        for (const QChar c : QStringLiteral("ab,c")) {
            // Only the event's text matters to the check at the end of the loop; letters are sent
            // as Key_A and the comma as Key_Comma.
            QKeyEvent key(QEvent::KeyPress, c == u',' ? Qt::Key_Comma : Qt::Key_A, Qt::NoModifier,
                          QString(c));
            QApplication::sendEvent(title, &key);
        }
        EXPECT_EQ(title->text(), QStringLiteral("abc"));
        title->setText(S("はじめまして"));
        // The body arrives as an input-method commit rather than through setPlainText.
        QInputMethodEvent typed;
        typed.setCommitString(S("よろしくお願いします。"));
        QApplication::sendEvent(text, &typed);

        // The handler is registered before attach->click opens the response composer; its labels
        // join the base note's title with an ID and the handle, and the date.
        WhenModal(QStringLiteral("resmake"), [&](QDialog *r) {
            ++seen;
            EXPECT_EQ(r->windowTitle(), S("レスポンスの作成"));
            EXPECT_EQ(Find<QLabel>(r, QStringLiteral("resforum"))->text(),
                      S("コンピュータ(FCOMP)"));
            EXPECT_EQ(Find<QLabel>(r, QStringLiteral("restitle"))->text(),
                      S("はじめまして ABC12345(たろう)"));
            EXPECT_EQ(Find<QLabel>(r, QStringLiteral("resttl"))->text(),
                      S("ABC12345(たろう) 2026-12-13"));
            auto *rt = Find<QPlainTextEdit>(r, QStringLiteral("restxt1"));
            // An empty response is refused and the composer stays.
            rt->setPlainText(S("　 "));
            Click(r, "swresok");
            EXPECT_TRUE(r->isVisible());
            EXPECT_EQ(rt->toPlainText(), S("　 "));
            rt->setPlainText(S("自己紹介の続きです。"));
            Click(r, "swresok");
        });
        attach->click();
        // After the attached response is saved, the attach button stays disabled.
        EXPECT_FALSE(attach->isEnabled());
        // Without a title the base note is refused; nothing typed is lost.
        title->clear();
        // The refusal is the prompter's second message, "ベースノートにタイトルがないのは不適切です。".
        Click(d, "swbaseok");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(text->toPlainText(), S("よろしくお願いします。"));
        title->setText(S("はじめまして"));
        // With the title back, swbaseok brings the forum choice up again; cancelling it still lets
        // the post through, since the files below are written for FCOMP.
        chooseForum(QString(), &seen);
        Click(d, "swbaseok");
    });
    // Triggering the entry runs the whole chain, with each handler nested inside the one that
    // opened its dialog.
    entry->trigger();
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(env.prompter.texts(),
              (QStringList{S("内容がないようです。"),
                           S("ベースノートにタイトルがないのは不適切です。")}));
    // upload.txt queues the base note together with its attached response file; comment.dat logs
    // the same post with its date and both file names.
    EXPECT_EQ(ReadAll(pd(QStringLiteral("upload.txt"))),
              AnsiLines({S("FCOMP,B,N,\"はじめまして\",base12.txt,res7.txt")}));
    EXPECT_EQ(ReadAll(pd(QStringLiteral("comment.dat"))),
              AnsiLines({S("\"FCOMP\",\"BASE\",\"はじめまして\",0,\"noup\",#2026-12-13#,"
                           "\"base12.txt\",\"res7.txt\"")}));
    EXPECT_EQ(ReadAll(pd(QStringLiteral("comment/base12.txt"))),
              AnsiLines({S("よろしくお願いします。")}));
    EXPECT_EQ(ReadAll(pd(QStringLiteral("comment/res7.txt"))),
              AnsiLines({S("自己紹介の続きです。")}));
    // Each counter moved up once, matching the numbers in the two new file names.
    EXPECT_EQ(env.ctx.settings.basecount, 13);
    EXPECT_EQ(env.ctx.settings.rescount, 8);
}

TEST_F(PostComposeGuiTest, StandaloneResponseFromTheForumChoice)
{
    QAction *entry = window->entry(QStringLiteral("mnuResMake"));
    ASSERT_TRUE(entry->isEnabled());
    // Five dialogs come up: the forum choice, the base-note choice, the composer, a second
    // base-note choice, and a second forum choice.
    int seen = 0;
    chooseForum(S("(FCOMP)コンピュータ"), &seen);
    WhenModal(QStringLiteral("baseselmk"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("ベースノートの選択"));
        EXPECT_EQ(Find<QLabel>(d, QStringLiteral("NOTEFILE"))->text(), S("コンピュータ(FCOMP)"));
        auto *list = Find<TextList>(d, QStringLiteral("NOTELIST"));
        ASSERT_EQ(list->count(), 2);
        // Note 3 comes first although FCOMP.dat lists note 12 first.
        EXPECT_TRUE(list->item(0).startsWith(S("Note   3 はじめに")));
        EXPECT_EQ(list->selectedRow(), 0);
        // Row 1 is note 12, whose title " 質問" and net00012 show in restitle.
        list->selectRow(1);
        WhenModal(QStringLiteral("resmake"), [&](QDialog *r) {
            ++seen;
            EXPECT_EQ(Find<QLabel>(r, QStringLiteral("restitle"))->text(),
                      S("Notes 12  質問 net00012"));
            auto *rt = Find<QPlainTextEdit>(r, QStringLiteral("restxt1"));
            // 部分整形 reflows the line of the cursor only; 全文整形 the whole text; each is
            // one edit to undo.
            rt->setPlainText(S("あいうえおかきくけこさしす\nたちつてとなにぬねのはひふ"));
            QTextCursor c = rt->textCursor();
            // Position 2 lies in the first line, so 部分整形 breaks only that line and leaves the
            // second whole.
            c.setPosition(2);
            rt->setTextCursor(c);
            auto *bar = Find<QMenuBar>(r, QStringLiteral("menubar"));
            ASSERT_TRUE(bar);
            Find<QAction>(bar, QStringLiteral("mnuseikeipart"))->trigger();
            EXPECT_EQ(rt->toPlainText(),
                      S("あいうえお\nかきくけこ\nさしす\nたちつてとなにぬねのはひふ"));
            // 全文整形 then breaks the second line as well and ends the text with a line end.
            Find<QAction>(bar, QStringLiteral("mnuseikeiall"))->trigger();
            EXPECT_EQ(rt->toPlainText(),
                      S("あいうえお\nかきくけこ\nさしす\nたちつてと\nなにぬねの\nはひふ\n"));
            // Two undos bring back the original text, one for each reflow.
            rt->undo();
            rt->undo();
            EXPECT_EQ(rt->toPlainText(),
                      S("あいうえおかきくけこさしす\nたちつてとなにぬねのはひふ"));
            rt->setPlainText(S("お答えします。"));
            // After the response, the base-note choice again (cancelled: back to the forum
            // choice, cancelled too).
            WhenModal(QStringLiteral("baseselmk"), [&](QDialog *again) {
                ++seen;
                chooseForum(QString(), &seen);
                Click(again, "SWNOTECAN");
            });
            Click(r, "swresok");
        });
        // SWNOTEOK on row 1 opens the composer for note 12.
        Click(d, "SWNOTEOK");
    });
    entry->trigger();
    EXPECT_EQ(seen, 5);
    EXPECT_TRUE(env.prompter.records.isEmpty());
    // A standalone response is queued as R with the base note's number 12 and only its own file.
    EXPECT_EQ(ReadAll(pd(QStringLiteral("upload.txt"))),
              AnsiLines({QStringLiteral("FCOMP,R,12,res7.txt")}));
    EXPECT_EQ(ReadAll(pd(QStringLiteral("comment.dat"))),
              AnsiLines({S("\"FCOMP\",\"RES\",\" 質問\",12,\"NOUP\",\" \",\"res7.txt\",\" \"")}));
    EXPECT_EQ(ReadAll(pd(QStringLiteral("comment/res7.txt"))), AnsiLines({S("お答えします。")}));
    // Only the response counter moved, from 7 to 8.
    EXPECT_EQ(env.ctx.settings.rescount, 8);
}

} // namespace
} // namespace nuv

// The reading window: Space alone walks every unread message across notes, months and forums,
// the read marks outlive the window (closed or gone without closing), and a search hit opens
// there at its message.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QThread>
#include <QTreeWidget>

#include "desktop/ui/form_table.h"
#include "desktop/ui/main_window.h"
#include "gui_support.h"
#include "reader/reader_messages.h"
#include "reader/ui/reading_form_dialog.h"
#include "search/ui/search_form_dialog.h"
#include "support/reading_store.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

QString Here(const FrmreadingDialog &d)
{
    const ReadingForm &m = d.model();
    const ThreadMessage *at = m.current();
    return at ? QStringLiteral("%1 %2/%3")
                    .arg(m.currentForum()->code)
                    .arg(at->note)
                    .arg(at->response)
              : QString();
}

void Press(QWidget *w, Qt::Key key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? S(" ") : QString());
    QApplication::sendEvent(w, &e);
}

// What Space shows, press by press, until the status says nothing unread is left.
QStringList SpaceThrough(FrmreadingDialog &d, int *presses)
{
    QStringList shown{Here(d)};
    auto *status = Find<QLabel>(&d, QStringLiteral("lblstatus"));
    *presses = 0;
    while (*presses < 200 && !status->text().startsWith(kNoUnreadLeft)) {
        Press(&d, Qt::Key_Space);
        ++*presses;
        if (shown.last() != Here(d))
            shown << Here(d);
    }
    return shown;
}

class ReadingGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        LayOutReadingStore(env.ctx);
        // Note 2 of COOK was read before; a long response in TRIP takes more than one page.
        WriteAll(JoinPath(env.programDir(), QStringLiteral("nuvread.dat")),
                 "NUVREAD 1\nCOOK\t2\t0-1\n");
        QString longBody;
        for (int i = 1; i <= 120; ++i)
            longBody += QStringLiteral("line %1\n").arg(i);
        const QByteArray body = longBody.toUtf8();
        AppendForumLog(env.programDir(), QStringLiteral("TRIP"), S("旅の広場"),
                       QStringLiteral("%0059705.log"),
                       {{5, 3, "net00003", "はなこ", "05/01/97", "Re:京都", body.constData()}});
    }
    TestEnv env;
};

TEST_F(ReadingGuiTest, SpaceAloneReadsEveryUnreadAcrossForumsAndMonths)
{
    QStringList shown;
    int presses = 0;
    {
        FrmreadingDialog d(env.ctx, {});
        d.resize(900, 500);
        d.show();
        shown = SpaceThrough(d, &presses);
        EXPECT_EQ(d.model().unreadTotal(), 0);
        // The tree lists both forums, the note over two months once.
        auto *tree = Find<QTreeWidget>(&d, QStringLiteral("trvnotes"));
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
        auto *list = Find<QTableView>(&d, QStringLiteral("lstmessages"));
        EXPECT_EQ(list->model()->rowCount(), 4);
        // The author box narrows the thread's list; the search box the forum's notes.
        auto *author = Find<QLineEdit>(&d, QStringLiteral("txtauthor"));
        author->setText(QStringLiteral("net00003"));
        Q_EMIT author->returnPressed();
        EXPECT_EQ(list->model()->rowCount(), 1);
        author->clear();
        Q_EMIT author->returnPressed();
        EXPECT_EQ(list->model()->rowCount(), 4);
        auto *search = Find<QLineEdit>(&d, QStringLiteral("txtsearch"));
        search->setText(S("雑炊"));
        // The missing index is built off the window's thread behind a wait that keeps every
        // other window from input (the main window could start a filing under the build).
        QStringList waits;
        ShownWindows shown([&](QWidget *w) {
            if (w != &d && w->isWindow() && w->windowModality() == Qt::ApplicationModal)
                waits << w->windowTitle();
        });
        Q_EMIT search->returnPressed();
        EXPECT_EQ(waits, QStringList{d.windowTitle()});
        EXPECT_TRUE(tree->topLevelItem(1)->child(0)->isHidden()); // not in TRIP's note 5
        search->setText(S("紅葉"));
        Q_EMIT search->returnPressed();
        EXPECT_FALSE(tree->topLevelItem(1)->child(0)->isHidden());
        // The first search built the missing index, and said so.
        EXPECT_EQ(env.prompter.texts(),
                  QStringList{S("検索用の索引がなかったので、ログから作りました。")});
        env.prompter.clear();
        d.accept();
    }
    EXPECT_EQ(shown, QStringList({QStringLiteral("COOK 1/0"), QStringLiteral("COOK 1/1"),
                                  QStringLiteral("COOK 1/2"), QStringLiteral("COOK 1/3"),
                                  QStringLiteral("TRIP 5/0"), QStringLiteral("TRIP 5/1"),
                                  QStringLiteral("TRIP 5/2"), QStringLiteral("TRIP 5/3")}));
    EXPECT_GT(presses, int(shown.size())); // the long one was paged through first

    // Reopened: nothing is unread; a patrol's new message is.
    AppendForumLog(env.programDir(), QStringLiteral("COOK"), S("料理の部屋"),
                   QStringLiteral("%0029705.log"),
                   {{2, 2, "net00004", "じろう", "05/02/97", "Re:春の献立", "新着"}});
    FrmreadingDialog again(env.ctx, {});
    again.show();
    EXPECT_EQ(Here(again), QStringLiteral("COOK 2/2"));
    EXPECT_EQ(again.model().unreadTotal(), 0);
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST_F(ReadingGuiTest, MarksSurviveTheWindowGoingWithoutClosing)
{
    {
        auto d = std::make_unique<FrmreadingDialog>(env.ctx, ReadingPlace{});
        d->show();
        Press(d.get(), Qt::Key_N);
        Press(d.get(), Qt::Key_N);
        EXPECT_EQ(Here(*d), QStringLiteral("COOK 1/2"));
        Press(d.get(), Qt::Key_U); // 1/2 unread again
        // The marks are written shortly after each step, not only at the close.
        for (int i = 0; i < 100 && d->model().marks().dirty(); ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        // Gone as a killed program goes: no close, no done().
    }
    FrmreadingDialog again(env.ctx, {});
    EXPECT_EQ(Here(again), QStringLiteral("COOK 1/2")); // the first unread
    // Read: 1/0, 1/1 and now 1/2 again; 1/3 and TRIP 5/0..3 are still unread.
    EXPECT_EQ(again.model().unreadTotal(), 5);
}

TEST_F(ReadingGuiTest, ASearchHitOpensAtItsMessage)
{
    MakeValidTree(env);
    DesktopForms forms;
    env.ctx.setForms(&forms);
    MainWindow window(env.ctx);
    ASSERT_TRUE(window.entry(QStringLiteral("mnuThreads"))->isEnabled());
    QString opened, text;
    WhenModal(QStringLiteral("frmsearch"), [&](QDialog *d) {
        Find<QLineEdit>(d, QStringLiteral("txtquery"))->setText(S("紅葉"));
        Click(d, "swsearch");
        auto *dialog = static_cast<FrmsearchDialog *>(d);
        for (int i = 0; i < 200 && !dialog->model().finished(); ++i)
            QApplication::processEvents();
        Find<QTableView>(d, QStringLiteral("lstresult"))->selectRow(0);
        WhenModal(QStringLiteral("frmreading"), [&](QDialog *r) {
            opened = Here(*static_cast<FrmreadingDialog *>(r));
            text = Find<QPlainTextEdit>(r, QStringLiteral("txtmessage"))->toPlainText();
            r->reject();
        });
        Click(d, "swthreads");
        d->reject();
    });
    window.entry(QStringLiteral("mnuSearch"))->trigger();
    EXPECT_EQ(opened, QStringLiteral("TRIP 5/2"));
    EXPECT_TRUE(text.contains(S("紅葉はまだ")));

    // From the menu it stands beside the main window, once however often it is asked for.
    window.entry(QStringLiteral("mnuThreads"))->trigger();
    window.entry(QStringLiteral("mnuThreads"))->trigger();
    const QList<FrmreadingDialog *> readers = window.findChildren<FrmreadingDialog *>();
    ASSERT_EQ(readers.size(), 1);
    EXPECT_TRUE(readers.first()->isVisible());
    EXPECT_FALSE(readers.first()->isModal());
    readers.first()->reject();
    env.ctx.setForms(nullptr);
}

// A patrol that files while the window is open: the new message shows unread at once, the
// reader stays where it was, and what was read stays read.
TEST_F(ReadingGuiTest, WhatAPatrolFilesWhileOpenArrivesUnreadWhereTheReaderIs)
{
    FrmreadingDialog d(env.ctx, ReadingPlace{QStringLiteral("COOK"), 1, 1});
    d.show();
    Press(&d, Qt::Key_N);
    ASSERT_EQ(Here(d), QStringLiteral("COOK 1/2"));
    const int unread = d.model().unreadTotal();
    auto *search = Find<QLineEdit>(&d, QStringLiteral("txtsearch"));
    search->setText(S("紅葉"));
    Q_EMIT search->returnPressed();
    env.prompter.clear();

    AppendForumLog(env.programDir(), QStringLiteral("COOK"), S("料理の部屋"),
                   QStringLiteral("%0029705.log"),
                   {{2, 2, "net00004", "じろう", "05/02/97", "Re:春の献立", "新着"}});
    d.storeChanged();
    EXPECT_EQ(Here(d), QStringLiteral("COOK 1/2"));
    EXPECT_EQ(d.model().unreadTotal(), unread + 1);
    const ReadingForm::Position fresh = d.model().find(QStringLiteral("COOK"), 2, 2);
    ASSERT_GE(fresh.message, 0);
    EXPECT_TRUE(d.model().forums[fresh.forum].threads[fresh.thread].messages[fresh.message].unread);
    EXPECT_FALSE(d.model().marks().isRead(QStringLiteral("COOK"), 2, 2));
    EXPECT_TRUE(d.model().marks().isRead(QStringLiteral("COOK"), 1, 2));
    // The list shows the note read before, and the search box still narrows the tree.
    auto *list = Find<QTableView>(&d, QStringLiteral("lstmessages"));
    EXPECT_EQ(list->model()->rowCount(), 4);
    EXPECT_TRUE(
        Find<QTreeWidget>(&d, QStringLiteral("trvnotes"))->topLevelItem(0)->child(0)->isHidden());
}

// The option to open after a patrol is kept in the window's own file, beside its sizes, and a
// file of the sizes alone (as written before the option) still gives them.
TEST_F(ReadingGuiTest, TheOptionToOpenAfterAPatrolIsKeptBesideTheSizes)
{
    const QString file = JoinPath(env.programDir(), QStringLiteral("nuvreadw.dat"));
    WriteAll(file, "900 600 200 700 240 360\n");
    EXPECT_EQ(ReadReadingLayout(env.programDir()).sizes,
              QList<int>({900, 600, 200, 700, 240, 360}));
    EXPECT_FALSE(ReadReadingLayout(env.programDir()).afterPatrol);
    {
        FrmreadingDialog d(env.ctx, {});
        d.show();
        Find<QCheckBox>(&d, QStringLiteral("chkafterpatrol"))->setChecked(true);
        EXPECT_TRUE(ReadReadingLayout(env.programDir()).afterPatrol); // kept at once
        d.reject();
    }
    FrmreadingDialog again(env.ctx, {});
    EXPECT_TRUE(Find<QCheckBox>(&again, QStringLiteral("chkafterpatrol"))->isChecked());
    EXPECT_EQ(ReadReadingLayout(env.programDir()).sizes.size(), 6);
}

} // namespace
} // namespace nuv

// The latest access results and the old-version migration from the main window, with the real
// progress dialogs of the split and of the registration.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>

#include "app/ui/text_list.h"
#include "desktop/ui/form_table.h"
#include "desktop/ui/main_window.h"
#include "gui_support.h"
#include "patrol/latest_results.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// Builds one forum log with a single base note. Only the code and the note number vary; the title
// is read back by the note list in the first test.
QByteArray forumLog(const QString &code, int note)
{
    return AnsiLines({QStringLiteral("ASCII net"),
                      QStringLiteral(" Note %1 談話室(%2)").arg(note).arg(code),
                      QStringLiteral("[ BASENOTE ]"), QStringLiteral("Title: 集い"),
                      QStringLiteral("Bytes: 100 Author:net00001(さくら)  Date :  Sun    "
                                     "12/10/26 21:05"),
                      QStringLiteral("本文です。"), QString(), QStringLiteral("CHAT>")});
}

class LatestResultsGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        MakeValidTree(env);
        // The real form table is installed before the window is built, and TearDown detaches it
        // again.
        env.ctx.setForms(&forms);
        WriteAll(JoinPath(env.programDir(), QStringLiteral("forum.dat")),
                 Ansi(S("\"CHAT\",\"談話室\",\"always\",\"none\",\"none\"\r\n"
                        "\"PROG\",\"プログラミング\",\"always\",\"none\",\"none\"\r\n")));
        window = std::make_unique<MainWindow>(env.ctx);
    }
    void TearDown() override { env.ctx.setForms(nullptr); }

    TestEnv env;
    DesktopForms forms;
    std::unique_ptr<MainWindow> window;
};

TEST_F(LatestResultsGuiTest, OpeningAForumFromTheToolbarAndRemovingItsLine)
{
    const QString P = env.programDir();
    const QString chatLog = JoinPath(P, QStringLiteral("CHAT/new.log"));
    WriteAll(chatLog, forumLog(QStringLiteral("CHAT"), 12));
    const QString mailLine =
        S("\"mail\",\"") + JoinPath(P, QStringLiteral("mail/new.log")) + S("\"");
    WriteAll(LatestResultList::filePath(env.ctx),
             AnsiLines({mailLine, S("\"CHAT\",\"") + chatLog + S("\"")}));
    // The note list is a stand-in that notes what the split left for it.
    QStringList notes;
    // Replaces the note list with a recorder that stores code, name, note count and the first
    // note's title as one "|"-joined string.
    forms.setOpener(Form::hypernotes, [&](AppContext &ctx, QWidget *, FormCall &) {
        const LogView &v = ctx.reader.view;
        notes << ctx.dialog.CurrentForumCode + QLatin1Char('|') + ctx.dialog.CurrentForumName +
                     QLatin1Char('|') + QString::number(v.noteCount()) + QLatin1Char('|') +
                     v.note(1).title;
    });
    // Entries and toolbar images are recomputed after the latest-results file was written; the
    // three assertions below rely on that.
    window->updateEntries();
    ASSERT_TRUE(window->image(3)->isAvailable());
    ASSERT_TRUE(window->entry(QStringLiteral("mnuUnread"))->isEnabled());
    ASSERT_TRUE(window->entry(QStringLiteral("mnuOldVersion"))->isEnabled());

    int seen = 0;
    // The forum row comes first, and the mail row's label comes from the program rather than from
    // the file.
    const QStringList rows{S("(CHAT)談話室"), S("(mail)今回受信した電子メール")};
    // The inner WhenModal is armed from inside the first handler, while the first dialog is still
    // open, so it catches the dialog's second showing after the forum is read. The test expects
    // exactly two showings.
    WhenModal(QStringLiteral("frmnewrept"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("最新のアクセス結果を参照"));
        auto *list = Find<TextList>(d, QStringLiteral("lstnewrept"));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->items(), rows);
        EXPECT_EQ(list->selectedRow(), 0);
        ASSERT_TRUE(Find<QPushButton>(d, QStringLiteral("swnewrepthelp")));
        // Shown again after the forum was read: the same rows, until 取消.
        WhenModal(QStringLiteral("frmnewrept"), [&](QDialog *again) {
            ++seen;
            EXPECT_EQ(Find<TextList>(again, QStringLiteral("lstnewrept"))->items(), rows);
            Click(again, "swnewreptcan");
        });
        Click(d, "swnewreptsel");
    });
    Q_EMIT window->image(3)->clicked();
    EXPECT_EQ(seen, 2);
    // The title keeps the space that follows "Title:" in the log.
    EXPECT_EQ(notes, QStringList{S("CHAT|談話室|1| 集い")});
    // The forum's line is gone, the mail line stays, and so do no temporary files.
    EXPECT_EQ(ReadAll(LatestResultList::filePath(env.ctx)), AnsiLines({mailLine}));
    // No files beginning with "$" are left in the program directory after the split.
    EXPECT_TRUE(QDir(P).entryList({QStringLiteral("$*")}).isEmpty());
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST_F(LatestResultsGuiTest, MigratingTwoForumsFromTheMenu)
{
    const QString P = env.programDir();
    const QString chatOld = JoinPath(P, QStringLiteral("CHAT/#26-11.log"));
    const QString progOld = JoinPath(P, QStringLiteral("PROG/#26-10.log"));
    WriteAll(chatOld, forumLog(QStringLiteral("CHAT"), 12));
    WriteAll(progOld, forumLog(QStringLiteral("PROG"), 3));
    int seen = 0;
    WhenModal(QStringLiteral("oldversion"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("旧バージョンからログを移行"));
        auto *list = Find<TextList>(d, QStringLiteral("frmlist"));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->items(), (QStringList{S("談話室(CHAT)"), S("プログラミング(PROG)")}));
        EXPECT_EQ(list->selectedRows(), QList<int>{0});
        // A click marks a second row.
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
        EXPECT_EQ(list->selectedRows(), (QList<int>{0, 1}));
        Click(d, "swok");
        EXPECT_FALSE(d->isVisible());
    });
    window->entry(QStringLiteral("mnuOldVersion"))->trigger();
    EXPECT_EQ(seen, 1);
    // Both old "#" logs are gone after migration, and PROG now has "%"-named logs.
    EXPECT_FALSE(FileExists(chatOld));
    EXPECT_FALSE(FileExists(progOld));
    EXPECT_EQ(env.prompter.texts(), QStringList{S("フォーラム登録情報の作成が完了しました。")});
    EXPECT_FALSE(
        FindFiles(JoinPath(P, QStringLiteral("PROG")), QStringLiteral("%*.log")).isEmpty());
}

} // namespace
} // namespace nuv

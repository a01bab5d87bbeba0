// The user-ID table from the main window: adding and deleting rows, and choosing the
// recipients of a mail.
#include <gtest/gtest.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>

#include "app/mail_request.h"
#include "app/ui/text_list.h"
#include "desktop/ui/form_table.h"
#include "desktop/ui/main_window.h"
#include "gui_support.h"
#include "registry/user_id_table.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// The forms are registered before the main window is built, so its menu entries open real dialogs.
// TearDown clears them from the context again.
class UserIdGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        MakeValidTree(env);
        env.ctx.setForms(&forms);
        window = std::make_unique<MainWindow>(env.ctx);
    }
    void TearDown() override { env.ctx.setForms(nullptr); }
    QString table() const { return JoinPath(env.programDir(), QStringLiteral("userid.dat")); }

    TestEnv env;
    DesktopForms forms;
    std::unique_ptr<MainWindow> window;
};

TEST_F(UserIdGuiTest, AddingAndDeletingRowsOfTheTable)
{
    // The rows are stored out of ID order. The list shows them sorted by ID, with a status word in
    // place of each stored state.
    WriteAll(table(), AnsiLines({S("\"net00003\",\"みどり\",\"nosend\""),
                                 S("\"net00001\",\"さくら\",\"RCV\"")}));
    int seen = 0;
    WhenModal(QStringLiteral("useridupdt"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("ユーザーID情報"));
        auto *list = Find<TextList>(d, QStringLiteral("userlist"));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->items(),
                  (QStringList{S("net00001(さくら) 受領済"), S("net00003(みどり) 未送信")}));
        // The profile display is there: its button is offered.
        EXPECT_TRUE(Find<QPushButton>(d, QStringLiteral("swprofile"))->isEnabled());

        // Armed before the insert click. The ID field starts as "net". A seven-character ID is
        // refused and the form stays open; eight characters are accepted.
        WhenModal(QStringLiteral("useridinsertfrm"), [&](QDialog *entry) {
            ++seen;
            EXPECT_EQ(entry->windowTitle(), S("ユーザーIDの登録"));
            auto *id = Find<QLineEdit>(entry, QStringLiteral("txtuserid"));
            EXPECT_EQ(id->text(), QStringLiteral("net"));
            id->setText(QStringLiteral("net0002")); // seven characters
            Find<QLineEdit>(entry, QStringLiteral("txtusername"))->setText(S("ひろし"));
            Find<QPushButton>(entry, QStringLiteral("swokuser"))->click();
            EXPECT_TRUE(entry->isVisible());
            id->setText(QStringLiteral("net00002"));
            Find<QPushButton>(entry, QStringLiteral("swokuser"))->click();
        });
        Find<QPushButton>(d, QStringLiteral("swinsert"))->click();
        // The new row is placed in ID order and selected.
        EXPECT_EQ(list->items(),
                  (QStringList{S("net00001(さくら) 受領済"), S("net00002(ひろし) なし"),
                               S("net00003(みどり) 未送信")}));
        EXPECT_EQ(list->selectedRow(), 1);

        // Deleting with no selection only gives the not-selected message. Deleting row 0 then
        // removes net00001.
        list->selectRow(-1);
        Find<QPushButton>(d, QStringLiteral("swdelt"))->click();
        list->selectRow(0);
        Find<QPushButton>(d, QStringLiteral("swdelt"))->click();
        EXPECT_EQ(list->items(),
                  (QStringList{S("net00002(ひろし) なし"), S("net00003(みどり) 未送信")}));
        Find<QPushButton>(d, QStringLiteral("swusercan"))->click();
    });
    window->entry(QStringLiteral("mnuUserIdTable"))->trigger();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(env.prompter.texts(),
              (QStringList{S("ユーザーIDが不正です。"), S("ユーザーIDが選択されていません。"),
                           S(" 1ユーザーを削除しました。")}));
    // The file keeps the remaining rows in their stored order and appends the new one, with status
    // "none".
    EXPECT_EQ(ReadAll(table()), AnsiLines({S("\"net00003\",\"みどり\",\"nosend\""),
                                           S("\"net00002\",\"ひろし\",\"none\"")}));
}

TEST_F(UserIdGuiTest, ChoosingRecipientsForAMailAmongManyIds)
{
    QStringList rows;
    // 30000 IDs are written in descending order, zero-padded to five digits. The selection list
    // still begins with net00001.
    for (int i = 30000; i >= 1; --i)
        rows << QStringLiteral("\"net%1\",\"h%2\",\"none\"").arg(i, 5, 10, QLatin1Char('0')).arg(i);
    WriteAll(table(), AnsiLines(rows));
    QStringList composed;
    // The composer is replaced by a recorder of the request: title, recipients and recipient name
    // joined by "|".
    forms.setOpener(Form::mailmake, [&](AppContext &ctx, QWidget *, FormCall &call) {
        const MailRequest in = InputOf<Form::mailmake>(ctx, call);
        composed << in.title + QLatin1Char('|') + in.recipients + QLatin1Char('|') +
                        in.recipientName;
    });
    // Entries are refreshed before checking that the mail entry is enabled.
    window->updateEntries();
    QAction *entry = window->entry(QStringLiteral("mnuMailMake"));
    ASSERT_TRUE(entry->isEnabled());
    WhenModal(QStringLiteral("useridsel"), [&](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), S("ユーザーIDを指定"));
        auto *list = Find<TextList>(d, QStringLiteral("userlist"));
        ASSERT_EQ(list->count(), 30000);
        EXPECT_EQ(list->item(0), S("net00001(h1) なし"));
        list->selectRow(1);
        // Row 4 is added to the selection of row 1. The recipients become "net00002 net00005 ",
        // with a trailing space, and the recipient name is h5.
        list->selectionModel()->select(list->model()->index(4, 0), QItemSelectionModel::Select);
        Find<QPushButton>(d, QStringLiteral("swusersel"))->click();
    });
    entry->trigger();
    EXPECT_EQ(composed, QStringList{S("|net00002 net00005 |h5")});

    // Cancelled, no composer.
    WhenModal(QStringLiteral("useridsel"),
              [&](QDialog *d) { Find<QPushButton>(d, QStringLiteral("swusercan"))->click(); });
    // Cancelling the selection opens no composer, so nothing more is recorded.
    entry->trigger();
    EXPECT_EQ(composed.size(), 1);
}

} // namespace
} // namespace nuv

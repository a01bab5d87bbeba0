// Forum registration, log registration, the forum settings list and the base-note choice,
// driven through their controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

#include "app/chooser_forms.h"
#include "desktop/ui/form_table.h"
#include "desktop/ui/main_window.h"
#include "forumlog/reading_split.h"
#include "forumlog/ui/log_registration_dialog.h"
#include "gui_support.h"
#include "patrol/patrol_flows.h"
#include "patrol/patrol_test_support.h"
#include "patrol/ui/base_note_choice_dialog.h"
#include "patrol/ui/forum_registration_dialog.h"
#include "patrol/ui/patrol_choice_dialog.h"
#include "registry/forum_table.h"
#include "registry/ui/forum_settings_dialog.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// Collects the display text of column 0 for every row, in model order, so a whole list can be
// compared in one expectation; an empty model gives an empty list.
QStringList Rows(QListView *view)
{
    QStringList rows;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        rows << view->model()->index(r, 0).data().toString();
    return rows;
}

// Sets the current index first and then emits clicked itself, because setCurrentIndex alone never
// emits clicked; handlers that read either the signal's index or the view's current index see the
// same row.
void ClickRow(QListView *view, int row)
{
    const QModelIndex index = view->model()->index(row, 0);
    view->setCurrentIndex(index);
    Q_EMIT view->clicked(index);
}

// Each test gets a fresh TestEnv and the working tree that start-up accepts, with the prompter
// already cleared by MakeValidTree.
class RegistrationGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The single QApplication must exist before any widget is built; App() creates it on the
        // first call only.
        App();
        MakeValidTree(env);
    }
    TestEnv env;
};

TEST_F(RegistrationGuiTest, ForumtorokuRegistersTwoForumsThenOpensTheSchedule)
{
    WriteAll(JoinPath(env.programDir(), S("frmlist.txt")),
             AnsiLines({S("\"FB\",\"Forum B\""), S("\"FA\",\"Forum A\""), S("\"FZ\",\"Zeta\"")}));
    // FR is already registered, so the "optold" view has exactly one row and the saved table must
    // keep FR ahead of the new codes.
    WriteAll(ForumTable::path(env.ctx),
             AnsiLines({S("\"FR\",\"Registered\",1,\"none\",\"none\"")}));
    InstallIndexTerminal(env, S("FA FB"));
    FormRecorder forms(env.ctx);
    int schedules = 0;
    // Counts the openings of junkaisetting; finishing the registration should open it exactly
    // once, after the completion prompt.
    forms.on(Form::junkaisetting, [&](AppContext &) { ++schedules; });

    ForumtorokuDialog d(env.ctx);
    d.show();
    EXPECT_EQ(d.windowTitle(), S("フォーラムの登録"));
    auto *offered = Find<QListView>(&d, QStringLiteral("newfrmlist"));
    auto *entries = Find<QListView>(&d, QStringLiteral("frmList"));
    auto *typed = Find<QLineEdit>(&d, QStringLiteral("txtnewfrmname"));
    ASSERT_TRUE(offered && entries && typed);
    EXPECT_TRUE(Find<QRadioButton>(&d, QStringLiteral("optnew"))->isChecked());
    EXPECT_EQ(Rows(offered), (QStringList{S("(FA)Forum A"), S("(FB)Forum B"), S("(FZ)Zeta")}));

    // Switching to the registered view swaps the offered list to the table's forums, shown as
    // name(code), and disables typing; switching back re-enables it.
    Find<QRadioButton>(&d, QStringLiteral("optold"))->click();
    EXPECT_EQ(Rows(offered), QStringList{S("Registered(FR)")});
    EXPECT_FALSE(typed->isEnabled());
    Find<QRadioButton>(&d, QStringLiteral("optnew"))->click();
    EXPECT_TRUE(typed->isEnabled());

    // Row 1 is FB; clicking it copies its text into the typed field, and swinsert then inserts
    // whatever that field holds.
    ClickRow(offered, 1);
    EXPECT_EQ(typed->text(), S("(FB)Forum B"));
    Click(&d, "swinsert");
    ClickRow(offered, 0);
    Click(&d, "swinsert");
    // The third insert repeats FA, so the dialog shows the one duplicate prompt. That this is the
    // only prompt also shows the earlier FB and FA inserts prompted nothing.
    Click(&d, "swinsert"); // twice: refused
    EXPECT_EQ(env.prompter.texts(), QStringList{S("同一のフォーラムは複数登録出来ません。")});
    // Typed text that matches no offered row is inserted verbatim, here "FQ", with no (code)
    // prefix.
    typed->setText(S("FQ"));
    Click(&d, "swinsert");
    // FA sorts before FB even though FB was inserted first, while FQ comes last.
    EXPECT_EQ(Rows(entries), (QStringList{S("(FA)Forum A"), S("(FB)Forum B"), S("FQ")}));
    // Selecting row 2 (FQ) and deleting it means FQ never reaches the saved table.
    entries->setCurrentIndex(entries->model()->index(2, 0));
    Click(&d, "swdelete");
    EXPECT_EQ(Rows(entries), (QStringList{S("(FA)Forum A"), S("(FB)Forum B")}));

    // Cleared so that the next check sees only the completion message.
    env.prompter.clear();
    Click(&d, "swend");
    EXPECT_EQ(env.prompter.texts(),
              QStringList{
                  S("フォーラムの登録が完了しました。続いてスケジュールの登録を行ってください。")});
    EXPECT_EQ(schedules, 1);
    EXPECT_FALSE(d.isVisible());
    ForumTable table;
    table.load(env.ctx);
    // The existing FR stays first and the new codes follow in list order (FA, FB); the deleted FQ
    // is absent.
    EXPECT_EQ(table.codes(), (QStringList{S("FR"), S("FA"), S("FB")}));
    // Registering forums alone leaves no nuvinit.txt in the upload directory.
    EXPECT_FALSE(FileExists(JoinPath(env.ctx.settings.uploadDir, S("nuvinit.txt"))));
    // Detaches the form table from the shared context before the local recorder is destroyed at
    // the end of the test.
    env.ctx.setForms(nullptr);
}

TEST_F(RegistrationGuiTest, FrmjunkaiListsAndDeletes)
{
    WriteAll(ForumTable::path(env.ctx), AnsiLines({S("\"FB\",\"Beta\",-3,\"none\",\"none\""),
                                                   S("\"FA\",\"Alpha\",4,\"none\",\"none\"")}));
    FrmjunkaiDialog d(env.ctx);
    d.show();
    EXPECT_EQ(d.windowTitle(), S("フォーラムの設定"));
    auto *list = Find<QListView>(&d, QStringLiteral("frmlist"));
    ASSERT_TRUE(list);
    EXPECT_EQ(Rows(list),
              (QStringList{S("(FA)Alpha1 Step 毎週巡回 "), S("(FB)Beta2 Step 毎日巡回 ")}));
    // The first row (FA) is selected when the dialog opens, so swfrmdelete works without a click.
    EXPECT_TRUE(list->selectionModel()->isSelected(list->model()->index(0, 0)));
    Click(&d, "swfrmdelete"); // the logs: yes
    EXPECT_EQ(Rows(list), QStringList{S("(FB)Beta2 Step 毎日巡回 ")});
    ForumTable table;
    table.load(env.ctx);
    EXPECT_EQ(table.codes(), QStringList{S("FB")});
    // With no selection, delete only prompts and changes neither the list nor the table.
    list->clearSelection();
    env.prompter.clear();
    Click(&d, "swfrmdelete");
    EXPECT_EQ(env.prompter.texts(), QStringList{S("フォーラムが選択されていません。")});
    Click(&d, "swfrmend");
    EXPECT_FALSE(d.isVisible());
}

TEST_F(RegistrationGuiTest, ForumsettingRegistersTheChosenLogs)
{
    const QString a = JoinPath(env.ctx.settings.logDir, S("old.log"));
    FormRecorder forms(env.ctx);
    // The file chooser is answered with one path, and frmupdate reports every file of its batch as
    // registered.
    forms.answer<Form::filesellect>(
        [&](AppContext &, const FilePatterns &) { return QStringList{a}; });
    QStringList registered;
    forms.answer<Form::frmupdate>([&](AppContext &, const LogFileBatch &batch) {
        registered << batch.files;
        RegisteredLogs done;
        done.registered = batch.files;
        return std::optional<RegisteredLogs>(done);
    });
    ForumsettingDialog d(env.ctx);
    d.show();
    EXPECT_EQ(d.windowTitle(), S("ログの登録"));
    auto *list = Find<QListView>(&d, QStringLiteral("logfilelist"));
    Click(&d, "swfrmsellectend");
    EXPECT_EQ(env.prompter.texts(),
              QStringList{S("ログ登録を行うファイルを「一覧表の追加」で指定して下さい。")});
    // swforumfilesel opens filesellect and adds the returned path to the list.
    Click(&d, "swforumfilesel");
    EXPECT_EQ(Rows(list), QStringList{a});
    // The listed files go to frmupdate as one batch, and the dialog closes once that returns a
    // value.
    Click(&d, "swfrmsellectend");
    EXPECT_EQ(registered, QStringList{a});
    EXPECT_FALSE(d.isVisible());
    env.ctx.setForms(nullptr);
}

TEST_F(RegistrationGuiTest, JunkaisetChoosesBaseNotesAndWritesTheSecondStep)
{
    WriteAll(ForumTable::path(env.ctx), AnsiLines({S("\"FC\",\"Gamma\",-1,\"none\",\"none\"")}));
    // FC.dat supplies note 9's name ("Ninth"), which the index listing in FC.ini lacks; the
    // listing itself has notes 1 and 2.
    WriteAll(JoinPath(env.programDir(), S("FC.dat")),
             AnsiLines({S("\"Gamma\",\"basemakeok\""), S("9,\"Ninth\",\"none\",\"ABC00009\"")}));
    WriteAll(JoinPath(env.ctx.settings.uploadDir, S("nuvinit.txt")), AnsiLines({S("FC,FC.ini")}));
    WriteAll(JoinPath(env.ctx.settings.logDir, S("FC.ini")),
             AnsiLines({S("[ INDEX ] Gamma(FC)"), S("Date___No_Creator_Res_Title______________"),
                        S("11/01   1 ABC00001  12 First"), S("11/01   2 ABC00002   4 Second"),
                        S("** End **"), S("")}));

    JunkaisetDialog d(env.ctx);
    d.show();
    EXPECT_EQ(d.windowTitle(), S("巡回ベースノートの指定"));
    auto *forums = Find<QComboBox>(&d, QStringLiteral("cmbforum"));
    auto *list = Find<QListView>(&d, QStringLiteral("lstbase"));
    ASSERT_TRUE(forums && list);
    EXPECT_EQ(forums->currentText(), S("(FC)Gamma"));
    EXPECT_EQ(Rows(list).size(), 2);
    list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);

    // basenoset, typed into: a number the listing lacks.
    int numbers = 0;
    // Armed before the click so that its timer fires inside the modal loop of basenoset. OK stays
    // disabled until a number is typed, and typing 9 fills in the name from FC.dat.
    WhenModal(QStringLiteral("basenoset"), [&](QDialog *w) {
        ++numbers;
        EXPECT_EQ(Find<QLabel>(w, QStringLiteral("lblforum"))->text(), S("Gamma(FC)"));
        auto *ok = Find<QPushButton>(w, QStringLiteral("swok"));
        EXPECT_FALSE(ok->isEnabled());
        Find<QLineEdit>(w, QStringLiteral("txtbaseno"))->setText(S("9"));
        EXPECT_EQ(Find<QLabel>(w, QStringLiteral("lblbasename"))->text(), S("Ninth"));
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    // The real form table is used so that basenoset opens as a real modal dialog that WhenModal
    // can find.
    DesktopForms desktop;
    env.ctx.setForms(&desktop);
    Click(&d, "swbaseset");
    EXPECT_EQ(numbers, 1);
    // The typed note is appended as a new last row and selected, so two rows are selected: note 2
    // and note 9.
    EXPECT_EQ(Rows(list).last(), S("_____ 9_____________Ninth"));
    EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), 2);

    // nuvforum.txt gets one line per selected note, in list order, and ends with "bye". Because
    // the terminal cannot start, the dialog stays open.
    Click(&d, "swaccess"); // the plan is written; this tree's terminal cannot start
    EXPECT_EQ(ReadLines(JoinPath(env.ctx.settings.uploadDir, S("nuvforum.txt"))),
              (QStringList{S(" -s  2  -e  2  -n FC,FC.log"), S(" -s  9  -e  9  -n FC,FC.log"),
                           S("bye")}));
    EXPECT_TRUE(d.isVisible());
    Click(&d, "swcan");
    EXPECT_FALSE(d.isVisible());
    // FC.jnk in the program directory holds the two selected note numbers.
    EXPECT_EQ(ReadLines(JoinPath(env.programDir(), S("FC.jnk"))),
              (QStringList{S(" 2 "), S(" 9 ")}));
    env.ctx.setForms(nullptr);
}

// The patrol choice only starts the terminal and closes, at once or at the timed start; the
// session is the flow's (RunPatrolFromMenu).
TEST_F(RegistrationGuiTest, JunkaicmntHandsTheStartedSessionOver)
{
    WriteAll(ForumTable::path(env.ctx),
             AnsiLines({S("\"FA\",\"Alpha\",1,\"none\",\"2026-12-01\"")}));
    // The terminal runs "exit 0". The starttime answer below starts it, standing in for the timed
    // start firing.
    installTerminal(env, S("exit 0"));
    FormRecorder forms(env.ctx);
    // junkaicont gets an empty opener; each pass checks it is never opened, since the session
    // belongs to the flow.
    forms.on(Form::junkaicont, {});
    forms.on(Form::starttime, [](AppContext &c) { ASSERT_TRUE(StartTerminal(c)); });
    for (const char *button : {"swaccess", "swaccesstime"}) {
        // The marker watch and the recorded openings are reset on every pass, so each button's
        // check sees only its own start.
        env.ctx.session.markerWatch.reset();
        forms.opened.clear();
        JunkaicmntDialog d(env.ctx, NoInput{});
        d.show();
        Click(&d, button);
        EXPECT_FALSE(d.isVisible()) << button;
        // A non-null marker watch is what shows that a session was started and handed over.
        EXPECT_NE(env.ctx.session.markerWatch, nullptr) << button;
        EXPECT_EQ(forms.count(Form::junkaicont), 0) << button;
    }
    // A timed start that was woken up started nothing: the choice stays open.
    forms.on(Form::starttime, {});
    // The marker watch is reset again, and starttime now starts nothing; without a started session
    // the dialog stays visible.
    env.ctx.session.markerWatch.reset();
    JunkaicmntDialog d(env.ctx, NoInput{});
    d.show();
    Click(&d, "swaccesstime");
    EXPECT_TRUE(d.isVisible());
    env.ctx.setForms(nullptr);
}

TEST_F(RegistrationGuiTest, MainWindowEntriesOpenTheRegistrationDialogs)
{
    DesktopForms forms;
    env.ctx.setForms(&forms);
    // Start-up runs before the window is built, so the enabled state of the entries reflects a
    // completed start-up over the valid tree.
    RunStartup(env.ctx);
    MainWindow window(env.ctx);
    window.show();
    for (const char *name :
         {"mnuForumReg", "mnuForumInfo", "mnuBaseSel", "mnuConnect", "mnuSchedule", "mnuJunkaiEnv"})
        EXPECT_TRUE(window.entry(QLatin1String(name))->isEnabled()) << name;
    // Log registration files through frmupdate: greyed until that form is there.
    QAction *logs = window.entry(QStringLiteral("mnuLogReg"));
    // mnuLogReg follows whether the form table has frmupdate: enabled exactly when that form is
    // present.
    EXPECT_EQ(logs->isEnabled(), forms.has(Form::frmupdate));

    const struct {
        const char *entry;
        const char *form;
    } cases[] = {
        {"mnuForumReg", "forumtoroku"}, {"mnuForumInfo", "frmjunkai"}, {"mnuBaseSel", "junkaiset"}};
    // The forum table is written after the window exists; each dialog reads it only when its entry
    // is triggered.
    WriteAll(ForumTable::path(env.ctx), AnsiLines({S("\"FA\",\"Alpha\",1,\"none\",\"none\"")}));
    for (const auto &c : cases) {
        int seen = 0;
        // Each entry arms one WhenModal that rejects the dialog, and `seen` counts that opening;
        // triggering runs the modal dialog synchronously, so the timer fires inside its loop.
        WhenModal(
            QLatin1String(c.form), [&](QDialog *w) { w->reject(); }, &seen);
        window.entry(QLatin1String(c.entry))->trigger();
        EXPECT_EQ(seen, 1) << c.entry;
    }
    env.ctx.setForms(nullptr);
}

} // namespace
} // namespace nuv

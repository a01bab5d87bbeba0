// The patrol settings with the old-log handling, driven through their controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/chooser_forms.h"
#include "gui_support.h"
#include "maintenance/ui/old_log_settings_dialog.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// The target directory exists, so cases with a good target have a directory to store; LhaAvailable
// is -1 here, while the archiver test sets 0 to take compression away.
class EnvjunkaisettingGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        MakeValidTree(env);
        env.ctx.LhaAvailable = -1;
        target = env.path(QStringLiteral("old"));
        MakeDir(target);
    }
    // Finds a control by name and records a failure naming it when there is none.
    template <typename T> T *w(QWidget *d, const char *name)
    {
        T *found = Find<T>(d, QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    TestEnv env;
    QString target;
};

TEST_F(EnvjunkaisettingGuiTest, HandlingOffStoresNothingElseAndChecksNothing)
{
    AppSettings &s = env.ctx.settings;
    s.logmoveflg = 0;
    s.junkaionce = 1;
    // The stored directory is missing, yet with the handling off no check looks at it and no
    // prompt appears.
    s.logmovedir = env.path(QStringLiteral("missing"));
    EnvjunkaisettingDialog d(env.ctx);
    d.show();
    EXPECT_EQ(d.windowTitle(), S("巡回設定"));
    EXPECT_TRUE(w<QCheckBox>(&d, "chkfrmonce")->isChecked());
    EXPECT_FALSE(w<QCheckBox>(&d, "chkfrmcmntjunkai")->isEnabled());
    EXPECT_FALSE(w<QCheckBox>(&d, "chklogmove")->isChecked());
    EXPECT_FALSE(w<QGroupBox>(&d, "frmpastlog")->isEnabled());
    EXPECT_FALSE(w<QGroupBox>(&d, "frmmvcp")->isEnabled());
    // Month items are indexed by their number of months and padded to two places; the year combo
    // starts with a dash item.
    EXPECT_EQ(w<QComboBox>(&d, "cmbmonth")->itemText(10), S("10ヶ月"));
    EXPECT_EQ(w<QComboBox>(&d, "cmbmonth")->itemText(1), S(" 1ヶ月"));
    EXPECT_EQ(w<QComboBox>(&d, "cmbyear")->itemText(0), S("  －－"));
    // The once box was stored as 1, so one click stores 0.
    w<QCheckBox>(&d, "chkfrmonce")->click();
    w<QPushButton>(&d, "swjunkaiupdate")->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(env.prompter.records.isEmpty());
    EXPECT_EQ(s.logmoveflg, 0);
    EXPECT_EQ(s.junkaionce, 0);
}

// The controls enable one another as the handling is switched on and its options chosen.
TEST_F(EnvjunkaisettingGuiTest, EnablesItsOptions)
{
    env.ctx.settings.logmoveflg = 0;
    env.ctx.settings.logmovecmp = 0;
    EnvjunkaisettingDialog d(env.ctx);
    d.show();
    // Switching the handling on enables the old-log frame, but the move and copy options wait for
    // move or copy to be chosen.
    w<QCheckBox>(&d, "chklogmove")->click();
    EXPECT_TRUE(w<QGroupBox>(&d, "frmpastlog")->isEnabled());
    EXPECT_FALSE(w<QGroupBox>(&d, "frmmvcp")->isEnabled());
    w<QRadioButton>(&d, "optmove")->click();
    EXPECT_TRUE(w<QGroupBox>(&d, "frmmvcp")->isEnabled());
    w<QRadioButton>(&d, "optdelete")->click();
    EXPECT_FALSE(w<QGroupBox>(&d, "frmmvcp")->isEnabled());
    w<QRadioButton>(&d, "optcopy")->click();
    EXPECT_TRUE(w<QGroupBox>(&d, "frmmvcp")->isEnabled());
    EXPECT_FALSE(w<QGroupBox>(&d, "frmcmp")->isEnabled());
    w<QCheckBox>(&d, "chkcmpress")->click();
    EXPECT_TRUE(w<QGroupBox>(&d, "frmcmp")->isEnabled());
    w<QCheckBox>(&d, "chkcmpress")->click();
    EXPECT_FALSE(w<QGroupBox>(&d, "frmcmp")->isEnabled());
    w<QCheckBox>(&d, "chklogmove")->click();
    EXPECT_FALSE(w<QGroupBox>(&d, "frmpastlog")->isEnabled());

    // 即時 cleared with no period chosen moves the month to " 1ヶ月".
    env.ctx.settings.logmoveflg = 2;
    env.ctx.settings.logmoveyear = 0;
    env.ctx.settings.logmovemonth = 0;
    EnvjunkaisettingDialog now(env.ctx);
    EXPECT_TRUE(w<QCheckBox>(&now, "chknow")->isChecked());
    EXPECT_TRUE(w<QRadioButton>(&now, "optdelete")->isChecked());
    w<QCheckBox>(&now, "chknow")->click();
    EXPECT_EQ(w<QComboBox>(&now, "cmbmonth")->currentText(), S(" 1ヶ月"));
}

// Each check of 登録, in its order, with the handling switched on.
TEST_F(EnvjunkaisettingGuiTest, RefusesWhatItMust)
{
    struct Case {
        int flag, year, month, cmp;
        bool tickCompressWithoutName;
        bool goodTarget;
        const char *text; // nullptr: stored
        const char *title;
    };
    // Cases run in the order the checks are made: no handling chosen, compression without a name,
    // a period while immediate, then a bad target, which only move and copy need.
    const Case cases[] = {
        {4, 1, 0, 0, false, true, "ログの扱いを移動・削除・複写の中から選んでください。",
         "NUVからの説明"},
        {2, 1, 0, 0, true, true, "圧縮時のファイル名を指定してください。", "NUVからのお願い"},
        {1, 0, 0, 0, false, true, nullptr, nullptr},
        {2, 0, 0, 0, false, true, "過去ログの指定を即時にしてあるときは、時期を入力できません。",
         "NUVからのチェック"},
        {1, 0, 3, 0, false, false, "移動・複写先のﾃﾞｨﾚｸﾄﾘ名が不適切です。", "NUVからの文句"},
        {2, 0, 3, 0, false, false, nullptr, nullptr}, // deleting needs no target
        {3, 2, 5, 2, false, true, nullptr, nullptr},
    };
    int i = 0;
    for (const Case &c : cases) {
        // SCOPED_TRACE(i++) has already advanced i, so i == 4 below is the fourth case, cases[3].
        SCOPED_TRACE(i++);
        env.prompter.clear();
        AppSettings &s = env.ctx.settings;
        s.logmoveflg = c.flag;
        s.logmoveyear = c.year;
        s.logmovemonth = c.month;
        s.logmovecmp = c.cmp;
        s.logmovedir = c.goodTarget ? target : env.path(QStringLiteral("missing"));
        EnvjunkaisettingDialog d(env.ctx);
        d.show();
        if (c.tickCompressWithoutName)
            w<QCheckBox>(&d, "chkcmpress")->click();
        if (i == 4) // stored as 即時, then a year chosen
            w<QComboBox>(&d, "cmbyear")->setCurrentIndex(1);
        w<QPushButton>(&d, "swjunkaiupdate")->click();
        // A refusal keeps the dialog open with exactly one exclamation prompt and leaves the
        // stored flag as it was.
        if (c.text) {
            EXPECT_TRUE(d.isVisible());
            ASSERT_EQ(env.prompter.records.size(), 1);
            EXPECT_EQ(env.prompter.texts().last(), S(c.text));
            EXPECT_EQ(env.prompter.records.last().title, S(c.title));
            EXPECT_EQ(env.prompter.records.last().icon, Icon::Exclamation);
            EXPECT_EQ(s.logmoveflg, c.flag);
        } else {
            EXPECT_FALSE(d.isVisible());
            EXPECT_TRUE(env.prompter.records.isEmpty());
            EXPECT_EQ(s.logmoveflg, c.flag);
            EXPECT_EQ(s.logmoveyear, c.year);
            EXPECT_EQ(s.logmovemonth, c.month);
            EXPECT_EQ(s.logmovecmp, c.cmp);
        }
    }
}

TEST_F(EnvjunkaisettingGuiTest, WithoutTheArchiverCompressionIsOff)
{
    // With no archiver the compression box is unticked and disabled even though compression was
    // stored as on, and saving stores it as off.
    env.ctx.LhaAvailable = 0;
    AppSettings &s = env.ctx.settings;
    s.logmoveflg = 2;
    s.logmoveyear = 1;
    s.logmovemonth = 0;
    s.logmovecmp = 1;
    EnvjunkaisettingDialog d(env.ctx);
    d.show();
    EXPECT_FALSE(w<QCheckBox>(&d, "chkcmpress")->isChecked());
    EXPECT_FALSE(w<QCheckBox>(&d, "chkcmpress")->isEnabled());
    EXPECT_FALSE(w<QGroupBox>(&d, "frmcmp")->isEnabled());
    EXPECT_FALSE(w<QRadioButton>(&d, "optdate")->isEnabled());
    w<QPushButton>(&d, "swjunkaiupdate")->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(s.logmovecmp, 0);
}

TEST_F(EnvjunkaisettingGuiTest, BrowsePutsTheChosenDirectory)
{
    env.ctx.settings.logmoveflg = 1;
    env.ctx.settings.logmoveyear = 1;
    // The recorder stands in for the directory form, so each browse returns what the test's answer
    // gives.
    FormRecorder forms(env.ctx);
    forms.answer<Form::dirsellect>(
        [&](AppContext &, NoInput) -> std::optional<QString> { return target + QLatin1Char('/'); });
    EnvjunkaisettingDialog d(env.ctx);
    d.show();
    w<QPushButton>(&d, "swview")->click();
    EXPECT_EQ(w<QLineEdit>(&d, "txtview")->text(), target + QLatin1Char('/'));
    // An empty answer, as from a cancel, leaves the text box as it was.
    forms.answer<Form::dirsellect>(
        [](AppContext &, NoInput) -> std::optional<QString> { return std::nullopt; });
    w<QPushButton>(&d, "swview")->click();
    EXPECT_EQ(w<QLineEdit>(&d, "txtview")->text(), target + QLatin1Char('/'));
    w<QPushButton>(&d, "swjunkaiupdate")->click();
    // The path is stored as chosen, trailing separator and all; forms are cleared after, since the
    // recorder is local to the test.
    EXPECT_EQ(env.ctx.settings.logmovedir, target + QLatin1Char('/'));
    env.ctx.setForms(nullptr);
}

} // namespace
} // namespace nuv

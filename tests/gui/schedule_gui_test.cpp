// The schedule dialog, driven through its controls.
#include <gtest/gtest.h>

#include "app/ui/text_list.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "gui_support.h"
#include "schedule/forum_schedule.h"
#include "schedule/ui/schedule_setting_dialog.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// Fixture for the schedule dialog tests: each test opens JunkaisettingDialog on env.ctx, works its
// controls, and checks both what it shows and what ReadForumScheduleRows reads back from the
// files.
class ScheduleGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        // The three forum.dat rows are code, name, schedule code, last date and next date; they
        // are written out of code order so that the tests also check the combo's sorting.
        MakeValidTree(env);
        // 2026-12-13, the pinned day, is a Sunday.
        forums({S("\"FB\",\"Beta\",0,\"\",\"\""),
                S("\"FA\",\"Alpha\",1,\"2026-12-01\",\"2026-12-13\""),
                S("\"FC\",\"Gamma\",-6,\"2026-12-07\",\"2026-12-14\"")});
    }
    // Rewrites forum.dat whole from quoted rows; an empty list leaves a forum.dat with no forums,
    // which is the second case of WithoutForumsOpensTheRegistration.
    void forums(const QStringList &rows)
    {
        WriteAll(JoinPath(env.programDir(), QStringLiteral("forum.dat")), AnsiLines(rows));
    }
    // Reads every row from the files again on each call, so it sees what the dialog has just
    // saved; an unknown code gives a default-constructed row.
    ForumScheduleRow row(const QString &code) const
    {
        QList<ForumScheduleRow> rows;
        ReadForumScheduleRows(env.ctx, rows);
        for (const ForumScheduleRow &r : rows)
            if (r.code == code)
                return r;
        return {};
    }
    // A missing widget is reported with its name as a non-fatal failure, and the caller still gets
    // null.
    template <typename T> T *w(QWidget *d, const char *name)
    {
        T *found = Find<T>(d, QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    TestEnv env;
};

TEST_F(ScheduleGuiTest, ShowsTheForumsSortedAndTheFirstOnesRule)
{
    JunkaisettingDialog d(env.ctx);
    d.show();
    EXPECT_EQ(d.windowTitle(), S("巡回設定"));
    auto *combo = w<QComboBox>(&d, "cmbforum");
    // The combo is sorted by code, so FA, the second row of forum.dat, comes first and is shown as
    // "(FA)Alpha".
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), S("(FA)Alpha"));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(env.ctx.dialog.CurrentForumCode, S("FA"));
    EXPECT_EQ(env.ctx.dialog.CurrentForumName, S("Alpha"));
    EXPECT_TRUE(w<QRadioButton>(&d, "optall")->isChecked());
    // FA's stored code of 1 comes back as the "all" method with the daily kind, under which the
    // day list is disabled.
    EXPECT_TRUE(w<QRadioButton>(&d, "optdaily")->isChecked());
    EXPECT_FALSE(w<TextList>(&d, "lstsc")->isEnabled());
    EXPECT_EQ(w<QLabel>(&d, "lblpastdate")->text(), S("2026-12-01"));
    EXPECT_EQ(w<QLabel>(&d, "lblnextdate")->text(), S("2026-12-13"));

    // FC's stored code of -6 comes back as the base method with the weekly kind, and list rows 0
    // and 1 are selected.
    combo->setCurrentIndex(2); // a two-step forum for Sunday and Monday
    EXPECT_TRUE(w<QRadioButton>(&d, "optbase")->isChecked());
    EXPECT_TRUE(w<QRadioButton>(&d, "optweekly")->isChecked());
    auto *list = w<TextList>(&d, "lstsc");
    ASSERT_EQ(list->count(), 7);
    EXPECT_EQ(list->item(0), S("毎週日曜日"));
    EXPECT_TRUE(list->isRowSelected(0));
    EXPECT_TRUE(list->isRowSelected(1));
    EXPECT_FALSE(list->isRowSelected(2));
    EXPECT_EQ(w<QLabel>(&d, "lblnextdate")->text(), S("2026-12-13"));

    // FB's code of 0 means no patrol: the "none" option is chosen, the day-rule group is disabled,
    // and no next date is shown.
    combo->setCurrentIndex(1); // not patrolled: the day rule is disabled
    EXPECT_TRUE(w<QRadioButton>(&d, "optnone")->isChecked());
    EXPECT_FALSE(w<QGroupBox>(&d, "frmsc")->isEnabled());
    EXPECT_FALSE(w<QRadioButton>(&d, "optdaily")->isChecked());
    EXPECT_TRUE(w<QLabel>(&d, "lblnextdate")->text().isEmpty());
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

// Each kind of rule chosen on the first forum and saved by "終了(&E)".
TEST_F(ScheduleGuiTest, SavesEachKindOfRule)
{
    // One rule for FA: the method radio, the kind radio, the list rows to select, and the stored
    // code and next date that are expected after saving.
    struct Case {
        const char *method;
        const char *kind; // nullptr: none chosen
        QList<int> items;
        int code;
        const char *next;
    };
    const Case cases[] = {
        {"optall", "optdaily", {}, 1, "2026-12-13"},
        {"optbase", "optdaily", {}, -1, "2026-12-13"},
        {"optall", "optweekly", {3}, 16, "2026-12-16"},       // Wednesday
        {"optbase", "optweekly", {0, 6}, -130, "2026-12-13"}, // Sunday and Saturday
        {"optall", "optmonthly", {0, 30}, 256, "2026-12-31"},
        {"optbase", "optmonthly", {4}, -256, "2027-01-05"},
        {"optnone", nullptr, {}, 0, ""},
    };
    // Each case rewrites forum.sch here and forum.dat at the end of the loop, so every case starts
    // from the same stored rules.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + (c.kind ? c.kind : "-"));
        // A forum.sch line of an earlier monthly rule stays single.
        WriteAll(JoinPath(env.programDir(), QStringLiteral("forum.sch")),
                 AnsiLines({S("FA,Alpha,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                              "0,1"),
                            S("FC,Gamma,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                              "0,0")}));
        JunkaisettingDialog d(env.ctx);
        d.show();
        // The day list is disabled under the daily kind, so rows are selected only after the
        // method and the kind have been clicked.
        w<QRadioButton>(&d, c.method)->click();
        if (c.kind)
            w<QRadioButton>(&d, c.kind)->click();
        auto *list = w<TextList>(&d, "lstsc");
        for (int i : c.items)
            list->setRowSelected(i, true);
        // The next date is worked out before saving, from the controls alone. For example, the
        // Wednesday rule moves it three days past the pinned Sunday, and "none" leaves the label
        // empty.
        EXPECT_EQ(w<QLabel>(&d, "lblnextdate")->text(), QLatin1String(c.next));
        w<QPushButton>(&d, "swok")->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(env.prompter.records.isEmpty());
        const ForumScheduleRow r = row(QStringLiteral("FA"));
        EXPECT_EQ(ScheduleCodeValue(r.scheduleCode), c.code);
        EXPECT_EQ(r.nextDate, QLatin1String(c.next));
        // Saving changes the rule and the next date, but the last date is kept as it was.
        EXPECT_EQ(r.lastDate, S("2026-12-01"));
        const QStringList sch = ReadLines(JoinPath(env.programDir(), QStringLiteral("forum.sch")));
        // For monthly rules, FA's old forum.sch line is replaced rather than added to: there are
        // still two lines, FA's comes last, and its 31 flags after the code and name are 1 exactly
        // at the chosen rows. For example, {0, 30} sets flags 0 and 30.
        if (std::abs(c.code) == 256) {
            ASSERT_EQ(sch.size(), 2);
            EXPECT_TRUE(sch.last().startsWith(S("FA,Alpha,")));
            const QStringList flags = sch.last().split(QLatin1Char(',')).mid(2);
            ASSERT_EQ(flags.size(), 31);
            for (int i = 0; i < 31; ++i)
                EXPECT_EQ(flags[i], c.items.contains(i) ? S("1") : S("0")) << i;
        }
        // The next opening shows what was saved.
        JunkaisettingDialog again(env.ctx);
        // A second dialog opened on the same files shows the saved method, kind and rows.
        EXPECT_TRUE(w<QRadioButton>(&again, c.method)->isChecked());
        if (c.kind) {
            EXPECT_TRUE(w<QRadioButton>(&again, c.kind)->isChecked());
        }
        for (int i : c.items)
            EXPECT_TRUE(w<TextList>(&again, "lstsc")->isRowSelected(i)) << i;
        // The save rewrote FA's row, so forum.dat is reset before the next case.
        forums({S("\"FB\",\"Beta\",0,\"\",\"\""),
                S("\"FA\",\"Alpha\",1,\"2026-12-01\",\"2026-12-13\""),
                S("\"FC\",\"Gamma\",-6,\"2026-12-07\",\"2026-12-14\"")});
    }
}

// A rule without a next date is not saved: silently before the first save of the dialog, with
// the complaint after it; the dialog stays and the stored rule is kept.
TEST_F(ScheduleGuiTest, RefusesARuleWithoutANextDate)
{
    JunkaisettingDialog d(env.ctx);
    d.show();
    // Weekly with no day selected gives no next date.
    w<QRadioButton>(&d, "optweekly")->click();
    EXPECT_TRUE(w<QLabel>(&d, "lblnextdate")->text().isEmpty());
    // The first refusal is silent: the dialog stays open, no message is shown, and FA keeps code
    // 1.
    w<QPushButton>(&d, "swok")->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(env.prompter.records.isEmpty());
    EXPECT_EQ(ScheduleCodeValue(row(QStringLiteral("FA")).scheduleCode), 1);

    // Going to another forum saves the weekly Friday rule of FA.
    w<TextList>(&d, "lstsc")->setRowSelected(5, true);
    // Leaving FA saves its Friday rule (row 5), whose next date is five days past the pinned
    // Sunday.
    w<QComboBox>(&d, "cmbforum")->setCurrentIndex(2);
    EXPECT_EQ(ScheduleCodeValue(row(QStringLiteral("FA")).scheduleCode), 64);
    EXPECT_EQ(row(QStringLiteral("FA")).nextDate, S("2026-12-18"));

    // Now on FC, monthly with no day gives no next date. Because a save has already happened, this
    // refusal shows the complaint, and FC keeps -6.
    w<QRadioButton>(&d, "optmonthly")->click();
    w<QPushButton>(&d, "swok")->click();
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.texts().last(),
              S("次回巡回日が算出出来ないので、このデータで登録を行う事ができません。"));
    EXPECT_EQ(env.prompter.records.last().title, S("NUVからの泣き言"));
    EXPECT_EQ(env.prompter.records.last().icon, Icon::Information);
    EXPECT_EQ(ScheduleCodeValue(row(QStringLiteral("FC")).scheduleCode), -6);
}

// Without registered forums the dialog sends the user to the forum registration and shows an
// empty, disabled choice.
TEST_F(ScheduleGuiTest, WithoutForumsOpensTheRegistration)
{
    // The recorder logs every form the dialog asks to open; the two registration openings are
    // checked at the end.
    FormRecorder recorder(env.ctx);
    recorder.on(Form::forumtoroku, nullptr);
    {
        // With no forum.dat, the notice uses the お節介 title, and the combo and method controls are
        // left empty and disabled.
        QFile::remove(JoinPath(env.programDir(), QStringLiteral("forum.dat")));
        JunkaisettingDialog d(env.ctx);
        EXPECT_EQ(
            env.prompter.texts().last(),
            S("フォーラム登録が完了していません。フォーラム登録画面に移らせていただきます。"));
        EXPECT_EQ(env.prompter.records.last().title, S("NUVのお節介"));
        EXPECT_EQ(w<QComboBox>(&d, "cmbforum")->count(), 0);
        EXPECT_FALSE(w<QGroupBox>(&d, "frmhoho")->isEnabled());
        EXPECT_FALSE(w<QRadioButton>(&d, "optall")->isEnabled());
    }
    {
        // A forum.dat with no rows gives a different notice, with the Exclamation icon.
        forums({});
        JunkaisettingDialog d(env.ctx);
        EXPECT_EQ(env.prompter.texts().last(),
                  S("登録フォーラム情報が０件です。お節介にもフォーラム登録画面に移らせていただきま"
                    "す。"));
        EXPECT_EQ(env.prompter.records.last().icon, Icon::Exclamation);
        EXPECT_FALSE(w<QGroupBox>(&d, "frmhoho")->isEnabled());
    }
    EXPECT_EQ(recorder.opened, (QList<Form>{Form::forumtoroku, Form::forumtoroku}));
    // The context's forms are cleared before the test's locals go.
    env.ctx.setForms(nullptr);
}

} // namespace
} // namespace nuv

// The calendar, the start time and the sleeping window, driven through their controls with a
// pinned clock.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "app/ui/text_list.h"
#include "gui_support.h"
#include "patrol/ui/patrol_sleep_dialog.h"
#include "schedule/ui/calendar_choice_dialog.h"
#include "schedule/ui/start_time_choice_dialog.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// Each test starts with a valid tree. at() pins env.clock to a local date and time, and the
// dialogs' displayed times follow it after each tick.
class TimedStartGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        MakeValidTree(env);
    }
    void at(int y, int mo, int d, int h, int mi, int s)
    {
        env.clock.set(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
    }
    TestEnv env;
};

TEST_F(TimedStartGuiTest, CalendarStepsMonthsAndRefusesWhatItMust)
{
    // Opened on 30 March 1997; the day passed in becomes the selected cell.
    ScheduleshowDialog d(env.ctx, QDate(1997, 3, 30));
    d.show();
    EXPECT_EQ(d.windowTitle(), S("巡回カレンダーの参照"));
    auto *caption = Find<QLabel>(&d, QStringLiteral("lblcal"));
    auto *grid = Find<QTableWidget>(&d, QStringLiteral("grdcal"));
    ASSERT_TRUE(caption && grid);
    EXPECT_EQ(caption->text(), S(" 1997年 3月"));
    EXPECT_EQ(grid->item(0, 0)->text(), S("日曜"));
    EXPECT_EQ(grid->item(0, 6)->text(), S("土曜"));
    // March 1997 begins on a Saturday and fills six rows; the 30th is selected.
    EXPECT_EQ(grid->item(1, 6)->text(), S("1"));
    EXPECT_EQ(grid->item(6, 1)->text(), S("31"));
    EXPECT_EQ(d.model().selectedDay, 30);
    // The 30th is (6 + 29) = 35, giving row 6 and column 0.
    EXPECT_EQ(grid->currentRow(), 6);
    EXPECT_EQ(grid->currentColumn(), 0);

    auto click = [&](const char *name) { Find<QPushButton>(&d, QLatin1String(name))->click(); };
    click("swfuturemonth"); // April, day 1 selected: in the future
    EXPECT_EQ(caption->text(), S(" 1997年 4月"));
    EXPECT_EQ(d.model().selectedDay, 1);
    // The end button refuses the future date: the dialog stays open and a message is shown.
    click("swscheduleend");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(env.prompter.texts().last(), S("未来日付の指定はできません。"));
    EXPECT_EQ(env.prompter.records.last().title, S("NUVからの指摘"));

    // Four steps back from April pass March, February and January and wrap into the previous year.
    for (int i = 0; i < 4; ++i)
        click("swpastmonth"); // December of the year before
    EXPECT_EQ(caption->text(), S(" 1996年 12月"));
    click("swfuturemonth");
    EXPECT_EQ(caption->text(), S(" 1997年 1月"));

    // January's 31st falls at (3 + 30) = 33, that is, row 5. So row 6 holds no day, and selecting
    // it resets selectedDay to 0.
    grid->setCurrentCell(6, 6); // an empty cell forgets the selection
    EXPECT_EQ(d.model().selectedDay, 0);
    click("swscheduleend");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(env.prompter.texts().last(), S("日付が指定されていません"));

    // (3 − 1) × 7 + 3 − 3 + 1 = 15.
    grid->setCurrentCell(3, 3); // January 1997 begins on a Wednesday: the 15th
    EXPECT_EQ(d.model().selectedDay, 15);
    click("swscheduleend");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.formResult(), QDate(1997, 1, 15));

    ScheduleshowDialog again(env.ctx, QDate(1997, 3, 30));
    again.show();
    // Help closes the dialog without a result.
    Find<QPushButton>(&again, QStringLiteral("swschedulehelp"))->click();
    EXPECT_FALSE(again.isVisible());
    EXPECT_FALSE(again.formResult());
}

TEST_F(TimedStartGuiTest, CalendarMarksTheMonthsPatrols)
{
    // The clock is pinned to 12 March, so the next patrol is searched from that day.
    at(1997, 3, 12, 10, 0, 0);
    WriteAll(JoinPath(env.programDir(), QStringLiteral("forum.dat")),
             AnsiLines({QStringLiteral("\"WEEK\",\"Mon+Fri\",-68,\"none\",\"1997-03-14\"")}));
    ScheduleshowDialog d(env.ctx, QDate(1997, 3, 12));
    d.show();
    auto *grid = Find<QTableWidget>(&d, QStringLiteral("grdcal"));
    auto *next = Find<QLabel>(&d, QStringLiteral("lblnextpatrol"));
    auto *list = Find<TextList>(&d, QStringLiteral("lstpatrols"));
    ASSERT_TRUE(grid && next && list);
    // March 1997 begins on a Saturday: the 14th is row 3, Friday.
    EXPECT_EQ(grid->item(3, 5)->text(), S("14●"));
    // A patrol day gets a ● after the number, and its tooltip names the forum code and title. The
    // 13th has no mark.
    EXPECT_EQ(grid->item(3, 5)->toolTip(), S("(WEEK)Mon+Fri［２段階］"));
    EXPECT_EQ(grid->item(3, 4)->text(), S("13"));
    EXPECT_EQ(next->text(), S("次の巡回: 1997年3月14日(金)"));
    EXPECT_EQ(list->items().first(), S("3月14日(金) (WEEK)Mon+Fri［２段階］"));
    EXPECT_EQ(list->count(), 6);
    Find<QPushButton>(&d, QStringLiteral("swfuturemonth"))->click();
    EXPECT_EQ(list->items().first(), S("4月4日(金) (WEEK)Mon+Fri［２段階］"));
    // The next-patrol label follows the clock, not the month on show, so it stays on 14 March
    // after stepping to April.
    EXPECT_EQ(next->text(), S("次の巡回: 1997年3月14日(金)"));
}

TEST_F(TimedStartGuiTest, StartTimeOffersFutureTimesAndRefusesThePast)
{
    // At 10:02:30 the first offered time is 10:05:00, the next five-minute mark. 288 entries is 24
    // × 60 / 5, from 00:00:00 to 23:55:00.
    at(2026, 12, 13, 10, 2, 30);
    FormRecorder forms(env.ctx);
    QList<QDateTime> sleeps;
    // The sleep form is answered by recording its start time instead of opening the dialog.
    forms.answer<Form::junkaisleep>([&](AppContext &, const QDateTime &start) {
        sleeps << start;
        return std::nullopt;
    });
    {
        StarttimeDialog d(env.ctx, NoInput{});
        d.show();
        EXPECT_EQ(d.windowTitle(), S("起動時刻設定"));
        auto *dates = Find<QComboBox>(&d, QStringLiteral("cmbdate"));
        auto *times = Find<QComboBox>(&d, QStringLiteral("cmbtime"));
        EXPECT_EQ(dates->count(), 4);
        EXPECT_EQ(dates->currentText(), S("2026-12-13"));
        EXPECT_EQ(times->count(), 288);
        EXPECT_EQ(times->currentText(), S("10:05:00"));
        EXPECT_FALSE(dates->isEditable());
        EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("captime"))->text(), S("10:02:30"));

        // 10:00:00 today is already past. OK shows the message, keeps the dialog open and opens no
        // sleep form.
        times->setCurrentIndex(times->findText(S("10:00:00"))); // already past
        Find<QPushButton>(&d, QStringLiteral("swok"))->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(env.prompter.texts().last(), S("未来日付しか許されません。"));
        EXPECT_EQ(env.prompter.records.last().title, S("NUVからの説明"));
        EXPECT_TRUE(forms.opened.isEmpty());

        at(2026, 12, 13, 10, 3, 0);
        // tick re-reads the pinned clock and refreshes the time caption.
        d.tick();
        EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("captime"))->text(), S("10:03:00"));

        // Index 1 is the next day. The sleep form then opens once with 14 December 10:00, and that
        // time becomes the dialog's result.
        dates->setCurrentIndex(1); // tomorrow at 10:00:00 is in the future
        Find<QPushButton>(&d, QStringLiteral("swok"))->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(forms.opened, QList<Form>{Form::junkaisleep});
        const QDateTime start(QDate(2026, 12, 14), QTime(10, 0));
        EXPECT_EQ(sleeps, QList<QDateTime>{start});
        EXPECT_EQ(d.formResult(), start);
    }
    { // After 23:55:00 no time is offered, and no start is accepted without one.
        at(2026, 12, 13, 23, 57, 0);
        // Clearing the prompter leaves exactly the two refusals below to compare.
        env.prompter.clear();
        StarttimeDialog d(env.ctx, NoInput{});
        d.show();
        // At 23:57 no five-minute mark remains today, so nothing is selected. OK is refused for
        // both today and tomorrow.
        EXPECT_EQ(Find<QComboBox>(&d, QStringLiteral("cmbtime"))->currentIndex(), -1);
        for (int day : {0, 1}) {
            Find<QComboBox>(&d, QStringLiteral("cmbdate"))->setCurrentIndex(day);
            Find<QPushButton>(&d, QStringLiteral("swok"))->click();
            EXPECT_TRUE(d.isVisible()) << day;
        }
        EXPECT_EQ(env.prompter.texts(), QStringList(2, S("未来日付しか許されません。")));
    }
    // Clears the context's forms before the recorder, a local of this test, is destroyed.
    env.ctx.setForms(nullptr);
}

class SleepGuiTest : public TimedStartGuiTest
{
protected:
    const QDateTime kStart{QDate(2026, 12, 15), QTime(9, 0)};
    void SetUp() override
    {
        TimedStartGuiTest::SetUp();
        // From 13 December 10:00 to kStart, 15 December 09:00, is 47 hours, shown as "1日
        // 23:00:00".
        at(2026, 12, 13, 10, 0, 0);
    }
    const QDateTime start{QDate(2026, 12, 15), QTime(9, 0, 0)};
};

TEST_F(SleepGuiTest, CountsDownAndIsWokenWithoutStartingAnything)
{
    JunkaisleepDialog d(env.ctx, kStart);
    d.show();
    EXPECT_EQ(d.windowTitle(), S("ぐーぐーぐーぐー"));
    EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("lblsleep"))->text(),
              S("　NUV Kirmoは冬眠中です。　私を起こしたい時は、右のｽｲｯﾁを押して下さい。"));
    auto *left = Find<QLabel>(&d, QStringLiteral("lbllasttime"));
    EXPECT_EQ(left->text(), S("1日 23:00:00"));
    at(2026, 12, 13, 10, 0, 1);
    d.tick();
    EXPECT_EQ(left->text(), S("1日 22:59:59"));
    // Under one day remains, so the day part is left out.
    at(2026, 12, 14, 9, 59, 59);
    d.tick();
    EXPECT_EQ(left->text(), S("23:00:01"));

    // Waking closes the dialog with no result. A later tick past the start time starts nothing and
    // shows no message.
    Find<QPushButton>(&d, QStringLiteral("swgetup"))->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.formResult());
    EXPECT_FALSE(d.model().started);
    at(2026, 12, 16, 0, 0, 0);
    d.tick();
    EXPECT_FALSE(d.model().started);
    EXPECT_TRUE(env.prompter.records.isEmpty()); // no terminal was tried
}

// The patrol starts in the first second after the start time, or at the first look after it
// when the machine slept past it, and only once. The terminal here cannot start, so the try
// shows as its failure message.
TEST_F(SleepGuiTest, StartsOnceWhenTheTimeHasCome)
{
    const char *const failure =
        "既に秀termが起動しているか、秀termのホスト名がnuvasciiで登録されていません。";
    struct Case {
        int day, hour, minute, second;
        bool starts;
    };
    const Case cases[] = {
        {15, 9, 0, 0, false}, // at the start time itself: not yet
        {15, 9, 0, 1, true},  // the first second after it
        {16, 3, 0, 0, true},  // the machine slept through
    };
    for (const Case &c : cases) {
        // Packs the case into one traced number, for example 15 × 1000000 + 9 × 10000 + 0 + 1 =
        // 15090001.
        SCOPED_TRACE(c.day * 1000000 + c.hour * 10000 + c.minute * 100 + c.second);
        env.prompter.clear();
        // Each case builds its dialog before the start time, then jumps the clock.
        at(2026, 12, 13, 10, 0, 0);
        JunkaisleepDialog d(env.ctx, kStart);
        d.show();
        at(2026, 12, c.day, c.hour, c.minute, c.second);
        d.tick();
        // The second tick shows the start happens only once: the expected prompter texts hold a
        // single failure message.
        d.tick();
        EXPECT_EQ(d.model().started, c.starts);
        // A started patrol closes the sleeping window.
        EXPECT_EQ(d.isVisible(), !c.starts);
        EXPECT_EQ(env.prompter.texts(), c.starts ? QStringList{S(failure)} : QStringList{});
    }
}

} // namespace
} // namespace nuv

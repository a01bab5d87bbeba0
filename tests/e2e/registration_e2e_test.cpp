// A forum of the demo service registered through the registration dialog's session against the
// terminal stand-in, given a daily schedule, and fetched by the next headless patrol.
#include <QDateTime>

#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/settings.h"
#include "e2e/demo_fixture.h"
#include "patrol/forum_registration.h"
#include "patrol/patrol_plan.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "registry/forum_table.h"
#include "schedule/schedule_setting.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

namespace nuv::e2e
{
namespace
{

using nuv::test::FormRecorder;
using nuv::test::S;

// The stand-in finds its settings through WINDIR, as the program does; the session started from
// this process inherits these values.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

TEST(Registration, ARegisteredForumWithADailyScheduleIsFetchedByTheNextPatrol)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const ScopedEnv windows("WINDIR", demo.windows().toLocal8Bit());
    const ScopedEnv now("HIDETERM_NOW", kServiceNow.toUtf8());
    const ScopedEnv quiet("HIDETERM_QUIET", "1");
    const ScopedEnv noFault("HIDETERM_FAULT", "none");

    ScriptedPrompter prompter;
    FixedClock clock(QDateTime::currentDateTime());
    AppContext ctx(prompter, clock);
    ctx.WindowsDir = demo.windows();
    ASSERT_TRUE(LoadSettings(ctx));
    prompter.clear();
    FormRecorder forms(ctx);
    int schedules = 0;
    forms.on(Form::junkaisetting, [&](AppContext &) { ++schedules; });

    // haiku from the shipped list, and a code the service does not know.
    ForumRegistration reg(ctx);
    reg.open();
    const qsizetype haiku = reg.offered.indexOf(S("(haiku)俳句の庭"));
    ASSERT_GE(haiku, 0) << reg.offered.join(u'|').toStdString();
    reg.pick(static_cast<int>(haiku));
    ASSERT_GE(reg.add(reg.typed), 0);
    ASSERT_GE(reg.add(S("nosuch")), 0);
    WaitOptions wait;
    wait.timeoutSeconds = 60;
    EXPECT_FALSE(reg.connect(wait));
    EXPECT_EQ(prompter.texts(), QStringList{S(" 2のフォーラムのうち、 1が登録できませんでした。"
                                              "再度ASCII netに接続してください。")});
    EXPECT_EQ(reg.entries, QStringList{S("nosuch")});
    ForumTable table;
    ASSERT_TRUE(table.load(ctx));
    const qsizetype row = table.indexOf(S("haiku"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(table.rows[row].name, S("俳句の庭"));
    EXPECT_EQ(table.rows[row].schedule, S("0"));
    EXPECT_GT(Records(demo.program(QStringLiteral("haiku.dat"))).size(), 1); // its index rows

    // Registered but not patrolled until it has a schedule: daily, one step.
    EXPECT_FALSE(PatrolForumTexts(CollectDueForums(ctx).oneStep).contains(S("(haiku)俳句の庭")));
    ScheduleSetting schedule(ctx);
    ASSERT_TRUE(schedule.open());
    const qsizetype shown = schedule.forums.indexOf(S("(haiku)俳句の庭"));
    ASSERT_GE(shown, 0);
    schedule.selectForum(static_cast<int>(shown));
    schedule.chooseMethod(AccessMethod::OneStep);
    schedule.chooseKind(DayKind::Daily);
    ASSERT_TRUE(schedule.finish()) << prompter.texts().join(u'|').toStdString();
    EXPECT_TRUE(PatrolForumTexts(CollectDueForums(ctx).oneStep).contains(S("(haiku)俳句の庭")));

    const PatrolRun run = demo.patrol();
    ASSERT_EQ(run.exitCode, 0) << run.err.join(u'\n').toStdString();
    EXPECT_FALSE(MonthlyLogs(demo.program(QStringLiteral("haiku"))).isEmpty());
    ASSERT_TRUE(table.load(ctx));
    EXPECT_EQ(table.rows[table.indexOf(S("haiku"))].lastDate, Today());
}

} // namespace
} // namespace nuv::e2e

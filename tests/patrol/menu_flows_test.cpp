// The flows behind the main window's patrol and latest-results entries, through the form
// recorder.
#include <gtest/gtest.h>

#include "patrol/latest_results.h"
#include "patrol/session.h"
#include "platform/paths.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// frmnewrept closed by other means `times - 1` times, then cancelled.
void LatestResultsClosedAfter(FormRecorder &forms, int times)
{
    forms.on(Form::frmnewrept, [&forms, times](AppContext &c) {
        c.dialog.StatusFlag = forms.count(Form::frmnewrept) >= times ? 1 : 0;
    });
}

} // namespace

TEST(MenuFlows, PatrolFromTheMenuChecksTheDirectoriesThenShowsTheLatestResults)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    // junkaicmnt cancelled leaves StatusFlag 1; the latest results still open, from 0.
    forms.on(Form::junkaicmnt, [](AppContext &c) { c.dialog.StatusFlag = 1; });
    LatestResultsClosedAfter(forms, 2);

    RunPatrolFromMenu(env.ctx); // no terminal in the terminal directory
    EXPECT_TRUE(forms.opened.isEmpty());
    EXPECT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの問題提示"));

    WriteAll(TerminalProgramPath(env.ctx.settings), "x");
    RunPatrolFromMenu(env.ctx);
    EXPECT_EQ(forms.opened, (QStringList{S("junkaicmnt"), S("frmnewrept"), S("frmnewrept")}));
}

TEST(MenuFlows, UnreadResultsAreCheckedBeforeTheLoop)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    LatestResultsClosedAfter(forms, 3);
    const QString list = LatestResultList::filePath(env.ctx);
    struct Case {
        const char *content; // nullptr: no file
        const char *message;
        int openings;
    };
    const Case cases[] = {
        {nullptr, "最新のｱｸｾｽ情報ﾌｧｲﾙが存在しませんでした。", 0},
        {"", "最新のｱｸｾｽ結果が存在しませんでした。", 0},
        {"\"FCOMP\",\"x\"\r\n", nullptr, 3},
    };
    for (const Case &c : cases) {
        RemoveFile(list);
        if (c.content)
            WriteAll(list, c.content);
        env.prompter.clear();
        forms.opened.clear();
        env.ctx.dialog.StatusFlag = 1; // left by an earlier dialog: the loop starts afresh
        ShowUnreadResults(env.ctx);
        EXPECT_EQ(forms.count(Form::frmnewrept), c.openings);
        if (c.message) {
            ASSERT_EQ(env.prompter.records.size(), 1);
            EXPECT_EQ(env.prompter.records[0].text, S(c.message));
            EXPECT_EQ(env.prompter.records[0].title, S("NUVからの問題提議"));
            EXPECT_EQ(env.prompter.records[0].icon, Icon::Exclamation);
        } else {
            EXPECT_TRUE(env.prompter.records.isEmpty());
        }
    }
}

TEST(MenuFlows, NoLatestResultsFormMeansNoLoop)
{
    TestEnv env;
    ShowLatestResults(env.ctx); // the context's default forms have none: returns at once
    EXPECT_EQ(env.ctx.dialog.StatusFlag, 0);
}

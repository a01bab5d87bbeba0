// The flows behind the main window's patrol and latest-results entries, through the form
// recorder.
#include <gtest/gtest.h>

#include "patrol/latest_results.h"
#include "patrol/latest_results_choice.h"
#include "patrol/patrol_choice.h"
#include "patrol/patrol_flows.h"
#include "patrol/patrol_test_support.h"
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
    forms.answer<Form::frmnewrept>([&forms, times](AppContext &, NoInput) {
        return std::optional(forms.count(Form::frmnewrept) >= times ? LatestResultsEnd::Left
                                                                    : LatestResultsEnd::Closed);
    });
}

} // namespace

TEST(MenuFlows, PatrolFromTheMenuChecksTheDirectoriesThenShowsTheLatestResults)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    // junkaicmnt closed without a start: the latest results follow.
    forms.answer<Form::junkaicmnt>([](AppContext &, NoInput) { return std::optional(Done{}); });
    LatestResultsClosedAfter(forms, 2);

    RunPatrolFromMenu(env.ctx); // no terminal in the terminal directory
    EXPECT_TRUE(forms.opened.isEmpty());
    EXPECT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの問題提示"));

    WriteAll(TerminalProgramPath(env.ctx.settings), "x");
    RunPatrolFromMenu(env.ctx);
    EXPECT_EQ(forms.opened, (QList<Form>{Form::junkaicmnt, Form::frmnewrept, Form::frmnewrept}));

    // Cancelled: no results.
    forms.opened.clear();
    forms.answer<Form::junkaicmnt>([](AppContext &, NoInput) { return std::optional<Done>(); });
    RunPatrolFromMenu(env.ctx);
    EXPECT_EQ(forms.opened, QList<Form>{Form::junkaicmnt});
}

TEST(MenuFlows, TheSessionADialogStartedRunsAfterItHasClosed)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    installTerminal(env, S("exit 0"));
    MakeDir(env.ctx.settings.uploadDir);
    const QString requests = JoinPath(env.ctx.settings.uploadDir, S("nuvinit.txt"));
    // What junkaicmnt, its timed start or junkaiset do when they start the terminal: they only
    // start it and close.
    auto starts = [](AppContext &c) { ASSERT_TRUE(StartTerminal(c)); };
    bool openedDuringSession = false;
    forms.answer<Form::junkaicont>([&](AppContext &c, SessionWindowWork) {
        // The progress window finds the watch the start armed, and no dialog is open below it.
        openedDuringSession = c.session.markerWatch != nullptr;
        c.session.markerWatch.reset();
        return std::optional(SessionEnd{WaitResult::Finished, true});
    });
    LatestResultsClosedAfter(forms, 1);

    const struct {
        bool junkaicmntStarts;
        bool indexed;         // the session left nuvinit.txt
        bool junkaisetStarts; // the base-note choice started the second session
        QList<Form> opened;
    } cases[] = {
        {false, false, false, {Form::junkaicmnt, Form::frmnewrept}},
        {true, false, false, {Form::junkaicmnt, Form::junkaicont, Form::frmnewrept}},
        {true,
         true,
         false,
         {Form::junkaicmnt, Form::junkaicont, Form::junkaiset, Form::frmnewrept}},
        {true,
         true,
         true,
         {Form::junkaicmnt, Form::junkaicont, Form::junkaiset, Form::junkaicont, Form::frmnewrept}},
    };
    for (const auto &c : cases) {
        forms.opened.clear();
        RemoveFile(requests);
        forms.answer<Form::junkaicmnt>([&](AppContext &ctx, NoInput) {
            if (c.junkaicmntStarts) {
                starts(ctx);
                if (c.indexed)
                    WriteAll(requests, "FC,FC.ini\r\n");
            }
            return std::optional(Done{});
        });
        forms.on(Form::junkaiset, [&](AppContext &ctx) {
            RemoveFile(requests); // the second step's plan replaces the requests
            if (c.junkaisetStarts)
                starts(ctx);
        });
        RunPatrolFromMenu(env.ctx);
        EXPECT_EQ(forms.opened, c.opened);
        EXPECT_EQ(openedDuringSession, c.junkaicmntStarts);
        EXPECT_EQ(env.ctx.session.markerWatch, nullptr);
        openedDuringSession = false;
    }

    // From the menu entry: junkaiset alone, then the session it started.
    forms.on(Form::junkaiset, starts);
    forms.opened.clear();
    ChooseBaseNotesFromMenu(env.ctx);
    EXPECT_EQ(forms.opened, (QList<Form>{Form::junkaiset, Form::junkaicont}));
    // A terminal started earlier by someone else (and never waited for) is not taken for one
    // the dialog started.
    forms.opened.clear();
    forms.on(Form::junkaiset, {});
    ASSERT_TRUE(StartTerminal(env.ctx));
    ChooseBaseNotesFromMenu(env.ctx);
    EXPECT_EQ(forms.opened, QList<Form>{Form::junkaiset});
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
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

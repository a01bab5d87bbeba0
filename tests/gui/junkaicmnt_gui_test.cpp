// This patrol's content, driven through its controls.
#include <gtest/gtest.h>

#include <QListView>
#include <QPushButton>

#include "gui_support.h"
#include "patrol/ui/patrol_choice_dialog.h"
#include "registry/forum_choice.h"
#include "registry/forum_table.h"
#include "schedule/calendar_choice.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

class JunkaicmntGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        MakeValidTree(env);
        WriteAll(JoinPath(env.programDir(), QStringLiteral("forum.dat")),
                 AnsiLines({S("\"FB\",\"Beta\",1,\"none\",\"2026-12-13\""),
                            S("\"FA\",\"Alpha\",1,\"none\",\"2026-12-01\""),
                            S("\"FC\",\"Gamma\",-2,\"none\",\"2026-12-13\""),
                            S("\"FD\",\"Delta\",0,\"none\",\"2026-12-01\"")}));
    }
    // Reads a file from the upload directory as lines, for comparing the written plan files.
    QStringList upload(const char *name) const
    {
        return ReadLines(JoinPath(env.ctx.settings.uploadDir, QLatin1String(name)));
    }
    TestEnv env;
};

TEST_F(JunkaicmntGuiTest, WritesThePlanInListOrderWithAnUnreadDate)
{
    FormRecorder forms(env.ctx);
    // Stands in for the schedule form: it checks the latest date it is given and answers 1
    // December 2026, which appears as <12/01/26> on the chosen row.
    forms.answer<Form::scheduleshow>([](AppContext &, const QDate &latest) {
        EXPECT_EQ(latest.year(), 2026);
        return QDate(2026, 12, 1);
    });
    // Stands in for the forum chooser and always returns FE, so a second add is a duplicate.
    forms.answer<Form::FRMSET>([](AppContext &, NoInput) {
        return ForumRef{S("FE"), S("Epsilon")};
    });
    JunkaicmntDialog d(env.ctx, NoInput{});
    d.show();
    EXPECT_EQ(d.windowTitle(), S("今回巡回する内容"));
    auto *forumsView = Find<QListView>(&d, QStringLiteral("lstforum"));
    auto *baseView = Find<QListView>(&d, QStringLiteral("lstbasenote"));
    ASSERT_TRUE(forumsView && baseView);
    auto texts = [](QListView *v) {
        QStringList t;
        for (int r = 0; r < v->model()->rowCount(); ++r)
            t << v->model()->index(r, 0).data().toString();
        return t;
    };
    EXPECT_EQ(texts(forumsView), (QStringList{S("(FA)Alpha"), S("(FB)Beta")}));
    EXPECT_EQ(texts(baseView), QStringList{S("(FC)Gamma")});

    auto click = [&](const char *name) { Find<QPushButton>(&d, QLatin1String(name))->click(); };
    // FB (row 1) is made current, so swdatefrm attaches the chosen date to FB and swaddfrm appends
    // FE.
    forumsView->setCurrentIndex(forumsView->model()->index(1, 0));
    click("swdatefrm");
    click("swaddfrm");
    EXPECT_EQ(texts(forumsView),
              (QStringList{S("(FA)Alpha"), S("(FB)Beta<12/01/26>"), S("(FE)Epsilon")}));
    click("swaddfrm"); // already listed
    EXPECT_EQ(env.prompter.texts().last(), S("このフォーラムは既に巡回指定されています。"));
    // Choosing mail disables its own button, and the plan then also writes rcvchk.txt.
    click("swmail");
    EXPECT_FALSE(Find<QPushButton>(&d, QStringLiteral("swmail"))->isEnabled());

    env.prompter.clear();
    click("swaccess"); // the plan is written; this tree's terminal cannot start
    // nuvforum.txt keeps the list order, with FB's date written as an -o option; the base-note
    // forum FC goes to nuvinit.txt with a .ini file instead.
    EXPECT_EQ(upload("nuvforum.txt"),
              (QStringList{S("FA,") + ForumFileBase(env.ctx, S("FA")) + S(".log"),
                           S("-o \"12/01/26\" FB,") + ForumFileBase(env.ctx, S("FB")) + S(".log"),
                           S("FE,") + ForumFileBase(env.ctx, S("FE")) + S(".log"), S("bye")}));
    EXPECT_EQ(upload("nuvinit.txt"),
              QStringList{S("FC,") + ForumFileBase(env.ctx, S("FC")) + S(".ini")});
    EXPECT_EQ(upload("rcvchk.txt"), QStringList{S("メール開封確認")});
    EXPECT_EQ(env.prompter.texts(),
              QStringList{S(
                  "既に秀termが起動しているか、秀termのホスト名がnuvasciiで登録されていません。")});
    EXPECT_TRUE(d.isVisible());

    click("swcan");
    EXPECT_FALSE(d.isVisible());
    // Cancelling closes the dialog with a false form result, even though the plan files were
    // written.
    EXPECT_FALSE(d.formResult());
    env.ctx.setForms(nullptr);
}

} // namespace
} // namespace nuv

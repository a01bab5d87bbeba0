// The base-note choice (junkaiset) and the number dialog (basenoset) without their windows.
#include <gtest/gtest.h>

#include "patrol/base_note_choice.h"
#include "patrol/patrol_test_support.h"
#include "platform/line_file.h"
#include "support/print_qstring.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// An index capture of forum FC: a header, a column line, three notes out of number order, an end
// marker and a trailing blank line.
const QStringList kListing{S("[ INDEX ] Gamma(FC)"),
                           S("Date___No_Creator_Res_Title______________"),
                           S("11/02   3 ABC00003   0 Third"),
                           S("11/01   1 ABC00001  12 First"),
                           S("11/01   2 ABC00002   4 Second"),
                           S("** End **"),
                           S("")};

struct ChoiceEnv {
    ChoiceEnv()
    {
        writeForumTable(env, {S("\"FC\",\"Gamma\",-1,\"none\",\"2026-12-13\""),
                              S("\"FE\",\"Epsilon\",-1,\"none\",\"2026-12-13\"")});
        WriteAll(programFile(env, "FC.dat"), AnsiLines({S("\"Gamma\",\"basemakeok\""),
                                                        S("7,\"Seventh\",\"none\",\"ABC00007\"")}));
        WriteAll(JoinPath(env.ctx.settings.uploadDir, S("nuvinit.txt")),
                 AnsiLines({S("FE,FE.ini"), S("FC,FC.ini"), S("FD,FD.ini")}));
        WriteAll(JoinPath(env.ctx.settings.logDir, S("FC.ini")), AnsiLines(kListing));
        QStringList other = kListing;
        other[0] = S("[ INDEX ] Epsilon(FE)");
        WriteAll(JoinPath(env.ctx.settings.logDir, S("FE.ini")), AnsiLines(other));
        WriteAll(programFile(env, "FC.jnk"), Ansi(S(" 2 \r\n")));
    }
    TestEnv env;
};

} // namespace

TEST(BaseNoteSelection, ChoosesBaseNotesPerForumAndWritesTheSecondStep)
{
    ChoiceEnv c;
    TestEnv &env = c.env;
    FormRecorder forms(env.ctx);
    forms.answer<Form::basenoset>([](AppContext &, const QString &code) {
        EXPECT_EQ(code, S("FC"));
        return std::optional<qint64>(7);
    });

    BaseNoteSelection choice(env.ctx);
    choice.load();
    // FD's index never arrived: not offered.
    EXPECT_EQ(choice.forumItems(), (QStringList{S("(FC)Gamma"), S("(FE)Epsilon")}));
    // The first forum offered becomes current. Its rows are sorted by note number 1, 2, 3 whatever
    // the listing order, and row 1 (note 2) is preselected because FC.jnk lists 2.
    EXPECT_EQ(choice.current, S("FC"));
    EXPECT_EQ(choice.items(),
              (QStringList{S("11/01   1 ABC00001  12 First"), S("11/01   2 ABC00002   4 Second"),
                           S("11/02   3 ABC00003   0 Third")}));
    EXPECT_EQ(choice.selected, (QList<bool>{false, true, false}));

    // Row 2 is note 3.
    choice.setSelected(2, true);
    // A number the listing lacks comes in as a typed item with its title from FC.dat.
    const int row = choice.chooseNumber();
    ASSERT_GE(row, 0);
    EXPECT_EQ(choice.items()[row], S("_____ 7_____________Seventh"));
    EXPECT_TRUE(choice.selected[row]);

    // Over to FE and back: FC's choice was kept in FC.jnk and FC.tst.
    choice.selectForum(1);
    EXPECT_EQ(choice.current, S("FE"));
    // FE has no saved numbers, so nothing starts chosen. Row 0 there is note 1.
    EXPECT_EQ(choice.chosenItems(), QStringList{});
    choice.setSelected(0, true);
    choice.selectForum(0);
    // Back on FC, the kept choice returns in row order: notes 2 and 3, then typed note 7.
    EXPECT_EQ(choice.chosenItems(),
              (QStringList{S("11/01   2 ABC00002   4 Second"), S("11/02   3 ABC00003   0 Third"),
                           S("_____ 7_____________Seventh")}));

    // access writes nuvforum.txt with one line per chosen note, forum by forum, ending in "bye",
    // and deletes nuvinit.txt. With no terminal it returns false and shows the message checked
    // last.
    EXPECT_FALSE(choice.access()); // the plan is written; this tree has no terminal
    EXPECT_EQ(ReadLines(JoinPath(env.ctx.settings.uploadDir, S("nuvforum.txt"))),
              (QStringList{S(" -s  2  -e  2  -n FC,FC.log"), S(" -s  3  -e  3  -n FC,FC.log"),
                           S(" -s  7  -e  7  -n FC,FC.log"), S(" -s  1  -e  1  -n FE,FE.log"),
                           S("bye")}));
    EXPECT_FALSE(FileExists(JoinPath(env.ctx.settings.uploadDir, S("nuvinit.txt"))));
    EXPECT_EQ(env.prompter.texts().last(),
              S("既に秀termが起動しているか、秀termのホスト名がnuvasciiで登録されていません。"));
}

// The row of a typed number keeps the number itself: its text shows only the last four digits.
TEST(BaseNoteSelection, ANumberPastFourDigitsIsChosenAndSavedWhole)
{
    // A typed number of 12345 is accepted and selected.
    ChoiceEnv c;
    TestEnv &env = c.env;
    FormRecorder forms(env.ctx);
    forms.answer<Form::basenoset>(
        [](AppContext &, const QString &) { return std::optional<qint64>(12345); });
    BaseNoteSelection choice(env.ctx);
    choice.load();
    const int row = choice.chooseNumber();
    ASSERT_GE(row, 0);
    EXPECT_TRUE(choice.selected[row]);
    // The row text keeps only the last four digits, so 12345 shows as 2345.
    EXPECT_EQ(choice.items()[row], S("_____2345_____________"));
    choice.cancel();
    // cancel writes every selected number to FC.jnk in full: the earlier 2 and the typed 12345.
    EXPECT_EQ(ReadLines(programFile(env, "FC.jnk")), (QStringList{S(" 2 "), S(" 12345 ")}));
}

TEST(BaseNoteSelection, CancelKeepsTheNumbersAndTheRequests)
{
    ChoiceEnv c;
    TestEnv &env = c.env;
    BaseNoteSelection choice(env.ctx);
    choice.load();
    choice.setSelected(0, true);
    // Rows 0 and 1 are selected, so cancel saves notes 1 and 2. It writes no FC.tst and leaves
    // nuvinit.txt.
    choice.cancel();
    EXPECT_EQ(ReadLines(programFile(env, "FC.jnk")), (QStringList{S(" 1 "), S(" 2 ")}));
    EXPECT_FALSE(FileExists(programFile(env, "FC.tst")));
    EXPECT_TRUE(FileExists(JoinPath(env.ctx.settings.uploadDir, S("nuvinit.txt"))));

    // Without requests: the message and empty lists; the number dialog is not offered.
    RemoveFile(JoinPath(env.ctx.settings.uploadDir, S("nuvinit.txt")));
    FormRecorder forms(env.ctx);
    forms.answer<Form::basenoset>(
        [](AppContext &, const QString &) { return std::optional<qint64>(); });
    BaseNoteSelection empty(env.ctx);
    empty.load();
    EXPECT_TRUE(empty.forums.isEmpty());
    EXPECT_EQ(env.prompter.texts().last(), S("いぜん取得した巡回ベースノートがありません。"));
    // With no forums loaded, chooseNumber returns -1 without opening the number form.
    EXPECT_EQ(empty.chooseNumber(), -1);
    EXPECT_TRUE(forms.opened.isEmpty());
}

TEST(BaseNoteNumber, ShowsTheTitleAndRefusesNoNumber)
{
    ChoiceEnv c;
    TestEnv &env = c.env;
    // forumText joins the table name and the code.
    BaseNoteNumber number(env.ctx, S("FC"));
    EXPECT_EQ(number.forumText, S("Gamma(FC)"));
    const struct {
        const char *typed;
        const char *title;
        bool ok;
    } cases[] = {
        {"7", "Seventh", true},
        {"9", "ﾍﾞｰｽﾉｰﾄ名　不明", true},
        {"x", "ﾍﾞｰｽﾉｰﾄ名　不明", false}, // number 0: the title stays
        {"-3", "ﾍﾞｰｽﾉｰﾄ名　不明", false},
    };
    // "7" finds its title in FC.dat, and "9" gets the unknown-title text. "x" and "-3" disable OK
    // and leave the previous title in place.
    for (const auto &t : cases) {
        number.setText(S(t.typed));
        EXPECT_EQ(number.titleText, S(t.title)) << t.typed;
        EXPECT_EQ(number.okEnabled, t.ok) << t.typed;
    }
    number.setText(S("x"));
    // confirm refuses a bad number with a single prompt.
    EXPECT_FALSE(number.confirm());
    EXPECT_EQ(env.prompter.texts(), QStringList{S("ﾍﾞｰｽﾉｰﾄ番号が正しくありません。")});
    number.setText(S("12"));
    EXPECT_TRUE(number.confirm());
    // A valid number is kept in chosen, and cancel clears it again.
    EXPECT_EQ(number.chosen, std::optional<qint64>(12));
    number.cancel();
    EXPECT_FALSE(number.chosen);

    // A code missing from the table gets the unknown-forum text before the code.
    EXPECT_EQ(BaseNoteNumber(env.ctx, S("FX")).forumText, S("フォーラム名　不明(FX)"));
}

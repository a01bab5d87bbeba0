// The base-note and response composers and the base-note choice, without their windows: what
// they hand each other through the shared values and what reaches the queue.
#include <gtest/gtest.h>

#include "support/print_qstring.h"

#include "app/app_context.h"
#include "app/app_messages.h"
#include "compose/compose_flows.h"
#include "compose/composer.h"
#include "compose/post_composers.h"
#include "compose/text_formatter.h"
#include "platform/paths.h"
#include "registry/forum_choice.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// Sets up forum FCOMP, whose list file allows base notes and holds two notes: 12, marked none, and
// 3, marked readonly. The base and response counters start at 12 and 7, so the next files written
// are base12.txt and res7.txt.
struct PostComposerEnv : TestEnv {
    PostComposerEnv()
    {
        WriteAll(JoinPath(ctx.WindowsDir, QStringLiteral("nuvkirmo.ini")), QByteArray());
        ctx.settings.basecount = 12;
        ctx.settings.rescount = 7;
        ctx.settings.limitline = 60;
        ctx.settings.userid = QStringLiteral("ABC12345");
        ctx.settings.hndl = S("たろう");
        ctx.dialog.CurrentForumCode = QStringLiteral("FCOMP");
        ctx.dialog.CurrentForumName = S("コンピュータ");
        WriteAll(pd(QStringLiteral("FCOMP.dat")),
                 AnsiLines({S("\"コンピュータ\",\"basemakeok\""),
                            S("12,\" 質問\",\"none\",\"net00012\""),
                            S("3,\" はじめに\",\"readonly\",\"net00003\"")}));
    }
    // Builds paths under the program directory, where upload.txt, comment.dat and the comment
    // folder are checked.
    QString pd(const QString &name) const { return JoinPath(programDir(), name); }
};

} // namespace

TEST(PostComposers, BaseNoteWithAnAttachedResponseIsQueuedAsOne)
{
    PostComposerEnv env;
    FormRecorder forms(env.ctx);
    int attempts = 0;
    // Plays the response window. Each time the base-note composer asks for an attached response,
    // this callback builds a composer from the request it is handed and returns its result. A
    // cancelled composer's result makes attachResponse report false.
    forms.answer<Form::resmake>([&](AppContext &c, const ResponseRequest &in) {
        ResponseComposer res(c, in);
        EXPECT_EQ(in.mode, ResponseMode::Attached);
        EXPECT_TRUE(res.attached);
        EXPECT_EQ(res.forumText, S("コンピュータ(FCOMP)"));
        // The base line is the title given to attachResponse with its comma taken out, then the
        // user id and handle.
        EXPECT_EQ(res.baseLine, S("はじめての投稿 ABC12345(たろう)"));
        EXPECT_EQ(res.authorLine, S("ABC12345(たろう) 2026-12-13"));
        res.cancel();
        // The first time the user gives up; the second time the response is registered.
        if (++attempts == 2) {
            EXPECT_TRUE(res.registerResponse(S("添えるレス")).ok);
        }
        return res.result;
    });

    BaseNoteComposer base(env.ctx);
    EXPECT_EQ(base.forumText, S("コンピュータ(FCOMP)"));
    // On the first call the callback cancels, so nothing is attached and attaching stays possible.
    EXPECT_FALSE(base.attachResponse(S("はじめての,投稿")));
    EXPECT_TRUE(base.canAttachResponse());
    EXPECT_TRUE(base.attachResponse(S("はじめての,投稿")));
    // Once a response is attached, the base note takes no other. The third attachResponse below
    // fails without opening the form, since attempts is still 2 afterwards.
    EXPECT_FALSE(base.canAttachResponse());
    // This is the name of the file written while rescount was 7.
    EXPECT_EQ(base.attachedResponse, QStringLiteral("res7.txt"));
    EXPECT_FALSE(base.attachResponse(S("x"))) << "one response per base note";
    EXPECT_EQ(attempts, 2);

    // The comma typed into the title is not part of it.
    ASSERT_TRUE(base.registerBaseNote(S("はじめての,投稿"), S("本文"), false).ok);
    // One upload line names both files. The attached response gets no line of its own.
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("upload.txt"))),
              AnsiLines({S("FCOMP,B,N,\"はじめての投稿\",base12.txt,res7.txt")}));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("comment.dat"))),
              AnsiLines({S("\"FCOMP\",\"BASE\",\"はじめての投稿\",0,\"noup\",#2026-12-13#,"
                           "\"base12.txt\",\"res7.txt\"")}));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("comment/res7.txt"))), AnsiLines({S("添えるレス")}));
    // Both counters have moved. The response's counter moved when the response was attached, and
    // the base note's when it was registered.
    EXPECT_EQ(env.ctx.settings.basecount, 13);
    EXPECT_EQ(env.ctx.settings.rescount, 8);
}

// rescount 32767 wraps to 1 on registering, yet the file written is res32767.txt. attachedResponse
// must therefore come from the registered file name, as the assertions below show.
TEST(PostComposers, AttachedResponseKeepsItsFileWhenTheCounterWraps)
{
    PostComposerEnv env;
    FormRecorder forms(env.ctx);
    env.ctx.settings.rescount = 32767;
    forms.answer<Form::resmake>([](AppContext &c, const ResponseRequest &in) {
        ResponseComposer res(c, in);
        EXPECT_TRUE(res.registerResponse(QStringLiteral("r")).ok);
        return res.result;
    });
    BaseNoteComposer base(env.ctx);
    ASSERT_TRUE(base.attachResponse(QStringLiteral("t")));
    EXPECT_EQ(env.ctx.settings.rescount, 1);
    // The file written, not rescount - 1 (which would be res0.txt).
    EXPECT_EQ(base.attachedResponse, QStringLiteral("res32767.txt"));
    EXPECT_TRUE(FileExists(env.pd(QStringLiteral("comment/res32767.txt"))));
}

TEST(PostComposers, ChosenBaseNoteHeadsAStandaloneResponse)
{
    PostComposerEnv env;
    // With header 1, the response text starts with the handle, then さん、, then headerres; startText
    // below shows the result.
    env.ctx.settings.header = 1;
    env.ctx.settings.headerres = S("こんにちは。");
    BaseNoteChooser chooser(env.ctx);
    EXPECT_EQ(chooser.forumText, S("コンピュータ(FCOMP)"));
    chooser.load();
    // Rows are in note order, 3 before 12. Note 3, marked readonly in the forum file, is still
    // listed but flagged as not writable.
    EXPECT_EQ(chooser.items(), (QStringList{S("Note   3 はじめに               net00003 書込不可"),
                                            S("Note  12 質問                 net00012 書込可")}));
    // A negative index is no selection: the user is asked to choose a base note, and chosen stays
    // empty.
    EXPECT_FALSE(chooser.choose(-1));
    EXPECT_FALSE(chooser.chosen);
    EXPECT_EQ(env.prompter.texts(), QStringList{S("ベースノートを選択してみてください。")});
    // Index 1 is the second row, note 12.
    ASSERT_TRUE(chooser.choose(1));
    ASSERT_TRUE(chooser.chosen);
    EXPECT_EQ(chooser.chosen->number, 12);

    // What the menu flow hands the composer for that note.
    FormRecorder forms(env.ctx);
    int composed = 0;
    // This loop covers forum choice, base-note choice and composer, then goes back to the
    // base-note choice. After one response, the base-note choice is cancelled and the forum choice
    // returns nothing. That ends ComposeResponses after the five forms checked below.
    forms.answer<Form::FRMSET>([&](AppContext &c, NoInput) -> std::optional<ForumRef> {
        if (composed)
            return std::nullopt;
        return ForumRef{c.dialog.CurrentForumCode, c.dialog.CurrentForumName};
    });
    forms.answer<Form::baseselmk>([&](AppContext &c, NoInput) {
        BaseNoteChooser ch(c);
        ch.load();
        if (composed)
            ch.cancel();
        else
            ch.choose(1);
        return ch.chosen;
    });
    forms.answer<Form::resmake>([&](AppContext &c, const ResponseRequest &in) {
        ++composed;
        ResponseComposer res(c, in);
        EXPECT_FALSE(res.attached);
        // A standalone response is not attached. Its base line is built from the chosen note's
        // number, its title and the fourth field of the forum file's note line.
        EXPECT_EQ(res.baseLine, S("Notes 12  質問 net00012"));
        EXPECT_EQ(res.authorLine, S("ABC12345(たろう) 2026-12-13"));
        EXPECT_EQ(res.startText, S("たろうさん、こんにちは。"));
        // The \r\n typed between the two parts comes out as two lines in the file.
        EXPECT_TRUE(res.registerResponse(res.startText + S("\r\nお答えします。")).ok);
        return res.result;
    });
    ComposeResponses(env.ctx);
    EXPECT_EQ(forms.opened, (QList<Form>{Form::FRMSET, Form::baseselmk, Form::resmake,
                                         Form::baseselmk, Form::FRMSET}));
    // A standalone response queues an R line with the note number and no title. Its log line keeps
    // the title as the forum file has it, leading space included, and writes NOUP in capitals.
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("upload.txt"))),
              AnsiLines({QStringLiteral("FCOMP,R,12,res7.txt")}));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("comment.dat"))),
              AnsiLines({S("\"FCOMP\",\"RES\",\" 質問\",12,\"NOUP\",\" \",\"res7.txt\",\" \"")}));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("comment/res7.txt"))),
              AnsiLines({S("たろうさん、こんにちは。"), S("お答えします。")}));
}

// The list shows the last four digits of a number, and sorts its rows by that text; the row
// still stands for its own note.
TEST(PostComposers, ChosenRowAnswersItsOwnNoteOfFiveDigits)
{
    PostComposerEnv env;
    // 12345 and 2345 both show as Note2345, and 2346 follows them.
    WriteAll(env.pd(QStringLiteral("FCOMP.dat")),
             AnsiLines({S("\"コンピュータ\",\"basemakeok\""),
                        S("12345,\" 新しい\",\"none\",\"net00002\""),
                        S("2346,\" 次\",\"none\",\"net00003\""),
                        S("2345,\" 古い\",\"none\",\"net00001\"")}));
    BaseNoteChooser chooser(env.ctx);
    chooser.load();
    // Because rows are sorted by their text, 12345's row falls between 2345 and 2346. Index 1 is
    // thus note 12345 and index 2 is note 2346.
    EXPECT_EQ(chooser.items(), (QStringList{S("Note2345 古い                 net00001 書込可"),
                                            S("Note2345 新しい                net00002 書込可"),
                                            S("Note2346 次                  net00003 書込可")}));
    // Choosing again replaces chosen. The response built from the later choice goes to the full
    // number 12345, not to the four digits shown.
    ASSERT_TRUE(chooser.choose(2));
    EXPECT_EQ(chooser.chosen->number, 2346);
    ASSERT_TRUE(chooser.choose(1));
    // MenuResponseRequest builds the request the menu flow would hand the composer for this forum
    // and note.
    ResponseComposer res(
        env.ctx, MenuResponseRequest(env.ctx, {S("FCOMP"), S("コンピュータ")}, *chooser.chosen));
    ASSERT_TRUE(res.registerResponse(S("お答えします。")).ok);
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("upload.txt"))),
              AnsiLines({QStringLiteral("FCOMP,R,12345,res7.txt")}));
}

// A character the code page lacks would be queued as '?' while the composer still shows it:
// the user is told which characters and where, before anything is written, and may go back.
TEST(PostComposers, UnencodableCharactersAreShownBeforeAnythingIsWritten)
{
    PostComposerEnv env;
    // With footer 1, the base footer is checked along with the title and body.
    env.ctx.settings.footer = 1;
    env.ctx.settings.footerbase = S("\u2661たろう");
    const QString title = S("カフェ caf\u00e9");
    // U+301C and U+2014 have forms in the code page and are saved mapped. U+00E9, U+1F363 and
    // U+2661 have none and are reported.
    const QString body = S("3時\u301C5時 \u2014 caf\u00e9 \U0001F363\nよろしく");
    // Each finding is its own \r-separated line. It names the field, the line for the body, the
    // column counted from 1, the character and its code point. For example, é in the title is the
    // 8th character of "カフェ café".
    const QString asked =
        kUnencodableHead +
        S("タイトル 8文字目 「\u00e9」(U+00E9)\r本文 1行目 12文字目 「\u00e9」(U+00E9)\r"
          "本文 1行目 14文字目 「\U0001F363」(U+1F363)\rフッター 1文字目 「\u2661」(U+2661)") +
        kUnencodableSaveAnyway;

    // "No": back to the composer; nothing written, the counter unchanged.
    env.prompter.queueAnswer(Answer::No);
    // RegisterBaseNote itself asks, with Yes and No buttons, so the check does not depend on the
    // composer window.
    EXPECT_FALSE(RegisterBaseNote(env.ctx, S("FCOMP"), title, body, false, QString()).ok);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text, asked);
    EXPECT_EQ(env.prompter.records[0].buttons, Buttons::YesNo);
    EXPECT_FALSE(FileExists(env.pd(QStringLiteral("comment/base12.txt"))));
    EXPECT_FALSE(FileExists(env.pd(QStringLiteral("upload.txt"))));
    EXPECT_EQ(env.ctx.settings.basecount, 12);

    // "Yes": saved as asked, the mapped characters in the code page's form.
    env.prompter.clear();
    env.prompter.queueAnswer(Answer::Yes);
    ASSERT_TRUE(RegisterBaseNote(env.ctx, S("FCOMP"), title, body, false, QString()).ok);
    EXPECT_EQ(env.prompter.texts(), QStringList{asked});
    // U+00E9 becomes one '?' and U+1F363 becomes two. The footer follows the body with U+2661 as
    // '?'.
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("comment/base12.txt"))),
              AnsiLines({S("3時～5時 ― caf? ??"), S("よろしく"), S("?たろう")}));

    // The other composers and the editors ask the same before writing.
    env.ctx.settings.footer = 0;
    // With the footer off, only the body is checked, so each message holds a single finding at
    // column 2.
    const QString bodyOnly =
        kUnencodableHead + S("本文 2文字目 「\u00e9」(U+00E9)") + kUnencodableSaveAnyway;
    // Each case saves a text whose second character is é through another entry point and answers
    // No. None of them may create its file.
    const struct {
        const char *name;
        std::function<ComposeResult()> save;
        QString file;
    } cases[] = {
        {"response",
         [&] {
             return RegisterResponse(env.ctx, ResponseMode::Standalone, S("FCOMP"), 12, S("質問"),
                                     S("r\u00e9"));
         },
         S("comment/res7.txt")},
        {"mail", [&] { return RegisterMail(env.ctx, S("ABC00001"), S("件名"), S("m\u00e9")); },
         S("comment/mail0.txt")},
        {"editor",
         [&] {
             return SaveEditedText(env.ctx, EditorKind::Response, S("res1.txt"), QString(),
                                   S("e\u00e9"));
         },
         S("comment/res1.txt")},
    };
    for (const auto &c : cases) {
        env.prompter.clear();
        env.prompter.queueAnswer(Answer::No);
        EXPECT_FALSE(c.save().ok) << c.name;
        EXPECT_EQ(env.prompter.texts(), QStringList{bodyOnly}) << c.name;
        EXPECT_FALSE(FileExists(env.pd(c.file))) << c.name;
    }
}

TEST(PostComposers, RefusedOrUnplacedResponsesWriteNothing)
{
    PostComposerEnv env;
    // No base note chosen yet: the standalone response has nowhere to go.
    ResponseComposer res(env.ctx, ResponseRequest{});
    // A default request has no forum or note. It is refused with the choose-a-base-note prompt,
    // and result stays empty.
    EXPECT_FALSE(res.registerResponse(S("本文")).ok);
    EXPECT_FALSE(res.result);
    // A body of blanks only.
    ResponseRequest placed;
    placed.forumCode = S("FCOMP");
    placed.noteNumber = 12;
    placed.noteTitle = S(" 質問");
    ResponseComposer answering(env.ctx, placed);
    // ASCII and full-width spaces alone count as no content.
    const ComposeResult blank = answering.registerResponse(S(" 　 "));
    EXPECT_FALSE(blank.ok);
    EXPECT_EQ(blank.body, S(" 　 ")) << "the text typed comes back untouched";
    EXPECT_EQ(env.prompter.texts(),
              (QStringList{S("ベースノートを選択してみてください。"), S("内容がないようです。")}));
    EXPECT_FALSE(FileExists(env.pd(QStringLiteral("upload.txt"))));
    EXPECT_FALSE(FileExists(env.pd(QStringLiteral("comment/res7.txt"))));
    // Neither refusal uses up a response number.
    EXPECT_EQ(env.ctx.settings.rescount, 7);
}

TEST(PostComposers, BaseNoteChoiceOfAForumWithoutNotes)
{
    PostComposerEnv env;
    // The forum flag is not basemakeok, so load refuses with a message and leaves no choices.
    WriteAll(env.pd(QStringLiteral("FCOMP.dat")), AnsiLines({S("\"コンピュータ\",\"none\"")}));
    BaseNoteChooser chooser(env.ctx);
    chooser.load();
    EXPECT_TRUE(chooser.choices.isEmpty());
    WriteAll(env.pd(QStringLiteral("FCOMP.dat")),
             AnsiLines({S("\"コンピュータ\",\"basemakeok\"")}));
    // Base notes are allowed but no note lines follow, which brings a second message: that no base
    // note was found.
    chooser.load();
    EXPECT_EQ(env.prompter.texts(),
              (QStringList{S("このフォーラムはベースノート作成ができません。"),
                           S("ベースノートが１つもありませんでした。")}));
    // HasBaseNotesToAnswer sees the same empty forum and finds nothing to answer.
    EXPECT_FALSE(HasBaseNotesToAnswer(env.ctx, QStringLiteral("FCOMP")));
}

TEST(TextFormatter, PartialReflowTakesTheSelectedLinesOnly)
{
    const QString a10 = QStringLiteral("aaaaaaaaaa");
    // Positions: head is 0-3 with its newline at 4, the a's are 5-14, a newline is at 15, the
    // empty line is at 16 and tail is 17-20. At width 4, the ten a's become aaaa, aaaa, aa.
    const QString text = QStringLiteral("head\n") + a10 + QStringLiteral("\n\ntail");
    const struct {
        int start, end;
        QString out;
        // from and to mark where the reflowed lines begin and end in the returned text. In the
        // first case, 17 is the end of "aa" before its newline. In the clamped case, 22 is the
        // whole new length.
        int from, to;
    } cases[] = {
        // The cursor inside the long line: that line only.
        {7, 7, QStringLiteral("head\naaaa\naaaa\naa\n\ntail"), 5, 17},
        // A selection that ends at the start of the next line stops before it.
        {5, 16, QStringLiteral("head\naaaa\naaaa\naa\n\ntail"), 5, 17},
        // From the first line into the empty one: the empty line goes, the rest stays.
        {0, 17, QStringLiteral("head\naaaa\naaaa\naa\ntail"), 0, 17},
        // Backwards selections are the same selection.
        {16, 5, QStringLiteral("head\naaaa\naaaa\naa\n\ntail"), 5, 17},
        // Out of range positions are clamped.
        {-3, 999, QStringLiteral("head\naaaa\naaaa\naa\ntail"), 0, 22},
    };
    for (const auto &c : cases) {
        int from = -1;
        int to = -1;
        EXPECT_EQ(ReflowLines(text, c.start, c.end, 4, &from, &to), c.out)
            << c.start << "-" << c.end;
        EXPECT_EQ(from, c.from) << c.start << "-" << c.end;
        EXPECT_EQ(to, c.to) << c.start << "-" << c.end;
    }
    // Only ASCII commas are taken out of a title; the ideographic comma stays.
    EXPECT_EQ(TitleWithoutCommas(S("a,b、c,")), S("ab、c"));
}

/*
 * Tests the post editors without their windows: loading and saving queued texts under comment/,
 * turning a queued PostRecord into an editor setup, and reading a forum's base-note index into
 * list items. Each test builds a TestEnv, writes the files the code reads, then checks the bytes
 * written back and the prompter's messages. LoadComposedText and SaveEditedText are expected to be
 * inverse, so a load followed by a save changes no byte.
 */
#include <gtest/gtest.h>

#include "support/print_qstring.h"

#include "app/app_context.h"
#include "compose/composer.h"
#include "compose/post_queue.h"
#include "platform/paths.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

TEST(Editors, ReopenChangeAndSave)
{
    TestEnv env;
    env.ctx.settings.userid = QStringLiteral("MYID0001");
    env.ctx.settings.hndl = QStringLiteral("me");
    const QString file = JoinPath(env.programDir(), QStringLiteral("comment/base3.txt"));
    WriteAll(file, QByteArrayLiteral("one\r\ntwo\r\n"));
    // Loading drops the final CRLF, so "one\r\ntwo\r\n" comes back as "one\r\ntwo".
    EXPECT_EQ(LoadComposedText(env.ctx, QStringLiteral("base3.txt")), QStringLiteral("one\r\ntwo"));

    // Queue files stay as they are; the footer is not added again.
    env.ctx.settings.footer = 1;
    env.ctx.settings.footerbase = QStringLiteral("foot\r\n");
    // Saving turns "\n" into CRLF and ends the text with one CRLF: "new\ntext" is written as
    // "new\r\ntext\r\n", with no footer even though footer is on.
    ASSERT_TRUE(SaveEditedText(env.ctx, EditorKind::BaseNote, QStringLiteral("base3.txt"),
                               QString(), QStringLiteral("new\ntext"))
                    .ok);
    EXPECT_EQ(ReadAll(file), QByteArrayLiteral("new\r\ntext\r\n"));
    // Saving an edited queue file leaves no upload.txt in the program directory.
    EXPECT_FALSE(FileExists(JoinPath(env.programDir(), QStringLiteral("upload.txt"))));
    // A body holding only a space is refused as empty, whatever file it would go to.
    EXPECT_FALSE(SaveEditedText(env.ctx, EditorKind::Response, QStringLiteral("base3.txt"),
                                QString(), QStringLiteral(" "))
                     .ok);
    // A mail with an empty title is refused before anything is written.
    EXPECT_FALSE(SaveEditedText(env.ctx, EditorKind::Mail, QStringLiteral("mail1.txt"),
                                QStringLiteral(""), QStringLiteral("x"))
                     .ok);
    // Each refusal shows exactly one message, in the order the saves ran.
    EXPECT_EQ(env.prompter.texts(),
              (QStringList{QStringLiteral("内容がないようです。"),
                           QStringLiteral("電子メールにタイトルがないのは不適切です。")}));

    PostRecord base;
    base.forumCode = QStringLiteral("FC");
    base.kind = QStringLiteral("BASE");
    base.title = QStringLiteral("T");
    base.postFile = QStringLiteral("base3.txt");
    base.secondFile = QStringLiteral("res4.txt");
    PostEditorSetup setup;
    ASSERT_TRUE(PostEditorFor(env.ctx, &base, setup));
    EXPECT_EQ(setup.kind, EditorKind::BaseNote);
    // With no forum name known, the forum text is just the code in parentheses.
    EXPECT_EQ(setup.forumText, QStringLiteral("(FC)"));
    // canEditResponse follows secondFile: set here, and false once it is cleared below.
    EXPECT_TRUE(setup.canEditResponse);
    const PostEditorSetup res = AttachedResponseEditorFor(env.ctx, setup);
    EXPECT_EQ(res.file, QStringLiteral("res4.txt"));
    // The base line is the title followed by the user id and the handle in parentheses; the author
    // line is id(handle) followed by a date.
    EXPECT_EQ(res.baseLine, QStringLiteral("T MYID0001(me)"));
    EXPECT_EQ(res.authorLine, QStringLiteral("MYID0001(me) 2026-12-13"));
    base.secondFile.clear();
    ASSERT_TRUE(PostEditorFor(env.ctx, &base, setup));
    EXPECT_FALSE(setup.canEditResponse);
    PostRecord response = base;
    response.kind = QStringLiteral("res");
    // A kind of "res" opens the response editor, whose forum text is the bare code and whose base
    // line is the bare title.
    ASSERT_TRUE(PostEditorFor(env.ctx, &response, setup));
    EXPECT_EQ(setup.kind, EditorKind::Response);
    EXPECT_EQ(setup.forumText, QStringLiteral("FC"));
    EXPECT_EQ(setup.baseLine, QStringLiteral("T"));
}

TEST(Editors, BaseNoteChoices)
{
    TestEnv env;
    // An empty forum.chg is written before the forum's index file is read.
    WriteAll(JoinPath(env.ctx.settings.programDir, QStringLiteral("forum.chg")), QByteArray());
    const QString index = JoinPath(env.ctx.settings.programDir, QStringLiteral("FC.dat"));
    // The first line is the index header, whose second field allows base-note creation; each later
    // row holds number, title, write status and creator id.
    WriteAll(index,
             AnsiLines({QStringLiteral("\"Forum\",\"basemakeok\""),
                        QStringLiteral("12,\" Second title that is long\",\"none\",\"ID000002\""),
                        QStringLiteral("0,\"skipped\",\"none\",\"ID000000\""),
                        QStringLiteral("3,\" First\",\"readonly\",\"ID000001\"")}));
    const QList<BaseNoteChoice> choices = LoadBaseNoteChoices(env.ctx, QStringLiteral("FC"));
    // The row numbered 0 is skipped, and the rest come sorted by number, 3 before 12.
    ASSERT_EQ(choices.size(), 2);
    // Each item is "Note", the number right-aligned in four places, the title cut or padded to a
    // fixed width, the creator id, then a label for the status ("readonly" gives 書込不可, "none"
    // gives 書込可).
    EXPECT_EQ(choices[0].item, QStringLiteral("Note   3 First              ID000001 書込不可"));
    EXPECT_EQ(choices[1].item, QStringLiteral("Note  12 Second title that iID000002 書込可"));
    EXPECT_EQ(choices[1].number, 12);

    WriteAll(index, AnsiLines({QStringLiteral("\"Forum\",\"basemakeok\"")}));
    // A header with no rows yields no choices and the first message below; a header whose second
    // field is not basemakeok yields none and the second.
    EXPECT_TRUE(LoadBaseNoteChoices(env.ctx, QStringLiteral("FC")).isEmpty());
    WriteAll(index, AnsiLines({QStringLiteral("\"Forum\",\"no\"")}));
    EXPECT_TRUE(LoadBaseNoteChoices(env.ctx, QStringLiteral("FC")).isEmpty());
    EXPECT_EQ(env.prompter.texts(),
              (QStringList{QStringLiteral("ベースノートが１つもありませんでした。"),
                           QStringLiteral("このフォーラムはベースノート作成ができません。")}));
}

TEST(Editors, OpeningAndSavingLeavesTheTextAsItWas)
{
    // Each text as registration writes it: with and without reflow, a footer's blank line,
    // a trailing blank line, text in the code page.
    const struct {
        int reflow;
        QByteArray bytes;
    } cases[] = {
        {0, QByteArrayLiteral("one\r\ntwo\r\n")},
        {0, QByteArrayLiteral("body\r\n-- foot\r\n\r\n")},
        {0, QByteArrayLiteral("\r\n\r\n")},
        {0, Ansi(QStringLiteral("本文です\r\n"))},
        {1, QByteArrayLiteral("aaaa\r\nbb\r\n\r\n")},
    };
    // Each case runs in its own environment, with the reflow setting taken from the case and a
    // line limit of 4.
    for (const auto &c : cases) {
        TestEnv env;
        env.ctx.settings.editseikei = c.reflow;
        // With limit 4 the reflow case "aaaa" and "bb" already fit, so reflowing must not move or
        // drop anything.
        env.ctx.settings.limitline = 4;
        const QString file = JoinPath(env.programDir(), QStringLiteral("comment/res2.txt"));
        WriteAll(file, c.bytes);
        // Three load and save cycles show that no trailing blank line is lost or added over
        // repeated edits.
        for (int cycle = 0; cycle < 3; ++cycle) {
            const QString text = LoadComposedText(env.ctx, QStringLiteral("res2.txt"));
            ASSERT_TRUE(SaveEditedText(env.ctx, EditorKind::Response, QStringLiteral("res2.txt"),
                                       QString(), text)
                            .ok);
            EXPECT_EQ(ReadAll(file), c.bytes) << c.bytes.constData() << " cycle " << cycle;
        }
    }
}

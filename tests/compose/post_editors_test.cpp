// The list of unsent posts and its editors without their windows: what each editor gets and
// what saving and deleting leave in the queue files.
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "compose/post_editors.h"
#include "platform/paths.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// The log has three lines: one sent (updt) and two unsent. The unsent ones are a base note with
// attached response res3.txt and a standalone response to note 12 in res1.txt. The queue holds the
// two matching lines, and every text file exists.
struct EditorEnv : TestEnv {
    EditorEnv()
    {
        ctx.settings.userid = QStringLiteral("ABC12345");
        ctx.settings.hndl = S("たろう");
        // With deleteflg 1, a delete also removes the post's text files from the comment folder,
        // as the second test checks.
        ctx.settings.deleteflg = 1;
        WriteAll(pd(QStringLiteral("comment.dat")), AnsiLines(log));
        WriteAll(pd(QStringLiteral("upload.txt")), AnsiLines(upload));
        WriteAll(pd(QStringLiteral("comment/base1.txt")), AnsiLines({S("本文一"), S("本文二")}));
        WriteAll(pd(QStringLiteral("comment/res3.txt")), AnsiLines({S("添えたレス")}));
        WriteAll(pd(QStringLiteral("comment/res1.txt")), AnsiLines({S("単独のレス")}));
    }
    QString pd(const QString &name) const { return JoinPath(programDir(), name); }

    const QStringList log{
        S("\"FPC\",\"BASE\",\"送った\",0,\"updt\",#2026-11-01#,\"base0.txt\",\"\""),
        S("\"FCOMP\",\"BASE\",\"はじめまして\",0,\"noup\",#2026-12-01#,\"base1.txt\",\"res3.txt\""),
        S("\"FCOMP\",\"RES\",\"質問\",12,\"NOUP\",\" \",\"res1.txt\",\" \"")};
    const QStringList upload{S("FCOMP,B,N,\"はじめまして\",base1.txt,res3.txt"),
                             S("FCOMP,R,12,res1.txt")};
};

} // namespace

TEST(PostEditors, ListHandsEachPostToItsEditor)
{
    EditorEnv env;
    FormRecorder forms(env.ctx);
    QStringList seen;
    auto note = [&](const PostEditor &e) {
        seen << e.setup.forumText + QLatin1Char('|') + e.setup.title + QLatin1Char('|') +
                    e.setup.baseLine + QLatin1Char('|') + e.setup.authorLine + QLatin1Char('|') +
                    e.setup.file + QLatin1Char('|') + e.text;
    };
    // editResponse on the base-note editor opens the attached response's editor, which is why
    // resrepl opens twice. A save of a lone full-width space is refused and leaves saved empty;
    // the second save goes through.
    forms.answer<Form::baserepl>([&](AppContext &ctx, const PostEditorSetup &in) {
        PostEditor base(ctx, in);
        note(base);
        EXPECT_TRUE(base.setup.canEditResponse);
        base.editResponse();
        EXPECT_FALSE(base.save(S("　")).ok);
        EXPECT_FALSE(base.saved);
        EXPECT_TRUE(base.save(S("書き直した本文")).ok);
        return base.saved;
    });
    forms.answer<Form::resrepl>([&](AppContext &ctx, const PostEditorSetup &in) {
        EXPECT_EQ(in.kind, EditorKind::Response);
        PostEditor response(ctx, in);
        note(response);
        return response.saved;
    });

    UnsentPostList list(env.ctx);
    list.load();
    // Only unsent posts are listed; the sent FPC line is left out. A response row shows its note
    // number in three characters, here " 12".
    EXPECT_EQ(list.items,
              (QStringList{S("FCOMP ﾍﾞｰｽﾉｰﾄ     はじめまして"), S("FCOMP ﾚｽﾎﾟﾝｽ  12 質問")}));
    EXPECT_EQ(list.selected, 0);
    // -1 means nothing is selected: a prompt appears, and no editor opens.
    EXPECT_FALSE(list.change(-1));
    EXPECT_EQ(env.prompter.texts(), QStringList{S("何も発言が選択されていません。")});
    EXPECT_TRUE(forms.opened.isEmpty());

    env.prompter.clear();
    ASSERT_TRUE(list.change(0));
    ASSERT_TRUE(list.change(1));
    EXPECT_EQ(forms.opened, (QList<Form>{Form::baserepl, Form::resrepl, Form::resrepl}));
    // The base and attached-response editors show the forum code in brackets, the standalone
    // response shows it bare with the base title as its base line. The text is the file's lines
    // joined by \r\n.
    EXPECT_EQ(seen, (QStringList{S("(FCOMP)|はじめまして|||base1.txt|本文一\r\n本文二"),
                                 S("(FCOMP)||はじめまして ABC12345(たろう)|ABC12345(たろう) "
                                   "2026-12-13|res3.txt|添えたレス"),
                                 S("FCOMP||質問||res1.txt|単独のレス")}));
    EXPECT_EQ(env.prompter.texts(), QStringList{S("内容がないよう")});
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("comment/base1.txt"))),
              AnsiLines({S("書き直した本文")}));
    // Editing rewrites only the text file; the log and the queue keep their bytes.
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("comment.dat"))), AnsiLines(env.log));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("upload.txt"))), AnsiLines(env.upload));
}

TEST(PostEditors, DeletingAPostListsTheRestAgain)
{
    EditorEnv env;
    UnsentPostList list(env.ctx);
    list.load();
    // A negative index deletes nothing and prompts, as the last check shows.
    EXPECT_FALSE(list.remove(-1));
    // Row 0 is the base note. Its log and queue lines go, the sent line stays, and items is
    // rebuilt from what is left.
    ASSERT_TRUE(list.remove(0));
    EXPECT_EQ(list.items, QStringList{S("FCOMP ﾚｽﾎﾟﾝｽ  12 質問")});
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("comment.dat"))), AnsiLines({env.log[0], env.log[2]}));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("upload.txt"))), AnsiLines({env.upload[1]}));
    // The base note's text and that of the response queued with it go too.
    EXPECT_FALSE(FileExists(env.pd(QStringLiteral("comment/base1.txt"))));
    EXPECT_FALSE(FileExists(env.pd(QStringLiteral("comment/res3.txt"))));
    EXPECT_EQ(env.prompter.texts(), QStringList{S("何も発言が選択されていません。")});
}

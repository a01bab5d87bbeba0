// The reader's choices without their windows: the row texts, the forums of a picked file, the
// base notes with logs, the month lists in time order and the response lists with their steps.
#include <gtest/gtest.h>

#include "app/app_messages.h"
#include "app/settings.h"
#include "forumlog/note_store.h"
#include "platform/paths.h"
#include "reader/note_choice.h"
#include "reader/reader_lists.h"
#include "reader/reader_messages.h"
#include "reader/response_choice.h"
#include "support/log_view_fixture.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// Forum code used for the directory, the index and the labels below.
const QString kForumCode = QStringLiteral("FCOMP");

// Creates the forum directory under the program directory, then returns its path.
QString ForumDir(const TestEnv &env)
{
    const QString dir = JoinPath(env.programDir(), kForumCode);
    MakeDir(dir);
    return dir;
}

// Writes a one-line file; the listings below look only at the names.
void Touch(const QString &dir, const char *name)
{
    WriteAll(JoinPath(dir, QLatin1String(name)), "x\r\n");
}

// One note with responses of three authors, and a second note without responses.
FixtureLog ThreeAuthors()
{
    // Note 12 has four responses: net00002 writes twice, so three authors. Note 13 has none.
    FixtureLog log;
    log.notes = {{12, S(" 春の集い"), S("net00001"), S("はる"), S("\r\n集まりましょう。")},
                 {13, S(" 質問"), S("net00002"), S("なつ"), QString()}};
    log.responses = {{1, 1, S("net00002"), S("なつ"), S("12/01/26"), S("\r\n行きます")},
                     {1, 2, S("net00003"), S("あき"), S("12/02/26"), S("\r\n私も")},
                     {1, 3, S("net00002"), S("なつ"), S("12/03/26"), S("\r\n場所は？")},
                     {1, 4, S("net00004"), S("ふゆ"), S("12/04/26"), S("\r\n駅前です")}};
    return log;
}

} // namespace

TEST(ReaderRows, Texts)
{
    LogNote note;
    note.number = 7;
    note.title = S(" 春の集い");
    note.creatorId = S("net00001");
    note.creatorHandle = S("はる");
    note.responseCount = 3;
    // The number is right-aligned in four columns after "Note". The title keeps its leading space
    // and is padded to 20 characters: " 春の集い" is 5 characters, followed by 15 spaces. The count is
    // right-aligned in five columns before 件.
    EXPECT_EQ(NoteListText(note), S("Note   7 春の集い               net00001(はる)    3件"));
    note.number = 1234;
    note.title = S(" a title longer than twenty characters");
    // The title is cut to 20 characters, " a title longer than", and 1234 fills the number field
    // exactly.
    EXPECT_EQ(NoteListText(note), S("Note1234 a title longer thannet00001(はる)    3件"));
    note.number = 12345; // stands whole
    EXPECT_TRUE(NoteListText(note).startsWith(S("Note12345 a title")));
    // The flag picks 書込可 or 書込不可, and only the id is shown, without a handle.
    EXPECT_EQ(BaseNoteListText(12, S(" 質問"), S("net00002"), false),
              S("Note  12 質問                 net00002 書込不可"));
    EXPECT_EQ(BaseNoteListText(12, S(" 質問"), S("net00002"), true),
              S("Note  12 質問                 net00002 書込可"));
    note.number = 12;
    note.title = S(" 春の集い");
    // The number is not padded, and the title's own leading space gives two spaces after it.
    EXPECT_EQ(NoteLineText(note), S("Notes 12  春の集い net00001(はる) 3件"));
    EXPECT_EQ(MonthText(S("99"), S("12")), S("99年12月"));
    EXPECT_EQ(ForumRowText(kForumCode, S("コンピュータ")), S("(FCOMP)コンピュータ"));
    EXPECT_EQ(ForumLabelText(S("コンピュータ"), kForumCode), S("コンピュータ(FCOMP)"));
}

TEST(ReaderChoices, ForumsOfAPickedFileAreListedOnce)
{
    TestEnv env;
    SetFreshSettingValues(env.ctx);
    // Builds one message header: a " Note n name(code)" line, then the base-note or response
    // marker, title, byte/author/date line and body.
    auto header = [](const char *code, const char *name, int note, bool base) {
        return QStringList{S(" Note %1 %2(%3)").arg(note).arg(S(name), S(code)),
                           base ? S("[ BASENOTE ]") : S("[ RESPONSE: 1 of 1 ]"), S("Title: 題"),
                           S("Bytes: 512 Author:net00011(いち)  Date :  Sun    12/12/26 21:05"),
                           S("本文")};
    };
    // Headers from the two forums are interleaved, CHATB first, with a leading "read" line and a
    // trailing ">" line.
    QStringList lines{S("read")};
    lines << header("CHATB", "談話室二", 1, true) << header("CHATA", "談話室一", 1, true)
          << header("CHATA", "談話室一", 1, false) << header("CHATB", "談話室二", 2, true)
          << S(">");
    const QString file = JoinPath(env.ctx.settings.logDir, S("mixed.log"));
    WriteAll(file, AnsiLines(lines));
    env.ctx.reader.ChosenLogFile = file;

    FileForumChoice choice(env.ctx);
    choice.load();
    EXPECT_EQ(env.ctx.reader.ChosenFileMode, -1);
    // Each forum is listed once even though each appears twice. This is not file order, since
    // CHATB's header comes first.
    EXPECT_EQ(choice.items(), (QStringList{S("(CHATA)談話室一"), S("(CHATB)談話室二")}));
    EXPECT_EQ(choice.selected, 0);
    // An out-of-range row is refused and leaves chosen empty.
    EXPECT_FALSE(choice.choose(-1));
    EXPECT_FALSE(choice.chosen);
    ASSERT_TRUE(choice.choose(1));
    ASSERT_TRUE(choice.chosen);
    EXPECT_EQ(choice.chosen->code, S("CHATB"));
    EXPECT_EQ(choice.chosen->name, S("談話室二"));
    // A file with forums produces no prompt.
    EXPECT_TRUE(env.prompter.records.isEmpty());

    // A file without any forum header, and a file that is not there.
    for (const QString &path : {JoinPath(env.ctx.settings.logDir, S("plain.txt")),
                                JoinPath(env.ctx.settings.logDir, S("gone.log"))}) {
        // plain.txt is written on both passes; gone.log is never created.
        WriteAll(JoinPath(env.ctx.settings.logDir, S("plain.txt")), "hello\r\nworld\r\n");
        env.prompter.clear();
        env.ctx.reader.ChosenLogFile = path;
        FileForumChoice none(env.ctx);
        none.load();
        EXPECT_TRUE(none.forums.isEmpty());
        // The prompter is cleared each pass, so each case gives exactly one kNoForumInFile report.
        ASSERT_EQ(env.prompter.records.size(), 1);
        EXPECT_EQ(env.prompter.records.at(0).text, kNoForumInFile.text);
        EXPECT_EQ(env.prompter.records.at(0).title, S("NUVからの報告"));
    }
}

TEST(ReaderChoices, BaseNotesWithMonthlyLogs)
{
    TestEnv env;
    env.ctx.dialog.CurrentForumCode = kForumCode;
    env.ctx.dialog.CurrentForumName = S("コンピュータ");
    const QString dir = ForumDir(env);
    auto row = [](qint64 n, const char *title, const char *mark) {
        return BaseNoteRow{n, S(title), S(mark), S("net00001")}.recordLine();
    };
    // The index file starts with a header line naming the forum, then one record per note: 0,
    // 1234, 7 and 12.
    WriteAll(BaseNoteIndex::pathFor(env.ctx, kForumCode),
             AnsiLines({S("\"コンピュータ\",\"basemakeok\""), row(0, " 零", "none"),
                        row(1234, " 大きな番号", "readonly"), row(7, " 記録なし", "none"),
                        row(12, " 春の集い", "none")}));
    Touch(dir, "%C349612.log"); // note 1234
    Touch(dir, "%0122601.log"); // note 12 (lower case names are found too)
    Touch(dir, "%0072601.txt"); // note 7: not a log

    IndexNoteChoice choice(env.ctx);
    ASSERT_TRUE(choice.load());
    EXPECT_EQ(choice.forumLabel, S("コンピュータ(FCOMP)"));
    // Only notes whose log file exists are offered, in index order. Notes 0 and 7 have no .log, so
    // they are dropped.
    ASSERT_EQ(choice.rows.size(), 2);
    // "readonly" shows as 書込不可; "none" shows as 書込可 on the next row.
    EXPECT_EQ(choice.rows.at(0).text, S("Note1234 大きな番号              net00001 書込不可"));
    EXPECT_EQ(choice.rows.at(1).text, S("Note  12 春の集い               net00001 書込可"));
    const LogView &view = env.ctx.reader.view;
    // The view holds only the offered notes, so note 12 is slot 2.
    ASSERT_EQ(view.noteCount(), 2);
    EXPECT_EQ(view.note(2).number, 12);
    // Choosing goes by the row's slot, which becomes the view's currentNote.
    ASSERT_TRUE(choice.choose(choice.rows.at(1).slot));
    EXPECT_EQ(view.currentNote, 2);
    EXPECT_TRUE(choice.chosen);
    EXPECT_TRUE(env.prompter.records.isEmpty());

    // Every note log deleted: nothing to offer.
    RemoveFile(JoinPath(dir, S("%C349612.log")));
    RemoveFile(JoinPath(dir, S("%0122601.log")));
    IndexNoteChoice none(env.ctx);
    // With no logs left, load fails and the kNoBaseNote prompt is the only one.
    EXPECT_FALSE(none.load());
    EXPECT_FALSE(none.chosen);
    EXPECT_EQ(env.prompter.texts(), QStringList{kNoBaseNote.text});
}

TEST(ReaderChoices, MonthListsReadInTimeOrder)
{
    TestEnv env;
    env.ctx.dialog.CurrentForumCode = kForumCode;
    const QString dir = ForumDir(env);
    // Three of these logs are listed for note 12; %0130001.log is not.
    for (const char *n : {"%0120001.log", "%0129912.log", "%0129911.log", "%0130001.log"})
        Touch(dir, n);
    for (const char *n : {"#00-01.log", "#99-12.log", "FCOMP.log"})
        Touch(dir, n);
    FillView(env.ctx, ThreeAuthors());
    env.ctx.reader.view.currentNote = 1;

    HistoryChoice notes = HistoryChoice::forNote(env.ctx);
    // Year 99 comes before 00, so the list is in time order, not name order.
    EXPECT_EQ(notes.items, (QStringList{S("99年11月"), S("99年12月"), S("00年01月")}));
    EXPECT_EQ(notes.selected, 0);
    // An invalid row is refused with the request prompt.
    EXPECT_FALSE(notes.choose(-1));
    EXPECT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records.at(0).title, S("NUVからの要請"));
    EXPECT_EQ(env.prompter.records.at(0).text, S("何か履歴を選択して下さい。"));
    // Row 2 is the third month, so its log becomes ReaderLogPath.
    ASSERT_TRUE(notes.choose(2));
    EXPECT_EQ(env.ctx.reader.ReaderLogPath, JoinPath(dir, S("%0120001.log")));

    HistoryChoice forum = HistoryChoice::forForum(env.ctx);
    // Forum months come from the # logs in time order, followed by the latest log as a last row.
    EXPECT_EQ(forum.items, (QStringList{S("99年12月"), S("00年01月"), S("最新のアクセス結果")}));
    ASSERT_TRUE(forum.choose(2));
    EXPECT_EQ(env.ctx.reader.ReaderLogPath, JoinPath(dir, S("FCOMP.log")));
}

TEST(ReaderChoices, ResponseListWithSpeakerFilterAndNoteSteps)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    // The response form is answered with nothing; choosing a row only has to open it.
    forms.on(Form::cmntnote, {});
    env.ctx.dialog.CurrentForumCode = kForumCode;
    env.ctx.dialog.CurrentForumName = S("コンピュータ");
    FillView(env.ctx, ThreeAuthors());
    env.ctx.reader.view.currentNote = 1;

    ResponseChoice list(env.ctx, ResponseChoice::Kind::Notes);
    list.fill();
    EXPECT_EQ(list.forumLabel, S("コンピュータ(FCOMP)"));
    // 4件 counts the responses; the base note is not included.
    EXPECT_EQ(list.noteLine, S("Notes 12  春の集い net00001(はる) 4件"));
    EXPECT_EQ(list.baseText, S("\r\n集まりましょう。"));
    EXPECT_EQ(list.rows.size(), 4);
    // The signature is the body without its leading CRLF: "\r\n私も" becomes "私も".
    EXPECT_EQ(list.rows.at(1).signature, S("私も"));
    EXPECT_EQ(list.chosen, 0);
    EXPECT_FALSE(list.canBack);
    EXPECT_TRUE(list.canNext && list.canChoose && list.canFilter);

    // Row 2's author, net00002, wrote rows 0 and 2. Only those two stay, and the second keeps
    // response slot 3.
    list.toggleFilter(2); // the author of the third row
    EXPECT_EQ(env.ctx.reader.SpeakerFilter, S("net00002"));
    EXPECT_EQ(list.filterLabel, S("net00002限定"));
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.rows.at(1).slot, 3);
    // Choosing a filtered row sets the view's response to that row's slot and opens cmntnote.
    ASSERT_TRUE(list.choose(1));
    EXPECT_EQ(env.ctx.reader.view.currentResponse, 3);
    EXPECT_EQ(forms.opened, QList<Form>{Form::cmntnote});
    list.toggleFilter(0);
    EXPECT_TRUE(env.ctx.reader.SpeakerFilter.isEmpty());
    EXPECT_EQ(list.filterLabel, QString());
    EXPECT_EQ(list.rows.size(), 4);

    // The next note has no responses: nothing to choose or to filter by.
    list.toggleFilter(0);
    list.next();
    EXPECT_TRUE(env.ctx.reader.SpeakerFilter.isEmpty());
    EXPECT_EQ(env.ctx.reader.view.currentNote, 2);
    EXPECT_TRUE(list.rows.isEmpty());
    // An empty list has no chosen row (-1), and choose(-1) gives the notice prompt.
    EXPECT_EQ(list.chosen, -1);
    EXPECT_TRUE(list.canBack);
    EXPECT_FALSE(list.canNext || list.canChoose || list.canFilter);
    EXPECT_FALSE(list.choose(-1));
    EXPECT_EQ(env.prompter.texts(), QStringList{S("何かレスポンスを選択してください。")});
    EXPECT_EQ(env.prompter.records.at(0).title, S("NUVからの通告"));
    // Back returns to note 12 with its four rows and the filter still cleared.
    list.back();
    EXPECT_TRUE(list.canChoose && list.canFilter);
    EXPECT_EQ(list.rows.size(), 4);
    list.toggleFilter(0);
    // Cancel also clears a set filter.
    list.cancel();
    EXPECT_TRUE(env.ctx.reader.SpeakerFilter.isEmpty());
}

TEST(ReaderChoices, MonthStepsAcrossTheYearAndOverEmptyMonths)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    SplitPlayer split;
    forms.answer<Form::frmlogshow>(std::ref(split));
    env.ctx.dialog.CurrentForumCode = kForumCode;
    const QString dir = ForumDir(env);
    // Months 97/11, 97/12, 98/03 (January and February without logs), 98/05 whose log holds
    // nothing the split recognises.
    for (const char *n : {"%0129711.log", "%0129712.log", "%0129803.log", "%0129805.log"})
        Touch(dir, n);
    FixtureLog month;
    month.notes = {{12, S(" 春の集い"), S("net00001"), S("はる"), QString()}};
    month.responses = {{1, 5, S("net00002"), S("なつ"), S("12/05/97"), S("\r\n十二月")}};
    // December holds response 5 by net00002; March holds responses 9 and 10.
    split.logs.insert(S("%0129712.log"), month);
    month.responses = {{1, 9, S("net00003"), S("あき"), S("03/01/98"), S("\r\n三月")},
                       {1, 10, S("net00002"), S("なつ"), S("03/02/98"), S("\r\n三月二")}};
    split.logs.insert(S("%0129803.log"), month);

    env.ctx.reader.ReaderLogPath = JoinPath(dir, S("%0129712.log"));
    // Splits December first, so the view holds its table before the list is filled.
    split(env.ctx, env.ctx.reader.ReaderLogPath);
    env.ctx.reader.view.currentNote = 1;
    env.ctx.reader.SpeakerFilter = S("net00002");

    ResponseChoice list(env.ctx, ResponseChoice::Kind::Months);
    list.fill();
    // With the net00002 filter, only December's response 5 shows.
    EXPECT_EQ(list.rows.size(), 1);
    EXPECT_TRUE(list.canBack && list.canNext);

    // Months without a log file are skipped. Stepping clears the filter, which is why both March
    // rows show.
    list.next(); // over January and February to March
    EXPECT_EQ(env.ctx.reader.ReaderLogPath, JoinPath(dir, S("%0129803.log")));
    EXPECT_TRUE(env.ctx.reader.SpeakerFilter.isEmpty());
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.rows.at(0).number, 9);
    EXPECT_TRUE(list.gridShown && list.canBack && list.canNext && list.canChoose);

    list.next(); // May: nothing found, the grid hides, only the month buttons remain
    EXPECT_EQ(env.ctx.reader.ReaderLogPath, JoinPath(dir, S("%0129805.log")));
    EXPECT_FALSE(list.gridShown);
    EXPECT_TRUE(list.canBack);
    EXPECT_FALSE(list.canNext || list.canChoose || list.canFilter);
    EXPECT_FALSE(list.choose(0));

    // May, back to March, back to December.
    list.back();
    list.back();
    EXPECT_EQ(env.ctx.reader.ReaderLogPath, JoinPath(dir, S("%0129712.log")));
    EXPECT_TRUE(list.gridShown);
    // November is the earliest log, so back is disabled there.
    list.back();
    EXPECT_EQ(env.ctx.reader.ReaderLogPath, JoinPath(dir, S("%0129711.log")));
    EXPECT_FALSE(list.canBack);
    EXPECT_TRUE(list.canNext);
    // The splits are December, then March, May, March, December and November.
    EXPECT_EQ(split.splits.size(), 6); // the first month and five steps
}

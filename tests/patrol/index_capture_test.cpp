/*
 * Feeds captured forum index listings to ProcessIndexCapture and checks what that call writes: the
 * forum registration, the base-note index and the response marks in nnncheck.dat. The tests then
 * check the base-note choice saved to <code>.jnk and the second-step plan in nuvforum.txt built
 * from that choice. listing() builds a capture laid out as the service prints it: the command
 * echo, the title line holding the name and code, the column line, the rows and, if asked, the end
 * line and the prompt. Most tests process a capture, edit files by hand to set up earlier state,
 * then process again to see what is kept and what is reset. A title without a code, a garbled date
 * or a cut index must leave files as they are and produce no forum and no plan option.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "forumlog/log_format.h"
#include "forumlog/note_store.h"
#include "patrol/index_capture.h"
#include "platform/line_file.h"
#include "registry/forum_table.h"
#include "support/test_support.h"

using namespace nuv;
using nuv::test::Ansi;
using nuv::test::AnsiLines;
using nuv::test::ReadAll;
using nuv::test::TestEnv;
using nuv::test::WriteAll;

namespace
{

// The forum code in parentheses becomes the current forum and its index key; the text before it
// becomes the forum name.
const QString kTitle = QStringLiteral("[ INDEX ] 雑談の部屋(ZATU)");

// With withEnd false the listing has no end line, so its last row counts as possibly incomplete
// and is not stored.
QStringList listing(const QStringList &rows, bool withEnd)
{
    QStringList l{QStringLiteral("ZATU>index"), kTitle, kIndexColumnLine};
    l << rows;
    if (withEnd)
        l << QStringLiteral("** End **") << QStringLiteral("ZATU>");
    return l;
}

} // namespace

TEST(IndexCapture, RegistersTheForumAndUpdatesItsIndex)
{
    TestEnv env;
    const QString capture = env.ctx.settings.logDir + QStringLiteral("/ZATU.ini");
    // The second row has no title text and is too short to be a row; the third is the last line of
    // an unfinished listing.
    WriteAll(capture,
             AnsiLines(listing({QStringLiteral("12/12   3 net00001  0 最初の話題"),
                                QStringLiteral("12/12   5 net00002  0"), // 22 characters: no row
                                QStringLiteral("12/12   4 net00002  2 \"引用\"の話")},
                               false)));
    ProcessIndexCapture(env.ctx, capture);
    // The code comes from the title line, not from the name of the capture file.
    EXPECT_EQ(env.ctx.dialog.CurrentForumCode, QStringLiteral("ZATU"));
    EXPECT_TRUE(IsForumRegistered(env.ctx, QStringLiteral("ZATU")));
    const QString bdat = BaseNoteIndex::pathFor(env.ctx, QStringLiteral("ZATU"));
    const QStringList rows = ReadLines(bdat);
    // Two lines: the header line and the row for note 3.
    ASSERT_EQ(rows.size(), 2) << rows.join(QLatin1Char('|')).toStdString();
    // Without an end line the last line is never a row: base note 4 is not listed yet.
    EXPECT_EQ(rows[1], QStringLiteral("3,\"最初の話題\",\"none\",\"net00001\""));

    // A later listing: 3 with a new title, 4 new. Only 3's response record is reset.
    WriteAll(env.programDir() + QStringLiteral("/ZATU/nnncheck.dat"),
             "\" 3\",\" 7\",\"12/01/26\"\r\n\" 4\",\" 2\",\"12/02/26\"\r\n");
    WriteAll(capture, AnsiLines(listing({QStringLiteral("12/12   3 net00001  0 改題した話題"),
                                         QStringLiteral("12/12   4 net00002  2 \"引用\"の話")},
                                        true)));
    ProcessIndexCapture(env.ctx, capture);
    const QStringList after = ReadLines(bdat);
    ASSERT_EQ(after.size(), 3);
    // Row 3 takes the new title.
    EXPECT_EQ(after[1], QStringLiteral("3,\"改題した話題\",\"none\",\"net00001\""));
    // Double quotes in a title are stored as spaces, so the quoted fields of the line stay intact.
    EXPECT_EQ(after[2], QStringLiteral("4,\" 引用 の話\",\"none\",\"net00002\""));
    // Only note 3's title changed, so only its mark is reset to zero with the 01/01/90 date. Note
    // 4 is new to the index, and its mark is kept byte for byte.
    EXPECT_EQ(ReadAll(env.programDir() + QStringLiteral("/ZATU/nnncheck.dat")),
              QByteArray("\" 3\",\"0\",\"01/01/90\"\r\n\" 4\",\" 2\",\"12/02/26\"\r\n"));

    // The same titles again change nothing in nnncheck.dat.
    WriteAll(env.programDir() + QStringLiteral("/ZATU/nnncheck.dat"),
             "\" 3\",\" 9\",\"12/09/26\"\r\n");
    // Titles that are the same as in the index leave the marks alone, even marks that differ from
    // the earlier ones.
    ProcessIndexCapture(env.ctx, capture);
    EXPECT_EQ(ReadAll(env.programDir() + QStringLiteral("/ZATU/nnncheck.dat")),
              QByteArray("\" 3\",\" 9\",\"12/09/26\"\r\n"));
    // Listed note: its stored title. A note number not in the index: an empty string. Note 0 or an
    // unknown forum: nullopt.
    EXPECT_EQ(BaseNoteTitleOf(env.ctx, QStringLiteral("ZATU"), 4), QStringLiteral(" 引用 の話"));
    EXPECT_EQ(BaseNoteTitleOf(env.ctx, QStringLiteral("ZATU"), 99), QString());
    EXPECT_EQ(BaseNoteTitleOf(env.ctx, QStringLiteral("ZATU"), 0), std::nullopt);
    EXPECT_EQ(BaseNoteTitleOf(env.ctx, QStringLiteral("NONE"), 4), std::nullopt);
}

TEST(IndexCapture, ChoiceSurvivesAndBecomesTheSecondStep)
{
    TestEnv env;
    // Both forums were requested for an index, but only ZATU has a processed capture, so only ZATU
    // is offered.
    WriteAll(env.ctx.settings.uploadDir + QStringLiteral("/nuvinit.txt"),
             "\"ZATU\",\"ZATU.ini\"\r\n\"NONE\",\"NONE.ini\"\r\n");
    const QStringList rows{QStringLiteral("12/12   3 net00001  0 最初の話題"),
                           QStringLiteral("12/12  12 net00002  2 十二番")};
    WriteAll(env.ctx.settings.logDir + QStringLiteral("/ZATU.ini"), AnsiLines(listing(rows, true)));
    ProcessIndexCapture(env.ctx, env.ctx.settings.logDir + QStringLiteral("/ZATU.ini"));

    const QList<ForumRef> forums = BaseNoteChoiceForums(env.ctx);
    EXPECT_EQ(forums, (QList<ForumRef>{{QStringLiteral("ZATU"), QStringLiteral("雑談の部屋")}}));

    QList<bool> selected;
    // selected is filled in step with items. Nothing is chosen before a choice has been saved.
    QList<BaseNoteItem> items = BaseNoteChoiceItems(env.ctx, QStringLiteral("ZATU"), selected);
    const QList<BaseNoteItem> listed{{rows[0], 3}, {rows[1], 12}};
    EXPECT_EQ(items, listed);
    EXPECT_EQ(selected, (QList<bool>{false, false}));

    // Chosen: 12 from the list and 40, typed, which the listing does not hold.
    const BaseNoteItem typed = TypedBaseNoteItem(env.ctx, QStringLiteral("ZATU"), 40);
    EXPECT_EQ(typed, (BaseNoteItem{QStringLiteral("_____ 40_____________"), 40}));
    // The .jnk file holds each chosen number with a space on each side, one per CRLF line.
    ASSERT_TRUE(SaveBaseNoteChoice(env.ctx, QStringLiteral("ZATU"), {listed[1], typed}));
    EXPECT_EQ(ReadAll(env.programDir() + QStringLiteral("/ZATU.jnk")),
              QByteArray(" 12 \r\n 40 \r\n"));

    // When the choice is loaded again, saved notes come back selected, and the typed note follows
    // the listed rows.
    items = BaseNoteChoiceItems(env.ctx, QStringLiteral("ZATU"), selected);
    EXPECT_EQ(items, (QList<BaseNoteItem>{listed[0], listed[1], typed}));
    EXPECT_EQ(selected, (QList<bool>{false, true, true}));

    // A number past four digits keeps its row text as shown, and is saved whole (the text
    // alone would give 2345).
    const BaseNoteItem wide = TypedBaseNoteItem(env.ctx, QStringLiteral("ZATU"), 12345);
    // The number column shows only the last four digits, so the row text reads 2345. The item
    // keeps the number 12345, and 12345 is what gets saved.
    EXPECT_EQ(wide.text, QStringLiteral("_____2345_____________"));
    ASSERT_TRUE(SaveBaseNoteChoice(env.ctx, QStringLiteral("ZATU"), {listed[1], typed, wide}));
    EXPECT_EQ(ReadAll(env.programDir() + QStringLiteral("/ZATU.jnk")),
              QByteArray(" 12 \r\n 40 \r\n 12345 \r\n"));
    // The choice is saved again without 12345, so the plan below covers only 12 and 40.
    ASSERT_TRUE(SaveBaseNoteChoice(env.ctx, QStringLiteral("ZATU"), {listed[1], typed}));

    // The mark for note 12 has a date without padding and with a trailing space.
    WriteAll(env.programDir() + QStringLiteral("/ZATU/nnncheck.dat"),
             "\" 12\",\" 5\",\"3/30/97 \"\r\n");
    ASSERT_TRUE(WriteSecondStepPlan(env.ctx, forums, QStringLiteral("ZATU")));
    // Note 12 has a mark, so its line gets -o with the date padded to MM/DD/YY. Note 40 has no
    // mark and gets no -o. The list ends with bye.
    EXPECT_EQ(ReadAll(env.ctx.settings.uploadDir + QStringLiteral("/nuvforum.txt")),
              QByteArray(" -o \"03/30/97\"  -s  12  -e  12  -n ZATU,ZATU.log\r\n"
                         " -s  40  -e  40  -n ZATU,ZATU.log\r\n"
                         "bye\r\n"));
    // The second-step plan replaces the index requests, so nuvinit.txt is removed.
    EXPECT_FALSE(QFile::exists(env.ctx.settings.uploadDir + QStringLiteral("/nuvinit.txt")));
}

TEST(IndexCapture, NothingToChooseSaysSo)
{
    TestEnv env;
    EXPECT_TRUE(BaseNoteChoiceForums(env.ctx).isEmpty());
    // With no processed index, the call shows one message and returns no forums.
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              QStringLiteral("いぜん取得した巡回ベースノートがありません。"));
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVからの説明"));

    env.prompter.clear();
    // With no saved choice for ZATU there is nothing to plan, so the call returns false, shows a
    // message and writes no plan file.
    EXPECT_FALSE(WriteSecondStepPlan(env.ctx, {{QStringLiteral("ZATU"), QStringLiteral("雑談")}},
                                     QStringLiteral("ZATU")));
    EXPECT_EQ(env.prompter.texts(),
              QStringList{QStringLiteral("巡回ベースノートが分からないので、中止します。")});
    EXPECT_FALSE(QFile::exists(env.ctx.settings.uploadDir + QStringLiteral("/nuvforum.txt")));
}

TEST(IndexCapture, GarbledTextNeverBecomesAForumOrAnOption)
{
    TestEnv env;
    // A title line without a code: its rows belong to no forum.
    const QString capture = env.ctx.settings.logDir + QStringLiteral("/X.ini");
    // The empty parentheses give no code, so the rows below them belong to no forum.
    WriteAll(capture, AnsiLines({QStringLiteral("[ INDEX ] 名前 ()"), kIndexColumnLine,
                                 QStringLiteral("12/12   3 net00001  0 最初の話題"),
                                 QStringLiteral("** End **"), QStringLiteral(">")}));
    ProcessIndexCapture(env.ctx, capture);
    EXPECT_FALSE(QFile::exists(env.programDir() + QStringLiteral("/forum.dat")));
    // No forum.dat and no index file under a blank or placeholder code may be written.
    EXPECT_FALSE(QFile::exists(env.programDir() + QStringLiteral("/_.dat")));

    // A filed date that is no MM/DD/YY (a garbled header) gives no -o part.
    WriteAll(env.ctx.settings.uploadDir + QStringLiteral("/nuvinit.txt"),
             "\"ZATU\",\"ZATU.ini\"\r\n");
    WriteAll(env.ctx.settings.logDir + QStringLiteral("/ZATU.ini"),
             AnsiLines(listing({QStringLiteral("12/12  12 net00002  2 十二番")}, true)));
    ProcessIndexCapture(env.ctx, env.ctx.settings.logDir + QStringLiteral("/ZATU.ini"));
    ASSERT_TRUE(SaveBaseNoteChoice(env.ctx, QStringLiteral("ZATU"),
                                   {{QStringLiteral("12/12  12 net00002  2 十二番"), 12}}));
    // A date with a comma and an option-like text is not MM/DD/YY, so it is dropped instead of
    // reaching the command line.
    WriteAll(env.programDir() + QStringLiteral("/ZATU/nnncheck.dat"),
             "\" 12\",\" 5\",\"1,-x 2/9\"\r\n");
    ASSERT_TRUE(WriteSecondStepPlan(
        env.ctx, {{QStringLiteral("ZATU"), QStringLiteral("雑談の部屋")}}, QStringLiteral("ZATU")));
    // Only -s, -e and -n are written, with no -o part.
    EXPECT_EQ(ReadAll(env.ctx.settings.uploadDir + QStringLiteral("/nuvforum.txt")),
              QByteArray(" -s  12  -e  12  -n ZATU,ZATU.log\r\nbye\r\n"));
}

// A listing over a damaged note index or damaged response marks leaves both as they are; the
// index is told of.
TEST(IndexCapture, DamagedIndexAndMarksAreLeftAsTheyAre)
{
    TestEnv env;
    const QString capture = env.ctx.settings.logDir + QStringLiteral("/ZATU.ini");
    WriteAll(capture,
             AnsiLines(listing({QStringLiteral("12/12   3 net00001  0 最初の話題")}, true)));
    ProcessIndexCapture(env.ctx, capture);
    const QString bdat = BaseNoteIndex::pathFor(env.ctx, QStringLiteral("ZATU"));
    const QString marks = env.programDir() + QStringLiteral("/ZATU/nnncheck.dat");

    // Cutting three bytes removes the CRLF and the last character, so the last line of the index
    // is incomplete.
    const QByteArray cut = ReadAll(bdat).chopped(3);
    WriteAll(bdat, cut);
    env.prompter.clear();
    WriteAll(capture, AnsiLines(listing({QStringLiteral("12/12   3 net00001  0 改題")}, true)));
    ProcessIndexCapture(env.ctx, capture);
    // The damaged index stays byte for byte, and one message names its path and says the last line
    // is cut.
    EXPECT_EQ(ReadAll(bdat), cut);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_TRUE(env.prompter.records[0].text.startsWith(
        bdat + QStringLiteral(" が壊れています: 最後の行が途中で切れています。")));

    // A whole index with a new title, over marks that are not whole: the marks stay.
    WriteAll(bdat, Ansi(QStringLiteral("\"雑談の部屋\",\"basemakeok\"\r\n"
                                       "3,\"最初の話題\",\"none\",\"net00001\"\r\n")));
    // This marks line has no date field, so it is not a whole record.
    const QByteArray badMarks("\" 3\",\" 7\"\r\n");
    WriteAll(marks, badMarks);
    ProcessIndexCapture(env.ctx, capture);
    EXPECT_EQ(ReadLines(bdat).value(1), QStringLiteral("3,\"改題\",\"none\",\"net00001\""));
    // The title is updated in the index, but the marks that are not whole stay exactly as they
    // were.
    EXPECT_EQ(ReadAll(marks), badMarks);
}

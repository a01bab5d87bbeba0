/*
 * Tests the forum-log header parsers. It covers the fixed header rule and the settings-driven one,
 * the field extractors for note number, response, title, byte count, author, parenthesised name
 * and date, and the forum title read from a note line. It also runs the index-listing scanner over
 * a captured log with a second listing appended. Yes-or-no results come back as the strings "on"
 * and "off". The shared lines below make up one valid header, and the tables vary it one line at a
 * time to show which rule rejects which change.
 */
#include <gtest/gtest.h>

#include "app/app_settings.h"
#include "forumlog/log_format.h"
#include "platform/line_file.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

const QString kNote = QStringLiteral(" Note 12 パソコン通信談話室(CHAT)");
const QString kBase = QStringLiteral("[ BASENOTE ]");
const QString kResp = QStringLiteral("[ RESPONSE:  3 of 12 ]");
const QString kTitle = QStringLiteral("Title: 春の集い");
const QString kBytes =
    QStringLiteral("Bytes: 512 Author:net00001(さくら)  Date :  Sun    03/30/97 21:05");

// Settings with all four line checks on: each line needs its left prefix and its marker strings.
// Under these, PassesLineChecks is compared case by case with the fixed IsMessageHeader.
AppSettings defaultChecks()
{
    AppSettings s;
    s.line1check = s.line2check = s.line3check = s.line4check = 1;
    s.line1leftcheck = QStringLiteral(" Note");
    s.line2leftcheck = QStringLiteral("[ ");
    s.line3leftcheck = QStringLiteral("Title:");
    s.line4leftcheck = QStringLiteral("Bytes:");
    s.line1check1 = QStringLiteral("(");
    s.line1check2 = QStringLiteral(")");
    s.line2check1 = QStringLiteral("]");
    s.line4check1 = QStringLiteral("Author:");
    s.line4check2 = QStringLiteral("Date :");
    s.line4check3 = QStringLiteral("(");
    s.line4check4 = QStringLiteral(")");
    return s;
}

} // namespace

TEST(HeaderRules, FixedAndTunedRule)
{
    const AppSettings s = defaultChecks();
    const struct {
        QString l1, l2, l3, l4;
        const char *fixed;
        const char *tuned;
    } cases[] = {
        {kNote, kBase, kTitle, kBytes, "on", "on"},
        {QStringLiteral(" Notes 1 x(C)"), kResp, kTitle, kBytes, "on", "on"},
        {QStringLiteral("Note 12 x(CHAT)"), kBase, kTitle, kBytes, "off", "off"},
        {kNote, QStringLiteral("[ RESPONSE: 3 of 12"), kTitle, kBytes, "on", "off"},
        {kNote, kBase, QStringLiteral("title: x"), kBytes, "off", "off"},
        {kNote, kBase, kTitle, QStringLiteral("Bytes: 1 Author:net00001 Date :"), "off", "off"},
        {QStringLiteral(" Note 12 no parens"), kBase, kTitle, kBytes, "off", "off"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsMessageHeader(c.l1, c.l2, c.l3, c.l4), QLatin1String(c.fixed))
            << c.l1.toStdString() << " / " << c.l2.toStdString();
        EXPECT_EQ(PassesLineChecks(s, c.l1, c.l2, c.l3, c.l4), QLatin1String(c.tuned))
            << c.l1.toStdString() << " / " << c.l2.toStdString();
    }
    // With no check turned on, the tuned rule passes any lines, even empty ones.
    AppSettings off;
    EXPECT_EQ(PassesLineChecks(off, QString(), QStringLiteral("x"), QString(), QString()),
              QStringLiteral("on"));
}

TEST(HeaderFields, Table)
{
    // NoteNumberOf
    EXPECT_EQ(NoteNumberOf(kNote), 12);
    // Leading zeros are dropped, and the number may run straight into the title. A note number of
    // four digits is read whole.
    EXPECT_EQ(NoteNumberOf(QStringLiteral(" Note 0012談話室(C)")), 12);
    EXPECT_EQ(NoteNumberOf(QStringLiteral(" Note 1234談話室(C)")), 1234);
    // A missing number gives 0.
    EXPECT_EQ(NoteNumberOf(QStringLiteral(" Note abc")), 0);
    // An index row also yields a note number: the first number after its date.
    EXPECT_EQ(NoteNumberOf(QStringLiteral("12/10  12 net00001  3 春の集い")), 12);
    // ResponseNumberOf, IsBaseNoteLine
    EXPECT_EQ(ResponseNumberOf(kResp), QStringLiteral("  3 "));
    // A base note reports "0", while a response returns the raw field with its padding kept, as
    // the check on kResp above shows.
    EXPECT_EQ(ResponseNumberOf(kBase), QStringLiteral("0"));
    EXPECT_EQ(IsBaseNoteLine(kBase), QStringLiteral("on"));
    EXPECT_EQ(IsBaseNoteLine(kResp), QStringLiteral("off"));
    // A cut-off "[ BASE" line is not taken as a base note.
    EXPECT_EQ(IsBaseNoteLine(QStringLiteral("[ BASE")), QStringLiteral("off"));
    // TitleOf
    EXPECT_EQ(TitleOf(kTitle), QStringLiteral(" 春の集い"));
    // A line without "Title:" gives an empty title, while a real title keeps its leading space.
    EXPECT_EQ(TitleOf(QStringLiteral("no title")), QString());
    // ByteCountOf
    EXPECT_EQ(ByteCountOf(kBytes), 512);
    // "512Author" still reads 512. A second space after "Bytes:", a lower-case prefix or a missing
    // Author field each give 0.
    EXPECT_EQ(ByteCountOf(QStringLiteral("Bytes: 512Author:net00001(x) Date :  a b")), 512);
    EXPECT_EQ(ByteCountOf(QStringLiteral("Bytes:  512 Author:")), 0);
    EXPECT_EQ(ByteCountOf(QStringLiteral("bytes: 512 Author:")), 0);
    EXPECT_EQ(ByteCountOf(QStringLiteral("Bytes: 512")), 0);
    // AuthorIdOf, ParenTextOf, HeaderDateOf
    EXPECT_EQ(AuthorIdOf(kBytes), QStringLiteral("net00001"));
    EXPECT_EQ(AuthorIdOf(QStringLiteral("Author:net")), QStringLiteral("net"));
    EXPECT_EQ(AuthorIdOf(QStringLiteral("Bytes: 1")), QString());
    EXPECT_EQ(ParenTextOf(kBytes), QStringLiteral("さくら"));
    EXPECT_EQ(ParenTextOf(QStringLiteral("Author:net00001() Date :")), QString());
    // The parenthesised name is empty when the parentheses are empty, or when a ")" comes before
    // the first "(".
    EXPECT_EQ(ParenTextOf(QStringLiteral("a)b(c)")), QString());
    EXPECT_EQ(HeaderDateOf(kBytes), QStringLiteral("03/30/97"));
    EXPECT_EQ(HeaderDateOf(QStringLiteral("no date")), QString());
    // DateSortKey
    EXPECT_EQ(DateSortKey(QStringLiteral("03/30/97")), QStringLiteral("97-03-30"));
    EXPECT_EQ(DateSortKey(QStringLiteral("2026-12-13")), QStringLiteral("2026-12-13"));
    EXPECT_GT(DateSortKey(QStringLiteral("03/30/97")), DateSortKey(QStringLiteral("12/31/96")));
    EXPECT_EQ(HeaderDateFromIso(QStringLiteral("2026-12-13")), QStringLiteral("12/13/26"));
}

TEST(HeaderFields, ForumTitle)
{
    // The title is the text between the note number and the "(code)", trimmed, whether a space
    // separates it from the number or not. A digit right after the number is read as part of it,
    // so "2ch談話室" loses its 2, while parentheses inside the title are kept.
    const struct {
        const char16_t *line;
        const char16_t *code;
        const char16_t *title;
    } cases[] = {
        {u" Note 5 談話室(CHAT)", u"CHAT", u"談話室"},
        {u" Note 12 談話室 (CHAT)", u"CHAT", u"談話室"},
        {u" Note 123 談話室(CHAT)", u"CHAT", u"談話室"},
        {u" Note 1234談話室(CHAT)", u"CHAT", u"談話室"},
        {u" Note 5 2ch談話室(CHAT)", u"CHAT", u"ch談話室"}, // a leading digit is lost
        {u" Note 5 (1)談話室(CHAT)", u"CHAT", u"(1)談話室"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ForumTitleOf(QString::fromUtf16(c.line), QString::fromUtf16(c.code)),
                  QString::fromUtf16(c.title))
            << QString::fromUtf16(c.line).toStdString();
    // ForumTitleToFirstParen stops at the first "(", so a title that begins with "(1)" comes back
    // empty. A space before the code's parenthesis is trimmed.
    EXPECT_EQ(ForumTitleToFirstParen(QStringLiteral(" Note 5 (1)談話室(CHAT)")), QString());
    EXPECT_EQ(ForumTitleToFirstParen(QStringLiteral(" Note 5 談話室 (CHAT)")),
              QStringLiteral("談話室"));
}

// The second listing has no end line, so its last row is still held when the input runs out and
// never comes out as an event.
TEST(IndexListing, ScannerReportsStartRowsAndEnd)
{
    QStringList lines;
    ASSERT_TRUE(ReadLines(DataPath(QStringLiteral("captures/index.log")), lines));
    // A second listing without its end line: its last line is never taken as a row.
    lines << QStringLiteral("[ INDEX ] 雑談(ZATU)") << kIndexColumnLine
          << QStringLiteral("12/12   3 net00001  0 最初")
          << QStringLiteral("12/12   4 net00002  0 最後");
    // The scanner keeps state between calls and is fed one line at a time. Lines that aren't a
    // start, a row or an end are ignored here.
    IndexListingScanner scan;
    QStringList events;
    for (const QString &l : lines) {
        const auto e = scan.feed(l);
        switch (e.kind) {
        case IndexListingScanner::Kind::Start:
            events << QStringLiteral("start ") + e.code + QLatin1Char(' ') + e.name;
            break;
        case IndexListingScanner::Kind::End:
            events << QStringLiteral("end");
            break;
        case IndexListingScanner::Kind::Row:
            // Lines inside a listing that don't parse as a row are reported raw, which is how a
            // row numbered 0 or a row without a title shows up.
            events << (e.validRow ? QStringLiteral("row %1 %2 %3")
                                        .arg(e.row.number)
                                        .arg(e.row.creator, e.row.title)
                                  : QStringLiteral("line ") + e.line);
            break;
        case IndexListingScanner::Kind::Other:
            break;
        }
    }
    EXPECT_EQ(events, QStringList({
                          QStringLiteral("start CHAT パソコン通信談話室"),
                          QStringLiteral("row 12 net00001 春の集い"),
                          QStringLiteral("row 7 net00002 自己紹介"),
                          QStringLiteral("line 11/20   0 net00004  2 番号なし"),
                          QStringLiteral("line 12/12  99 net00005"),
                          QStringLiteral("end"),
                          QStringLiteral("start ZATU 雑談"),
                          QStringLiteral("row 3 net00001 最初"),
                      }));
    IndexRow row;
    // A row's title is read from the 23rd character on. The 24-character row yields "45", and a
    // 23-character row, which would have no title, is rejected.
    EXPECT_FALSE(ParseIndexRow(QStringLiteral("12/12  99 net00005 1234"), row)); // 23 characters
    EXPECT_TRUE(ParseIndexRow(QStringLiteral("12/12  99 net00005 12345"), row));
    EXPECT_EQ(row.title, QStringLiteral("45")); // from the 23rd character
}

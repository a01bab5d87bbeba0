// The library files without a session: the pool list, the command lines, the information text,
// the kinds and the file list.

#include <gtest/gtest.h>

#include "library/library_files.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

namespace nuv::test
{
namespace
{

TEST(LibraryPool, PiecesOfEightCharactersAfterTheTitle)
{
    const QStringList capture{S("MENU>> pool"),
                              S("FREESOFT"),
                              S("Your available Libraries..."),
                              S("FREESOFTPHOTO    HAIKU"),
                              S("MENU>> "),
                              S(""),
                              S("AB      ")};
    // The title line is the start; the 20-character line gives 8, 8 and 4 characters; a piece of
    // blanks gives an empty line; "MENU>> " is skipped.
    EXPECT_EQ(PoolLinesFromCapture(capture),
              (QStringList{S("FREESOFT"), S("PHOTO"), S("HAIKU"), S("AB")}));
    // Without the title line no piece is collected, so a lone "TOOLS   " gives nothing.
    EXPECT_EQ(PoolLinesFromCapture({S("TOOLS   ")}), QStringList{});
    // A comma inside a piece survives here; "A       " is trimmed to "A".
    EXPECT_EQ(PoolLinesFromCapture({S("Your available Libraries..."), S("A       B,C     ")}),
              (QStringList{S("A"), S("B,C")}));
}

TEST(LibraryPool, OnlyNamesThatCanStandInACommandAreOffered)
{
    TestEnv env;
    // The expected result shows what is dropped: the empty line, the second PHOTO and "B,C" with
    // its comma. " TOOLS " is trimmed to "TOOLS".
    WriteAll(JoinPath(env.programDir(), S("pool.txt")),
             AnsiLines({S("PHOTO"), S(""), S("B,C"), S(" TOOLS "), S("PHOTO")}));
    EXPECT_EQ(PoolLibraries(env.ctx), (QStringList{S("PHOTO"), S("TOOLS")}));
    // A name from the service becomes a file name only through the guard.
    for (const char *name : {"../x", "../../etc", "a/b", "C:\\x"}) {
        // The test checks only that the result has no slash or backslash and does not start with a
        // dot, not what the name becomes.
        const QString file = LibraryFileName(S(name), S(".lib"));
        EXPECT_FALSE(file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) ||
                     file.startsWith(QLatin1Char('.')))
            << file.toStdString();
    }
}

TEST(LibraryCommands, PoolAndInformationLines)
{
    // Each line has three comma-separated fields: a prompt or menu word, the text sent, and a file
    // name. Output that is kept goes to ABC.inf or ABC.knd; the rest goes to dummy.txt.
    EXPECT_EQ(PoolListCommands(),
              (QStringList{S("menu,pool,nuvpool.txt"), S("menu,bye,dummy.txt")}));
    EXPECT_EQ(InformationCommands(S("ABC")),
              (QStringList{S("POOL(ABC)>> ,pool ABC,dummy.txt"), S("POOL(ABC)>> ,info,ABC.inf"),
                           S("KIND> ,kind,ABC.knd"), S("POOL(ABC)>> ,q,dummy.txt"),
                           S("menu,q,dummy.txt")}));
}

TEST(LibraryCommands, FileListRequestLines)
{
    const QString p = S("POOL(ABC)>> ");
    FileListConditions none;
    // With no conditions set, "all" is sent before "dir".
    EXPECT_EQ(FileListCommands(S("ABC"), none),
              (QStringList{p + S(",pool ABC,dummy.txt"), p + S(",all,dummy.txt"),
                           p + S(",dir,ABC.lib"), S("menu,q,dummy.txt"), S("menu,bye,dummy.txt")}));

    FileListConditions all;
    all.newOnly = true;
    all.kindCode = S("tool");
    all.keywords = {S("電卓"), S("ゲーム")};
    all.authors = {S("tkm12345")};
    all.fileNames = {S("CALC")};
    all.sizeCompare = 1;
    all.size = S("100");
    all.dateCompare = 3;
    all.date = S("97/ 3/ 5");
    all.countCompare = 2;
    all.count = S("7");
    // The conditions go in a fixed order: new, kind, key, author, name, size, date, access. A list
    // (key, author, name) is its words one per line, closed by an empty answer at the pool prompt.
    // A comparison sends the field, then its value at " ==> ", then the compare number at the pool
    // prompt (1, 3 and 2 here).
    EXPECT_EQ(
        FileListCommands(S("ABC"), all),
        (QStringList{
            p + S(",pool ABC,dummy.txt"), p + S(",new,dummy.txt"), p + S(",kind tool,dummy.txt"),
            S(",key,dummy.txt"),          S(",電卓,dummy.txt"),    S(",ゲーム,dummy.txt"),
            p + S(",,dummy.txt"),         S(",author,dummy.txt"),  S(",tkm12345,dummy.txt"),
            p + S(",,dummy.txt"),         S(",name,dummy.txt"),    S(",CALC,dummy.txt"),
            p + S(",,dummy.txt"),         S(",size,dummy.txt"),    S(" ==> ,100,dummy.txt"),
            p + S(",1,dummy.txt"),        S(",date,dummy.txt"),    S(" ==> ,97/ 3/ 5,dummy.txt"),
            p + S(",3,dummy.txt"),        S(",access,dummy.txt"),  S(" ==> ,7,dummy.txt"),
            p + S(",2,dummy.txt"),        p + S(",dir,ABC.lib"),   S("menu,q,dummy.txt"),
            S("menu,bye,dummy.txt")}));
}

TEST(LibraryInformation, TakenUpToTheReturnPrompt)
{
    const QStringList inf{S("POOL(ABC)>> info"),
                          S("一行目です。"),
                          S("続きを表示しますか[y/n/c]? c"),
                          S("二行目です。"),
                          S("<リターンキーを押してください>"),
                          S("後ろは取らない。")};
    // The command echo is skipped and so is the "続きを表示しますか" prompt line. Kept lines each end in CR
    // LF, and the text stops at the return-key prompt. Empty input gives an empty string.
    EXPECT_EQ(InformationText(inf), S("一行目です。\r\n二行目です。\r\n"));
    EXPECT_EQ(InformationText({}), QString());
}

TEST(LibraryInformation, JoiningKeepsSentencesAndLists)
{
    struct Case {
        const char *name;
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {"a wrapped sentence rejoins", "自作のツールを集めて\r\nいます。\r\n",
         "自作のツールを集めています。\r\n"},
        {"a break after a sentence end stays", "一つ目です。\r\n二つ目です。\r\n",
         "一つ目です。\r\n二つ目です。\r\n"},
        {"after a comma the sentence goes on", "雨が降ったら、\r\n中止します。\r\n",
         "雨が降ったら、中止します。\r\n"},
        {"closing marks end a line", "「はい」\r\n次の行\r\n(注)\r\n次\r\n",
         "「はい」\r\n次の行\r\n(注)\r\n次\r\n"},
        {"questions and exclamations end a line", "本当？\r\nええ！\r\nWhy?\r\nYes!\r\nok\r\n",
         "本当？\r\nええ！\r\nWhy?\r\nYes!\r\nok\r\n"},
        {"list items keep their lines", "注意事項\r\n・一つ目\r\n・二つ目\r\n",
         "注意事項\r\n・一つ目\r\n・二つ目\r\n"},
        {"numbered items keep their lines", "手順\r\n1. 開く\r\n2) 閉じる\r\n(3) 終わる\r\n",
         "手順\r\n1. 開く\r\n2) 閉じる\r\n(3) 終わる\r\n"},
        {"an indented line stays", "見出し\r\n　字下げ\r\n  blank\r\n",
         "見出し\r\n　字下げ\r\n  blank\r\n"},
        {"a paragraph break stays whole", "前の段落\r\n\r\n次の段落\r\n",
         "前の段落\r\n\r\n次の段落\r\n"},
        {"two English words get one blank", "Upload your\r\nfiles here\r\n",
         "Upload your files here\r\n"},
        {"Japanese after ASCII joins without a blank", "ASCII\r\nネット\r\n", "ASCIIネット\r\n"},
        {"trailing blanks of a cut line go", "ここで切れて  \r\nいる\r\n", "ここで切れている\r\n"},
        {"tabs are removed", "a\tb。\r\n", "ab。\r\n"},
        {"bare LF and CR count as breaks", "一。\n二。\r三\n", "一。\r\n二。\r\n三\r\n"},
        {"a colon introduces what follows", "ご利用の前に:\r\n必ず読む\r\n",
         "ご利用の前に:\r\n必ず読む\r\n"},
        {"empty text", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JoinInformation(S(c.in)), S(c.out)) << c.name;
}

TEST(LibraryKinds, ItemsFromBothHalves)
{
    // One half is 4 + 21 + 12 + 1 = 38 characters, the width of the blank right half used below.
    // leftJustified only pads here and never cuts.
    auto half = [](const char *number, const char *name, const char *code) {
        return QString::fromUtf8(number).leftJustified(4, QLatin1Char(' ')) +
               S(name).leftJustified(21, QLatin1Char(' ')) +
               S(code).leftJustified(12, QLatin1Char(' ')) + QLatin1Char(' ');
    };
    const QStringList knd{
        S("KIND> list"),
        half(" 1", "ユーティリティ", "(tool)") + half(" 2", "ゲーム", "(game)"),
        half(" 3", "ドキュメント", "(text)") + QString(38, QLatin1Char(' ')),
        half(" 0", "ゼロ", "(zero)") + half("  ", "空白", "(none)"),
        // A line of one half is read once.
        half(" 4", "写真", "(photo)"),
    };
    // Items numbered 0 or with a blank number are left out, as is a blank half. The code loses its
    // parentheses, so "(tool)" becomes "tool".
    EXPECT_EQ(KindItems(knd), (QList<LibraryKind>{{S("tool"), S("ユーティリティ")},
                                                  {S("game"), S("ゲーム")},
                                                  {S("text"), S("ドキュメント")},
                                                  {S("photo"), S("写真")}}));
}

QString Entry(int number, const QString &name, const char *author = "tkm12345")
{
    // A list row: the number right-aligned to 5, the name padded to 24, type T, the author, date
    // 26/12/05, bytes 1234 in 7 columns, access 3 in 5 columns, kind tool.
    return QStringLiteral("%1 %2 T %3 26/12/05 %4 %5 tool")
        .arg(number, 5)
        .arg(name.leftJustified(24, QLatin1Char(' ')))
        .arg(QLatin1String(author))
        .arg(1234, 7)
        .arg(3, 5);
}

const QString kTitles =
    QStringLiteral("No. File Name             Type Author   YY/MM/DD Bytes  Access Kind");
const QString kDashes =
    QStringLiteral("----- ------------------------ - -------- -------- ------- ----- --------");

TEST(LibraryList, EntriesAfterTheHead)
{
    const QStringList lines{Entry(9, S("EARLY.TXT")),
                            S("      Desc: before the head"),
                            S("POOL(ABC)>> dir"),
                            kTitles,
                            kDashes,
                            Entry(1, S("TWELVECHARS1.TXT")),
                            S("      Desc: 電卓の使い方"),
                            Entry(12, S("A.TXT")),
                            S("      Desc: short"),
                            S("POOL(ABC)>> ")};
    // EARLY.TXT comes before the title and dash lines and is not taken. Each entry row is paired
    // with its following Desc line. The item cuts the file name to 12 characters and appends the
    // description, so "TWELVECHARS1.TXT" becomes "TWELVECHARS1" while "A.TXT" stays whole.
    const LibraryListing l = ParseLibraryList(lines);
    ASSERT_EQ(l.entries.size(), 2);
    EXPECT_EQ(l.total, 2);
    EXPECT_EQ(l.entries[0].item,
              S("    1 TWELVECHARS1 T tkm12345 26/12/05    1234    3 電卓の使い方"));
    EXPECT_EQ(l.entries[0].number(), S("    1"));
    EXPECT_EQ(l.entries[0].fileName(), S("TWELVECHARS1"));
    EXPECT_EQ(l.entries[1].fileName(), S("A.TXT"));

    // Without the head nothing is an entry.
    EXPECT_TRUE(ParseLibraryList({Entry(1, S("A.TXT")), S("      Desc: x")}).entries.isEmpty());
    // The title line must be followed directly by the dashes.
    EXPECT_TRUE(ParseLibraryList({kTitles, S(""), kDashes, Entry(1, S("A")), S("      Desc: x")})
                    .entries.isEmpty());
}

TEST(LibraryList, AtMost511Entries)
{
    QStringList lines{kTitles, kDashes};
    for (int i = 1; i <= 600; ++i)
        lines << Entry(i, QStringLiteral("F%1.TXT").arg(i)) << S("      Desc: x");
    const LibraryListing l = ParseLibraryList(lines);
    // Entries stop at kMaxListedFiles, with F511.TXT the last one kept. total still counts all 600
    // rows.
    EXPECT_EQ(l.entries.size(), kMaxListedFiles);
    EXPECT_EQ(l.total, 600);
    EXPECT_EQ(l.entries.last().fileName(), S("F511.TXT"));
}

} // namespace
} // namespace nuv::test

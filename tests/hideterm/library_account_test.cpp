// Library sessions (command file), downloads and the account session.
#include <gtest/gtest.h>

#include <QFile>

#include <functional>

#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "registry/forum_table.h"
#include "stand_in_fixture.h"

namespace nuv::test
{
namespace
{

// Seeds the service directory with two libraries: TOOLS has its information text, three kinds,
// three files with their contents; PHOTO has only an information text. Each test builds its own
// instance, so nothing leaks between cases.
struct LibraryCase : StandIn {
    LibraryCase()
    {
        writeService(QStringLiteral("libraries/TOOLS/info.txt"),
                     {QStringLiteral("道具のライブラリです。"), QStringLiteral("二行目。")});
        // Each kind line holds a number, a code and a name; PoolInformationAndKindLists expects
        // all three back in this order.
        writeService(QStringLiteral("libraries/TOOLS/kinds.txt"),
                     {QStringLiteral("1,\"util\",\"ユーティリティ\""),
                      QStringLiteral("2,\"game\",\"ゲーム\""),
                      QStringLiteral("3,\"doc\",\"文書\"")});
        // The values here drive every case of FileListHonoursItsConditions: the new and date
        // filters each keep exactly two of these entries, the kind game keeps only the second, and
        // access at least 12 keeps the first two (12 and 40, not 3). Changing a field changes
        // those expectations.
        writeService(
            QStringLiteral("libraries/TOOLS/files.txt"),
            {QStringLiteral(
                 "1,\"CALC.TXT\",\"T\",\"abc00001\",\"2026-09-10\",12,\"util\",\"電卓のメモ\""),
             QStringLiteral(
                 "2,\"LONGNAME.DOC\",\"T\",\"xyz00002\",\"2026-12-01\",40,\"game\",\"遊び方\""),
             QStringLiteral("3,\"A.TXT\",\"B\",\"abc00001\",\"2026-12-05\",3,\"doc\",\"案内\"")});
        // DownloadFetchesTheListedFiles compares the downloaded copy with this line.
        writeService(QStringLiteral("libraries/TOOLS/files/CALC.TXT"), {QStringLiteral("電卓")});
        writeService(QStringLiteral("libraries/TOOLS/files/LONGNAME.DOC"),
                     {QStringLiteral("遊び方の本文")});
        writeService(QStringLiteral("libraries/TOOLS/files/A.TXT"), {QStringLiteral("案内")});
        // PHOTO has no files, yet it still appears in the pool list, ahead of TOOLS.
        writeService(QStringLiteral("libraries/PHOTO/info.txt"), {QStringLiteral("写真")});
    }
    // The file names of a captured file list, read by its columns (7-18 after the dash line).
    QStringList listedFiles(const QString &capture) const
    {
        // Lines of the capture, read through the fixture's own lines() reader.
        QStringList out, lines = this->lines(logPath(capture));
        // Entries count only once the header line and the dash line have been seen on consecutive
        // lines; anything earlier is ignored.
        bool head = false;
        // Starts at 1 because every check looks at the previous line as well.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Each entry's "Desc:" line follows its entry line, so the name comes from the line
            // before, at mid(6, 12); a name longer than 12 characters is cut, and LONGNAME.DOC is
            // exactly 12.
            if (lines[i - 1].contains(QStringLiteral(
                    "No. File Name             Type Author   YY/MM/DD Bytes  Access Kind")) &&
                lines[i].contains(QStringLiteral(
                    "----- ------------------------ - -------- -------- ------- ----- --------")))
                head = true;
            else if (head && lines[i].contains(QStringLiteral("Desc:")))
                out.append(lines[i - 1].mid(6, 12).trimmed());
        }
        // In list order; empty when the header never appears.
        return out;
    }
};

// Walks a library session from a command file: opens the pool, captures its information and kind
// list, then leaves; the captures are parsed by their fixed columns.
TEST(HidetermLibrary, PoolInformationAndKindLists)
{
    LibraryCase t;
    // Each script line pairs a prompt with the command sent at it and the capture it goes to; the
    // pool prompt carries a trailing space.
    const QString p = QStringLiteral("POOL(TOOLS)>> ");
    // Every capture named dummy.txt is expected to be absent afterwards, as the check after the
    // run confirms.
    t.writeUpload(QStringLiteral("nuvscrpt.scr"),
                  {QStringLiteral("menu,pool,nuvpool.txt"),
                   p + QStringLiteral(",pool TOOLS,dummy.txt"),
                   p + QStringLiteral(",info,TOOLS.inf"), QStringLiteral("KIND> ,kind,TOOLS.knd"),
                   p + QStringLiteral(",q,dummy.txt"), QStringLiteral("menu,q,dummy.txt"),
                   QStringLiteral("menu,bye,dummy.txt")});
    // A forum list is also present, so the check after the run can show that a command file
    // replaces the forum patrol.
    t.writeUpload(QStringLiteral("nuvforum.txt"),
                  {QStringLiteral("fa,fa.log"), QStringLiteral("bye")});
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    EXPECT_FALSE(FileExists(t.logPath(QStringLiteral("dummy.txt"))));
    EXPECT_FALSE(FileExists(t.logPath(QStringLiteral("fa.log"))))
        << "a library session reads no forum";

    // Pool list: after the marker line, 8-character pieces are the names.
    const QStringList pool = t.lines(t.logPath(QStringLiteral("nuvpool.txt")));
    // indexOf gives -1 when the marker is missing; the ASSERT stops the test before mid() would
    // read from the start.
    const qsizetype at = pool.indexOf(QStringLiteral("Your available Libraries..."));
    ASSERT_GE(at, 0);
    QStringList names;
    // Each line after the marker, except the prompt line, is cut into 8-character cells and
    // trimmed, so "PHOTO   TOOLS   " yields PHOTO and TOOLS.
    for (const QString &line : pool.mid(at + 1)) {
        if (line == u"MENU>> ")
            continue;
        for (qsizetype i = 0; i < line.size(); i += 8)
            names.append(line.mid(i, 8).trimmed());
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("PHOTO"), QStringLiteral("TOOLS")}));

    // The first captured line is skipped; the rest is the information text followed by the
    // press-return prompt.
    const QStringList inf = t.lines(t.logPath(QStringLiteral("TOOLS.inf")));
    EXPECT_EQ(inf.mid(1),
              (QStringList{QStringLiteral("道具のライブラリです。"), QStringLiteral("二行目。"),
                           QStringLiteral("<リターンキーを押してください>")}));

    // Kind list: two halves of 38 characters; number, name at 5-25, code at 26-37.
    QStringList kinds;
    // A kind line holds two 38-character halves; a half counts only when its first two characters
    // read as a positive number, which skips headings and blank halves.
    for (const QString &line : t.lines(t.logPath(QStringLiteral("TOOLS.knd")))) {
        for (const QString &half : {line.left(38), line.right(38)}) {
            // The name is taken from mid(4, 21) and the code from mid(25, 12), passed through
            // ForumCodeOf, giving entries such as "(util)ユーティリティ".
            if (LeadingInteger(half.left(2)) > 0)
                kinds.append(QLatin1Char('(') + ForumCodeOf(half.mid(25, 12)) + QLatin1Char(')') +
                             half.mid(4, 21).trimmed());
        }
    }
    // Expected in the order of kinds.txt.
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("(util)ユーティリティ"),
                                  QStringLiteral("(game)ゲーム"), QStringLiteral("(doc)文書")}));
}

// Each case applies some list conditions at the pool prompt, then captures the file list and
// compares the listed names in order.
TEST(HidetermLibrary, FileListHonoursItsConditions)
{
    struct Case {
        const char *what;
        QStringList conditions;
        QStringList expected;
    };
    const QString p = QStringLiteral("POOL(TOOLS)>> ");
    // Lines with an empty prompt field are sent straight after the previous command; in the
    // keyword and author cases an empty command at the pool prompt follows them.
    const QList<Case> cases = {
        {"none",
         {p + QStringLiteral(",all,dummy.txt")},
         {QStringLiteral("CALC.TXT"), QStringLiteral("LONGNAME.DOC"), QStringLiteral("A.TXT")}},
        {"new",
         {p + QStringLiteral(",new,dummy.txt")},
         {QStringLiteral("LONGNAME.DOC"), QStringLiteral("A.TXT")}},
        {"kind",
         {p + QStringLiteral(",all,dummy.txt"), p + QStringLiteral(",kind game,dummy.txt")},
         {QStringLiteral("LONGNAME.DOC")}},
        {"keywords",
         {p + QStringLiteral(",all,dummy.txt"), QStringLiteral(",key,dummy.txt"),
          QStringLiteral(",電卓,dummy.txt"), QStringLiteral(",案内,dummy.txt"),
          p + QStringLiteral(",,dummy.txt")},
         {QStringLiteral("CALC.TXT"), QStringLiteral("A.TXT")}},
        {"author",
         {p + QStringLiteral(",all,dummy.txt"), QStringLiteral(",author,dummy.txt"),
          QStringLiteral(",xyz00002,dummy.txt"), p + QStringLiteral(",,dummy.txt")},
         {QStringLiteral("LONGNAME.DOC")}},
        {"access at least 12",
         {p + QStringLiteral(",all,dummy.txt"), QStringLiteral(",access,dummy.txt"),
          QStringLiteral(" ==> ,12,dummy.txt"), p + QStringLiteral(",3,dummy.txt")},
         {QStringLiteral("CALC.TXT"), QStringLiteral("LONGNAME.DOC")}},
        {"date on or before 26/12/ 1",
         {p + QStringLiteral(",all,dummy.txt"), QStringLiteral(",date,dummy.txt"),
          QStringLiteral(" ==> ,26/12/ 1,dummy.txt"), p + QStringLiteral(",1,dummy.txt")},
         {QStringLiteral("CALC.TXT"), QStringLiteral("LONGNAME.DOC")}},
    };
    // A fresh LibraryCase per case keeps one case's conditions out of the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LibraryCase t;
        // Every script opens pool TOOLS first and ends with dir, q and bye, so only the conditions
        // differ.
        QStringList lines{p + QStringLiteral(",pool TOOLS,dummy.txt")};
        lines += c.conditions;
        lines += {p + QStringLiteral(",dir,TOOLS.lib"), QStringLiteral("menu,q,dummy.txt"),
                  QStringLiteral("menu,bye,dummy.txt")};
        t.writeUpload(QStringLiteral("nuvscrpt.scr"), lines);
        ASSERT_EQ(t.runSession(), standin::kExitDone);
        EXPECT_EQ(t.listedFiles(QStringLiteral("TOOLS.lib")), c.expected);
    }
}

// Runs once plainly and once with the unsent fault, under which the second listed file never
// arrives.
TEST(HidetermLibrary, DownloadFetchesTheListedFiles)
{
    for (bool unsent : {false, true}) {
        SCOPED_TRACE(unsent);
        LibraryCase t;
        if (unsent)
            t.env.insert(QStringLiteral("HIDETERM_FAULT"), QStringLiteral("unsent"));
        // The library name, then right-aligned entry numbers: 1 and 2 are CALC.TXT and
        // LONGNAME.DOC, while 77 has no entry and still leaves the session exiting done.
        WriteLines(JoinPath(t.download, QStringLiteral("downfile.txt")),
                   {QStringLiteral("TOOLS"), QStringLiteral("    1"), QStringLiteral("   77"),
                    QStringLiteral("    2")});
        // A pending reply is queued so the check after the run can show that a download session
        // leaves upload.txt untouched.
        t.writeUpload(QStringLiteral("upload.txt"), {QStringLiteral("fa,R,1,r.txt")});
        ASSERT_EQ(t.runSession(), standin::kExitDone);
        EXPECT_TRUE(FileExists(JoinPath(t.download, QStringLiteral("CALC.TXT"))));
        // Without the fault both files exist; with it only CALC.TXT does.
        EXPECT_EQ(FileExists(JoinPath(t.download, QStringLiteral("LONGNAME.DOC"))), !unsent);
        EXPECT_EQ(t.lines(JoinPath(t.download, QStringLiteral("CALC.TXT"))),
                  QStringList{QStringLiteral("電卓")});
        EXPECT_TRUE(FileExists(t.uploadPath(QStringLiteral("upload.txt"))))
            << "a download posts nothing";
    }
}

// A full account session: env.txt starts it, and the password and profile files are applied and
// then removed.
TEST(HidetermAccount, PasswordAndProfileAreAppliedAndTheFilesConsumed)
{
    StandIn t;
    t.writeUpload(QStringLiteral("env.txt"), {QStringLiteral("environment change")});
    t.writeUpload(QStringLiteral("password.txt"), {QStringLiteral("abcd1234")});
    // Owner-only permissions; RefusesWhatTheServiceWouldNot shows a file readable by others is
    // refused.
    QFile::setPermissions(t.uploadPath(QStringLiteral("password.txt")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Thirteen profile fields, one per line; the third becomes the handle and the seventh the
    // "趣味:" line checked at the end.
    QStringList prof{
        QStringLiteral("結城"),      QStringLiteral("ゆうき"),   QStringLiteral("ゆうきち"),
        QStringLiteral("m"),         QStringLiteral("19700101"), QStringLiteral("会社員"),
        QStringLiteral("将棋"),      QStringLiteral("PC"),       QStringLiteral("1000001"),
        QStringLiteral("東京都"),    QStringLiteral("港区"),     QStringLiteral("一丁目"),
        QStringLiteral("0300000000")};
    t.writeUpload(QStringLiteral("proffile.txt"), prof);
    // One "number,y" line per field, 1 to 13, makes every field visible, so the hobby line shows
    // in profileLines.
    QStringList show;
    for (int i = 1; i <= 13; ++i)
        show.append(QStringLiteral("%1,y").arg(i));
    t.writeUpload(QStringLiteral("profshow.txt"), show);
    t.writeUpload(QStringLiteral("selfprof.txt"), {QStringLiteral("よろしく。")});
    ASSERT_EQ(t.runSession(), standin::kExitDone);

    EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("password.txt"))));
    EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("env.txt"))));
    // The password is stored as a hash with a "sha256:" prefix, and the raw account file is
    // checked not to contain the password text.
    const QString hash = t.store().accountValue(StandIn::kUser, QStringLiteral("Account"),
                                                QStringLiteral("PasswordHash"));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("sha256:")));
    QByteArray account;
    ReadFileBytes(JoinPath(t.service, QStringLiteral("accounts/nuv00001.ini")), account);
    EXPECT_FALSE(account.contains("abcd1234")) << "the password is never kept in clear";
    EXPECT_EQ(t.store().handleOf(StandIn::kUser), QStringLiteral("ゆうきち"));
    EXPECT_TRUE(t.store().profileLines(StandIn::kUser).contains(QStringLiteral("趣味: 将棋")));
}

// The service checks what an account session brings and takes nothing it refuses: the
// password and the profile are judged apart, and each refusal is reported.
TEST(HidetermAccount, RefusesWhatTheServiceWouldNot)
{
    // The hobby field holds two values separated by a comma and a space, and the profile is still
    // accepted.
    const QStringList goodProf{
        QStringLiteral("結城"),       QStringLiteral("ゆうき"),   QStringLiteral("ゆうきち"),
        QStringLiteral("m"),          QStringLiteral("19700101"), QStringLiteral("会社員"),
        QStringLiteral("将棋, 囲碁"), QStringLiteral("PC"),       QStringLiteral("1000001"),
        QStringLiteral("東京都"),     QStringLiteral("港区"),     QStringLiteral("一丁目"),
        QStringLiteral("0300000000")};
    // Every field is hidden, which the accepted case checks by the absence of the name line.
    QStringList goodShow;
    for (int i = 1; i <= 13; ++i)
        goodShow.append(QStringLiteral("%1,n").arg(i));
    // password empty means no password file; spoil null means no profile files at all; expected is
    // a substring searched for in the report.
    struct Case {
        const char *what;
        QString password; // empty: no password file
        bool privateFile;
        std::function<void(QStringList &, QStringList &)> spoil; // nullptr: no profile
        const char *expected;
    };
    // A spoil that changes nothing, so the good profile is written unchanged.
    const auto keep = [](QStringList &, QStringList &) {};
    // The birthday case uses 19970229, which is no date because 1997 is not a leap year; the short
    // profile case drops the last field, leaving 12.
    const QList<Case> cases{
        {"good password", QStringLiteral("abcd1234"), true, nullptr, "password changed"},
        {"readable file", QStringLiteral("abcd1234"), false, nullptr,
         "password refused: password file readable by others"},
        {"short", QStringLiteral("abc123"), true, nullptr,
         "password refused: password not 8 characters"},
        {"digits only", QStringLiteral("12345678"), true, nullptr,
         "password refused: password without a letter"},
        {"the user ID", QStringLiteral("NUV00001"), true, nullptr,
         "password refused: password equals the user ID"},
        {"wide letter", QStringLiteral("abcd123Ａ"), true, nullptr,
         "password refused: password not half-width letters and digits"},
        {"good profile", {}, true, keep, "profile changed"},
        {"sex",
         {},
         true,
         [](QStringList &p, QStringList &) { p[3] = QStringLiteral("x"); },
         "profile refused: sex \"x\" is neither m nor f"},
        {"birthday",
         {},
         true,
         [](QStringList &p, QStringList &) { p[4] = QStringLiteral("19970229"); },
         "profile refused: birthday \"19970229\" is no date"},
        {"short profile",
         {},
         true,
         [](QStringList &p, QStringList &) { p.removeLast(); },
         "profile refused: profile has 12 fields, not 13"},
        {"visibility",
         {},
         true,
         [](QStringList &, QStringList &s) { s[2] = QStringLiteral("3,maybe"); },
         "profile refused: visibility line 3 is \"3,maybe\""},
    };
    // A fresh StandIn per case; before holds the profile lines to compare with after a refusal.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StandIn t;
        const QStringList before = t.store().profileLines(StandIn::kUser);
        t.writeUpload(QStringLiteral("env.txt"), {QStringLiteral("environment change")});
        if (!c.password.isEmpty()) {
            t.writeUpload(QStringLiteral("password.txt"), {c.password});
            // A readable file differs only by ReadOther.
            QFile::setPermissions(t.uploadPath(QStringLiteral("password.txt")),
                                  c.privateFile ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadOther);
        }
        if (c.spoil) {
            QStringList prof = goodProf, show = goodShow;
            c.spoil(prof, show);
            t.writeUpload(QStringLiteral("proffile.txt"), prof);
            t.writeUpload(QStringLiteral("profshow.txt"), show);
            t.writeUpload(QStringLiteral("selfprof.txt"), {QStringLiteral("よろしく。")});
        }
        QStringList report;
        // Refusals are only reported: the session itself still exits done.
        ASSERT_EQ(t.runSession(&report), standin::kExitDone);
        EXPECT_TRUE(report.join(QLatin1Char('\n')).contains(QLatin1String(c.expected)))
            << report.join(QLatin1Char('\n')).toStdString();
        // A case counts as accepted exactly when its expected report line ends in "changed".
        const bool accepted = QByteArray(c.expected).endsWith("changed");
        // The password file is consumed whether or not it was accepted.
        EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("password.txt"))));
        // The hash is empty exactly when the password was refused, so the fixture's account must
        // start without one.
        if (!c.password.isEmpty()) {
            EXPECT_EQ(t.store()
                          .accountValue(StandIn::kUser, QStringLiteral("Account"),
                                        QStringLiteral("PasswordHash"))
                          .isEmpty(),
                      !accepted);
        }
        // A refused profile leaves the profile lines exactly as they were before the session.
        if (c.spoil && !accepted) {
            EXPECT_EQ(t.store().profileLines(StandIn::kUser), before);
        }
        // An accepted profile still sets the handle; with all fields hidden the name line is
        // absent, while the self-introduction is shown.
        if (c.spoil && accepted) {
            EXPECT_EQ(t.store().handleOf(StandIn::kUser), QStringLiteral("ゆうきち"));
            const QStringList shown = t.store().profileLines(StandIn::kUser);
            EXPECT_FALSE(shown.contains(QStringLiteral("名前: 結城"))) << "nothing is public";
            EXPECT_TRUE(shown.contains(QStringLiteral("よろしく。")));
        }
    }
}

} // namespace
} // namespace nuv::test

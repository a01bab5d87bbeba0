// The library dialogs without their windows, over a shell script that plays the terminal: what
// each session is told, what is taken over afterwards, and what the user is told.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/app_messages.h"
#include "library/file_list_request.h"
#include "library/library_download.h"
#include "library/library_environment.h"
#include "library/library_files.h"
#include "library/library_messages.h"
#include "library/library_selection.h"
#include "patrol/session.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "registry/user_id_dialogs.h"
#include "schedule/calendar_choice.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

namespace nuv::test
{
namespace
{

// The terminal: a script that copies the command file it finds (to seen.scr beside the
// directories), creates the session marker, runs `body` and removes the marker. $LOG, $UP and
// $DOWN name the directories.
void InstallTerminal(const TestEnv &env, const QString &body)
{
    // Each call rewrites the script at the settings' terminal path, so a test changes what the
    // next session does by installing again; the three directories are fixed into the script as it
    // is written.
    const AppSettings &s = env.ctx.settings;
    const QString path = TerminalProgramPath(s);
    // Both command files are copied when present, the download request second, so seen.scr then
    // holds the download request; the marker nuv.txt exists only while body runs.
    WriteAll(path, (S("#!/bin/sh\nLOG='") + s.logDir + S("'\nUP='") + s.uploadDir + S("'\nDOWN='") +
                    s.downloadDir + S("'\nSEEN='") + env.path(S("seen.scr")) +
                    S("'\n[ -f \"$UP/nuvscrpt.scr\" ] && cp \"$UP/nuvscrpt.scr\" \"$SEEN\"\n"
                      "[ -f \"$DOWN/downfile.txt\" ] && cp \"$DOWN/downfile.txt\" \"$SEEN\"\n"
                      "touch \"$LOG/nuv.txt\"\n") +
                    body + S("\nrm -f \"$LOG/nuv.txt\"\n"))
                       .toUtf8());
    // The owner's execute bits are added to whatever permissions WriteAll left, since the script
    // is started as a program.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}

// The command file the last session found, one entry per line.
QStringList Seen(const TestEnv &env)
{
    return ReadLines(env.path(S("seen.scr")));
}

QString Program(const TestEnv &env, const QString &name)
{
    return JoinPath(env.programDir(), name);
}

// Where taken-over results end up, as opposed to Log, where the script leaves them.
QString Lib(const TestEnv &env, const QString &name)
{
    return JoinPath(LibraryDirectory(env.ctx), name);
}

QString Log(const TestEnv &env, const QString &name)
{
    return JoinPath(env.ctx.settings.logDir, name);
}

TEST(LibraryEnvironmentSession, PoolListRebuildsPoolAndKeepsTheCommandFile)
{
    TestEnv env;
    // The capture holds one line with two pool names run together and trailing spaces; the
    // expected pool.txt below shows it read as FREESOFT and PHOTO.
    InstallTerminal(env, S("printf 'MENU>> pool\\r\\nYour available Libraries...\\r\\n"
                           "FREESOFTPHOTO   \\r\\nMENU>> \\r\\n' > \"$LOG/nuvpool.txt\""));
    LibraryEnvironment model(env.ctx);
    model.load();
    EXPECT_TRUE(model.libraries.isEmpty());
    model.poolChosen = true;
    // A pool request answers false even when it succeeds; the outcome shows in the message and the
    // files.
    EXPECT_FALSE(model.connect({}));
    EXPECT_EQ(Seen(env), PoolListCommands());
    EXPECT_EQ(ReadLines(Program(env, S("pool.txt"))), (QStringList{S("FREESOFT"), S("PHOTO")}));
    // The capture moves from the log directory to the program directory, and the command file from
    // the upload directory to the program directory, so both stay after the session.
    EXPECT_TRUE(FileExists(Program(env, S("nuvpool.txt"))));
    EXPECT_FALSE(FileExists(Log(env, S("nuvpool.txt"))));
    EXPECT_TRUE(FileExists(Program(env, S("nuvscrpt.scr"))));
    EXPECT_FALSE(FileExists(JoinPath(env.ctx.settings.uploadDir, S("nuvscrpt.scr"))));
    EXPECT_EQ(model.libraries, (QStringList{S("FREESOFT"), S("PHOTO")}));
    EXPECT_EQ(env.prompter.texts(), QStringList{kPoolFetched.text});

    // A session that captured nothing: the earlier pool stays.
    InstallTerminal(env, QString());
    // An empty body captures nothing, so the failure is reported and pool.txt keeps the names from
    // the first session.
    env.prompter.clear();
    model.connect({});
    EXPECT_EQ(env.prompter.texts(), QStringList{kPoolFetchFailed.text});
    EXPECT_EQ(ReadLines(Program(env, S("pool.txt"))), (QStringList{S("FREESOFT"), S("PHOTO")}));
}

TEST(LibraryEnvironmentSession, TerminalThatCannotStart)
{
    TestEnv env; // no terminal program at all
    LibraryEnvironment model(env.ctx);
    model.poolChosen = true;
    // Without a program neither request starts; each reports its own start-failure message and
    // leaves no command file in the upload directory.
    model.connect({});
    EXPECT_EQ(env.prompter.records.last().title, kPoolStartFailed.title);
    EXPECT_EQ(env.prompter.texts(), QStringList{kPoolStartFailed.text});
    EXPECT_FALSE(FileExists(JoinPath(env.ctx.settings.uploadDir, S("nuvscrpt.scr"))));

    model.poolChosen = false;
    env.prompter.clear();
    EXPECT_FALSE(model.connect({}));
    EXPECT_EQ(env.prompter.texts(), QStringList{kInformationStartFailed.text});
}

TEST(LibraryEnvironmentSession, AtMost99LibrariesAreRequested)
{
    // For both counts the command file holds 99 libraries of five lines each plus the closing
    // command, 99 * 5 + 1 = 496 lines; only at 100 is the user told too many were chosen.
    for (const int chosen : {99, 100}) {
        TestEnv env;
        FormRecorder forms(env.ctx);
        InstallTerminal(env, QString());
        QStringList pool;
        for (int i = 0; i < chosen; ++i)
            pool << QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
        WriteAll(Program(env, S("pool.txt")), AnsiLines(pool));
        LibraryEnvironment model(env.ctx);
        model.load();
        QList<int> rows;
        for (int i = 0; i < chosen; ++i)
            rows << i;
        model.connect(rows);
        const QStringList seen = Seen(env);
        EXPECT_EQ(seen.size(), 99 * 5 + 1) << chosen;
        EXPECT_EQ(seen.last(), ClosingCommand());
        EXPECT_EQ(env.prompter.texts().contains(kTooManyChosen.text), chosen == 100);
        // The information request's command file does not stay in the program directory.
        EXPECT_FALSE(FileExists(Program(env, S("nuvscrpt.scr"))));
    }
}

TEST(LibraryEnvironmentSession, InformationTakenOverOrRefusedWhenInconsistent)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    // Registering the selection form lets the test see in forms.opened whether a fetch went on to
    // it.
    forms.on(Form::frmlibsel, nullptr);
    WriteAll(Program(env, S("pool.txt")), AnsiLines({S("ABC"), S("XYZ")}));
    InstallTerminal(env, S("echo info > \"$LOG/ABC.inf\"; echo kinds > \"$LOG/ABC.knd\""));
    LibraryEnvironment model(env.ctx);
    model.load();
    // Row 0 asks for ABC; both its .inf and .knd arrive, so they are moved to the library
    // directory, the selection form opens and connect answers true.
    EXPECT_TRUE(model.connect({0}));
    EXPECT_EQ(env.prompter.texts(), QStringList{kInformationFetched.text});
    EXPECT_EQ(forms.opened, QList<Form>{Form::frmlibsel});
    EXPECT_EQ(ReadAll(Lib(env, S("ABC.inf"))), QByteArray("info\n"));
    EXPECT_TRUE(FileExists(Lib(env, S("ABC.knd"))));
    EXPECT_FALSE(FileExists(Log(env, S("ABC.inf"))));

    // XYZ came without its kinds: its information goes, ABC's newer one is taken over.
    env.prompter.clear();
    forms.opened.clear();
    InstallTerminal(env, S("echo new > \"$LOG/ABC.inf\"; echo k > \"$LOG/ABC.knd\"; "
                           "echo lonely > \"$LOG/XYZ.inf\""));
    // XYZ's lone .inf is deleted from both directories, no form opens and connect answers false,
    // yet ABC's complete pair still replaces the earlier one.
    EXPECT_FALSE(model.connect({0, 1}));
    EXPECT_EQ(env.prompter.texts(), QStringList{kInformationInconsistent.text});
    EXPECT_TRUE(forms.opened.isEmpty());
    EXPECT_FALSE(FileExists(Log(env, S("XYZ.inf"))));
    EXPECT_FALSE(FileExists(Lib(env, S("XYZ.inf"))));
    EXPECT_EQ(ReadAll(Lib(env, S("ABC.inf"))), QByteArray("new\n"));
}

TEST(LibraryEnvironmentSession, AResultThatCannotBeMovedStaysAndIsReported)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    forms.on(Form::frmlibsel, nullptr);
    WriteAll(Program(env, S("pool.txt")), AnsiLines({S("ABC")}));
    // The library directory cannot be made: a file holds its name.
    RemoveFile(LibraryDirectory(env.ctx));
    QDir(LibraryDirectory(env.ctx)).removeRecursively();
    WriteAll(LibraryDirectory(env.ctx), "x");
    InstallTerminal(env, S("echo info > \"$LOG/ABC.inf\"; echo kinds > \"$LOG/ABC.knd\""));
    LibraryEnvironment model(env.ctx);
    model.load();
    model.connect({0});
    EXPECT_TRUE(FileExists(Log(env, S("ABC.inf"))));
    EXPECT_TRUE(FileExists(Log(env, S("ABC.knd"))));
    ASSERT_FALSE(env.prompter.texts().isEmpty());
    // The moves fail, both captures remain in the log directory, and the first report names the
    // .knd file.
    EXPECT_EQ(env.prompter.texts().first(), ResultNotMoved(Log(env, S("ABC.knd"))).text);
}

TEST(LibrarySelectionForm, OffersLibrariesWithInformationAndKinds)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    LibrarySelection none(env.ctx);
    // No pool.txt yet, so loading fails with the no-information message.
    EXPECT_FALSE(none.load());
    EXPECT_EQ(env.prompter.texts(), QStringList{kNoLibraryInformation.text});

    WriteAll(Program(env, S("pool.txt")), AnsiLines({S("ZED"), S("ABC"), S("NOKIND")}));
    // Only ZED and ABC get both an .inf and a .knd; NOKIND lacks its .knd and is left out of the
    // offer.
    for (const char *f : {"ZED.inf", "ZED.knd", "ABC.knd", "NOKIND.inf"})
        WriteAll(Lib(env, QLatin1String(f)), "");
    // The expectation below shows the first and last lines dropped and the two middle lines joined
    // into one line ended by CRLF.
    WriteAll(Lib(env, S("ABC.inf")),
             AnsiLines({S("POOL(ABC)>> info"), S("説明の一行目が"), S("折り返されました。"),
                        S("<リターンキーを押してください>")}));
    LibrarySelection model(env.ctx);
    env.prompter.clear();
    ASSERT_TRUE(model.load());
    // Sorted by name, not in pool order; ABC is row 0 and its information is the one shown.
    EXPECT_EQ(model.libraries, (QStringList{S("ABC"), S("ZED")}));
    EXPECT_EQ(model.information, S("説明の一行目が折り返されました。\r\n"));
    QString opened;
    forms.answer<Form::frmlibtypesel>([&](AppContext &, const QString &library) {
        opened = library;
        return Done{};
    });
    // Row 1 of the sorted list is ZED, which is what the type selection form receives.
    model.choose(1);
    EXPECT_TRUE(model.ok());
    EXPECT_EQ(opened, S("ZED"));
    EXPECT_EQ(forms.opened, QList<Form>{Form::frmlibtypesel});
    // -1 means no row is chosen: ok() turns false and the user is told to choose.
    model.choose(-1);
    EXPECT_FALSE(model.ok());
    EXPECT_EQ(env.prompter.texts(), QStringList{kNoLibraryChosen.text});
}

TEST(FileListRequestForm, RefusalsInTheirOrder)
{
    TestEnv env;
    FileListRequest model(env.ctx, S("ABC"));
    model.load();
    struct Case {
        const char *name;
        std::function<void(FileListRequest &)> set;
        const Message *refusal;
    };
    // Each case starts from a freshly loaded request and expects exactly one refusal, the first
    // that applies; "size before date" leaves both size and date unset yet draws the size refusal,
    // so size is checked before date.
    const Case cases[] = {
        {"size zero", [](FileListRequest &m) { m.sizeCompare = 1, m.size = S("0"); },
         &kBadFileSize},
        {"size empty", [](FileListRequest &m) { m.sizeCompare = 3; }, &kBadFileSize},
        {"size before date", [](FileListRequest &m) { m.sizeCompare = 2, m.dateCompare = 1; },
         &kBadFileSize},
        {"no date", [](FileListRequest &m) { m.dateCompare = 2; }, &kNoDate},
        {"count not moved", [](FileListRequest &m) { m.countCompare = 3; }, &kNoAccessCount},
        {"no kind", [](FileListRequest &m) { m.kindChosen = true; }, &kNoKindChosen},
        {"all given",
         [](FileListRequest &m) {
             // The comma operator sets several fields in one statement.
             m.sizeCompare = 1, m.size = S("10"), m.dateCompare = 1, m.date = S("26/12/01");
             // setCount(0) is what satisfies the access count check, unlike the count case, which
             // sets countCompare and gives no count.
             m.countCompare = 1, m.setCount(0), m.kindChosen = true, m.kinds = {{S("a"), S("b")}},
             m.kind = 0;
         },
         nullptr},
    };
    for (const Case &c : cases) {
        FileListRequest m(env.ctx, S("ABC"));
        m.load();
        c.set(m);
        env.prompter.clear();
        // check() answers true exactly when no refusal is expected.
        EXPECT_EQ(m.check(), c.refusal == nullptr) << c.name;
        EXPECT_EQ(env.prompter.texts(), c.refusal ? QStringList{c.refusal->text} : QStringList{})
            << c.name;
    }
}

TEST(FileListRequestForm, CalendarAndUserIdChooserKeepTheLibrary)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    FileListRequest model(env.ctx, S("ABC"));
    model.load();
    QDate given;
    // The handler records the latest date the calendar is offered and picks 1997-03-05.
    forms.answer<Form::scheduleshow>([&](AppContext &, const QDate &latest) {
        given = latest;
        return QDate(1997, 3, 5);
    });
    model.chooseDate();
    EXPECT_EQ(given, QDate(2026, 12, 13));
    // Two-digit year, then month and day each right-aligned in two places: 1997-03-05 becomes 97/
    // 3/ 5.
    EXPECT_EQ(model.date, S("97/ 3/ 5"));
    forms.answer<Form::scheduleshow>(
        [](AppContext &, const QDate &) -> std::optional<QDate> { return std::nullopt; });
    // A cancelled calendar leaves the earlier date.
    model.chooseDate();
    EXPECT_EQ(model.date, S("97/ 3/ 5"));

    forms.answer<Form::useridsel>([](AppContext &, NoInput) {
        return QList<UserRef>{{S("tkm12345"), S("t")}, {S("hnk20417"), S("h")}};
    });
    model.addIds();
    // The chosen IDs come back sorted, hnk20417 before tkm12345, and the library name is not
    // disturbed.
    EXPECT_EQ(model.ids, (QStringList{S("hnk20417"), S("tkm12345")}));
    EXPECT_EQ(model.library, S("ABC"));

    // An empty keyword is refused with -1 and a message.
    EXPECT_EQ(model.addKeyword(QString()), -1);
    EXPECT_EQ(model.addKeyword(S("b")), 0);
    EXPECT_EQ(model.addKeyword(S("a")), 1); // keywords keep the order they were added in
    // -1 as the ID row means none chosen, which draws the second message.
    model.removeId(-1);
    EXPECT_EQ(env.prompter.texts(), (QStringList{kNoSearchText.text, kNoIdChosen.text}));
}

// A search text is one field of its command line: a comma would split it, a '?' for a
// character the code page lacks would search for something else. Refused, nothing added.
TEST(FileListRequestForm, SearchTextsThatTheCommandFileCannotCarryAreRefused)
{
    TestEnv env;
    FileListRequest model(env.ctx, S("ABC"));
    model.load();
    // Each case pairs a text with the message expected when it is offered as a keyword.
    const struct {
        const char *text;
        QString told;
    } cases[] = {
        {"tool,game", kSearchTextSeparator.text},
        {"a\tb", kSearchTextSeparator.text},
        {"caf\u00e9",
         kUnencodableHead + S("簡単な説明 4文字目 「\u00e9」(U+00E9)") + kUnencodableChange},
    };
    // For café the message is built from the head, the field name, the position 4 of é, the
    // character and its code point, and the closing text; as a file name each text draws one
    // message whose wording is not compared.
    for (const auto &c : cases) {
        env.prompter.clear();
        EXPECT_EQ(model.addKeyword(S(c.text)), -1) << c.text;
        EXPECT_EQ(env.prompter.texts(), QStringList{c.told}) << c.text;
        env.prompter.clear();
        EXPECT_EQ(model.addFileName(S(c.text)), -1) << c.text;
        EXPECT_EQ(env.prompter.texts().size(), 1) << c.text;
    }
    // Refused texts leave both lists empty.
    EXPECT_TRUE(model.keywords.isEmpty());
    EXPECT_TRUE(model.fileNames.isEmpty());
    // The code page's own characters, a full-width comma and the mapped 〜 are fine.
    EXPECT_EQ(model.addKeyword(S("ツール，ゲーム\u301C")), 0);
    EXPECT_EQ(model.addFileName(S("GAME.LZH")), 0);
}

TEST(FileListRequestForm, TakesOverTheListAndOpensTheDownload)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    forms.on(Form::libdownlist, nullptr);
    FileListRequest model(env.ctx, S("ABC"));
    model.load();
    InstallTerminal(env, QString());
    // An empty body brings no ABC.lib: ok() is false, the failure is reported, and the command
    // file seen is the file list request with no conditions.
    EXPECT_FALSE(model.ok());
    EXPECT_EQ(env.prompter.texts(), QStringList{kFileListFailed.text});
    EXPECT_EQ(Seen(env), FileListCommands(S("ABC"), {}));

    env.prompter.clear();
    InstallTerminal(env, S("echo list > \"$LOG/ABC.lib\""));
    // Now ABC.lib arrives: it is moved to the library directory, the download list opens, and the
    // command file stays in the program directory.
    EXPECT_TRUE(model.ok());
    EXPECT_EQ(env.prompter.texts(), QStringList{kFileListFetched.text});
    EXPECT_EQ(ReadAll(Lib(env, S("ABC.lib"))), QByteArray("list\n"));
    EXPECT_EQ(forms.opened, QList<Form>{Form::libdownlist});
    EXPECT_TRUE(FileExists(Program(env, S("nuvscrpt.scr"))));
}

// The header of a file list; WriteLibrary's rows follow its column widths.
const QString kHead =
    QStringLiteral("No. File Name             Type Author   YY/MM/DD Bytes  Access Kind\r\n"
                   "----- ------------------------ - -------- -------- ------- ----- --------\r\n");

// A one-library pool with empty .inf and .knd, enough for ABC to count as a library, and an
// ABC.lib with one entry per name.
void WriteLibrary(const TestEnv &env,
                  std::initializer_list<const char *> names = {"ONE.TXT", "TWO.TXT", "THREE.TXT"})
{
    WriteAll(Program(env, S("pool.txt")), AnsiLines({S("ABC")}));
    for (const char *f : {"ABC.inf", "ABC.knd"})
        WriteAll(Lib(env, QLatin1String(f)), "");
    QString lib = kHead;
    int n = 0;
    for (const char *name : names)
        lib += QStringLiteral("%1 %2 T tkm12345 26/12/05      10    1 tool\r\n      Desc: x\r\n")
                   .arg(++n, 5)
                   .arg(QString::fromLatin1(name).leftJustified(24, QLatin1Char(' ')));
    WriteAll(Lib(env, S("ABC.lib")), Ansi(lib));
}

TEST(LibraryDownloadForm, CountsWhatArrivedAndKeepsTheRestChosen)
{
    TestEnv env;
    WriteLibrary(env);
    InstallTerminal(env, S("echo 1 > \"$DOWN/ONE.TXT\"; echo 3 > \"$DOWN/THREE.TXT\""));
    // A command file of an earlier library request must not drive this session.
    WriteAll(JoinPath(env.ctx.settings.uploadDir, S("nuvscrpt.scr")), "old");
    LibraryDownload model(env.ctx);
    ASSERT_TRUE(model.load());
    ASSERT_EQ(model.files.size(), 3);
    QList<int> chosen{0, 1, 2};
    // ONE and THREE arrive, TWO does not.
    EXPECT_FALSE(model.download(chosen));
    EXPECT_EQ(Seen(env), (QStringList{S("ABC"), S("    1"), S("    2"), S("    3")}));
    // chosen is rewritten in place to the rows that did not arrive, here row 1 for TWO, ready for
    // a retry.
    EXPECT_EQ(chosen, QList<int>{1});
    // DownloadIncomplete takes the failed count first and the arrived count second: one failed,
    // two arrived.
    EXPECT_EQ(env.prompter.texts(), QStringList{DownloadIncomplete(1, 2).text});
    EXPECT_EQ(DownloadIncomplete(1, 2).text,
              S("指定したファイルのうち 1がダウンロードに失敗し、 2が成功しました。"
                "再度ASCII netに接続してください。"));
    // The download request is not left behind.
    EXPECT_FALSE(FileExists(JoinPath(env.ctx.settings.downloadDir, S("downfile.txt"))));
    EXPECT_FALSE(FileExists(JoinPath(env.ctx.settings.uploadDir, S("nuvscrpt.scr"))));

    env.prompter.clear();
    InstallTerminal(env, S("echo 2 > \"$DOWN/TWO.TXT\""));
    // Retrying the remaining row brings TWO, so the download is done and answers true.
    EXPECT_TRUE(model.download(chosen));
    EXPECT_EQ(env.prompter.texts(), QStringList{kDownloadDone.text});
}

TEST(LibraryDownloadForm, AnExistingFileIsReplacedOnlyWithConsent)
{
    TestEnv env;
    WriteLibrary(env);
    const QString mine = JoinPath(env.ctx.settings.downloadDir, S("ONE.TXT"));
    WriteAll(mine, "mine");
    InstallTerminal(env, QString()); // nothing arrives
    LibraryDownload model(env.ctx);
    ASSERT_TRUE(model.load());

    QList<int> chosen{0};
    // Refusing the replacement stops before any session, so seen.scr is never written.
    env.prompter.queueAnswer(Answer::No);
    EXPECT_FALSE(model.download(chosen));
    EXPECT_FALSE(FileExists(env.path(S("seen.scr")))); // nothing started
    EXPECT_EQ(ReadAll(mine), QByteArray("mine"));

    // Allowed, but the download does not come: the old file is still there, and it is not
    // counted as arrived.
    env.prompter.clear();
    env.prompter.queueAnswer(Answer::Yes);
    EXPECT_FALSE(model.download(chosen));
    EXPECT_EQ(ReadAll(mine), QByteArray("mine"));
    // The consented file did not arrive: one failed, none arrived, and the old content stays.
    EXPECT_EQ(env.prompter.texts().last(), DownloadIncomplete(1, 0).text);

    // Allowed and arrived: the new file replaces it.
    env.prompter.clear();
    env.prompter.queueAnswer(Answer::Yes);
    InstallTerminal(env, S("echo new > \"$DOWN/ONE.TXT\""));
    EXPECT_TRUE(model.download(chosen));
    EXPECT_EQ(ReadAll(mine), QByteArray("new\n"));
    // Only the new file is left, with no request or other file, hidden ones included.
    EXPECT_EQ(QDir(env.ctx.settings.downloadDir).entryList(QDir::Files | QDir::Hidden),
              QStringList{S("ONE.TXT")});
}

// A library file may bear the name of the download request: it is told apart from the
// request by what it holds, never taken for arrived when it did not come, and never removed;
// the user is asked to move it before the terminal takes it for a request.
TEST(LibraryDownloadForm, AFileNamedLikeTheRequestIsTheUsersFile)
{
    TestEnv env;
    WriteLibrary(env, {"ONE.TXT", "downfile.txt"});
    const QString named = JoinPath(env.ctx.settings.downloadDir, S("downfile.txt"));
    LibraryDownload model(env.ctx);
    ASSERT_TRUE(model.load());
    ASSERT_EQ(model.files.size(), 2);

    // Chosen, but the session brings only the other file.
    InstallTerminal(env, S("echo one > \"$DOWN/ONE.TXT\""));
    // Row 1 is the library file named downfile.txt, requested as number 2 although this session
    // does not bring it.
    QList<int> chosen{0, 1};
    EXPECT_FALSE(model.download(chosen));
    EXPECT_EQ(Seen(env), (QStringList{S("ABC"), S("    1"), S("    2")}));
    EXPECT_EQ(env.prompter.texts(), QStringList{DownloadIncomplete(1, 1).text});
    EXPECT_EQ(chosen, QList<int>{1});
    // The request of that name is not taken for the library file and is not left behind.
    EXPECT_FALSE(FileExists(named));

    // It arrives: counted, and kept.
    env.prompter.clear();
    InstallTerminal(env, S("echo library file > \"$DOWN/downfile.txt\""));
    EXPECT_TRUE(model.download(chosen));
    // Its arrival counts, and the user is told the request's name is taken.
    EXPECT_EQ(env.prompter.texts(), (QStringList{kDownloadDone.text, kRequestNameTaken.text}));
    EXPECT_EQ(ReadAll(named), QByteArray("library file\n"));

    // Another download: the request does not overwrite it, and it stays.
    env.prompter.clear();
    // Removing ONE.TXT keeps the replace question out of this download.
    RemoveFile(JoinPath(env.ctx.settings.downloadDir, S("ONE.TXT")));
    InstallTerminal(env, S("echo again > \"$DOWN/ONE.TXT\""));
    chosen = {0};
    EXPECT_TRUE(model.download(chosen));
    // seen.scr holds the request, not the user's file, so the request stood under that name during
    // the session; the user's file is back afterwards with its content.
    EXPECT_EQ(Seen(env), (QStringList{S("ABC"), S("    1")}));
    EXPECT_EQ(env.prompter.texts(), (QStringList{kDownloadDone.text, kRequestNameTaken.text}));
    EXPECT_EQ(ReadAll(named), QByteArray("library file\n"));
    EXPECT_EQ(QDir(env.ctx.settings.downloadDir).entryList(QDir::Files | QDir::Hidden),
              (QStringList{S("downfile.txt"), S("ONE.TXT")}));
}

TEST(LibraryDownloadForm, NothingChosenOrNoPool)
{
    TestEnv env;
    LibraryDownload model(env.ctx);
    // No pool, so no library information.
    EXPECT_FALSE(model.load());
    EXPECT_EQ(env.prompter.texts(), QStringList{kNoLibraryInformation.text});
    WriteLibrary(env);
    env.prompter.clear();
    ASSERT_TRUE(model.load());
    QList<int> chosen;
    // An empty choice is refused before any session.
    EXPECT_FALSE(model.download(chosen));
    EXPECT_EQ(env.prompter.texts(), QStringList{kNoDownloadChosen.text});
}

} // namespace
} // namespace nuv::test

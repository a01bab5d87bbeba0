// Splitting a log for reading (both text modes, overflow files, the edge cases of the header
// window) and registering a chosen log file into the store.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/app_context.h"
#include "app/settings.h"
#include "forumlog/forumlog_flows.h"
#include "forumlog/note_store.h"
#include "forumlog/reading_split.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "registry/user_id_table.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// One message of a capture: header lines and body.
struct Msg {
    QString code = QStringLiteral("CHAT");
    int note = 12;
    int response = 0; // 0: the base note
    QString author = QStringLiteral("net00001");
    QString handle = QStringLiteral("さくら");
    QString date = QStringLiteral("12/10/26");
    QString title = QStringLiteral("春の集い");
    QStringList body;
};

QStringList header(const Msg &m)
{
    return {QStringLiteral(" Note %1 パソコン通信談話室(%2)").arg(m.note).arg(m.code),
            m.response == 0 ? QStringLiteral("[ BASENOTE ]")
                            : QStringLiteral("[ RESPONSE: %1 of %2 ]").arg(m.response).arg(m.note),
            QStringLiteral("Title: ") + (m.response ? QStringLiteral("Re:") : QString()) + m.title,
            QStringLiteral("Bytes: 512 Author:%1(%2)  Date :  Sun    %3 21:05")
                .arg(m.author, m.handle, m.date)};
}

// A capture: the service's greeting, the messages (each body followed by an empty line, as the
// service sends them), the prompt as the last line.
QByteArray capture(const QList<Msg> &msgs, bool prompt = true)
{
    QStringList lines{QStringLiteral("ASCII net へようこそ"), QStringLiteral("CHAT> read new"),
                      QString()};
    for (const Msg &m : msgs)
        lines << header(m) << m.body << QString();
    if (prompt)
        lines << QStringLiteral("CHAT>");
    return AnsiLines(lines);
}

// A body text as stored: CR LF before every line.
QString stored(const QStringList &body)
{
    QString s;
    for (const QString &l : body)
        s += QStringLiteral("\r\n") + l;
    return s;
}

struct SplitEnv : TestEnv {
    explicit SplitEnv(int memory)
    {
        SetFreshSettingValues(ctx);
        ctx.settings.logmemorycheck = memory;
        ctx.dialog.CurrentForumCode = QStringLiteral("CHAT");
        ctx.dialog.CurrentForumName = QStringLiteral("パソコン通信談話室");
    }
    SplitOutcome split(const QByteArray &bytes)
    {
        const QString p = path(QStringLiteral("latest.log"));
        WriteAll(p, bytes);
        return SplitLogIntoView(ctx, p);
    }
    const LogView &view() const { return ctx.reader.view; }
    QStringList programFiles() const
    {
        return QDir(programDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

QString repeated(const QString &unit, int chars)
{
    QString s;
    while (s.size() < chars)
        s += unit;
    return s.left(chars);
}

// The same log read in memory mode and in file mode shows the same texts; only file mode leaves
// temporary files, and an overlong response has its whole text in its overflow file in both.
class ReadingSplitModes : public ::testing::TestWithParam<int>
{
};

TEST_P(ReadingSplitModes, ShowsTheSameTextsInBothModes)
{
    SplitEnv env(GetParam());
    env.ctx.settings.logmaxline = 200;
    // Response 2 is overlong: eight lines of 60 characters.
    QStringList longBody;
    for (int i = 0; i < 8; ++i)
        longBody << repeated(QString::number(i), 60);
    const QList<Msg> msgs = {
        {.body = {QStringLiteral("今度の集いは駅前で。"), QStringLiteral("  字下げ  ")}},
        {.note = 12,
         .response = 1,
         .author = QStringLiteral("net00002"),
         .handle = QStringLiteral("ひろし"),
         .date = QStringLiteral("12/11/26"),
         .body = {QStringLiteral("参加します。　よろしく。")}},
        {.code = QStringLiteral("PROG"), .note = 3, .response = 4, .body = {QStringLiteral("x")}},
        {.note = 12, .response = 2, .date = QStringLiteral("12/12/26"), .body = longBody},
        {.note = 7,
         .response = 9,
         .author = QStringLiteral("net00003"),
         .title = QStringLiteral("別の話題"),
         .body = {QStringLiteral("最後の行"), QString()}},
    };
    EXPECT_EQ(env.split(capture(msgs)), SplitOutcome::Done);
    EXPECT_TRUE(env.prompter.records.isEmpty());

    const LogView &v = env.view();
    ASSERT_EQ(v.noteCount(), 2);
    ASSERT_EQ(v.responseCount(), 3);
    EXPECT_EQ(v.note(1).number, 12);
    EXPECT_EQ(v.note(1).title, S(" 春の集い"));
    EXPECT_EQ(v.note(1).creatorId, QStringLiteral("net00001"));
    EXPECT_EQ(v.note(1).creatorHandle, S("さくら"));
    EXPECT_EQ(v.note(1).baseText, S("\r\n今度の集いは駅前で。\r\n  字下げ  \r\n"));
    EXPECT_EQ(v.note(1).responseCount, 2);
    EXPECT_EQ(v.note(2).number, 7);
    EXPECT_EQ(v.note(2).title, S(" Re:別の話題")); // no base note in the file
    EXPECT_TRUE(v.note(2).creatorId.isEmpty());    // a responder is no creator
    EXPECT_TRUE(v.note(2).baseText.isEmpty());

    const LogResponse &r1 = v.response(1);
    EXPECT_EQ(r1.note, 1);
    EXPECT_EQ(r1.number, 1);
    EXPECT_EQ(r1.date, QStringLiteral("12/11/26"));
    EXPECT_EQ(r1.authorId, QStringLiteral("net00002"));
    EXPECT_EQ(r1.authorHandle, S("ひろし"));
    EXPECT_EQ(r1.bytes, 512);
    EXPECT_EQ(r1.signature, S("参加します。よろしく。"));
    EXPECT_EQ(v.responseText(1), S("\r\n参加します。　よろしく。\r\n"));
    EXPECT_FALSE(r1.overflow);

    // The overlong response: the display shows its first piece (the lines up to the limit and
    // the line that found it reached); the overflow file has every line.
    const LogResponse &r2 = v.response(2);
    EXPECT_EQ(r2.number, 2);
    EXPECT_TRUE(r2.overflow);
    EXPECT_EQ(v.responseText(2), stored(longBody.mid(0, 4)));
    EXPECT_EQ(r2.signature, longBody[0].left(50));
    // Its pieces, and the text after the last one (the empty line after the body).
    EXPECT_EQ(ReadAll(v.overflowPath(2)),
              Ansi(stored(longBody.mid(0, 4)) + QStringLiteral("\r\n") +
                   longBody.mid(4).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n")));

    // The last message of the file: its last body lines, never the prompt.
    EXPECT_EQ(v.responseText(3), S("\r\n最後の行\r\n\r\n"));
    EXPECT_EQ(v.response(3).note, 2);

    QStringList expected{QStringLiteral("$9900002.$$$")};
    if (GetParam() != 1)
        expected = QStringList{QStringLiteral("$0100001.c$#"), QStringLiteral("$0100002.c$#"),
                               QStringLiteral("$0100003.c$#"), QStringLiteral("$9900002.$$$")};
    EXPECT_EQ(env.programFiles(), expected);
    if (GetParam() != 1) {
        EXPECT_EQ(ReadAll(v.responseFilePath(1)), Ansi(S("\r\n参加します。　よろしく。\r\n\r\n")));
    }
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, ReadingSplitModes, ::testing::Values(1, 0));

TEST(ReadingSplit, EdgeCasesOfTheHeaderWindow)
{
    struct Case {
        const char *name;
        QList<Msg> msgs;
        bool prompt;
        // note 12's base text, its title, the text of response 1 ("-": no response)
        QString baseText;
        QString title;
        QString response1;
    };
    const Msg base1{.title = QStringLiteral("一回目"), .body = {QStringLiteral("古い本文")}};
    const Msg base2{.title = QStringLiteral("二回目"), .body = {QStringLiteral("新しい本文")}};
    const Msg resp{.response = 1, .title = QStringLiteral("返事"), .body = {QStringLiteral("ok")}};
    const QList<Case> cases = {
        {"two copies of a base note: the later one",
         {base1, resp, base2},
         true,
         S("\r\n新しい本文\r\n"),
         S(" 二回目"),
         S("\r\nok\r\n")},
        {"base note at the very end",
         {resp, base2},
         true,
         S("\r\n新しい本文\r\n"),
         S(" 二回目"),
         S("\r\nok\r\n")},
        {"base note missing: title from the first response",
         {resp},
         true,
         QString(),
         S(" Re:返事"),
         S("\r\nok\r\n")},
        // Without the prompt the last line is lost, as the service always ends with one.
        {"file ends without a prompt",
         {base2},
         false,
         QString(),
         S(" 二回目"),
         QStringLiteral("-")},
        {"header right at the end has no body",
         {resp, {.response = 2, .body = {}}},
         true,
         QString(),
         S(" Re:返事"),
         S("\r\nok\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int memory : {1, 0}) {
            SplitEnv env(memory);
            QByteArray bytes = capture(c.msgs, c.prompt);
            if (!c.prompt) // the file ends right after the body line and its empty line
                bytes.chop(2);
            env.split(bytes);
            const LogView &v = env.view();
            ASSERT_EQ(v.noteCount(), 1);
            EXPECT_EQ(v.note(1).baseText, c.baseText);
            EXPECT_EQ(v.note(1).title, c.title);
            if (c.response1 == QStringLiteral("-"))
                EXPECT_EQ(v.responseCount(), 0);
            else
                EXPECT_EQ(v.responseText(1), c.response1);
        }
    }
    // The header at the end: response 2 is there with its empty line only, no header line.
    SplitEnv env(1);
    env.split(capture({resp, {.response = 2, .body = {}}}));
    ASSERT_EQ(env.view().responseCount(), 2);
    EXPECT_EQ(env.view().responseText(2), QStringLiteral("\r\n"));
}

TEST(ReadingSplit, OtherForumsOnlyOrAnUnreadableFileShowNothing)
{
    SplitEnv env(0);
    EXPECT_EQ(env.split(capture({{.code = QStringLiteral("PROG"), .body = {QStringLiteral("x")}}})),
              SplitOutcome::NothingFound);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              S("ログファイルにASCII netと思えるレスポンスがありませんでした。\r"
                "原因が通信回線の不良による文字化けであった場合、メニューから設定-環境設定-"
                "動作環境-参照設定を選択し、ログの分割パラメーターを緩やかに設定すれば、"
                "分割できる可能性もあります。\rとりあえず、ここでは処理を中断します。"));
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの報告"));
    EXPECT_EQ(env.prompter.records[0].icon, Icon::Exclamation);
    EXPECT_EQ(env.view().responseCount(), 0);

    env.prompter.clear();
    EXPECT_EQ(SplitLogIntoView(env.ctx, env.path(QStringLiteral("missing.log"))),
              SplitOutcome::Failed);
    ASSERT_EQ(env.prompter.records.size(), 1);
}

TEST(ReadingSplit, AFiftyThousandCharacterResponseKeepsTwoPiecesAndTheRest)
{
    for (int memory : {1, 0}) {
        SplitEnv env(memory);
        env.ctx.settings.logmaxline = 20000;
        // 500 lines of 100 characters: 50,000 characters.
        QStringList body;
        for (int i = 0; i < 500; ++i)
            body << QString::number(i % 10).repeated(100);
        env.split(capture({{.response = 1, .body = body}}));
        const LogView &v = env.view();
        ASSERT_EQ(v.responseCount(), 1);
        // Each piece is the text that reached 20,000 characters: 197 lines.
        const QString piece1 = stored(body.mid(0, 197));
        EXPECT_EQ(v.responseText(1), piece1);
        const QString piece2 = body.mid(197, 197).join(QStringLiteral("\r\n"));
        const QString rest = body.mid(394).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        EXPECT_EQ(ReadAll(v.overflowPath(1)),
                  Ansi(piece1 + QStringLiteral("\r\n") + piece2 + QStringLiteral("\r\n") + rest +
                       QStringLiteral("\r\n")));
        // The overflow file reads back as the whole response.
        EXPECT_EQ(DecodeAnsi(ReadAll(v.overflowPath(1)))
                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
                  body);
    }
}

TEST(ReadingSplit, StopsAtTheResponseLimitKeepingWhatWasSplit)
{
    SplitEnv env(0);
    env.ctx.settings.lowspeedrescount = 10;
    QList<Msg> msgs;
    for (int i = 1; i <= 12; ++i)
        msgs.append(
            {.note = i <= 10 ? 12 : 13, .response = i, .body = {QStringLiteral("本文%1").arg(i)}});
    EXPECT_EQ(env.split(capture(msgs)), SplitOutcome::LimitReached);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              S("上限レスポンス数を越えたため、途中でログ分割処理を中止します。"));
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの悲鳴"));
    ASSERT_EQ(env.view().responseCount(), 10);
    EXPECT_EQ(env.view().noteCount(), 1);
    EXPECT_EQ(env.view().responseText(10), S("\r\n本文10\r\n"));
}

TEST(ReadingSplit, StaleFilesOfAnEarlierSplitGo)
{
    SplitEnv env(1);
    WriteAll(JoinPath(env.programDir(), QStringLiteral("$9900001.$$$")), "stale\r\n");
    WriteAll(JoinPath(env.programDir(), QStringLiteral("$0100007.c$#")), "stale\r\n");
    env.split(capture({{.response = 1, .body = {QStringLiteral("x")}}}));
    EXPECT_TRUE(env.programFiles().isEmpty());
}

TEST(ReadingSplit, ProgressDialogCoreShowsNameAndCounts)
{
    SplitEnv env(1);
    EXPECT_EQ(SplitProgressText(3, 12), QStringLiteral(" 3/ 12"));
    const QString p = env.path(QStringLiteral("latest.log"));
    WriteAll(p, capture({{.response = 1, .body = {QStringLiteral("a")}},
                         {.response = 2, .body = {QStringLiteral("b")}}}));
    LogSplit show(env.ctx, p);
    EXPECT_EQ(show.lblfrmname, S("パソコン通信談話室(CHAT)"));
    EXPECT_EQ(show.lblfrmcap, S("ログ分割処理中"));
    EXPECT_EQ(show.lblfrmcnt, QStringLiteral(" 0/ 0"));
    QStringList seen;
    struct Seen : Progress {
        LogSplit &show;
        QStringList &seen;
        Seen(LogSplit &s, QStringList &l) : show(s), seen(l) {}
        void stage(const QString &) override {}
        void step(qint64, qint64, ProgressUnit) override { seen << show.lblfrmcnt; }
    } counts(show, seen);
    show.run(counts);
    EXPECT_EQ(seen, (QStringList{QStringLiteral(" 0/ 1"), QStringLiteral(" 0/ 2"),
                                 QStringLiteral(" 1/ 2"), QStringLiteral(" 2/ 2")}));
}

// --- registering a chosen log file ---------------------------------------------------------

struct RegisterEnv : TestEnv {
    RegisterEnv()
    {
        SetFreshSettingValues(ctx);
        forms.answer<Form::frmupdate>([this](AppContext &c, const LogFileBatch &batch) {
            handed << batch.files;
            return std::optional<RegisteredLogs>(LogFileRegistration(c, batch).run());
        });
    }
    FormRecorder forms{ctx};
    QStringList handed; // the files handed to frmupdate
};

// Registers one file; true when every message of it was filed.
bool RegisterOne(AppContext &ctx, const QString &path)
{
    return RegisterLogFiles(ctx, {{path}, {}}).registered == QStringList{path};
}

TEST(RegisterFromLogFile, RegistersForumsNotesAndIdsAndFilesTheMessages)
{
    RegisterEnv env;
    const QString log = env.path(QStringLiteral("old.log"));
    WriteAll(log, capture({{.body = {QStringLiteral("本文")}},
                           {.response = 1,
                            .author = QStringLiteral("net00002"),
                            .handle = QStringLiteral("ひろし"),
                            .body = {QStringLiteral("返事")}}}));
    EXPECT_TRUE(RegisterOne(env.ctx, log));
    EXPECT_EQ(env.forms.opened, QList<Form>{Form::frmupdate});
    EXPECT_EQ(env.handed, QStringList{log});
    const QString P = env.programDir();
    EXPECT_EQ(ReadAll(JoinPath(P, QStringLiteral("forum.dat"))),
              Ansi(S("\"CHAT\",\"パソコン通信談話室\",\"always\",\"none\",\"none\"\r\n")));
    EXPECT_EQ(ReadAll(JoinPath(P, QStringLiteral("userid.dat"))),
              Ansi(S("\"net00001\",\"さくら\",\"none\"\r\n\"net00002\",\"ひろし\",\"none\"\r\n")));
    BaseNoteIndex index;
    ASSERT_TRUE(index.load(BaseNoteIndex::pathFor(env.ctx, QStringLiteral("CHAT"))));
    ASSERT_EQ(index.rows.size(), 1);
    EXPECT_EQ(index.rows[0].number, 12);
    EXPECT_EQ(index.rows[0].title, S(" 春の集い"));
    // Both messages are in the note's monthly logs (the base note under today's month).
    const QString dir = JoinPath(P, QStringLiteral("CHAT"));
    EXPECT_EQ(ReadAll(JoinPath(dir, NoteLogName(12, QStringLiteral("12/13/26")))).count("Note 12"),
              2);
    // Registering the same file again files nothing twice.
    const QByteArray before = ReadAll(JoinPath(dir, NoteLogName(12, QStringLiteral("12/13/26"))));
    EXPECT_TRUE(RegisterOne(env.ctx, log));
    const QByteArray reply = Ansi(S("返事"));
    EXPECT_EQ(ReadAll(JoinPath(dir, NoteLogName(12, QStringLiteral("12/13/26")))).count(reply),
              before.count(reply));
    EXPECT_EQ(before.count(reply), 1);
}

TEST(RegisterFromLogFile, AnUnreadableTableOrFileFilesNothing)
{
    RegisterEnv env;
    const QString log = env.path(QStringLiteral("old.log"));
    WriteAll(log, capture({{.body = {QStringLiteral("本文")}}}));
    // A table that cannot be read (a directory in its place) is not taken for an empty one.
    QDir().mkpath(JoinPath(env.programDir(), QStringLiteral("forum.dat")));
    EXPECT_FALSE(RegisterOne(env.ctx, log));
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_TRUE(env.prompter.records[0].text.startsWith(
        S("フォーラム情報またはユーザーID情報を読み込めませんでした。")));
    EXPECT_FALSE(FileExists(JoinPath(env.programDir(), QStringLiteral("CHAT"))));

    RegisterEnv env2;
    EXPECT_FALSE(RegisterOne(env2.ctx, env2.path(QStringLiteral("missing.log"))));
}

TEST(RegisterFromLogFile, CoreLabelsFollowTheWork)
{
    RegisterEnv env;
    const QString log = env.path(QStringLiteral("old.log"));
    WriteAll(log, capture({{.body = {QStringLiteral("本文")}},
                           {.code = QStringLiteral("PROG"), .note = 3, .body = {}}}));
    LogFileRegistration reg(env.ctx, {{log}, {}});
    EXPECT_EQ(reg.lblfilename, log);
    EXPECT_EQ(reg.lblfrminsrt, S("フォーラム登録中"));
    QStringList seen;
    StageLines stages(
        [&](const QString &) { seen << reg.lblfrminsrt + QLatin1Char('|') + reg.lblfrmname; });
    EXPECT_EQ(reg.run(stages).registered, QStringList{log});
    // The file's own stage (its path) comes first.
    EXPECT_EQ(seen, (QStringList{S("フォーラム登録中|"), S("フォーラム登録中|"),
                                 S("フォーラム登録中|CHAT"), S("フォーラム登録中|PROG"),
                                 S("ログ登録中|")}));
}

} // namespace

TEST(ReadingSplit, ResponsesWithoutTheirBaseNoteShowTheIndexsNote)
{
    SplitEnv env(1);
    WriteAll(JoinPath(env.programDir(), QStringLiteral("CHAT.dat")),
             AnsiLines({QStringLiteral("\"パソコン通信談話室\",\"basemakeok\""),
                        QStringLiteral("1,\" 料理の話\",\"none\",\"tkm12345\"")}));
    AddUserId(env.ctx, QStringLiteral("tkm12345"), QStringLiteral("たくみ"),
              QStringLiteral("none"));
    // The user's own response to note 1 comes back; note 2 is nowhere in the index.
    const Msg own{.note = 1,
                  .response = 5,
                  .author = QStringLiteral("nuv00001"),
                  .handle = QStringLiteral("ゆうき"),
                  .title = QStringLiteral("料理の話"),
                  .body = {QStringLiteral("おいしそう")}};
    Msg unknown = own;
    unknown.note = 2;
    unknown.title = QStringLiteral("旅の話");
    env.split(capture({own, unknown}));
    ASSERT_EQ(env.view().noteCount(), 2);
    const LogNote &one = env.view().note(1);
    EXPECT_EQ(one.title, QStringLiteral(" 料理の話"));
    EXPECT_EQ(one.creatorId, QStringLiteral("tkm12345"));
    EXPECT_EQ(one.creatorHandle, QStringLiteral("たくみ"));
    EXPECT_EQ(one.responseCount, 1);
    const LogNote &two = env.view().note(2);
    EXPECT_EQ(two.title, QStringLiteral(" Re:旅の話"));
    EXPECT_TRUE(two.creatorId.isEmpty());
    EXPECT_TRUE(two.creatorHandle.isEmpty());
}

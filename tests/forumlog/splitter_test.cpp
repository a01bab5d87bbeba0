/*
 * Checks how forum captures are filed into the store in the program directory. SplitForumLog reads
 * a capture from the log directory and writes per-note monthly logs, forum.dat, each forum's
 * base-note index, userid.dat and the per-forum response marks in nnncheck.dat, then returns a
 * CaptureFiling result. Most checks compare store bytes with fixture lines read by rawLines and
 * rebuilt by filed, so each expectation is a range of capture lines. The marks decide which
 * responses count as new. Clearing ctx.session.ResponseCheck between two splits stands for a new
 * run. FileForumMessages, CheckNewResponse, BaseNoteIndexEditor, NoteLogName and
 * RegisterLogHeaders are also called directly.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "app/app_context.h"
#include "forumlog/note_store.h"
#include "forumlog/splitter.h"
#include "platform/paths.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// The fixture's lines as bytes (the fixtures end every line with CR LF).
QList<QByteArray> rawLines(const QString &fixture)
{
    // Splitting on LF alone and then chopping a trailing CR leaves each line's bytes exactly as
    // captured, including noise bytes that no codec could decode.
    QByteArray bytes = ReadAll(DataPath(QStringLiteral("captures/") + fixture));
    QList<QByteArray> lines = bytes.split('\n');
    // A file ending in CR LF yields one empty element after the last LF; dropping it keeps the
    // indices equal to the fixture's line numbers counted from zero.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &l : lines) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    return lines;
}

// A message as it is filed: an empty line, then lines first..last of the capture.
QByteArray filed(const QList<QByteArray> &lines, int first, int last)
{
    // Each line gets a CR LF before it and the whole gets one after it, so a filed message starts
    // with an empty line. For example, lines "a" and "b" give "\r\na\r\nb\r\n".
    QByteArray out;
    for (int i = first; i <= last; ++i)
        out += "\r\n" + lines[i];
    return out + "\r\n";
}

QString copyCapture(const TestEnv &env, const QString &fixture)
{
    // The capture is copied into settings.logDir because SplitForumLog takes a path, and several
    // tests check that nothing outside the log and program directories is written.
    const QString to = JoinPath(env.ctx.settings.logDir, fixture);
    WriteAll(to, ReadAll(DataPath(QStringLiteral("captures/") + fixture)));
    return to;
}

QString prog(const TestEnv &env, const QString &name)
{
    return JoinPath(env.programDir(), name);
}

// Every file under a directory with its bytes, for "nothing changed" checks.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> out;
    // The walk includes hidden files and subdirectories, so a new file, a removed file or a
    // changed byte anywhere in the store makes two snapshots differ.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out.insert(p, ReadAll(p));
    }
    return out;
}

} // namespace

TEST(SplitForumLog, FilesABasicCaptureAndRefilesOnlyBaseNotes)
{
    TestEnv env;
    const auto L = rawLines(QStringLiteral("basic.log"));
    const QString capture = copyCapture(env, QStringLiteral("basic.log"));

    // Splitting on a fresh store creates the forum row, the index with both base notes in capture
    // order, and every author of the capture in the user table.
    EXPECT_EQ(SplitForumLog(env.ctx, capture), CaptureFiling::Filed);
    EXPECT_EQ(
        ReadAll(prog(env, QStringLiteral("forum.dat"))),
        Ansi(QStringLiteral("\"CHAT\",\"パソコン通信談話室\",\"always\",\"none\",\"none\"\r\n")));
    const QByteArray index = Ansi(QStringLiteral("\"パソコン通信談話室\",\"basemakeok\"\r\n"
                                                 "12,\" 春の集い\",\"none\",\"net00001\"\r\n"
                                                 "7,\" 自己紹介\",\"none\",\"net00002\"\r\n"));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT.dat"))), index);
    const QByteArray users = Ansi(QStringLiteral("\"net00001\",\"さくら\",\"none\"\r\n"
                                                 "\"net00002\",\"たろう\",\"none\"\r\n"
                                                 "\"net00003\",\"はなこ\",\"none\"\r\n"));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("userid.dat"))), users);
    // Base notes go to today's month (December 2026); the responses to their own months.
    const QByteArray note12 =
        filed(L, 3, 9) + filed(L, 10, 15) + filed(L, 16, 21) + filed(L, 22, 27);
    const QByteArray note7 = filed(L, 28, 33) + filed(L, 34, 39); // never the prompt line
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/%0122612.log"))), note12);
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/%0072612.log"))), note7);
    // Each mark row holds a note number, the highest response filed and that response's date, with
    // the numbers padded by a leading space as the capture shows them.
    const QByteArray marks = "\" 12\",\" 3\",\"12/12/26\"\r\n\" 7\",\" 1\",\"12/12/26\"\r\n";
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/nnncheck.dat"))), marks);

    // The same capture again, in this run and in a new one: base notes are filed once more,
    // responses never; no forum, base note or user is added.
    SplitForumLog(env.ctx, capture);
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/%0122612.log"))), note12 + filed(L, 3, 9));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/%0072612.log"))), note7 + filed(L, 28, 33));
    // Clearing the session's response check stands for a new run. The marks file alone then keeps
    // the responses from being filed twice.
    env.ctx.session.ResponseCheck = {};
    SplitForumLog(env.ctx, capture);
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/%0122612.log"))),
              note12 + filed(L, 3, 9) + filed(L, 3, 9));
    EXPECT_EQ(
        ReadAll(prog(env, QStringLiteral("forum.dat"))),
        Ansi(QStringLiteral("\"CHAT\",\"パソコン通信談話室\",\"always\",\"none\",\"none\"\r\n")));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT.dat"))), index);
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("userid.dat"))), users);
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/nnncheck.dat"))), marks);
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST(SplitForumLog, ResponsesGoToTheirMonthAndBaseNotesToToday)
{
    TestEnv env;
    const auto L = rawLines(QStringLiteral("two_months.log"));
    SplitForumLog(env.ctx, copyCapture(env, QStringLiteral("two_months.log")));
    // Base note 1234 was written in November but fetched today: it files under December.
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/%C342612.log"))),
              filed(L, 1, 6) + filed(L, 13, 18));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/%C342611.log"))), filed(L, 7, 12));
    // Three files in all: the two monthly logs and the marks file.
    EXPECT_EQ(QDir(prog(env, QStringLiteral("CHAT"))).entryList(QDir::Files).size(), 3);
}

TEST(SplitForumLog, TheHighWaterMarkDecidesWhichResponsesAreNew)
{
    // basic.log holds responses 1, 2, 3 of note 12 dated 12/11, 12/11 and 12/12/26.
    const struct {
        const char *mark;
        QList<int> filedResponses;
        const char *after;
    } cases[] = {
        {"\" 12\",\" 5\",\"12/10/26\"", {1, 2, 3}, "\" 12\",\" 3\",\"12/12/26\""}, // lower, later
        {"\" 12\",\" 5\",\"12/11/26\"", {3}, "\" 12\",\" 3\",\"12/12/26\""},
        {"\" 12\",\" 1\",\"12/12/26\"", {2, 3}, "\" 12\",\" 3\",\"12/12/26\""},
        {"\" 12\",\" 9\",\"12/12/26\"", {}, "\" 12\",\" 9\",\"12/12/26\""},
        {"\" 12\",\"0\",\"01/01/90\"", {1, 2, 3}, "\" 12\",\" 3\",\"12/12/26\""}, // after a reset
    };
    const auto L = rawLines(QStringLiteral("basic.log"));
    const QMap<int, QByteArray> responses = {
        {1, filed(L, 10, 15)}, {2, filed(L, 16, 21)}, {3, filed(L, 22, 27)}};
    for (const auto &c : cases) {
        TestEnv env;
        // The row for note 99 is absent from the capture and must survive unchanged. Note 7 has no
        // row, so its mark is appended after the existing rows.
        WriteAll(prog(env, QStringLiteral("CHAT/nnncheck.dat")),
                 QByteArray(c.mark) + "\r\n\" 99\",\" 1\",\"01/01/90\"\r\n");
        SplitForumLog(env.ctx, copyCapture(env, QStringLiteral("basic.log")));
        // The base note is filed whatever the mark says, so every expected log starts with it.
        QByteArray expected = filed(L, 3, 9);
        for (int r : c.filedResponses)
            expected += responses[r];
        EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/%0122612.log"))), expected) << c.mark;
        EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/nnncheck.dat"))),
                  QByteArray(c.after) +
                      "\r\n\" 99\",\" 1\",\"01/01/90\"\r\n\" 7\",\" 1\",\"12/12/26\"\r\n")
            << c.mark;
    }
}

TEST(SplitForumLog, LineNoiseIsFiledByteForByte)
{
    TestEnv env;
    const auto L = rawLines(QStringLiteral("noise.log"));
    EXPECT_EQ(SplitForumLog(env.ctx, copyCapture(env, QStringLiteral("noise.log"))),
              CaptureFiling::Filed);
    // The spoilt header ("Nnte") is no header: its lines stay with the message before it.
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/%0122612.log"))), filed(L, 1, 14));
    // The author's handle and the title are stored as the raw captured bytes. The index row's
    // creator is empty because the capture has a response but no base note.
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("userid.dat"))),
              QByteArray("\"net00008\",\"\x85\xa0\xfe\",\"none\"\r\n"));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT.dat"))),
              Ansi(QStringLiteral("\"パソコン通信談話室\",\"basemakeok\"\r\n")) +
                  QByteArray("12,\" Re:\x80\xff\xfd\x82\",\"none\",\"\"\r\n"));
}

TEST(SplitForumLog, ForumCodesNeverNamePathsOutsideTheProgramDirectory)
{
    TestEnv env;
    EXPECT_EQ(SplitForumLog(env.ctx, copyCapture(env, QStringLiteral("unsafe_code.log"))),
              CaptureFiling::Filed);
    // Canonical paths are compared so that symbolic links or ".." parts in the test root cannot
    // hide a file written outside the program directory.
    const QString root = QDir(env.root.path()).canonicalPath();
    const QString nuv = QDir(env.programDir()).canonicalPath() + QLatin1Char('/');
    const QString log = QDir(env.ctx.settings.logDir).canonicalPath() + QLatin1Char('/');
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    QStringList created;
    while (it.hasNext()) {
        const QString p = QFileInfo(it.next()).canonicalFilePath();
        if (p.startsWith(nuv))
            created << p.mid(nuv.size());
        else
            EXPECT_TRUE(p.startsWith(log) || QFileInfo(p).isDir()) << p.toStdString();
    }
    created.sort();
    // Each forum code from the capture becomes a plain single-part name for its index, its
    // directory and its monthly log, so no code reaches a parent or absolute path.
    EXPECT_EQ(created,
              QStringList({QStringLiteral("_"), QStringLiteral("_.dat"),
                           QStringLiteral("_/%0062612.log"), QStringLiteral("abcde"),
                           QStringLiteral("abcde.dat"), QStringLiteral("abcde/%0052612.log"),
                           QStringLiteral("etc"), QStringLiteral("etc.dat"),
                           QStringLiteral("etc/%0032612.log"), QStringLiteral("forum.dat"),
                           QStringLiteral("userid.dat"), QStringLiteral("win"),
                           QStringLiteral("win.dat"), QStringLiteral("win/%0042612.log")}));
    // forum.dat keeps the code as it was read, including its "../" parts. Only the names used for
    // paths are reduced.
    EXPECT_TRUE(ReadAll(prog(env, QStringLiteral("forum.dat")))
                    .startsWith(Ansi(QStringLiteral("\"../../etc\",\"危ない会議室\",\"always\""))));
}

TEST(SplitForumLog, TwoForumsWithOneFileBase)
{
    TestEnv env;
    const auto L = rawLines(QStringLiteral("two_forums.log"));
    SplitForumLog(env.ctx, copyCapture(env, QStringLiteral("two_forums.log")));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("forum.chg"))),
              QByteArray("\"CHATROOM2\",\"CHATRO~1\"\r\n"));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHATROOM/%0012612.log"))), filed(L, 1, 6));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHATRO~1/%0012612.log"))),
              filed(L, 7, 12) + filed(L, 13, 18));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHATRO~1.dat"))),
              Ansi(QStringLiteral(
                  "\"談話室二\",\"basemakeok\"\r\n1,\" 二番\",\"none\",\"net00012\"\r\n")));
}

TEST(SplitForumLog, ACaptureWithoutHeadersChangesNothing)
{
    TestEnv env;
    SplitForumLog(env.ctx, copyCapture(env, QStringLiteral("basic.log")));
    const auto before = snapshot(env.programDir());
    // A capture whose only header lacks its Title and Bytes lines has no complete header. The run
    // must return NoHeaders and leave the store byte for byte as before.
    WriteAll(JoinPath(env.ctx.settings.logDir, QStringLiteral("empty.log")),
             Ansi(QStringLiteral(
                 "ASCII net へようこそ\r\n Note 1 x(CHAT)\r\n[ BASENOTE ]\r\nCHAT>\r\n")));
    EXPECT_EQ(
        SplitForumLog(env.ctx, JoinPath(env.ctx.settings.logDir, QStringLiteral("empty.log"))),
        CaptureFiling::NoHeaders);
    EXPECT_EQ(snapshot(env.programDir()), before);
    // A missing capture is reported the same way, as having no headers, not as a failure.
    EXPECT_EQ(
        SplitForumLog(env.ctx, JoinPath(env.ctx.settings.logDir, QStringLiteral("missing.log"))),
        CaptureFiling::NoHeaders);
}

TEST(FileForumMessages, ALongMessageIsFiledWhole)
{
    TestEnv env;
    const auto L = rawLines(QStringLiteral("long_message.log"));
    SplitForumLog(env.ctx, copyCapture(env, QStringLiteral("long_message.log")));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/%0302612.log"))),
              filed(L, 1, 405) + filed(L, 406, 411));
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST(FileForumMessages, TheNinetyNinthPieceAsksWhetherToGoOn)
{
    const auto L = rawLines(QStringLiteral("long_message.log"));
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        TestEnv env;
        // A limit of 100 makes the 405-line message run past 99 pieces, which raises the question.
        // The queued answer decides what happens next.
        env.ctx.settings.logmaxline = 100;
        env.prompter.queueAnswer(answer);
        const QString capture = copyCapture(env, QStringLiteral("long_message.log"));
        const MessageFiling filing = FileForumMessages(env.ctx, capture);
        ASSERT_EQ(env.prompter.records.size(), 1);
        const PromptRecord &q = env.prompter.records[0];
        EXPECT_EQ(q.text,
                  QStringLiteral("一部のコメントで、最大文字数を超えました。このコメントについ"
                                 "てはこれ以降メッセージを無視します。処理を継続しますか?"));
        EXPECT_EQ(q.icon, Icon::Exclamation);
        EXPECT_EQ(q.buttons, Buttons::YesNo);
        EXPECT_EQ(q.title, QStringLiteral("NUVの警告"));
        const QString log = prog(env, QStringLiteral("CHAT/%0302612.log"));
        // Answering No stops the run before anything is written, not even the marks.
        if (answer == Answer::No) {
            EXPECT_EQ(filing, MessageFiling::Stopped);
            EXPECT_FALSE(FileExists(log));
            EXPECT_FALSE(FileExists(prog(env, QStringLiteral("CHAT/nnncheck.dat"))));
        } else {
            // The long message keeps its head (99 pieces and one more buffer), the next message
            // is filed whole after it.
            EXPECT_EQ(filing, MessageFiling::Whole);
            const QByteArray bytes = ReadAll(log);
            const QByteArray whole = filed(L, 1, 405);
            const QByteArray next = filed(L, 406, 411);
            ASSERT_TRUE(bytes.endsWith(next));
            const QByteArray head = bytes.left(bytes.size() - next.size());
            // The last two bytes of the kept head are left out of the comparison, because the head
            // ends with a CR LF of its own wherever the cut fell.
            EXPECT_TRUE(whole.startsWith(head.left(head.size() - 2)));
            // The head holds more than 99 pieces of 100 characters each, but less than the whole
            // message.
            EXPECT_GT(head.size(), 99 * 100);
            EXPECT_LT(head.size(), whole.size());
        }
    }
}

TEST(ResponseCheck, DeferredFilingLeavesTheMarksOfSingleChecks)
{
    // The filing pass holds nnncheck.dat in memory; the file must end up as the checks one by
    // one leave it.
    TestEnv batch;
    // The batch side files both captures in two splits, which is the run the single calls below
    // copy, one response check at a time.
    SplitForumLog(batch.ctx, copyCapture(batch, QStringLiteral("basic.log")));
    SplitForumLog(batch.ctx, copyCapture(batch, QStringLiteral("two_months.log")));

    TestEnv single;
    MakeDir(prog(single, QStringLiteral("CHAT")));
    const struct {
        int note;
        const char *date;
        const char *response;
        const char *verdict;
    } calls[] = {
        {12, "12/11/26", " 1 ", "ok"},   {12, "12/11/26", " 2 ", "ok"},
        {12, "12/12/26", " 3 ", "ok"},   {7, "12/12/26", " 1 ", "ok"},
        {1234, "11/28/26", " 1 ", "ok"}, {1234, "12/02/26", " 2 ", "ok"},
        {12, "12/12/26", " 3 ", "ng"},   {12, "12/13/26", " 2 ", "ok"},
    };
    for (const auto &c : calls) {
        EXPECT_EQ(CheckNewResponse(single.ctx, QStringLiteral("CHAT"), c.note,
                                   QLatin1String(c.date), QLatin1String(c.response)),
                  QLatin1String(c.verdict));
        // After response 2 of note 1234, the single checks have covered the same responses as both
        // batch splits. The "end" call writes the marks out so the two files can be compared at
        // that point.
        if (c.note == 1234 && QByteArray(c.response) == " 2 ") {
            CheckNewResponse(single.ctx, QStringLiteral("end"), 0, QString(), QString());
            EXPECT_EQ(ReadAll(prog(single, QStringLiteral("CHAT/nnncheck.dat"))),
                      ReadAll(prog(batch, QStringLiteral("CHAT/nnncheck.dat"))));
        }
    }
    CheckNewResponse(single.ctx, QStringLiteral("end"), 0, QString(), QString());
    EXPECT_EQ(ReadAll(prog(single, QStringLiteral("CHAT/nnncheck.dat"))),
              "\" 12\",\" 2\",\"12/13/26\"\r\n\" 7\",\" 1\",\"12/12/26\"\r\n"
              "\" 1234\",\" 2\",\"12/02/26\"\r\n");
    // Once the marks are written out, a note that has no row is new whatever its date or number.
    EXPECT_EQ(CheckNewResponse(single.ctx, QStringLiteral("CHAT"), 99, QStringLiteral("x"),
                               QStringLiteral("0")),
              QStringLiteral("ok"));
}

TEST(BaseNoteIndex, EditorLeavesTheFileAsSingleCallsWould)
{
    // The starting index has spaces around the commas, a row for note 0 with empty fields, and a
    // last row without a line end. Both paths must handle these the same way.
    const QByteArray start = Ansi(QStringLiteral("\"談話室\",\"basemakeok\"\r\n"
                                                 "12 , \"春\" , \"readonly\" , \"net00001\"\r\n"
                                                 "0,\"\",\"none\",\"\"\r\n"
                                                 "7,\"夏\",\"none\",\"net00002\""));
    struct Op {
        bool update;
        qint64 note;
        const char16_t *title;
    };
    // Each script mixes adds and updates, including an add for a number that already has a row and
    // an update for a number with none. The editor batches them and writes the file once in
    // finish(), and the result must match the file after the one-by-one calls.
    const QList<QList<Op>> scripts = {
        {{false, 12, u"x"}, {false, 30, u" 秋"}, {false, 31, u"\"冬\""}},
        {{false, 30, u" 秋"}, {true, 12, u" 春2"}, {false, 40, u" 四"}, {true, 99, u" 新"}},
        {{true, 7, u" 夏2"}},
    };
    for (const auto &script : scripts) {
        TestEnv one;
        TestEnv batch;
        WriteAll(prog(one, QStringLiteral("CHAT.dat")), start);
        WriteAll(prog(batch, QStringLiteral("CHAT.dat")), start);
        BaseNoteIndexEditor e(prog(batch, QStringLiteral("CHAT.dat")));
        for (const Op &op : script) {
            const QString title = QString::fromUtf16(op.title);
            if (op.update) {
                UpdateBaseNoteRow(one.ctx, QStringLiteral("CHAT"), op.note, title,
                                  QStringLiteral("none"), QStringLiteral("net00009"));
                e.update(op.note, title, QStringLiteral("none"), QStringLiteral("net00009"));
            } else {
                AddBaseNoteRow(one.ctx, QStringLiteral("CHAT"), op.note, title,
                               QStringLiteral("none"), QStringLiteral("net00009"));
                e.add(op.note, title, QStringLiteral("none"), QStringLiteral("net00009"));
            }
        }
        ASSERT_TRUE(e.finish());
        EXPECT_EQ(ReadAll(prog(batch, QStringLiteral("CHAT.dat"))),
                  ReadAll(prog(one, QStringLiteral("CHAT.dat"))));
    }
    // First script: appended after a last row that had lost its line end.
    TestEnv env;
    WriteAll(prog(env, QStringLiteral("CHAT.dat")), start);
    AddBaseNoteRow(env.ctx, QStringLiteral("CHAT"), 30, QStringLiteral(" 秋"),
                   QStringLiteral("none"), QStringLiteral("net00009"));
    // The add first ends the unterminated last row with CR LF and then appends the new row, so the
    // two never share a line.
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT.dat"))),
              start + Ansi(QStringLiteral("\r\n30,\" 秋\",\"none\",\"net00009\"\r\n")));
    UpdateBaseNoteRow(env.ctx, QStringLiteral("CHAT"), 12, QStringLiteral(" 春\"2"),
                      QStringLiteral("none"), QStringLiteral("net00009"));
    // The update writes a double quote inside a title as a space and rewrites row 12 without the
    // spaces around its commas. The other rows come out with their fields unchanged, each ending
    // with CR LF.
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT.dat"))),
              Ansi(QStringLiteral("\"談話室\",\"basemakeok\"\r\n"
                                  "12,\" 春 2\",\"none\",\"net00009\"\r\n"
                                  "0,\"\",\"none\",\"\"\r\n"
                                  "7,\"夏\",\"none\",\"net00002\"\r\n"
                                  "30,\" 秋\",\"none\",\"net00009\"\r\n")));
    // No index file: neither call creates one.
    TestEnv none;
    AddBaseNoteRow(none.ctx, QStringLiteral("CHAT"), 1, QStringLiteral("x"), QStringLiteral("none"),
                   QStringLiteral("net00001"));
    UpdateBaseNoteRow(none.ctx, QStringLiteral("CHAT"), 1, QStringLiteral("x"),
                      QStringLiteral("none"), QStringLiteral("net00001"));
    // Both calls only edit an index file that already exists, so neither one creates it.
    EXPECT_FALSE(FileExists(prog(none, QStringLiteral("CHAT.dat"))));
}

TEST(NoteLogName, CodesAndNames)
{
    const struct {
        qint64 note;
        const char *date;
        const char *name;
    } cases[] = {
        {1234, "03/30/97", "%C349703.log"},
        {12, "12/13/26", "%0122612.log"},
        {0, "01/01/90", "%0009001.log"},
        {3599, "11/28/26", "%Z992611.log"},
        {3600, "11/28/26", "%~36002611.log"},
        {9999, "11/28/26", "%~99992611.log"},
        {-1, "11/28/26", "%~-12611.log"},
        {5, "1/./..\\x", "%005_x1_.log"},
        {5, "", "%005.log"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NoteLogName(c.note, QLatin1String(c.date)), QLatin1String(c.name)) << c.note;
    EXPECT_EQ(NoteCode(1234), QStringLiteral("C34"));
    EXPECT_EQ(NoteCode(7), QStringLiteral("007"));
}

TEST(RegisterLogHeaders, LogFileRulesKeepKnownBaseNotes)
{
    TestEnv env;
    const QString capture = copyCapture(env, QStringLiteral("basic.log"));
    SplitForumLog(env.ctx, capture);
    // The user renamed nothing, but the index row of note 12 now differs from the log's header.
    const QByteArray index = Ansi(QStringLiteral("\"パソコン通信談話室\",\"basemakeok\"\r\n"
                                                 "12,\" 別の題\",\"readonly\",\"net00009\"\r\n"));
    WriteAll(prog(env, QStringLiteral("CHAT.dat")), index);

    HeaderRegistration fromFile;
    // The log-file rule is used when registering a chosen log. A base note that already has an
    // index row keeps that row, and only note 7, which has no row, is appended.
    fromFile.fromLogFile = true;
    QStringList seen;
    fromFile.onHeader = [&seen](const QString &code) { seen << code; };
    // basic.log has six headers (note 12's base note and three responses, note 7's base note and
    // one response), and onHeader is called once for each.
    EXPECT_EQ(RegisterLogHeaders(env.ctx, capture, fromFile), 6);
    EXPECT_EQ(seen.size(), 6);
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT.dat"))),
              index + Ansi(QStringLiteral("7,\" 自己紹介\",\"none\",\"net00002\"\r\n")));

    // The capture rule replaces the row from the header.
    EXPECT_EQ(RegisterLogHeaders(env.ctx, capture), 6);
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT.dat"))),
              Ansi(QStringLiteral("\"パソコン通信談話室\",\"basemakeok\"\r\n"
                                  "12,\" 春の集い\",\"none\",\"net00001\"\r\n"
                                  "7,\" 自己紹介\",\"none\",\"net00002\"\r\n")));

    // A number in parentheses before the code: the log-file rule takes the first parentheses.
    WriteAll(JoinPath(env.ctx.settings.logDir, QStringLiteral("paren.log")),
             Ansi(QStringLiteral(" Note 5 会議室(1)(CODE)\r\n[ BASENOTE ]\r\nTitle: t\r\n"
                                 "Bytes: 1 Author:net00001(さくら) Date :  Sun    12/12/26 1\r\n"
                                 "body\r\n>\r\n")));
    // The two rules read " 会議室(1)(CODE)" differently. The log-file rule takes the first
    // parentheses, giving code "1" and name "会議室". The capture rule takes the last, giving code
    // "CODE" and name "会議室(1)".
    RegisterLogHeaders(env.ctx, JoinPath(env.ctx.settings.logDir, QStringLiteral("paren.log")),
                       fromFile);
    RegisterLogHeaders(env.ctx, JoinPath(env.ctx.settings.logDir, QStringLiteral("paren.log")));
    EXPECT_TRUE(ReadAll(prog(env, QStringLiteral("forum.dat")))
                    .endsWith(Ansi(QStringLiteral(
                        "\"1\",\"会議室\",\"always\",\"none\",\"none\"\r\n"
                        "\"CODE\",\"会議室(1)\",\"always\",\"none\",\"none\"\r\n"))));
}

TEST(SplitForumLog, AnOverlongLineWithoutLineEndIsFiled)
{
    TestEnv env;
    const QByteArray longLine(3 * 1024 * 1024, 'x');
    const QByteArray head =
        Ansi(QStringLiteral("\r\n Note 1 会議室(CHAT)\r\n[ BASENOTE ]\r\nTitle: t\r\n"
                            "Bytes: 1 Author:net00001(さくら) Date :  Sun    12/12/26 1\r\n"));
    const QString capture = JoinPath(env.ctx.settings.logDir, QStringLiteral("long.log"));
    // The body is a 3 MiB line with CR LF, followed by a second 3 MiB line with no line end and a
    // final byte of 0xFF. Line handling must not depend on a line fitting a fixed buffer.
    WriteAll(capture, head + longLine + "\r\n" + longLine + "\xff");
    EXPECT_EQ(SplitForumLog(env.ctx, capture), CaptureFiling::Filed);
    // The filed message ends after the first long line and its CR LF, and the unterminated second
    // line is not part of it.
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/%0012612.log"))), head + longLine + "\r\n");
}

TEST(SplitForumLog, AStoreThatCannotBeWrittenRecordsNothingAsFiled)
{
    TestEnv env;
    // A directory where December's log of note 1234 would go.
    QDir().mkpath(prog(env, QStringLiteral("CHAT/%C342612.log")));
    EXPECT_EQ(SplitForumLog(env.ctx, copyCapture(env, QStringLiteral("two_months.log"))),
              CaptureFiling::NotStored);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVの悲鳴"));
    EXPECT_FALSE(QFile::exists(prog(env, QStringLiteral("CHAT/nnncheck.dat"))));

    // Once the store is writable, the same capture files every response.
    QDir(prog(env, QStringLiteral("CHAT/%C342612.log"))).removeRecursively();
    env.prompter.clear();
    EXPECT_EQ(SplitForumLog(env.ctx, copyCapture(env, QStringLiteral("two_months.log"))),
              CaptureFiling::Filed);
    const auto L = rawLines(QStringLiteral("two_months.log"));
    // Because the failed run marked nothing, the rerun files base note 1234 and its December
    // response once each.
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/%C342612.log"))),
              filed(L, 1, 6) + filed(L, 13, 18));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/nnncheck.dat"))),
              QByteArray("\" 1234\",\" 2\",\"12/02/26\"\r\n"));
}

TEST(SplitForumLog, AMessageCutByADroppedLineIsFiledButNotMarked)
{
    // basic.log: note 12 with responses 1-3 (lines 22-27 hold response 3), then note 7 and its
    // response 1 (lines 34-39). The line drops in the middle of a body line.
    const auto L = rawLines(QStringLiteral("basic.log"));
    const struct {
        int cutLine;
        const char *log;
        int filedFrom; // first line of the cut message
        QByteArray marks;
        int wholeLast; // the whole copy filed by the next patrol ends on this line
    } cases[] = {
        {26, "CHAT/%0122612.log", 22, "\" 12\",\" 2\",\"12/11/26\"\r\n", 27},
        {38, "CHAT/%0072612.log", 34, "\" 12\",\" 3\",\"12/12/26\"\r\n", 39},
    };
    for (const auto &c : cases) {
        TestEnv env;
        QByteArray bytes;
        for (int i = 0; i < c.cutLine; ++i)
            bytes += L[i] + "\r\n";
        // The capture stops halfway through one body line with no line end, as when the connection
        // drops mid-message.
        const QByteArray half = L[c.cutLine].left(L[c.cutLine].size() / 2);
        const QString capture = JoinPath(env.ctx.settings.logDir, QStringLiteral("cut.log"));
        WriteAll(capture, bytes + half);
        EXPECT_EQ(SplitForumLog(env.ctx, capture), CaptureFiling::Filed);
        const QByteArray log = ReadAll(prog(env, QString::fromLatin1(c.log)));
        // The cut message is filed up to and including the half line, with a line end added after
        // it.
        EXPECT_TRUE(
            log.endsWith(filed(L, c.filedFrom, c.cutLine - 1).chopped(2) + "\r\n" + half + "\r\n"))
            << c.cutLine;
        // Its response is not marked. When the cut is in note 12's response 3, the mark stays at
        // response 2. When the cut is in note 7's response, note 7 gets no mark at all.
        EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/nnncheck.dat"))), c.marks) << c.cutLine;

        // The next patrol fetches the message whole, and it is filed.
        env.ctx.session.ResponseCheck = {};
        SplitForumLog(env.ctx, copyCapture(env, QStringLiteral("basic.log")));
        EXPECT_TRUE(ReadAll(prog(env, QString::fromLatin1(c.log)))
                        .endsWith(filed(L, c.filedFrom, c.wholeLast)))
            << c.cutLine;
        EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/nnncheck.dat"))),
                  "\" 12\",\" 3\",\"12/12/26\"\r\n\" 7\",\" 1\",\"12/12/26\"\r\n")
            << c.cutLine;
    }
}

TEST(SplitForumLog, ALastMessageEndingTheCaptureIsFiledWhenItsByteCountShowsItWhole)
{
    const QByteArray body = Ansi(QStringLiteral("参加します。\r\nよろしく。"));
    // For example, the two body lines are counted with a CR LF after each, so a complete body
    // declares its bytes plus 2 even though the capture holds only one CR LF between them.
    const qsizetype counted = body.size() + 2; // the service counts CR LF after every line
    const QByteArray mark = "\" 12\",\" 1\",\"12/12/26\"\r\n";
    const struct {
        qsizetype declared;
        QByteArray tail;  // what follows the body in the capture
        QByteArray after; // what the filed message holds after the body's last line
        bool marked;
    } cases[] = {
        {counted, "", "", true},                  // the last line end never came
        {counted - 2, "", "", true},              // a count without the last line end
        {counted, "\r\n", "", true},              // the body ends the capture, line end and all
        {counted, "\r\n\r\nCHAT>", "\r\n", true}, // a prompt is never part of a message
        {counted + 40, "", "", false},            // cut short: filed as far as it came
    };
    for (const auto &c : cases) {
        TestEnv env;
        const QByteArray header = Ansi(
            QStringLiteral(" Note 12 談話室(CHAT)\r\n[ RESPONSE: 1 of 12 ]\r\nTitle: Re:集い\r\n"
                           "Bytes: %1 Author:net00002(たろう)  Date :  Sun    12/12/26 "
                           "21:05\r\n")
                .arg(c.declared));
        const QString capture = JoinPath(env.ctx.settings.logDir, QStringLiteral("end.log"));
        WriteAll(capture, "CHAT> read new\r\n\r\n" + header + body + c.tail);
        const CaptureFiling filing = SplitForumLog(env.ctx, capture);
        // Each failure message names the declared count and the tail, so it is clear which case
        // failed.
        const std::string what = std::to_string(c.declared) + ' ' + c.tail.toStdString();
        EXPECT_EQ(filing, CaptureFiling::Filed) << what;
        // Every case files the header, the body and a closing CR LF. Only the text after the body
        // differs, and a prompt line never gets into the message.
        EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT/%0122612.log"))),
                  "\r\n" + header + body + "\r\n" + c.after)
            << what;
        const QString marks = prog(env, QStringLiteral("CHAT/nnncheck.dat"));
        if (c.marked)
            EXPECT_EQ(ReadAll(marks), mark) << what;
        else
            EXPECT_FALSE(QFile::exists(marks)) << what;
    }
}

// A damaged note index, user-ID table or set of response marks is told and never rewritten
// from what could be read of it; with damaged marks nothing is filed, as which responses are
// new cannot be known.
TEST(SplitForumLog, DamagedStoreFilesAreToldAndLeftAsTheyAre)
{
    struct Case {
        const char *file;
        QByteArray bytes;
        bool filed; // the capture still goes into the monthly logs
        const char *told;
    } cases[] = {
        {"CHAT.dat", QByteArray(), true, "が壊れています: 中身が空です"},
        {"CHAT.dat", "\"パソコン通信談話室\",\"basemakeok\"\r\n12,\" 春", true,
         "が壊れています: 最後の行が途中で切れています"},
        {"userid.dat", "\"net00001\",\"ネット\",\"none\"\r\ngarbage\r\n", true,
         "が壊れています: 2行目: 項目が3個あるはずのところ1個です"},
        {"CHAT/nnncheck.dat", "\" 12\",\" 99999\",\"01/01/90\"\r\n", false,
         "が壊れているため、どのレスポンスを保存済みか判断できません: 1行目: "
         "レスポンス番号が正しくありません"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        TestEnv env;
        ASSERT_EQ(SplitForumLog(env.ctx, copyCapture(env, QStringLiteral("basic.log"))),
                  CaptureFiling::Filed);
        const QString damaged = prog(env, QString::fromLatin1(c.file));
        // The damage is written after a clean first split, so the file is present and damaged when
        // the second split reads it. The snapshot includes the damaged bytes.
        WriteAll(damaged, c.bytes);
        const QMap<QString, QByteArray> before = snapshot(env.programDir());
        env.prompter.clear();

        EXPECT_EQ(SplitForumLog(env.ctx, copyCapture(env, QStringLiteral("basic.log"))),
                  c.filed ? CaptureFiling::Filed : CaptureFiling::NotStored);
        ASSERT_FALSE(env.prompter.records.isEmpty());
        // The message must start with the damaged file's full path, so the user can tell which
        // store file is broken.
        EXPECT_EQ(env.prompter.records[0].text.left(damaged.size()), damaged);
        EXPECT_TRUE(env.prompter.records[0].text.contains(QString::fromUtf8(c.told)))
            << env.prompter.records[0].text.toStdString();
        // The damaged file keeps exactly the bytes it had, so nothing rebuilt from a partial read
        // replaces it.
        EXPECT_EQ(ReadAll(damaged), c.bytes);
        if (!c.filed) {
            // With damaged marks, nothing in the store may change, including the monthly logs.
            EXPECT_EQ(snapshot(env.programDir()), before);
        }
    }
}

TEST(SplitForumLog, ANotesCreatorAndTitleComeFromItsBaseNoteOnly)
{
    TestEnv env;
    SplitForumLog(env.ctx, copyCapture(env, QStringLiteral("basic.log")));
    const auto header = [](int note, const QString &kind, const QString &title,
                           const QString &author) {
        // Each message built here is dated 12/13/26 and has the one-line body "本文". The author
        // field is passed in whole as "id(handle)".
        return QStringLiteral("\r\n Note %1 パソコン通信談話室(CHAT)\r\n%2\r\nTitle: %3\r\n"
                              "Bytes: 20 Author:%4  Date :  Sun    12/13/26 21:05\r\n本文\r\n")
            .arg(note)
            .arg(kind, title, author);
    };
    const auto split = [&](const QString &text) {
        const QString capture = JoinPath(env.ctx.settings.logDir, QStringLiteral("reply.log"));
        // A prompt line after the messages lets the last message end the way a live capture ends.
        WriteAll(capture, Ansi(text + QStringLiteral("\r\n>\r\n")));
        EXPECT_EQ(SplitForumLog(env.ctx, capture), CaptureFiling::Filed);
    };
    // The user's own response to note 12 comes back, and one to note 30, whose base note this
    // program never saw: note 12 keeps its row, note 30 waits for its creator.
    split(header(12, QStringLiteral("[ RESPONSE: 4 of 12 ]"), S("Re:春の集い"),
                 S("nuv00001(ゆうき)")) +
          header(30, QStringLiteral("[ RESPONSE: 2 of 30 ]"), S("Re:新しい話"),
                 S("nuv00001(ゆうき)")));
    const QString head = S("\"パソコン通信談話室\",\"basemakeok\"\r\n"
                           "12,\" 春の集い\",\"none\",\"net00001\"\r\n"
                           "7,\" 自己紹介\",\"none\",\"net00002\"\r\n");
    // Note 12's row is not rewritten from its response's "Re:" title or from the responder. Note
    // 30 gets a row titled from the response, with an empty creator.
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT.dat"))),
              Ansi(head + S("30,\" Re:新しい話\",\"none\",\"\"\r\n")));

    // Its base note fills the row.
    split(header(30, QStringLiteral("[ BASENOTE ]"), S("新しい話"), S("net00004(じろう)")) +
          header(30, QStringLiteral("[ RESPONSE: 3 of 30 ]"), S("Re:新しい話"),
                 S("net00002(たろう)")));
    // The base note replaces note 30's row with its own title and creator. The response that
    // follows it in the same capture changes nothing.
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHAT.dat"))),
              Ansi(head + S("30,\" 新しい話\",\"none\",\"net00004\"\r\n")));
}

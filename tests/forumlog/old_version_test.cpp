// The previous version's monthly forum logs migrated into the store.
#include <gtest/gtest.h>

#include <QDir>

#include "app/app_context.h"
#include "app/settings.h"
#include "forumlog/note_store.h"
#include "forumlog/old_version.h"
#include "forumlog/reading_split.h"
#include "platform/file_journal.h"
#include "platform/paths.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// A message of an old log: forum code, note, response (0: base note), date MM/DD/YY.
QStringList message(const QString &code, int note, int response, const QString &date)
{
    // Six lines per message: the four header lines the parser expects, a body naming note and
    // response so the test can find where it was filed, and a blank line. A response's "of" count
    // reuses the note number.
    return {QStringLiteral(" Note %1 談話室(%2)").arg(note).arg(code),
            response == 0 ? QStringLiteral("[ BASENOTE ]")
                          : QStringLiteral("[ RESPONSE: %1 of %2 ]").arg(response).arg(note),
            QStringLiteral("Title: 話題"),
            QStringLiteral("Bytes: 100 Author:net00001(さくら)  Date :  Sun    %1 21:05").arg(date),
            QStringLiteral("本文%1-%2").arg(note).arg(response),
            QString()};
}

// Wraps the messages between an opening line and a closing prompt line, and encodes the whole as
// ANSI bytes, as a captured log would be.
QByteArray oldLog(const QList<QStringList> &messages)
{
    QStringList lines{QStringLiteral("ASCII net")};
    for (const QStringList &m : messages)
        lines << m;
    lines << QStringLiteral("CHAT>");
    return AnsiLines(lines);
}

// Its registration window runs the real LogFileRegistration on each batch, so migrated logs are
// really filed. The files of every batch are recorded in handed, and progress can be swapped for
// one that stops the run.
struct MigrationEnv : TestEnv {
    MigrationEnv()
    {
        SetFreshSettingValues(ctx);
        forms.answer<Form::frmupdate>([this](AppContext &c, const LogFileBatch &batch) {
            handed << batch.files;
            return std::optional<RegisteredLogs>(LogFileRegistration(c, batch).run(*progress));
        });
    }
    QString forumDir(const QString &code) const { return JoinPath(programDir(), code); }
    FormRecorder forms{ctx};
    QStringList handed;                 // the files handed to frmupdate
    Progress *progress = &NoProgress(); // what the registration reports to
};

TEST(OldVersionMigration, MigratesTwoForumsAndKeepsTheLogWhoseFilingFailed)
{
    MigrationEnv env;
    const QString P = env.programDir();
    WriteAll(JoinPath(P, QStringLiteral("forum.dat")),
             Ansi(S("\"CHAT\",\"談話室\",\"always\",\"none\",\"none\"\r\n"
                    "\"EMPTY\",\"空き\",\"always\",\"none\",\"none\"\r\n"
                    "\"PROG\",\"プログラミング\",\"always\",\"none\",\"none\"\r\n")));
    // CHAT: December 1999 and January 2000; by name the later month comes first.
    const QString chat = env.forumDir(QStringLiteral("CHAT"));
    // By name #00-01 sorts before #99-12, yet OldVersionLogs is expected to return December 1999
    // first.
    WriteAll(JoinPath(chat, QStringLiteral("#99-12.log")),
             oldLog({message(QStringLiteral("CHAT"), 5, 0, QStringLiteral("12/01/99")),
                     message(QStringLiteral("CHAT"), 5, 1, QStringLiteral("12/02/99")),
                     message(QStringLiteral("CHAT"), 5, 2, QStringLiteral("12/03/99"))}));
    WriteAll(JoinPath(chat, QStringLiteral("#00-01.log")),
             oldLog({message(QStringLiteral("CHAT"), 5, 3, QStringLiteral("01/04/00"))}));
    MakeDir(env.forumDir(QStringLiteral("EMPTY")));
    // PROG's note log cannot be written: a directory stands where it would go.
    const QString prog = env.forumDir(QStringLiteral("PROG"));
    const QString progLog = JoinPath(prog, QStringLiteral("#26-11.log"));
    WriteAll(progLog, oldLog({message(QStringLiteral("PROG"), 2, 1, QStringLiteral("11/20/26"))}));
    // A directory at the path NoteLogName gives for this message makes its filing fail.
    MakeDir(JoinPath(prog, NoteLogName(2, QStringLiteral("11/20/26"))));

    OldVersionMigration m(env.ctx);
    m.load();
    // EMPTY has no old logs and is not offered. marked starts as index 0 only.
    EXPECT_EQ(m.items(), (QStringList{S("談話室(CHAT)"), S("プログラミング(PROG)")}));
    EXPECT_EQ(m.marked, QList<int>{0});
    EXPECT_TRUE(env.prompter.records.isEmpty());
    EXPECT_EQ(OldVersionLogs(env.ctx, QStringLiteral("CHAT")),
              (QStringList{JoinPath(chat, QStringLiteral("#99-12.log")),
                           JoinPath(chat, QStringLiteral("#00-01.log"))}));

    // Nothing marked: told, nothing done.
    EXPECT_FALSE(m.convert({}));
    // Converting with nothing marked shows one prompt and opens no registration window.
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text, S("変換したいフォーラムを指定して下さい。"));
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの指摘"));
    EXPECT_EQ(env.forms.count(Form::frmupdate), 0);

    env.prompter.clear();
    // The three logs of both forums go to one window in a single batch.
    EXPECT_TRUE(m.convert({0, 1}));
    EXPECT_EQ(env.forms.count(Form::frmupdate), 1); // one window for the three logs
    EXPECT_EQ(env.handed.size(), 3);
    // CHAT: every message is in the store, and its old logs are gone.
    const QByteArray dec = ReadAll(JoinPath(chat, NoteLogName(5, QStringLiteral("12/02/99"))));
    // Responses dated 12/02 and 12/03/99 are both found in the note log that NoteLogName gives for
    // 12/02/99. The January response is found in the log it gives for 01/04/00.
    EXPECT_TRUE(dec.contains(Ansi(S("本文5-1"))));
    EXPECT_TRUE(dec.contains(Ansi(S("本文5-2"))));
    EXPECT_TRUE(ReadAll(JoinPath(chat, NoteLogName(5, QStringLiteral("01/04/00"))))
                    .contains(Ansi(S("本文5-3"))));
    // Every old #*.log of CHAT was deleted once its messages were filed.
    EXPECT_TRUE(FindFiles(chat, QStringLiteral("#*.log")).isEmpty());
    // PROG: its log stays, and the user is told which.
    EXPECT_TRUE(FileExists(progLog));
    // kept lists the old logs left in place, and the user gets one exclamation message naming
    // them.
    EXPECT_EQ(m.kept, QStringList{progLog});
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              S("次のログファイルはログ登録ができなかったため、削除せずに残しました。\r") +
                  progLog);
    EXPECT_EQ(env.prompter.records[0].icon, Icon::Exclamation);

    // Only PROG is left to migrate; once it can be written it goes too.
    OldVersionMigration again(env.ctx);
    // A fresh load offers only PROG, since CHAT's old logs are gone. Once the blocking directory
    // is removed, PROG's log is filed and deleted, and the completion message is shown.
    again.load();
    EXPECT_EQ(again.items(), QStringList{S("プログラミング(PROG)")});
    QDir(JoinPath(prog, NoteLogName(2, QStringLiteral("11/20/26")))).removeRecursively();
    env.prompter.clear();
    EXPECT_TRUE(again.convert({0}));
    EXPECT_FALSE(FileExists(progLog));
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text, S("フォーラム登録情報の作成が完了しました。"));
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの報告"));
    // The journal of the migration is gone once it ended.
    EXPECT_FALSE(FileExists(FileJournal::pathIn(P)));
}

// The log sits under CHAT, but its message names NEWF, a forum missing from forum.dat. Converting
// it adds NEWF to forum.dat and keeps no log.
TEST(OldVersionMigration, AnOldLogOfAnUnregisteredForumRegistersIt)
{
    MigrationEnv env;
    WriteAll(JoinPath(env.programDir(), QStringLiteral("forum.dat")),
             Ansi(S("\"CHAT\",\"談話室\",\"always\",\"none\",\"none\"\r\n")));
    WriteAll(JoinPath(env.forumDir(QStringLiteral("CHAT")), QStringLiteral("#26-12.log")),
             oldLog({message(QStringLiteral("NEWF"), 1, 0, QStringLiteral("12/01/26"))}));
    OldVersionMigration m(env.ctx);
    m.load();
    EXPECT_TRUE(m.convert({0}));
    EXPECT_TRUE(
        ReadAll(JoinPath(env.programDir(), QStringLiteral("forum.dat"))).contains("\"NEWF\""));
    EXPECT_TRUE(m.kept.isEmpty());
}

// The user stopped the run after the first log: that log is migrated and gone, the others stay
// where they were, untouched, and the user is told which; the journal is gone.
TEST(OldVersionMigration, AStoppedRunRemovesOnlyTheLogsItRegistered)
{
    MigrationEnv env;
    // This progress asks to stop at every check. The outcome shows the registration still files
    // the first log, dec, and then reaches neither jan nor feb.
    struct StopAtOnce : Progress {
        void stage(const QString &) override {}
        void step(qint64, qint64, ProgressUnit) override {}
        bool stopRequested() const override { return true; }
    } stop;
    env.progress = &stop;
    WriteAll(JoinPath(env.programDir(), QStringLiteral("forum.dat")),
             Ansi(S("\"CHAT\",\"談話室\",\"always\",\"none\",\"none\"\r\n")));
    const QString chat = env.forumDir(QStringLiteral("CHAT"));
    const QString dec = JoinPath(chat, QStringLiteral("#99-12.log"));
    const QString jan = JoinPath(chat, QStringLiteral("#00-01.log"));
    const QString feb = JoinPath(chat, QStringLiteral("#00-02.log"));
    WriteAll(dec, oldLog({message(QStringLiteral("CHAT"), 5, 0, QStringLiteral("12/01/99")),
                          message(QStringLiteral("CHAT"), 5, 3, QStringLiteral("12/02/99"))}));
    WriteAll(jan, oldLog({message(QStringLiteral("CHAT"), 5, 1, QStringLiteral("01/04/00"))}));
    WriteAll(feb, oldLog({message(QStringLiteral("CHAT"), 5, 2, QStringLiteral("02/04/00"))}));
    // jan's bytes are saved so the test can show the stopped run leaves the file unchanged.
    const QByteArray janBytes = ReadAll(jan);

    OldVersionMigration m(env.ctx);
    m.load();
    EXPECT_TRUE(m.convert({0}));
    // handed shows the batch order dec, jan, feb.
    EXPECT_EQ(env.handed, (QStringList{dec, jan, feb}));
    EXPECT_FALSE(FileExists(dec));
    EXPECT_TRUE(ReadAll(JoinPath(chat, NoteLogName(5, QStringLiteral("12/02/99"))))
                    .contains(Ansi(S("本文5-3"))));
    EXPECT_EQ(ReadAll(jan), janBytes);
    EXPECT_TRUE(FileExists(feb));
    // Nothing from jan reached the store.
    EXPECT_FALSE(FileExists(JoinPath(chat, NoteLogName(5, QStringLiteral("01/04/00")))));
    // The unreached logs are kept and named in the stop message, each preceded by "\r".
    EXPECT_EQ(m.kept, (QStringList{jan, feb}));
    EXPECT_EQ(env.prompter.texts(),
              QStringList{S("ログ登録を中止しました。次のログファイルは登録していません。\r") +
                          jan + S("\r") + feb});
    EXPECT_FALSE(FileExists(FileJournal::pathIn(env.programDir())));
}

TEST(OldVersionMigration, NothingToMigrate)
{
    // With no forum.dat, the user is told that forum information is missing. With a table but no
    // old logs, the user is told there is nothing to convert. Both messages use the Information
    // icon, and forums stays empty.
    struct Case {
        bool table;
        const char *message;
        const char *title;
    };
    for (const Case &c :
         {Case{false, "フォーラム情報が見当たりません。", "NUVからの指摘"},
          Case{true, "変換すべき旧バージョンのログはありません。", "NUVからの安堵"}}) {
        MigrationEnv env;
        if (c.table)
            WriteAll(JoinPath(env.programDir(), QStringLiteral("forum.dat")),
                     Ansi(S("\"CHAT\",\"談話室\",\"always\",\"none\",\"none\"\r\n")));
        OldVersionMigration m(env.ctx);
        m.load();
        EXPECT_TRUE(m.forums.isEmpty());
        ASSERT_EQ(env.prompter.records.size(), 1);
        EXPECT_EQ(env.prompter.records[0].text, S(c.message));
        EXPECT_EQ(env.prompter.records[0].title, S(c.title));
        EXPECT_EQ(env.prompter.records[0].icon, Icon::Information);
    }
}

} // namespace

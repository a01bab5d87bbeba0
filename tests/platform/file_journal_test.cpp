#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/file_journal.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

QStringList namesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(FileJournal, AStepCutShortIsRolledBackWhole)
{
    QTemporaryDir dir;
    const QString P = dir.path();
    const QString log = JoinPath(P, QStringLiteral("note.log"));
    const QString table = JoinPath(P, QStringLiteral("table.dat"));
    const QString fresh = JoinPath(P, QStringLiteral("fresh.dat"));
    const QString both = JoinPath(P, QStringLiteral("both.dat"));
    const QString gone = JoinPath(P, QStringLiteral("capture.log"));
    WriteAll(log, "old\r\n");
    WriteAll(table, "t1\r\n");
    WriteAll(both, "b1\r\n");
    WriteAll(gone, "captured\r\n");
    const QString journalPath = FileJournal::pathIn(P);
    {
        FileJournal journal(journalPath);
        ASSERT_TRUE(journal.open());
        // A step that is kept.
        ASSERT_TRUE(AppendBytes(log, "kept\r\n"));
        ASSERT_TRUE(journal.commitStep());
        // A step that is cut short: every kind of change, some twice.
        ASSERT_TRUE(AppendBytes(log, "cut\r\n"));
        ASSERT_TRUE(AppendBytes(log, "cut again\r\n"));
        ASSERT_TRUE(ReplaceFileAtomically(table, "t2\r\n"));
        ASSERT_TRUE(ReplaceFileAtomically(table, "t3\r\n"));
        ASSERT_TRUE(ReplaceFileAtomically(fresh, "new\r\n"));
        ASSERT_TRUE(AppendBytes(both, "b2\r\n"));
        ASSERT_TRUE(AppendBytesAtomically(both, "b3\r\n"));
        ASSERT_TRUE(RemoveFile(gone));
        // The object goes without finishing, as with a kill.
    }
    ASSERT_TRUE(FileExists(journalPath));
    // A record whose line end never came is not relied upon.
    QFile j(journalPath);
    ASSERT_TRUE(j.open(QIODevice::Append));
    j.write("A 0 ");
    j.close();

    QString error;
    ASSERT_TRUE(FileJournal::rollBack(journalPath, &error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(ReadAll(log), QByteArray("old\r\nkept\r\n"));
    EXPECT_EQ(ReadAll(table), QByteArray("t1\r\n"));
    EXPECT_FALSE(FileExists(fresh));
    EXPECT_EQ(ReadAll(both), QByteArray("b1\r\n"));
    EXPECT_EQ(ReadAll(gone), QByteArray("captured\r\n"));
    // The journal stays, emptied, as the sign that the work is to be done again; its copies go.
    EXPECT_TRUE(FileExists(journalPath));
    EXPECT_EQ(namesIn(P), (QStringList{QStringLiteral("both.dat"), QStringLiteral("capture.log"),
                                       QStringLiteral("filing.jnl"), QStringLiteral("note.log"),
                                       QStringLiteral("table.dat")}));
    // Rolling back again changes nothing.
    ASSERT_TRUE(FileJournal::rollBack(journalPath, &error));
    EXPECT_EQ(ReadAll(log), QByteArray("old\r\nkept\r\n"));

    // Finished work leaves no journal; without one there is nothing to roll back.
    {
        FileJournal journal(journalPath);
        ASSERT_TRUE(journal.open());
        ASSERT_TRUE(AppendBytes(log, "done\r\n"));
        ASSERT_TRUE(journal.finish());
    }
    EXPECT_FALSE(FileExists(journalPath));
    EXPECT_FALSE(FileJournal::rollBack(journalPath, &error));
    EXPECT_EQ(ReadAll(log), QByteArray("old\r\nkept\r\ndone\r\n"));
    // Outside a journal the file operations record nothing.
    ASSERT_TRUE(AppendBytes(log, "more\r\n"));
    EXPECT_FALSE(FileExists(journalPath));
}

TEST(FileJournal, LeftoversOfAKilledRunAreRemovedAndNothingElse)
{
    QTemporaryDir dir;
    const QString P = dir.path();
    const QStringList leftovers{
        QStringLiteral("forum.new"),     QStringLiteral("userid.new"),
        QStringLiteral("dumAb12Cd.tmp"), QStringLiteral("dum.lzh"),
        QStringLiteral("filing-3.jbk"),  QStringLiteral("CHAT/nnncheck.new"),
        QStringLiteral("mail/email.new")};
    const QStringList kept{QStringLiteral("forum.dat"),         QStringLiteral("dummy.tmp"),
                           QStringLiteral("CHAT/%0122612.log"), QStringLiteral("profile/x.new"),
                           QStringLiteral("nuvlib/README.new"), QStringLiteral("CHAT/deep/a.new")};
    for (const QString &f : leftovers + kept) {
        QDir().mkpath(QFileInfo(JoinPath(P, f)).absolutePath());
        WriteAll(JoinPath(P, f), "x");
    }
    RemoveLeftoverFiles(P);
    for (const QString &f : leftovers)
        EXPECT_FALSE(QFile::exists(JoinPath(P, f))) << f.toStdString();
    for (const QString &f : kept)
        EXPECT_TRUE(QFile::exists(JoinPath(P, f))) << f.toStdString();

    // A journal's copies stay while the journal is there.
    WriteAll(JoinPath(P, QStringLiteral("filing-1.jbk")), "x");
    WriteAll(FileJournal::pathIn(P), "nuvkirmo filing journal\n");
    RemoveLeftoverFiles(P);
    EXPECT_TRUE(QFile::exists(JoinPath(P, QStringLiteral("filing-1.jbk"))));
}

// A change that fails inside a step (a full disk) rolls the whole step back, as a kill would
// leave it for the next run; the journal names the file and the cause and stays for that run.
TEST(FileJournal, AStepWithAFailedChangeIsRolledBackAndTheFailureNamed)
{
    QTemporaryDir dir;
    const QString P = dir.path();
    const QString log = JoinPath(P, QStringLiteral("note.log"));
    const QString table = JoinPath(P, QStringLiteral("table.dat"));
    const QString capture = JoinPath(P, QStringLiteral("capture.log"));
    WriteAll(log, "old\r\n");
    WriteAll(table, "t1\r\n");
    WriteAll(capture, "captured\r\n");
    const QString journalPath = FileJournal::pathIn(P);
    {
        FileJournal journal(journalPath);
        ASSERT_TRUE(journal.open());
        ASSERT_TRUE(AppendBytes(log, "kept\r\n"));
        ASSERT_TRUE(journal.commitStep());

        ASSERT_TRUE(AppendBytes(log, "half of a step\r\n"));
        ASSERT_TRUE(ReplaceFileAtomically(table, "t2\r\n"));
        FileJournal::noteFailure(JoinPath(P, QStringLiteral("B.dat")), ENOSPC);
        ASSERT_TRUE(RemoveFile(capture)); // the step's code goes on regardless
        EXPECT_FALSE(journal.commitStep());
        EXPECT_EQ(journal.failure().path, JoinPath(P, QStringLiteral("B.dat")));
        EXPECT_EQ(journal.failure().error, ENOSPC);
        EXPECT_TRUE(journal.failure().rolledBack);
        EXPECT_EQ(ReadAll(log), QByteArray("old\r\nkept\r\n"));
        EXPECT_EQ(ReadAll(table), QByteArray("t1\r\n"));
        EXPECT_EQ(ReadAll(capture), QByteArray("captured\r\n"));

        // The failure belonged to that step: the next one commits.
        ASSERT_TRUE(AppendBytes(log, "next\r\n"));
        EXPECT_TRUE(journal.commitStep());
    }
    EXPECT_EQ(ReadAll(journalPath), QByteArray("nuvkirmo filing journal\n"));
    EXPECT_EQ(namesIn(P), (QStringList{QStringLiteral("capture.log"), QStringLiteral("filing.jnl"),
                                       QStringLiteral("note.log"), QStringLiteral("table.dat")}));
}

// Records name the files of the program directory relative to it: a copy of the directory
// rolls back its own files, never the original's. A journal with records is never opened anew
// (and so never emptied) before it has been rolled back.
TEST(FileJournal, ACopiedDirectoryRollsBackItsOwnFilesAndRecordsAreNeverEmptied)
{
    QTemporaryDir dir;
    const QString P = JoinPath(dir.path(), QStringLiteral("orig"));
    const QString copy = JoinPath(dir.path(), QStringLiteral("copy"));
    QDir().mkpath(P);
    QDir().mkpath(JoinPath(P, QStringLiteral("ryori")));
    const QString log = JoinPath(P, QStringLiteral("ryori/note.log"));
    WriteAll(log, "old\r\n");
    {
        FileJournal journal(FileJournal::pathIn(P));
        ASSERT_TRUE(journal.open());
        ASSERT_TRUE(AppendBytes(log, "cut\r\n"));
        ASSERT_TRUE(ReplaceFileAtomically(JoinPath(P, QStringLiteral("table.dat")), "t\r\n"));
    }
    EXPECT_FALSE(ReadAll(FileJournal::pathIn(P)).contains(QFile::encodeName(P)));
    EXPECT_FALSE(FileJournal(FileJournal::pathIn(P)).open());

    QDir().mkpath(JoinPath(copy, QStringLiteral("ryori")));
    for (const QString &f : {QStringLiteral("ryori/note.log"), QStringLiteral("table.dat"),
                             QStringLiteral("filing.jnl")})
        WriteAll(JoinPath(copy, f), ReadAll(JoinPath(P, f)));
    QString error;
    ASSERT_TRUE(FileJournal::rollBack(FileJournal::pathIn(copy), &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(ReadAll(JoinPath(copy, QStringLiteral("ryori/note.log"))), QByteArray("old\r\n"));
    EXPECT_FALSE(FileExists(JoinPath(copy, QStringLiteral("table.dat"))));
    EXPECT_EQ(ReadAll(log), QByteArray("old\r\ncut\r\n"));
    EXPECT_TRUE(FileExists(JoinPath(P, QStringLiteral("table.dat"))));
    EXPECT_TRUE(FileJournal(FileJournal::pathIn(copy)).open());
}

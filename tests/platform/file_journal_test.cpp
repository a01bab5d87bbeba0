#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

    EXPECT_FALSE(FileJournal::isBusy(journalPath));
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
        EXPECT_TRUE(FileJournal::isBusy(journalPath));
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

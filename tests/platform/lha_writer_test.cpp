/*
 * Checks the LHA archive writer against the external lhasa tool. Each test writes source files
 * into a temporary directory and calls LhaAddFile or LhaCompressLh5. It then runs lha to list,
 * test and extract the archive, and compares the extracted bytes with the inputs. The helpers run
 * lha with merged output, extract into a fresh directory, and build inputs from fixed seeds so
 * every run sees the same data. Further tests cover replacing an entry of the same name, refusing
 * a target that is not an archive, and ProbeLhaWriter's return values and cleanup.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/lha_writer.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

using namespace nuv;
using nuv::test::ReadAll;
using nuv::test::WriteAll;

namespace
{

// Runs Debian's lhasa (installed as "lha") in `dir`; its exit status and what it printed.
int runLha(const QStringList &args, const QString &dir, QString *out = nullptr)
{
    // An empty result means no lha on PATH. The codes -100, -101 and -102 are negative so they
    // stay apart from lha's own exit statuses, and a failing expectation shows which step went
    // wrong.
    const QString lha = QStandardPaths::findExecutable(QStringLiteral("lha"));
    if (lha.isEmpty())
        return -100;
    QProcess p;
    p.setWorkingDirectory(dir);
    // Merging stdout and stderr lets readAll capture lha's error text, which the callers print
    // when an expectation fails.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(lha, args);
    // A tool that hangs past 60000 ms gives -101 instead of blocking the test run.
    if (!p.waitForFinished(60000))
        return -101;
    if (out)
        *out = QString::fromLocal8Bit(p.readAll());
    // A crash gives -102 rather than the exit code, which means nothing after an abnormal exit.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -102;
}

// Extracts every entry of `archive` into a fresh directory and gives that directory's path.
QString extractAll(const QString &archive, QTemporaryDir &into)
{
    QString out;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a void function; a failed
    // extraction still shows up later when the extracted file is read and compared.
    EXPECT_EQ(runLha({QStringLiteral("x"), archive}, into.path(), &out), 0) << out.toStdString();
    return into.path();
}

QByteArray randomBytes(int n, quint32 seed)
{
    // The fixed seed makes the bytes identical on every run, so a failing case reproduces.
    QRandomGenerator g(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (char &c : b)
        c = static_cast<char>(g.bounded(256));
    return b;
}

// A log-like text well over 64 KiB: repeated header lines with changing numbers and Japanese.
QByteArray longLog()
{
    QByteArray b;
    QRandomGenerator g(7);
    // Seed 7 makes longLog return the same bytes on each call, which later tests rely on when they
    // compare extracted data with a second longLog() call; the loop stops once the text reaches
    // 300 KiB.
    for (int i = 0; b.size() < 300 * 1024; ++i) {
        b += "Notes " + QByteArray::number(1000 + i) + " 96/12/" + QByteArray::number(10 + i % 20) +
             " NUV" + QByteArray::number(g.bounded(100000)) + "\r\n";
        b += EncodeAnsi(QStringLiteral("今日は巡回のテストです。番号")) + QByteArray::number(i) +
             "\r\n";
        // On i = 0, 17, 34 and so on, 40 random bytes seeded by i are mixed in among the
        // compressible lines.
        if (i % 17 == 0)
            b += randomBytes(40, i);
    }
    return b;
}

} // namespace

TEST(LhaWriter, ArchivesExtractByteForByteWithLhasa)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        // nullptr leaves the method unchecked, so the writer may pick either method for that case.
        const char *method; // what the listing must show
    };
    // The empty file must be listed as stored (-lh0-), and the two large repetitive inputs must
    // show -lh5-. The 70000-byte random file, the one-byte file and the short texts only have to
    // round-trip.
    const QList<Case> cases = {
        {"empty.txt", QByteArray(), "-lh0-"},
        {"small.txt", QByteArray("Hello, NUV.\r\nHello again, NUV.\r\n"), nullptr},
        {"sjis.log",
         EncodeAnsi(QStringLiteral("ＡＳＣＩＩネットの発言です。\r\n発言です。発言です。\r\n"
                                   "ﾊﾝｶｸｶﾅも混ぜます。\r\n")),
         nullptr},
        {"random.bin", randomBytes(70000, 42), nullptr},
        {"%C349612.log", longLog(), "-lh5-"},
        {"aaaa.txt", QByteArray(100000, 'a'), "-lh5-"},
        {"one.txt", QByteArray("x"), nullptr},
    };
    for (const Case &c : cases) {
        // Tags every failure inside this iteration with the case's file name.
        SCOPED_TRACE(c.name);
        // A fresh directory per case means LhaAddFile creates test.lzh anew instead of appending
        // to the previous case's archive.
        QTemporaryDir work;
        const QString src = work.filePath(QString::fromLatin1(c.name));
        WriteAll(src, c.bytes);
        const QString archive = work.filePath(QStringLiteral("test.lzh"));
        QString report;
        // report holds the writer's message and is printed only if the add fails.
        ASSERT_TRUE(LhaAddFile(archive, src, &report)) << report.toStdString();

        QString listing;
        // The verbose listing shows the method column that the c.method check searches.
        ASSERT_EQ(runLha({QStringLiteral("v"), archive}, work.path(), &listing), 0)
            << listing.toStdString();
        EXPECT_TRUE(listing.contains(QString::fromLatin1(c.name))) << listing.toStdString();
        if (c.method) {
            EXPECT_TRUE(listing.contains(QLatin1String(c.method))) << listing.toStdString();
        }
        QString tested;
        // lha's t command checks every entry of the archive without extracting it, and must exit
        // with 0.
        EXPECT_EQ(runLha({QStringLiteral("t"), archive}, work.path(), &tested), 0)
            << tested.toStdString();

        QTemporaryDir out;
        extractAll(archive, out);
        // Byte-for-byte comparison of the extracted file with the input, which catches both codec
        // and header errors.
        EXPECT_EQ(ReadAll(out.filePath(QString::fromLatin1(c.name))), c.bytes);
    }
}

TEST(LhaWriter, CompressesLogsWell)
{
    const QByteArray log = longLog();
    const QByteArray packed = LhaCompressLh5(log);
    // Over 300 KiB of log text must pack to less than half its size.
    EXPECT_LT(packed.size(), log.size() / 2);
}

TEST(LhaWriter, AppendsAndReplacesEntriesOfTheSameName)
{
    QTemporaryDir work;
    const QString archive = work.filePath(QStringLiteral("D199703.lzh"));
    const QString a = work.filePath(QStringLiteral("a.log"));
    const QString b = work.filePath(QStringLiteral("b.log"));
    WriteAll(a, "first version of a\r\n");
    WriteAll(b, EncodeAnsi(QStringLiteral("ＢのログＢのログＢのログ\r\n")));
    ASSERT_TRUE(LhaAddFile(archive, a));
    // The second add to an existing archive appends, so both a.log and b.log must extract
    // afterwards.
    ASSERT_TRUE(LhaAddFile(archive, b));
    {
        QTemporaryDir out;
        extractAll(archive, out);
        EXPECT_EQ(ReadAll(out.filePath(QStringLiteral("a.log"))), "first version of a\r\n");
        EXPECT_EQ(ReadAll(out.filePath(QStringLiteral("b.log"))), ReadAll(b));
    }
    // The same name again (in other letter case) replaces the entry and keeps the other one.
    const QString a2 = work.filePath(QStringLiteral("sub/A.LOG"));
    // Content unlike the first version of a.log, so the extracted bytes show which entry survived.
    WriteAll(a2, longLog());
    ASSERT_TRUE(LhaAddFile(archive, a2));
    QString listing;
    ASSERT_EQ(runLha({QStringLiteral("l"), archive}, work.path(), &listing), 0);
    // lhasa shows an all-capital name of an MS-DOS archive in lower case.
    EXPECT_EQ(listing.count(QStringLiteral(".log"), Qt::CaseInsensitive), 2)
        << listing.toStdString();
    QTemporaryDir out;
    extractAll(archive, out);
    const QStringList names = QDir(out.path()).entryList(QDir::Files);
    // Exactly two files: the replaced entry was not kept beside the new one.
    EXPECT_EQ(names.size(), 2) << names.join(QLatin1Char(',')).toStdString();
    const QString extractedA =
        names.contains(QStringLiteral("A.LOG")) ? QStringLiteral("A.LOG") : QStringLiteral("a.log");
    EXPECT_EQ(ReadAll(out.filePath(extractedA)), longLog());
    EXPECT_EQ(ReadAll(out.filePath(QStringLiteral("b.log"))), ReadAll(b));
    // No D199703.new may be left beside the archive after a successful add.
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("D199703.new"))));
}

TEST(LhaWriter, RefusesToRewriteWhatIsNotAnArchive)
{
    QTemporaryDir work;
    const QString archive = work.filePath(QStringLiteral("C9612.lzh"));
    const QByteArray garbage("this is not an archive at all, just some text\r\n");
    WriteAll(archive, garbage);
    const QString src = work.filePath(QStringLiteral("x.log"));
    WriteAll(src, "x\r\n");
    QString report;
    EXPECT_FALSE(LhaAddFile(archive, src, &report));
    EXPECT_FALSE(report.isEmpty());
    // A failed add leaves the file that is not an archive untouched, byte for byte.
    EXPECT_EQ(ReadAll(archive), garbage);

    // A missing source fails, and the next line requires that no archive was created for it.
    EXPECT_FALSE(LhaAddFile(work.filePath(QStringLiteral("new.lzh")),
                            work.filePath(QStringLiteral("missing.log")), &report));
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("new.lzh"))));
    // A target in a directory that does not exist fails as well.
    EXPECT_FALSE(LhaAddFile(work.filePath(QStringLiteral("no/such/dir/new.lzh")), src, &report));
}

TEST(LhaWriter, ProbeWorksInAWritableDirectoryAndCleansUp)
{
    QTemporaryDir work;
    // A writable directory gives -1 and leaves no file behind, hidden ones included; a missing
    // directory gives 0.
    EXPECT_EQ(ProbeLhaWriter(work.path()), -1);
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(ProbeLhaWriter(work.filePath(QStringLiteral("missing"))), 0);
}

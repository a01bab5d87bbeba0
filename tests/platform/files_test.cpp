/*
 * Tests the platform file layer. It covers line files read with either line end and written with
 * CR LF, byte-exact raw reads and copies, and appends and replacements that go through a twin file
 * ending in .new before taking the file's place. It also checks the modes of what these create,
 * bounded range reads, the quoted-field reader and writer, file-name cleaning, case-blind file
 * search, the settings-directory lookup and escaping of control characters on the console. Each
 * test works in its own QTemporaryDir. The umask and environment tests restore the process-wide
 * values they change.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/quoted_fields.h"
#include "support/test_support.h"

using namespace nuv;
using nuv::test::ReadAll;
using nuv::test::WriteAll;

TEST(LineFile, ReadsCrLfAndLfWritesCrLf)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("a.txt"));
    // Mixes CR LF, bare LF, an empty line and a last line with no line end.
    WriteAll(p, QByteArray("one\r\ntwo\nthree\r\n\r\nlast"));
    // The empty line reads as a null QString, and the unterminated last line still counts as a
    // line.
    EXPECT_EQ(ReadLines(p),
              (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                           QString(), QStringLiteral("last")}));
    // Each written line ends in CR LF, so the empty string gives a bare CR LF.
    ASSERT_TRUE(WriteLines(p, {QStringLiteral("あ"), QString()}));
    // The byte pair is what WriteLines produces for the one character, checking that text is
    // written in the file's encoding rather than as UTF-8.
    EXPECT_EQ(ReadAll(p), QByteArray("\x82\xa0\r\n\r\n"));
    ASSERT_TRUE(AppendLines(p, {QStringLiteral("x")}));
    EXPECT_EQ(ReadAll(p), QByteArray("\x82\xa0\r\n\r\nx\r\n"));
    // Neither write leaves its twin a.new behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.new"))));

    QStringList none;
    // The two-argument form reports a missing file by returning false.
    EXPECT_FALSE(ReadLines(dir.filePath(QStringLiteral("missing.txt")), none));
}

TEST(LineFile, RawLinesAndCopiesAreByteExact)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("cap.log"));
    // The explicit length keeps all 14 bytes, including ones that do not form valid characters.
    const QByteArray bytes("\x82\r\n\xff\xfe noise\r\n\x81", 14);
    WriteAll(p, bytes);
    LineReader r(p);
    QByteArray raw;
    QList<QByteArray> lines;
    // readRawLine strips the line end but keeps every other byte, and still returns the last line
    // that has no line end.
    while (r.readRawLine(raw))
        lines << raw;
    EXPECT_EQ(lines, (QList<QByteArray>{QByteArray("\x82"), QByteArray("\xff\xfe noise"),
                                        QByteArray("\x81")}));
    const QString copy = dir.filePath(QStringLiteral("copy.log"));
    ASSERT_TRUE(CopyFileBytes(p, copy));
    EXPECT_EQ(ReadAll(copy), bytes);
    // Decoded lines written back give the same bytes too.
    QStringList text;
    ASSERT_TRUE(ReadLines(p, text));
    ASSERT_TRUE(WriteLines(copy, text));
    // The undecodable bytes survive decoding and writing back; the only change is the CR LF added
    // after the last line.
    EXPECT_EQ(ReadAll(copy), bytes + "\r\n");
}

TEST(LineFile, AtomicAppendMendsTheLastLineAndKeepsTheFileOnFailure)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("log.dat"));
    const struct {
        QByteArray before; // empty: no file
        QByteArray after;
    } cases[] = {
        {QByteArray(), QByteArray("new\r\n")},
        {QByteArray("a\r\n"), QByteArray("a\r\nnew\r\n")},
        {QByteArray("a\n"), QByteArray("a\nnew\r\n")},
        {QByteArray("a"), QByteArray("a\r\nnew\r\n")}, // its last line lost its line end
    };
    for (const auto &c : cases) {
        QFile::remove(p);
        // An empty "before" means the file does not exist, so the append creates it.
        if (!c.before.isEmpty())
            WriteAll(p, c.before);
        // A last line without a line end gains CR LF before the new bytes, while a bare LF is left
        // as it is.
        ASSERT_TRUE(AppendBytesAtomically(p, QByteArray("new\r\n"))) << c.before.constData();
        EXPECT_EQ(ReadAll(p), c.after) << c.before.constData();
        // After each success the twin log.new is gone.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("log.new"))));
    }

    // A twin that cannot be written: false with a reason, the file as it was.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("log.new")));
    QString error;
    EXPECT_FALSE(AppendBytesAtomically(p, QByteArray("more\r\n"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The content is what the last case left, unchanged by the failed append.
    EXPECT_EQ(ReadAll(p), QByteArray("a\r\nnew\r\n"));
    // A directory in the file's place is not replaced.
    const QString blocked = dir.filePath(QStringLiteral("dir.dat"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dir.dat")));
    // A directory where the file should be makes the append fail rather than be replaced.
    EXPECT_FALSE(AppendBytesAtomically(blocked, QByteArray("x\r\n"), &error));
}

TEST(LineFile, FileAppendsAndCopiesGoInChunksByteForByte)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("log.dat"));
    const QString from = dir.filePath(QStringLiteral("capture.log"));
    // Larger than a chunk, with a line end falling on neither side of the chunk's edge.
    QByteArray big;
    // (3 << 20) + 5 is 3,145,733 bytes at least, so the appended file is read in more than one
    // chunk.
    while (big.size() < (3 << 20) + 5)
        big += "\x82\xa0 line of a capture\r\n";
    const struct {
        QByteArray before; // empty: no file
        QByteArray capture;
        QByteArray after;
    } cases[] = {
        {QByteArray(), QByteArray("m\r\n"), QByteArray("m\r\n")},
        {QByteArray("a"), QByteArray("m"), QByteArray("a\r\nm\r\n")},
        {QByteArray("a\n"), QByteArray(), QByteArray("a\n")},
        {big + "x", big + "y", big + "x\r\n" + big + "y\r\n"},
    };
    // The cases cover a new file, a last line mended on both sides, an empty capture that changes
    // nothing (not even the bare LF), and two large bodies each ending without a line end.
    for (const auto &c : cases) {
        QFile::remove(p);
        if (!c.before.isEmpty())
            WriteAll(p, c.before);
        WriteAll(from, c.capture);
        ASSERT_TRUE(AppendFileAtomically(p, from)) << c.before.left(8).constData();
        EXPECT_EQ(ReadAll(p), c.after) << c.before.left(8).constData();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("log.new"))));
        // Each capture is also copied byte for byte, so the chunked copy is checked with the same
        // data.
        const QString copy = dir.filePath(QStringLiteral("copy.log"));
        ASSERT_TRUE(CopyFileBytes(from, copy));
        EXPECT_EQ(ReadAll(copy), c.capture);
    }

    // A capture that cannot be read is named, and the file stays as it was.
    QString error;
    EXPECT_FALSE(AppendFileAtomically(p, dir.filePath(QStringLiteral("gone.log")), &error));
    // The error text is exactly the capture's path.
    EXPECT_EQ(error, dir.filePath(QStringLiteral("gone.log")));
    EXPECT_EQ(ReadAll(p), big + "x\r\n" + big + "y\r\n");
    EXPECT_FALSE(CopyFileBytes(dir.filePath(QStringLiteral("gone.log")), p, &error));
    // CopyFileBytes's error starts with the path and may carry a reason after it.
    EXPECT_TRUE(error.startsWith(dir.filePath(QStringLiteral("gone.log")))) << error.toStdString();
    // The failed calls leave no twin behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("log.new"))));
}

TEST(LineFile, WhatIsCreatedIsOwnerOnlyWhateverTheUmaskAndWhatExistsKeepsItsMode)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("from.txt"));
    WriteAll(from, "x\r\n");
    // A failed stat gives 07777, which no check below expects, so a missing file fails the
    // comparison.
    auto modeOf = [](const QString &path) {
        struct stat st = {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777
                                                                     : mode_t(07777);
    };
    const struct {
        const char *name;
        std::function<bool(const QString &)> create;
    } creators[] = {
        {"atomic", [](const QString &p) { return ReplaceFileAtomically(p, "a\r\n"); }},
        {"append", [](const QString &p) { return AppendBytes(p, "a\r\n"); }},
        {"copy", [&](const QString &p) { return CopyFileBytes(from, p); }},
        {"file append", [&](const QString &p) { return AppendFileAtomically(p, from); }},
    };
    // The masks are the common 022, none at all, and 0277, which would even strip the owner's
    // write bit; a created file must be 0600 under each.
    for (const mode_t mask : {mode_t(022), mode_t(0), mode_t(0277)}) {
        const mode_t old = ::umask(mask);
        for (const auto &c : creators) {
            // The mask and the creator name go into the file name, so every combination starts
            // from a file that does not exist.
            const QString p =
                dir.filePath(QStringLiteral("new-%1-%2.txt").arg(mask).arg(QLatin1String(c.name)));
            EXPECT_TRUE(c.create(p)) << c.name;
            EXPECT_EQ(modeOf(p), 0600u) << c.name << " umask " << std::oct << mask;
            // A file that exists keeps its mode, however it is rewritten.
            ::chmod(QFile::encodeName(p).constData(), 0640);
            EXPECT_TRUE(c.create(p)) << c.name;
            EXPECT_EQ(modeOf(p), 0640u) << c.name << " umask " << std::oct << mask;
        }
        // MakeDir creates every missing level, and each level must come out 0700.
        const QString deep = dir.filePath(QStringLiteral("d%1/e/f").arg(mask));
        EXPECT_TRUE(MakeDir(deep));
        for (const QString &d : {deep, dir.filePath(QStringLiteral("d%1/e").arg(mask)),
                                 dir.filePath(QStringLiteral("d%1").arg(mask))})
            EXPECT_EQ(modeOf(d), 0700u) << d.toStdString();
        ::umask(old);
    }
    // An existing directory keeps its mode too.
    const QString shared = dir.filePath(QStringLiteral("shared"));
    // This mkdir uses the restored umask, and chmod then sets an explicit 0755 that MakeDir must
    // not tighten.
    ASSERT_TRUE(QDir().mkdir(shared));
    ::chmod(QFile::encodeName(shared).constData(), 0755);
    EXPECT_TRUE(MakeDir(shared));
    EXPECT_EQ(modeOf(shared), 0755u);
}

TEST(LineFile, RangesReadOnlyWhatTheFileHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.log"));
    // The first and last of the 200,000 bytes differ from the rest, so reads at either end are
    // recognisable.
    QByteArray big(200000, 'x');
    big[0] = 'a';
    big[199999] = 'z';
    test::WriteAll(path, big);
    // The cases cover a read cut at the end of the file, a huge length, a start past the end that
    // succeeds with nothing, and negative numbers that fail.
    const struct {
        qint64 from, length;
        bool ok;
        QByteArray got;
    } cases[] = {
        {0, 1, true, "a"},
        {199999, 5, true, "z"},               // cut at the end
        {199999, qint64(1) << 40, true, "z"}, // a length far beyond the file
        {300000, 10, true, {}},               // past the end
        {-1, 10, false, {}},                  // a broken row's numbers
        {0, -5, false, {}},
    };
    for (const auto &c : cases) {
        // The leftover text shows that the output is replaced even when the call fails or reads
        // nothing.
        QByteArray out = "left over";
        EXPECT_EQ(ReadFileRange(path, c.from, c.length, out), c.ok) << c.from << " " << c.length;
        EXPECT_EQ(out, c.got) << c.from << " " << c.length;
    }
    QByteArray all;
    ASSERT_TRUE(ReadFileRange(path, 0, big.size(), all));
    EXPECT_EQ(all, big);
    QByteArray none = "left over";
    EXPECT_FALSE(ReadFileRange(dir.filePath(QStringLiteral("missing.log")), 0, 10, none));
    // A missing file gives false and an emptied output.
    EXPECT_TRUE(none.isEmpty());
}

TEST(AtomicFile, FailureBeforeRenameKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("forum.dat"));
    WriteAll(p, "old\r\n");
    {
        AtomicFile f(p);
        // The twin's name is the file's name with its extension replaced by .new.
        EXPECT_EQ(f.twinPath(), dir.filePath(QStringLiteral("forum.new")));
        ASSERT_TRUE(f.write("half of the new"));
        // no commit: as if the program died before the rename
    }
    // Destruction without commit discards the twin and leaves the old content.
    EXPECT_EQ(ReadAll(p), QByteArray("old\r\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("forum.new"))));

    // A twin that cannot be created fails the commit and leaves the file alone.
    const QString twinDir = dir.filePath(QStringLiteral("blocked.new"));
    // blocked.new is a directory that is not empty, so no twin file can take its name.
    QDir().mkpath(twinDir + QStringLiteral("/x"));
    const QString blocked = dir.filePath(QStringLiteral("blocked.dat"));
    WriteAll(blocked, "keep");
    AtomicFile g(blocked);
    // The write already fails; commit still reports failure and an error text is kept.
    EXPECT_FALSE(g.write("new"));
    EXPECT_FALSE(g.commit());
    EXPECT_FALSE(g.errorString().isEmpty());
    EXPECT_EQ(ReadAll(blocked), QByteArray("keep"));

    AtomicFile h(p);
    ASSERT_TRUE(h.write("new\r\n"));
    ASSERT_TRUE(h.commit());
    EXPECT_EQ(ReadAll(p), QByteArray("new\r\n"));
}

TEST(AtomicFile, PrivateFilesAreOwnerOnly)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("nuvkirmo.ini"));
    AtomicFile f(p);
    // A private file comes out owner-only after the commit.
    f.setPrivate(true);
    ASSERT_TRUE(f.write("password=xx\r\n") && f.commit());
    struct stat st {
    };
    ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(QuotedFields, ReadsTheClassicRules)
{
    struct Case {
        QString line;
        // Quoted fields keep commas, and unquoted ones are trimmed. Text after a closing quote is
        // dropped, and #...# marks a date. Empty fields count, including a trailing one, and an
        // unterminated quote runs to the line's end.
        QStringList fields;
    } cases[] = {
        {QStringLiteral("\"a, b\",12,#1997-03-05#"),
         {QStringLiteral("a, b"), QStringLiteral("12"), QStringLiteral("1997-03-05")}},
        {QStringLiteral("  plain text  ,  \"q\" dropped ,x"),
         {QStringLiteral("plain text"), QStringLiteral("q"), QStringLiteral("x")}},
        // An unquoted field that holds a double quote runs to the comma.
        {QStringLiteral("-o \"03/03/97\" CODE,CODE.log"),
         {QStringLiteral("-o \"03/03/97\" CODE"), QStringLiteral("CODE.log")}},
        {QStringLiteral("a,,b,"), {QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}},
        {QStringLiteral("\"unterminated"), {QStringLiteral("unterminated")}},
        {QStringLiteral("\"日本語\",-5"), {QStringLiteral("日本語"), QStringLiteral("-5")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitFields(c.line), c.fields) << c.line.toStdString();
}

TEST(QuotedFields, RecordsRunAcrossLinesAndNumbersParse)
{
    // The reader goes on from one line to the next, so a record may span several lines.
    FieldReader r(QStringList{QStringLiteral("\"A\",3"), QStringLiteral("\"B\""),
                              QStringLiteral(" 42 ,#2026-12-13#")});
    EXPECT_EQ(r.readText(), QStringLiteral("A"));
    EXPECT_EQ(r.readNumber(), 3);
    EXPECT_EQ(r.readText(), QStringLiteral("B"));
    EXPECT_EQ(r.readNumber(), 42);
    EXPECT_EQ(r.readDate(), QStringLiteral("2026-12-13"));
    EXPECT_TRUE(r.atEnd());
    // Reading past the end gives an empty text rather than failing.
    EXPECT_EQ(r.readText(), QString());

    // RecordWriter turns each double quote inside a text into a blank ("say  hi "), writes numbers
    // bare and puts dates between # marks.
    EXPECT_EQ(RecordWriter()
                  .text(QStringLiteral("say \"hi\""))
                  .number(-7)
                  .date(QStringLiteral("1997-03-05"))
                  .line(),
              QStringLiteral("\"say  hi \",-7,#1997-03-05#"));
    // LeadingInteger skips leading blanks, reads an optional minus and then digits, and gives 0
    // when no number starts the text.
    EXPECT_EQ(LeadingInteger(u"  12ab"), 12);
    EXPECT_EQ(LeadingInteger(u"x12"), 0);
    EXPECT_EQ(LeadingInteger(u"-3"), -3);
}

TEST(Paths, OutsideNamesStayInsideTheirDirectory)
{
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("FORUM"), QStringLiteral("FORUM")},
        {QStringLiteral("../etc"), QStringLiteral("_etc")},
        {QStringLiteral(".."), QStringLiteral("_")},
        {QStringLiteral("."), QStringLiteral("_")},
        {QString(), QStringLiteral("_")},
        {QStringLiteral("a/b\\c:d*e?f\"g<h>i|j"), QStringLiteral("a_b_c_d_e_f_g_h_i_j")},
        {QStringLiteral("日本\x01語"), QStringLiteral("日本_語")},
        {QStringLiteral(" .hidden. "), QStringLiteral("hidden")},
        // Device names, in any case and with any extension, become plain files.
        {QStringLiteral("CON"), QStringLiteral("CON_")},
        {QStringLiteral("con.log"), QStringLiteral("con_.log")},
        {QStringLiteral("Lpt1.tar.gz"), QStringLiteral("Lpt1_.tar.gz")},
        {QStringLiteral("nul .txt"), QStringLiteral("nul_ .txt")},
        {QStringLiteral("CONOUT$"), QStringLiteral("CONOUT$_")},
        {QStringLiteral("CONSOLE.log"), QStringLiteral("CONSOLE.log")},
        {QStringLiteral("com0"), QStringLiteral("com0")},
        {QStringLiteral("xcon"), QStringLiteral("xcon")},
    };
    // Path separators, reserved characters and control characters become "_". Leading and trailing
    // blanks and dots are stripped, and a name left empty becomes "_". A reserved device name gets
    // "_" after its base name, even before an extension or a blank, while names that only begin
    // with one (CONSOLE, com0, xcon) stay as they are.
    for (const auto &c : cases)
        EXPECT_EQ(SafeFileName(c.in), c.out) << c.in.toStdString();
}

TEST(Paths, FindFilesIgnoresCase)
{
    QTemporaryDir dir;
    for (const char *n : {"a.LOG", "b.log", "c.txt", "d.dat"})
        WriteAll(dir.filePath(QLatin1String(n)), "x");
    // The pattern list is split at semicolons, and names match regardless of case.
    EXPECT_EQ(
        FindFiles(dir.path(), QStringLiteral("*.log;*.TXT")),
        (QStringList{QStringLiteral("a.LOG"), QStringLiteral("b.log"), QStringLiteral("c.txt")}));
}

TEST(Paths, WindowsDirectoryFollowsTheEnvironment)
{
    QTemporaryDir dir;
    // Saved so the process environment is restored at the end, since other tests share it.
    const QByteArray old = qgetenv("WINDIR");
    qputenv("WINDIR", QFile::encodeName(dir.filePath(QStringLiteral("win"))));
    // When set, WINDIR is returned as it stands.
    EXPECT_EQ(WindowsDirectory(), dir.filePath(QStringLiteral("win")));
    // A name given by the user that does not exist is not made into a directory.
    EXPECT_FALSE(DirExists(dir.filePath(QStringLiteral("win"))));
    // Without WINDIR the directory is nuvkirmo under XDG_CONFIG_HOME, and this one is created.
    qunsetenv("WINDIR");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    EXPECT_EQ(WindowsDirectory(), dir.filePath(QStringLiteral("nuvkirmo")));
    EXPECT_TRUE(DirExists(dir.filePath(QStringLiteral("nuvkirmo"))));
    // A variable that was unset before is unset again rather than set to an empty value.
    if (old.isNull())
        qunsetenv("WINDIR");
    else
        qputenv("WINDIR", old);
    if (oldXdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldXdg);
}

TEST(Console, ControlCharactersAreWrittenEscaped)
{
    // ESC, BEL, TAB, CR, DEL and 0x9b are each shown as a backslash, x and two lowercase hex
    // digits, while newline and backslash pass unchanged.
    const struct {
        const char16_t *in;
        const char16_t *out;
    } cases[] = {
        {u"plain 日本語", u"plain 日本語"},
        {u"a\x1b[2Jb", u"a\\x1b[2Jb"},
        {u"bell\x07 tab\t cr\r", u"bell\\x07 tab\\x09 cr\\x0d"},
        {u"two\nlines", u"two\nlines"},
        {u"del\x7f csi\x9b", u"del\\x7f csi\\x9b"},
        {u"back\\slash", u"back\\slash"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConsoleText(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();

    // The console prompter's messages and input boxes go out the same way.
    FILE *out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // The prompter writes to the temporary file, so its output can be read back below.
    ConsolePrompter prompter(true, out);
    // In the output the CR LF becomes a plain newline, and the control characters in both the
    // title and the text are escaped.
    prompter.message(QStringLiteral("ログ\x1b]0;title\x07\r\n次"), Icon::Information,
                     Buttons::YesNo, QStringLiteral("題\x1b"));
    bool ok = false;
    prompter.input(QStringLiteral("名\x1b"), QStringLiteral("題"), QStringLiteral("x\x1b"), &ok);
    std::rewind(out);
    // One byte is kept free so the buffer always ends in a zero.
    char buf[512] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, out);
    std::fclose(out);
    // Each prompt appears as "[title] text -> answer": the message answered yes and the input box
    // taking the given text, escaped too.
    EXPECT_EQ(QString::fromUtf8(buf, qsizetype(n)),
              QStringLiteral("[題\\x1b] ログ\\x1b]0;title\\x07\n次 -> yes\n"
                             "[題] 名\\x1b -> x\\x1b\n"));
}

/*
 * Builds a throwaway demo and drives the real program against it for the end-to-end tests. A Demo
 * runs the layout script into its own temporary directory, and only when that succeeds does ok()
 * turn true and the other calls make sense. patrol() is startPatrol() followed by finish(); run()
 * starts any other command. The free helpers read the store's CP932 files, count filed responses,
 * and snapshot, restore and compare directory trees. The program and terminal paths are resolved
 * once and shared by every Demo.
 */
#include "e2e/demo_fixture.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "platform/line_file.h"
#include "platform/quoted_fields.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

namespace nuv::e2e
{

namespace
{

// Resolved once, at static initialisation, before any test runs.
const QString kNuvkirmo = test::BuildPath(QStringLiteral("src/nuvkirmo"));
const QString kHideterm = test::HidetermPath();

// Drops HIDETERM_ variables and DEMO_TODAY from the caller's environment, so a fault or date set
// in the shell cannot leak into a run. Callers then add only what they mean to set.
QProcessEnvironment cleanEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : env.keys())
        if (name.startsWith(QLatin1String("HIDETERM_")) || name == QLatin1String("DEMO_TODAY"))
            env.remove(name);
    return env;
}

// Only a single trailing empty element is removed, so "a\n\nb\n" gives ["a", "", "b"]. Empty lines
// inside the output are kept, unlike in run().
QStringList outputLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

Demo::Demo()
{
    // Returns with m_ok still false, so ok() reports the failure to the test.
    if (!m_dir.isValid()) {
        ADD_FAILURE() << "no temporary directory";
        return;
    }
    QProcess layout;
    QProcessEnvironment env = cleanEnvironment();
    // Pins the layout's due date so the demo's forum dates are the same on every run.
    env.insert(QStringLiteral("DEMO_TODAY"), kDemoDueDate);
    layout.setProcessEnvironment(env);
    layout.start(QStringLiteral("bash"),
                 {test::SourcePath(QStringLiteral("scripts/make_demo.sh")), root(), kHideterm});
    // A timeout, a crash and a nonzero exit all count as a failed layout.
    if (!layout.waitForFinished(60000) || layout.exitStatus() != QProcess::NormalExit ||
        layout.exitCode() != 0) {
        ADD_FAILURE() << "make_demo.sh failed: " << layout.readAllStandardError().toStdString();
        return;
    }
    m_ok = true;
}

QString Demo::under(const QString &dir, const QString &rel) const
{
    const QString base = root() + QLatin1Char('/') + dir;
    return rel.isEmpty() ? base : base + QLatin1Char('/') + rel;
}

PatrolRun Demo::patrol(const QStringList &extraEnv, double timeoutSeconds) const
{
    return finish(*startPatrol(extraEnv, {}, timeoutSeconds), timeoutSeconds);
}

std::unique_ptr<QProcess> Demo::startPatrol(const QStringList &extraEnv,
                                            const QStringList &arguments,
                                            double timeoutSeconds) const
{
    QProcessEnvironment env = cleanEnvironment();
    env.insert(QStringLiteral("WINDIR"), windows());
    env.insert(QStringLiteral("HIDETERM_NOW"), kServiceNow);
    env.insert(QStringLiteral("HIDETERM_QUIET"), QStringLiteral("1"));
    for (const QString &pair : extraEnv) {
        // Splits at the first '=' only, so "A=b=c" sets A to "b=c".
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        env.insert(pair.left(eq), pair.mid(eq + 1));
    }
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(root());
    // Extra arguments follow "patrol --timeout N", so they cannot displace the time limit.
    p->start(kNuvkirmo, QStringList{QStringLiteral("patrol"), QStringLiteral("--timeout"),
                                    QString::number(timeoutSeconds)} +
                            arguments);
    return p;
}

PatrolRun Demo::finish(QProcess &p, double timeoutSeconds)
{
    PatrolRun run;
    // The program's own time limit is the guard; this one only catches a program that hangs.
    if (!p.waitForFinished(int(timeoutSeconds * 1000) + 30000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "nuvkirmo patrol did not end";
        return run;
    }
    // A crash becomes -1, so it can never pass as a clean exit 0.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = outputLines(p.readAllStandardOutput());
    run.err = outputLines(p.readAllStandardError());
    return run;
}

CommandRun Demo::run(const QStringList &arguments) const
{
    QProcess p;
    // Starts from the full system environment rather than cleanEnvironment(), adding only WINDIR.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINDIR"), windows());
    p.setProcessEnvironment(env);
    p.start(kNuvkirmo, arguments);
    CommandRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "nuvkirmo " << arguments.join(QLatin1Char(' ')).toStdString()
                      << " did not end";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // SkipEmptyParts drops every blank line, not only the trailing one, so out holds just the
    // lines with text.
    r.out =
        QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString Demo::setting(const QString &key) const
{
    // The '=' in the prefix keeps key "past" from matching "pastwindows=". The first match wins,
    // and an absent key gives the same empty string as an empty value.
    const QString prefix = key + QLatin1Char('=');
    for (const QString &line : Lines(windows() + QStringLiteral("/nuvkirmo.ini")))
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}

void Demo::setSetting(const QString &key, const QString &value) const
{
    const QString path = windows() + QStringLiteral("/nuvkirmo.ini");
    QStringList lines = Lines(path);
    const QString prefix = key + QLatin1Char('=');
    bool found = false;
    // Every line with the prefix is rewritten, not just the first. A missing key fails the test
    // and leaves the file untouched.
    for (QString &line : lines)
        if (line.startsWith(prefix)) {
            line = prefix + value;
            found = true;
        }
    ASSERT_TRUE(found) << key.toStdString();
    ASSERT_TRUE(WriteLines(path, lines));
}

QString Today()
{
    // The machine's real date, not the pinned service clock or the demo's due date.
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QString TodayYyMm()
{
    return QDate::currentDate().toString(QStringLiteral("yyMM"));
}

QStringList Lines(const QString &path)
{
    QStringList lines;
    // A missing file quietly gives an empty list. An existing file that cannot be read records a
    // failure instead.
    if (!QFile::exists(path))
        return lines;
    EXPECT_TRUE(ReadLines(path, lines)) << path.toStdString();
    return lines;
}

QList<QStringList> Records(const QString &path)
{
    QList<QStringList> records;
    for (const QString &line : Lines(path))
        if (!line.isEmpty())
            records << SplitFields(line);
    return records;
}

QStringList FileNames(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

QStringList MonthlyLogs(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("%*.log")}, QDir::Files, QDir::Name);
}

QMap<QString, int> FiledResponses(const QString &storeDir)
{
    QMap<QString, int> counts;
    for (const QString &name : MonthlyLogs(storeDir)) {
        const QStringList lines = Lines(storeDir + QLatin1Char('/') + name);
        // The header must sit two lines above its "Bytes:" line, and i + 2 < size keeps both in
        // range. Counts are keyed by the Bytes line's text, so a response filed in two monthly
        // logs counts 2.
        for (qsizetype i = 0; i + 2 < lines.size(); ++i)
            if (lines.at(i).startsWith(QLatin1String("[ RESPONSE")) &&
                lines.at(i + 2).startsWith(QLatin1String("Bytes:")))
                ++counts[lines.at(i + 2)];
    }
    return counts;
}

int ServiceFilesWithLine(const QString &dir, const QString &fileName, const QString &line)
{
    int count = 0;
    // An empty fileName applies no name filter, so every file in every subdirectory is read.
    QDirIterator it(dir, fileName.isEmpty() ? QStringList{} : QStringList{fileName}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (Lines(it.next()).contains(line))
            ++count;
    return count;
}

QList<QByteArray> RawLines(const QString &path)
{
    QByteArray bytes;
    // An unreadable file gives an empty list, the same as an empty file.
    if (!ReadFileBytes(path, bytes))
        return {};
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Lines are split at LF, then one trailing CR is removed, so a lone CR inside a line stays.
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

bool HasInvalidBytes(const QByteArray &line)
{
    // Bytes that are no CP932 character decode to one escape each, U+F780..U+F7FF.
    for (const QChar c : DecodeAnsi(line))
        if (c.unicode() >= 0xF780 && c.unicode() <= 0xF7FF)
            return true;
    return false;
}

Tree Snapshot(const QString &root, const QStringList &skipTop)
{
    Tree t;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString rel = base.relativeFilePath(p);
        // Filters on the first path component: with skipTop {"log"}, both "log" and "log/a.txt"
        // are left out.
        if (skipTop.contains(rel.section(QLatin1Char('/'), 0, 0)))
            continue;
        if (it.fileInfo().isDir()) {
            t.dirs << rel;
        } else {
            QFile f(p);
            // A file that cannot be opened is recorded with empty bytes.
            t.files.insert(rel, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
    }
    // Sorting lets Differences compare directory lists with ==. The files map is already ordered
    // by key.
    t.dirs.sort();
    return t;
}

void Restore(const QString &root, const Tree &t, const QStringList &tops)
{
    // The named tops are deleted first. Then every directory and file the snapshot holds is
    // recreated, not only those under tops.
    for (const QString &top : tops)
        QDir(root + QLatin1Char('/') + top).removeRecursively();
    for (const QString &d : t.dirs)
        QDir().mkpath(root + QLatin1Char('/') + d);
    for (auto it = t.files.cbegin(); it != t.files.cend(); ++it) {
        QFile f(root + QLatin1Char('/') + it.key());
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
            ADD_FAILURE() << "cannot restore " << it.key().toStdString();
    }
}

QStringList Differences(const Tree &expected, const Tree &got)
{
    QStringList diff;
    for (auto it = expected.files.cbegin(); it != expected.files.cend(); ++it)
        if (got.files.value(it.key(), QByteArray("\x01missing")) != it.value())
            diff << it.key();
    for (auto it = got.files.cbegin(); it != got.files.cend(); ++it)
        if (!expected.files.contains(it.key()))
            diff << it.key();
    // Any mismatch in directories adds this single entry, without naming which directory.
    if (got.dirs != expected.dirs)
        diff << QStringLiteral("(directories)");
    return diff;
}

} // namespace nuv::e2e

/*
 * Builds the fixtures the tests share. TestEnv makes a temporary root with one subdirectory per
 * working directory and points a context at them, and WindowsOnly gives a second context over the
 * same Windows directory. The file helpers report failures through gtest. The path helpers join
 * fixed source and build roots given at compile time, and GarblePostingsPage damages one SQLite
 * page of an index file in place.
 */
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "platform/line_file.h"
#include "platform/text_codec.h"

namespace nuv::test
{

// The member order root, prompter, clock, ctx makes the prompter and clock exist before ctx is
// built over them.
TestEnv::TestEnv() : clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0))), ctx(prompter, clock)
{
    const QString base = root.path();
    // Every directory is created before the settings name it, so code under test finds them all
    // present.
    for (const char *d : {"windows", "nuv", "hideterm", "log", "upload", "download"})
        QDir().mkpath(base + QLatin1Char('/') + QLatin1String(d));
    ctx.WindowsDir = base + QStringLiteral("/windows");
    ctx.settings.programDir = base + QStringLiteral("/nuv");
    ctx.settings.terminalDir = base + QStringLiteral("/hideterm");
    ctx.settings.logDir = base + QStringLiteral("/log");
    ctx.settings.uploadDir = base + QStringLiteral("/upload");
    ctx.settings.downloadDir = base + QStringLiteral("/download");
}

// Only the current time and the Windows directory are carried over; every other setting keeps the
// fresh context's default.
TestEnv::WindowsOnly::WindowsOnly(const TestEnv &env) : clock(env.clock.now()), ctx(prompter, clock)
{
    ctx.WindowsDir = env.ctx.WindowsDir;
}

QString TestEnv::path(const QString &relative) const
{
    return root.path() + QLatin1Char('/') + relative;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // A non-fatal failure: the test goes on with empty bytes.
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return f.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT_TRUE in a void helper returns from WriteAll only, not from the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray Ansi(const QString &text)
{
    return EncodeAnsi(text);
}

QByteArray AnsiLines(const QStringList &lines)
{
    return EncodeLines(lines);
}

QString DataPath(const QString &name)
{
    return SourcePath(QStringLiteral("tests/data/") + name);
}

QString SourcePath(const QString &relative)
{
    return QStringLiteral(NUV_SOURCE_DIR "/") + relative;
}

QString BuildPath(const QString &relative)
{
    return QStringLiteral(NUV_BINARY_DIR "/") + relative;
}

QString HidetermPath()
{
    return BuildPath(QStringLiteral("tools/hideterm/hideterm"));
}

bool GarblePostingsPage(const QString &indexFile)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(indexFile).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage,(SELECT page_size FROM pragma_page_size) FROM "
                       "sqlite_master WHERE name='postings'",
                       -1, &st, nullptr);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    const qint64 page = found ? sqlite3_column_int64(st, 0) : 0;
    const qint64 pageSize = found ? sqlite3_column_int64(st, 1) : 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Page 1 holds the schema, so it is refused. Pages are numbered from 1, so page 3 with
    // 4096-byte pages starts at offset 8192.
    if (page <= 1 || pageSize <= 0)
        return false;
    QFile f(indexFile);
    return f.open(QIODevice::ReadWrite) && f.seek((page - 1) * pageSize) &&
           f.write(QByteArray(pageSize, '\x5a')) == pageSize;
}

} // namespace nuv::test

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "platform/line_file.h"
#include "platform/text_codec.h"

namespace nuv::test
{

TestEnv::TestEnv() : clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0))), ctx(prompter, clock)
{
    const QString base = root.path();
    for (const char *d : {"windows", "nuv", "hideterm", "log", "upload", "download"})
        QDir().mkpath(base + QLatin1Char('/') + QLatin1String(d));
    ctx.WindowsDir = base + QStringLiteral("/windows");
    ctx.settings.programDir = base + QStringLiteral("/nuv");
    ctx.settings.terminalDir = base + QStringLiteral("/hideterm");
    ctx.settings.logDir = base + QStringLiteral("/log");
    ctx.settings.uploadDir = base + QStringLiteral("/upload");
    ctx.settings.downloadDir = base + QStringLiteral("/download");
}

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
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return f.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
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
    return QStringLiteral(NUV_TEST_DATA_DIR "/") + name;
}

} // namespace nuv::test

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "app/app_context.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace nuv::test {

// A context over fresh temporary directories: the Windows directory and the five working
// directories (program, terminal, log, upload, download) exist and are set in the settings.
// The clock is pinned to 2026-12-13 10:00:00 unless a test moves it.
struct TestEnv
{
    TestEnv();

    QTemporaryDir root;
    ScriptedPrompter prompter;
    FixedClock clock;
    AppContext ctx;

    QString windowsDir() const { return ctx.WindowsDir; }
    QString programDir() const { return ctx.settings.programDir; }
    QString path(const QString &relative) const; // under root

    // A second, fresh context over the same Windows directory: nothing loaded yet, as at the
    // next start of the program.
    struct WindowsOnly
    {
        explicit WindowsOnly(const TestEnv &env);
        ScriptedPrompter prompter;
        FixedClock clock;
        AppContext ctx;
    };
};

// File helpers for assertions: the exact bytes of a file, and writing a file from bytes.
QByteArray ReadAll(const QString &path);
void WriteAll(const QString &path, const QByteArray &bytes);
// Text in the program's code page, with CR LF after each line.
QByteArray Ansi(const QString &text);
QByteArray AnsiLines(const QStringList &lines);

// A file of tests/data.
QString DataPath(const QString &name);

} // namespace nuv::test

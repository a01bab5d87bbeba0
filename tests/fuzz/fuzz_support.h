#pragma once

// What the fuzz targets share: a program's directories in a temporary folder, and a context
// over them with a prompter that answers every question with its first button.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "app/app_context.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace nuv::fuzz
{

class Env
{
public:
    Env()
        : clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0))), ctx(prompter, clock),
          root(m_dir.path())
    {
        if (!m_dir.isValid())
            std::abort();
        ctx.WindowsDir = root + QStringLiteral("/windows");
        ctx.settings.programDir = root + QStringLiteral("/nuv");
        ctx.settings.logDir = root + QStringLiteral("/log");
        ctx.settings.uploadDir = root + QStringLiteral("/upload");
        ctx.settings.downloadDir = root + QStringLiteral("/download");
        ctx.settings.terminalDir = root + QStringLiteral("/hideterm");
    }

    // Empties every directory, ready for the next input.
    void reset()
    {
        prompter.records.clear();
        ctx.session.ResponseCheck = {};
        for (const QString &d :
             QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString p = root + QLatin1Char('/') + d;
            if (!QDir(p).removeRecursively())
                QFile::remove(p);
        }
        for (const char *d : {"windows", "nuv", "log", "upload", "download", "hideterm"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
    }

    // True when nothing but the program's own folders lies at the top of the temporary folder.
    bool onlyOwnFolders() const
    {
        const QStringList names =
            QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &n : names) {
            static const QStringList own{QStringLiteral("windows"),  QStringLiteral("nuv"),
                                         QStringLiteral("log"),      QStringLiteral("upload"),
                                         QStringLiteral("download"), QStringLiteral("hideterm")};
            if (!own.contains(n))
                return false;
        }
        return true;
    }

    ScriptedPrompter prompter;
    FixedClock clock;
    AppContext ctx;

private:
    QTemporaryDir m_dir;

public:
    const QString root;
};

// One application object per process (some operations let events run).
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

} // namespace nuv::fuzz

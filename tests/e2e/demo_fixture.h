#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace nuv::e2e
{

// The demo's forums were due on this day (before the real today, so that a patrol visibly
// moves their dates); the stand-in's service clock is pinned so that what it posts, answers and
// dates is the same on every run.
inline const QString kDemoDueDate = QStringLiteral("2026-12-01");
inline const QString kServiceNow = QStringLiteral("2026-12-13 10:00:00");
inline const QString kUser = QStringLiteral("nuv00001");

// What one run of `nuvkirmo patrol` gave back.
struct PatrolRun {
    int exitCode = -1;
    QStringList out; // standard output, line by line (UTF-8)
    QStringList err; // standard error, line by line
};

// What one run of another command of `nuvkirmo` (search, check) gave back.
struct CommandRun {
    int exitCode = -1;
    QStringList out; // standard output, line by line, without empty lines
    QString err;     // standard error as it came
};

// A complete demo laid out by scripts/make_demo.sh in a temporary directory: Windows directory,
// program directory with forums due, terminal directory with the stand-in, the working
// directories and a fresh copy of the demo service.
class Demo
{
public:
    Demo();

    // False (after a test failure was recorded) when the layout script did not succeed.
    bool ok() const { return m_ok; }

    QString root() const { return m_dir.path(); }
    QString windows() const { return root() + QStringLiteral("/windows"); }
    QString program(const QString &rel = {}) const
    {
        return under(QStringLiteral("nuvkirmo"), rel);
    }
    QString terminal(const QString &rel = {}) const
    {
        return under(QStringLiteral("hideterm"), rel);
    }
    QString log(const QString &rel = {}) const { return under(QStringLiteral("log"), rel); }
    QString upload(const QString &rel = {}) const { return under(QStringLiteral("upload"), rel); }
    QString service(const QString &rel = {}) const { return under(QStringLiteral("service"), rel); }

    // Runs the real program headless against the stand-in. `env` adds NAME=value pairs (the
    // stand-in's faults); every other HIDETERM_ variable of the caller's environment is dropped.
    PatrolRun patrol(const QStringList &env = {}, double timeoutSeconds = 60) const;
    // The same, started without waiting (two runs at once), with more arguments; finish()
    // waits for it and collects what it gave back.
    std::unique_ptr<QProcess> startPatrol(const QStringList &env = {},
                                          const QStringList &arguments = {},
                                          double timeoutSeconds = 60) const;
    static PatrolRun finish(QProcess &process, double timeoutSeconds = 60);
    // Runs `nuvkirmo ARGS` on the demo's Windows directory and waits for it.
    CommandRun run(const QStringList &arguments) const;

    // A key of nuvkirmo.ini, read and set as the text file holds it.
    QString setting(const QString &key) const;
    void setSetting(const QString &key, const QString &value) const;

private:
    QString under(const QString &dir, const QString &rel) const;

    QTemporaryDir m_dir;
    bool m_ok = false;
};

// The real today as the program writes it (yyyy-mm-dd), and its year and month as the store
// names monthly note logs (YYMM): base notes are filed under the day they were fetched.
QString Today();
QString TodayYyMm();

// The lines of a CP932 file (empty list when it is missing), and its quoted-field records.
QStringList Lines(const QString &path);
QList<QStringList> Records(const QString &path);
// The names of the files in a directory, sorted (no directories).
QStringList FileNames(const QString &dir);
// The monthly note logs of a store directory ("%*.log"), sorted.
QStringList MonthlyLogs(const QString &dir);

// How often each response is filed in a forum's store: the byte line ("Bytes: ... Date : ...")
// of every message whose header says "[ RESPONSE", counted over all monthly note logs.
QMap<QString, int> FiledResponses(const QString &storeDir);

// Message files of the service that hold the given line (a forum's base notes with a title, a
// mailbox's mail with a subject).
int ServiceFilesWithLine(const QString &dir, const QString &fileName, const QString &line);

// Every file and directory under a directory (relative names), with the files' bytes.
struct Tree {
    QStringList dirs;
    QMap<QString, QByteArray> files;
};
// Skips the top-level entries named in skipTop.
Tree Snapshot(const QString &root, const QStringList &skipTop = {});
// Puts the top-level entries `tops` of root back as the snapshot holds them.
void Restore(const QString &root, const Tree &t, const QStringList &tops);
// The files that differ, are missing or are extra, and "(directories)" when those differ.
QStringList Differences(const Tree &expected, const Tree &got);

// The raw lines (split at CR LF, without it) of a file.
QList<QByteArray> RawLines(const QString &path);
// True when the bytes are no clean CP932 text: decoding keeps such bytes as escapes.
bool HasInvalidBytes(const QByteArray &line);

} // namespace nuv::e2e

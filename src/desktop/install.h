#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace nuv
{

struct AppContext;

// The files an installation source directory must hold (the program's executable under its
// name on this system).
QStringList RequiredInstallationFiles();
// True when dir holds every required installation file.
bool HasInstallationFiles(const QString &dir);

// The values the installation takes from the terminal's hideterm.ini.
struct TerminalIniValues {
    bool found = false; // hideterm.ini could be read
    QString exeDir, logPath, uploadPath, downloadPath, scriptPath;
    int upperHostLines = 0; // lines holding "NUVASCII"
    int lowerHostLines = 0; // lines holding "nuvascii"
};
TerminalIniValues ReadTerminalIniValues(const AppContext &ctx);

// A pool.txt in dir whose first line holds a comma becomes the single line "windows".
void ConvertPoolFile(const QString &dir);

struct InstallHooks {
    // Opens the terminal directory chooser (hidedirsel2) modally; StatusFlag 1 when cancelled.
    std::function<void(AppContext &)> chooseTerminalDir;
    // The directory the program was started from; empty: the process's current directory.
    QString startDir;
};

// First start without a settings file: restores nuvkirmo.old or installs, and leaves a
// complete nuvkirmo.ini in the Windows directory; otherwise ends the program (ProgramEnd).
void RunFirstInstall(AppContext &ctx, const InstallHooks &hooks);

// After a version change: copies the installation files of the current directory into the
// program directory and installs the script.
void RunUpgradeCopy(AppContext &ctx, const QString &startDir = {});

// After a version change: the repairs of data that older versions wrote wrongly.
void RunDataRepairs(AppContext &ctx, const QString &oldVersion);

// Rewrites one base-note index keeping the first row of each note number (and the first line
// unchanged). False when the file could not be rewritten.
bool RemoveDuplicateBaseNotes(const QString &indexPath);

// Fills the context's hand-over functions that the settings load calls (first-run installation
// without a terminal-directory chooser, upgrade copy, data repairs). The desktop program adds
// its dialogs on top.
void InstallCoreHooks(AppContext &ctx);

// The installation status shown by frmenvironmentinit.
struct EnvironmentStatus {
    enum class State { Done, Open, Unknown };
    struct Row {
        QString caption;
        QString status; // "完了", "未了", "未接続", "接続", "不明"
        State state = State::Unknown;
    };
    QList<Row> rows; // in the order of the steps
    QString advice;
};
EnvironmentStatus ComputeEnvironmentStatus(AppContext &ctx);

} // namespace nuv

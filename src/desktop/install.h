#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nuv
{

struct AppContext;

// The script the installation puts in the terminal's script directory as kTerminalScriptName.
inline const QString kFirstScriptName = QStringLiteral("nuvkrmo1.scr");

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

// First start without a settings file: restores nuvkirmo.old or installs, and leaves a
// complete nuvkirmo.ini in the Windows directory; otherwise ends the program (ProgramEnd).
// startDir is the directory the program was started from (empty: the current directory); the
// terminal directory is asked for with the chooser hidedirsel2.
void RunFirstInstall(AppContext &ctx, const QString &startDir = {});

// After a version change: copies the installation files of the current directory into the
// program directory and installs the script.
void RunUpgradeCopy(AppContext &ctx, const QString &startDir = {});

// After a version change: the repairs of data that older versions wrote wrongly.
void RunDataRepairs(AppContext &ctx, const QString &oldVersion);

// Rewrites one base-note index keeping the first row of each note number (and the first line
// unchanged). False when the file could not be rewritten.
bool RemoveDuplicateBaseNotes(const QString &indexPath);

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

#pragma once

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace nuv::standin
{

// The faults the stand-in plays on request, so that every failure of a real line can be shown
// and tested here.
struct Faults {
    bool noConnect = false; // dial, never connect: no marker, nothing captured
    bool hang = false;      // connect (marker created) and never finish
    bool drop = false;      // the line drops in the middle of a forum
    QString dropForum;      // the forum whose capture is cut (empty: the first forum read)
    bool unsent = false;    // some posts and mail are not sent
    int unsentPosts = 1;    // how many of the last posts stay unsent
    int unsentMail = 1;     // how many of the last mails stay unsent
    bool lose = false;      // some posts and mail are taken from the queue and never arrive
    int lostPosts = 1;      // how many of the last posts sent are lost
    int lostMail = 1;       // how many of the last mails sent are lost
    int garblePercent = 0;  // share of capture lines that get line noise (invalid bytes)
    quint32 seed = 1;       // the noise is the same for the same seed
    int lineDelayMs = 0;    // slow output: pause after each captured line
    int connectDelayMs = 0; // pause before the connection comes up
    int hangSeconds = 0;    // with hang: give up after this many seconds (0: never)
};

struct StandInConfig {
    QString host;        // host entry named on the command line
    QString windowsDir;  // where hideterm.ini lies
    QString logDir;      // LogPath=
    QString uploadDir;   // UploadPath=
    QString downloadDir; // DownloadPath=
    QString terminalDir; // ExeDir= or the program's own directory (phone.txt, variable.txt)
    QString serviceDir;  // the simulated service
    QString userId;      // who logs in: ASCIINETID= of variable.txt, or the service's default
    QDateTime now;       // the service's clock (pinned with Now= / HIDETERM_NOW)
    Faults faults;
    bool quiet = false; // no report on standard error (Quiet= / HIDETERM_QUIET)
};

// Reads hideterm.ini in the Windows directory (the directories, the host entry, the stand-in's
// own section [NuvStandIn]) and then the environment, which wins over the file. False with a
// message in *error when the host entry or a directory is missing.
bool LoadConfig(const QString &host, const QString &windowsDir, const QString &programDir,
                const QProcessEnvironment &env, StandInConfig &config, QString *error);

// The section name of the stand-in's own settings in hideterm.ini.
inline const QString kStandInSection = QStringLiteral("NuvStandIn");

} // namespace nuv::standin

#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

#include "app/app_settings.h"
#include "mail/received_mail_list.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace nuv {

inline const QString kProgramVersion = QStringLiteral("NUV Kirmo ver1.00");

// Thrown where the program ends by its own rules (a refused settings version, an undecodable
// password, a user-ID mismatch at start-up). main() and the headless commands catch it; tests
// expect it.
struct ProgramEnd
{
    int status = 1;
};

// The run's shared state: the settings and every shared value that dialogs and operations hand
// to each other. One object per run (or per test), passed by reference; never global.
struct AppContext
{
    AppContext(Prompter &p, Clock &c) : prompter(p), clock(c) {}

    Prompter &prompter;
    Clock &clock;

    AppSettings settings; // AppSettings of the settings file

    QString WindowsDir;
    QString ProgramVersion = kProgramVersion;
    int LhaAvailable = 0; // -1 when the archive writer works

    // Dialog hand-over values.
    int StatusFlag = 0;
    std::array<QString, 5> DialogArgs; // slots 1..4 are used; 0 stays empty
    int DialogArgCount = 0;
    QString DialogText;
    QString CurrentForumCode;
    QString CurrentForumName;
    QString ReaderLogPath;

    // Results of the file and directory choosers.
    QStringList ChosenPaths;
    int ChosenCount = 0;
    QString ChosenPath;

    int ComposeMode = 0; // -1 while a base note is being composed

    // Reader state.
    QString ChosenLogFile;
    QString SpeakerFilter;
    int ChosenFileMode = 0;

    // Hand-over functions that other parts of the program fill in. Each is optional: when it is
    // empty the step is skipped. Kept here so that low layers can call up without linking the
    // dialogs (the desktop program installs the real ones; tests install stand-ins).
    std::function<void(AppContext &)> runFirstInstall;         // settings file missing
    std::function<void(AppContext &)> showCommunicationDialog; // after a version change
    std::function<void(AppContext &)> runUpgradeCopy;          // installation files after an upgrade
    std::function<void(AppContext &, const QString &oldVersion)> runDataRepairs;

    // The help viewer (the desktop program installs its help window): show the help file at a
    // context number (0 = its contents) and close the viewer when the program ends.
    std::function<void(int context)> showHelp;
    std::function<void()> closeHelp;

    // The mails (or notices) of the log being read: built by the mail and notice lists and the
    // sent history, read by the display dialogs.
    MailList ReceivedMailList;

    // The response check's high-water mark (forum code, note number, highest response number
    // and its date): kept for the whole run and shared by every capture filed in it.
    struct ResponseCheckCache
    {
        QString code;
        int note = 0;
        int response = 0;
        QString date;
    };
    ResponseCheckCache ResponseCheck;

    // The session in progress (one at a time) and the watch on the session marker that the
    // terminal start arms for the wait that follows; its type is the session code's own.
    bool SessionRunning = false;
    std::shared_ptr<void> ArmedMarkerWatch;
    qint64 TerminalPid = 0; // the terminal started for that wait; 0 when unknown

    // Ends the program by its own rules.
    [[noreturn]] void endProgram(int status = 1) { throw ProgramEnd{status}; }
};

} // namespace nuv

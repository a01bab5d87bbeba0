#pragma once

#include <QPoint>
#include <QString>

#include <functional>

namespace nuv
{

struct AppContext;

// What start-up needs from outside the core: the archive writer to probe and the directory
// settings dialog to open when a directory is wrong.
struct StartupHooks {
    // Archives `file` into the new archive `archive`; true when that worked. Empty: our own
    // LHA writer (LhaAddFile).
    std::function<bool(const QString &archive, const QString &file)> archiveProbe;
    // Opens the directory settings dialog (dirset) modally.
    std::function<void(AppContext &)> openDirectorySettings;
};

// The program's own executable and the terminal's, as named in their directories.
QString ProgramExecutableName();
QString TerminalExecutableName();
QString HelpFilePath(const AppContext &ctx);

// Start-up before the main window shows: Windows directory, settings, archive probe, help file,
// directories, the terminal's variables, host entry and directories. Ends the program
// (ProgramEnd) where its rules say so.
void RunStartup(AppContext &ctx, const StartupHooks &hooks);

// The single steps, also used by the dialogs.
void ProbeArchiveWriter(AppContext &ctx, const StartupHooks &hooks);
bool StartupDirectoriesValid(const AppContext &ctx);
// False when the terminal's settings name other directories than ours (or lack the terminal).
bool TerminalDirectoriesAgree(AppContext &ctx);
// The user-ID check against the terminal's variables; ends the program on a mismatch.
void CheckTerminalUserId(AppContext &ctx);
// The host entry check; offers the registration when the entry is missing.
void CheckTerminalHost(AppContext &ctx);

// "未送信数　なし", or "未送信数　" + posts + " 発言 / " + mails + " 電子メール".
QString UnsentCountText(const AppContext &ctx);

// The product information text: version, " release ", the program's last-modified time, CR LF.
QString ProductInfoText(const AppContext &ctx);

// Starts the terminal without a host (menu "秀termを起動(&H)...").
void StartTerminalAlone(AppContext &ctx);

// Shutdown: remembers the main window's position, saves the settings, closes the help viewer.
void ShutdownProgram(AppContext &ctx, QPoint mainWindowTopLeft);

} // namespace nuv

#pragma once

#include <QPoint>
#include <QString>

#include "app/forms.h"

namespace nuv
{

struct AppContext;

// The program's own executable and the terminal's, as named in their directories.
QString ProgramExecutableName();
QString TerminalExecutableName();

// A directory the program can work in as its program directory. On Windows it holds the
// program, which is installed there; elsewhere the program lives apart from its data and the
// directory only has to exist and be writable.
bool IsProgramDirectory(const QString &dir);
#ifdef Q_OS_WIN
inline constexpr bool kProgramInProgramDirectory = true;
#else
inline constexpr bool kProgramInProgramDirectory = false;
#endif

// The help file in the program directory.
inline const QString kHelpFileName = QStringLiteral("nuvkirmo.hlp");
QString HelpFilePath(const AppContext &ctx);

// Start-up before the main window shows: Windows directory, settings, archive probe, help file,
// directories (dirset when they are wrong), the terminal's variables, host entry and
// directories. Ends the program (ProgramEnd) where its rules say so. startDir is the directory
// the program was started from (empty: the current directory).
void RunStartup(AppContext &ctx, const QString &startDir = {});

// The settings: the first-run installation when there is no settings file, the load, and after
// a version change the copy of the installation files and the repairs of old data. False when
// there is still no settings file.
bool LoadProgramSettings(AppContext &ctx, const QString &startDir = {});

// The single steps, also used by the dialogs.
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

// The values a form's usual caller hands it, for opening the form by itself (--open): the
// first registered forum as the current one, the communication settings as from the menu, the
// newest mail (notice) file for the mail (notice) lists and displays.
void PrepareStandaloneForm(AppContext &ctx, Form form);

// Shutdown: remembers the main window's position, saves the settings, closes the help viewer.
void ShutdownProgram(AppContext &ctx, QPoint mainWindowTopLeft);

} // namespace nuv

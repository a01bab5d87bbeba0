#pragma once

#include <QString>

namespace nuv {

struct AppContext;

// Reads nuvkirmo.ini in ctx.WindowsDir into ctx.settings (creating it through the first-run
// installation when missing); runs the version-change steps for a file of an older version.
// Ends the program (ProgramEnd) when a stored password cannot be decoded. False when there is
// still no settings file after the first-run installation (nothing was loaded).
bool LoadSettings(AppContext &ctx);

// Writes every setting to nuvkirmo.ini (atomically, owner-readable only), keeping the previous
// file as nuvkirmo.old in the program directory. Ends the program (ProgramEnd) when the backup
// shows that a newer program version wrote the settings.
void SaveSettings(AppContext &ctx);

// The password's stored form: two characters for every character of the input.
QString ScrambleText(const QString &text);
// The inverse; StatusFlag = 0, or 1 with an empty result when the text cannot be decoded.
QString UnscrambleText(AppContext &ctx, const QString &text);

// The settings file's path.
QString SettingsFilePath(const AppContext &ctx);

// Sets the values a fresh installation writes (the "fresh installation" column of the settings
// table) without touching the directories, the user ID and the counters.
void SetFreshSettingValues(AppContext &ctx);

} // namespace nuv

#pragma once

#include <QString>

#include <optional>

namespace nuv
{

struct AppContext;

// What a settings file of an older program version leaves to the caller once it is loaded: the
// copy of the installation files (when the user agreed) and the repairs of old data.
struct SettingsUpgrade {
    bool versionChanged = false;
    QString oldVersion;
    bool copyInstallationFiles = false;
};

// Reads nuvkirmo.ini in ctx.WindowsDir into ctx.settings; runs the version-change steps for a
// file of an older version (and says in *upgrade what is left to do). Ends the program
// (ProgramEnd) when a stored password cannot be decoded. False when there is no settings file
// (nothing was loaded); the start-up installs one first.
bool LoadSettings(AppContext &ctx, SettingsUpgrade *upgrade = nullptr);

// Writes every setting to nuvkirmo.ini (atomically, owner-readable only), keeping the previous
// file as nuvkirmo.old in the program directory. Ends the program (ProgramEnd) when the backup
// shows that a newer program version wrote the settings.
void SaveSettings(AppContext &ctx);

// The password's stored form: two characters for every character of the input.
QString ScrambleText(const QString &text);
// The inverse; nothing when the text cannot be decoded.
std::optional<QString> UnscrambleText(const QString &text);

// The settings file's path.
QString SettingsFilePath(const AppContext &ctx);

// Sets the values a fresh installation writes (the "fresh installation" column of the settings
// table) without touching the directories, the user ID and the counters.
void SetFreshSettingValues(AppContext &ctx);

} // namespace nuv

#pragma once

#include <QString>

// Names of files that the ground floor itself reads or writes; the floors above use the same
// names for them.
namespace nuv
{

// The settings file in the Windows directory.
inline const QString kSettingsFileName = QStringLiteral("nuvkirmo.ini");
// The copy of the settings file kept in the program directory, restored when the settings file
// is missing.
inline const QString kSettingsBackupName = QStringLiteral("nuvkirmo.old");
// The terminal's own settings file in the Windows directory.
inline const QString kTerminalIniName = QStringLiteral("hideterm.ini");
// The terminal's permanent variables (the service's user ID among them) in its directory.
inline const QString kTerminalVariablesFile = QStringLiteral("variable.txt");
// The forum changes waiting to be applied, in the program directory; loading the settings
// makes sure it exists.
inline const QString kForumChangeFile = QStringLiteral("forum.chg");

} // namespace nuv

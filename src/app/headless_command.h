#pragma once

#include <QCoreApplication>

#include <memory>

namespace nuv
{

struct AppContext;

// The application object that a command without a window needs for its event loops and
// threads; made only when the caller (a test, the desktop program) has none yet.
std::unique_ptr<QCoreApplication> EnsureCoreApplication();

// ctx.WindowsDir for a run of a command. False, and the user told with the path, when WINDIR
// names a directory that does not exist.
bool TakeWindowsDirectory(AppContext &ctx);

// Loads the settings of a command that works on the store (search, check). False, and the user
// told, when they cannot be loaded (missing or damaged, refused by the program's own rules) or
// name no program directory that exists.
bool LoadCommandSettings(AppContext &ctx);

} // namespace nuv

#pragma once

class QWidget;

namespace nuv
{

struct AppContext;
struct StartupHooks;
class MainWindow;

// The desktop program's hand-over functions in the context: the first-run installation with its
// terminal-directory chooser, the communication settings dialog, the upgrade copy and the data
// repairs.
void InstallDesktopHooks(AppContext &ctx);

// Start-up's hooks for the desktop: the directory settings dialog.
StartupHooks DesktopStartupHooks(AppContext &ctx);

// Connects every dialog the main window can open. A dialog of another part of the program is
// connected here once it exists.
void ConnectDesktopDialogs(AppContext &ctx, MainWindow &window);

} // namespace nuv

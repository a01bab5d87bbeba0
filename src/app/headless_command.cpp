/*
 * Prepares a windowless command's run: an application object when none exists, the Windows
 * directory, and settings that name an existing program directory. Each check tells the user
 * itself and returns false, so the caller only needs to stop.
 */
#include "app/headless_command.h"

#include "app/app_context.h"
#include "app/app_messages.h"
#include "app/message.h"
#include "app/settings.h"
#include "app/titles.h"
#include "platform/paths.h"

namespace nuv
{

std::unique_ptr<QCoreApplication> EnsureCoreApplication()
{
    // These are static because QCoreApplication keeps references to argc and argv for its whole
    // life.
    static int appArgc = 1;
    static char appName[] = "nuvkirmo";
    static char *appArgv[] = {appName, nullptr};
    // Null leaves any existing application object with its owner.
    if (QCoreApplication::instance())
        return nullptr;
    return std::make_unique<QCoreApplication>(appArgc, appArgv);
}

bool TakeWindowsDirectory(AppContext &ctx)
{
    ctx.WindowsDir = WindowsDirectory();
    if (DirExists(ctx.WindowsDir))
        return true;
    Tell(ctx, {kWindowsDirectoryMissing.text.arg(ctx.WindowsDir), kWindowsDirectoryMissing.icon,
               kWindowsDirectoryMissing.title});
    return false;
}

bool LoadCommandSettings(AppContext &ctx)
{
    try {
        if (LoadSettings(ctx) && DirExists(ctx.settings.programDir))
            return true;
    } catch (const ProgramEnd &) {
        // ProgramEnd means LoadSettings has already told the user why, so the general message
        // below is skipped.
        return false; // the settings' own rules told why
    }
    ctx.prompter.tell(SettingsFilePath(ctx) +
                          QStringLiteral(" がないか、プログラムディレクトリーがありません。"),
                      Icon::Exclamation, kTitleScream);
    return false;
}

} // namespace nuv

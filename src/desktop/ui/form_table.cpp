#include "app/ui/desktop.h"

#include "app/app_context.h"
#include "app/install.h"
#include "app/startup.h"
#include "app/ui/directory_dialogs.h"
#include "app/ui/environment_init_dialog.h"
#include "app/ui/main_window.h"
#include "patrol/session.h"
#include "patrol/ui/hidecntrolsetting.h"
#include "patrol/ui/junkaicont.h"

namespace nuv
{

void InstallDesktopHooks(AppContext &ctx)
{
    InstallCoreHooks(ctx);
    ctx.runFirstInstall = [](AppContext &c) {
        InstallHooks hooks;
        hooks.chooseTerminalDir = [](AppContext &cc) {
            OpenChooser(cc, ChooserKind::hidedirsel2, nullptr);
        };
        RunFirstInstall(c, hooks);
    };
    ctx.showCommunicationDialog = [](AppContext &c) { OpenCommunicationDialog(c, nullptr); };
}

StartupHooks DesktopStartupHooks(AppContext &)
{
    StartupHooks hooks;
    hooks.openDirectorySettings = [](AppContext &c) {
        DirsetDialog dlg(c, nullptr);
        dlg.exec();
    };
    return hooks;
}

void ConnectDesktopDialogs(AppContext &ctx, MainWindow &window)
{
    AppContext *c = &ctx;
    window.setDialog(QStringLiteral("dirset"), [c](QWidget *parent) {
        DirsetDialog dlg(*c, parent);
        dlg.exec();
    });
    window.setDialog(QStringLiteral("hidecntrolsetting"),
                     [c](QWidget *parent) { OpenCommunicationDialog(*c, parent); });
    // The toolbar's start button: the scheduled patrol, opening whatever dialogs of the session
    // are connected at the time it runs.
    MainWindow *w = &window;
    window.setDialog(QStringLiteral("patrol"), [c, w](QWidget *) {
        auto bind = [w](const QString &name) -> std::function<void(AppContext &)> {
            MainWindow::Opener o = w->opener(name);
            if (!o)
                return {};
            return [o, w](AppContext &) { o(w); };
        };
        PatrolHooks hooks;
        hooks.openForumRegistration = bind(QStringLiteral("forumtoroku"));
        hooks.openBaseNoteChoice = bind(QStringLiteral("junkaiset"));
        hooks.openLatestResults = bind(QStringLiteral("frmnewrept"));
        hooks.openPatrolChoice = bind(QStringLiteral("junkaicmnt"));
        hooks.runSession = [w](AppContext &cc) {
            JunkaicontDialog progress(cc, w);
            return progress.run();
        };
        RunScheduledPatrol(*c, hooks);
    });
    window.setDialog(QStringLiteral("frmenvironmentinit"), [c](QWidget *parent) {
        EnvironmentInitDialog dlg(*c, parent);
        dlg.exec();
    });
}

} // namespace nuv

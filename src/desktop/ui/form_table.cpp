/*
 * Maps each Form to an Opener that builds its dialog, runs it modally and passes input and result
 * through the FormCall. The templates differ only in that passing. Modal uses neither input nor
 * result, and Typed builds the dialog from InputOf and copies formResult after exec. Running calls
 * run instead of exec, and Chooser builds a ChooserDialog of the form's kind. open looks the form
 * up and chooses a parent window, keeping forms off the help window. DesktopForms owns that help
 * window and creates it on first use.
 */
#include "desktop/ui/form_table.h"

#include <QApplication>

#include <type_traits>

#include "app/app_context.h"
#include "compose/ui/mail_composer_dialogs.h"
#include "compose/ui/post_composers_dialogs.h"
#include "compose/ui/post_editors_dialogs.h"
#include "compose/ui/sent_history_dialog.h"
#include "desktop/ui/directory_choice_dialogs.h"
#include "desktop/ui/environment_init_dialog.h"
#include "desktop/ui/help_window.h"
#include "forumlog/ui/log_registration_dialog.h"
#include "forumlog/ui/old_version_dialog.h"
#include "forumlog/ui/reading_split_dialogs.h"
#include "library/ui/file_list_request_dialog.h"
#include "library/ui/library_download_dialog.h"
#include "library/ui/library_environment_dialog.h"
#include "library/ui/library_selection_dialog.h"
#include "mail/ui/mail_reader_dialogs.h"
#include "maintenance/ui/old_log_settings_dialog.h"
#include "patrol/ui/base_note_choice_dialog.h"
#include "patrol/ui/forum_registration_dialog.h"
#include "patrol/ui/latest_results_choice_dialog.h"
#include "patrol/ui/patrol_choice_dialog.h"
#include "patrol/ui/patrol_sleep_dialog.h"
#include "patrol/ui/patrol_summary_dialog.h"
#include "patrol/ui/session_dialog.h"
#include "patrol/ui/terminal_host_dialog.h"
#include "preferences/ui/preferences_dialogs.h"
#include "profile/ui/account_dialogs.h"
#include "profile/ui/profile_editor_dialogs.h"
#include "profile/ui/profile_viewer_dialog.h"
#include "reader/ui/log_file_choice_dialog.h"
#include "reader/ui/message_display_dialogs.h"
#include "reader/ui/note_choice_dialogs.h"
#include "reader/ui/reading_form_dialog.h"
#include "reader/ui/response_choice_dialogs.h"
#include "registry/ui/forum_choice_dialog.h"
#include "registry/ui/forum_settings_dialog.h"
#include "registry/ui/user_id_dialogs.h"
#include "schedule/ui/calendar_choice_dialog.h"
#include "schedule/ui/schedule_setting_dialog.h"
#include "schedule/ui/start_time_choice_dialog.h"
#include "search/ui/search_form_dialog.h"

namespace nuv
{

namespace
{

template <typename Dialog> DesktopForms::Opener Modal()
{
    // The FormCall is ignored, so call.result stays as it was.
    return [](AppContext &ctx, QWidget *parent, FormCall &) {
        Dialog dlg(ctx, parent);
        dlg.exec();
    };
}

// A form with values: the dialog is made with the form's input and gives its result through
// formResult() (a std::optional of the form's Result) once it has closed.
template <Form F, typename Dialog> DesktopForms::Opener Typed()
{
    return [](AppContext &ctx, QWidget *parent, FormCall &call) {
        Dialog dlg(ctx, InputOf<F>(ctx, call), parent);
        dlg.exec();
        // An empty formResult, as after cancelling, leaves call.result untouched.
        if (auto result = dlg.formResult())
            call.result = std::move(*result);
    };
}

// A form that works rather than asks: the dialog shows itself, runs its work on the form's input
// and closes; run() gives the result (for a form whose Result is Done, whether the work went
// through).
template <Form F, typename Dialog> DesktopForms::Opener Running()
{
    return [](AppContext &ctx, QWidget *parent, FormCall &call) {
        Dialog dlg(ctx, InputOf<F>(ctx, call), parent);
        auto result = dlg.run();
        // Chosen at compile time from run's return type. A bool maps true to Done and leaves the
        // result unset on false; any other type is stored as it is.
        if constexpr (std::is_same_v<decltype(result), bool>) {
            if (result)
                call.result = Done{};
        } else {
            call.result = std::move(result);
        }
    };
}

// One of the chooser family: filesellect takes its patterns, and the choosers that give a
// result give what was chosen (the others store a setting themselves).
template <Form F> DesktopForms::Opener Chooser()
{
    return [](AppContext &ctx, QWidget *parent, FormCall &call) {
        FilePatterns files;
        // Only filesellect has patterns as input; the other choosers get default FilePatterns.
        if constexpr (F == Form::filesellect)
            files = InputOf<F>(ctx, call);
        ChooserDialog dlg(ctx, F, files, parent);
        // A chooser that was not accepted gives no result.
        if (dlg.exec() != QDialog::Accepted)
            return;
        if constexpr (F == Form::filesellect)
            call.result = dlg.chosen();
        else if constexpr (F == Form::dirsellect)
            call.result = dlg.chosen().value(0);
        else if constexpr (F == Form::hidedirsel2)
            call.result = Done{};
    };
}

} // namespace

DesktopForms::DesktopForms()
{
    // A form missing from this table is neither opened nor reported by has.
    m_table = {
        {Form::dirset, Modal<DirsetDialog>()},
        {Form::hidedirsel, Chooser<Form::hidedirsel>()},
        {Form::logdirsel, Chooser<Form::logdirsel>()},
        {Form::maildirsel, Chooser<Form::maildirsel>()},
        {Form::downloaddirsel, Chooser<Form::downloaddirsel>()},
        {Form::filesellect, Chooser<Form::filesellect>()},
        {Form::dirsellect, Chooser<Form::dirsellect>()},
        {Form::nuvdirsel, Chooser<Form::nuvdirsel>()},
        {Form::hidedirsel2, Chooser<Form::hidedirsel2>()},
        {Form::frmenvironmentinit, Modal<EnvironmentInitDialog>()},
        {Form::hidecntrolsetting, Typed<Form::hidecntrolsetting, HidecntrolsettingDialog>()},
        {Form::junkaicmnt, Typed<Form::junkaicmnt, JunkaicmntDialog>()},
        {Form::junkaisetting, Modal<JunkaisettingDialog>()},
        {Form::envjunkaisetting, Modal<EnvjunkaisettingDialog>()},
        {Form::scheduleshow, Typed<Form::scheduleshow, ScheduleshowDialog>()},
        {Form::starttime, Typed<Form::starttime, StarttimeDialog>()},
        {Form::junkaisleep, Typed<Form::junkaisleep, JunkaisleepDialog>()},
        {Form::frmlibenv, Modal<FrmlibenvDialog>()},
        {Form::frmlibsel, Modal<FrmlibselDialog>()},
        {Form::frmlibtypesel, Typed<Form::frmlibtypesel, FrmlibtypeselDialog>()},
        {Form::libdownlist, Modal<LibdownlistDialog>()},
        {Form::junkaiset, Modal<JunkaisetDialog>()},
        {Form::basenoset, Typed<Form::basenoset, BasenosetDialog>()},
        {Form::forumtoroku, Modal<ForumtorokuDialog>()},
        {Form::forumsetting, Modal<ForumsettingDialog>()},
        {Form::frmjunkai, Modal<FrmjunkaiDialog>()},
        {Form::useridupdt, Modal<UseridupdtDialog>()},
        {Form::useridsel, Typed<Form::useridsel, UseridselDialog>()},
        {Form::useridinsertfrm, Typed<Form::useridinsertfrm, UseridinsertfrmDialog>()},
        {Form::mailhistory, Typed<Form::mailhistory, MailhistoryDialog>()},
        {Form::mailsel, Typed<Form::mailsel, MailselDialog>()},
        {Form::mailshow, Typed<Form::mailshow, MailshowDialog>()},
        {Form::syshistory, Typed<Form::syshistory, SyshistoryDialog>()},
        {Form::syssel, Typed<Form::syssel, SysselDialog>()},
        {Form::sysshow, Typed<Form::sysshow, SysshowDialog>()},
        {Form::sendmailsel, Modal<SendmailselDialog>()},
        {Form::frmsearch, Typed<Form::frmsearch, FrmsearchDialog>()},
        {Form::frmreading, Typed<Form::frmreading, FrmreadingDialog>()},
        {Form::mailmake, Typed<Form::mailmake, MailmakeDialog>()},
        {Form::maileditfrm, Modal<MaileditfrmDialog>()},
        {Form::mailrepl, Typed<Form::mailrepl, MailreplDialog>()},
        {Form::editfilesellect, Modal<EditfilesellectDialog>()},
        {Form::baserepl, Typed<Form::baserepl, BasereplDialog>()},
        {Form::resrepl, Typed<Form::resrepl, ResreplDialog>()},
        {Form::FRMSET, Typed<Form::FRMSET, FrmsetDialog>()},
        {Form::basemake, Modal<BasemakeDialog>()},
        {Form::resmake, Typed<Form::resmake, ResmakeDialog>()},
        {Form::baseselmk, Typed<Form::baseselmk, BaseselmkDialog>()},
        {Form::oldversion, Modal<OldversionDialog>()},
        {Form::frmlogshow, Running<Form::frmlogshow, FrmlogshowDialog>()},
        {Form::frmupdate, Running<Form::frmupdate, FrmupdateDialog>()},
        {Form::frmnewrept, Running<Form::frmnewrept, FrmnewreptDialog>()},
        {Form::FRMSET2, Typed<Form::FRMSET2, Frmset2Dialog>()},
        {Form::hypernotes, Modal<HypernotesDialog>()},
        {Form::basesel,
         [](AppContext &ctx, QWidget *parent, FormCall &call) {
             BaseselDialog dlg(ctx, NoInput{}, parent);
             if (dlg.ready()) // with no base note to offer, only its message shows
                 dlg.exec();
             // The result is read whether or not the dialog was shown.
             if (auto result = dlg.formResult())
                 call.result = *result;
         }},
        {Form::loghistory, Typed<Form::loghistory, LoghistoryDialog>()},
        {Form::frmhistory, Typed<Form::frmhistory, FrmhistoryDialog>()},
        {Form::titlesel, Modal<TitleselDialog>()},
        {Form::responsesel, Modal<ResponseselDialog>()},
        {Form::cmntnote, Modal<CmntnoteDialog>()},
        {Form::cmntshow, Modal<CmntshowDialog>()},
        {Form::cmntnt2, Modal<Cmntnt2Dialog>()},
        {Form::FILESELG, Typed<Form::FILESELG, FileselgDialog>()},
        {Form::envirnmentfrm, Modal<EnvirnmentfrmDialog>()},
        {Form::editenvironment, Modal<EditenvironmentDialog>()},
        {Form::systemenvironment, Modal<SystemenvironmentDialog>()},
        {Form::envcomprof, Modal<EnvcomprofDialog>()},
        {Form::envprof, Modal<EnvprofDialog>()},
        {Form::selfprofedit, Modal<SelfprofeditDialog>()},
        {Form::passwordchg, Modal<PasswordchgDialog>()},
        {Form::profileshow, Typed<Form::profileshow, ProfileshowDialog>()},
        {Form::junkaicont, Running<Form::junkaicont, JunkaicontDialog>()},
        {Form::patrolsummary, Typed<Form::patrolsummary, PatrolsummaryDialog>()},
    };
}

// Defined here, where HelpWindow is a complete type, so unique_ptr can destroy it.
DesktopForms::~DesktopForms() = default;

void DesktopForms::open(AppContext &ctx, Form form, FormCall &call)
{
    const auto it = m_table.constFind(form);
    // An unknown form returns without touching call.
    if (it == m_table.constEnd())
        return;
    // Over the dialog that opened it, else over the program's window.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    // A form is never parented to the help window; it opens as a top-level window instead.
    if (parent == m_help.get())
        parent = nullptr;
    (*it)(ctx, parent, call);
}

bool DesktopForms::has(Form form) const
{
    return m_table.contains(form);
}

void DesktopForms::showHelp(AppContext &ctx, int context)
{
    // Created on the first call and kept for the life of this object; later calls reuse it.
    if (!m_help)
        m_help = std::make_unique<HelpWindow>(ctx);
    m_help->showContext(context);
}

void DesktopForms::closeHelp()
{
    // Closing does not release m_help, so the next showHelp uses the same window.
    if (m_help)
        m_help->close();
}

void DesktopForms::setOpener(Form form, Opener opener)
{
    // An empty opener removes the row, so has then reports the form as absent.
    if (opener)
        m_table.insert(form, std::move(opener));
    else
        m_table.remove(form);
}

} // namespace nuv

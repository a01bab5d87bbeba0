#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "app/app_settings.h"
#include "app/forms.h"
#include "app/forum_ref.h"
#include "app/log_view.h"
#include "app/mail_list.h"
#include "app/session_result.h"
#include "platform/clock.h"
#include "platform/file_watch.h"
#include "platform/prompter.h"
#include "platform/run_lock.h"

namespace nuv
{

class StoreUpdates;

inline const QString kProgramVersion = QStringLiteral("NUV Kirmo ver1.00");

// Thrown where the program ends by its own rules (a refused settings version, an undecodable
// password, a user-ID mismatch at start-up). main() and the headless commands catch it; tests
// expect it.
struct ProgramEnd {
    int status = 1;
};

// The forum the reader and the composers work in (set from the forum choice). Forms hand
// everything else to each other as their typed inputs and results (app/forms.h).
struct DialogValues {
    QString CurrentForumCode;
    QString CurrentForumName;
    void setCurrentForum(const ForumRef &forum)
    {
        CurrentForumCode = forum.code;
        CurrentForumName = forum.name;
    }
};

// What the readers share: the log being read and where in it.
struct ReaderValues {
    QString ReaderLogPath;
    QString ChosenLogFile;
    QString SpeakerFilter;
    int ChosenFileMode = 0;
    // The mails (or notices) of the log being read: built by the mail and notice lists and the
    // sent history, read by the display dialogs.
    MailList ReceivedMailList;
    // The log file split for reading: its base notes and responses, and where the reader is.
    LogView view;
};

// The file and directory choosers: where the next one opens, as a current directory would.
struct ChooserValues {
    QString StartDirectory; // empty: the current directory
};

// The terminal session and the filing of what it captured.
struct SessionValues {
    bool SessionRunning = false; // one at a time
    // The watch on the session marker that the terminal start arms for the wait that follows.
    std::unique_ptr<FileArrivalWatch> markerWatch;
    qint64 TerminalPid = 0; // the terminal started for that wait; 0 when unknown
    // How the last wait ended (the progress window's result).
    WaitResult SessionResult = WaitResult::Finished;

    // The response check's high-water mark (forum code, note number, highest response number
    // and its date): kept for the whole run and shared by every capture filed in it.
    struct ResponseCheckCache {
        QString code;
        int note = 0;
        int response = 0;
        QString date;
    };
    ResponseCheckCache ResponseCheck;
    // The program directory's writer lock while this run holds it (see WriterLock), and how
    // many nested holds share it.
    std::unique_ptr<RunLock> writerLock;
    int writerHolds = 0;
    // Set when a filing step could not be written and was rolled back: the capture waits for the
    // next run.
    bool filingFailed = false;
};

// The run's shared state: the settings and every shared value that forms and operations hand
// to each other. One object per run (or per test), passed by reference; never global.
struct AppContext {
    AppContext(Prompter &p, Clock &c) : prompter(p), clock(c) {}

    Prompter &prompter;
    Clock &clock;

    AppSettings settings; // AppSettings of the settings file

    QString WindowsDir;
    QString ProgramVersion = kProgramVersion;
    int LhaAvailable = 0; // -1 when the archive writer works

    DialogValues dialog;
    ReaderValues reader;
    ChooserValues chooser;
    SessionValues session;

    // Told of every change to the log store (the search index); none when nobody listens.
    StoreUpdates *storeUpdates = nullptr;

    // The forms of this run; none until the desktop program or a test installs its own.
    Forms &forms() const { return m_forms ? *m_forms : m_noForms; }
    void setForms(Forms *forms) { m_forms = forms; }
    // Opens a form that takes and gives no values and returns when it has closed. A form with
    // values is opened with OpenForm<F> below.
    void openForm(Form form)
    {
        FormCall call;
        forms().open(*this, form, call);
    }
    bool hasForm(Form form) const { return forms().has(form); }

    // Ends the program by its own rules.
    [[noreturn]] void endProgram(int status = 1) { throw ProgramEnd{status}; }

private:
    Forms *m_forms = nullptr;
    mutable NoForms m_noForms;
};

// Opens form F with its input and returns its result when it has closed: nothing when it was
// closed without one or the program does not have the form.
template <Form F>
std::optional<typename FormIo<F>::Result> OpenForm(AppContext &ctx,
                                                   typename FormIo<F>::Input input = {})
{
    if (!ctx.hasForm(F))
        return std::nullopt;
    FormCall call{std::move(input), {}};
    ctx.forms().open(ctx, F, call);
    if (auto *result = std::any_cast<typename FormIo<F>::Result>(&call.result))
        return std::move(*result);
    return std::nullopt;
}

} // namespace nuv

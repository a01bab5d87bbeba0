#pragma once

#include <QString>

#include <functional>

#include "app/session_result.h"

namespace nuv
{

struct AppContext;

// The account session's capture in the log directory: the service's answer to each change.
inline const QString kAccountCaptureName = QStringLiteral("ascenv.log");

// What the service made of one change of an account session.
enum class AccountChange {
    NotSent,
    Taken,    // the service says it changed it
    NotTaken, // the service refused it (the reason is its answer)
    Unknown,  // no answer in the capture (a dropped line, no capture)
};
struct AccountAnswers {
    AccountChange password = AccountChange::NotSent;
    AccountChange profile = AccountChange::NotSent;
    QString passwordAnswer; // the service's line, when it refused
    QString profileAnswer;
};
// Reads the capture for the answers to the changes that were sent.
AccountAnswers ReadAccountAnswers(const QString &capturePath, bool passwordSent, bool profileSent);
// The report of the answers, a line per change sent.
QString AccountAnswersText(const AccountAnswers &answers);

// envcomprof "通信環境設定" without its widgets: what to send (the profile, the password) and
// the account session that sends it.
class AccountSession
{
public:
    explicit AccountSession(AppContext &ctx);

    bool sendProfile = false;  // chkprof
    bool sendPassword = false; // chkpassword

    void editProfile();  // swprof: envprof
    void editPassword(); // swpassword: passwordchg

    enum class Outcome {
        Refused,            // a check failed: nothing was started, the dialog stays
        TerminalNotStarted, // the terminal could not be started (or never connected)
        Cancelled,          // the wait was given up
        Sent,               // the session ran
    };
    // SWACCESS "ASCII netに接続(&A)": writes the instruction files, starts the terminal, waits
    // for the session, and tells what the service answered to each change (the date of the
    // last password change moves only when the service took it). A wait given up while the
    // terminal runs offers to end it. The password file is readable by its owner only and is gone
    // from the upload directory afterwards, whatever happened; unless the session ran, env.txt and
    // the profile copies go with it. Every outcome but Refused closes the dialog.
    Outcome access(const std::function<bool()> &cancelled = {});
    // What the service answered, once a session ran (told to the user then).
    AccountAnswers answers;

private:
    bool writeInstructions();

    AppContext &m_ctx;
};

// passwordchg "パスワードの変更".
class PasswordChange
{
public:
    explicit PasswordChange(AppContext &ctx);

    QString userId;      // txtuserid
    bool userIdEditable; // enabled only while no user ID is set
    QString lastChange;  // lbldate
    QString password;    // txtpassword (shown as '*')
    static constexpr int kLength = 8;

    // swok "決定(&S)": the checks in order; on success the user ID is stored and saved, the new
    // password kept in memory for the account session. False (the dialog stays) on a refusal.
    bool confirm();

private:
    AppContext &m_ctx;
};

} // namespace nuv

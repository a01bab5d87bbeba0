/*
 * Runs the account session that sends a new password or profile to the service, and checks a new
 * password before it is kept. AccountSession::access makes every check first, then writes the
 * instruction files to the upload directory, starts the terminal and waits for the session. After
 * a finished session it reads the capture through ReadAccountAnswers and reports the result with
 * AccountAnswersText. A guard object removes the instruction files whenever access returns after
 * its checks. PasswordChange::confirm supplies the password that access sends, and access refuses
 * to send while that password is empty.
 */
#include "profile/account.h"

#include <optional>

#include "app/app_context.h"
#include "app/message.h"
#include "app/settings.h"
#include "app/titles.h"
#include "patrol/session.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "profile/profile_files.h"
#include "profile/profile_messages.h"

namespace nuv
{

namespace
{

// Compares against the ASCII ranges only, so full-width digits and letters, which QChar::isDigit
// and isLetter accept, fail here.
bool IsHalfWidthAlnum(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

// Each change starts as NotSent or Unknown, depending on its flag. A missing or unreadable capture
// returns those values as they stand, so a change that was sent stays Unknown.
AccountAnswers ReadAccountAnswers(const QString &capturePath, bool passwordSent, bool profileSent)
{
    AccountAnswers out;
    out.password = passwordSent ? AccountChange::Unknown : AccountChange::NotSent;
    out.profile = profileSent ? AccountChange::Unknown : AccountChange::NotSent;
    QStringList lines;
    if (!FileExists(capturePath) || !ReadLines(capturePath, lines))
        return out;
    // Each command at the prompt is followed by the service's one-line answer; a line cut
    // before its answer leaves the change unknown.
    auto answerTo = [&](const QString &command) -> std::optional<QString> {
        // Lines are compared after trimming, so spaces around a prompt or an answer in the capture
        // do not hide it.
        const QString prompt = QStringLiteral("ENV>> ") + command;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].trimmed() != prompt)
                continue;
            // Blank lines after a prompt are skipped. With "ENV>> password", "", "パスワードを変更しました"
            // the third line is the answer.
            for (qsizetype k = i + 1; k < lines.size(); ++k) {
                const QString a = lines[k].trimmed();
                // A new prompt before any non-blank line means this command's answer was cut off,
                // and the whole search ends with no answer.
                if (a.startsWith(QStringLiteral("ENV>>")))
                    return std::nullopt;
                if (!a.isEmpty())
                    return a;
            }
        }
        return std::nullopt;
    };
    auto judge = [&](AccountChange &change, QString &text, const QString &command,
                     const QString &taken) {
        // A change that was not sent is never judged. A change with no answer keeps its Unknown
        // value.
        if (change == AccountChange::NotSent)
            return;
        const std::optional<QString> a = answerTo(command);
        if (!a)
            return;
        // The answer is matched on its prefix: any other non-blank line counts as a refusal, and
        // that line is kept as the reason.
        change = a->startsWith(taken) ? AccountChange::Taken : AccountChange::NotTaken;
        if (change == AccountChange::NotTaken)
            text = *a;
    };
    judge(out.password, out.passwordAnswer, QStringLiteral("password"),
          QStringLiteral("パスワードを変更しました"));
    judge(out.profile, out.profileAnswer, QStringLiteral("profile"),
          QStringLiteral("プロフィールを更新しました"));
    return out;
}

// Builds one line per change that was sent, joined by CRLF; with both changes NotSent the result
// is empty. A refusal puts the service's answer on a second line, indented by a full-width space.
QString AccountAnswersText(const AccountAnswers &answers)
{
    QStringList out;
    auto line = [&](AccountChange change, const QString &what, const QString &answer) {
        switch (change) {
        case AccountChange::NotSent:
            return;
        case AccountChange::Taken:
            out << what + QStringLiteral("は、ASCII netが受け付けました。");
            return;
        case AccountChange::NotTaken:
            out << what + QStringLiteral("は、ASCII netが受け付けませんでした。\r\n　") + answer;
            return;
        case AccountChange::Unknown:
            out << what + QStringLiteral("は、ASCII netが受け付けたかどうか確認できませんでした。"
                                         "もう一度送信してください。");
            return;
        }
    };
    line(answers.password, QStringLiteral("パスワードの変更"), answers.passwordAnswer);
    line(answers.profile, QStringLiteral("プロフィールの変更"), answers.profileAnswer);
    return out.join(QStringLiteral("\r\n"));
}

AccountSession::AccountSession(AppContext &ctx) : m_ctx(ctx)
{
}

void AccountSession::editProfile()
{
    m_ctx.openForm(Form::envprof);
}

void AccountSession::editPassword()
{
    m_ctx.openForm(Form::passwordchg);
}

// Stops at the first failed step and leaves the files already written; the guard in access removes
// them. env.txt is written last, after the password file and the profile copies.
bool AccountSession::writeInstructions()
{
    const QString P = m_ctx.settings.programDir;
    const QString U = m_ctx.settings.uploadDir;
    const QString password = JoinPath(U, kPasswordFile);
    if (sendPassword) {
        // Owner-only from its creation: the plain password never sits readable by others.
        AtomicFile f(password);
        f.setPrivate(true);
        if (!f.write(EncodeLines({m_ctx.settings.password})) || !f.commit())
            return false;
    } else {
        // A password file left from an earlier run is removed, so a session that does not send a
        // password sends none.
        RemoveFile(password);
    }
    for (const QString &name : {kOwnProfileFile, kProfileVisibilityFile, kSelfIntroFile}) {
        // Old copies are removed even when the profile is not sent, so stale profile files never
        // go out with this session.
        RemoveFile(JoinPath(U, name));
        if (sendProfile && !CopyFileBytes(JoinPath(P, name), JoinPath(U, name)))
            return false;
    }
    return WriteLines(JoinPath(U, kAccountChangeFile), {kAccountChangeText});
}

// The order matters: all refusals come before the guard exists, and the guard exists before the
// first file is written.
AccountSession::Outcome AccountSession::access(const std::function<bool()> &cancelled)
{
    if (!sendProfile && !sendPassword) {
        Tell(m_ctx, kNothingToSend);
        return Outcome::Refused;
    }
    // Every check comes before the first file is written, so that a refusal leaves no password
    // behind in the upload directory.
    if (sendProfile) {
        const QString P = m_ctx.settings.programDir;
        for (const QString &name : {kOwnProfileFile, kProfileVisibilityFile, kSelfIntroFile}) {
            if (!FileExists(JoinPath(P, name))) {
                Tell(m_ctx, kProfileNotRegistered);
                return Outcome::Refused;
            }
        }
    }
    if (sendPassword && m_ctx.settings.password.isEmpty()) {
        Tell(m_ctx, kNoPasswordToSend);
        return Outcome::Refused;
    }
    if (!CheckSessionDirectories(m_ctx))
        return Outcome::Refused;

    // The instruction files go together unless the session ran: env.txt left alone would turn
    // the next patrol's session into an account session. The password never stays.
    struct RemoveInstructions {
        QString dir;
        bool sent = false;
        ~RemoveInstructions()
        {
            RemoveFile(JoinPath(dir, kPasswordFile));
            if (sent)
                return;
            for (const QString &name :
                 {kAccountChangeFile, kOwnProfileFile, kProfileVisibilityFile, kSelfIntroFile})
                RemoveFile(JoinPath(dir, name));
        }
    } removeInstructions{m_ctx.settings.uploadDir};

    if (!writeInstructions()) {
        Tell(m_ctx, {QStringLiteral("アップロードディレクトリーにファイルを書き込めません。"),
                     Icon::Exclamation, kTitleProblem});
        return Outcome::Refused;
    }
    if (!StartTerminal(m_ctx)) {
        Tell(m_ctx, kTerminalBusy);
        return Outcome::TerminalNotStarted;
    }
    WaitOptions options;
    options.cancelled = cancelled;
    // The terminal's pid is taken before the wait, so the offer to end it names the terminal this
    // call started.
    const qint64 terminal = m_ctx.session.TerminalPid;
    m_ctx.session.SessionRunning = true;
    const WaitResult r = WaitForSession(m_ctx, options);
    m_ctx.session.SessionRunning = false;
    m_ctx.session.SessionResult = r;
    // A terminal that ended during the wait is reported like one that never started, with the same
    // message.
    if (r == WaitResult::TerminalEnded) {
        Tell(m_ctx, kTerminalBusy);
        return Outcome::TerminalNotStarted;
    }
    if (r != WaitResult::Finished) {
        OfferToEndTerminal(m_ctx, terminal);
        return Outcome::Cancelled;
    }
    // From here on the guard removes only the password file; env.txt and the profile copies stay
    // in the upload directory.
    removeInstructions.sent = true;
    const QString capture = JoinPath(m_ctx.settings.logDir, kAccountCaptureName);
    answers = ReadAccountAnswers(capture, sendPassword, sendProfile);
    RemoveFile(capture);
    // The date of the last password change moves only on Taken, never on Unknown.
    if (answers.password == AccountChange::Taken) {
        m_ctx.settings.pastpassword = m_ctx.clock.today();
        SaveSettings(m_ctx);
    }
    // NotSent counts as accepted here: password Taken with profile NotSent gives the Information
    // icon.
    const bool allTaken =
        answers.password != AccountChange::NotTaken && answers.password != AccountChange::Unknown &&
        answers.profile != AccountChange::NotTaken && answers.profile != AccountChange::Unknown;
    Tell(m_ctx, {AccountAnswersText(answers), allTaken ? Icon::Information : Icon::Exclamation,
                 kTitleReport});
    return Outcome::Sent;
}

// Whether the ID may be edited is fixed once, when the dialog's model is built from the stored ID.
PasswordChange::PasswordChange(AppContext &ctx)
    : userId(ctx.settings.userid), userIdEditable(ctx.settings.userid.isEmpty()),
      lastChange(ctx.settings.pastpassword), m_ctx(ctx)
{
}

// The checks run in a fixed order, and the first failure shows its message and returns false. For
// example, "12345678" passes the length and half-width checks but is refused for having no letter.
bool PasswordChange::confirm()
{
    const auto refuse = [&](const Message &m) {
        Tell(m_ctx, m);
        return false;
    };
    if (password.size() != kLength)
        return refuse(kPasswordLength);
    if (userId.size() != kLength)
        return refuse(kUserIdLength);
    // The service does not tell an ID's capitals from its small letters.
    if (password.compare(userId, Qt::CaseInsensitive) == 0)
        return refuse(kPasswordGuessable);
    for (const QChar c : password) {
        if (!IsHalfWidthAlnum(c))
            return refuse(kPasswordHalfWidth);
    }
    // The loop above has already limited the password to ASCII, so this asks only whether every
    // character is 0–9.
    if (std::all_of(password.cbegin(), password.cend(), [](QChar c) { return c.isDigit(); }))
        return refuse(kPasswordNeedsLetter);
    // SaveSettings runs before the new password is assigned, so during this save the settings
    // still hold the old password value.
    m_ctx.settings.userid = userId;
    SaveSettings(m_ctx);
    m_ctx.settings.password = password;
    return true;
}

} // namespace nuv

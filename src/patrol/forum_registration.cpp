/*
 * Registers forums by sending the terminal a plan of "code,capture" lines and then reading back
 * each index capture. ForumRegistration keeps two lists. offered holds either the shipped list or
 * the registered table, as chosen by showShipped or showRegistered. entries is the user's pending
 * list: add and remove edit it, and connect drains it. After the session, each capture is
 * processed, and every forum that the index now shows as registered leaves entries, while the
 * others stay for another try.
 */
#include "patrol/forum_registration.h"

#include <QSet>

#include "app/app_context.h"
#include "app/fatal_error.h"
#include "app/number_text.h"
#include "patrol/index_capture.h"
#include "patrol/patrol_messages.h"
#include "patrol/patrol_plan.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "registry/forum_settings.h"
#include "registry/forum_table.h"

namespace nuv
{

namespace
{

bool IsBlank(QChar c)
{
    // A blank is an ASCII space or U+3000, the ideographic space; tabs are not blanks here.
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}

QString WithoutBlanks(QString text)
{
    text.removeIf(IsBlank);
    return text;
}

// Only leading and trailing blanks are cut; blanks inside the text stay.
QString TrimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && IsBlank(text[from]))
        ++from;
    while (to > from && IsBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

// A code goes into a request line "code,capture" that the terminal script reads: a comma, a
// quote, a blank or a control character would change the line's meaning.
bool UsableCode(const QString &code)
{
    if (code.isEmpty())
        return false;
    for (QChar c : code) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char(',') ||
            c == QLatin1Char('"') || c.isSpace() || IsBlank(c))
            return false;
    }
    return true;
}

} // namespace

QString RegistrationKey(const QString &entry)
{
    // An entry with a parenthesis is keyed by the code inside it. Any other entry is taken as a
    // bare code, with the blanks around it trimmed.
    if (entry.contains(QLatin1Char('(')))
        return ForumCodeOf(entry);
    return TrimBlanks(entry);
}

QList<RegistrationRequest> RegistrationRequests(const QStringList &entries)
{
    QList<RegistrationRequest> requests;
    QSet<qsizetype> taken;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString code = ForumCodeOf(entries[i]);
        // An entry with a code asks for its own index, and one without asks for the next; either
        // moves up past any number already taken. If entry 0 has no code it takes 1, and entry 1
        // with a code, asking for 1, moves on to 2.
        qsizetype n = code.isEmpty() ? i + 1 : i;
        while (taken.contains(n))
            ++n;
        taken.insert(n);
        // When ForumCodeOf finds no code, the entry's key is sent in its place.
        requests.append({code.isEmpty() ? RegistrationKey(entries[i]) : code,
                         QStringLiteral("#") + NumText(n) + QStringLiteral(".ini")});
    }
    return requests;
}

void ForumRegistration::showShipped()
{
    shipped = true;
    offered.clear();
    typed.clear();
    // Only the shipped list lets the user type a forum; the registered view does not.
    typedEnabled = true;
    QList<ForumEntry> list;
    // On failure, offered stays empty after the message.
    if (!ReadShippedForumList(m_ctx, list)) {
        Tell(m_ctx, kNoShippedForumList);
        return;
    }
    for (const ForumEntry &f : std::as_const(list))
        offered << QLatin1Char('(') + f.code + QLatin1Char(')') + f.name;
    SortListItems(offered);
}

void ForumRegistration::showRegistered()
{
    shipped = false;
    offered.clear();
    typed.clear();
    typedEnabled = false;
    ForumTable table;
    if (!table.load(m_ctx))
        return;
    for (const ForumEntry &f : std::as_const(table.rows))
        offered << f.name + QLatin1Char('(') + f.code + QLatin1Char(')');
    SortListItems(offered);
}

void ForumRegistration::pick(int row)
{
    if (row >= 0 && row < offered.size())
        typed = offered[row];
}

int ForumRegistration::add(const QString &text)
{
    // Text made only of blanks is ignored without a message.
    if (WithoutBlanks(text).isEmpty())
        return -1;
    const QString key = RegistrationKey(text);
    if (!UsableCode(key)) {
        Tell(m_ctx, kUnusableForumCode);
        return -1;
    }
    // Duplicates are judged by key, so "(A)name" and a bare "A" count as the same forum.
    for (const QString &entry : std::as_const(entries)) {
        if (RegistrationKey(entry) == key) {
            Tell(m_ctx, kForumListedTwice);
            return -1;
        }
    }
    // A bare code goes in without the blanks around it, as it is sent.
    const QString entry = text.contains(QLatin1Char('(')) ? text : key;
    entries << entry;
    SortListItems(entries);
    // The index is looked up after sorting, so the caller can select the new row where it now
    // sits.
    return static_cast<int>(entries.indexOf(entry));
}

bool ForumRegistration::remove(int row)
{
    if (row < 0 || row >= entries.size()) {
        Tell(m_ctx, kNoRegistrationEntryChosen);
        return false;
    }
    entries.removeAt(row);
    return true;
}

void ForumRegistration::tellCount(int done, int failed)
{
    // The total shown is done plus failed. For example, 3 done and 1 failed reads "4 ... 1".
    m_ctx.prompter.tell(SignedNumberText(done + failed) + QStringLiteral("のフォーラムのうち、") +
                            SignedNumberText(failed) +
                            QStringLiteral("が登録できませんでした。"
                                           "再度ASCII netに接続してください。"),
                        Icon::Exclamation, kTitleNuvExplains);
}

bool ForumRegistration::connect(const WaitOptions &wait, const std::function<void()> &sessionOver)
{
    // over runs once on each path that gets past the empty-list check, after any failure has been
    // settled and before any message of the outcome.
    auto over = [&] {
        if (sessionOver)
            sessionOver();
    };
    if (entries.isEmpty()) {
        Tell(m_ctx, kRegistrationListEmpty);
        return false;
    }
    const QString plan = JoinPath(m_ctx.settings.uploadDir, kIndexPlanFile);
    const QList<RegistrationRequest> requests = RegistrationRequests(entries);
    QStringList lines;
    for (const RegistrationRequest &r : requests) {
        // A capture left by an earlier session must not pass for this session's.
        RemoveFile(JoinPath(m_ctx.settings.logDir, r.capture));
        lines << r.code + QLatin1Char(',') + r.capture;
    }
    QString error;
    if (!WriteLines(plan, lines, &error)) {
        over();
        m_ctx.prompter.tell(kPlanNotWritten + QStringLiteral("\r\n") + error, Icon::Critical,
                            kTitleScream);
        // A plan that was only partly written is removed, so the terminal never reads it.
        RemoveFile(plan);
        return false;
    }
    if (!StartTerminal(m_ctx)) {
        over();
        Tell(m_ctx, kRegistrationTerminalBusy);
        RemoveFile(plan);
        return false;
    }
    // No progress window and no post-session processing: only the index captures count.
    const WaitResult waited = WaitForSession(m_ctx, wait);

    int done = 0;
    int failed = 0;
    for (const RegistrationRequest &r : requests) {
        const QString capture = JoinPath(m_ctx.settings.logDir, r.capture);
        // A wait that did not see the session end may still have a terminal writing: nothing
        // of it is read then.
        if (waited != WaitResult::Finished || !FileExists(capture)) {
            ++failed;
            continue;
        }
        // The capture is processed before being removed; whether the forum registered is then
        // asked of the index, not of the capture.
        ProcessIndexCapture(m_ctx, capture);
        RemoveFile(capture);
        // A capture without the forum's listing (an unknown code) registered nothing: the forum
        // stays in the list for another try.
        if (!IsForumRegistered(m_ctx, r.code)) {
            ++failed;
            continue;
        }
        ++done;
        // Only the first entry with a matching key is removed; add refuses a second entry with the
        // same key.
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (RegistrationKey(entries[i]) == r.code) {
                entries.removeAt(i);
                break;
            }
        }
    }
    // The plan is removed whatever the outcome of each request.
    RemoveFile(plan);
    over();
    if (failed > 0) {
        tellCount(done, failed);
        return false;
    }
    Tell(m_ctx, kRegistrationDone);
    // The base-note choice opens only when every request registered.
    m_ctx.openForm(Form::junkaisetting);
    return true;
}

} // namespace nuv

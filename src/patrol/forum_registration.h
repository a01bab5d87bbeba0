#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "patrol/session.h"

namespace nuv
{

struct AppContext;

// One index request of a registration session: the forum's code and the capture, in the log
// directory, that its base-note index is to arrive in.
struct RegistrationRequest {
    QString code;
    QString capture; // "#" + number + ".ini"
};

// The key a registration list compares its entries by: the code in parentheses when the text
// holds a "(", otherwise the text itself without surrounding blanks (half- or full-width).
QString RegistrationKey(const QString &entry);

// The index requests of a registration list, in list order: an entry with a code in
// parentheses gets the number of its position (from 0), a bare code its position + 1; a number
// an earlier entry already took moves on to the next free one, so that no two entries of one
// session share a capture.
QList<RegistrationRequest> RegistrationRequests(const QStringList &entries);

// forumtoroku "フォーラムの登録" without its window: the forums offered (the shipped forum list
// or the registered forums), the registration list, and the registration session that fetches
// each listed forum's base-note index through the terminal and registers every forum whose
// index arrived.
class ForumRegistration
{
public:
    explicit ForumRegistration(AppContext &ctx) : m_ctx(ctx) {}

    // Opening: optnew, the shipped list.
    void open() { showShipped(); }

    bool shipped = true; // optnew (true) or optold
    QStringList offered; // newfrmlist, sorted
    QString typed;       // txtnewfrmname
    bool typedEnabled = true;
    QStringList entries; // frmList, sorted

    // optnew: the shipped list frmlist.txt as "(" + code + ")" + name; a missing list is told,
    // and codes can still be typed.
    void showShipped();
    // optold: the registered forums as name + "(" + code + ")"; the text box is disabled.
    void showRegistered();
    // A click on an offered forum copies it into the text box.
    void pick(int row);
    // swinsert "登録リストに追加(&I)" with the text box's text: its index in the list, or -1 when
    // nothing was added (blank, a forum listed already, a code no forum can have).
    int add(const QString &text);
    // swdelete "登録リストから削除(&D)" with the selected row (-1: none).
    bool remove(int row);

    // swend "ASCII netに接続(&A)": the registration session. True when every forum was registered
    // and the schedule dialog junkaisetting has been shown: the dialog closes. False keeps it
    // open, with the forums that were not registered still in the list. `sessionOver` is told
    // when the terminal is done with (the window puts its busy pointer away then).
    bool connect(const WaitOptions &wait = {}, const std::function<void()> &sessionOver = {});

private:
    void tellCount(int done, int failed);

    AppContext &m_ctx;
};

} // namespace nuv

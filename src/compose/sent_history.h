#pragma once

#include <QList>
#include <QString>

#include "compose/mail_queue.h"

namespace nuv
{

struct AppContext;

// The words of a mail's status in the sent history: "無該当", "未送信", "送信済", "受領済", or
// "不明" for a word that is none of the four (upper case read too).
QString SentMailStatusText(const QString &status);

// One row of the sent history's grid.
struct SentMailRow {
    QString date;       // 送信日, as the record holds it
    QString recipients; // ﾕｰｻﾞｰID
    QString handle;     // ハンドル: the first ID of the user-ID table found in the recipients
    QString title;      // タイトル
    QString status;     // 状況, as shown
    QString check;      // 確認: whether it came back from the service (empty: not followed)
};

// sendmailsel "送信電子メールの選択": the mail of email.dat whose text is still there, in
// file order, optionally without the mail its recipient has read ("未受領").
class SentMailHistory
{
public:
    explicit SentMailHistory(AppContext &ctx);

    // Reads email.dat (messages for a missing or empty log) and fills the rows.
    void load();
    // 未受領(&R): the filter on or off, and the rows again.
    void toggleFilter();
    bool unreadOnly = false;

    QList<SentMailRow> rows; // grdmaillist
    int selected = -1;       // the first row after a fill; -1 with none

    // 指定(&S) or a double click (-1: none selected): with none, the message and false;
    // otherwise the mail display opens on the row, with the listed mail before and after it.
    bool open(int index);

private:
    void fill();

    AppContext &m_ctx;
    QList<MailRecord> m_records;
};

} // namespace nuv

// The sent history without its window: the rows of email.dat, the 未受領 filter and opening a
// row in the mail display.
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "compose/sent_history.h"
#include "platform/paths.h"
#include "registry/user_id_table.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

struct HistoryEnv : TestEnv {
    QString pd(const QString &name) const { return JoinPath(programDir(), name); }
    void text(const char *file, const QStringList &lines) const
    {
        WriteAll(pd(QStringLiteral("comment/") + QLatin1String(file)), AnsiLines(lines));
    }
};

// Flattens each row into date|recipients|handle|title|status, so one list comparison checks all
// five columns of every row and also their order.
QStringList Shown(const SentMailHistory &h)
{
    QStringList out;
    for (const SentMailRow &r : h.rows)
        out << r.date + QLatin1Char('|') + r.recipients + QLatin1Char('|') + r.handle +
                   QLatin1Char('|') + r.title + QLatin1Char('|') + r.status;
    return out;
}

} // namespace

// Only the exact lower-case or all upper-case spellings are recognised: the mixed-case "Rcv" and
// the empty word both fall through to 不明, while "none" has its own text, 無該当.
TEST(SentHistory, StatusWords)
{
    const struct {
        const char *word, *shown;
    } cases[] = {{"none", "無該当"}, {"nosend", "未送信"}, {"NOSEND", "未送信"},
                 {"send", "送信済"}, {"SEND", "送信済"},   {"rcv", "受領済"},
                 {"RCV", "受領済"},  {"Rcv", "不明"},      {"", "不明"}};
    // The word is streamed into the failure message so that a failing case names itself.
    for (const auto &c : cases)
        EXPECT_EQ(SentMailStatusText(QLatin1String(c.word)), S(c.shown)) << c.word;
}

TEST(SentHistory, RowsFilterAndOpening)
{
    HistoryEnv env;
    // net00002 is added before net00001, so it comes first in the table; that order, not the order
    // inside the recipients field, picks ひろし for the two-recipient row.
    AddUserId(env.ctx, QStringLiteral("net00002"), S("ひろし"), QStringLiteral("none"));
    AddUserId(env.ctx, QStringLiteral("net00001"), S("さくら"), QStringLiteral("none"));
    // Each row holds recipients (space-terminated IDs), the mail text file, title, status word and
    // date; net00009 is in no table entry and "odd" is no known status word.
    WriteAll(env.pd(QStringLiteral("email.dat")),
             AnsiLines({S("\"net00001 \",\"mail1.txt\",\"一\",\"rcv\",\"2026-12-01\""),
                        S("\"net00001 net00002 \",\"mail2.txt\",\"二\",\"send\",\"2026-12-02\""),
                        S("\"net00009 \",\"mail3.txt\",\"三\",\"nosend\",\"2026-12-03\""),
                        S("\"net00001 \",\"gone.txt\",\"消\",\"send\",\"2026-12-04\""),
                        S("\"net00002 \",\"mail5.txt\",\"五\",\"odd\",\"2026-12-05\"")}));
    // Mail texts are looked up under comment/ in the program directory; gone.txt is never written
    // there, which is why its row is dropped.
    env.text("mail1.txt", {S("一通目")});
    env.text("mail2.txt", {S("二通目"), S("二行目")});
    env.text("mail3.txt", {S("三通目")});
    env.text("mail5.txt", {S("五通目")});
    // The handler records what the reader's list holds at the moment the mail display opens:
    // position/count, then the subject and trimmed body of the current mail.
    FormRecorder forms(env.ctx);
    QStringList shownMail;
    forms.on(Form::mailshow, [&](AppContext &ctx) {
        const MailList &l = ctx.reader.ReceivedMailList;
        shownMail << QString::number(l.current) + QLatin1Char('/') + QString::number(l.count()) +
                         QLatin1Char('|') + l.at(l.current).subject + QLatin1Char('|') +
                         l.at(l.current).body.trimmed();
    });

    SentMailHistory history(env.ctx);
    history.load();
    // The mail whose text was deleted is not listed; a mail to two users shows the handle of
    // the one that comes first in the user-ID table.
    EXPECT_EQ(Shown(history), (QStringList{S("2026-12-01|net00001 |さくら|一|受領済"),
                                           S("2026-12-02|net00001 net00002 |ひろし|二|送信済"),
                                           S("2026-12-03|net00009 |該当なし|三|未送信"),
                                           S("2026-12-05|net00002 |ひろし|五|不明")}));
    // Loading rows selects the first one and shows no message when at least one row is valid.
    EXPECT_EQ(history.selected, 0);
    EXPECT_TRUE(env.prompter.records.isEmpty());

    // An index of -1 fails with the "no mail selected" message and never opens the display, so
    // shownMail stays empty until the next call.
    EXPECT_FALSE(history.open(-1));
    EXPECT_EQ(env.prompter.texts(), QStringList{S("メールが選択されていません。")});
    // Row 1 is the second row; the list shows its position as 2 of 4, and the body is the two
    // lines of mail2.txt joined by CRLF.
    ASSERT_TRUE(history.open(1));
    EXPECT_EQ(shownMail, QStringList{S("2/4|二|二通目\r\n二行目")});

    // The filter drops the row whose status is 受領済, leaving three; the reader's list is rebuilt
    // with it, so its count follows the rows.
    history.toggleFilter();
    EXPECT_TRUE(history.unreadOnly);
    EXPECT_EQ(history.rows.size(), 3);
    EXPECT_EQ(history.rows.first().title, S("二"));
    EXPECT_EQ(env.ctx.reader.ReceivedMailList.count(), 3);
    // Toggling again brings back all four rows.
    history.toggleFilter();
    EXPECT_EQ(history.rows.size(), 4);
}

TEST(SentHistory, MissingEmptyAndNothingValid)
{
    // Covers a missing email.dat, an empty one (two messages in turn) and one whose only row names
    // a text that does not exist.
    const struct {
        const char *log; // nullptr: no email.dat
        QStringList messages;
    } cases[] = {
        {nullptr, {S("電子メール送信履歴が有りません。")}},
        {"",
         {S("ログファイルにASCII netと思えるメール内容がありませんでした。"),
          S("有効な送信電子メール履歴がありません。")}},
        {"\"net00001 \",\"none.txt\",\"x\",\"send\",\"2026-12-01\"\r\n",
         {S("有効な送信電子メール履歴がありません。")}},
    };
    for (const auto &c : cases) {
        HistoryEnv env;
        if (c.log)
            WriteAll(env.pd(QStringLiteral("email.dat")), QByteArray(c.log));
        SentMailHistory history(env.ctx);
        history.load();
        EXPECT_TRUE(history.rows.isEmpty());
        // With no rows nothing is selected, so selected is -1 rather than 0.
        EXPECT_EQ(history.selected, -1);
        EXPECT_EQ(env.prompter.texts(), c.messages) << (c.log ? c.log : "(missing)");
    }
}

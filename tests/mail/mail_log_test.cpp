/*
 * Tests how captured mail and notice logs are filed into monthly files and read back into lists.
 * SplitMailLog and SplitInfoLog append a capture from the log directory to a per-month file chosen
 * by the clock; MonthList offers those files in time order and ChooseMonthFile sets the reader's
 * path. BuildReceivedMailList and BuildNoticeList then fill the reader's list, which ChooseMail,
 * the previous and next checks and MailReplyRequest read. Header recognition and sender parsing
 * are checked on their own, and messages are compared by their text in the test prompter.
 */
#include <gtest/gtest.h>

#include "support/print_qstring.h"

#include "app/app_context.h"
#include "app/century.h"
#include "mail/info_log.h"
#include "mail/mail_log.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

struct MailEnv : TestEnv {
    // A line limit high enough that the fixtures are read whole; the over-length test lowers it to
    // 30 to draw the warning.
    MailEnv() { ctx.settings.logmaxline = 20000; }
    QString pd(const QString &name) const { return JoinPath(programDir(), name); }
    QString capture(const QString &name) const { return JoinPath(ctx.settings.logDir, name); }
};

// Each line is preceded by CRLF, so {"a", "b"} gives "\r\na\r\nb"; bodies are expected in this
// form.
QString crlfJoined(const QStringList &lines)
{
    QString s;
    for (const QString &l : lines)
        s += QStringLiteral("\r\n") + l;
    return s;
}

QString padded(const QString &s)
{
    // Bodies are kept at the fixed length kMailBodyLength, filled with spaces.
    return s + QString(kMailBodyLength - s.size(), QLatin1Char(' '));
}

} // namespace

TEST(MailHeader, Recognition)
{
    const struct {
        const char *l1, *l2, *l3;
        bool header;
    } cases[] = {
        {"From: A", "To: B", "", true},           {"To: B", "Subject: x", "From: A", true},
        {"From: A", "Subject: x", "To: B", true}, {"To: B", "From: A", "Subject: x", false},
        {"from: A", "to: B", "", false}, // case as written
        {"From: A", "Date: x", "To: B", false},   {"", "", "From: A", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsMailHeader(QLatin1String(c.l1), QLatin1String(c.l2), QLatin1String(c.l3)),
                  c.header)
            << c.l1 << " / " << c.l2 << " / " << c.l3;

    // In the parenthesis form the ID precedes the name given inside; in the angle form the ID is
    // the bracketed address and the name the text before it.
    const struct {
        const char *line, *id, *name;
    } senders[] = {
        {"From: ABC12345 (Taro)", "ABC12345", "Taro"},
        {"From: Taro Yamada <taro@example.jp>", "taro@example.jp", "Taro Yamada"},
        {"From: A", "", ""},         // at most 6 characters after "From:" starts
        {"From:<abc>", "abc", ""},   // "<" within the first 7 characters: no name
        {"From: Taro >x< ", "", ""}, // ">" before "<": no ID
        {"From: ABC12345 ()", "ABC12345", ""},
    };
    for (const auto &s : senders) {
        EXPECT_EQ(MailSenderId(QLatin1String(s.line)), QLatin1String(s.id)) << s.line;
        EXPECT_EQ(MailSenderName(QLatin1String(s.line)), QLatin1String(s.name)) << s.line;
    }
    // The subject keeps the space after the colon; a line without Subject: gives an empty string.
    EXPECT_EQ(MailSubjectOf(QStringLiteral("Subject: hello")), QStringLiteral(" hello"));
    EXPECT_EQ(MailSubjectOf(QStringLiteral("Title: hello")), QString());
    // A notice header needs Bytes: on its second line.
    EXPECT_TRUE(IsInfoHeader(QStringLiteral("Title: x"), QStringLiteral("Bytes: 1 Date: 2")));
    EXPECT_FALSE(IsInfoHeader(QStringLiteral("Title: x"), QStringLiteral("Date: 2")));
    EXPECT_EQ(InfoTitleOf(QStringLiteral("Title: Maintenance")), QStringLiteral(" Maintenance"));
}

TEST(MailFiling, CaptureIsAppendedByteForByte)
{
    MailEnv env;
    // The clock picks the month: March 1997 gives mail/%97-03.log.
    env.clock.set(QDateTime(QDate(1997, 3, 30), QTime(9, 0, 0)));
    const QByteArray capture = ReadAll(DataPath(QStringLiteral("mail/three_mails.log")));
    WriteAll(env.capture(QStringLiteral("ascmail.log")), capture);
    const QString monthly = env.pd(QStringLiteral("mail/%97-03.log"));
    WriteAll(monthly, QByteArrayLiteral("earlier\r\n"));

    // The capture follows the earlier content unchanged, with no message.
    EXPECT_EQ(SplitMailLog(env.ctx), FileOutcome::Filed);
    // The capture lacks a last line end; it gets one so that the next capture starts afresh.
    EXPECT_EQ(ReadAll(monthly),
              QByteArrayLiteral("earlier\r\n") + capture + QByteArrayLiteral("\r\n"));
    EXPECT_TRUE(env.prompter.records.isEmpty());
    EXPECT_EQ(ReadAll(env.capture(QStringLiteral("ascmail.log"))), capture)
        << "the capture is left to its caller";

    // A capture without mail is stored too, and reported.
    WriteAll(env.capture(QStringLiteral("ascmail.log")), QByteArrayLiteral("no mail today\n"));
    EXPECT_EQ(SplitMailLog(env.ctx), FileOutcome::FiledEmpty);
    // This capture follows directly after the CRLF added to the earlier one.
    EXPECT_TRUE(ReadAll(monthly).endsWith(QByteArrayLiteral("#\r\nno mail today\n")));
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text, QStringLiteral("電子メールが０件です。"));
    // One message, with no icon, reports that there is no mail.
    EXPECT_EQ(env.prompter.records[0].icon, Icon::None);
}

TEST(MailFiling, UnstorableCaptureIsReported)
{
    MailEnv env;
    WriteAll(env.capture(QStringLiteral("ascmail.log")), QByteArrayLiteral("From: A\nTo: B\n"));
    // A file where the mail directory should be: nothing can be stored.
    WriteAll(env.pd(QStringLiteral("mail")), QByteArrayLiteral("x"));
    // Nothing is stored, the capture is left as it was, and one critical message is shown.
    EXPECT_EQ(SplitMailLog(env.ctx), FileOutcome::NotStored);
    EXPECT_EQ(ReadAll(env.capture(QStringLiteral("ascmail.log"))),
              QByteArrayLiteral("From: A\nTo: B\n"));
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].icon, Icon::Critical);
}

TEST(MailReading, ListOfThreeMails)
{
    MailEnv env;
    env.ctx.reader.ReaderLogPath = DataPath(QStringLiteral("mail/three_mails.log"));
    BuildReceivedMailList(env.ctx);
    const MailList &list = env.ctx.reader.ReceivedMailList;
    // Entries are counted and read from 1.
    ASSERT_EQ(list.count(), 3);
    // Each item is the sender ID, the name in parentheses, one space, then the subject with its
    // own leading space.
    EXPECT_EQ(MailListItems(list),
              (QStringList{QStringLiteral("ABC12345(Taro)  hello"),
                           QStringLiteral("hanako@example.jp(Hanako Yamada)  second"),
                           QStringLiteral("in text()  third?")}));
    const QString noise = DecodeAnsi(QByteArrayLiteral("\x80\xff noise \x81"));
    // Each body starts with the line just before its From: line, an empty line here, and runs to
    // the line before the next mail's start.
    EXPECT_EQ(list.at(1).body,
              padded(crlfJoined({QString(), QStringLiteral("From: ABC12345 (Taro)"),
                                 QStringLiteral("To: MYID0001"), QStringLiteral("Subject: hello"),
                                 QStringLiteral("Date: 97/03/30"), QString(),
                                 QStringLiteral("Hi there. こんにちは")})));
    // The second mail's leading line is the DecodeAnsi result of raw bytes; its body ends at
    // Subject: because the following body2 line belongs to the third mail.
    EXPECT_EQ(
        list.at(2).body,
        padded(crlfJoined({noise, QStringLiteral("From: Hanako Yamada <hanako@example.jp>"),
                           QStringLiteral("To: MYID0001"), QStringLiteral("Subject: second")})));
    // The last line of the file belongs to no mail.
    EXPECT_EQ(list.at(3).body,
              padded(crlfJoined({QStringLiteral("body2"), QStringLiteral("line with From: in text"),
                                 QStringLiteral("To: also here"), QStringLiteral("Subject: third?"),
                                 QStringLiteral("last body")})));
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST(MailReading, OverLengthAndMissingFiles)
{
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        MailEnv env;
        env.ctx.settings.logmaxline = 30;
        env.prompter.queueAnswer(answer);
        env.ctx.reader.ReaderLogPath = DataPath(QStringLiteral("mail/three_mails.log"));
        BuildReceivedMailList(env.ctx);
        // With the limit at 30 the user is asked once; Yes keeps three mails, No keeps one.
        ASSERT_EQ(env.prompter.records.size(), 1) << "asked once per build";
        EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVの警告"));
        const MailList &list = env.ctx.reader.ReceivedMailList;
        EXPECT_EQ(list.count(), answer == Answer::Yes ? 3 : 1);
        for (const MailEntry &e : list.entries)
            EXPECT_EQ(e.body.size(), kMailBodyLength);
        // The first body stops after its To: line and the rest is spaces.
        EXPECT_TRUE(list.at(1).body.startsWith(
            crlfJoined({QString(), QStringLiteral("From: ABC12345 (Taro)"),
                        QStringLiteral("To: MYID0001")}) +
            QLatin1Char(' ')));
    }
    // A body longer than 4096 characters is cut.
    MailEnv env;
    QStringList lines{QStringLiteral("From: ABC12345 (Taro)"), QStringLiteral("To: X"),
                      QStringLiteral("Subject: long")};
    // 100 lines of 60 x characters reach far past the body length, so the cut falls inside them.
    for (int i = 0; i < 100; ++i)
        lines.append(QString(60, QLatin1Char('x')));
    lines.append(QStringLiteral("#"));
    WriteAll(env.pd(QStringLiteral("long.log")), AnsiLines(lines));
    env.ctx.reader.ReaderLogPath = env.pd(QStringLiteral("long.log"));
    BuildReceivedMailList(env.ctx);
    ASSERT_EQ(env.ctx.reader.ReceivedMailList.count(), 1);
    EXPECT_EQ(env.ctx.reader.ReceivedMailList.at(1).body.size(), kMailBodyLength);
    EXPECT_TRUE(env.ctx.reader.ReceivedMailList.at(1).body.endsWith(QLatin1Char('x')));

    // A missing file and a file without mail each give one message and leave an empty list.
    env.ctx.reader.ReaderLogPath = env.pd(QStringLiteral("missing.log"));
    BuildReceivedMailList(env.ctx);
    WriteAll(env.pd(QStringLiteral("plain.log")), QByteArrayLiteral("nothing\r\n"));
    env.ctx.reader.ReaderLogPath = env.pd(QStringLiteral("plain.log"));
    BuildReceivedMailList(env.ctx);
    EXPECT_EQ(env.prompter.texts(),
              (QStringList{QStringLiteral("電子メールが存在していません。"),
                           QStringLiteral(
                               "ログファイルにASCII netと思えるメール内容がありませんでした。")}));
    EXPECT_EQ(env.ctx.reader.ReceivedMailList.count(), 0);
}

TEST(MonthList, TimeOrderWithCenturies)
{
    const struct {
        int yy, full;
    } years[] = {{80, 1980}, {97, 1997}, {99, 1999},  {0, 2000},
                 {26, 2026}, {79, 2079}, {1997, 1997}};
    // Two-digit years 80 to 99 fall in the 1900s and 0 to 79 in the 2000s; a four-digit year is
    // kept.
    for (const auto &y : years)
        EXPECT_EQ(FullYear(y.yy), y.full) << y.yy;
    // Keys follow the full year, so 99/12 comes before 00/01; a name that is not four digits gives
    // -1.
    EXPECT_LT(YearMonthKeyOf(u"9912"), YearMonthKeyOf(u"0001"));
    EXPECT_EQ(YearMonthKeyOf(u"97-3"), -1);

    MailEnv env;
    const QString dir = env.pd(QStringLiteral("mail"));
    // No directory yet, so no months.
    EXPECT_TRUE(MonthList(dir, QStringLiteral("ascmail.log")).isEmpty());
    // A name in capitals is a month too, and the entry leads back to that very file.
    for (const char *name :
         {"%97-03.LOG", "%26-12.log", "%97-02.log", "%00-01.log", "%x.log", "ascmail.log"})
        WriteAll(JoinPath(dir, QLatin1String(name)), QByteArray());
    auto in = [&](const char *name) { return JoinPath(dir, QLatin1String(name)); };
    // %x.log is not a month and is left out; the latest capture comes last with its own label,
    // after the months in full-year order.
    const QList<MonthEntry> months = MonthList(dir, QStringLiteral("ascmail.log"));
    EXPECT_EQ(months,
              (QList<MonthEntry>{{QStringLiteral("97年02月"), in("%97-02.log")},
                                 {QStringLiteral("97年03月"), in("%97-03.LOG")},
                                 {QStringLiteral("00年01月"), in("%00-01.log")},
                                 {QStringLiteral("26年12月"), in("%26-12.log")},
                                 {QStringLiteral("最新のアクセス結果"), in("ascmail.log")}}));
    // Choosing an entry sets the reader's path to its file; an empty path is refused with a
    // message.
    ASSERT_TRUE(ChooseMonthFile(env.ctx, months.last().path));
    EXPECT_EQ(env.ctx.reader.ReaderLogPath, JoinPath(dir, QStringLiteral("ascmail.log")));
    EXPECT_FALSE(ChooseMonthFile(env.ctx, QString()));
    EXPECT_EQ(env.prompter.texts(), QStringList{QStringLiteral("何か履歴を選択して下さい。")});
}

TEST(Notices, FilingAndList)
{
    MailEnv env;
    // January 2000 files into sysinfo/%00-01.log.
    env.clock.set(QDateTime(QDate(2000, 1, 1), QTime(9, 0, 0)));
    const QByteArray capture = ReadAll(DataPath(QStringLiteral("mail/notices.log")));
    WriteAll(env.capture(QStringLiteral("ascinfo.log")), capture);
    EXPECT_EQ(SplitInfoLog(env.ctx), FileOutcome::Filed);
    const QString monthly = env.pd(QStringLiteral("sysinfo/%00-01.log"));
    // The notice capture is appended as it is.
    EXPECT_EQ(ReadAll(monthly), capture);

    env.ctx.reader.ReaderLogPath = monthly;
    BuildNoticeList(env.ctx);
    const MailList &list = env.ctx.reader.ReceivedMailList;
    ASSERT_EQ(list.count(), 1) << "a Title: line followed by Date: without Bytes: starts nothing";
    EXPECT_EQ(NoticeListItems(list), QStringList{QStringLiteral(" Maintenance")});
    // Notices have no sender, so the ID is empty.
    EXPECT_EQ(list.at(1).senderId, QString());
    // The second Title: without Bytes: stays inside the first notice's body.
    EXPECT_EQ(
        list.at(1).body,
        padded(crlfJoined({QStringLiteral("Title: Maintenance"),
                           QStringLiteral("Bytes: 120  Date: 97/03/30"), QStringLiteral("text1"),
                           QStringLiteral("text2"), QStringLiteral("Title: Only date"),
                           QStringLiteral("Date: 97/03/31"), QStringLiteral("text3")})));
    EXPECT_TRUE(env.prompter.records.isEmpty());

    WriteAll(env.capture(QStringLiteral("ascinfo.log")),
             QByteArrayLiteral("Title: x\r\nDate: y\r\n"));
    // A Title: with only a Date: counts as no notice: FiledEmpty, yet it is appended.
    EXPECT_EQ(SplitInfoLog(env.ctx), FileOutcome::FiledEmpty);
    EXPECT_EQ(ReadAll(monthly), capture + QByteArrayLiteral("Title: x\r\nDate: y\r\n"));
    env.ctx.reader.ReaderLogPath = env.pd(QStringLiteral("sysinfo/none.log"));
    BuildNoticeList(env.ctx);
    // One message for the empty filing and one for the missing file.
    EXPECT_EQ(env.prompter.texts(),
              (QStringList{QStringLiteral("インフォメーションが０件です。"),
                           QStringLiteral("インフォメーションが存在していません。")}));
}

TEST(MailReading, ChoosingAndReplying)
{
    MailEnv env;
    env.ctx.reader.ReaderLogPath = DataPath(QStringLiteral("mail/three_mails.log"));
    BuildReceivedMailList(env.ctx);
    MailList &list = env.ctx.reader.ReceivedMailList;
    // -1 means no mail is chosen.
    EXPECT_FALSE(ChooseMail(env.ctx, -1));
    EXPECT_EQ(env.prompter.texts(), QStringList{QStringLiteral("メールが選択されていません。")});
    ASSERT_TRUE(ChooseMail(env.ctx, 0));
    // Row 0 selects the first mail, which has a next but no previous one.
    EXPECT_FALSE(HasPreviousMail(list));
    EXPECT_TRUE(HasNextMail(list));
    list.current = 2;
    EXPECT_TRUE(HasPreviousMail(list) && HasNextMail(list));
    list.current = 3;
    EXPECT_FALSE(HasNextMail(list));
    list.current = 1;
    const std::optional<MailRequest> reply = MailReplyRequest(env.ctx);
    ASSERT_TRUE(reply);
    // The reply title is "Re: " plus the subject without its leading space, addressed to the
    // sender's ID and name.
    EXPECT_EQ(reply->title, QStringLiteral("Re: hello"));
    EXPECT_EQ(reply->recipients, QStringLiteral("ABC12345"));
    EXPECT_EQ(reply->recipientName, QStringLiteral("Taro"));
    EXPECT_EQ(reply->quote, list.at(1).body); // offered to quote
    EXPECT_FALSE(reply->quote.isEmpty());
    list.current = 0;
    // current 0 is no mail, so there is no reply.
    EXPECT_FALSE(MailReplyRequest(env.ctx));
}

#include <gtest/gtest.h>

#include "support/print_qstring.h"

#include "compose/text_formatter.h"

using namespace nuv;

namespace
{

QString rep(const QString &s, int n)
{
    return s.repeated(n);
}

} // namespace

TEST(TextFormatter, BreaksAtTheColumnLimit)
{
    const QString a = QStringLiteral("a");
    const QString wide = QStringLiteral("あ");
    const QString kana = QStringLiteral("ｱ"); // half-width katakana: one byte, one column
    const QString nl = QStringLiteral("\r\n");
    const struct {
        QString in;
        int limit;
        QString out;
    } cases[] = {
        {rep(a, 50), 40, rep(a, 40) + nl + rep(a, 10) + nl},
        {rep(wide, 25), 40, rep(wide, 20) + nl + rep(wide, 5) + nl},
        // The full-width character that arrives one column below the limit makes 41 columns.
        {a + rep(wide, 25), 40, a + rep(wide, 20) + nl + rep(wide, 5) + nl},
        {rep(a, 40), 40, rep(a, 40) + nl},
        {rep(kana, 45), 40, rep(kana, 40) + nl + rep(kana, 5) + nl},
        {QStringLiteral("p1\r\n\r\n\r\np2\n\np3"), 40, QStringLiteral("p1\r\np2\r\np3\r\n")},
        {QStringLiteral("\r\n\r\n\n"), 40, QString()},
        {QString(), 40, QString()},
        {QStringLiteral("abc"), 40, QStringLiteral("abc\r\n")},
        {rep(a, 20) + nl + rep(wide, 11), 20, rep(a, 20) + nl + rep(wide, 10) + nl + wide + nl},
        // A byte that is no character of the code page counts one column.
        {QString(QChar(0xF781)) + rep(wide, 2), 4, QString(QChar(0xF781)) + rep(wide, 2) + nl},
    };
    for (const auto &c : cases) {
        const QString once = ReflowText(c.in, c.limit);
        EXPECT_EQ(once, c.out) << c.in.toStdString();
        EXPECT_EQ(ReflowText(once, c.limit), once)
            << "reflowing again changes " << c.in.toStdString();
    }
}

TEST(TextFormatter, QuotesEveryLineWithinTheWidth)
{
    const QString a = QStringLiteral("a");
    const QString wide = QStringLiteral("あ");
    const QString nl = QStringLiteral("\r\n");
    const struct {
        QString in;
        int limit;
        QString out;
    } cases[] = {
        {QStringLiteral("one\r\ntwo\r\n"), 40, QStringLiteral("> one\r\n> two\r\n")},
        // Paragraph breaks stay, as ">"; empty lines at the end go.
        {QStringLiteral("p1\n\np2\n\n\n"), 40, QStringLiteral("> p1\r\n>\r\n> p2\r\n")},
        // A quoted line is never wider than the limit, "> " included, also for two-column
        // characters, which are not split across the limit.
        {rep(a, 30), 20,
         QStringLiteral("> ") + rep(a, 18) + nl + QStringLiteral("> ") + rep(a, 12) + nl},
        {rep(wide, 10), 20,
         QStringLiteral("> ") + rep(wide, 9) + nl + QStringLiteral("> ") + wide + nl},
        // A limit narrower than the mark still moves on, a character a line.
        {QStringLiteral("ab"), 1, QStringLiteral("> a\r\n> b\r\n")},
        {QString(), 40, QString()},
    };
    for (const auto &c : cases) {
        const QString quoted = QuoteText(c.in, c.limit);
        EXPECT_EQ(quoted, c.out) << c.in.toStdString();
        // The formatter leaves a quote as it is (the lines fit).
        if (c.limit >= 3 && !c.in.contains(QStringLiteral("\n\n"))) {
            EXPECT_EQ(ReflowText(quoted, c.limit), quoted) << c.in.toStdString();
        }
    }
}

/*
 * Unit tests of small text and number helpers, of the lookup of a terminal variable, and of the
 * file patterns offered for logs.
 */
#include <gtest/gtest.h>

#include "app/chooser_forms.h"
#include "app/number_text.h"
#include "app/terminal_variables.h"
#include "app/text_cleanup.h"
#include "support/test_support.h"

using namespace nuv;
using nuv::test::TestEnv;

TEST(Helpers, TextAndNumberHelpers)
{
    EXPECT_EQ(NumText(0), QStringLiteral("0"));
    EXPECT_EQ(NumText(10), QStringLiteral("10"));
    EXPECT_EQ(NumText(2024), QStringLiteral("2024"));
    // A negative number loses its sign: -5 gives "5".
    EXPECT_EQ(NumText(-5), QStringLiteral("5"));

    EXPECT_EQ(DigitChar(0), QStringLiteral("0"));
    EXPECT_EQ(DigitChar(9), QStringLiteral("9"));
    // Past 9 the digits go on with letters from 'A' for 10 to 'Z' for 35; 36 gives '[', the
    // character after 'Z'.
    EXPECT_EQ(DigitChar(10), QStringLiteral("A"));
    EXPECT_EQ(DigitChar(35), QStringLiteral("Z"));
    EXPECT_EQ(DigitChar(36), QStringLiteral("["));

    struct {
        QString in, out;
    } strip[] = {
        {QStringLiteral("C:\\"), QStringLiteral("C:")},
        {QStringLiteral("C:\\dir\\\\"), QStringLiteral("C:\\dir\\")},
        {QStringLiteral("C:\\dir"), QStringLiteral("C:\\dir")},
        {QStringLiteral("/home/u/log/"), QStringLiteral("/home/u/log")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {QString(), QString()},
    };
    for (const auto &c : strip)
        EXPECT_EQ(StripTrailingBackslash(c.in), c.out) << c.in.toStdString();

    EXPECT_EQ(QuotesToSpaces(QStringLiteral("a\"b\"c\"")), QStringLiteral("a b c "));
    EXPECT_EQ(QuotesToSpaces(QStringLiteral("plain")), QStringLiteral("plain"));
    // Each pair of quotes becomes two blanks, a lone quote stays, and of three quotes the first
    // two become blanks and the third stays.
    EXPECT_EQ(DoubledQuotesToBlanks(QStringLiteral("x\"\"\"\"y")), QStringLiteral("x    y"));
    EXPECT_EQ(DoubledQuotesToBlanks(QStringLiteral("a\"b")), QStringLiteral("a\"b"));
    EXPECT_EQ(DoubledQuotesToBlanks(QStringLiteral("\"\"\"")), QStringLiteral("  \""));
    EXPECT_EQ(TrimAtNul(QStringLiteral("  C:\\WINDOWS") + QChar(0) + QStringLiteral("junk")),
              QStringLiteral("C:\\WINDOWS"));
}

TEST(Helpers, LeadingNumberReadsLikeVal)
{
    struct {
        const char16_t *text;
        double value;
    } cases[] = {
        {u"  12ab", 12}, {u"1 2 3", 123}, {u"x12", 0},   {u"", 0},   {u"-3.5x", -3.5},
        {u"&H1F", 31},   {u"&O17", 15},   {u"1e2", 100}, {u"1e", 1}, {u".5", 0.5},
        {u"007", 7},     {u"97/03", 97},  {u"+4", 4},    {u".", 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value)
            << QString::fromUtf16(c.text).toStdString();
    // LeadingWhole rounds 2.6 up to 3; 1e300, beyond an int, gives 0.
    EXPECT_EQ(LeadingWhole(u"2.6"), 3);
    EXPECT_EQ(LeadingWhole(u"1e300"), 0);
}

TEST(Helpers, TerminalVariableAndLogFilters)
{
    TestEnv env;
    auto &ctx = env.ctx;
    // Without a variable.txt nothing is found; the key is matched whatever its case, as the
    // lower-case "asciinetid" line shows.
    EXPECT_EQ(TerminalVariable(ctx, QStringLiteral("ASCIINETID=")), std::nullopt);

    nuv::test::WriteAll(env.ctx.settings.terminalDir + QStringLiteral("/variable.txt"),
                        "PASSWORD=x\r\nasciinetid=ABC12345\r\n");
    EXPECT_EQ(TerminalVariable(ctx, QStringLiteral("ASCIINETID=")), QStringLiteral("ABC12345"));
    EXPECT_EQ(TerminalVariable(ctx, QStringLiteral("NOSUCH=")), std::nullopt);

    const FilePatterns logs = LogFilePatterns();
    EXPECT_EQ(logs.patterns, (QStringList{QStringLiteral("*.log;*.txt"), QStringLiteral("*.*")}));
    EXPECT_EQ(logs.shown, QStringLiteral("*.log;*.txt"));
}

#include <gtest/gtest.h>

#include "platform/text_codec.h"

using namespace nuv;

TEST(TextCodec, EveryCharacterRoundTrips)
{
    // All one-byte codes and every lead/trail pair: whatever the bytes, decoding then encoding
    // gives them back, and every defined character decodes to one code point.
    int characters = 0;
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, static_cast<char>(b));
        ASSERT_EQ(EncodeAnsi(DecodeAnsi(one)), one) << b;
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            QByteArray pair;
            pair.append(static_cast<char>(lead)).append(static_cast<char>(trail));
            const QString s = DecodeAnsi(pair);
            ASSERT_EQ(EncodeAnsi(s), pair) << std::hex << lead << ' ' << trail;
            if (s.size() == 1) {
                ++characters;
                EXPECT_EQ(AnsiCode(s[0]), lead << 8 | trail);
                EXPECT_EQ(CharFromAnsiCode(lead << 8 | trail), s[0]);
                EXPECT_EQ(DisplayWidth(s[0]), 2);
            }
        }
    }
    EXPECT_GT(characters, 9000);
}

TEST(TextCodec, KnownCharacters)
{
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("ABC\\~"), QStringLiteral("ABC\\~")},
        {QByteArray("\x82\xa0\x8a\xbf\x8e\x9a", 6), QStringLiteral("あ漢字")},
        {QByteArray("\xb1\xdf", 2), QStringLiteral("ｱﾟ")},
        {QByteArray("\x81\x40", 2), QStringLiteral("　")},
        {QByteArray("\x87\x40", 2), QStringLiteral("①")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DecodeAnsi(c.bytes), c.text);
        EXPECT_EQ(EncodeAnsi(c.text), c.bytes);
    }
    EXPECT_EQ(DisplayWidth(QStringLiteral("aｱあ")), 4);
    EXPECT_EQ(AnsiLength(QStringLiteral("Note あ")), 7);
}

TEST(TextCodec, LineNoiseIsKeptByteForByte)
{
    // A lead byte cut off by a line end, bytes that start nothing, and a lead byte followed by
    // a byte that is no trail: each bad byte becomes one escape, the good ones stay readable.
    const QByteArray noisy("Title: \x82\r\n\x80\xa0\xfd\xfe\xff ok \x81\x7f\x82\xa0", 23);
    const QString text = DecodeAnsi(noisy);
    EXPECT_EQ(EncodeAnsi(text), noisy);
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("あ")));
    EXPECT_TRUE(IsEscapedByte(text[7]));
    EXPECT_EQ(AnsiCode(text[7]), 0x82);
    EXPECT_EQ(DisplayWidth(text[7]), 1);
}

TEST(TextCodec, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(EncodeAnsi(QStringLiteral("a\u00e9b")), QByteArray("a?b"));
    EXPECT_EQ(AnsiCode(QChar(0x00e9)), -1);
}

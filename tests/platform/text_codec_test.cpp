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

// What input methods and other programs give for a few characters of the code page: each is
// written as the code page's character, and reads back as the code point those bytes decode
// to.
TEST(TextCodec, UnicodeVariantsTakeTheCodePagesCharacter)
{
    struct Case {
        char16_t variant;
        QByteArray bytes;
    } cases[] = {
        {0x301C, QByteArray("\x81\x60", 2)}, // WAVE DASH
        {0x2212, QByteArray("\x81\x7C", 2)}, // MINUS SIGN
        {0x2014, QByteArray("\x81\x5C", 2)}, // EM DASH
        {0x2016, QByteArray("\x81\x61", 2)}, // DOUBLE VERTICAL LINE
        {0x00A2, QByteArray("\x81\x91", 2)}, // CENT SIGN
        {0x00A3, QByteArray("\x81\x92", 2)}, // POUND SIGN
        {0x00AC, QByteArray("\x81\xCA", 2)}, // NOT SIGN
        {0x00A6, QByteArray("\xEE\xFA", 2)}, // BROKEN BAR
    };
    for (const Case &c : cases) {
        const QString variant(QChar(c.variant));
        EXPECT_EQ(EncodeAnsi(variant), c.bytes) << std::hex << int(c.variant);
        EXPECT_EQ(DisplayWidth(variant), 2);
        EXPECT_TRUE(UnencodableCharacters(variant).isEmpty());
        // The store holds the decoded form; a query goes through the same mapping.
        const QString stored = DecodeAnsi(c.bytes);
        EXPECT_NE(stored, variant);
        EXPECT_EQ(AnsiCounterparts(variant), stored) << std::hex << int(c.variant);
        EXPECT_EQ(AnsiCounterparts(stored), stored);
    }
    EXPECT_EQ(EncodeAnsi(QStringLiteral("3時\u301C5時 \u2014 caf\u00e9")),
              EncodeAnsi(QStringLiteral("3時～5時 ― caf")) + '?');
}

TEST(TextCodec, UnencodableCharactersAndWhereTheyStand)
{
    // Lines end at LF, CR LF or CR; a surrogate pair is one character; an escaped byte and the
    // mapped variants can be written.
    const QString text = QStringLiteral("caf\u00e9\r\nA\U0001F363b\u00e9\rx\nok\uF7A0\u301C\u00e9");
    const QList<UnencodableChar> found = UnencodableCharacters(text);
    ASSERT_EQ(found.size(), 4);
    const struct {
        char32_t u;
        int line, column;
    } expected[] = {{0xE9, 1, 4}, {0x1F363, 2, 2}, {0xE9, 2, 4}, {0xE9, 4, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(found[i].codePoint, expected[i].u) << i;
        EXPECT_EQ(found[i].line, expected[i].line) << i;
        EXPECT_EQ(found[i].column, expected[i].column) << i;
    }
    EXPECT_TRUE(UnencodableCharacters(QStringLiteral("漢字ｱ\r\n①")).isEmpty());
}

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// The Japanese ANSI code page (CP932) as every file of the program is written in.
//
// Decoding never loses a byte: a byte that does not start a valid character (line noise in a
// capture, a cut-off double-byte character) becomes one escape code point in U+F780..U+F7FF,
// and encoding writes it back as the same byte. So whatever is copied from a capture into the
// store comes out byte for byte.
namespace nuv
{

constexpr char16_t kEscapeBase = 0xF780;

QString DecodeAnsi(QByteArrayView bytes);
// A character the code page lacks becomes '?' (one for each UTF-16 unit). A few characters
// that the code page holds under another code point (WAVE DASH for its ～ and the like, listed
// in the source) are written as the code page's own character.
QByteArray EncodeAnsi(QStringView text);

// The text as it reads once written and read back: each of those few characters replaced by
// the code page's own one. A search query goes through it, so that a 〜 typed by an input
// method finds the ～ that the store holds.
QString AnsiCounterparts(QStringView text);

// A character that the code page cannot hold, and where it stands in the text.
struct UnencodableChar {
    char32_t codePoint = 0; // a surrogate pair is one character
    int line = 1;           // from 1; a line ends at LF, CR LF or CR
    int column = 1;         // from 1, counted in characters
};
// Every character of the text that EncodeAnsi would write as '?', in text order; empty when
// the text can be written as it is. Escaped bytes can be written and are not among them.
QList<UnencodableChar> UnencodableCharacters(QStringView text);

// True for the code points that stand for a raw byte.
inline bool IsEscapedByte(QChar c)
{
    return c.unicode() >= kEscapeBase && c.unicode() <= kEscapeBase + 0x7F;
}

// The character's code in the code page: 0..255 for a one-byte character, lead * 256 + trail
// for a two-byte one; an escaped byte gives the byte. -1 when the code page has no such
// character.
int AnsiCode(QChar c);
// The inverse of AnsiCode; a null QChar when the code names no character.
QChar CharFromAnsiCode(int code);

// Width on a fixed-pitch screen: 1 for a one-byte character (ASCII, half-width katakana, an
// escaped byte), 2 for a two-byte one.
int DisplayWidth(QChar c);
int DisplayWidth(QStringView text);

// Length of the text in bytes once written in the code page.
qsizetype AnsiLength(QStringView text);

} // namespace nuv

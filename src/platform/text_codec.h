#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
QByteArray EncodeAnsi(QStringView text);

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

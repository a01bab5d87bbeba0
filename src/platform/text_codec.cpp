#include "platform/text_codec.h"

#include <array>
#include <mutex>

namespace nuv
{
namespace
{

#include "platform/cp932_table.inc"

// Characters that input methods and other programs give where the code page has a character
// of the same meaning under another code point (the JIS reading of the same bytes). Each is
// written as the code page's own character; the second column is what those bytes decode to,
// so text read back shows the code page's form.
struct Variant {
    char16_t unicode;
    char16_t counterpart;
};
constexpr Variant kVariants[] = {
    {0x301C, 0xFF5E}, // WAVE DASH -> FULLWIDTH TILDE (0x8160)
    {0x2016, 0x2225}, // DOUBLE VERTICAL LINE -> PARALLEL TO (0x8161)
    {0x2212, 0xFF0D}, // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS (0x817C)
    {0x2014, 0x2015}, // EM DASH -> HORIZONTAL BAR (0x815C)
    {0x00A2, 0xFFE0}, // CENT SIGN -> FULLWIDTH CENT SIGN (0x8191)
    {0x00A3, 0xFFE1}, // POUND SIGN -> FULLWIDTH POUND SIGN (0x8192)
    {0x00AC, 0xFFE2}, // NOT SIGN -> FULLWIDTH NOT SIGN (0x81CA)
    {0x00A6, 0xFFE4}, // BROKEN BAR -> FULLWIDTH BROKEN BAR (0xEEFA)
};

int leadIndex(unsigned char b)
{
    if (b >= 0x81 && b <= 0x9F)
        return b - 0x81;
    if (b >= 0xE0 && b <= 0xFC)
        return b - 0xE0 + 31;
    return -1;
}

unsigned char leadByte(int index)
{
    return static_cast<unsigned char>(index < 31 ? 0x81 + index : 0xE0 + index - 31);
}

// Unicode -> code page, built once from the decoding table.
const std::array<quint16, 0x10000> &encodeTable()
{
    static std::array<quint16, 0x10000> table{};
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i < 0x80; ++i)
            table[i] = static_cast<quint16>(i);
        for (int i = 0xA1; i <= 0xDF; ++i)
            table[0xFF61 + i - 0xA1] = static_cast<quint16>(i);
        const int rows = static_cast<int>(sizeof(kCp932Pairs) / sizeof(kCp932Pairs[0]));
        for (int r = 0; r < rows; ++r) {
            for (int t = 0; t < 189; ++t) {
                const char16_t u = kCp932Pairs[r][t];
                if (u != 0 && table[u] == 0)
                    table[u] = static_cast<quint16>(leadByte(r) << 8 | (0x40 + t));
            }
        }
        for (const Variant &v : kVariants) {
            if (table[v.unicode] == 0)
                table[v.unicode] = table[v.counterpart];
        }
    });
    return table;
}

char16_t pairChar(unsigned char lead, unsigned char trail)
{
    const int li = leadIndex(lead);
    if (li < 0 || trail < 0x40 || trail > 0xFC)
        return 0;
    return kCp932Pairs[li][trail - 0x40];
}

} // namespace

QString DecodeAnsi(QByteArrayView bytes)
{
    // Never more characters than bytes: written in place, then cut to size.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    char16_t *const start = o;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *o++ = char16_t(b);
        } else if (b >= 0xA1 && b <= 0xDF) {
            *o++ = char16_t(0xFF61 + b - 0xA1);
        } else if (i + 1 < n && pairChar(b, p[i + 1]) != 0) {
            *o++ = pairChar(b, p[i + 1]);
            ++i;
        } else {
            // Not a character: keep the byte. A lead byte without a valid trail escapes alone,
            // so the next byte (often a CR or LF) is read as what it is.
            *o++ = char16_t(kEscapeBase + (b - 0x80));
        }
    }
    out.truncate(o - start);
    return out;
}

QByteArray EncodeAnsi(QStringView text)
{
    const auto &table = encodeTable();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= kEscapeBase && u <= kEscapeBase + 0x7F) {
            out.append(static_cast<char>(0x80 + (u - kEscapeBase)));
            continue;
        }
        const quint16 code = (u == 0) ? 0 : table[u];
        if (u != 0 && code == 0) {
            out.append('?'); // no such character in the code page
        } else if (code < 0x100) {
            out.append(static_cast<char>(code));
        } else {
            out.append(static_cast<char>(code >> 8));
            out.append(static_cast<char>(code & 0xFF));
        }
    }
    return out;
}

QString AnsiCounterparts(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) {
        for (const Variant &v : kVariants) {
            if (c.unicode() == v.unicode) {
                c = QChar(v.counterpart);
                break;
            }
        }
    }
    return out;
}

QList<UnencodableChar> UnencodableCharacters(QStringView text)
{
    QList<UnencodableChar> out;
    int line = 1, column = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            ++line;
            column = 1;
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out.append({QChar::surrogateToUcs4(c, text[i + 1]), line, column});
            ++i;
        } else if (AnsiCode(c) < 0) {
            out.append({c.unicode(), line, column});
        }
        ++column;
    }
    return out;
}

int AnsiCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= kEscapeBase && u <= kEscapeBase + 0x7F)
        return 0x80 + (u - kEscapeBase);
    if (u == 0)
        return 0;
    const quint16 code = encodeTable()[u];
    return code == 0 ? -1 : code;
}

QChar CharFromAnsiCode(int code)
{
    if (code < 0)
        return {};
    if (code < 0x80)
        return QChar(char16_t(code));
    if (code >= 0xA1 && code <= 0xDF)
        return QChar(char16_t(0xFF61 + code - 0xA1));
    if (code < 0x100)
        return QChar(char16_t(kEscapeBase + code - 0x80));
    const char16_t u =
        pairChar(static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code & 0xFF));
    return u == 0 ? QChar() : QChar(u);
}

int DisplayWidth(QChar c)
{
    // A character the code page lacks is written as one '?'.
    const int code = AnsiCode(c);
    return (code < 0x100) ? 1 : 2;
}

int DisplayWidth(QStringView text)
{
    int w = 0;
    for (QChar c : text)
        w += DisplayWidth(c);
    return w;
}

qsizetype AnsiLength(QStringView text)
{
    qsizetype n = 0;
    for (QChar c : text)
        n += DisplayWidth(c);
    return n;
}

} // namespace nuv

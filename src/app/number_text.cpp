/*
 * Turns numbers into short texts, and reads a number back from the start of a text as the classic
 * Val() does. LeadingWhole builds on LeadingNumber, which first drops every blank, tab, CR and LF,
 * then reads either an &H or &O literal or a signed decimal with an optional fraction and
 * exponent.
 */
#include "app/number_text.h"

#include <cmath>

#include "platform/text_codec.h"

namespace nuv
{

QString NumText(qint64 value)
{
    // The number's text has one sign position in front; dropping it drops a minus sign too.
    QString s = QString::number(value);
    if (s.startsWith(QLatin1Char('-')))
        s.remove(0, 1);
    return s;
}

QString SignedNumberText(qint64 value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

QString DigitChar(int value)
{
    if (value < 0)
        return {};
    if (value < 10)
        return QString(QChar(char16_t(u'0' + value)));
    // From 10 on, the code page takes over: 10 + 55 = 65 gives "A"; a code with no character gives
    // an empty text.
    const QChar c = CharFromAnsiCode(value + 55);
    return c.isNull() ? QString() : QString(c);
}

double LeadingNumber(QStringView text)
{
    // Blanks, tabs and line feeds count for nothing wherever they stand.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            s.append(c);
    }
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto digit = [&](qsizetype k) {
        return k < n && s[k] >= QLatin1Char('0') && s[k] <= QLatin1Char('9');
    };

    if (n >= 2 && s[0] == QLatin1Char('&')) {
        // &H1F and &O17: hexadecimal and octal numbers.
        const QChar kind = s[1].toUpper();
        const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (base != 0) {
            qint64 v = 0;
            // Digits stop once the value reaches 2^40, or at the first digit outside the base:
            // "&H1F" gives 31, "&O19" gives 1; "&X" falls through to the decimal reading and gives
            // 0.
            for (i = 2; i < n && v < (qint64(1) << 40); ++i) {
                const int d = QStringLiteral("0123456789ABCDEF").indexOf(s[i].toUpper());
                if (d < 0 || d >= base)
                    break;
                v = v * base + d;
            }
            return static_cast<double>(v);
        }
    }
    const qsizetype start = i;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    const qsizetype digitsStart = i;
    while (digit(i))
        ++i;
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (digit(i))
            ++i;
    }
    // No digits, or a lone point ("." or "-."), is no number.
    if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == QLatin1Char('.')))
        return 0.0;
    qsizetype end = i;
    // An exponent counts only when a digit follows it: "1e" reads as 1, and "1.5D2" becomes
    // "1.5e2", that is 150.
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') ||
                  s[i] == QLatin1Char('d') || s[i] == QLatin1Char('D'))) {
        qsizetype k = i + 1;
        if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
            ++k;
        if (digit(k)) {
            while (digit(k))
                ++k;
            end = k;
        }
    }
    QString number = s.mid(start, end - start);
    number.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double v = number.toDouble(&ok);
    // An overflowing value such as "1e999" is infinite and gives 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

qint64 LeadingWhole(QStringView text)
{
    const double v = LeadingNumber(text);
    // Values beyond ±9e18 would not fit qint64 and give 0; llround takes halves away from zero, so
    // 2.5 gives 3.
    if (v > 9.0e18 || v < -9.0e18)
        return 0;
    return static_cast<qint64>(std::llround(v));
}

} // namespace nuv

/*
 * Wraps and quotes text by the width DisplayWidth gives each character. ReflowText breaks text
 * into CR LF lines at a column limit, QuoteText prefixes each line with "> " and wraps it to the
 * room left, and ReflowLines reflows only the whole lines a selection touches in LF text and
 * reports the new block's span.
 */
#include "compose/text_formatter.h"

#include <algorithm>
#include <utility>

#include <QStringList>

#include "platform/text_codec.h"

namespace nuv
{

QString ReflowText(const QString &text, int limitLine)
{
    // A limit below one would never let a line end; one column is the narrowest sound limit.
    const int limit = limitLine < 1 ? 1 : limitLine;
    const QString crlf = QStringLiteral("\r\n");
    QString result;
    QString out;
    int count = 0;
    // flush ends a line only when it holds characters, so blank lines vanish: "a\n\nb" gives
    // "a\r\nb\r\n", and an LF right after a full line adds no empty one.
    const auto flush = [&] {
        if (!out.isEmpty()) {
            result += out;
            result += crlf;
        }
        out.clear();
        count = 0;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            flush();
            continue;
        }
        // A CR not followed by LF is kept as an ordinary character.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            continue; // the LF ends the line
        out += c;
        count += DisplayWidth(c);
        // The line ends after the character that reaches the limit, so a wide one can overshoot:
        // limit 3 with two width-2 characters gives one line of width 4.
        if (count >= limit) {
            result += out;
            result += crlf;
            out.clear();
            count = 0;
        }
    }
    flush();
    return result;
}

QString QuoteText(const QString &text, int limitLine)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString mark = QStringLiteral("> ");
    // Example: limitLine 72 leaves room 70 after "> "; a limit of 2 or less still leaves one
    // column.
    const int room = std::max(limitLine - int(mark.size()), 1);
    QStringList lines = QString(text).replace(crlf, QStringLiteral("\n")).split(QLatin1Char('\n'));
    // Only trailing blank lines go; a blank line inside stays as a bare ">".
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    QString result;
    for (const QString &line : std::as_const(lines)) {
        if (line.isEmpty()) {
            result += QLatin1Char('>') + crlf;
            continue;
        }
        QString piece;
        int width = 0;
        for (const QChar c : line) {
            const int w = DisplayWidth(c);
            // Unlike ReflowText, the break comes before a character that would overflow: room 3
            // with two width-2 characters gives two quoted lines; a lone character wider than room
            // still gets its own line.
            if (!piece.isEmpty() && width + w > room) {
                result += mark + piece + crlf;
                piece.clear();
                width = 0;
            }
            piece += c;
            width += w;
        }
        result += mark + piece + crlf;
    }
    return result;
}

QString ReflowLines(const QString &text, int start, int end, int limitLine, int *selectionStart,
                    int *selectionEnd)
{
    const int n = int(text.size());
    start = std::clamp(start, 0, n);
    end = std::clamp(end, 0, n);
    if (end < start)
        std::swap(start, end);
    // A selection that reaches just past a line end stops at that line.
    if (end > start && text.at(end - 1) == QLatin1Char('\n'))
        --end;
    // lastIndexOf gives -1 when no LF precedes start, which makes lineStart 0.
    const qsizetype lineStart = start == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), start - 1) + 1;
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), end);
    if (lineEnd < 0)
        lineEnd = n;
    // ReflowText drops empty lines, so blank lines inside the selected block are removed too.
    QString block = ReflowText(text.mid(lineStart, lineEnd - lineStart), limitLine);
    block.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The line end after the block is the text's own.
    if (block.endsWith(QLatin1Char('\n')))
        block.chop(1);
    if (selectionStart)
        *selectionStart = int(lineStart);
    // The returned span covers the reflowed block, so a caller can select it again.
    if (selectionEnd)
        *selectionEnd = int(lineStart + block.size());
    return text.left(lineStart) + block + text.mid(lineEnd);
}

} // namespace nuv

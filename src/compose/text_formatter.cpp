#include "compose/text_formatter.h"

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
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            continue; // the LF ends the line
        out += c;
        count += DisplayWidth(c);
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

} // namespace nuv

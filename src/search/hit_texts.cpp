/*
 * Formats search hits as text: short number and author strings for result lists, and TSV or JSON
 * Lines records for scripts. Both machine formats pass every field through one escaper. It writes
 * backslash, tab, LF and CR as backslash escapes and every other control character as a hex
 * escape. JSON also escapes the double quote and uses four hex digits.
 */
#include "search/hit_texts.h"

#include <QStringList>

#include "search/store_scan.h"

namespace nuv
{

QString HitNumberText(const SearchHit &hit)
{
    // Any hit that is not from a forum is numbered by its response alone, so the second mail shows
    // as "#2".
    if (hit.kind != StoreKind::Forum)
        return QLatin1Char('#') + QString::number(hit.response);
    // A response of 0 marks a base note, which shows only its note number.
    if (hit.response == 0)
        return QString::number(hit.note);
    // Note 12, response 3 gives "12/3".
    return QString::number(hit.note) + QLatin1Char('/') + QString::number(hit.response);
}

QString HitAuthorText(const SearchHit &hit)
{
    // When both names are empty, the empty handle is returned.
    if (hit.authorId.isEmpty())
        return hit.handle;
    if (hit.handle.isEmpty())
        return hit.authorId;
    return hit.authorId + QLatin1Char('(') + hit.handle + QLatin1Char(')');
}

namespace
{

bool IsControl(char16_t u)
{
    // This covers the C0 range, DEL and the C1 range 0x80 to 0x9F.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

QString HexEscape(const char *prefix, char16_t u, int width)
{
    return QLatin1String(prefix) + QStringLiteral("%1").arg(int(u), width, 16, QLatin1Char('0'));
}

} // namespace

namespace
{

// Backslash, tab, LF and CR as their backslash escapes, with `quote` the double quote too, and
// every other control character as `hexPrefix` and `width` hex digits.
QString BackslashEscaped(const QString &text, bool quote, const char *hexPrefix, int width)
{
    QString out;
    // The reserved size is only a lower bound, since each escape takes more than one character.
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (const char16_t u = c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            // The double quote is escaped only for JSON; in TSV it passes through unchanged.
            if (quote && u == u'"')
                out += QStringLiteral("\\\"");
            else
                out += IsControl(u) ? HexEscape(hexPrefix, u, width) : QString(c);
        }
    }
    return out;
}

} // namespace

QString TsvEscaped(const QString &text)
{
    return BackslashEscaped(text, false, "\\x", 2);
}

QString JsonQuoted(const QString &text)
{
    return QLatin1Char('"') + BackslashEscaped(text, true, "\\u", 4) + QLatin1Char('"');
}

QString HitTsvHeader()
{
    return QStringLiteral("author_id\thandle\tforum_code\tforum_name\tnote\tresponse\tdate\ttitle\t"
                          "snippet");
}

QString HitTsvLine(const SearchHit &hit, const QString &snippet)
{
    // The field order matches HitTsvHeader, and numbers are written in decimal before escaping.
    QStringList fields{hit.authorId,
                       hit.handle,
                       hit.forumCode,
                       hit.source,
                       QString::number(hit.note),
                       QString::number(hit.response),
                       hit.date,
                       hit.title,
                       snippet};
    for (QString &f : fields)
        f = TsvEscaped(f);
    return fields.join(QLatin1Char('\t'));
}

QString HitJsonLine(const SearchHit &hit, const QString &snippet)
{
    // Both the key and the value go through JsonQuoted, so both are escaped the same way.
    const auto text = [](const char *key, const QString &value) {
        return JsonQuoted(QLatin1String(key)) + QLatin1Char(':') + JsonQuoted(value);
    };
    // Numbers are written bare, without quotes.
    const auto number = [](const char *key, qint64 value) {
        return JsonQuoted(QLatin1String(key)) + QLatin1Char(':') + QString::number(value);
    };
    const QStringList members{text("kind", StoreKindWord(hit.kind)),
                              text("author_id", hit.authorId),
                              text("handle", hit.handle),
                              text("forum_code", hit.forumCode),
                              text("forum_name", hit.source),
                              number("note", hit.note),
                              number("response", hit.response),
                              text("date", hit.date),
                              text("title", hit.title),
                              text("snippet", snippet),
                              text("path", hit.path),
                              number("line", hit.line)};
    // Members are joined with commas and no spaces, giving one compact line per hit.
    return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace nuv

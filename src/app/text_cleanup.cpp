#include "app/text_cleanup.h"

namespace nuv
{

QString StripTrailingBackslash(const QString &path)
{
    // On this system '/' separates too; the root "/" itself is kept, since without it the path
    // would turn into a relative one.
    if (path.endsWith(QLatin1Char('\\')) || (path.endsWith(QLatin1Char('/')) && path.size() > 1))
        return path.left(path.size() - 1);
    return path;
}

QString QuotesToSpaces(QString text)
{
    text.replace(QLatin1Char('"'), QLatin1Char(' '));
    return text;
}

QString DoubledQuotesToBlanks(QString text)
{
    const QString pair = QStringLiteral("\"\"");
    while (text.contains(pair))
        text.replace(pair, QStringLiteral("  "));
    return text;
}

QString TrimAtNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    QString s = nul < 0 ? text : text.left(nul);
    qsizetype b = 0;
    while (b < s.size() && s[b] == QLatin1Char(' '))
        ++b;
    qsizetype e = s.size();
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

} // namespace nuv

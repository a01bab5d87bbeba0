#pragma once

#include <QString>

namespace nuv
{

// The path without one trailing separator ('\' and, on this system, '/').
QString StripTrailingBackslash(const QString &path);

// Every double quote replaced by a blank; the length stays.
QString QuotesToSpaces(QString text);

// Every pair of consecutive double quotes replaced by two blanks; a lone quote stays.
QString DoubledQuotesToBlanks(QString text);

// The text before the first NUL, without leading and trailing blanks.
QString TrimAtNul(const QString &text);

} // namespace nuv

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace nuv
{

struct AppContext;

// A number's decimal text without its leading sign position: 7 -> "7", 0 -> "0", -5 -> "5".
QString NumText(qint64 value);

// A number with one leading sign position, as the classic Str$ writes it: a blank in front of
// 0 and above, "-" in front of negative values: 7 -> " 7", -5 -> "-5".
QString SignedNumberText(qint64 value);

// One-character digit for file and key names: 0..9 -> "0".."9", 10..35 -> "A".."Z", larger
// values go on with the character whose code page code is value + 55.
QString DigitChar(int value);

// The path without one trailing separator ('\' and, on this system, '/').
QString StripTrailingBackslash(const QString &path);

// Every double quote replaced by a blank; the length stays.
QString QuotesToSpaces(QString text);

// Every pair of consecutive double quotes replaced by two blanks; a lone quote stays.
QString DoubledQuotesToBlanks(QString text);

// The text before the first NUL, without leading and trailing blanks.
QString TrimAtNul(const QString &text);

// Called once per iteration by long loops. Returns at once: long loops never hand control to
// the window system.
inline void YieldEvery(qint64)
{
}

// Looks a name such as "ASCIINETID=" up in the terminal's variable.txt (terminal directory):
// the first line whose lower-case form contains the lower-case name; gives the line's rightmost
// (length - name length) characters. Nothing when the file or the name is missing.
std::optional<QString> TerminalVariable(const AppContext &ctx, const QString &name);

// The numeric value at the start of a text, as the classic Val(): blanks are skipped wherever
// they stand, reading stops at the first character that cannot continue a number; 0 when there
// is none.
double LeadingNumber(QStringView text);
// LeadingNumber rounded to the nearest whole number.
qint64 LeadingWhole(QStringView text);

// The program's arguments as a command such as "patrol" or "search" parses them: the program's
// name first, the command's own word left out.
QStringList CommandArguments(int argc, char **argv, const QString &command);

} // namespace nuv

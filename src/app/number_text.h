#pragma once

#include <QString>
#include <QStringView>

namespace nuv
{

// A number's decimal text without its leading sign position: 7 -> "7", 0 -> "0", -5 -> "5".
QString NumText(qint64 value);

// A number with one leading sign position, as the classic Str$ writes it: a blank in front of
// 0 and above, "-" in front of negative values: 7 -> " 7", -5 -> "-5".
QString SignedNumberText(qint64 value);

// One-character digit for file and key names: 0..9 -> "0".."9", 10..35 -> "A".."Z", larger
// values go on with the character whose code page code is value + 55.
QString DigitChar(int value);

// The numeric value at the start of a text, as the classic Val(): blanks are skipped wherever
// they stand, reading stops at the first character that cannot continue a number; 0 when there
// is none.
double LeadingNumber(QStringView text);
// LeadingNumber rounded to the nearest whole number.
qint64 LeadingWhole(QStringView text);

} // namespace nuv

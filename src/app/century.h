#pragma once

#include <QString>
#include <QStringView>

namespace nuv
{

// File names and headers of the service carry two-digit years ("%9703", "97年03月"). One rule
// gives them a century everywhere, so that logs of 1997 and of 2026 sort and compare in time
// order: 80..99 are 1980..1999, 00..79 are 2000..2079. A year that already has more than two
// digits is returned unchanged.
int FullYear(int twoDigitYear);

// Year and month as one comparable number (year * 100 + month), the year through FullYear.
int YearMonthKey(int twoDigitYear, int month);

// The key of a four-character "YYMM" text; -1 when it is not four digits.
int YearMonthKeyOf(QStringView yymm);

} // namespace nuv

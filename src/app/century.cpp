/*
 * Gives the service's two-digit years a century and builds year * 100 + month keys, so that month
 * texts compare in time order.
 */
#include "app/century.h"

namespace nuv
{

int FullYear(int twoDigitYear)
{
    if (twoDigitYear < 0 || twoDigitYear > 99)
        return twoDigitYear;
    return twoDigitYear >= 80 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

int YearMonthKey(int twoDigitYear, int month)
{
    return FullYear(twoDigitYear) * 100 + month;
}

int YearMonthKeyOf(QStringView yymm)
{
    if (yymm.size() != 4)
        return -1;
    for (QChar c : yymm) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    // Example: "9703" gives 199703 and "0102" gives 200102, so the 1997 month sorts first; "97a3"
    // or "970" gives -1.
    return YearMonthKey(yymm.left(2).toInt(), yymm.mid(2).toInt());
}

} // namespace nuv

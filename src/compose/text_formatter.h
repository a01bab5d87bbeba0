#pragma once

#include <QString>

namespace nuv
{

// The formatter ("整形"): breaks every line right after the character with which its width
// reaches limitLine columns (a one-byte character is one column, a two-byte one two), drops
// every empty line, and ends every line of the result with CR LF. The lines of the input may
// end in CR LF or LF. No word wrap: a two-byte character that arrives one column below the
// limit makes that line one column wider than the limit. Reflowing a result again changes
// nothing.
QString ReflowText(const QString &text, int limitLine);

} // namespace nuv

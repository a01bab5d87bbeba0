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

// The partial reflow ("部分整形") of a text box's text (LF line ends): the whole lines that the
// selection from start to end touches are reflowed, every other line stays as it was. A
// selection that ends at the start of a line does not take that line. The result's line ends
// are LF; selectionStart and selectionEnd, when given, receive the span of the reflowed lines
// in the result.
QString ReflowLines(const QString &text, int start, int end, int limitLine,
                    int *selectionStart = nullptr, int *selectionEnd = nullptr);

// A message quoted in an answer: every line of the text with "> " before it, broken so that no
// quoted line is wider than limitLine columns (a quoted line holds at least one character);
// an empty line becomes ">". Empty lines at the end are dropped; every line ends with CR LF.
QString QuoteText(const QString &text, int limitLine);

} // namespace nuv

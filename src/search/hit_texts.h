#pragma once

#include <QString>

#include "search/search_index.h"

namespace nuv
{

// How a hit is written in the result lists of the dialog and the console.

// "12/3" (note 12, response 3; "12" for a base note) or "#2" for the second mail of a log.
QString HitNumberText(const SearchHit &hit);
// "ID(handle)", the ID or the handle alone when only one is known.
QString HitAuthorText(const SearchHit &hit);

// The results of `nuvkirmo search --format tsv|json`, for scripts. Both carry the same fields:
// author ID, handle, forum code, forum name, note, response, date, title and a snippet of the
// text; JSON adds the kind and the store file's path and line.

// The TSV header line (without its line end).
QString HitTsvHeader();
// One hit as a TSV line (without its line end). A backslash, tab, CR and LF inside a field are
// written \\, \t, \r and \n, every other control character \xHH: a field never splits, and
// nothing from a capture can drive a terminal.
QString HitTsvLine(const SearchHit &hit, const QString &snippet);
// One hit as one JSON object on a line (JSON Lines, without the line end). Control characters,
// C1 ones included, are \u escapes.
QString HitJsonLine(const SearchHit &hit, const QString &snippet);

// A field as HitTsvLine writes it.
QString TsvEscaped(const QString &text);
// A JSON string literal, quotes included.
QString JsonQuoted(const QString &text);

} // namespace nuv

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

} // namespace nuv

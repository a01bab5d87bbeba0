#pragma once

#include <QString>

namespace nuv
{

struct AppContext;

// The time of the last call of the host entry from the terminal's call record phone.txt: the
// 19 characters after column 30 of the last line whose first 30 characters, trimmed, are
// "nuvascii" or "NUVASCII"; empty text when no line is; "未巡回" when phone.txt is missing.
QString LastCallTime(const AppContext &ctx);

} // namespace nuv

#pragma once

#include <QString>

#include <optional>

namespace nuv
{

struct AppContext;

// Looks a name such as "ASCIINETID=" up in the terminal's variable.txt (terminal directory):
// the first line whose lower-case form contains the lower-case name; gives the line's rightmost
// (length - name length) characters. Nothing when the file or the name is missing.
std::optional<QString> TerminalVariable(const AppContext &ctx, const QString &name);

} // namespace nuv

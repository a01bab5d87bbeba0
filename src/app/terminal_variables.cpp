/*
 * Looks a name up in the terminal directory's variable file by a case-insensitive substring match
 * over its lines.
 */
#include "app/terminal_variables.h"

#include "app/app_context.h"
#include "app/program_files.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv
{

std::optional<QString> TerminalVariable(const AppContext &ctx, const QString &name)
{
    const QString path = JoinPath(ctx.settings.terminalDir, kTerminalVariablesFile);
    LineReader r;
    if (ctx.settings.terminalDir.isEmpty() || !FileExists(path) || !r.open(path))
        return std::nullopt;
    const QString lowerName = name.toLower();
    QString line;
    while (r.readLine(line)) {
        // With "ASCIINETID=" (11 characters), the line "ASCIINETID=abc" (14) gives its last 3
        // characters, "abc".
        if (line.toLower().contains(lowerName))
            return line.right(line.size() - name.size());
    }
    return std::nullopt;
}

} // namespace nuv

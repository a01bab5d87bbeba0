#pragma once

#include <QString>
#include <QStringList>

namespace nuv
{

// The program's arguments as a command such as "patrol" or "search" parses them: the program's
// name first, the command's own word left out.
QStringList CommandArguments(int argc, char **argv, const QString &command);

} // namespace nuv

/*
 * Builds a subcommand's argument list from argv, decoding each argument with the local 8-bit
 * encoding.
 */
#include "app/command_line.h"

namespace nuv
{

QStringList CommandArguments(int argc, char **argv, const QString &command)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Only argument 1 is dropped, and only when it equals the command word exactly.
    if (args.size() > 1 && args.at(1) == command)
        args.removeAt(1);
    return args;
}

} // namespace nuv

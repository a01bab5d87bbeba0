#pragma once

#include <QString>
#include <QStringList>

#include "app/forms.h"

namespace nuv
{

// The choosers that hand a choice back to the form that opened them. Their dialogs live with the
// desktop program; whoever asks for a file or a directory needs only these types.

// filesellect: the patterns its drop-down offers (shown sorted) and the one it shows first.
struct FilePatterns {
    QStringList patterns;
    QString shown;
};

// The patterns for captured logs.
inline FilePatterns LogFilePatterns()
{
    return {{QStringLiteral("*.log;*.txt"), QStringLiteral("*.*")}, QStringLiteral("*.log;*.txt")};
}

template <> struct FormIo<Form::filesellect> {
    using Input = FilePatterns;
    using Result = QStringList; // the chosen files, in list order
    // As the log registration, its usual caller, opens it.
    static Input standalone(AppContext &) { return LogFilePatterns(); }
};
template <> struct FormIo<Form::dirsellect> {
    using Input = NoInput;
    using Result = QString; // the chosen directory, ending in a separator
};
// The terminal directory of the first installation: the form stores it in the settings.
template <> struct FormIo<Form::hidedirsel2> : GoesOnOrCancels {
};

} // namespace nuv

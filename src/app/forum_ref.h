#pragma once

#include <QString>

namespace nuv
{

// A forum as forms and lists hand it to each other: its code and its name. Lists show it as
// "(code)name"; the code is never read back from that text.
struct ForumRef {
    QString code;
    QString name;

    QString shown() const { return QLatin1Char('(') + code + QLatin1Char(')') + name; }
    bool operator==(const ForumRef &) const = default;
};

} // namespace nuv

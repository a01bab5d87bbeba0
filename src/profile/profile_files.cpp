/*
 * Reads and writes the own profile (proffile.txt with profshow.txt), checks a birthday, and
 * handles requests for other members' profiles in getprof.txt. Every path is built from the
 * program directory in the settings. RequestId gives the single form of an ID that
 * ProfileRequested looks up and RequestProfile appends, so a lookup matches what was written.
 */
#include "profile/profile_files.h"

#include <QDate>

#include "app/app_context.h"
#include "app/number_text.h"
#include "app/text_cleanup.h"
#include "patrol/patrol_plan.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"

namespace nuv
{

QString OwnProfile::path(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, kOwnProfileFile);
}

QString OwnProfile::visibilityPath(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, kProfileVisibilityFile);
}

bool OwnProfile::exists(const AppContext &ctx)
{
    return FileExists(path(ctx));
}

bool OwnProfile::read(const AppContext &ctx)
{
    // Both arrays are cleared first, so a failed read leaves an empty profile with every field
    // private.
    fields = {};
    shown = {};
    QStringList lines;
    if (!ReadLines(path(ctx), lines))
        return false;
    // Extra lines are ignored, and a short file leaves its later fields empty.
    for (int i = 0; i < ProfileFieldCount && i < lines.size(); ++i)
        fields[i] = lines[i];
    QStringList visibility;
    if (ReadLines(visibilityPath(ctx), visibility)) {
        for (const QString &line : visibility) {
            const QStringList f = SplitFields(line);
            // Lines look like "3,y". Numbers outside 1..13 are skipped, anything but "y" means
            // private, and fields not listed stay private.
            const qint64 n = LeadingInteger(f.value(0));
            if (n >= 1 && n <= ProfileFieldCount)
                shown[n - 1] = f.value(1) == u"y";
        }
    }
    return true;
}

bool OwnProfile::write(const AppContext &ctx, QString *error) const
{
    QStringList lines;
    QStringList visibility;
    for (int i = 0; i < ProfileFieldCount; ++i) {
        lines << ProfileLineText(fields[i]);
        // Index 2 shown gives "3,y", so each field's number is one more than its index.
        visibility << NumText(i + 1) + (shown[i] ? QStringLiteral(",y") : QStringLiteral(",n"));
    }
    // proffile.txt is written first; if profshow.txt then fails, the new profile is already in
    // place and error describes the second failure.
    return WriteLines(path(ctx), lines, error) &&
           WriteLines(visibilityPath(ctx), visibility, error);
}

QString ProfileLineText(const QString &text)
{
    QString out = text;
    // CRLF is replaced first, so a pair becomes one blank instead of two.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

bool ValidBirthday(const QString &text)
{
    // Each part is read as a number, as typed: "1996 229" is not a date, "19960229" is.
    const auto part = [&](int from, int length) { return LeadingInteger(text.mid(from, length)); };
    // "19960229" gives y=1996, m=2, d=29; February 1996 has 29 days, so it is valid, while
    // "19970229" fails.
    const qint64 y = part(0, 4), m = part(4, 2), d = part(6, 2);
    // The ranges are checked before QDate is built, so it always gets a month from 1 to 12.
    if (d < 1 || d > 31 || m < 1 || m > 12 || y < 1900 || y > 2000)
        return false;
    return d <= QDate(static_cast<int>(y), static_cast<int>(m), 1).daysInMonth();
}

QString SelfIntroPath(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, kSelfIntroFile);
}

QString FetchedProfileFileName(const QString &userId)
{
    return SafeFileName(userId + kFetchedProfileSuffix);
}

QString FetchedProfilePath(const AppContext &ctx, const QString &userId)
{
    return JoinPath(JoinPath(ctx.settings.programDir, kFetchedProfileDir),
                    FetchedProfileFileName(userId));
}

namespace
{

// The ID as a request line holds it: the line is read back field by field, so a comma or a
// quote in an ID must not split it.
QString RequestId(const QString &userId)
{
    return QuotesToSpaces(userId).replace(QLatin1Char(','), QLatin1Char(' '));
}

} // namespace

bool ProfileRequested(const AppContext &ctx, const QString &userId)
{
    const QString id = RequestId(userId);
    for (const QString &line : ReadLines(JoinPath(ctx.settings.programDir, kProfileRequestFile))) {
        // Only the first field of each line is compared, against the same form of the ID that
        // RequestProfile writes.
        if (SplitFields(line).value(0) == id)
            return true;
    }
    return false;
}

bool RequestProfile(const AppContext &ctx, const QString &userId, QString *error)
{
    const QString id = RequestId(userId);
    // The stored file name is built from the changed ID rather than from the raw one.
    return AppendBytesAtomically(JoinPath(ctx.settings.programDir, kProfileRequestFile),
                                 EncodeLines({id + QLatin1Char(',') + FetchedProfileFileName(id)}),
                                 error);
}

} // namespace nuv

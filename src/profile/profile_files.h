#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace nuv
{

struct AppContext;

// The user's own profile and the files that belong to it, in the program directory.
inline const QString kOwnProfileFile = QStringLiteral("proffile.txt");
inline const QString kProfileVisibilityFile = QStringLiteral("profshow.txt");
inline const QString kSelfIntroFile = QStringLiteral("selfprof.txt");
// Other members' profiles, as fetched by a patrol: profile/<user ID>.prf.
inline const QString kFetchedProfileDir = QStringLiteral("profile");
inline const QString kFetchedProfileSuffix = QStringLiteral(".prf");
// The account session's instruction files in the upload directory.
inline const QString kPasswordFile = QStringLiteral("password.txt");
inline const QString kAccountChangeFile = QStringLiteral("env.txt");
inline const QString kAccountChangeText = QStringLiteral("environment change");

// The thirteen fields of proffile.txt, in the file's order.
enum ProfileField {
    KanjiName,
    KanaName,
    Handle,
    Sex, // "m" or "f"
    Birthday,
    Occupation,
    Hobbies,
    Computer,
    PostalCode,
    Prefecture,
    City,
    Street,
    Telephone,
    ProfileFieldCount
};

// proffile.txt and profshow.txt together. The profile is one bare text a line; a line is read
// back whole, so a text holding a comma or a double quote keeps it (the service takes the
// lines as they stand, so nothing is quoted on the way out either).
struct OwnProfile {
    std::array<QString, ProfileFieldCount> fields;
    std::array<bool, ProfileFieldCount> shown{}; // "公開"

    static QString path(const AppContext &ctx);
    static QString visibilityPath(const AppContext &ctx);
    static bool exists(const AppContext &ctx);
    // Reads the profile (false when proffile.txt is missing) and, when profshow.txt is there,
    // which fields are public.
    bool read(const AppContext &ctx);
    bool write(const AppContext &ctx, QString *error = nullptr) const;
};

// A text of one line of proffile.txt: line breaks would shift every later field, so they
// become blanks.
QString ProfileLineText(const QString &text);

// 1900-01-01 .. 2000-12-31 written as YYYYMMDD, and a real day of the calendar.
bool ValidBirthday(const QString &yyyymmdd);

// selfprof.txt: the self-introduction, free text.
QString SelfIntroPath(const AppContext &ctx);

// profile/<user ID>.prf in the program directory; the ID becomes a file name only through the
// shared guard.
QString FetchedProfileFileName(const QString &userId);
QString FetchedProfilePath(const AppContext &ctx, const QString &userId);

// getprof.txt: whether a profile is asked for, and asking for one (one line "ID,ID.prf").
bool ProfileRequested(const AppContext &ctx, const QString &userId);
bool RequestProfile(const AppContext &ctx, const QString &userId, QString *error = nullptr);

} // namespace nuv

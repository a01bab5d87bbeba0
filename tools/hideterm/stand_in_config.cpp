#include "stand_in_config.h"

#include <QDir>
#include <QRegularExpression>

#include "ini_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv::standin
{

namespace
{

// Trailing slashes and backslashes are removed, but one character always stays, so "/" is kept
// while "C:\dir\\" becomes "C:\dir".
QString stripSeparator(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

// Matching is trimmed and case-insensitive, and any other text, empty included, counts as off.
bool isOn(const QString &v)
{
    const QString t = v.trimmed().toLower();
    return t == u"1" || t == u"yes" || t == u"on" || t == u"true";
}

// "drop,unsent" -> the switches; unknown words are reported.
bool applyFaultWords(const QString &words, Faults &f, QString *error)
{
    // Words may be split by commas, whitespace or both, so "drop, unsent" sets two switches; empty
    // text yields no words and succeeds.
    const QStringList list =
        words.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    for (const QString &w0 : list) {
        const QString w = w0.toLower();
        if (w == u"noconnect")
            f.noConnect = true;
        else if (w == u"hang")
            f.hang = true;
        else if (w == u"drop")
            f.drop = true;
        else if (w == u"unsent")
            f.unsent = true;
        else if (w == u"lose")
            f.lose = true;
        else if (w == u"garble") {
            // This only sets a default while the value is still zero; a parsable GarblePercent or
            // LineDelayMs read later in LoadConfig replaces it.
            if (f.garblePercent == 0)
                f.garblePercent = 10;
        } else if (w == u"slow") {
            if (f.lineDelayMs == 0)
                f.lineDelayMs = 20;
        } else if (w == u"none") {
        } else {
            if (error)
                *error = QStringLiteral("unknown fault \"%1\"").arg(w0);
            // Parsing stops at the first unknown word, and switches set by earlier words stay set
            // in f.
            return false;
        }
    }
    return true;
}

// For example number(" 7 ", 1) gives 7, while number("", 1) and number("x", 1) give the fallback
// 1.
int number(const QString &v, int fallback)
{
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

// The terminal's script variable: the rest of the first line that contains the name.
QString variableOf(const QString &terminalDir, const QString &name)
{
    const QStringList lines = ReadLines(JoinPath(terminalDir, QStringLiteral("variable.txt")));
    for (const QString &line : lines) {
        // The name may appear anywhere in the line, in any case, so "set ASCIINETID= ab12cd34"
        // gives "ab12cd34"; when no line matches the result is empty.
        const qsizetype at = line.indexOf(name, 0, Qt::CaseInsensitive);
        if (at >= 0)
            return line.mid(at + name.size()).trimmed();
    }
    return {};
}

} // namespace

bool LoadConfig(const QString &host, const QString &windowsDir, const QString &programDir,
                const QProcessEnvironment &env, StandInConfig &c, QString *error)
{
    auto fail = [&](const QString &msg) {
        if (error)
            *error = msg;
        return false;
    };
    // Starting from a fresh config means no value from an earlier call survives.
    c = StandInConfig();
    c.host = host;
    c.windowsDir = windowsDir;
    const QString iniPath = JoinPath(windowsDir, QStringLiteral("hideterm.ini"));
    IniFile ini;
    if (!ini.load(iniPath))
        return fail(QStringLiteral("hideterm.ini not found in %1").arg(windowsDir));
    if (!ini.hasSection(host))
        return fail(QStringLiteral("no host entry [%1] in hideterm.ini").arg(host.toUpper()));

    c.logDir = stripSeparator(ini.firstValueAnywhere(QStringLiteral("LogPath=")));
    c.uploadDir = stripSeparator(ini.firstValueAnywhere(QStringLiteral("UploadPath=")));
    c.downloadDir = stripSeparator(ini.firstValueAnywhere(QStringLiteral("DownloadPath=")));
    c.terminalDir = stripSeparator(ini.firstValueAnywhere(QStringLiteral("ExeDir=")));
    // The program's own directory is used when ExeDir= is absent or does not name an existing
    // directory.
    if (c.terminalDir.isEmpty() || !DirExists(c.terminalDir))
        c.terminalDir = programDir;

    auto setting = [&](const QString &key, const char *envName) {
        const QString fromEnv = env.value(QString::fromLatin1(envName));
        // An environment variable that is set but empty falls through to the ini value.
        if (!fromEnv.isEmpty())
            return fromEnv;
        return ini.value(kStandInSection, key);
    };

    c.serviceDir = stripSeparator(setting(QStringLiteral("ServiceDir"), "HIDETERM_SERVICE_DIR"));
    Faults &f = c.faults;
    QString why;
    if (!applyFaultWords(setting(QStringLiteral("Fault"), "HIDETERM_FAULT"), f, &why))
        return fail(why);
    f.dropForum = setting(QStringLiteral("DropForum"), "HIDETERM_DROP_FORUM");
    // Naming a forum to cut turns the drop fault on even without the word "drop".
    if (!f.dropForum.isEmpty())
        f.drop = true;
    f.unsentPosts =
        number(setting(QStringLiteral("UnsentPosts"), "HIDETERM_UNSENT_POSTS"), f.unsentPosts);
    f.unsentMail =
        number(setting(QStringLiteral("UnsentMail"), "HIDETERM_UNSENT_MAIL"), f.unsentMail);
    f.lostPosts = number(setting(QStringLiteral("LostPosts"), "HIDETERM_LOST_POSTS"), f.lostPosts);
    f.lostMail = number(setting(QStringLiteral("LostMail"), "HIDETERM_LOST_MAIL"), f.lostMail);
    f.garblePercent =
        std::clamp(number(setting(QStringLiteral("GarblePercent"), "HIDETERM_GARBLE_PERCENT"),
                          f.garblePercent),
                   0, 100);
    // The seed passes through int, so a negative number wraps to a large unsigned value.
    f.seed = quint32(number(setting(QStringLiteral("Seed"), "HIDETERM_SEED"), int(f.seed)));
    f.lineDelayMs = std::max(
        0, number(setting(QStringLiteral("LineDelayMs"), "HIDETERM_LINE_DELAY_MS"), f.lineDelayMs));
    f.connectDelayMs =
        std::max(0, number(setting(QStringLiteral("ConnectDelayMs"), "HIDETERM_CONNECT_DELAY_MS"),
                           f.connectDelayMs));
    f.hangSeconds =
        std::max(0, number(setting(QStringLiteral("HangSeconds"), "HIDETERM_HANG_SECONDS"), 0));
    if (isOn(setting(QStringLiteral("NoConnect"), "HIDETERM_NOCONNECT")))
        f.noConnect = true;

    c.quiet = isOn(setting(QStringLiteral("Quiet"), "HIDETERM_QUIET"));

    const QString now = setting(QStringLiteral("Now"), "HIDETERM_NOW");
    c.now = QDateTime::currentDateTime();
    if (!now.isEmpty()) {
        QDateTime at = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!at.isValid())
            at = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd"));
        if (!at.isValid())
            return fail(QStringLiteral("Now= wants yyyy-mm-dd hh:mm:ss, not \"%1\"").arg(now));
        c.now = at;
    }

    c.userId = setting(QStringLiteral("UserId"), "HIDETERM_USER");
    if (c.userId.isEmpty())
        c.userId = variableOf(c.terminalDir, QStringLiteral("ASCIINETID=")).left(8);

    // The directories are checked only after every setting has been read, so a bad Fault= or Now=
    // is reported ahead of a missing directory.
    if (c.logDir.isEmpty() || !DirExists(c.logDir))
        return fail(QStringLiteral("LogPath= in hideterm.ini names no directory"));
    if (c.uploadDir.isEmpty() || !DirExists(c.uploadDir))
        return fail(QStringLiteral("UploadPath= in hideterm.ini names no directory"));
    if (c.downloadDir.isEmpty() || !DirExists(c.downloadDir))
        return fail(QStringLiteral("DownloadPath= in hideterm.ini names no directory"));
    if (c.serviceDir.isEmpty() || !DirExists(c.serviceDir))
        return fail(QStringLiteral("no service directory: set ServiceDir= in [%1] of hideterm.ini "
                                   "or HIDETERM_SERVICE_DIR")
                        .arg(kStandInSection));
    return true;
}

} // namespace nuv::standin

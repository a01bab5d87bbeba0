#include "app/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>
#include <variant>

#include "app/app_context.h"
#include "app/app_messages.h"
#include "app/communication_form.h"
#include "app/program_files.h"
#include "app/text_cleanup.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "platform/text_codec.h"

namespace nuv
{
namespace
{

// Scramble parameters: offsets 0..14 above a base code just below '0', so that both characters
// of a pair are printable ASCII for every half-width letter and digit.
constexpr int kScrambleBase = 33; // '!'
constexpr int kScrambleRange = 15;

enum class Kind { Text, Int16, Int32, Password, Footer };

struct Key {
    const char *key; // with its '='
    Kind kind;
    std::variant<QString AppSettings::*, int AppSettings::*> field;
};

// Every key in the order the file is written.
const Key kKeys[] = {
    {"nuvver=", Kind::Text, &AppSettings::nuvver},
    {"nuvdir=", Kind::Text, &AppSettings::programDir},
    {"hidetermdir=", Kind::Text, &AppSettings::terminalDir},
    {"logdir=", Kind::Text, &AppSettings::logDir},
    {"uploaddir=", Kind::Text, &AppSettings::uploadDir},
    {"downloaddir=", Kind::Text, &AppSettings::downloadDir},
    {"userid=", Kind::Text, &AppSettings::userid},
    {"password=", Kind::Password, &AppSettings::password},
    {"pastpassword=", Kind::Text, &AppSettings::pastpassword},
    {"hndl=", Kind::Text, &AppSettings::hndl},
    {"editor=", Kind::Text, &AppSettings::editor},
    {"basecount=", Kind::Int16, &AppSettings::basecount},
    {"rescount=", Kind::Int16, &AppSettings::rescount},
    {"mailcount=", Kind::Int16, &AppSettings::mailcount},
    {"line1leftcheck=", Kind::Text, &AppSettings::line1leftcheck},
    {"line2leftcheck=", Kind::Text, &AppSettings::line2leftcheck},
    {"line3leftcheck=", Kind::Text, &AppSettings::line3leftcheck},
    {"line4leftcheck=", Kind::Text, &AppSettings::line4leftcheck},
    {"line1check1=", Kind::Text, &AppSettings::line1check1},
    {"line1check2=", Kind::Text, &AppSettings::line1check2},
    {"line2check1=", Kind::Text, &AppSettings::line2check1},
    {"line2check2=", Kind::Text, &AppSettings::line2check2},
    {"line3check1=", Kind::Text, &AppSettings::line3check1},
    {"line3check2=", Kind::Text, &AppSettings::line3check2},
    {"line4check1=", Kind::Text, &AppSettings::line4check1},
    {"line4check2=", Kind::Text, &AppSettings::line4check2},
    {"line4check3=", Kind::Text, &AppSettings::line4check3},
    {"line4check4=", Kind::Text, &AppSettings::line4check4},
    {"logmemorycheck=", Kind::Int16, &AppSettings::logmemorycheck},
    {"logcommentonly=", Kind::Int16, &AppSettings::logcommentonly},
    {"logmaxline=", Kind::Int32, &AppSettings::logmaxline},
    {"line1check=", Kind::Int16, &AppSettings::line1check},
    {"line2check=", Kind::Int16, &AppSettings::line2check},
    {"line3check=", Kind::Int16, &AppSettings::line3check},
    {"line4check=", Kind::Int16, &AppSettings::line4check},
    {"windowsbackcount=", Kind::Int16, &AppSettings::windowsbackcount},
    {"header=", Kind::Int16, &AppSettings::header},
    {"headerres=", Kind::Text, &AppSettings::headerres},
    {"headermail=", Kind::Text, &AppSettings::headermail},
    {"nuvbuster=", Kind::Int16, &AppSettings::nuvbuster},
    {"nuvbusterchan=", Kind::Int16, &AppSettings::nuvbusterchan},
    {"nuvbustersun=", Kind::Int16, &AppSettings::nuvbustersun},
    {"nuvbusterkun=", Kind::Int16, &AppSettings::nuvbusterkun},
    {"footer=", Kind::Int16, &AppSettings::footer},
    {"footerbase=", Kind::Footer, &AppSettings::footerbase},
    {"footerres=", Kind::Footer, &AppSettings::footerres},
    {"footermail=", Kind::Footer, &AppSettings::footermail},
    {"nuvadvok=", Kind::Int16, &AppSettings::nuvadvok},
    {"fontsize=", Kind::Text, &AppSettings::fontsize},
    {"deleteflg=", Kind::Int16, &AppSettings::deleteflg},
    {"junkaionce=", Kind::Int16, &AppSettings::junkaionce},
    {"junkaiedit=", Kind::Int16, &AppSettings::junkaiedit},
    {"lowspeedrescount=", Kind::Int16, &AppSettings::lowspeedrescount},
    {"highspeedrescount=", Kind::Int16, &AppSettings::highspeedrescount},
    {"editseikei=", Kind::Int16, &AppSettings::editseikei},
    {"limitline=", Kind::Int16, &AppSettings::limitline},
    {"libralylisttype=", Kind::Int16, &AppSettings::libralylisttype},
    {"fonttype=", Kind::Text, &AppSettings::fonttype},
    {"centerscreen=", Kind::Text, &AppSettings::centerscreen},
    {"itop=", Kind::Text, &AppSettings::itop},
    {"ileft=", Kind::Text, &AppSettings::ileft},
    {"logmoveflg=", Kind::Int16, &AppSettings::logmoveflg},
    {"logmoveyear=", Kind::Int16, &AppSettings::logmoveyear},
    {"logmovemonth=", Kind::Int16, &AppSettings::logmovemonth},
    {"logmovedir=", Kind::Text, &AppSettings::logmovedir},
    {"logmovecmp=", Kind::Int16, &AppSettings::logmovecmp},
    {"pastlogmove=", Kind::Text, &AppSettings::pastlogmove},
    {"pastwindows=", Kind::Text, &AppSettings::pastwindows},
};
static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == 68);

const QHash<QString, const Key *> &keyIndex()
{
    static const QHash<QString, const Key *> index = [] {
        QHash<QString, const Key *> h;
        for (const Key &k : kKeys)
            h.insert(QLatin1String(k.key), &k);
        return h;
    }();
    return index;
}

QString &textField(AppSettings &s, const Key &k)
{
    return s.*std::get<QString AppSettings::*>(k.field);
}

int &intField(AppSettings &s, const Key &k)
{
    return s.*std::get<int AppSettings::*>(k.field);
}

// The key a line belongs to: since every key ends in its '=' and holds no other '=', a line
// begins with a key exactly when its text up to the first '=' is that key.
const Key *keyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return nullptr;
    return keyIndex().value(line.left(eq + 1), nullptr);
}

qint64 clampTo(qint64 v, qint64 lo, qint64 hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// Why a settings file cannot be taken as written whole, or empty text when it can. Every save
// writes the whole file in one step, so a file that fails here was cut short, overwritten or
// made unreadable by something else, and loading it would reset the settings it lost:
// - it cannot be opened or read (a file left by another user, a failing disk);
// - it is empty, or holds a NUL byte or bytes that are no character of the code page (a
//   block of zeros or garbage over the file);
// - its last line has no line end (the file ends mid-line);
// - it has no nuvver= line, which every program version writes first;
// - it was written by this version or a newer one but lacks pastwindows=, the key a save
//   writes last: whichever line it was cut after, that one is gone.
// A file of an older version is not held to the last key, which older versions did not all
// write. Unknown lines and missing keys in the middle stay what they always were (a hand edit).
QString settingsDamage(const QString &path, const QString &programVersion)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("読み込めません（%1）").arg(f.errorString());
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return QStringLiteral("読み込めません（%1）").arg(f.errorString());
    if (bytes.isEmpty())
        return QStringLiteral("中身が空です");
    const QString text = DecodeAnsi(bytes);
    if (bytes.contains('\0') || std::any_of(text.cbegin(), text.cend(), IsEscapedByte))
        return QStringLiteral("文字でないデータを含んでいます");
    if (!bytes.endsWith('\n'))
        return QStringLiteral("最後の行が途中で切れています");
    QString version;
    bool haveVersion = false;
    bool haveLast = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!haveVersion && line.startsWith(QLatin1String(kKeys[0].key))) {
            haveVersion = true;
            version = line.mid(qsizetype(qstrlen(kKeys[0].key)));
            if (version.endsWith(QLatin1Char('\r')))
                version.chop(1);
        }
        if (line.startsWith(QLatin1String(std::end(kKeys)[-1].key)))
            haveLast = true;
    }
    if (!haveVersion)
        return QStringLiteral("nuvver= の行がありません");
    if (!(version < programVersion) && !haveLast)
        return QStringLiteral("最後の行(pastwindows=)がなく、途中で切れています");
    return {};
}

QString backupPath(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, kSettingsBackupName);
}

// The text after the first n characters of the first line that contains the marker.
QString valueAfter(const QString &path, const QString &marker, int n)
{
    LineReader r(path);
    QString line;
    while (r.readLine(line)) {
        if (line.contains(marker))
            return line.mid(n);
    }
    return {};
}

struct LoadState {
    int passwordFailures = 0;
    bool versionChanged = false;
    QString oldVersion;
    bool upgradeCopy = false;
};

void loadSettings(AppContext &ctx, LoadState &state);

// Reads the file's lines into the settings. Returns false when it has to start over after the
// version-change steps rewrote the file.
bool readFile(AppContext &ctx, LoadState &state)
{
    AppSettings &s = ctx.settings;
    LineReader r(SettingsFilePath(ctx));
    QString line;
    while (r.readLine(line)) {
        const Key *k = keyOf(line);
        if (!k)
            continue;
        const QString value = line.mid(qsizetype(qstrlen(k->key)));
        switch (k->kind) {
        case Kind::Text:
            textField(s, *k) = value;
            break;
        case Kind::Int16:
            intField(s, *k) = int(clampTo(LeadingInteger(value), std::numeric_limits<qint16>::min(),
                                          std::numeric_limits<qint16>::max()));
            break;
        case Kind::Int32:
            s.logmaxline = qint32(clampTo(LeadingInteger(value), std::numeric_limits<qint32>::min(),
                                          std::numeric_limits<qint32>::max()));
            break;
        case Kind::Password:
            if (const std::optional<QString> password = UnscrambleText(value)) {
                s.password = *password;
            } else {
                s.password.clear();
                ++state.passwordFailures;
            }
            break;
        case Kind::Footer:
            textField(s, *k) += value + QStringLiteral("\r\n");
            break;
        }
        if (k == &kKeys[0] && !state.versionChanged && value < ctx.ProgramVersion) {
            // A file of an older program version.
            r.close();
            ctx.prompter.tell(
                QStringLiteral(
                    "環境設定ファイルのバージョンが異なります。プログラムのバージョンが正しいものと"
                    "看過します。"
                    "次回環境設定時は、最新のバージョンで環境設定がなされます。"
                    "なお、NUV Kirmo ver0.8xのログはメニューの設定で変換する事ができます。"),
                Icon::Exclamation, kTitleWarning);
            state.versionChanged = true;
            state.oldVersion = value;
            const QString current = ctx.ProgramVersion;
            ctx.ProgramVersion = value;
            // The nested load reads every value of the old file; its version now equals the
            // program's, so it does not come back here.
            LoadState inner;
            loadSettings(ctx, inner);
            ctx.ProgramVersion = current;
            // Window positions of another version mean nothing here.
            s.itop = QStringLiteral("0");
            s.ileft = QStringLiteral("0");
            SaveSettings(ctx);
            OpenForm<Form::hidecntrolsetting>(ctx, CommunicationSetup::Required);
            const Answer a = ctx.prompter.message(
                QStringLiteral("インストール用ファイルをコピーしていいですか?"), Icon::Question,
                Buttons::YesNo, QStringLiteral("NUVから親切な質問"));
            if (a == Answer::Yes)
                state.upgradeCopy = true;
            return false;
        }
    }
    return true;
}

void loadSettings(AppContext &ctx, LoadState &state)
{
    AppSettings &s = ctx.settings;
    s.footerbase.clear();
    s.footerres.clear();
    s.footermail.clear();
    if (!FileExists(SettingsFilePath(ctx)))
        return;

    while (!readFile(ctx, state)) {
        // The file was rewritten in the current format: read it again from its first line.
        s.footerbase.clear();
        s.footerres.clear();
        s.footermail.clear();
        state.passwordFailures = 0;
    }

    if (state.passwordFailures > 0) {
        ctx.prompter.tell(
            QStringLiteral("ﾌｧｲﾙの複合化で失敗しました。\r\n"
                           "設定ﾌｧｲﾙに何らかの操作をしたときは、NUV "
                           "KirmoのﾃﾞｨﾚｸﾄﾘｰのすべてのﾌｧｲﾙとWindowsのﾃﾞｨﾚｸﾄﾘｰにあるnuvkirmo."
                           "iniを削除した上で、再導入をしてください。\r\n"
                           "このメッセージが思いがけず表示されたときは、お手数ですがnuvkirmo-"
                           "support@example.jpまでメールでお知らせください。"),
            Icon::Exclamation, QStringLiteral("NUVの大混乱"));
        ctx.endProgram(1);
    }

    if (s.fontsize.isEmpty())
        s.fontsize = QStringLiteral("14.4");
    if (s.fonttype.isEmpty())
        s.fonttype = QStringLiteral("system");
    if (s.centerscreen.isEmpty())
        s.centerscreen = QStringLiteral("off");
    if (s.itop.isEmpty())
        s.itop = QStringLiteral("0");
    if (s.ileft.isEmpty())
        s.ileft = QStringLiteral("0");
    if (s.limitline < 20)
        s.limitline = 40;
    if (s.lowspeedrescount < 10)
        s.lowspeedrescount = 512;
    if (s.highspeedrescount < 10)
        s.highspeedrescount = 32767;

    if (!s.programDir.isEmpty()) {
        bool ok = true;
        for (const char *sub : {"nuvlib", "mail", "sysinfo", "comment", "profile"}) {
            const bool made = MakeDir(JoinPath(s.programDir, QLatin1String(sub)));
            if (qstrcmp(sub, "nuvlib") == 0)
                ok = made;
        }
        const QString chg = JoinPath(s.programDir, kForumChangeFile);
        if (ok && !FileExists(chg))
            AppendBytes(chg, {});
        if (!ok)
            ctx.prompter.tell(QStringLiteral("NUV Kirmoのﾃﾞｨﾚｸﾄﾘｰが正しくありません。"),
                              Icon::Exclamation, kTitleScream);
    }

    if (s.downloadDir.isEmpty() || !DirExists(s.downloadDir)) {
        FieldReader r(JoinPath(ctx.WindowsDir, kTerminalIniName));
        if (r.isOpen()) {
            const QString marker = QStringLiteral("DownloadPath=");
            while (!r.atEnd()) {
                const QString field = r.readText();
                if (field.contains(marker))
                    s.downloadDir = StripTrailingBackslash(field.mid(13));
            }
        }
        SaveSettings(ctx);
    }
}

// A save step failed: the user chooses between stopping the program and going on.
void reportSaveError(AppContext &ctx)
{
    const QString advice = QStringLiteral(
        "現在のバージョンでは、対した環境設定情報をもっていないので、NUV "
        "Kirmoのディレクトリ上のNUV_KRMO.INIというファイルの削除をした方がいいでしょう。");
    if (Ask(ctx, kFatalErrorQuestion) == Answer::Yes) {
        Tell(ctx, {advice, kStopAdvice.icon, kStopAdvice.title});
        ctx.endProgram(1);
    }
    Tell(ctx, {kStopAdvice.text + advice, kStopAdvice.icon, kStopAdvice.title});
}

QStringList footerLines(const QString &key, const QString &text)
{
    QStringList out;
    QString all = text;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &l : all.split(QLatin1Char('\n'))) {
        if (!l.isEmpty())
            out << key + l;
    }
    return out;
}

} // namespace

QString SettingsFilePath(const AppContext &ctx)
{
    return JoinPath(ctx.WindowsDir, kSettingsFileName);
}

bool LoadSettings(AppContext &ctx, SettingsUpgrade *upgrade)
{
    const QString path = SettingsFilePath(ctx);
    if (QFileInfo::exists(path)) {
        // Loading a damaged file would put blanks for what it lost, and the next save would
        // make them the settings and the backup: stop with both files as they are.
        const QString damage = settingsDamage(path, ctx.ProgramVersion);
        if (!damage.isEmpty()) {
            TellDamaged(ctx, kSettingsDamaged, path, damage);
            ctx.endProgram(kSettingsDamagedStatus);
        }
    }
    LoadState state;
    loadSettings(ctx, state);
    if (upgrade) {
        upgrade->versionChanged = state.versionChanged;
        upgrade->oldVersion = state.oldVersion;
        upgrade->copyInstallationFiles = state.upgradeCopy;
    }
    return FileExists(SettingsFilePath(ctx));
}

void SaveSettings(AppContext &ctx)
{
    AppSettings &s = ctx.settings;
    const QString ini = SettingsFilePath(ctx);
    const bool haveProgramDir = DirExists(s.programDir);
    const QString old = backupPath(ctx);

    if (haveProgramDir && FileExists(old)) {
        const QString backupVersion = valueAfter(old, QStringLiteral("nuvver="), 7);
        const QString backupWindows = valueAfter(old, QStringLiteral("pastwindows="), 12);
        const QString fileVersion = valueAfter(ini, QStringLiteral("nuvver="), 7);
        if (ctx.ProgramVersion < backupVersion ||
            (fileVersion < backupVersion && backupWindows == ctx.WindowsDir)) {
            ctx.prompter.tell(QStringLiteral("NUV Kirmoのﾊﾞｰｼﾞｮﾝが正しくありません。NUV "
                                             "Kirmoのすべてのﾌｧｲﾙと、Windowsﾃﾞｨﾚｸﾄﾘｰのnuvkirmo."
                                             "iniを削除した上で、再導入してください。"),
                              Icon::Exclamation, kTitleScream);
            ctx.endProgram(1);
        }
    }

    if (haveProgramDir) {
        if (!FileExists(ini)) {
            ctx.prompter.tell(QStringLiteral("環境設定用のファイルが見つかりません。新規に環境設定"
                                             "用ファイルを再作成して処理を継続します。"),
                              Icon::Exclamation, QStringLiteral("NUVの当惑"));
        } else if (settingsDamage(ini, ctx.ProgramVersion).isEmpty()) {
            // The backup keeps the previous generation; it may hold the password, so it is
            // owner-only like the settings file. Only a file that would load whole replaces
            // it (not the installation's placeholder, not a file damaged since the load).
            QByteArray bytes;
            AtomicFile backup(old);
            backup.setPrivate(true);
            if (!ReadFileBytes(ini, bytes) || !backup.write(bytes) || !backup.commit())
                reportSaveError(ctx);
        }
    }

    s.nuvver = ctx.ProgramVersion;
    s.pastwindows = ctx.WindowsDir;
    QStringList lines;
    for (const Key &k : kKeys) {
        const QString key = QLatin1String(k.key);
        switch (k.kind) {
        case Kind::Text:
            lines << key + textField(s, k);
            break;
        case Kind::Int16:
            lines << key + QString::number(intField(s, k));
            break;
        case Kind::Int32:
            lines << key + QString::number(s.logmaxline);
            break;
        case Kind::Password:
            lines << key + ScrambleText(s.password);
            break;
        case Kind::Footer:
            lines << footerLines(key, textField(s, k));
            break;
        }
    }
    AtomicFile f(ini);
    f.setPrivate(true);
    if (!f.write(EncodeLines(lines)) || !f.commit())
        reportSaveError(ctx);
}

QString ScrambleText(const QString &text)
{
    QString out;
    out.reserve(text.size() * 2);
    auto *rng = QRandomGenerator::global();
    for (QChar ch : text) {
        const int c = AnsiCode(ch);
        int a = 0;
        // Offset 0 always fits a printable password character; other characters (never typed
        // into the password dialog) fall back to it when no offset gives a valid pair.
        for (int tries = 0; tries < 32; ++tries) {
            const int candidate = int(rng->bounded(kScrambleRange));
            if (c - candidate > kScrambleBase && !CharFromAnsiCode(c - candidate).isNull()) {
                a = candidate;
                break;
            }
        }
        out.append(CharFromAnsiCode(kScrambleBase + a));
        const QChar second = CharFromAnsiCode(c - a);
        out.append(second.isNull() ? ch : second);
    }
    return out;
}

std::optional<QString> UnscrambleText(const QString &text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    QString out;
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int a = AnsiCode(text[i]);
        const int b = AnsiCode(text[i + 1]);
        const QChar c = (a < 0 || b < 0) ? QChar() : CharFromAnsiCode(a + b - kScrambleBase);
        if (c.isNull() || a + b - kScrambleBase <= 0)
            return std::nullopt;
        out.append(c);
    }
    return out;
}

void SetFreshSettingValues(AppContext &ctx)
{
    AppSettings &s = ctx.settings;
    s.nuvver = ctx.ProgramVersion;
    s.line1leftcheck = QStringLiteral(" Note");
    s.line2leftcheck = QStringLiteral("[ ");
    s.line3leftcheck = QStringLiteral("Title:");
    s.line4leftcheck = QStringLiteral("Bytes:");
    s.line1check1 = QStringLiteral("(");
    s.line1check2 = QStringLiteral(")");
    s.line2check1 = QStringLiteral("]");
    s.line2check2.clear();
    s.line3check1.clear();
    s.line3check2.clear();
    s.line4check1 = QStringLiteral("Author:");
    s.line4check2 = QStringLiteral("Date :");
    s.line4check3 = QStringLiteral("(");
    s.line4check4 = QStringLiteral(")");
    s.logmemorycheck = 0;
    s.logcommentonly = 0;
    s.logmaxline = 20000;
    s.line1check = s.line2check = s.line3check = s.line4check = 1;
    s.windowsbackcount = 0;
    s.header = 1;
    s.headerres.clear();
    s.headermail.clear();
    s.nuvbuster = s.nuvbusterchan = s.nuvbustersun = s.nuvbusterkun = 1;
    s.footer = 0;
    s.footerbase.clear();
    s.footerres.clear();
    s.footermail.clear();
    s.nuvadvok = 1;
    s.fontsize = QStringLiteral("13.8");
    s.deleteflg = 0;
    s.junkaionce = 0;
    s.junkaiedit = 0;
    s.lowspeedrescount = 512;
    s.highspeedrescount = 4096;
    s.editseikei = 0;
    s.limitline = 60;
    s.libralylisttype = 0;
    s.fonttype.clear();
    s.centerscreen.clear();
    s.itop = QStringLiteral("0");
    s.ileft = QStringLiteral("0");
    s.logmoveflg = 0;
    s.logmoveyear = 0;
    s.logmovemonth = 0;
    s.logmovedir.clear();
    s.logmovecmp = 0;
    s.pastlogmove.clear();
    s.pastwindows = ctx.WindowsDir;
}

} // namespace nuv

/*
 * Installs the program's files and settings on first start, copies the files of a newer
 * installation, and repairs data that older versions left. RunFirstInstall restores a settings
 * backup if one is found. Otherwise it finds a source of installation files, picks or creates the
 * program directory, copies the files, reads the terminal's ini for its directories and locates
 * the terminal's executable. It then copies the first script into the terminal's script directory,
 * obtains the user ID and writes the settings. RunUpgradeCopy copies installation files over the
 * program directory, RunDataRepairs rewrites data files depending on the old version string, and
 * ComputeEnvironmentStatus reports how far the setup has got, all sharing ctx.settings and
 * speaking through ctx.prompter.
 */
#include "desktop/install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/app_context.h"
#include "app/chooser_forms.h"
#include "app/fatal_error.h"
#include "app/program_files.h"
#include "app/settings.h"
#include "app/text_cleanup.h"
#include "desktop/desktop_messages.h"
#include "desktop/startup.h"
#include "patrol/terminal_host.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"

#include "registry/forum_table.h"

namespace nuv
{

namespace
{

// An empty start directory means the process's current directory; either way the result has no
// trailing backslash.
QString CurrentDirectory(const QString &startDir)
{
    return StripTrailingBackslash(startDir.isEmpty() ? QDir::currentPath() : startDir);
}

// Copies one file, replacing the target in one step (the old one stays if the copy fails).
bool CopyInto(const QString &from, const QString &to)
{
    return CopyFileBytes(from, to);
}

// The installation files of src copied into dir. The executable keeps its owner's permissions
// (and can still be run); like everything else the program creates, it is its user's alone.
bool CopyInstallationFiles(const QString &src, const QString &dir)
{
    // One failed copy does not stop the loop: the other files are still copied, and only the
    // result turns false.
    bool ok = true;
    for (const QString &name : RequiredInstallationFiles()) {
        const QString to = JoinPath(dir, name);
        if (!CopyInto(JoinPath(src, name), to)) {
            ok = false;
            continue;
        }
        // The target gets the source's permissions masked to the owner and user bits, so group and
        // other access is dropped while the owner's execute bit stays where the source had it.
        QFile::setPermissions(to, QFile::permissions(JoinPath(src, name)) &
                                      (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));
    }
    return ok;
}

void Restore(AppContext &ctx, const QString &backup)
{
    // If the backup cannot be copied over the settings file, FatalErrorPrompt takes over.
    if (!CopyFileBytes(backup, SettingsFilePath(ctx)))
        FatalErrorPrompt(ctx);
}

void ReportCopyFailure(AppContext &ctx)
{
    // Shown both after failed copies and after a directory that could not be created.
    ctx.prompter.tell(QStringLiteral("ディレクトリ名が正しくないようです。"), Icon::Exclamation,
                      kTitleNotice);
}

#ifndef Q_OS_WIN
// The first directory of an installation that holds its files; empty when there is none.
QString InstallationSource()
{
    for (const QString &dir : InstalledDataDirectories())
        if (HasInstallationFiles(dir))
            return dir;
    return {};
}

// The installation files that dir lacks, copied from src: what is there already (a list the
// user changed, a store left by an earlier installation) is kept.
bool CopyMissingInstallationFiles(const QString &src, const QString &dir)
{
    bool ok = true;
    for (const QString &name : RequiredInstallationFiles()) {
        const QString to = JoinPath(dir, name);
        // A file already present is never overwritten, and one failed copy does not stop the
        // others.
        if (!FileExists(to) && !CopyInto(JoinPath(src, name), to))
            ok = false;
    }
    return ok;
}

// The program directory of a first start that was not made in a directory of installation
// files (the menu, a shell elsewhere): the user's data directory, made and filled from the
// installation without a question. True when it is ready; false, and nothing changed, when
// there is no installation to fill it from. Ends the program when it cannot be made.
bool TakeUserDataDirectory(AppContext &ctx, QString &src)
{
    // src receives the installation's directory, or becomes empty when there is none.
    src = InstallationSource();
    if (src.isEmpty())
        return false;
    const QString dir = UserDataDirectory();
    // Creating the directory, checking that it is writable and filling it are tried in that order,
    // stopping at the first failure, which ends the program after two messages.
    if (!MakeDir(dir) || !IsWritableDir(dir) || !CopyMissingInstallationFiles(src, dir)) {
        Tell(ctx, {kDataDirectoryUnusable.text.arg(dir), kDataDirectoryUnusable.icon,
                   kDataDirectoryUnusable.title});
        Tell(ctx, kProgramEnds);
        ctx.endProgram(1);
    }
    // Once the directory is filled, its pool file is converted, it becomes the program directory,
    // and the choosers start there.
    ConvertPoolFile(dir);
    ctx.settings.programDir = dir;
    ctx.chooser.StartDirectory = dir;
    return true;
}
#endif

} // namespace

QStringList RequiredInstallationFiles()
{
    // On Windows the program's executable is inserted after readme.txt and grid32.ocx is added;
    // the two scripts come last on every platform.
    QStringList files{QStringLiteral("readme.txt"), kHelpFileName, kForumListFile,
                      kAccessPointList};
#ifdef Q_OS_WIN
    // The program is installed into its program directory there.
    files.insert(1, ProgramExecutableName());
    files << QStringLiteral("grid32.ocx");
#endif
    files << kFirstScriptName << QStringLiteral("nuvkrmo2.scr");
    return files;
}

bool HasInstallationFiles(const QString &dir)
{
    // A single missing file means the directory is not a source of installation files.
    for (const QString &name : RequiredInstallationFiles()) {
        if (!FileExists(JoinPath(dir, name)))
            return false;
    }
    return true;
}

TerminalIniValues ReadTerminalIniValues(const AppContext &ctx)
{
    TerminalIniValues v;
    LineReader r;
    // An ini that cannot be opened gives found false and every value empty or zero.
    if (!r.open(TerminalIniPath(ctx)))
        return v;
    v.found = true;
    QString line;
    while (r.readLine(line)) {
        // The two spellings are counted apart, so a line holding both adds to both counts; callers
        // compare their sum with 2.
        if (line.contains(QLatin1String("NUVASCII")))
            ++v.upperHostLines;
        if (line.contains(QLatin1String("nuvascii")))
            ++v.lowerHostLines;
        // Each field of each line is checked against all five keys; a later field holding a key
        // overwrites an earlier value.
        for (const QString &field : SplitFields(line)) {
            auto take = [&](const char *key, QString &into) {
                const QLatin1String k(key);
                if (field.contains(k))
                    into = StripTrailingBackslash(field.mid(k.size()));
            };
            take("ExeDir=", v.exeDir);
            take("LogPath=", v.logPath);
            take("UploadPath=", v.uploadPath);
            take("DownloadPath=", v.downloadPath);
            take("ScriptPath=", v.scriptPath);
        }
    }
    return v;
}

void ConvertPoolFile(const QString &dir)
{
    const QString pool = JoinPath(dir, QStringLiteral("pool.txt"));
    LineReader r;
    if (!r.open(pool))
        return;
    QString first;
    // Only the first line is read; if it holds a comma, the whole file is replaced by the single
    // line "windows".
    r.readLine(first);
    r.close();
    if (first.contains(QLatin1Char(',')))
        WriteLines(pool, {QStringLiteral("windows")});
}

void RunFirstInstall(AppContext &ctx, const QString &startDir)
{
    AppSettings &s = ctx.settings;
    const QString cur = CurrentDirectory(startDir);
    // A settings backup in the start directory takes precedence over everything: it is restored
    // and the installation ends there.
    if (FileExists(JoinPath(cur, kSettingsBackupName))) {
        Restore(ctx, JoinPath(cur, kSettingsBackupName));
        return;
    }

    s.hndl.clear();
    s.itop = s.ileft = QStringLiteral("0");
    // copy stays true unless the user declines copying; src is where installation files are looked
    // for, starting with the current directory.
    bool copy = true;
    QString src = cur;
#ifndef Q_OS_WIN
    // Started elsewhere than in a directory of installation files: the settings of an earlier
    // installation come back from the user's data directory, or it becomes the program directory.
    const QString userBackup = JoinPath(UserDataDirectory(), kSettingsBackupName);
    if (!HasInstallationFiles(cur) && FileExists(userBackup)) {
        Restore(ctx, userBackup);
        return;
    }
    // userData is true only when the current directory lacks the files and an installation could
    // fill the user's data directory; src then points at that installation.
    const bool userData = !HasInstallationFiles(cur) && TakeUserDataDirectory(ctx, src);
#else
    const bool userData = false;
#endif
    const QString example = QStringLiteral("\r\n例　C:\\NUVKIRMO");
    // Asks until src holds every installation file; an answer that is not an existing directory
    // resets src to the current directory, and Cancel ends the program.
    while (!userData && !HasInstallationFiles(src)) {
        ctx.prompter.tell(
            QStringLiteral("NUV Kirmoのファイルがカレントディレクトリに見つけられません。"),
            Icon::Question, kTitleDoubt);
        bool ok = false;
        const QString answer = ctx.prompter.input(
            QStringLiteral("NUV Kirmoのファイルのあるディレクトリ名をフルパスで指定して下さい。") +
                example,
            kTitleInstallPlace, src, &ok);
        if (!ok) {
            // Without an answer there is nothing left to look in: stop rather than ask forever.
            Tell(ctx, kProgramEnds);
            ctx.endProgram(1);
        }
        src = DirExists(answer) ? StripTrailingBackslash(answer) : cur;
    }
    // A backup found in the source the user named is restored instead of installing.
    if (!userData && FileExists(JoinPath(src, kSettingsBackupName))) {
        Restore(ctx, JoinPath(src, kSettingsBackupName));
        return;
    }

    if (userData) {
        // The program directory is made and filled already.
    } else if (ctx.prompter.message(
                   QStringLiteral("このままインストール作業を続行していいですか?"
                                  "\r\nここでキャンセルを選択するとファイルの移動等を自分で"
                                  "行うことになります。"),
                   Icon::Exclamation, Buttons::OkCancel, kTitleNotice) == Answer::Ok) {
        QString dir;
        // An empty answer offers to stop installing: OK keeps the source as the program directory
        // and turns copying off, while Cancel asks for the directory again.
        for (;;) {
            bool ok = false;
            dir = ctx.prompter.input(
                QStringLiteral("NUV Kirmoを導入するディレクトリ名をフルパスで指定して下さい。") +
                    example,
                kTitleInstallPlace, src, &ok);
            if (!dir.isEmpty())
                break;
            const Answer stop = ctx.prompter.message(
                QStringLiteral("NUV Kirmoをインストールするのを中止して処理を継続していいですか?"),
                Icon::Exclamation, Buttons::OkCancel, kTitleDoubt);
            if (stop == Answer::Ok) {
                dir = src;
                copy = false;
                break;
            }
        }
        // A missing directory is created only after Yes; No, or a failed creation, ends the
        // program, and the failure notice shows only when creation itself failed.
        dir = StripTrailingBackslash(dir);
        if (!DirExists(dir)) {
            const Answer create =
                ctx.prompter.message(QStringLiteral("ディレクトリが存在しません。\r\n") + dir +
                                         QStringLiteral("を作成していいですか?"),
                                     Icon::Question, Buttons::YesNo, kTitleWarning);
            if (create != Answer::Yes || !MakeDir(dir)) {
                if (create == Answer::Yes)
                    ReportCopyFailure(ctx);
                Tell(ctx, kProgramEnds);
                ctx.endProgram(1);
            }
        }
        // The choosers that follow open in the new program directory.
        ctx.chooser.StartDirectory = dir;
        s.programDir = dir;
    } else {
        // Declining the installation leaves the files in place: the source becomes the program
        // directory and nothing is copied.
        copy = false;
        s.programDir = src;
        ctx.prompter.tell(
            QStringLiteral("カレントディレクトリを作業ディレクトリと看過して処理を続行します。\r\n"
                           "なお、必要なファイル類は自分で移動して下さい。"),
            Icon::Information, QStringLiteral("NUVからの指示"));
    }

    if (copy && !userData) {
        ctx.prompter.tell(QStringLiteral("インストール用ファイルをコピーします。"),
                          Icon::Information, QStringLiteral("NUVから親切な説明"));
        // Copying is skipped when the program directory and the source are the same QDir, so files
        // are never copied onto themselves.
        if (QDir(s.programDir) != QDir(src)) {
            if (!CopyInstallationFiles(src, s.programDir))
                ReportCopyFailure(ctx);
            ConvertPoolFile(s.programDir);
        }
    }

    // Without the terminal's ini none of its directories can be read, so the program ends; an ini
    // that exists but cannot be opened ends it too.
    if (!FileExists(TerminalIniPath(ctx))) {
        ctx.prompter.tell(
            QStringLiteral("秀termがインストールされていないように見えます。もし、すでにインストー"
                           "ルされているなら、"
                           "秀termのディレクトリにあるhideterm."
                           "iniというファイルをwindowsのディレクトリに移動して下さい。"
                           "とりあえず、処理を中断します。"),
            Icon::Question, kTitleNotice);
        ctx.endProgram(1);
    }
    const TerminalIniValues v = ReadTerminalIniValues(ctx);
    if (!v.found) {
        ctx.prompter.tell(
            QStringLiteral("秀termがインストールされていないように見えます。もし、すでにインストー"
                           "ルされているなら、"
                           "秀termのディレクトリにあるhideterm."
                           "iniというファイルをwindowsのディレクトリに移動して下さい。"),
            Icon::Exclamation, kTitleNotice);
        ctx.endProgram(1);
    }
    s.terminalDir = v.exeDir;
    s.logDir = v.logPath;
    s.uploadDir = v.uploadPath;
    s.downloadDir = v.downloadPath;
    // An ExeDir missing from the ini falls back to the parent of the download directory.
    if (s.terminalDir.isEmpty())
        s.terminalDir = JoinPath(s.downloadDir, QStringLiteral(".."));
    // The chooser comes back until the executable is found; closing it without a choice ends the
    // program unless the directory has become valid anyway.
    while (!FileExists(JoinPath(s.terminalDir, TerminalExecutableName()))) {
        ctx.prompter.tell(QStringLiteral("秀termのディレクトリーを指定して下さい。"),
                          Icon::Information, QStringLiteral("NUVからの依頼"));
        if (!OpenForm<Form::hidedirsel2>(ctx)) {
            // The chooser was closed without a choice: the user wants out, not the same
            // question again.
            if (FileExists(JoinPath(s.terminalDir, TerminalExecutableName())))
                break;
            Tell(ctx, kProgramEnds);
            ctx.endProgram(1);
        }
    }

    // Fewer than two host lines, counting both spellings, means the terminal's host entry gets
    // checked.
    if (v.upperHostLines + v.lowerHostLines < 2)
        CheckTerminalHost(ctx);

    if (copy) {
        // The script path is read from the ini again; a missing script directory or a failed copy
        // only shows a request and does not stop the installation.
        const QString scriptDir = ReadTerminalIniValues(ctx).scriptPath;
        if (!DirExists(scriptDir) ||
            !CopyInto(JoinPath(src, kFirstScriptName), JoinPath(scriptDir, kTerminalScriptName))) {
            ctx.prompter.tell(
                QStringLiteral("秀termの環境ﾌｧｲﾙが正しいﾄﾞﾗｲﾌﾞを指定していません。恐らくhideterm."
                               "iniを直接編集したか、"
                               "別の端末のhideterm."
                               "iniをｺﾋﾟｰしてきたと思われます。秀termを起動して正しいﾃﾞｨﾚｸﾄﾘｰを"
                               "設定してから、NUV Kirmoを再起動してください。"),
                Icon::Exclamation, kTitleRequest);
        }
    }

    s.userid.clear();
    // s.userid was cleared just above, so a variables file without an ID still leads to the
    // question below.
    const QString variables = JoinPath(s.terminalDir, kTerminalVariablesFile);
    if (FileExists(variables)) {
        FieldReader r;
        // If the file cannot be opened, No ends the program; with Yes the reading loop is skipped
        // because r is not open.
        if (!r.open(variables)) {
            const Answer goOn = ctx.prompter.message(
                QStringLiteral("秀termの永久関数の設定ファイルの取得に失敗しました。\r\nこのまま処"
                               "理を継続しますか?"),
                Icon::Question, Buttons::YesNo, kTitleReport);
            if (goOn != Answer::Yes)
                ctx.endProgram(1);
        }
        while (r.isOpen() && !r.atEnd()) {
            const QString field = r.readText();
            // The ID is the 8 characters after the 11-character key, e.g. "ASCIINETID=ABC00000"
            // gives "ABC00000"; when several fields match, the last one wins.
            if (field.contains(QLatin1String("ASCIINETID=")))
                s.userid = field.mid(11, 8);
        }
    } else {
        ctx.prompter.tell(
            QStringLiteral("あなたは秀termをインストールした直後のように見えます。\r\nこの場合、最"
                           "初のアクセス時にユーザーIDとパスワードを秀termから聞いてきます。"),
            Icon::Exclamation, kTitleReport);
    }
    // An empty answer asks again; only Cancel ends the program.
    while (s.userid.isEmpty()) {
        bool ok = false;
        s.userid = ctx.prompter.input(QStringLiteral("ユーザーIDを入力して下さい。"),
                                      QStringLiteral("ユーザー登録"), QStringLiteral("net"), &ok);
        if (!ok) {
            // Without a user ID nothing can be installed; cancelling must not ask forever.
            Tell(ctx, kProgramEnds);
            ctx.endProgram(1);
        }
    }

    // An old settings file in the Windows directory passes on three counters from its 8th, 9th and
    // 10th numbers, and is then removed.
    const QString oldIni = JoinPath(ctx.WindowsDir, QStringLiteral("nuv_krmo.ini"));
    if (FileExists(oldIni)) {
        {
            FieldReader r(oldIni);
            // Reads at most the first ten fields as numbers, stopping early at the end of the
            // file.
            for (int i = 1; i <= 10 && !r.atEnd(); ++i) {
                const qint64 n = r.readNumber();
                if (i == 8)
                    s.basecount = static_cast<int>(n);
                else if (i == 9)
                    s.rescount = static_cast<int>(n);
                else if (i == 10)
                    s.mailcount = static_cast<int>(n);
            }
        }
        RemoveFile(oldIni);
        ctx.prompter.tell(
            QStringLiteral("NUV Kirmo ver0.5からの引続きのご愛用ありがとうございます。"),
            Icon::Information, QStringLiteral("NUVからの感謝の言葉"));
    } else {
        ctx.prompter.tell(
            ctx.ProgramVersion +
                QStringLiteral("のご試用ありがとうございます。今後ともよろしくお願いします。"),
            Icon::Information, QStringLiteral("NUVから新使用者への感謝の言葉"));
    }

    SetFreshSettingValues(ctx);
    s.hndl.clear();

    // The settings file is overwritten with a single placeholder line before SaveSettings writes
    // the settings.
    WriteLines(SettingsFilePath(ctx), {QStringLiteral("dummy")});
    SaveSettings(ctx);
}

void RunUpgradeCopy(AppContext &ctx, const QString &startDir)
{
    QString src = CurrentDirectory(startDir);
#ifndef Q_OS_WIN
    // A program installed apart from its data brings the new files in its installation.
    if (!HasInstallationFiles(src)) {
        if (const QString installed = InstallationSource(); !installed.isEmpty())
            src = installed;
    }
#endif
    // Without a full set of installation files nothing is copied.
    if (!HasInstallationFiles(src)) {
        ctx.prompter.tell(QStringLiteral("カレントディレクトリーにファイルがありません。"),
                          Icon::Exclamation, kTitleComplaint);
        return;
    }
    // A source equal to the program directory, either by name ignoring case or as the same QDir,
    // means there is nothing to copy.
    if (src.compare(ctx.settings.programDir, Qt::CaseInsensitive) == 0 ||
        QDir(src) == QDir(ctx.settings.programDir)) {
        ctx.prompter.tell(QStringLiteral("やっぱり移動するのは止めました。"), Icon::Information,
                          QStringLiteral("NUVの勝手なメッセージ"));
        return;
    }
    ctx.prompter.tell(QStringLiteral("ファイルのコピーを開始します。"), Icon::Information,
                      QStringLiteral("NUVの説明"));
    // A failed copy only shows the notice; the pool file is converted and the script copied
    // regardless.
    if (!CopyInstallationFiles(src, ctx.settings.programDir))
        ReportCopyFailure(ctx);
    ConvertPoolFile(ctx.settings.programDir);
    const QString scriptDir = ReadTerminalIniValues(ctx).scriptPath;
    if (!DirExists(scriptDir) ||
        !CopyInto(JoinPath(src, kFirstScriptName), JoinPath(scriptDir, kTerminalScriptName)))
        ReportCopyFailure(ctx);
}

bool RemoveDuplicateBaseNotes(const QString &indexPath)
{
    // An index that cannot be opened gives false, which RunDataRepairs treats as fatal; an empty
    // file is left untouched and counts as success.
    LineReader r;
    if (!r.open(indexPath))
        return false;
    QStringList out;
    QString first;
    if (!r.readLine(first))
        return true;
    // The first line is a header kept as it is; the lines after it are read as records of four
    // fields.
    out << first;
    QStringList rest;
    QString line;
    while (r.readLine(line))
        rest << line;
    r.close();
    QSet<qint64> seen;
    FieldReader fields(rest);
    while (!fields.atEnd()) {
        const qint64 number = fields.readNumber();
        const QString title = fields.readText();
        const QString mark = fields.readText();
        const QString creator = fields.readText();
        // Numbers outside 1 to 9999 and numbers already seen are dropped, so the first record of
        // each number wins, e.g. records 12, 12, 13 keep the first 12 and the 13.
        if (number < 1 || number > 9999 || seen.contains(number))
            continue;
        seen.insert(number);
        out << RecordWriter().number(number).text(title).text(mark).text(creator).line();
    }
    return WriteLines(indexPath, out);
}

void RunDataRepairs(AppContext &ctx, const QString &oldVersion)
{
    const QString dir = ctx.settings.programDir;
    // Only the first 17 characters are compared, as strings, e.g. "NUV Kirmo ver0.93 beta" gives
    // "NUV Kirmo ver0.93", which sorts below "NUV Kirmo ver0.95" and gets the quote repair.
    const QString head = oldVersion.left(17);
    if (head < QStringLiteral("NUV Kirmo ver0.95")) {
        ctx.prompter.tell(
            QStringLiteral(
                "以前のバージョンのバグによって生成された異常データをサーチして排除します。"),
            Icon::Exclamation, kTitlePolice);
        // In every .dat file of the program directory, doubled quotes become blanks line by line;
        // files that cannot be read are skipped.
        for (const QString &name : FindFiles(dir, QStringLiteral("*.dat"))) {
            const QString path = JoinPath(dir, name);
            QStringList lines;
            if (!ReadLines(path, lines))
                continue;
            for (QString &l : lines)
                l = DoubledQuotesToBlanks(l);
            WriteLines(path, lines);
        }
    }
    if (head == QStringLiteral("NUV Kirmo ver0.97")) {
        ctx.prompter.tell(
            QStringLiteral(
                "NUV Kirmo "
                "ver0.97のﾊﾞｸﾞによって生成された重複登録されたﾍﾞｰｽﾉｰﾄをサーチして排除します。"),
            Icon::Exclamation, kTitlePolice);
        QStringList lines;
        // Without the forum table there is nothing to repair.
        if (!ReadLines(JoinPath(dir, kForumTableFile), lines))
            return;
        for (const QString &row : lines) {
            const QStringList f = SplitFields(row);
            // The first field of each row names a forum; that forum's index file is cleaned, and
            // failing to rewrite it is fatal.
            if (f.isEmpty() || f.first().isEmpty())
                continue;
            const QString index =
                JoinPath(dir, ForumFileBase(ctx, f.first()) + QStringLiteral(".dat"));
            if (FileExists(index) && !RemoveDuplicateBaseNotes(index))
                FatalErrorPrompt(ctx);
        }
    }
}

namespace
{

// Counts lines holding any of the needles, each line at most once, and is true as soon as atLeast
// lines match; a file that cannot be opened gives false.
bool FileHasLine(const QString &path, const QStringList &needles, int atLeast = 1)
{
    LineReader r;
    if (!r.open(path))
        return false;
    int count = 0;
    QString line;
    while (r.readLine(line)) {
        for (const QString &n : needles) {
            if (line.contains(n)) {
                if (++count >= atLeast)
                    return true;
                break;
            }
        }
    }
    return false;
}

} // namespace

EnvironmentStatus ComputeEnvironmentStatus(AppContext &ctx)
{
    const AppSettings &s = ctx.settings;
    const QString ini = TerminalIniPath(ctx);
    const QString prog = s.programDir;
    const bool forumDat = FileExists(JoinPath(prog, kForumTableFile));
    const bool newfrm = FileExists(JoinPath(prog, kNewForumInfoFile));
    // The six setup steps in order: the terminal's executable, two host lines in the ini, the
    // script named in the ini, a forum table or new-forum file, a forum table, and a user ID in
    // the terminal's variables file.
    const bool done[6] = {
        FileExists(JoinPath(s.terminalDir, TerminalExecutableName())),
        FileHasLine(ini, {QStringLiteral("NUVASCII"), QStringLiteral("nuvascii")}, 2),
        FileHasLine(ini, {QStringLiteral("NUVKRMO.SCR"), kTerminalScriptName}),
        forumDat || newfrm,
        forumDat,
        FileHasLine(JoinPath(s.terminalDir, kTerminalVariablesFile),
                    {QStringLiteral("ASCIINETID=")}),
    };
    const QString captions[6] = {
        QStringLiteral("秀termのインストール"), QStringLiteral("秀termのホスト登録"),
        QStringLiteral("スクリプト指定"),       QStringLiteral("フォーラムの登録"),
        QStringLiteral("ログの登録"),           QStringLiteral("ASCII netへの接続"),
    };
    // firstOpen is the first step not done, or 6 when all are done.
    int firstOpen = 6;
    for (int i = 0; i < 6; ++i) {
        if (!done[i]) {
            firstOpen = i;
            break;
        }
    }
    EnvironmentStatus st;
    for (int i = 0; i < 6; ++i) {
        EnvironmentStatus::Row row;
        row.caption = captions[i];
        // When neither forum file exists, both forum rows are shown open, even when they come
        // after the first open step.
        const bool forumRowsOpen = (i == 3 || i == 4) && !forumDat && !newfrm;
        // Rows before the first open step are Done, that step is Open, and later rows are Unknown,
        // e.g. done {1,1,0,1,0,1} with the new-forum file present gives Done, Done, Open, Unknown,
        // Unknown, Unknown.
        if (i < firstOpen) {
            row.state = EnvironmentStatus::State::Done;
            row.status = i == 5 ? QStringLiteral("接続") : QStringLiteral("完了");
        } else if (i == firstOpen || forumRowsOpen) {
            row.state = EnvironmentStatus::State::Open;
            row.status = i == 5 ? QStringLiteral("未接続") : QStringLiteral("未了");
        } else {
            row.state = EnvironmentStatus::State::Unknown;
            row.status = QStringLiteral("不明");
        }
        st.rows.append(row);
    }
    // The advice follows only the first open step; steps 3 and 4 share one text that depends on
    // whether the new-forum file exists.
    switch (firstOpen) {
    case 0:
        st.advice =
            FileExists(ini)
                ? QStringLiteral(
                      "秀termが導入されているにもかかわらず、秀termのディレクトリーが発見できません"
                      "。"
                      "環境設定-ディレクトリーの指定で秀termのディレクトリーを指定してください。")
                : QStringLiteral("秀termを導入してください。");
        break;
    case 1:
        st.advice = QStringLiteral("秀termに「nuvascii」のホストが登録されていません。秀termにホス"
                                   "ト登録を行ってください。");
        break;
    case 2:
        st.advice = QStringLiteral("秀termのホストのスクリプトが「nuvkrmo.scr」になっていません。"
                                   "秀termにホスト登録を確認して、スクリプトを変更してください。");
        break;
    case 3:
    case 4:
        st.advice =
            newfrm ? QStringLiteral(
                         "フォーラムの登録が終わっていますので、秀termを巡回起動してください。")
                   : QStringLiteral("フォーラム登録を行うか、既にアスキーネットのログをお持ちなら、"
                                    "ログ登録でそのログを登録してください。");
        break;
    case 5:
        st.advice = QStringLiteral(
            "後は、ASCII netに接続するだけです。それ以外の登録作業は全て完了しています。");
        break;
    default:
        // When every step is done, the advice depends only on whether the profile file exists in
        // the program directory.
        st.advice =
            FileExists(JoinPath(prog, QStringLiteral("proffile.txt")))
                ? QStringLiteral("全ての環境設定は完了しています。アスキーネットのオートキルモを存"
                                 "分にお楽しみください。"
                                 "もしトラブルがあったときは、タロポまで電子メールをください。")
                : QStringLiteral(
                      "環境設定は完了しています。ただし、ﾌﾟﾛﾌｨｰﾙ情報の登録がされていないので、"
                      "｢設定-ﾈｯﾄﾜｰｸ設定｣でﾌﾟﾛﾌｨｰﾙの登録を済ませておくことをおすすめします。");
        break;
    }
    return st;
}

} // namespace nuv

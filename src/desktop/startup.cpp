/*
 * Runs the program's start-up and a few desktop helpers around it. RunStartup resolves the Windows
 * directory, then has LoadProgramSettings install or load the settings, with the upgrade copy and
 * data repairs after a version change. It then catches up unfinished filing under the writer lock,
 * probes the archive writer and checks the help file, the directories and the terminal's variables
 * and host entry. Wrong or disagreeing directories open the dirset form. Settings come before
 * every later step, since all of them read ctx.settings. The remaining functions build the
 * unsent-count and product texts, start the terminal, save state at shutdown and prepare a form
 * opened by itself.
 */
#include "desktop/startup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdlib>

#include "app/app_context.h"
#include "app/settings.h"
#include "app/terminal_variables.h"
#include "app/text_cleanup.h"
#include "app/titles.h"
#include "app/window_placement.h"
#include "app/writer_lock.h"
#include "compose/mail_queue.h"
#include "compose/post_composers.h"
#include "compose/post_editors.h"
#include "compose/post_queue.h"
#include "desktop/directory_choice.h"
#include "desktop/install.h"
#include "patrol/session.h"
#include "patrol/terminal_host.h"
#include "platform/lha_writer.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/quoted_fields.h"
#include "profile/profile_files.h"
#include "reader/reader_demo.h"
#include "registry/forum_table.h"
#include "registry/user_id_table.h"

namespace nuv
{

QString ProgramExecutableName()
{
    return ExecutableName(QStringLiteral("nuvkirmo"));
}

QString TerminalExecutableName()
{
    return ExecutableName(QStringLiteral("hideterm"));
}

bool IsProgramDirectory(const QString &dir)
{
#ifdef Q_OS_WIN
    // On Windows the directory counts only when the program's executable is in it; elsewhere being
    // writable is enough.
    return FileExists(JoinPath(StripTrailingBackslash(dir), ProgramExecutableName()));
#else
    return IsWritableDir(StripTrailingBackslash(dir));
#endif
}

QString HelpFilePath(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, kHelpFileName);
}

bool StartupDirectoriesValid(const AppContext &ctx)
{
    const AppSettings &s = ctx.settings;
    // Any one failing check makes the whole result false: program directory, terminal executable,
    // then the upload, download and log directories.
    return IsProgramDirectory(s.programDir) &&
           FileExists(JoinPath(s.terminalDir, TerminalExecutableName())) &&
           DirExists(s.uploadDir) && DirExists(s.downloadDir) && DirExists(s.logDir);
}

bool TerminalDirectoriesAgree(AppContext &ctx)
{
    const QString exeDir = TerminalSetting(ctx, QStringLiteral("ExeDir="));
    const QString upload = TerminalSetting(ctx, QStringLiteral("UploadPath="));
    const QString log = TerminalSetting(ctx, QStringLiteral("LogPath="));
    const QString download = TerminalSetting(ctx, QStringLiteral("DownloadPath="));
    const AppSettings &s = ctx.settings;
    // Paths agree regardless of case, so "C:\HIDE" and "c:\hide" count as the same.
    auto differs = [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) != 0;
    };
    if (!FileExists(JoinPath(s.terminalDir, TerminalExecutableName())))
        return false;
    // A missing or empty ExeDir is no disagreement, but an empty upload, log or download path
    // differs from a non-empty setting and makes the result false.
    if (!exeDir.isEmpty() && differs(exeDir, s.terminalDir))
        return false;
    return !differs(s.uploadDir, upload) && !differs(s.logDir, log) &&
           !differs(s.downloadDir, download);
}

void CheckTerminalUserId(AppContext &ctx)
{
    const std::optional<QString> v = TerminalVariable(ctx, QStringLiteral("ASCIINETID="));
    // A missing ASCIINETID variable passes; only a present one that differs from userid, compared
    // in lower case, fails.
    if (v && ctx.settings.userid.toLower() != v->toLower()) {
        ctx.prompter.tell(
            QStringLiteral("秀termとNUV Kirmoの環境情報が不一致です。秀termの「ｽｸﾘﾌﾟﾄ-変数一覧」"
                           "画面を開いて、ASCII net関係の全ての変数を削除してください。"),
            Icon::Exclamation, QStringLiteral("NUVの混乱"));
        ctx.endProgram(1);
    }
}

void CheckTerminalHost(AppContext &ctx)
{
    // A non-empty result for the "[NUVASCII" lookup is taken as the host entry being present.
    if (!TerminalSetting(ctx, QStringLiteral("[NUVASCII")).isEmpty())
        return;
    const Answer a =
        ctx.prompter.message(QStringLiteral("秀termのホスト一覧に「NUVASCII」が登録されていないよう"
                                            "です。\r秀termにホスト登録していいですか?"),
                             Icon::Question, Buttons::YesNo, kTitleNotice);
    if (a == Answer::Yes) {
        RegisterTerminalHost(ctx);
    } else {
        ctx.prompter.tell(
            QStringLiteral("秀termに「NUVASCII」と言う名前のホストを登録し、スクリプトに"
                           "「NUVKRMO.SCR」を指定して下さい。"),
            Icon::Information, QStringLiteral("NUVからの作業指示"));
    }
}

bool LoadProgramSettings(AppContext &ctx, const QString &startDir)
{
    // Without a settings file the first install runs, so LoadSettings then has a file to read.
    if (!FileExists(SettingsFilePath(ctx)))
        RunFirstInstall(ctx, startDir);
    SettingsUpgrade upgrade;
    // LoadSettings fills upgrade; when it fails, neither upgrade step runs.
    if (!LoadSettings(ctx, &upgrade))
        return false;
    // The installation files are copied before the data repairs run.
    if (upgrade.copyInstallationFiles)
        RunUpgradeCopy(ctx, startDir);
    if (upgrade.versionChanged)
        RunDataRepairs(ctx, upgrade.oldVersion);
    return true;
}

void RunStartup(AppContext &ctx, const QString &startDir)
{
    // ProductInfoText later reads this value.
    ctx.ProgramVersion = kProgramVersion;

    if (ctx.WindowsDir.isEmpty())
        ctx.WindowsDir = WindowsDirectory();
    // A value such as "C:\WINDOWS\" followed by a NUL becomes "C:\WINDOWS", so later path joins
    // and the existence check get a plain directory.
    ctx.WindowsDir = StripTrailingBackslash(TrimAtNul(ctx.WindowsDir));
    if (!DirExists(ctx.WindowsDir)) {
        ctx.prompter.tell(QStringLiteral("Windows ﾃﾞｨﾚｸﾄﾘが発見出来ません。"), Icon::Information,
                          kTitleScream);
        ctx.endProgram(1);
    }

    // The result is not used; a missing setup still shows up in the help-file and directory checks
    // below.
    LoadProgramSettings(ctx, startDir);
    {
        // Filing a killed or stopped run left unfinished is put right before anything else
        // reads the store, in the progress window. While another run holds the program
        // directory, its journal and twins are its own: it finishes them itself.
        WriterLock lock(ctx, QStringLiteral("NUV Kirmo"));
        if (lock.acquire())
            FilingCaughtUp(ctx);
    }
    // The probe needs programDir, so it runs only after the settings are loaded.
    ctx.LhaAvailable = ProbeLhaWriter(ctx.settings.programDir);

    if (!FileExists(HelpFilePath(ctx))) {
        ctx.prompter.tell(QStringLiteral("NUV Kirmoのﾍﾙﾌﾟﾌｧｲﾙが発見出来ません。"),
                          Icon::Information, kTitleScream);
        ctx.endProgram(1);
    }

    if (!StartupDirectoriesValid(ctx)) {
        ctx.prompter.tell(
            QStringLiteral(
                "NUV Kirmoのﾃﾞｨﾚｸﾄﾘｰ情報が正しくありません。ﾃﾞｨﾚｸﾄﾘｰ情報の修正をしてください。"),
            Icon::Exclamation, kTitleScream);
        // After dirset the terminal checks still follow.
        ctx.openForm(Form::dirset);
    }

    CheckTerminalUserId(ctx);
    CheckTerminalHost(ctx);

    if (!TerminalDirectoriesAgree(ctx)) {
        ctx.prompter.tell(
            QStringLiteral("秀termとNUV Kirmoのﾃﾞｨﾚｸﾄﾘｰ情報が不整合状態となっています。\r\n"
                           "設定値を再確認してください。"),
            Icon::Exclamation, QStringLiteral("NUVからの勧告"));
        ctx.openForm(Form::dirset);
    }
}

namespace
{

// Rows of a quoted-field file whose field (1-based) holds one of two status words.
int CountRows(const QString &path, int fieldCount, int statusField, const QString &lower)
{
    // An unreadable file counts as zero rows.
    FieldReader r;
    if (!r.open(path))
        return 0;
    int count = 0;
    while (!r.atEnd()) {
        QString status;
        // Each row is read as exactly fieldCount fields in sequence, and only the one at
        // statusField is kept.
        for (int i = 1; i <= fieldCount; ++i) {
            const QString f = r.readText();
            if (i == statusField)
                status = f;
        }
        // Only all-lower or all-upper spellings match: "noup" and "NOUP" count, "NoUp" does not.
        if (status == lower || status == lower.toUpper())
            ++count;
    }
    return count;
}

} // namespace

QString UnsentCountText(const AppContext &ctx)
{
    const QString dir = ctx.settings.programDir;
    const int posts = CountRows(JoinPath(dir, kPostLogFile), 8, 5, QStringLiteral("noup"));
    const int mails = CountRows(JoinPath(dir, kMailLogFile), 5, 4, QStringLiteral("nosend"));
    if (posts + mails == 0)
        return QStringLiteral("未送信数　なし");
    return QStringLiteral("未送信数　") + QString::number(posts) + QStringLiteral(" 発言 / ") +
           QString::number(mails) + QStringLiteral(" 電子メール");
}

QString ProductInfoText(const AppContext &ctx)
{
    // The program that runs, wherever it was installed.
    const QFileInfo exe(QCoreApplication::instance()
                            ? QCoreApplication::applicationFilePath()
                            : JoinPath(ctx.settings.programDir, ProgramExecutableName()));
    // When the executable is not found, the text is just the version, " release " and CR LF.
    QString when;
    if (exe.exists())
        when = exe.lastModified().toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
    return ctx.ProgramVersion + QStringLiteral(" release ") + when + QStringLiteral("\r\n");
}

void StartTerminalAlone(AppContext &ctx)
{
    const QString dir = ctx.settings.terminalDir;
    const QString exe = JoinPath(dir, TerminalExecutableName());
    if (!FileExists(exe)) {
        ctx.prompter.tell(
            QStringLiteral("秀termのディレクトリー指定が正しくありません。"
                           "「設定-環境設定-ディレクトリーの指定」を確認してください。"),
            Icon::Information, kTitleProblem);
        return;
    }
    // A failed start gives one message, whatever the cause.
    if (!StartProgram(exe, {}, dir)) {
        ctx.prompter.tell(
            QStringLiteral(
                "既に秀termが起動しているか、よくわからない理由で何かが起きたかもしれない。"),
            Icon::Exclamation, kTitlePointOut);
    }
}

void ShutdownProgram(AppContext &ctx, QPoint mainWindowTopLeft)
{
    // The placement goes into the settings before SaveSettings, so it is written out with them.
    StorePlacement(ctx.settings, mainWindowTopLeft);
    SaveSettings(ctx);
    ctx.forms().closeHelp();
}

void PrepareStandaloneForm(AppContext &ctx, Form form)
{
    ForumTable table;
    // When the table fails to load or is empty, the current forum is left as it was.
    if (table.load(ctx) && !table.rows.isEmpty()) {
        const ForumEntry *shown = &table.rows.first();
        ctx.dialog.CurrentForumCode = shown->code;
        ctx.dialog.CurrentForumName = shown->name;
    }
    // A chooser opens where the form that usually opens it would start it.
    if (const QString dir = UsualStartDirectory(ctx.settings, form); DirExists(dir))
        ctx.chooser.StartDirectory = dir;
    PrepareStandaloneReaderForm(ctx, form);
}

} // namespace nuv

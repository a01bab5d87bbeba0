/*
 * Maps each chooser form to its caption, file patterns and help context, and decides what
 * accepting the chooser does. Depending on the form, accepting checks the shown directory, stores
 * it in the matching settings directory and saves, or hands back the chosen files or directory.
 * UsualStartDirectory and ChooserSpecFor only read their inputs. ChooserAccept writes ctx.settings
 * and, for nuvdirsel, ctx.chooser.StartDirectory, and shows its own messages. CheckDirset checks
 * the five settings directories on disk and compares four of them, ignoring case, with the
 * terminal's own setting for the same key.
 */
#include "desktop/directory_choice.h"

#include <QDir>

#include "app/app_context.h"
#include "app/settings.h"
#include "app/text_cleanup.h"
#include "app/titles.h"
#include "desktop/startup.h"
#include "patrol/terminal_host.h"
#include "platform/paths.h"
#include "reader/reader_messages.h"

namespace nuv
{

namespace
{

// The terminal's executable name comes first, so it is the pattern shown first by the choosers
// that use this list (except downloaddirsel); the list ends with the catch-all.
QStringList ExePatterns()
{
    return {TerminalExecutableName(), QStringLiteral("*.exe"), QStringLiteral("*.com"),
            QStringLiteral("*.*")};
}

// Also ends with the catch-all, so any file can still be listed.
QStringList LogPatterns()
{
    return {QStringLiteral("*.log"), QStringLiteral("*.txt"), QStringLiteral("*.doc"),
            QStringLiteral("*.*")};
}

} // namespace

QString UsualStartDirectory(const AppSettings &s, Form kind)
{
    // dirsellect and any form that is not a chooser fall to the default and get an empty
    // directory.
    switch (kind) {
    case Form::nuvdirsel:
        return s.programDir;
    case Form::hidedirsel:
    case Form::hidedirsel2:
        return s.terminalDir;
    case Form::maildirsel:
        return s.uploadDir;
    case Form::logdirsel:
    case Form::filesellect: // the captured logs to register
        return s.logDir;
    case Form::downloaddirsel:
        return s.downloadDir;
    default:
        return {};
    }
}

ChooserSpec ChooserSpecFor(Form kind, const FilePatterns &files)
{
    ChooserSpec s;
    switch (kind) {
    case Form::hidedirsel:
    case Form::hidedirsel2:
        s.caption = QStringLiteral("秀termのディレクトリ");
        s.patterns = ExePatterns();
        s.shownPattern = s.patterns.first();
        s.helpContext = 3025;
        break;
    case Form::logdirsel:
        s.caption = QStringLiteral("ログのディレクトリ");
        s.patterns = LogPatterns();
        s.shownPattern = s.patterns.first();
        s.helpContext = 3023;
        break;
    case Form::maildirsel:
        s.caption = QStringLiteral("アップロードのディレクトリ");
        s.patterns = LogPatterns();
        s.shownPattern = s.patterns.first();
        s.helpContext = 3024;
        break;
    case Form::downloaddirsel:
        s.caption = QStringLiteral("ダウンロードのディレクトリ");
        s.patterns = ExePatterns();
        // Uses the executable list for the drop-down but shows the catch-all (the list's last
        // entry) first.
        s.shownPattern = QStringLiteral("*.*");
        s.helpContext = 3026;
        break;
    case Form::filesellect:
        s.caption = QStringLiteral("ファイルの指定");
        // The caller's patterns are sorted, so the drop-down order need not follow the order
        // given; the pattern shown first stays the caller's choice.
        s.patterns = files.patterns;
        s.patterns.sort();
        s.shownPattern = files.shown;
        s.helpContext = 3026;
        s.multiSelect = true;
        break;
    case Form::dirsellect:
        s.caption = QStringLiteral("ディレクトリの指定");
        s.helpContext = 3026;
        // Only a directory is chosen, so patterns and shownPattern stay empty.
        s.hasFiles = false;
        break;
    case Form::nuvdirsel:
        s.caption = QStringLiteral("NUV Kirmoのディレクトリーの指定");
        s.patterns = {ProgramExecutableName(), QStringLiteral("*.exe"), QStringLiteral("*.com"),
                      QStringLiteral("*.*")};
        s.shownPattern = s.patterns.first();
        s.helpContext = 3022;
        break;
    // A form that is not a chooser gets a spec with an empty caption and patterns, help context 0
    // and hasFiles true.
    default: // not a chooser
        break;
    }
    return s;
}

bool IsWildcardName(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

QString ChooserDirectory(const QString &dir)
{
    // QDir::cleanPath removes a trailing separator and doubled separators but keeps the root, e.g.
    // "/home//x/" gives "/home/x" and "/" stays "/".
    const QString clean = QDir::cleanPath(dir);
    return clean;
}

ChooserStep ChooserAccept(AppContext &ctx, Form kind, const QString &dir, const QString &fileName,
                          const QStringList &selected, bool doubleClick)
{
    // stay is the default step (close false); close closes with nothing chosen, for the choosers
    // that store a setting.
    const ChooserStep stay;
    const ChooserStep close{true, {}};
    AppSettings &s = ctx.settings;
    auto fileNameError = [&]() {
        Tell(ctx, kBadFileName);
        return stay;
    };
    // Every form first needs the shown directory to exist; otherwise the bad-file-name message
    // shows and the chooser stays open.
    if (!DirExists(dir))
        return fileNameError();
    switch (kind) {
    case Form::hidedirsel:
        // A double click on a file stores the directory as it is; the button first checks that the
        // terminal's executable is in it, then stores it without a trailing backslash.
        if (doubleClick) {
            s.terminalDir = dir;
        } else {
            if (!FileExists(JoinPath(dir, TerminalExecutableName()))) {
                ctx.prompter.tell(QStringLiteral("このﾃﾞｨﾚｸﾄﾘｰには秀termの実行ﾌｧｲﾙがありません。"),
                                  Icon::Exclamation, kTitleFriendlyAdvice);
                return stay;
            }
            s.terminalDir = StripTrailingBackslash(dir);
        }
        SaveSettings(ctx);
        return close;
    case Form::logdirsel:
        s.logDir = dir;
        SaveSettings(ctx);
        return close;
    case Form::maildirsel:
        s.uploadDir = dir;
        SaveSettings(ctx);
        return close;
    case Form::downloaddirsel:
        s.downloadDir = dir;
        SaveSettings(ctx);
        return close;
    case Form::filesellect: {
        // With no file selected there is nothing to return, so the chooser stays open with a
        // notice.
        if (selected.isEmpty()) {
            ctx.prompter.tell(QStringLiteral("ファイルが１つも選択されていません。"),
                              Icon::Exclamation, kTitleNotice);
            return stay;
        }
        ChooserStep chosen{true, {}};
        // Each selected name is joined to the shown directory, and the returned paths keep the
        // list's order.
        for (const QString &f : selected)
            chosen.chosen << JoinPath(dir, f);
        return chosen;
    }
    case Form::dirsellect: {
        // Appends a slash only when one is missing, e.g. "/data" gives "/data/" and "/data/" stays
        // as it is.
        const QString path = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
        return {true, {path}};
    }
    case Form::nuvdirsel:
        // A double click on a file other than the program's executable asks for confirmation, but
        // only when kProgramInProgramDirectory holds; Cancel keeps the chooser open.
        if (doubleClick) {
            if (kProgramInProgramDirectory && fileName != ProgramExecutableName() &&
                ctx.prompter.message(
                    QStringLiteral("NUV Kirmoが指定されていませんが、よろしいですか?"),
                    Icon::Exclamation, Buttons::OkCancel, kTitleFriendlyAdvice) != Answer::Ok)
                return stay;
            ctx.chooser.StartDirectory = dir;
            s.programDir = dir;
        } else {
            ctx.chooser.StartDirectory = dir;
            // The message depends on kProgramInProgramDirectory: a missing executable when it
            // holds, an unwritable directory otherwise.
            if (!IsProgramDirectory(dir)) {
                ctx.prompter.tell(
                    kProgramInProgramDirectory
                        ? QStringLiteral("NUV Kirmoの実行ﾌｧｲﾙがこのﾃﾞｨﾚｸﾄﾘｰにはありません。")
                        : QStringLiteral("このﾃﾞｨﾚｸﾄﾘｰには書き込めません。"),
                    Icon::Exclamation, kTitleFriendlyAdvice);
                return stay;
            }
            s.programDir = StripTrailingBackslash(dir);
        }
        SaveSettings(ctx);
        return close;
    case Form::hidedirsel2:
        // A double click stores and saves at once; the button asks for confirmation when the file
        // name box does not hold the terminal's executable, and Cancel keeps the chooser open.
        if (doubleClick) {
            s.terminalDir = dir;
            SaveSettings(ctx);
            return close;
        }
        if (fileName != TerminalExecutableName() &&
            ctx.prompter.message(QStringLiteral("秀termが指定されていませんが、よろしいですか?"),
                                 Icon::Exclamation, Buttons::OkCancel,
                                 kTitleFriendlyAdvice) != Answer::Ok)
            return stay;
        s.terminalDir = dir;
        return close;
    default: // not a chooser
        break;
    }
    // Reached only for forms that are not choosers.
    return stay;
}

DirsetState CheckDirset(AppContext &ctx)
{
    DirsetState st;
    const AppSettings &s = ctx.settings;
    // valid[] runs program, terminal, upload, log, download; the terminal directory counts as
    // valid only when the terminal's executable is in it.
    st.valid[0] = IsProgramDirectory(s.programDir);
    st.valid[1] =
        FileExists(JoinPath(StripTrailingBackslash(s.terminalDir), TerminalExecutableName()));
    st.valid[2] = DirExists(s.uploadDir);
    st.valid[3] = DirExists(s.logDir);
    st.valid[4] = DirExists(s.downloadDir);
    // keys and dirs follow the order of agrees[] (terminal, upload, log, download), so agrees[i]
    // belongs to valid[i + 1].
    const QString keys[4] = {QStringLiteral("ExeDir="), QStringLiteral("UploadPath="),
                             QStringLiteral("LogPath="), QStringLiteral("DownloadPath=")};
    const QString dirs[4] = {s.terminalDir, s.uploadDir, s.logDir, s.downloadDir};
    for (int i = 0; i < 4; ++i) {
        const std::optional<QString> v = FindTerminalSetting(ctx, keys[i]);
        // A key missing from the terminal's settings counts as disagreeing; a present one is
        // compared ignoring case, e.g. "C:\Term" and "c:\term" agree.
        st.agrees[i] = v && v->toLower() == dirs[i].toLower();
    }
    return st;
}

} // namespace nuv

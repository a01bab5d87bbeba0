/*
 * Implements the chooser dialog family and the dirset dialog. ChooserDialog builds its panes from
 * ChooserSpecFor(kind) and wires their signals to setDirectory, setPattern and fileDoubleClicked.
 * It holds the current directory and pattern, and any change to either lists the files again. On
 * acceptance it hands directory, name and selection to ChooserAccept, which decides whether the
 * dialog closes and with what result. DirsetDialog shows the five working directories with a
 * chooser button each, and rechecks them through CheckDirset after every chooser closes.
 */
#include "desktop/ui/directory_choice_dialogs.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/app_context.h"
#include "app/directory_rows.h"
#include "app/ui/file_chooser_panes.h"
#include "app/ui/named.h"
#include "platform/paths.h"

namespace nuv
{

// The base takes caption and help context from the spec without patterns; m_spec is built with the
// given patterns for the panes.
ChooserDialog::ChooserDialog(AppContext &ctx, Form kind, const FilePatterns &files, QWidget *parent)
    : NuvDialog(ctx, parent, kind, ChooserSpecFor(kind).caption, ChooserSpecFor(kind).helpContext),
      m_kind(kind), m_spec(ChooserSpecFor(kind, files))
{
    m_panes = new FileChooserPanes(settingsFontMetrics(),
                                   {m_spec.hasFiles, m_spec.multiSelect, m_spec.patterns}, this);
    connectGuarded(m_panes, &FileChooserPanes::fileActivated,
                   [this](const QString &name) { fileDoubleClicked(name); });
    connectGuarded(m_panes, &FileChooserPanes::patternChosen,
                   [this](const QString &pattern) { setPattern(pattern); });
    connectGuarded(m_panes, &FileChooserPanes::directoryChosen,
                   [this](const QString &dir) { setDirectory(dir); });
    auto *lay = new QHBoxLayout(this);
    lay->addWidget(m_panes, 1);
    lay->addLayout(buttonRow({{QStringLiteral("SWOK"), QStringLiteral("決定(&U)"), Role::Action,
                               [this] { acceptChoice(); }, true},
                              {QStringLiteral("SWCAN"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("SWHELP"), {}, Role::Help}},
                             Qt::Vertical));

    // Only choosers that list files show a pattern, and m_pattern starts as the shown one.
    if (m_spec.hasFiles) {
        m_panes->setTypeText(m_spec.shownPattern);
        m_panes->setFileName(m_spec.shownPattern);
        m_pattern = m_spec.shownPattern;
    }
    const QString start = ctx.chooser.StartDirectory;
    // A start directory that does not exist falls back to the process's current directory.
    setDirectory(DirExists(start) ? start : QDir::currentPath());
}

void ChooserDialog::setDirectory(const QString &dir)
{
    // A directory that does not exist is ignored, and the current listing stays.
    if (!DirExists(dir))
        return;
    // The path is made absolute and cleaned, so "C:/a/../b" is kept as "C:/b".
    m_dir = QDir::cleanPath(QDir(dir).absolutePath());
    m_panes->showDirectory(m_dir, DirectoryRows(m_dir));
    refreshFiles();
}

const QList<DirRow> &ChooserDialog::directoryRows() const
{
    return m_panes->directoryRows();
}

void ChooserDialog::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    m_panes->setTypeText(pattern);
    refreshFiles();
}

QStringList ChooserDialog::shownFiles() const
{
    return m_panes->files();
}

void ChooserDialog::refreshFiles()
{
    if (!m_spec.hasFiles)
        return;
    // An empty pattern lists every file.
    QStringList names = FindFiles(m_dir, m_pattern.isEmpty() ? QStringLiteral("*") : m_pattern);
    // A file list sorts by name without regard to case, as the file system it shows does.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    m_panes->setFiles(names);
}

void ChooserDialog::acceptChoice()
{
    acceptChosen(false);
}

void ChooserDialog::fileDoubleClicked(const QString &name)
{
    // The name goes into the name box first because acceptChosen reads it from there.
    m_panes->setFileName(name);
    acceptChosen(true);
}

void ChooserDialog::acceptChosen(bool doubleClick)
{
    const QString name = m_panes->fileName();
    // A new pattern in the file name box is applied and the dialog stays. The pattern already
    // in force confirms the directory instead: otherwise a directory without a matching file
    // could never be chosen with "決定(&U)".
    if (m_spec.hasFiles && IsWildcardName(name) && name != m_pattern) {
        setPattern(name);
        return;
    }
    ChooserStep step =
        ChooserAccept(m_ctx, m_kind, m_dir, name, m_panes->selectedFiles(), doubleClick);
    // Only a closing step stores the chosen list; otherwise a directory that has vanished clears
    // the name box.
    if (step.close) {
        m_chosen = std::move(step.chosen);
        QDialog::accept();
    } else if (!DirExists(m_dir))
        m_panes->setFileName(QString());
}

DirsetDialog::DirsetDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::dirset, QStringLiteral("ディレクトリの指定"), 3021)
{
    struct Row {
        const char16_t *text, *label, *labelText, *button, *buttonText;
    };
    const Row rows[5] = {
        {u"NUVDIRSET", u"nuvlab", u"NUV Kirmoのディレクトリ", u"swselnuvdir", u"設定(&C)"},
        {u"hidedirtxt", u"hidecap", u"秀termのディレクトリ", u"swhidedirset", u"設定(&T)"},
        {u"maildirtxt", u"mailcap", u"アップロードのディレクトリ", u"swselmaildir", u"設定(&M)"},
        {u"logdirtxt", u"logdirlbl", u"ログのディレクトリ", u"swsellogdir", u"設定(&L)"},
        {u"txtdowndir", u"lbldowncap", u"ダウンロードのディレクトリ", u"swdowndir", u"設定(&D)"},
    };
    // A path of some forty characters shows whole at the list font.
    const int pathWidth =
        std::clamp(settingsFontMetrics().horizontalAdvance(QLatin1Char('x')) * 40, 360, 760);
    auto *grid = new QGridLayout;
    // Each directory takes two grid rows: label across both columns at 2i, then text and button at
    // 2i+1, so row 2 uses grid rows 4 and 5.
    for (int i = 0; i < 5; ++i) {
        m_label[i] = NamedLabel(this, QString::fromUtf16(rows[i].label),
                                QString::fromUtf16(rows[i].labelText));
        m_text[i] = new QLineEdit(this);
        m_text[i]->setObjectName(QString::fromUtf16(rows[i].text));
        // Read-only, so a directory changes only through its chooser.
        m_text[i]->setReadOnly(true);
        m_text[i]->setMinimumWidth(pathWidth);
        m_button[i] =
            makeButton({QString::fromUtf16(rows[i].button), QString::fromUtf16(rows[i].buttonText),
                        Role::Action, [this, i] { choose(i); }});
        grid->addWidget(m_label[i], i * 2, 0, 1, 2);
        grid->addWidget(m_text[i], i * 2 + 1, 0);
        grid->addWidget(m_button[i], i * 2 + 1, 1);
    }
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addSpacing(6);
    lay->addLayout(
        buttonRow({{QStringLiteral("swdirsetend"), QStringLiteral("終了(&E)"), Role::Accept},
                   {QStringLiteral("swdirselhelp"), {}, Role::Help}}));
    // The end button is kept so refresh can enable and disable it.
    m_end = button(QStringLiteral("swdirsetend"));
    refresh();
}

void DirsetDialog::refresh()
{
    const AppSettings &s = m_ctx.settings;
    // This order (program, terminal, upload, log, download) must match the rows built above and
    // the chooser kinds in choose.
    const QString dirs[5] = {s.programDir, s.terminalDir, s.uploadDir, s.logDir, s.downloadDir};
    for (int i = 0; i < 5; ++i)
        m_text[i]->setText(dirs[i]);
    const DirsetState st = CheckDirset(m_ctx);
    for (int i = 0; i < 5; ++i) {
        // Label and text are enabled only for rows whose directory is not valid.
        m_label[i]->setEnabled(!st.valid[i]);
        m_text[i]->setEnabled(!st.valid[i]);
    }
    // The dialog can be ended only when all five directories are valid.
    m_end->setEnabled(st.allValid());
    // Rows 1..4 are terminal, upload, log, download; agreement order is the same.
    for (int i = 0; i < 5; ++i)
        m_button[i]->setEnabled(st.choosable(i));
}

void DirsetDialog::choose(int row)
{
    const Form kinds[5] = {Form::nuvdirsel, Form::hidedirsel, Form::maildirsel, Form::logdirsel,
                           Form::downloaddirsel};
    // The chooser starts where that kind usually starts, when that directory exists.
    if (const QString dir = UsualStartDirectory(m_ctx.settings, kinds[row]); DirExists(dir))
        m_ctx.chooser.StartDirectory = dir;
    ChooserDialog chooser(m_ctx, kinds[row], this);
    chooser.exec();
    // Run after the modal chooser closes, so the rows show what it stored.
    refresh();
    // After any row other than the program row, the next chooser starts in the program directory,
    // when it exists.
    if (row != 0 && DirExists(m_ctx.settings.programDir))
        m_ctx.chooser.StartDirectory = m_ctx.settings.programDir;
}

} // namespace nuv

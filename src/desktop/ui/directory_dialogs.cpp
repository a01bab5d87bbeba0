#include "desktop/ui/directory_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "platform/paths.h"

namespace nuv
{

namespace
{

constexpr int kPathRole = Qt::UserRole + 1;

QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

ChooserDialog::ChooserDialog(AppContext &ctx, ChooserKind kind, QWidget *parent)
    : NuvDialog(ctx, parent, ChooserSpecFor(ctx, kind).formName, ChooserSpecFor(ctx, kind).caption,
                ChooserSpecFor(ctx, kind).helpContext),
      m_kind(kind), m_spec(ChooserSpecFor(ctx, kind))
{
    auto *grid = new QGridLayout;
    int col = 0;
    if (m_spec.hasFiles) {
        auto *fileCol = new QVBoxLayout;
        auto *fileTxt =
            MakeLabel(this, QStringLiteral("FILETXT"), QStringLiteral("ファイル名(&N):"));
        m_fileName = new QLineEdit(this);
        m_fileName->setObjectName(QStringLiteral("filename"));
        fileTxt->setBuddy(m_fileName);
        m_files = new QListWidget(this);
        m_files->setObjectName(QStringLiteral("Filesel"));
        m_files->setSelectionMode(m_spec.multiSelect ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
        auto *typeTxt =
            MakeLabel(this, QStringLiteral("FILETPTXT"), QStringLiteral("ファイルの種類(&T):"));
        m_types = new QComboBox(this);
        m_types->setObjectName(QStringLiteral("FILETYPECMB"));
        m_types->setEditable(true);
        m_types->setInsertPolicy(QComboBox::NoInsert);
        m_types->addItems(m_spec.patterns);
        typeTxt->setBuddy(m_types);
        fileCol->addWidget(fileTxt);
        fileCol->addWidget(m_fileName);
        fileCol->addWidget(m_files, 1);
        fileCol->addWidget(typeTxt);
        fileCol->addWidget(m_types);
        grid->addLayout(fileCol, 0, col++);
        connect(m_files, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *it) { m_fileName->setText(it->text()); });
        connect(m_files, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem *it) { fileDoubleClicked(it->text()); });
        connect(m_types, &QComboBox::textActivated, this, [this](const QString &t) {
            m_fileName->setText(t);
            setPattern(t);
        });
        connect(m_types, &QComboBox::editTextChanged, this,
                [this](const QString &t) { m_fileName->setText(t); });
    }

    auto *dirCol = new QVBoxLayout;
    auto *dirTxt = MakeLabel(this, QStringLiteral("DIRTXT"), QStringLiteral("ディレクトリ(&D):"));
    m_dirName = MakeLabel(this, QStringLiteral("DIRNAME"), QString());
    m_dirName->setMinimumWidth(220);
    m_dirName->setWordWrap(true);
    m_dirs = new QListWidget(this);
    m_dirs->setObjectName(QStringLiteral("Dirsel"));
    dirTxt->setBuddy(m_dirs);
    auto *drvTxt = MakeLabel(this, QStringLiteral("DRVTXT"), QStringLiteral("ドライブ(&V):"));
    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("DRIVESEL"));
    // This system has one drive: the file-system root.
    m_drives->addItem(QDir::rootPath());
    drvTxt->setBuddy(m_drives);
    dirCol->addWidget(dirTxt);
    dirCol->addWidget(m_dirName);
    dirCol->addWidget(m_dirs, 1);
    dirCol->addWidget(drvTxt);
    dirCol->addWidget(m_drives);
    grid->addLayout(dirCol, 0, col++);
    connect(m_dirs, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *it) { setDirectory(it->data(kPathRole).toString()); });
    connect(m_drives, &QComboBox::textActivated, this,
            [this](const QString &d) { setDirectory(d); });

    auto *buttons = new QVBoxLayout;
    QPushButton *ok = makeButton(QStringLiteral("SWOK"), QStringLiteral("決定(&U)"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    QPushButton *cancel = makeButton(QStringLiteral("SWCAN"), QStringLiteral("取消(&C)"));
    QPushButton *help = makeHelpButton(QStringLiteral("SWHELP"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, col);
    setLayout(grid);
    connect(ok, &QPushButton::clicked, this, &ChooserDialog::acceptChoice);
    connect(cancel, &QPushButton::clicked, this, [this] {
        ChooserCancel(m_ctx, m_kind);
        reject();
    });

    ApplySettingsFont(ctx.settings, {m_files, m_fileName, m_dirs});
    if (m_spec.hasFiles) {
        m_fileName->setText(m_spec.shownPattern);
        m_types->setEditText(m_spec.shownPattern);
        m_pattern = m_spec.shownPattern;
    }
    const QString start = ctx.chooser.StartDirectory;
    setDirectory(DirExists(start) ? start : QDir::currentPath());
    resize(sizeHint().width() + 40, 360);
}

void ChooserDialog::setDirectory(const QString &dir)
{
    if (!DirExists(dir))
        return;
    m_dir = QDir::cleanPath(QDir(dir).absolutePath());
    m_dirName->setText(m_dir);
    m_dirs->clear();
    // The path from the root down, then the subdirectories, as a directory list shows them.
    QStringList parts = m_dir.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QDir::rootPath();
    auto add = [this](const QString &text, const QString &p, int depth) {
        auto *it = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + text, m_dirs);
        it->setData(kPathRole, p);
        it->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    };
    add(QDir::rootPath(), path, 0);
    int depth = 1;
    for (const QString &part : parts) {
        path = JoinPath(path, part);
        add(part, path, depth++);
    }
    m_dirs->setCurrentRow(m_dirs->count() - 1);
    const QStringList subdirs =
        QDir(m_dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &sub : subdirs)
        add(sub, JoinPath(m_dir, sub), depth);
    refreshFiles();
}

void ChooserDialog::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    if (m_types && m_types->currentText() != pattern) {
        QSignalBlocker block(m_types);
        m_types->setEditText(pattern);
    }
    refreshFiles();
}

QStringList ChooserDialog::shownFiles() const
{
    QStringList names;
    if (!m_files)
        return names;
    for (int i = 0; i < m_files->count(); ++i)
        names << m_files->item(i)->text();
    return names;
}

void ChooserDialog::refreshFiles()
{
    if (!m_files)
        return;
    m_files->clear();
    QStringList names = FindFiles(m_dir, m_pattern.isEmpty() ? QStringLiteral("*") : m_pattern);
    // A file list sorts by name without regard to case, as the file system it shows does.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    m_files->addItems(names);
}

void ChooserDialog::acceptChoice()
{
    accept(false);
}

void ChooserDialog::fileDoubleClicked(const QString &name)
{
    if (m_fileName)
        m_fileName->setText(name);
    accept(true);
}

void ChooserDialog::accept(bool doubleClick)
{
    const QString name = m_fileName ? m_fileName->text() : QString();
    // A new pattern in the file name box is applied and the dialog stays. The pattern already
    // in force confirms the directory instead: otherwise a directory without a matching file
    // could never be chosen with "決定(&U)".
    if (m_spec.hasFiles && IsWildcardName(name) && name != m_pattern) {
        setPattern(name);
        return;
    }
    QStringList selected;
    if (m_files) {
        for (int i = 0; i < m_files->count(); ++i) {
            if (m_files->item(i)->isSelected())
                selected << m_files->item(i)->text();
        }
    }
    RunGuarded(m_ctx, [&] {
        if (ChooserAccept(m_ctx, m_kind, m_dir, name, selected, doubleClick) ==
            ChooserResult::Close)
            QDialog::accept();
        else if (!DirExists(m_dir) && m_fileName)
            m_fileName->clear();
    });
}

DirsetDialog::DirsetDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, QStringLiteral("dirset"), QStringLiteral("ディレクトリの指定"), 3021)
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
    auto *grid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        m_label[i] = MakeLabel(this, QString::fromUtf16(rows[i].label),
                               QString::fromUtf16(rows[i].labelText));
        m_text[i] = new QLineEdit(this);
        m_text[i]->setObjectName(QString::fromUtf16(rows[i].text));
        m_text[i]->setReadOnly(true);
        m_text[i]->setMinimumWidth(360);
        m_button[i] =
            makeButton(QString::fromUtf16(rows[i].button), QString::fromUtf16(rows[i].buttonText));
        grid->addWidget(m_label[i], i * 2, 0, 1, 2);
        grid->addWidget(m_text[i], i * 2 + 1, 0);
        grid->addWidget(m_button[i], i * 2 + 1, 1);
        connect(m_button[i], &QPushButton::clicked, this, [this, i] { choose(i); });
    }
    m_end = makeButton(QStringLiteral("swdirsetend"), QStringLiteral("終了(&E)"));
    QPushButton *help = makeHelpButton(QStringLiteral("swdirselhelp"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_end);
    buttons->addWidget(help);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addSpacing(6);
    lay->addLayout(buttons);
    connect(m_end, &QPushButton::clicked, this, &QDialog::accept);
    ApplySettingsFont(ctx.settings, {m_text[0], m_text[1], m_text[2], m_text[3], m_text[4]});
    refresh();
}

void DirsetDialog::refresh()
{
    const AppSettings &s = m_ctx.settings;
    const QString dirs[5] = {s.programDir, s.terminalDir, s.uploadDir, s.logDir, s.downloadDir};
    for (int i = 0; i < 5; ++i)
        m_text[i]->setText(dirs[i]);
    const DirsetState st = CheckDirset(m_ctx);
    for (int i = 0; i < 5; ++i) {
        m_label[i]->setEnabled(!st.valid[i]);
        m_text[i]->setEnabled(!st.valid[i]);
    }
    m_end->setEnabled(m_ctx.dialog.StatusFlag == 0);
    // Rows 1..4 are terminal, upload, log, download; agreement order is the same.
    for (int i = 0; i < 5; ++i)
        m_button[i]->setEnabled(st.choosable(i));
}

void DirsetDialog::choose(int row)
{
    const AppSettings &s = m_ctx.settings;
    const QString dirs[5] = {s.programDir, s.terminalDir, s.uploadDir, s.logDir, s.downloadDir};
    const ChooserKind kinds[5] = {ChooserKind::nuvdirsel, ChooserKind::hidedirsel,
                                  ChooserKind::maildirsel, ChooserKind::logdirsel,
                                  ChooserKind::downloaddirsel};
    if (DirExists(dirs[row]))
        m_ctx.chooser.StartDirectory = dirs[row];
    ChooserDialog chooser(m_ctx, kinds[row], this);
    chooser.exec();
    refresh();
    if (row != 0 && DirExists(m_ctx.settings.programDir))
        m_ctx.chooser.StartDirectory = m_ctx.settings.programDir;
}

} // namespace nuv

/*
 * Builds the directory chooser family and the dialog that sets the five working directories.
 * ChooserDialog keeps the current directory in m_dir and the file pattern in m_pattern.
 * setDirectory and setPattern both finish in refreshFiles, so the directory list and the file list
 * always follow those two values. Confirming goes through accept, which hands the directory, the
 * typed name and the selected files to ChooserAccept, and closes only when ChooserAccept says so.
 * DirsetDialog shows the five settings and enables controls by CheckDirset. It runs a
 * ChooserDialog per row, pointing the shared start directory at that row's setting first and
 * refreshing afterwards.
 */
#include "desktop/ui/directory_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/table_model.h"
#include "app/ui/named.h"
#include "platform/paths.h"

namespace nuv
{

namespace
{

using DirModel = TableModel<ChooserDialog::DirRow>;

// Draws each row of the directory list moved in by its depth, folder, text and highlight
// together, so that the folders step down like a tree: open folders down the path, closed ones
// below it.
class DirRowDelegate : public QStyledItemDelegate
{
public:
    // The two folder icons are fetched from the view's style once here rather than on every paint.
    // The model is only read through the pointer and is not owned; the delegate is parented to the
    // view.
    DirRowDelegate(const DirModel *model, QWidget *view)
        : QStyledItemDelegate(view), m_model(model),
          m_open(view->style()->standardIcon(QStyle::SP_DirOpenIcon)),
          m_closed(view->style()->standardIcon(QStyle::SP_DirClosedIcon))
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The option is copied so the caller's rectangle stays as it was; the base class then
        // paints icon, text and selection inside the narrowed copy.
        QStyleOptionViewItem moved = option;
        moved.rect.setLeft(option.rect.left() + indent(option, index));
        QStyledItemDelegate::paint(painter, moved, index);
    }

    // Widening the hint by the same indent lets the view size its width and scroll range to the
    // deepest row.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += indent(option, index);
        return size;
    }

protected:
    // Rows the model cannot resolve keep the base option unchanged; resolved rows get a
    // decoration, the open folder for rows on the current path and the closed one for
    // subdirectories.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const ChooserDialog::DirRow *row = m_model->rowAt(index)) {
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->icon = row->onPath ? m_open : m_closed;
        }
    }

private:
    int indent(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        const ChooserDialog::DirRow *row = m_model->rowAt(index);
        // One step is an icon's width, or more at a large font where the text outgrows it, but
        // never so much that a deep path walks off the list.
        const int icon = option.decorationSize.width();
        // Example with a 16-pixel icon: an 'M' 10 pixels wide gives 15, which is raised to 16; an
        // 'M' of 30 gives 45, which is capped at 40. At step 16, a row of depth 3 is moved in 48
        // pixels.
        const int step = std::clamp(option.fontMetrics.horizontalAdvance(QLatin1Char('M')) * 3 / 2,
                                    icon, icon * 5 / 2);
        // An index with no row, or the root at depth 0, gets no indent.
        return row ? step * row->depth : 0;
    }

    const DirModel *m_model;
    QIcon m_open, m_closed;
};

} // namespace

// The base is given the caption and help context from a spec built without files; m_spec is built
// again with the file patterns, and it is the one used everywhere after.
ChooserDialog::ChooserDialog(AppContext &ctx, Form kind, const FilePatterns &files, QWidget *parent)
    : NuvDialog(ctx, parent, kind, ChooserSpecFor(kind).caption, ChooserSpecFor(kind).helpContext),
      m_kind(kind), m_spec(ChooserSpecFor(kind, files))
{
    auto *grid = new QGridLayout;
    int col = 0;
    // Without files the file-side widgets are never made and stay null, which is why refreshFiles,
    // shownFiles and accept test them before use.
    if (m_spec.hasFiles) {
        auto *fileCol = new QVBoxLayout;
        auto *fileTxt =
            NamedLabel(this, QStringLiteral("FILETXT"), QStringLiteral("ファイル名(&N):"));
        m_fileName = new QLineEdit(this);
        m_fileName->setObjectName(QStringLiteral("filename"));
        fileTxt->setBuddy(m_fileName);
        m_files = new QListWidget(this);
        m_files->setObjectName(QStringLiteral("Filesel"));
        m_files->setSelectionMode(m_spec.multiSelect ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
        auto *typeTxt =
            NamedLabel(this, QStringLiteral("FILETPTXT"), QStringLiteral("ファイルの種類(&T):"));
        m_types = new QComboBox(this);
        m_types->setObjectName(QStringLiteral("FILETYPECMB"));
        // The pattern box accepts typed text, but NoInsert keeps typed patterns out of its list,
        // so the list holds only the spec's patterns.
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
        // A single click only copies the name into the box; a double click goes straight to
        // accepting.
        connectGuarded(m_files, &QListWidget::itemClicked,
                       [this](QListWidgetItem *it) { m_fileName->setText(it->text()); });
        connectGuarded(m_files, &QListWidget::itemDoubleClicked,
                       [this](QListWidgetItem *it) { fileDoubleClicked(it->text()); });
        // Picking a pattern applies it at once. Plain typing only mirrors the text into the name
        // box, so a typed pattern takes effect when it is accepted.
        connectGuarded(m_types, &QComboBox::textActivated, [this](const QString &t) {
            m_fileName->setText(t);
            setPattern(t);
        });
        connectGuarded(m_types, &QComboBox::editTextChanged,
                       [this](const QString &t) { m_fileName->setText(t); });
    }

    auto *dirCol = new QVBoxLayout;
    auto *dirTxt = NamedLabel(this, QStringLiteral("DIRTXT"), QStringLiteral("ディレクトリ(&D):"));
    // The label starts empty; setDirectory writes the full path into it.
    m_dirName = NamedLabel(this, QStringLiteral("DIRNAME"), QString());
    m_dirName->setMinimumWidth(220);
    m_dirName->setWordWrap(true);
    // One column with an empty header, showing each row's name.
    m_dirModel = new DirModel({{QString(), [](const DirRow &r) { return r.name; }}}, this);
    m_dirs = new QListView(this);
    m_dirs->setObjectName(QStringLiteral("Dirsel"));
    m_dirs->setModel(m_dirModel);
    m_dirs->setItemDelegate(new DirRowDelegate(m_dirModel, m_dirs));
    m_dirs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dirTxt->setBuddy(m_dirs);
    auto *drvTxt = NamedLabel(this, QStringLiteral("DRVTXT"), QStringLiteral("ドライブ(&V):"));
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
    // Activating a row on the path moves up to that ancestor, and activating a subdirectory moves
    // down into it; an index with no row is ignored.
    connectGuarded(m_dirs, &QListView::activated, [this](const QModelIndex &index) {
        if (const DirRow *row = m_dirModel->rowAt(index))
            setDirectory(row->path);
    });
    connectGuarded(m_drives, &QComboBox::textActivated,
                   [this](const QString &d) { setDirectory(d); });

    // Room for a few dozen characters and some rows at the list font, within what leaves the
    // dialog on a 1024x768 screen at any font size the settings allow.
    const QFontMetrics fm = settingsFontMetrics();
    // m_files is null for kinds without files, hence the test. Example: an 'x' 7 pixels wide gives
    // 196 wide, and a 16-pixel line gives 112 high, raised to the 160 floor.
    for (QAbstractItemView *list :
         {static_cast<QAbstractItemView *>(m_files), static_cast<QAbstractItemView *>(m_dirs)}) {
        if (list) {
            list->setMinimumWidth(
                std::clamp(fm.horizontalAdvance(QLatin1Char('x')) * 28, 180, 400));
            list->setMinimumHeight(std::clamp(fm.lineSpacing() * 7, 160, 380));
        }
    }

    // The buttons stand in a vertical column in the last grid column, after the file and directory
    // columns.
    grid->addLayout(buttonRow({{QStringLiteral("SWOK"), QStringLiteral("決定(&U)"), Role::Action,
                                [this] { acceptChoice(); }, true},
                               {QStringLiteral("SWCAN"), QStringLiteral("取消(&C)"), Role::Reject},
                               {QStringLiteral("SWHELP"), {}, Role::Help}},
                              Qt::Vertical),
                    0, col);
    setLayout(grid);

    // The pattern is set directly rather than through setPattern. No file listing happens yet,
    // because setDirectory below lists the files once.
    if (m_spec.hasFiles) {
        m_fileName->setText(m_spec.shownPattern);
        m_types->setEditText(m_spec.shownPattern);
        m_pattern = m_spec.shownPattern;
    }
    const QString start = ctx.chooser.StartDirectory;
    // A start directory that no longer exists falls back to the process's current directory.
    setDirectory(DirExists(start) ? start : QDir::currentPath());
}

// Example: for "/home/a" the rows are "/" at depth 0, "home" at depth 1 (path "/home"), "a" at
// depth 2, and then its subdirectories at depth 3; "a" becomes current. For the root alone, only
// "/" is a path row and its subdirectories sit at depth 1.
void ChooserDialog::setDirectory(const QString &dir)
{
    // A missing directory is ignored, and the dialog keeps its previous directory and lists.
    if (!DirExists(dir))
        return;
    // cleanPath drops "." and ".." parts and a trailing slash, so the split below yields only real
    // path components.
    m_dir = QDir::cleanPath(QDir(dir).absolutePath());
    m_dirName->setText(m_dir);
    QList<DirRow> rows;
    QString path = QDir::rootPath();
    rows.append({QDir::rootPath(), path, 0, true});
    int depth = 1;
    for (const QString &part : m_dir.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = JoinPath(path, part);
        rows.append({part, path, depth++, true});
    }
    // The current row is the last path row, taken before any subdirectory is appended.
    const int current = int(rows.size()) - 1;
    const QStringList subdirs =
        QDir(m_dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &sub : subdirs)
        rows.append({sub, JoinPath(m_dir, sub), depth, false});
    m_dirModel->setRows(std::move(rows));
    // Marks the current directory's own row, not a subdirectory.
    m_dirs->setCurrentIndex(m_dirModel->index(current, 0));
    refreshFiles();
}

QList<ChooserDialog::DirRow> ChooserDialog::directoryRows() const
{
    return m_dirModel->rows();
}

// Setting the edit text with signals blocked keeps editTextChanged from overwriting the file name
// box.
void ChooserDialog::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    if (m_types && m_types->currentText() != pattern) {
        QSignalBlocker block(m_types);
        m_types->setEditText(pattern);
    }
    refreshFiles();
}

// Returns an empty list for kinds without a file list.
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
    // An empty pattern lists every file.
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

// The name is copied before accepting, so ChooserAccept sees the double-clicked file as the typed
// name, with doubleClick set.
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
    // Selected names are gathered in list order, which is name order.
    QStringList selected;
    if (m_files) {
        for (int i = 0; i < m_files->count(); ++i) {
            if (m_files->item(i)->isSelected())
                selected << m_files->item(i)->text();
        }
    }
    // ChooserAccept decides whether the choice closes the dialog and what was chosen.
    ChooserStep step = ChooserAccept(m_ctx, m_kind, m_dir, name, selected, doubleClick);
    if (step.close) {
        m_chosen = std::move(step.chosen);
        // The base is named explicitly because the private accept(bool) hides QDialog::accept.
        QDialog::accept();
    } else if (!DirExists(m_dir) && m_fileName)
        m_fileName->clear();
}

DirsetDialog::DirsetDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::dirset, QStringLiteral("ディレクトリの指定"), 3021)
{
    struct Row {
        const char16_t *text, *label, *labelText, *button, *buttonText;
    };
    // Row i here must match index i of the settings array in refresh and of the kinds array in
    // choose.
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
    // Each setting takes two grid lines: the caption across both columns, then the path box beside
    // its button.
    for (int i = 0; i < 5; ++i) {
        m_label[i] = NamedLabel(this, QString::fromUtf16(rows[i].label),
                                QString::fromUtf16(rows[i].labelText));
        m_text[i] = new QLineEdit(this);
        m_text[i]->setObjectName(QString::fromUtf16(rows[i].text));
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
    // The end button exists only once buttonRow has made it, and refresh uses it, so refresh comes
    // last.
    m_end = button(QStringLiteral("swdirsetend"));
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
        // Valid rows are greyed out so that the rows still needing a directory stand out; the end
        // button waits until all five are valid.
        m_label[i]->setEnabled(!st.valid[i]);
        m_text[i]->setEnabled(!st.valid[i]);
    }
    m_end->setEnabled(st.allValid());
    // Rows 1..4 are terminal, upload, log, download; agreement order is the same.
    for (int i = 0; i < 5; ++i)
        m_button[i]->setEnabled(st.choosable(i));
}

// The chooser reads its start directory from the shared chooser state, so that is set first. It is
// set only when the row's own setting exists; otherwise the chooser starts wherever the state
// already points.
void DirsetDialog::choose(int row)
{
    const AppSettings &s = m_ctx.settings;
    const QString dirs[5] = {s.programDir, s.terminalDir, s.uploadDir, s.logDir, s.downloadDir};
    const Form kinds[5] = {Form::nuvdirsel, Form::hidedirsel, Form::maildirsel, Form::logdirsel,
                           Form::downloaddirsel};
    if (DirExists(dirs[row]))
        m_ctx.chooser.StartDirectory = dirs[row];
    ChooserDialog chooser(m_ctx, kinds[row], this);
    chooser.exec();
    // The chooser may have stored a new setting, so the rows and checks are shown again.
    refresh();
    // After any row but the program directory, the start directory is pointed back at the program
    // directory, if that exists.
    if (row != 0 && DirExists(m_ctx.settings.programDir))
        m_ctx.chooser.StartDirectory = m_ctx.settings.programDir;
}

} // namespace nuv

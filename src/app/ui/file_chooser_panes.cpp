/*
 * Builds the panes of a file chooser: an optional file column (name field, file list, type box)
 * beside a directory column (current path, an indented folder list, a drive box). The panes show
 * only what the caller passes to setFiles and showDirectory, and report the user's choices as
 * signals. Picking a folder or drive emits directoryChosen and changes nothing here; the caller
 * must read that directory and call showDirectory. Without the file column, the file getters
 * return empty results and the file setters do nothing.
 */
#include "app/ui/file_chooser_panes.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "app/table_model.h"
#include "app/ui/named.h"
#include "app/ui/text_list.h"

namespace nuv
{

namespace
{

using DirModel = TableModel<DirRow>;

// Draws each row of the directory list moved in by its depth, folder, text and highlight
// together, so that the folders step down like a tree: open folders down the path, closed ones
// below it.
class DirRowDelegate : public QStyledItemDelegate
{
public:
    // The model is held as a raw pointer, so it must outlive the delegate. The view becomes the
    // delegate's parent, and both folder icons are taken once from the view's style.
    DirRowDelegate(const DirModel *model, QWidget *view)
        : QStyledItemDelegate(view), m_model(model),
          m_open(view->style()->standardIcon(QStyle::SP_DirOpenIcon)),
          m_closed(view->style()->standardIcon(QStyle::SP_DirClosedIcon))
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Only the drawing rectangle moves right, so the style lays out the icon, text and
        // highlight inside the indented area.
        QStyleOptionViewItem moved = option;
        moved.rect.setLeft(option.rect.left() + indent(option, index));
        QStyledItemDelegate::paint(painter, moved, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The size grows by the same indent that paint adds, so the view's measure matches what is
        // drawn.
        size.rwidth() += indent(option, index);
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // An index without a record, such as one from another model, keeps the style's defaults.
        // Every other row gets a folder icon, although the model's data supplies none.
        if (const DirRow *row = m_model->rowAt(index)) {
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->icon = row->onPath ? m_open : m_closed;
        }
    }

private:
    int indent(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        const DirRow *row = m_model->rowAt(index);
        // One step is an icon's width, or more at a large font where the text outgrows it, but
        // never so much that a deep path walks off the list.
        const int icon = option.decorationSize.width();
        // Example: an icon 16 wide and an 'M' 14 wide give 21, inside 16..40. An 'M' 30 wide would
        // give 45, which is capped to 40.
        const int step = std::clamp(option.fontMetrics.horizontalAdvance(QLatin1Char('M')) * 3 / 2,
                                    icon, icon * 5 / 2);
        // A depth-0 row stays flush left; depth 3 with a step of 21 starts 63 pixels in.
        return row ? step * row->depth : 0;
    }

    const DirModel *m_model;
    QIcon m_open, m_closed;
};

} // namespace

FileChooserPanes::FileChooserPanes(const QFontMetrics &fm, const Options &options, QWidget *parent)
    : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // Room for a few dozen characters and some rows at the list font, within what leaves the
    // dialog on a 1024x768 screen at any font size the settings allow.
    auto sizeList = [&fm](QAbstractItemView *list) {
        // Example: an 'x' 7 pixels wide gives 196 wide. A line spacing of 16 gives 112, raised to
        // the floor of 160 high.
        list->setMinimumWidth(std::clamp(fm.horizontalAdvance(QLatin1Char('x')) * 28, 180, 400));
        list->setMinimumHeight(std::clamp(fm.lineSpacing() * 7, 160, 380));
    };

    // Without the file column, the file widgets stay null; every file method below checks for
    // that.
    if (options.files) {
        auto *fileCol = new QVBoxLayout;
        auto *fileTxt =
            NamedLabel(this, QStringLiteral("FILETXT"), QStringLiteral("ファイル名(&N):"));
        m_fileName = Named(new QLineEdit(this), "filename");
        fileTxt->setBuddy(m_fileName);
        m_files = new TextList(QStringLiteral("Filesel"), false, this);
        m_files->setSelectionMode(options.multiSelect ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::SingleSelection);
        sizeList(m_files);
        auto *typeTxt =
            NamedLabel(this, QStringLiteral("FILETPTXT"), QStringLiteral("ファイルの種類(&T):"));
        m_types = Named(new QComboBox(this), "FILETYPECMB");
        // Editable so a pattern can be typed in. NoInsert keeps typed text out of the item list.
        m_types->setEditable(true);
        m_types->setInsertPolicy(QComboBox::NoInsert);
        m_types->addItems(options.types);
        typeTxt->setBuddy(m_types);
        fileCol->addWidget(fileTxt);
        fileCol->addWidget(m_fileName);
        fileCol->addWidget(m_files, 1);
        fileCol->addWidget(typeTxt);
        fileCol->addWidget(m_types);
        lay->addLayout(fileCol, 1);
        // A single click only copies the name into the field. A double click also emits
        // fileActivated.
        connect(m_files, &QListView::clicked, this,
                [this](const QModelIndex &i) { setFileName(m_files->item(i.row())); });
        connect(m_files, &QListView::doubleClicked, this, [this](const QModelIndex &i) {
            const QString name = m_files->item(i.row());
            setFileName(name);
            Q_EMIT fileActivated(name);
        });
        // Choosing a type puts its pattern into the name field and emits patternChosen. Typing in
        // the box only mirrors the text into the field.
        connect(m_types, &QComboBox::textActivated, this, [this](const QString &t) {
            setFileName(t);
            Q_EMIT patternChosen(t);
        });
        connect(m_types, &QComboBox::editTextChanged, this,
                [this](const QString &t) { setFileName(t); });
    }

    auto *dirCol = new QVBoxLayout;
    auto *dirTxt = NamedLabel(this, QStringLiteral("DIRTXT"), QStringLiteral("ディレクトリ(&D):"));
    m_dirName = NamedLabel(this, QStringLiteral("DIRNAME"));
    m_dirName->setMinimumWidth(220);
    m_dirName->setWordWrap(true);
    // One unnamed column showing each row's name. No sort is set, so rows keep the order
    // showDirectory passes in.
    m_dirModel = new DirModel({{QString(), [](const DirRow &r) { return r.name; }}}, this);
    m_dirs = Named(new QListView(this), "Dirsel");
    m_dirs->setModel(m_dirModel);
    m_dirs->setItemDelegate(new DirRowDelegate(m_dirModel, m_dirs));
    m_dirs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sizeList(m_dirs);
    dirTxt->setBuddy(m_dirs);
    auto *drvTxt = NamedLabel(this, QStringLiteral("DRVTXT"), QStringLiteral("ドライブ(&V):"));
    m_drives = Named(new QComboBox(this), "DRIVESEL");
    // Adds one entry per filesystem root, shown with native separators.
    for (const QFileInfo &drive : QDir::drives())
        m_drives->addItem(QDir::toNativeSeparators(drive.absolutePath()));
    drvTxt->setBuddy(m_drives);
    dirCol->addWidget(dirTxt);
    dirCol->addWidget(m_dirName);
    dirCol->addWidget(m_dirs, 1);
    dirCol->addWidget(drvTxt);
    dirCol->addWidget(m_drives);
    lay->addLayout(dirCol, 1);
    // Which click or key fires activated depends on the platform. An index without a record is
    // ignored.
    connect(m_dirs, &QListView::activated, this, [this](const QModelIndex &index) {
        if (const DirRow *row = m_dirModel->rowAt(index))
            Q_EMIT directoryChosen(row->path);
    });
    // The drive text is turned back to '/' separators before it is emitted.
    connect(m_drives, &QComboBox::textActivated, this,
            [this](const QString &d) { Q_EMIT directoryChosen(QDir::fromNativeSeparators(d)); });
}

QString FileChooserPanes::fileName() const
{
    return m_fileName ? m_fileName->text() : QString();
}

void FileChooserPanes::setFileName(const QString &name)
{
    if (m_fileName)
        m_fileName->setText(name);
}

void FileChooserPanes::setTypeText(const QString &pattern)
{
    if (m_types && m_types->currentText() != pattern) {
        // Blocked so that text set from code does not fire editTextChanged and overwrite the name
        // field. The comparison above skips the write when the text is already shown.
        const QSignalBlocker block(m_types);
        m_types->setEditText(pattern);
    }
}

void FileChooserPanes::setFiles(const QStringList &names)
{
    if (m_files)
        m_files->setItems(names);
}

QStringList FileChooserPanes::files() const
{
    return m_files ? m_files->items() : QStringList();
}

QStringList FileChooserPanes::selectedFiles() const
{
    QStringList names;
    if (m_files) {
        // Only rows selected in the list count; a name typed into the field is not included.
        for (const int row : m_files->selectedRows())
            names << m_files->item(row);
    }
    return names;
}

void FileChooserPanes::showDirectory(const QString &dir, QList<DirRow> rows)
{
    m_dirName->setText(QDir::toNativeSeparators(dir));
    // Searching from the end finds the last row marked onPath. The reverse distance converts back
    // to a row: with 5 rows and the match at 2, crend minus shown is 3, giving 2.
    const auto shown =
        std::find_if(rows.crbegin(), rows.crend(), [](const DirRow &r) { return r.onPath; });
    const int current = shown == rows.crend() ? -1 : int(rows.crend() - shown) - 1;
    m_dirModel->setRows(std::move(rows));
    // With no row on the path, row -1 makes an invalid index, which clears the current item.
    m_dirs->setCurrentIndex(m_dirModel->index(current, 0));
}

const QList<DirRow> &FileChooserPanes::directoryRows() const
{
    // Returns the rows as last given to showDirectory, in the same order, since the model sets no
    // sort.
    return m_dirModel->rows();
}

} // namespace nuv

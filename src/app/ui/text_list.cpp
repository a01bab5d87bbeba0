/*
 * Shows a one-column TableModel of strings in a list view, so that callers handle rows by index
 * and text as they would with a list box. item, selectRow, isRowSelected and setRowSelected check
 * that the row lies in 0..count()-1 and otherwise give an empty answer or do nothing. Sorting is
 * left to the model.
 */
#include "app/ui/text_list.h"

#include <QItemSelectionModel>

#include <algorithm>

#include "app/table_model.h"

namespace nuv
{

TextList::TextList(const QString &objectName, bool sorted, QWidget *parent)
    : QListView(parent),
      m_model(new TableModel<QString>({{QString(), [](const QString &s) { return s; }}}, this))
{
    setObjectName(objectName);
    setModel(m_model);
    // Sorting by column 0 ascending makes the model keep every row at its text's place.
    if (sorted)
        m_model->setDefaultSort(0, Qt::AscendingOrder);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line; the view need not measure each of tens of thousands.
    setUniformItemSizes(true);
}

void TextList::setItems(const QStringList &items)
{
    m_model->setRows(items);
}

QStringList TextList::items() const
{
    return m_model->rows();
}

int TextList::count() const
{
    return m_model->rowCount();
}

QString TextList::item(int row) const
{
    return row >= 0 && row < count() ? m_model->row(row) : QString();
}

int TextList::addItem(const QString &text)
{
    // appendRows puts it at its sorted place after equal texts.
    m_model->appendRows({text});
    const QStringList &rows = m_model->rows();
    // Unsorted, the new row is the last one.
    if (m_model->sortColumn() < 0)
        return int(rows.size()) - 1;
    // Searching from the end finds the last of equal texts, which is the one just added; -1 only
    // when the text is not found.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (rows.at(i) == text)
            return int(i);
    }
    return -1;
}

void TextList::removeItem(int row)
{
    m_model->removeRow(row);
}

int TextList::selectedRow() const
{
    const QModelIndex current = currentIndex();
    // A current row that is not selected (say, one deselected by Ctrl+click) counts as none.
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return -1;
    return current.row();
}

void TextList::selectRow(int row)
{
    // Out of range clears both the selection and the current index, so selectedRow then gives -1.
    if (row < 0 || row >= count()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

QList<int> TextList::selectedRows() const
{
    QList<int> rows;
    // With one column there is one index per selected row; selectedIndexes need not come in row
    // order, hence the sort.
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TextList::isRowSelected(int row) const
{
    return row >= 0 && row < count() && selectionModel()->isSelected(m_model->index(row, 0));
}

void TextList::setRowSelected(int row, bool selected)
{
    if (row >= 0 && row < count())
        selectionModel()->select(m_model->index(row, 0), selected ? QItemSelectionModel::Select
                                                                  : QItemSelectionModel::Deselect);
}

void TextList::setShownSize(const QFontMetrics &metrics, int columns, int rows)
{
    // Never wider or taller than leaves the window room on a 1024x768 screen.
    const int frame = 2 * frameWidth() + 4;
    // With averageCharWidth 8, a frame width of 1, 40 columns and 10 rows at height 16, the hint
    // is 8*40+6+20 = 346 by 18*10+6 = 186.
    m_hint = QSize(std::min(metrics.averageCharWidth() * columns + frame + 20, 860),
                   std::min((metrics.height() + 2) * rows + frame, 480));
    updateGeometry();
}

QSize TextList::sizeHint() const
{
    // Until setShownSize is called the hint is invalid and the view's own size hint is used.
    return m_hint.isValid() ? m_hint : QListView::sizeHint();
}

} // namespace nuv

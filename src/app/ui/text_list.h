#pragma once

#include <QListView>
#include <QStringList>

namespace nuv
{

template <typename Row> class TableModel;

// A list of text rows that can be long (thousands of mails, tens of thousands of user IDs): a
// list view over a one-column TableModel, never one widget item per row. Rows are addressed by
// their index in the shown order.
class TextList : public QListView
{
    Q_OBJECT
public:
    // sorted: the rows are shown in the order of their text, as a sorted list box would.
    TextList(const QString &objectName, bool sorted, QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    QStringList items() const;
    int count() const;
    QString item(int row) const;

    // Adds one row (at its sorted place in a sorted list) and gives its index.
    int addItem(const QString &text);
    void removeItem(int row);

    // The current row, or -1 when none is selected.
    int selectedRow() const;
    // Makes the row current and selected (-1: none).
    void selectRow(int row);
    // The selected rows in shown order.
    QList<int> selectedRows() const;
    // One row of a list that holds several choices at once.
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);

    // Room for this many characters across and rows down at the settings font.
    void setShownSize(const QFontMetrics &metrics, int columns, int rows);

private:
    TableModel<QString> *m_model;
    QSize m_hint;

public:
    QSize sizeHint() const override;
};

} // namespace nuv

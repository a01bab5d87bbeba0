#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

namespace nuv
{

// Extra roles of every TableModel, usable through a plain QAbstractItemModel pointer.
struct TableRoles {
    enum : int {
        // data(): the value the cell sorts by; a QSortFilterProxyModel put in front of the model
        // can use it as its sort role.
        SortKey = Qt::UserRole,
        // headerData(section, Qt::Horizontal): the column's width hint in characters (int; 0 for
        // none). Pixels depend on the view's font, so the view does the multiplication.
        WidthChars,
    };
};

// How one column shows a record and how it orders records.
template <typename Row> struct TableColumn {
    QString header;
    std::function<QString(const Row &)> text;
    // The key the column sorts by: a number (qint64, int, double), a QDate or QDateTime, or a
    // text. All keys of one column should be of one type. An empty QVariant (say, a record
    // without a date) sorts before every other key. Without a key function, the column sorts
    // by its display text.
    std::function<QVariant(const Row &)> sortKey = {};
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int widthChars = 0;
};

// Orders two sort keys: negative, zero or positive. Texts compare without regard to case, so
// that "abc" and "ABC" sit together; numbers compare as numbers whatever their integer type.
inline int CompareSortKeys(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    const int typeA = a.typeId();
    const int typeB = b.typeId();
    // The common cases skip QVariant's generic comparison.
    if (typeA == typeB) {
        if (typeA == QMetaType::QString)
            return QString::compare(*static_cast<const QString *>(a.constData()),
                                    *static_cast<const QString *>(b.constData()),
                                    Qt::CaseInsensitive);
        if (typeA == QMetaType::LongLong) {
            const qint64 x = *static_cast<const qint64 *>(a.constData());
            const qint64 y = *static_cast<const qint64 *>(b.constData());
            return (x > y) - (x < y);
        }
    }
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    // Keys that cannot be compared at all still need a consistent order, or the sort could
    // misbehave: group them by type.
    return (typeA > typeB) - (typeA < typeB);
}

// A table of records for a QTableView or QTreeView. The form gives the columns; the model holds
// the records and sorts them itself (stable, so a sort by date keeps the earlier order among
// records of the same date). rowAt() gives back the record behind a selected cell.
//
// The model remembers its sort column and order: setRows() and appendRows() keep the records in
// that order. updateRow() leaves the record where it is, so that a row does not jump away from
// under the user's cursor while it is being changed.
template <typename Row> class TableModel : public QAbstractTableModel
{
public:
    using Column = TableColumn<Row>;

    explicit TableModel(QList<Column> columns, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_columns(std::move(columns))
    {
    }

    // Replaces every record; they are sorted by the current sort, if any.
    void setRows(QList<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        sortInPlace();
        endResetModel();
    }

    // Adds records that stream in. With a sort set, each comes to its sorted place, after the
    // records with the same key; call with batches rather than one record at a time, since every
    // call on a sorted model sorts the whole table.
    void appendRows(QList<Row> more)
    {
        if (more.isEmpty())
            return;
        const qsizetype first = m_rows.size();
        beginInsertRows(QModelIndex(), int(first), int(first + more.size() - 1));
        m_rows.append(std::move(more));
        endInsertRows();
        if (m_sortColumn >= 0)
            sort(m_sortColumn, m_sortOrder);
    }

    // Replaces one record in place.
    void updateRow(int row, Row value)
    {
        if (row < 0 || row >= m_rows.size())
            return;
        m_rows[row] = std::move(value);
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

    // The base class's removeRow(int) comes through here.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rows.size())
            return false;
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        m_rows.remove(row, count);
        endRemoveRows();
        return true;
    }

    const QList<Row> &rows() const { return m_rows; }
    const Row &row(int row) const { return m_rows.at(row); }

    // The record shown at a cell of this model (not of a proxy in front of it); nullptr for an
    // invalid index, such as the current index of a view with nothing selected.
    const Row *rowAt(const QModelIndex &index) const
    {
        if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
            return nullptr;
        return &m_rows[index.row()];
    }

    const Column &column(int column) const { return m_columns.at(column); }
    int widthChars(int column) const { return m_columns.at(column).widthChars; }

    // The sort that setRows() applies until the user sorts by another column. Also sorts the
    // records already held.
    void setDefaultSort(int column, Qt::SortOrder order) { sort(column, order); }
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
            return {};
        const Column &col = m_columns[index.column()];
        switch (role) {
        case Qt::DisplayRole:
            return col.text(m_rows[index.row()]);
        case Qt::TextAlignmentRole:
            return col.alignment.toInt();
        case TableRoles::SortKey:
            return keyOf(col, m_rows[index.row()]);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
            return QAbstractTableModel::headerData(section, orientation, role);
        const Column &col = m_columns[section];
        switch (role) {
        case Qt::DisplayRole:
            return col.header;
        case Qt::TextAlignmentRole:
            return col.alignment.toInt();
        case TableRoles::WidthChars:
            return col.widthChars;
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }

    // A column outside the table (a view asks for -1 to mean "unsorted") leaves the records as
    // they are and drops the sort.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override
    {
        m_sortOrder = order;
        if (column < 0 || column >= m_columns.size()) {
            m_sortColumn = -1;
            return;
        }
        m_sortColumn = column;
        if (m_rows.size() < 2)
            return;

        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const std::vector<int> from = sortInPlace();
        std::vector<int> newRow(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            newRow[from[i]] = int(i);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &index : before)
            after.append(this->index(newRow[index.row()], index.column()));
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    static QVariant keyOf(const Column &col, const Row &row)
    {
        return col.sortKey ? col.sortKey(row) : QVariant(col.text(row));
    }

    // Sorts m_rows by the current sort without telling the views. Returns, for each new
    // position, the position the record had before (empty when nothing moved).
    std::vector<int> sortInPlace()
    {
        if (m_sortColumn < 0 || m_sortColumn >= m_columns.size() || m_rows.size() < 2)
            return {};
        // Each key is computed once, not once per comparison.
        const Column &col = m_columns[m_sortColumn];
        std::vector<QVariant> keys;
        keys.reserve(m_rows.size());
        for (const Row &r : std::as_const(m_rows))
            keys.push_back(keyOf(col, r));

        std::vector<int> from(m_rows.size());
        std::iota(from.begin(), from.end(), 0);
        const bool descending = m_sortOrder == Qt::DescendingOrder;
        std::stable_sort(from.begin(), from.end(), [&](int a, int b) {
            const int c = CompareSortKeys(keys[a], keys[b]);
            return descending ? c > 0 : c < 0;
        });

        QList<Row> sorted;
        sorted.reserve(m_rows.size());
        for (int i : from)
            sorted.append(std::move(m_rows[i]));
        m_rows = std::move(sorted);
        return from;
    }

    QList<Column> m_columns;
    QList<Row> m_rows;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace nuv

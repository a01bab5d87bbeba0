#include <gtest/gtest.h>

#include <QDate>
#include <QPersistentModelIndex>
#include <QStringList>

#include <utility>
#include <vector>

#include "app/table_model.h"
#include "support/print_qstring.h"

using namespace nuv;

namespace
{

struct Entry {
    QString id;
    qint64 count = 0;
    QDate date; // null: no date
};

using Model = TableModel<Entry>;

enum { IdColumn, CountColumn, DateColumn };

// The three kinds of column the forms use: a text sorted as text, a number sorted as a number,
// a two-digit-year date sorted by its date. keyCalls, when given, counts the count column's key
// computations.
QList<Model::Column> Columns(int *keyCalls = nullptr)
{
    return {
        {QStringLiteral("ID"), [](const Entry &e) { return e.id; }, {}, Qt::AlignLeft, 8},
        {QStringLiteral("件数"), [](const Entry &e) { return QString::number(e.count); },
         [keyCalls](const Entry &e) {
             if (keyCalls)
                 ++*keyCalls;
             return QVariant(e.count);
         },
         Qt::AlignRight | Qt::AlignVCenter, 6},
        {QStringLiteral("日付"), [](const Entry &e) { return e.date.toString(u"yy/MM/dd"); },
         [](const Entry &e) { return e.date.isValid() ? QVariant(e.date) : QVariant(); }},
    };
}

// Chosen so that text order differs from key order: "10" < "9" as texts, "00/01/01" < "99/12/31"
// as texts, "Bob" < "alice" by character code.
QList<Entry> Sample()
{
    return {
        {QStringLiteral("carol"), 9, QDate(2026, 3, 5)},
        {QStringLiteral("Bob"), 10, QDate(1999, 12, 31)},
        {QStringLiteral("alice"), 9, QDate(2000, 1, 1)},
        {QStringLiteral("dave"), 100, QDate()},
        {QStringLiteral("erin"), 9, QDate(1999, 12, 31)},
    };
}

QString Order(const Model &model)
{
    QStringList ids;
    for (const Entry &e : model.rows())
        ids.append(e.id);
    return ids.join(QLatin1Char(' '));
}

// Records the model's change notifications as short texts, in the order they came.
class SignalLog
{
public:
    explicit SignalLog(QAbstractItemModel &m)
    {
        auto range = [this](const char *what) {
            return [this, what](const QModelIndex &, int first, int last) {
                add(QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last));
            };
        };
        QObject::connect(&m, &QAbstractItemModel::rowsAboutToBeInserted, &m_guard,
                         range("about-insert"));
        QObject::connect(&m, &QAbstractItemModel::rowsInserted, &m_guard, range("insert"));
        QObject::connect(&m, &QAbstractItemModel::rowsAboutToBeRemoved, &m_guard,
                         range("about-remove"));
        QObject::connect(&m, &QAbstractItemModel::rowsRemoved, &m_guard, range("remove"));
        QObject::connect(&m, &QAbstractItemModel::modelAboutToBeReset, &m_guard,
                         [this] { add(QStringLiteral("about-reset")); });
        QObject::connect(&m, &QAbstractItemModel::modelReset, &m_guard,
                         [this] { add(QStringLiteral("reset")); });
        QObject::connect(&m, &QAbstractItemModel::layoutAboutToBeChanged, &m_guard,
                         [this] { add(QStringLiteral("about-layout")); });
        QObject::connect(&m, &QAbstractItemModel::layoutChanged, &m_guard,
                         [this] { add(QStringLiteral("layout")); });
        QObject::connect(&m, &QAbstractItemModel::dataChanged, &m_guard,
                         [this](const QModelIndex &tl, const QModelIndex &br) {
                             add(QStringLiteral("changed %1,%2-%3,%4")
                                     .arg(tl.row())
                                     .arg(tl.column())
                                     .arg(br.row())
                                     .arg(br.column()));
                         });
    }

    // Everything recorded since the last call, joined with "; ".
    QString take() { return std::exchange(m_events, {}).join(QStringLiteral("; ")); }

private:
    void add(const QString &event) { m_events.append(event); }

    QObject m_guard; // disconnects everything when the log goes
    QStringList m_events;
};

} // namespace

TEST(TableModel, CellsAndHeaders)
{
    Model model(Columns());
    model.setRows(Sample());
    ASSERT_EQ(model.rowCount(), 5);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0); // a table: rows have no children

    EXPECT_EQ(model.data(model.index(1, IdColumn)).toString(), QStringLiteral("Bob"));
    EXPECT_EQ(model.data(model.index(1, CountColumn)).toString(), QStringLiteral("10"));
    EXPECT_EQ(model.data(model.index(1, DateColumn)).toString(), QStringLiteral("99/12/31"));
    EXPECT_EQ(model.data(model.index(3, DateColumn)).toString(), QString());
    EXPECT_EQ(model.data(model.index(1, CountColumn), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));

    // Sort keys are the typed values, not the texts; a column without a key sorts by its text.
    EXPECT_EQ(model.data(model.index(1, CountColumn), TableRoles::SortKey), QVariant(qint64(10)));
    EXPECT_EQ(model.data(model.index(1, DateColumn), TableRoles::SortKey),
              QVariant(QDate(1999, 12, 31)));
    EXPECT_FALSE(model.data(model.index(3, DateColumn), TableRoles::SortKey).isValid());
    EXPECT_EQ(model.data(model.index(1, IdColumn), TableRoles::SortKey),
              QVariant(QStringLiteral("Bob")));

    EXPECT_EQ(model.headerData(CountColumn, Qt::Horizontal).toString(), QStringLiteral("件数"));
    EXPECT_EQ(model.headerData(DateColumn, Qt::Horizontal).toString(), QStringLiteral("日付"));
    EXPECT_EQ(model.headerData(CountColumn, Qt::Horizontal, TableRoles::WidthChars).toInt(), 6);
    EXPECT_EQ(model.headerData(DateColumn, Qt::Horizontal, TableRoles::WidthChars).toInt(), 0);
    EXPECT_EQ(model.widthChars(IdColumn), 8);

    EXPECT_EQ(model.rowAt(QModelIndex()), nullptr);
    Model other(Columns());
    other.setRows(Sample());
    EXPECT_EQ(model.rowAt(other.index(0, 0)), nullptr);
}

TEST(TableModel, SortsByColumnKeyAndKeepsOrderAmongEquals)
{
    using Step = std::pair<int, Qt::SortOrder>;
    const auto up = Qt::AscendingOrder;
    const auto down = Qt::DescendingOrder;
    struct {
        std::vector<Step> steps;
        const char16_t *order;
    } cases[] = {
        // Numbers as numbers; the three 9s stay in the order they came in.
        {{{CountColumn, up}}, u"carol alice erin Bob dave"},
        {{{CountColumn, down}}, u"dave Bob carol alice erin"},
        // Texts without regard to case.
        {{{IdColumn, up}}, u"alice Bob carol dave erin"},
        {{{IdColumn, down}}, u"erin dave carol Bob alice"},
        // Dates across the century; the record without a date first when ascending.
        {{{DateColumn, up}}, u"dave Bob erin alice carol"},
        {{{DateColumn, down}}, u"carol alice Bob erin dave"},
        // A second sort keeps the first among equal keys, in both directions.
        {{{IdColumn, up}, {CountColumn, up}}, u"alice carol erin Bob dave"},
        {{{IdColumn, down}, {CountColumn, down}}, u"dave Bob erin carol alice"},
        {{{CountColumn, up}, {DateColumn, up}}, u"dave erin Bob alice carol"},
    };
    for (const auto &c : cases) {
        Model model(Columns());
        model.setRows(Sample());
        for (const auto &[column, order] : c.steps)
            model.sort(column, order);
        EXPECT_EQ(Order(model), QString::fromUtf16(c.order))
            << "last sort: column " << c.steps.back().first;
        EXPECT_EQ(model.sortColumn(), c.steps.back().first);
        EXPECT_EQ(model.sortOrder(), c.steps.back().second);
    }
}

TEST(TableModel, SelectionFollowsItsRecordAcrossSorts)
{
    Model model(Columns());
    model.setRows(Sample());
    const QPersistentModelIndex alice(model.index(2, CountColumn));
    const QPersistentModelIndex dave(model.index(3, IdColumn));

    SignalLog log(model);
    model.sort(IdColumn, Qt::DescendingOrder);
    EXPECT_EQ(log.take(), QStringLiteral("about-layout; layout"));
    EXPECT_EQ(alice.row(), 4);
    EXPECT_EQ(alice.column(), CountColumn);
    EXPECT_EQ(dave.row(), 1);
    ASSERT_NE(model.rowAt(alice), nullptr);
    EXPECT_EQ(model.rowAt(alice)->id, QStringLiteral("alice"));
    EXPECT_EQ(model.rowAt(model.index(0, DateColumn))->id, QStringLiteral("erin"));
    EXPECT_EQ(model.data(model.index(0, CountColumn)).toString(), QStringLiteral("9"));

    model.sort(DateColumn, Qt::AscendingOrder);
    EXPECT_EQ(dave.row(), 0);
    EXPECT_EQ(model.rowAt(alice)->id, QStringLiteral("alice"));
    EXPECT_EQ(model.rowAt(model.index(4, IdColumn))->id, QStringLiteral("carol"));
}

TEST(TableModel, AppendRemoveAndUpdateTellTheViews)
{
    Model model(Columns());
    model.setRows(Sample());
    SignalLog log(model);

    // Unsorted: streamed records go to the end, in the order they came.
    model.appendRows({{QStringLiteral("zed"), 1, {}}, {QStringLiteral("amy"), 9, {}}});
    EXPECT_EQ(log.take(), QStringLiteral("about-insert 5-6; insert 5-6"));
    EXPECT_EQ(Order(model), QStringLiteral("carol Bob alice dave erin zed amy"));
    model.appendRows({});
    EXPECT_EQ(log.take(), QString());

    // Sorted: they go to their place, after the records with the same key.
    model.sort(CountColumn, Qt::AscendingOrder);
    log.take();
    const QPersistentModelIndex bob(model.index(5, IdColumn));
    model.appendRows({{QStringLiteral("fay"), 9, {}}, {QStringLiteral("gus"), 5, {}}});
    EXPECT_EQ(log.take(), QStringLiteral("about-insert 7-8; insert 7-8; about-layout; layout"));
    EXPECT_EQ(Order(model), QStringLiteral("zed gus carol alice erin amy fay Bob dave"));
    EXPECT_EQ(bob.row(), 7);

    // An update stays where it is even when its key no longer fits there.
    model.updateRow(1, {QStringLiteral("gus"), 500, {}});
    EXPECT_EQ(log.take(), QStringLiteral("changed 1,0-1,2"));
    EXPECT_EQ(model.data(model.index(1, CountColumn)).toString(), QStringLiteral("500"));
    EXPECT_EQ(Order(model), QStringLiteral("zed gus carol alice erin amy fay Bob dave"));

    EXPECT_TRUE(model.removeRow(2));
    EXPECT_EQ(log.take(), QStringLiteral("about-remove 2-2; remove 2-2"));
    EXPECT_TRUE(model.removeRows(6, 2));
    EXPECT_EQ(log.take(), QStringLiteral("about-remove 6-7; remove 6-7"));
    EXPECT_EQ(Order(model), QStringLiteral("zed gus alice erin amy fay"));

    // Out of range: nothing changes and the views hear nothing.
    EXPECT_FALSE(model.removeRow(6));
    EXPECT_FALSE(model.removeRows(5, 2));
    EXPECT_FALSE(model.removeRow(-1));
    model.updateRow(6, {});
    EXPECT_EQ(log.take(), QString());
    EXPECT_EQ(model.rowCount(), 6);

    // Dropping the sort (what a view asks with column -1) sends new records to the end again.
    model.sort(-1, Qt::AscendingOrder);
    EXPECT_EQ(model.sortColumn(), -1);
    model.appendRows({{QStringLiteral("abe"), 0, {}}});
    EXPECT_EQ(log.take(), QStringLiteral("about-insert 6-6; insert 6-6"));
    EXPECT_EQ(model.row(6).id, QStringLiteral("abe"));
}

TEST(TableModel, NewRecordsKeepTheCurrentSort)
{
    Model model(Columns());
    model.setDefaultSort(DateColumn, Qt::DescendingOrder);
    SignalLog log(model);
    model.setRows(Sample());
    EXPECT_EQ(log.take(), QStringLiteral("about-reset; reset"));
    EXPECT_EQ(Order(model), QStringLiteral("carol alice Bob erin dave"));

    // Once the user sorts by another column, reloading keeps that column.
    model.sort(IdColumn, Qt::AscendingOrder);
    model.setRows(Sample());
    EXPECT_EQ(Order(model), QStringLiteral("alice Bob carol dave erin"));

    // Setting the default on a filled model sorts what it holds.
    model.setDefaultSort(CountColumn, Qt::DescendingOrder);
    EXPECT_EQ(Order(model), QStringLiteral("dave Bob alice carol erin"));
}

TEST(TableModel, LargeTableSortComputesEachKeyOnce)
{
    int keyCalls = 0;
    Model model(Columns(&keyCalls));
    constexpr int n = 30000;
    QList<Entry> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.append({QString::number(i), (i * 7919) % 1000, {}});
    model.setRows(std::move(rows));
    ASSERT_EQ(keyCalls, 0);

    model.sort(CountColumn, Qt::DescendingOrder);
    EXPECT_EQ(keyCalls, n);
    ASSERT_EQ(model.rowCount(), n);
    for (int i = 1; i < n; ++i) {
        const Entry &a = model.row(i - 1);
        const Entry &b = model.row(i);
        ASSERT_GE(a.count, b.count) << "at " << i;
        if (a.count == b.count) {
            ASSERT_LT(a.id.toInt(), b.id.toInt()) << "at " << i;
        }
    }
}

// Rows built as padded text, drawn in columns that line up whatever the font.
#include <gtest/gtest.h>

#include <QStyleOptionViewItem>

#include "app/ui/padded_columns.h"
#include "app/ui/text_list.h"
#include "gui_support.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

TEST(PaddedColumnsGuiTest, FieldsStandInColumnsWhateverTheirWidth)
{
    App();
    TextList list(QStringLiteral("NOTELIST"), false);
    QFont font = list.font();
    font.setPointSizeF(20);
    list.setFont(font);
    // Padded to the same character counts, but a full-width title is twice as wide as the
    // ASCII one: drawn as text, the creators started at different places.
    const QStringList rows{QStringLiteral("Note   3abc                 ABC00002 書込不可"),
                           QStringLiteral("Note 12345質問があります春の集い    ABC00001 書込可")};
    list.setItems(rows);
    auto *columns = new PaddedColumnsDelegate(
        CutAtWidths({4, 4, 20}), {Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft}, &list);
    list.setItemDelegate(columns);

    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = QRect(0, 0, 900, 30);
    const QList<QRect> first = columns->fieldRects(option, list.model()->index(0, 0));
    const QList<QRect> second = columns->fieldRects(option, list.model()->index(1, 0));
    ASSERT_EQ(first.size(), 4);
    ASSERT_EQ(second.size(), 4);
    for (int field = 0; field < 4; ++field)
        EXPECT_EQ(first.at(field).left(), second.at(field).left()) << field;
    // Each column holds its widest field: the long title and the five-digit number fit.
    const QFontMetrics fm(option.font);
    EXPECT_GE(first.at(2).width(), fm.horizontalAdvance(QStringLiteral("質問があります春の集い")));
    EXPECT_GE(first.at(1).width(), fm.horizontalAdvance(QStringLiteral("12345")));
    EXPECT_GT(first.at(3).left(), first.at(2).right());
    // The rows' text is what the program built; only the drawing changes.
    EXPECT_EQ(list.items(), rows);

    // A new row wider than the others widens its column for every row.
    list.addItem(QStringLiteral("Note 777とても長い題名のベースノートです    ABC00003 書込可"));
    const QList<QRect> widened = columns->fieldRects(option, list.model()->index(0, 0));
    EXPECT_GT(widened.at(3).left(), first.at(3).left());
}

} // namespace
} // namespace nuv

#pragma once

#include <QList>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

namespace nuv
{

// Rows that the program builds as padded text ("Note" + number in 4 + title in 20 + ...) line
// up only in a font where every character is as wide as a space, and not even there when a
// title holds full-width characters. This delegate keeps the row's text as it is and draws its
// fields in columns instead: each field at the same place in every row, the columns as wide as
// their widest field in the font the list shows.
class PaddedColumnsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Cuts a row's text into its fields; padding around a field is dropped when it is drawn.
    using Cutter = std::function<QStringList(const QString &text)>;

    // One alignment per field; fields past the list are left-aligned.
    PaddedColumnsDelegate(Cutter cut, QList<Qt::Alignment> alignments, QAbstractItemView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where each field of the row is drawn, in the row's rectangle.
    QList<QRect> fieldRects(const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    void measure(const QFontMetrics &metrics) const;

    Cutter m_cut;
    QList<Qt::Alignment> m_alignments;
    QAbstractItemView *m_view;
    // The columns' widths, measured over every row for one font; emptied when the rows change.
    mutable QList<int> m_widths;
    mutable QFont m_measuredFont;
    mutable bool m_measured = false;
};

// Fields of these many characters, and the rest of the text as the last field.
PaddedColumnsDelegate::Cutter CutAtWidths(QList<int> widths);

} // namespace nuv

/*
 * Draws each row's padded text as aligned columns. The cutter splits a row into fields, measure
 * finds each column's widest field over every row of the view's model, and fieldRects lays the
 * fields out from those widths; paint and sizeHint both go through fieldRects. The widths are
 * cached in mutable members and redone lazily on the next layout after a model change or a font
 * change, so drawing a row needs no pass over all rows unless something changed. CutAtWidths
 * builds a cutter for text padded to fixed widths.
 */
#include "app/ui/padded_columns.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace nuv
{

PaddedColumnsDelegate::PaddedColumnsDelegate(Cutter cut, QList<Qt::Alignment> alignments,
                                             QAbstractItemView *view)
    : QStyledItemDelegate(view), m_cut(std::move(cut)), m_alignments(std::move(alignments)),
      m_view(view)
{
    // A change to the rows only marks the widths stale, and the next fieldRects remeasures, so a
    // burst of inserts costs one pass. The view must already have its model, since the signals are
    // taken from the model it holds now.
    auto remeasure = [this] { m_measured = false; };
    QAbstractItemModel *model = view->model();
    connect(model, &QAbstractItemModel::modelReset, this, remeasure);
    connect(model, &QAbstractItemModel::rowsInserted, this, remeasure);
    connect(model, &QAbstractItemModel::rowsRemoved, this, remeasure);
    connect(model, &QAbstractItemModel::dataChanged, this, remeasure);
    connect(model, &QAbstractItemModel::layoutChanged, this, remeasure);
}

void PaddedColumnsDelegate::measure(const QFontMetrics &metrics) const
{
    m_widths.clear();
    const QAbstractItemModel *model = m_view->model();
    // Only column 0 of the model is read. A row with more fields than any before grows the list
    // with zeros, so the widths cover the longest row; fields "Note","12" and "Note","345" give
    // the widths of "Note" and "345".
    for (int row = 0, rows = model->rowCount(); row < rows; ++row) {
        const QStringList fields = m_cut(model->index(row, 0).data().toString());
        if (m_widths.size() < fields.size())
            m_widths.resize(fields.size(), 0);
        for (qsizetype i = 0; i < fields.size(); ++i)
            m_widths[i] =
                std::max(m_widths.at(i), metrics.horizontalAdvance(fields.at(i).trimmed()));
    }
    m_measured = true;
}

QList<QRect> PaddedColumnsDelegate::fieldRects(const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    // A font other than the one measured in makes the widths stale, just as a model change does.
    if (!m_measured || m_measuredFont != option.font) {
        m_measuredFont = option.font;
        measure(option.fontMetrics);
    }
    // Only as many rectangles as this row has fields; a short row leaves the later columns empty.
    const qsizetype fields = m_cut(index.data().toString()).size();
    // Two spaces between columns, and the style's margin before the first.
    const int gap = option.fontMetrics.horizontalAdvance(QStringLiteral("  "));
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The first field starts after the style's focus-frame margin and one more pixel.
    int x =
        option.rect.left() + style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    QList<QRect> rects;
    for (qsizetype i = 0; i < fields; ++i) {
        const bool last = i + 1 == fields;
        // The last field stretches to the row's right edge but never below its column's width; the
        // others take exactly the column width. A column whose fields are all blank has width 0
        // and adds no gap, so it takes no room.
        const int width =
            last ? std::max(option.rect.right() - x, m_widths.value(i)) : m_widths.value(i);
        rects.append(QRect(x, option.rect.top(), width, option.rect.height()));
        x += width + (m_widths.value(i) > 0 ? gap : 0);
    }
    return rects;
}

void PaddedColumnsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    // initStyleOption fills in the text, font and state from the index; the text is cut before it
    // is cleared, so that the style draws only the background.
    initStyleOption(&opt, index);
    const QStringList fields = m_cut(opt.text);
    // The row's background, selection and focus as the style draws them, without its text.
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QList<QRect> rects = fieldRects(option, index);
    // Selected rows draw their fields in the highlighted text colour so they stay readable on the
    // selection.
    const QPalette::ColorRole role =
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setFont(opt.font);
    // Stops at the shorter of the two lists, so a field without a rectangle is not drawn.
    for (qsizetype i = 0; i < fields.size() && i < rects.size(); ++i) {
        const Qt::Alignment align = m_alignments.value(i, Qt::AlignLeft) | Qt::AlignVCenter;
        style->drawItemText(painter, rects.at(i), int(align), option.palette,
                            option.state & QStyle::State_Enabled, fields.at(i).trimmed(), role);
    }
    painter->restore();
}

QSize PaddedColumnsDelegate::sizeHint(const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt = option;
    // A zero-width rectangle at x 0 has right() -1, so the last field takes only its column width
    // and the rectangles end where the columns need; 4 pixels are added to that.
    opt.rect = QRect(0, 0, 0, size.height());
    const QList<QRect> rects = fieldRects(opt, index);
    if (!rects.isEmpty())
        size.setWidth(std::max(size.width(), rects.last().right() + 4));
    return size;
}

PaddedColumnsDelegate::Cutter CutAtWidths(QList<int> widths)
{
    // Widths {4,4} cut "Note  12Hello" into "Note", "  12" and "Hello"; "Note" alone gives just
    // "Note", and an empty text gives no fields.
    return [widths = std::move(widths)](const QString &text) {
        QStringList fields;
        qsizetype at = 0;
        for (int w : widths) {
            if (at >= text.size())
                return fields;
            fields.append(text.mid(at, w));
            at += w;
        }
        if (at < text.size())
            fields.append(text.mid(at));
        return fields;
    };
}

} // namespace nuv

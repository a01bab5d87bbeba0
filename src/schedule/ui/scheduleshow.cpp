/*
 * Shows a CalendarChoice model as a 7×7 table whose row 0 holds the weekday headers and whose rows
 * 1 to 6 hold the model's day numbers. The month buttons step the model and then redraw through
 * showMonth. Every cell signal hands the row and column to the model's pick, which sets
 * selectedDay. A pick that finds no day clears the highlight. Accepting goes through the model's
 * accept, so the dialog closes only when the model agrees.
 */
#include "schedule/ui/scheduleshow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/app_context.h"

namespace nuv
{

ScheduleshowDialog::ScheduleshowDialog(AppContext &ctx, const QDate &latest, QWidget *parent)
    : NuvDialog(ctx, parent, Form::scheduleshow, QStringLiteral("巡回カレンダーの参照"), 0),
      m_model(ctx, latest)
{
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblcal"));
    m_caption->setAlignment(Qt::AlignCenter);

    m_grid = new QTableWidget(7, 7, this);
    m_grid->setObjectName(QStringLiteral("grdcal"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Columns wide enough for "水曜" at the list font, rows for one line of it.
    const QFontMetrics fm = settingsFontMetrics();
    // The column width is the advance of "水曜" plus 16 px of margin, so a 28 px advance gives 44 px
    // columns; the row height is the font's line spacing plus 8.
    const int column = fm.horizontalAdvance(QStringLiteral("水曜")) + 16;
    const int row = fm.lineSpacing() + 8;
    m_grid->horizontalHeader()->setDefaultSectionSize(column);
    m_grid->verticalHeader()->setDefaultSectionSize(row);
    // The size is exactly seven columns and seven rows plus the frame on both sides. The scroll
    // bars are turned off above, so none of this space is taken by them.
    m_grid->setFixedSize(column * 7 + 2 * m_grid->frameWidth(), row * 7 + 2 * m_grid->frameWidth());
    const QStringList header = CalendarHeaderItems();
    for (int c = 0; c < 7; ++c) {
        auto *item = new QTableWidgetItem(header.value(c));
        item->setTextAlignment(Qt::AlignCenter);
        // The header cells are enabled but not selectable, so row 0 can never show as chosen.
        item->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(0, c, item);
    }

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_caption);
    lay->addWidget(m_grid, 0, Qt::AlignHCenter);
    auto *steps = new QHBoxLayout;
    auto *past = makeButton(
        {QStringLiteral("swpastmonth"), QStringLiteral("前月(&P)"), Role::Action, [this] {
             m_model.previousMonth();
             showMonth();
         }});
    auto *future = makeButton(
        {QStringLiteral("swfuturemonth"), QStringLiteral("翌月(&F)"), Role::Action, [this] {
             m_model.followingMonth();
             showMonth();
         }});
    steps->addWidget(past);
    steps->addStretch(1);
    steps->addWidget(future);
    lay->addLayout(steps);
    lay->addLayout(buttonRow({{QStringLiteral("swscheduleend"), QStringLiteral("指定(&S)"),
                               Role::Action, [this] { acceptDate(); }, true},
                              {QStringLiteral("swschedulehelp"), QStringLiteral("取消(&C)"),
                               Role::Reject, [this] { m_model.cancel(); }}}));

    // The model is opened before the first showMonth, because showMonth reads the model's caption,
    // grid and selected cell.
    m_model.open();
    showMonth();

    // currentCellChanged also covers moves made with the keyboard. The blocker keeps
    // clearSelection from sending a further change back into this handler.
    connectGuarded(m_grid, &QTableWidget::currentCellChanged,
                   [this](int row, int column, int, int) {
                       m_model.pick(row, column);
                       if (m_model.selectedDay == 0) {
                           const QSignalBlocker block(m_grid);
                           m_grid->clearSelection();
                       }
                   });
    // Clicking the cell that is already current sends no currentCellChanged, so the pick is
    // repeated here.
    connectGuarded(m_grid, &QTableWidget::cellClicked, [this](int row, int column) {
        m_model.pick(row, column);
        if (m_model.selectedDay == 0)
            m_grid->clearSelection();
    });
    // A double click accepts only when it lands on a real day; on a blank cell it merely picks.
    connectGuarded(m_grid, &QTableWidget::cellDoubleClicked, [this](int row, int column) {
        m_model.pick(row, column);
        if (m_model.selectedDay > 0)
            acceptDate();
    });
}

void ScheduleshowDialog::showMonth()
{
    // The cell made current here is the model's own: it must not come back as a pick.
    const QSignalBlocker block(m_grid);
    m_caption->setText(m_model.caption);
    for (int r = 1; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            const int day = m_model.grid.cells[r][c];
            // A cell value of 0 or below is shown blank, for grid positions outside the month.
            auto *item = new QTableWidgetItem(day > 0 ? QString::number(day) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_grid->setItem(r, c, item);
        }
    }
    // The new items carry no selection, and the blocker above keeps setCurrentCell from being read
    // back as a user pick.
    m_grid->clearSelection();
    if (m_model.selectedDay > 0)
        m_grid->setCurrentCell(m_model.selectedRow, m_model.selectedColumn);
}

void ScheduleshowDialog::acceptDate()
{
    // The dialog closes only when the model's accept returns true; otherwise it stays open.
    if (m_model.accept())
        accept();
}

} // namespace nuv

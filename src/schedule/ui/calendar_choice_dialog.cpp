/*
 * Builds the calendar window for picking a date not after `latest`. It shows a caption, a 7 by 7
 * grid whose row 0 is the weekday header, the next-patrol text and a list of the month's patrols,
 * plus month-step and accept/cancel buttons. CalendarChoice holds all the state: each button and
 * cell signal updates it first, then showMonth() redraws caption, grid and lists from it. The
 * dialog accepts only when the model accepts the picked date.
 */
#include "schedule/ui/calendar_choice_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/app_context.h"
#include "app/ui/text_list.h"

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
    // Columns wide enough for "水曜" and a marked day at the list font, rows for one line of it.
    const QFontMetrics fm = settingsFontMetrics();
    // Each column fits the wider of a weekday header and a two-digit day with its mark, plus 16
    // pixels of padding.
    const int column = std::max(fm.horizontalAdvance(QStringLiteral("水曜")),
                                fm.horizontalAdvance(QStringLiteral("30●"))) +
                       16;
    const int row = fm.lineSpacing() + 8;
    m_grid->horizontalHeader()->setDefaultSectionSize(column);
    m_grid->verticalHeader()->setDefaultSectionSize(row);
    // The grid is fixed at exactly seven rows and columns plus the frame on each side, so no cell
    // is hidden while the scroll bars are off.
    m_grid->setFixedSize(column * 7 + 2 * m_grid->frameWidth(), row * 7 + 2 * m_grid->frameWidth());
    const QStringList header = CalendarHeaderItems();
    // Row 0 is the header; showMonth redraws only rows 1 to 6, so the header is set once here.
    for (int c = 0; c < 7; ++c) {
        auto *item = new QTableWidgetItem(header.value(c));
        item->setTextAlignment(Qt::AlignCenter);
        // Enabled but not selectable, so header cells cannot be highlighted.
        item->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(0, c, item);
    }

    // The schedule's patrols of the month shown: marked in the grid, listed below it.
    m_nextPatrol = new QLabel(this);
    m_nextPatrol->setObjectName(QStringLiteral("lblnextpatrol"));
    m_patrols = new TextList(QStringLiteral("lstpatrols"), false, this);
    m_patrols->setShownSize(fm, 30, 4);
    m_patrols->setToolTip(QStringLiteral("この月に巡回するフォーラム（●の日）"));

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_caption);
    lay->addWidget(m_grid, 0, Qt::AlignHCenter);
    lay->addWidget(m_nextPatrol);
    lay->addWidget(m_patrols);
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

    // The model is opened before the first draw, because showMonth reads the caption, grid and
    // selection from it.
    m_model.open();
    showMonth();

    connectGuarded(m_grid, &QTableWidget::currentCellChanged,
                   [this](int row, int column, int, int) {
                       m_model.pick(row, column);
                       // An empty cell or the header gives selectedDay 0. The highlight is then
                       // cleared with signals blocked, so the clearing does not re-enter this
                       // handler.
                       if (m_model.selectedDay == 0) {
                           const QSignalBlocker quiet(m_grid);
                           m_grid->clearSelection();
                       }
                   });
    // A click on the cell that is already current does not change the current cell, so the pick is
    // repeated here for that case.
    connectGuarded(m_grid, &QTableWidget::cellClicked, [this](int row, int column) {
        m_model.pick(row, column);
        if (m_model.selectedDay == 0)
            m_grid->clearSelection();
    });
    // Double-clicking a day accepts it at once, the same as the accept button.
    connectGuarded(m_grid, &QTableWidget::cellDoubleClicked, [this](int row, int column) {
        m_model.pick(row, column);
        if (m_model.selectedDay > 0)
            acceptDate();
    });
}

void ScheduleshowDialog::showMonth()
{
    m_caption->setText(m_model.caption);
    // The grid is redrawn from the model: its own signals would only echo it back.
    const QSignalBlocker quiet(m_grid);
    for (int r = 1; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            const int day = m_model.grid.cells[r][c];
            // A fresh item for every cell replaces the previous month's, so no tooltip, background
            // or bold is left over.
            auto *item = new QTableWidgetItem(m_model.dayText(day));
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // Only real days are marked, because empty cells hold 0.
            if (const auto planned = m_model.patrols.days.constFind(day);
                day > 0 && planned != m_model.patrols.days.cend()) {
                item->setToolTip(PlannedForumsText(*planned));
                item->setBackground(palette().color(QPalette::AlternateBase));
                QFont bold = item->font();
                // Bold marks only the cell whose date equals the next patrol date.
                bold.setBold(QDate(m_model.grid.year, m_model.grid.month, day) ==
                             m_model.patrols.nextPatrol);
                item->setFont(bold);
            }
            m_grid->setItem(r, c, item);
        }
    }
    // The selection is cleared first, so a month without a selected day shows no highlight carried
    // over from the previous one.
    m_grid->clearSelection();
    if (m_model.selectedDay > 0)
        m_grid->setCurrentCell(m_model.selectedRow, m_model.selectedColumn);
    m_nextPatrol->setText(m_model.nextPatrolText());
    m_patrols->setItems(m_model.patrolLines());
}

void ScheduleshowDialog::acceptDate()
{
    // A refused date leaves the dialog open.
    if (m_model.accept())
        accept();
}

} // namespace nuv

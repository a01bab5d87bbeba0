#include "compose/ui/sent_history_dialog.h"

#include <algorithm>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/table_model.h"

namespace nuv
{

SendmailselDialog::SendmailselDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::sendmailsel, QStringLiteral("送信電子メールの選択"), 3050),
      m_model(ctx)
{
    using Col = TableColumn<SentMailRow>;
    const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
    // The column widths in characters are hints for other views; the grid sizes them below.
    m_rows = new TableModel<SentMailRow>(
        {Col{QStringLiteral("送信日"), [](const SentMailRow &r) { return r.date; }, {}, kLeft, 11},
         Col{QStringLiteral("ﾕｰｻﾞｰID"),
             [](const SentMailRow &r) { return r.recipients; },
             {},
             kLeft,
             9},
         Col{QStringLiteral("ハンドル"),
             [](const SentMailRow &r) { return r.handle; },
             {},
             kLeft,
             14},
         Col{QStringLiteral("タイトル"),
             [](const SentMailRow &r) { return r.title; },
             {},
             kLeft,
             18},
         Col{QStringLiteral("状況"), [](const SentMailRow &r) { return r.status; }, {}, kLeft, 8},
         Col{QStringLiteral("確認"), [](const SentMailRow &r) { return r.check; }, {}, kLeft, 20}},
        this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdmaillist"));
    m_grid->setModel(m_rows);
    // The rows stand in the order of the mail display's previous and next: no sorting.
    m_grid->setSortingEnabled(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The columns keep the grid's proportions (1250, 1000, 1600, 2100 and 1000 twips), scaled
    // so that the date and ID columns hold a date and an ID at the settings font. The check
    // column comes after them and never narrows them: at a large font it is scrolled to.
    const QFontMetrics fm = settingsFontMetrics();
    // Within a window that fits a 1024-pixel screen.
    const double perTwip =
        std::min(std::max((fm.horizontalAdvance(QStringLiteral("0000-00-00")) + 16) / 1250.0,
                          (fm.horizontalAdvance(QStringLiteral("ABC00000")) + 16) / 1000.0),
                 940 / 6950.0);
    const int twips[] = {1250, 1000, 1600, 2100, 1000, 2200};
    int width = 0;
    for (int c = 0; c < m_rows->columnCount(); ++c) {
        const int w = int(twips[c] * perTwip + 0.5);
        m_grid->setColumnWidth(c, w);
        width += w;
    }
    m_grid->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
    m_grid->setMinimumSize(std::min(width + 6, 960), std::min((fm.height() + 6) * 12, 440));

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_grid, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swemailsel"), QStringLiteral("指定(&S)"), Role::Action,
                    [this] { openChosen(); }, true},
                   {QStringLiteral("swemailcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swmijuryo"), QStringLiteral("未受領(&R)"), Role::Action,
                    [this] { toggleFilter(); }},
                   {QStringLiteral("swemailhelp"), {}, Role::Help}}));
    connectGuarded(m_grid, &QTableView::doubleClicked, [this] { openChosen(); });

    m_model.load();
    showRows();
}

void SendmailselDialog::showRows()
{
    m_rows->setRows(m_model.rows);
    // A grid without rows stays hidden; its place keeps the window's size.
    QSizePolicy keep = m_grid->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_grid->setSizePolicy(keep);
    m_grid->setVisible(!m_model.rows.isEmpty());
    if (m_model.selected >= 0)
        m_grid->selectRow(m_model.selected);
}

void SendmailselDialog::openChosen()
{
    const QModelIndexList chosen = m_grid->selectionModel()->selectedRows();
    m_model.open(chosen.isEmpty() || m_grid->isHidden() ? -1 : chosen.first().row());
}

void SendmailselDialog::toggleFilter()
{
    m_model.toggleFilter();
    showRows();
}

} // namespace nuv

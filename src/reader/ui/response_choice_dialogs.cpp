/*
 * Builds the response-choice window shared by titlesel and responsesel. The kind picks the form,
 * the title, the grid's object name and the back and next captions, and a ResponseChoice model
 * holds all the state. Each button hands the grid's current row to the model. Every button except
 * 決定 then redraws the whole window from the model through showModel, which sets the labels, base
 * text, rows, selection and button enablement. The constructor lays out and sizes the widgets,
 * then fills the model and shows it once, so the first view already matches it.
 */
#include "reader/ui/response_choice_dialogs.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/table_model.h"
#include "app/ui/named.h"

namespace nuv
{

// ---- titlesel, responsesel ----

ResponseChoiceDialog::ResponseChoiceDialog(AppContext &ctx, QWidget *parent,
                                           ResponseChoice::Kind kind)
    : NuvDialog(
          ctx, parent, kind == ResponseChoice::Kind::Notes ? Form::titlesel : Form::responsesel,
          kind == ResponseChoice::Kind::Notes ? QStringLiteral("レスポンスの選択")
                                              : QStringLiteral("レスポンスの選択（履歴照会）"),
          kind == ResponseChoice::Kind::Notes ? 21000 : 22000),
      m_model(ctx, kind)
{
    const bool notes = kind == ResponseChoice::Kind::Notes;
    m_forum = NamedLabel(this, QStringLiteral("frmnmlbl"));
    m_filter = NamedLabel(this, QStringLiteral("selectidcap"));
    m_note = NamedLabel(this, QStringLiteral("bsntnm"));
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QLabel *baseCaption =
        NamedLabel(this, QStringLiteral("basettl"), QStringLiteral("ベースノート内容"));
    m_base = new QPlainTextEdit(this);
    m_base->setObjectName(QStringLiteral("baseTxt"));
    m_base->setReadOnly(true);

    m_rows = new TableModel<ResponseRow>(ResponseGridColumns(), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(notes ? QStringLiteral("grdtitle") : QStringLiteral("Grdtitle"));
    m_grid->setModel(m_rows);
    // The responses stand in file order, the order of the message window's previous and next.
    m_grid->setSortingEnabled(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The columns start from the grid's widths in twips (15 to a pixel) and widen to hold a
    // number, an ID, a handle and a date at the settings font; the content takes the rest of a
    // window that fits a 1024-pixel screen.
    const QFontMetrics fm = settingsFontMetrics();
    const QString samples[4] = {QStringLiteral("0000"), QStringLiteral("ABC00000"),
                                QStringLiteral("はるなつあき"), QStringLiteral("00/00/00")};
    // width sums every column set here, so the content column can take what the four fixed columns
    // leave.
    int width = 0;
    for (int c = 0; c < 4; ++c) {
        // Each column takes the larger of its twips width and its sample text plus a 16-pixel
        // margin: 900 twips gives 60 pixels, a sample measuring 70 gives 86, and 86 wins.
        const int w = std::max(kResponseGridTwips[c] / 15, fm.horizontalAdvance(samples[c]) + 16);
        m_grid->setColumnWidth(c, w);
        width += w;
    }
    // Content gets what the four columns leave of 880 pixels but never less than its own twips
    // width: with columns totalling 400 it takes 480, so the grid totals 880.
    const int content = std::max(kResponseGridTwips[4] / 15, 880 - width);
    m_grid->setColumnWidth(4, content);
    width += content;
    m_grid->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
    // The minimum adds 6 for the frame and is capped at 920 by 330, so a large settings font
    // cannot force the window past that; nine rows at the row height set above are asked for when
    // they fit.
    m_grid->setMinimumSize(std::min(width + 6, 920), std::min((fm.height() + 6) * 9, 330));
    m_base->setMinimumHeight(std::min(fm.lineSpacing() * 5 + 12, 200));
    // A grid without rows stays hidden; its place keeps the window's size.
    QSizePolicy keep = m_grid->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_grid->setSizePolicy(keep);

    auto *head = new QHBoxLayout;
    head->addWidget(m_forum, 1);
    head->addWidget(m_filter);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addWidget(m_note);
    lay->addWidget(baseCaption);
    lay->addWidget(m_base, 1);
    lay->addWidget(m_grid, 2);
    lay->addLayout(
        buttonRow({{QStringLiteral("swbacknote"),
                    notes ? QStringLiteral("前のノート(&B)") : QStringLiteral("前月(&B)"),
                    Role::Action, [this] { back(); }},
                   {QStringLiteral("swnextnote"),
                    notes ? QStringLiteral("次のノート(&N)") : QStringLiteral("翌月(&N)"),
                    Role::Action, [this] { next(); }},
                   {QStringLiteral("SWNAMESEL"), QStringLiteral("発言者特定(&W)"), Role::Action,
                    [this] { toggleFilter(); }},
                   {QStringLiteral("SWOK"), QStringLiteral("決定(&S)"), Role::Action,
                    [this] { choose(); }, true},
                   {QStringLiteral("SWCAN"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("SWHELP"), {}, Role::Help}}));
    connectGuarded(m_grid, &QTableView::doubleClicked, [this] { choose(); });

    // showModel reads only the model, so the model is filled before the first showing.
    m_model.fill();
    showModel();
}

void ResponseChoiceDialog::showModel()
{
    m_forum->setText(m_model.forumLabel);
    m_filter->setText(m_model.filterLabel);
    m_note->setText(m_model.noteLine);
    // The text is copied before the replace, so the model keeps its CRLF line ends while the edit
    // shows plain LF lines.
    m_base->setPlainText(
        QString(m_model.baseText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Rows are set before the selection so the chosen row exists when it is selected; a negative
    // chosen clears any selection left from the previous rows.
    m_rows->setRows(m_model.rows);
    m_grid->setVisible(m_model.gridShown);
    if (m_model.chosen >= 0)
        m_grid->selectRow(m_model.chosen);
    else
        m_grid->clearSelection();
    // button() looks up the names given to buttonRow in the constructor, so those names must stay
    // in step with these.
    button(QStringLiteral("swbacknote"))->setEnabled(m_model.canBack);
    button(QStringLiteral("swnextnote"))->setEnabled(m_model.canNext);
    button(QStringLiteral("SWNAMESEL"))->setEnabled(m_model.canFilter);
    button(QStringLiteral("SWOK"))->setEnabled(m_model.canChoose);
}

int ResponseChoiceDialog::chosenRow() const
{
    // A hidden grid counts as no choice, even if a selection is still held in it.
    if (m_grid->isHidden())
        return -1;
    const QModelIndexList chosen = m_grid->selectionModel()->selectedRows();
    // Single selection leaves at most one selected row, so the first is the choice; -1 when none.
    return chosen.isEmpty() ? -1 : chosen.first().row();
}

void ResponseChoiceDialog::choose()
{
    // Unlike the other actions, this one does not redraw the window after passing the row to the
    // model.
    m_model.choose(chosenRow());
}

void ResponseChoiceDialog::toggleFilter()
{
    // The model gets the selected row, or -1 when none, and then everything is redrawn, since the
    // rows, labels and buttons may all change.
    m_model.toggleFilter(chosenRow());
    showModel();
}

void ResponseChoiceDialog::back()
{
    m_model.back();
    showModel();
}

void ResponseChoiceDialog::next()
{
    m_model.next();
    showModel();
}

void ResponseChoiceDialog::reject()
{
    // The model is cancelled before the base reject runs, so its state is settled by the time the
    // dialog closes.
    m_model.cancel();
    NuvDialog::reject();
}

TitleselDialog::TitleselDialog(AppContext &ctx, QWidget *parent)
    : ResponseChoiceDialog(ctx, parent, ResponseChoice::Kind::Notes)
{
}

ResponseselDialog::ResponseselDialog(AppContext &ctx, QWidget *parent)
    : ResponseChoiceDialog(ctx, parent, ResponseChoice::Kind::Months)
{
}

} // namespace nuv

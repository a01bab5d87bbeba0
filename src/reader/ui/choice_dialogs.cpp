/*
 * Qt dialogs over choice models: a note list widget, the forum choice FRMSET2, the base note
 * choices hypernotes and basesel, the history month choices loghistory and frmhistory, and the
 * response choices titlesel and responsesel. The dialogs build their widgets and wire their
 * buttons and double clicks to a model. They then let the model load or fill and copy its fields
 * into the widgets. A user action goes to the model first, and the widgets are refreshed from it
 * afterwards. The cancel handlers call the model's cancel before the base reject closes the
 * window.
 */
#include "reader/ui/choice_dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/table_model.h"
#include "app/ui/named.h"
#include "app/ui/padded_columns.h"
#include "app/ui/text_list.h"

namespace nuv
{

namespace
{

} // namespace

// ---- the note list ----

NoteList::NoteList(const QString &objectName, QWidget *parent)
    : QListView(parent), m_model(new TableModel<NoteRow>(NoteListColumns(), this))
{
    setObjectName(objectName);
    setModel(m_model);
    // Rows start sorted ascending on the first column.
    m_model->setDefaultSort(0, Qt::AscendingOrder);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // "Note", the number in 4, the title in 20, then the creator and the count.
    setItemDelegate(new PaddedColumnsDelegate(
        CutAtWidths({4, 4, 20}), {Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft}, this));
}

void NoteList::setRows(const QList<NoteRow> &rows)
{
    m_model->setRows(rows);
}

int NoteList::count() const
{
    return m_model->rowCount();
}

QString NoteList::item(int row) const
{
    // Out-of-range rows, including -1, give an empty string without touching the model.
    return row >= 0 && row < count() ? m_model->row(row).text : QString();
}

int NoteList::selectedSlot() const
{
    const QModelIndex current = currentIndex();
    // Slot 0 means nothing chosen; a current index that is not also selected does not count as a
    // choice.
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return 0;
    const NoteRow *r = m_model->rowAt(current);
    return r ? r->slot : 0;
}

void NoteList::selectRow(int row)
{
    // Any out-of-range row, including -1, clears the selection instead.
    if (row < 0 || row >= count()) {
        clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    // ClearAndSelect makes the row both current and selected, which selectedSlot needs in order to
    // report it.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

// ---- FRMSET2 ----

Frmset2Dialog::Frmset2Dialog(AppContext &ctx, NoInput, QWidget *parent)
    : NuvDialog(ctx, parent, Form::FRMSET2, QStringLiteral("フォーラムの指定"), 18000), m_model(ctx)
{
    m_list = new TextList(QStringLiteral("FORUMLISTSEL"), false, this); // the model sorts
    // Laid out as the other forum choice of the same caption: the list, and its buttons beside.
    m_list->setShownSize(settingsFontMetrics(), 40, 12);
    auto *lay = new QHBoxLayout(this);
    lay->addWidget(m_list, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swsetfrm"), QStringLiteral("指定(&I)"), Role::Action,
                    [this] { choose(); }, true},
                   {QStringLiteral("swfrmsetcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("SWFORUMSELHELP"), {}, Role::Help}},
                  Qt::Vertical));
    // A double click acts like 指定.
    connectGuarded(m_list, &QListView::doubleClicked, [this] { choose(); });

    // The list is filled only after the layout exists, and the model's remembered row is selected
    // first.
    m_model.load();
    m_list->setItems(m_model.items());
    m_list->selectRow(m_model.selected);
}

void Frmset2Dialog::choose()
{
    // The window closes only when the model accepts the selected row; otherwise it stays open.
    if (m_model.choose(m_list->selectedRow()))
        accept();
}

void Frmset2Dialog::reject()
{
    // The model's cancel runs before the window closes.
    m_model.cancel();
    NuvDialog::reject();
}

// ---- hypernotes, basesel ----

NoteChoiceDialog::NoteChoiceDialog(AppContext &ctx, QWidget *parent, Form form)
    : NuvDialog(ctx, parent, form, QStringLiteral("ベースノートの選択"), 19000)
{
    m_label = NamedLabel(this, QStringLiteral("NOTEFILE"));
    m_list = new NoteList(QStringLiteral("NOTELIST"), this);
    const QFontMetrics fm = settingsFontMetrics();
    // Worked example: 56 average characters plus 30 px, at most 900 px wide; 14 lines plus 8 px,
    // at most 480 px high. With an 8 px character width that is 478 px.
    m_list->setMinimumSize(std::min(fm.averageCharWidth() * 56 + 30, 900),
                           std::min(fm.lineSpacing() * 14 + 8, 480));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_label);
    lay->addWidget(m_list, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("SWNOTEOK"), QStringLiteral("決定(&S)"), Role::Action,
                    [this] { choose(m_list->selectedSlot()); }, true},
                   {QStringLiteral("SWNOTECAN"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("SWNOTEHELP"), {}, Role::Help}}));
    // Both the button and the double click pass selectedSlot, which is 0 when no row is selected.
    connectGuarded(m_list, &QListView::doubleClicked, [this] { choose(m_list->selectedSlot()); });
}

void NoteChoiceDialog::setRows(const QString &label, const QList<NoteRow> &rows)
{
    m_label->setText(label);
    m_list->setRows(rows);
    // The first row is preselected so 決定 works at once; an empty list clears the selection.
    m_list->selectRow(rows.isEmpty() ? -1 : 0);
}

HypernotesDialog::HypernotesDialog(AppContext &ctx, QWidget *parent)
    : NoteChoiceDialog(ctx, parent, Form::hypernotes), m_model(ctx)
{
    m_model.load();
    setRows(m_model.forumLabel, m_model.rows);
}

void HypernotesDialog::choose(int slot)
{
    // The window is not closed here; what happens next is up to the model's choose.
    m_model.choose(slot);
}

BaseselDialog::BaseselDialog(AppContext &ctx, NoInput, QWidget *parent)
    : NoteChoiceDialog(ctx, parent, Form::basesel), m_model(ctx)
{
    // A wait cursor covers the load, and it is restored before the rows are shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Whether the load succeeded is kept in m_ready; the rows are shown either way.
    m_ready = m_model.load();
    QApplication::restoreOverrideCursor();
    setRows(m_model.forumLabel, m_model.rows);
}

void BaseselDialog::choose(int slot)
{
    // The window closes only when the model accepts the slot.
    if (m_model.choose(slot))
        accept();
}

void BaseselDialog::reject()
{
    // The model's cancel runs before the window closes.
    m_model.cancel();
    NuvDialog::reject();
}

// ---- loghistory, frmhistory ----

namespace
{

std::optional<Done> DoneWhenAccepted(const QDialog &dialog)
{
    // Done only for an accepted dialog; a rejected one gives nothing, so callers can tell a choice
    // from a cancel.
    if (dialog.result() == QDialog::Accepted)
        return Done{};
    return std::nullopt;
}

} // namespace

LoghistoryDialog::LoghistoryDialog(AppContext &ctx, NoInput, QWidget *parent)
    : MonthListDialog(ctx, parent, Form::loghistory, QStringLiteral("ベースノートの履歴指定"),
                      QStringLiteral("frmlist"), choiceOf(HistoryChoice::forNote(ctx)))
{
}

std::optional<Done> LoghistoryDialog::formResult() const
{
    // The result is Done when the dialog was accepted, otherwise nothing.
    return DoneWhenAccepted(*this);
}

FrmhistoryDialog::FrmhistoryDialog(AppContext &ctx, NoInput, QWidget *parent)
    : MonthListDialog(ctx, parent, Form::frmhistory, QStringLiteral("フォーラムの履歴指定"),
                      QStringLiteral("frmlist"), choiceOf(HistoryChoice::forForum(ctx)))
{
}

std::optional<Done> FrmhistoryDialog::formResult() const
{
    // The result is Done when the dialog was accepted, otherwise nothing.
    return DoneWhenAccepted(*this);
}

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
    // The grid's object name differs by kind; the model's fields are the same for both.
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
    int width = 0;
    for (int c = 0; c < 4; ++c) {
        // Each of the first four columns takes the larger of its twips width and its sample's
        // advance plus 16 px. For example, 900 twips gives 60 px, a 40 px sample gives 56 px, and
        // 60 is used.
        const int w = std::max(kResponseGridTwips[c] / 15, fm.horizontalAdvance(samples[c]) + 16);
        m_grid->setColumnWidth(c, w);
        width += w;
    }
    // The content column fills up to 880 px but never drops below its own twips width. For
    // example, four columns summing to 400 px leave it 480 px.
    const int content = std::max(kResponseGridTwips[4] / 15, 880 - width);
    m_grid->setColumnWidth(4, content);
    width += content;
    m_grid->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
    // Room for about nine rows, with the size capped at 920 by 330 px.
    m_grid->setMinimumSize(std::min(width + 6, 920), std::min((fm.height() + 6) * 9, 330));
    m_base->setMinimumHeight(std::min(fm.lineSpacing() * 5 + 12, 200));
    // A grid without rows stays hidden; its place keeps the window's size.
    QSizePolicy keep = m_grid->sizePolicy();
    // Keeping the hidden grid's size stops the window from shrinking when a month without
    // responses hides it.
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

    // The model fills from the reader's current note before anything is shown.
    m_model.fill();
    showModel();
}

void ResponseChoiceDialog::showModel()
{
    m_forum->setText(m_model.forumLabel);
    m_filter->setText(m_model.filterLabel);
    m_note->setText(m_model.noteLine);
    m_base->setPlainText(
        QString(m_model.baseText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_rows->setRows(m_model.rows);
    m_grid->setVisible(m_model.gridShown);
    // A chosen value of -1 leaves no row selected.
    if (m_model.chosen >= 0)
        m_grid->selectRow(m_model.chosen);
    else
        m_grid->clearSelection();
    button(QStringLiteral("swbacknote"))->setEnabled(m_model.canBack);
    button(QStringLiteral("swnextnote"))->setEnabled(m_model.canNext);
    button(QStringLiteral("SWNAMESEL"))->setEnabled(m_model.canFilter);
    button(QStringLiteral("SWOK"))->setEnabled(m_model.canChoose);
}

int ResponseChoiceDialog::chosenRow() const
{
    // A hidden grid counts as no row chosen, so the model reports that a response must be picked.
    if (m_grid->isHidden())
        return -1;
    const QModelIndexList chosen = m_grid->selectionModel()->selectedRows();
    return chosen.isEmpty() ? -1 : chosen.first().row();
}

void ResponseChoiceDialog::choose()
{
    // The window stays open; the model opens the message form on success.
    m_model.choose(chosenRow());
}

void ResponseChoiceDialog::toggleFilter()
{
    m_model.toggleFilter(chosenRow());
    // The filter changes the model's rows, so every widget is refreshed.
    showModel();
}

void ResponseChoiceDialog::back()
{
    m_model.back();
    // Each step may change the note or month, so every widget is refreshed.
    showModel();
}

void ResponseChoiceDialog::next()
{
    m_model.next();
    showModel();
}

void ResponseChoiceDialog::reject()
{
    // The model's cancel drops the speaker filter before the window closes.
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

/*
 * Builds the note and forum choice dialogs. NoteList is a list view over a TableModel of NoteRow,
 * drawn with padded columns, and reports the LogView slot of its selected row. NoteChoiceDialog
 * holds a NoteList with a label and 決定/取消 buttons; each subclass loads its own model in its
 * constructor and receives the selected slot in choose. Frmset2Dialog does the same with a
 * TextList of forums. Dialogs whose model has cancel call it in reject before the base closes, and
 * the two history dialogs report Done only when closed accepted.
 */
#include "reader/ui/note_choice_dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/table_model.h"
#include "app/ui/named.h"
#include "app/ui/padded_columns.h"
#include "app/ui/text_list.h"

namespace nuv
{

// ---- the note list ----

NoteList::NoteList(const QString &objectName, QWidget *parent)
    : QListView(parent), m_model(new TableModel<NoteRow>(NoteListColumns(), this))
{
    setObjectName(objectName);
    setModel(m_model);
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
    // Any row outside the list, including -1, gives an empty string instead of reaching into the
    // model.
    return row >= 0 && row < count() ? m_model->row(row).text : QString();
}

int NoteList::selectedSlot() const
{
    const QModelIndex current = currentIndex();
    // A current index that is not selected, as after clearSelection, counts as no choice and
    // yields 0, the same result as for an empty list.
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return 0;
    const NoteRow *r = m_model->rowAt(current);
    // rowAt can return null for an index it does not map to a row; that case also yields 0.
    return r ? r->slot : 0;
}

void NoteList::selectRow(int row)
{
    // setRows passes -1 for an empty list, and that value, like any row past the end, only clears
    // the selection.
    if (row < 0 || row >= count()) {
        clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    // ClearAndSelect through setCurrentIndex makes the row both current and the only one selected.
    // selectedSlot checks both conditions, so both must hold.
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
    // A double click does the same as 指定(&I).
    connectGuarded(m_list, &QListView::doubleClicked, [this] { choose(); });

    m_model.load();
    m_list->setItems(m_model.items());
    // The row the model marks as selected is chosen from the start.
    m_list->selectRow(m_model.selected);
}

void Frmset2Dialog::choose()
{
    // The dialog closes only when the model accepts the row; otherwise it stays open for another
    // pick.
    if (m_model.choose(m_list->selectedRow()))
        accept();
}

void Frmset2Dialog::reject()
{
    // The model hears of the cancel before the base closes the dialog, so formResult reads
    // whatever cancel leaves in chosen.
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
    // The least size is 56 average characters plus 30 by 14 lines plus 8, capped at 900 by 480. An
    // average width of 8 and a spacing of 18 give 478 by 260.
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
    connectGuarded(m_list, &QListView::doubleClicked, [this] { choose(m_list->selectedSlot()); });
}

void NoteChoiceDialog::setRows(const QString &label, const QList<NoteRow> &rows)
{
    m_label->setText(label);
    m_list->setRows(rows);
    // The first row is selected, or nothing when there are no rows.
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
    // This choose never calls accept, so the dialog stays open after a pick.
    m_model.choose(slot);
}

BaseselDialog::BaseselDialog(AppContext &ctx, NoInput, QWidget *parent)
    : NoteChoiceDialog(ctx, parent, Form::basesel), m_model(ctx)
{
    // Override cursors stack, so the matching restore right after load is what brings back the
    // normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The rows are set even when load reports false; m_ready only tells the caller, through
    // ready(), whether to show the dialog.
    m_ready = m_model.load();
    QApplication::restoreOverrideCursor();
    setRows(m_model.forumLabel, m_model.rows);
}

void BaseselDialog::choose(int slot)
{
    if (m_model.choose(slot))
        accept();
}

void BaseselDialog::reject()
{
    m_model.cancel();
    NuvDialog::reject();
}

// ---- loghistory, frmhistory ----

namespace
{

std::optional<Done> DoneWhenAccepted(const QDialog &dialog)
{
    // Only an accepted close yields Done. A reject, or a dialog that has not closed yet, gives
    // nullopt.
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
    return DoneWhenAccepted(*this);
}

FrmhistoryDialog::FrmhistoryDialog(AppContext &ctx, NoInput, QWidget *parent)
    : MonthListDialog(ctx, parent, Form::frmhistory, QStringLiteral("フォーラムの履歴指定"),
                      QStringLiteral("frmlist"), choiceOf(HistoryChoice::forForum(ctx)))
{
}

std::optional<Done> FrmhistoryDialog::formResult() const
{
    return DoneWhenAccepted(*this);
}

} // namespace nuv

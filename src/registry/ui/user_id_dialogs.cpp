/*
 * Builds the windows of the user-ID entry dialog and the two user-ID list dialogs over their
 * models, UserIdEntry and UserIdList. Every button and double click is handed to the model. A
 * window changes only its own list to match, and closes only when the model reports success. The
 * list dialogs share one constructor, whose choosing flag picks the selection mode, the buttons
 * and the profile button's object name. The entry and choosing dialogs clear the model's result in
 * reject(), so that any close other than a successful one gives no result.
 */
#include "registry/ui/user_id_dialogs.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/app_context.h"
#include "app/ui/text_list.h"

namespace nuv
{

// ---- useridinsertfrm ----

UseridinsertfrmDialog::UseridinsertfrmDialog(AppContext &ctx, NoInput, QWidget *parent)
    : NuvDialog(ctx, parent, Form::useridinsertfrm, QStringLiteral("ユーザーIDの登録"), 0),
      m_model(ctx)
{
    auto *idLabel = new QLabel(QStringLiteral("ユーザーID"), this);
    idLabel->setObjectName(QStringLiteral("lbluserid"));
    // The box starts with the model's id, which holds "net" when the dialog opens.
    m_id = new QLineEdit(m_model.id, this);
    m_id->setObjectName(QStringLiteral("txtuserid"));
    auto *nameLabel = new QLabel(QStringLiteral("ハンドル"), this);
    nameLabel->setObjectName(QStringLiteral("lblusername"));
    m_handle = new QLineEdit(m_model.handle, this);
    m_handle->setObjectName(QStringLiteral("txtusername"));
    const QFontMetrics fm = settingsFontMetrics();
    m_id->setMinimumWidth(fm.averageCharWidth() * 14);
    // The handle box asks for 30 average characters, but never more than 600 pixels.
    m_handle->setMinimumWidth(std::min(fm.averageCharWidth() * 30, 600));
    idLabel->setBuddy(m_id);
    nameLabel->setBuddy(m_handle);

    auto *lay = new QGridLayout(this);
    lay->addWidget(idLabel, 0, 0);
    lay->addWidget(m_id, 1, 0);
    lay->addWidget(nameLabel, 2, 0);
    lay->addWidget(m_handle, 3, 0);
    lay->addLayout(
        buttonRow({{QStringLiteral("swokuser"), QStringLiteral("決定(&S)"), Role::Action,
                    [this] { acceptEntry(); }, true},
                   {QStringLiteral("swcanuser"), QStringLiteral("取消(&C)"), Role::Reject}},
                  Qt::Vertical),
        0, 1, 4, 1);
    // The ID box opens with "net" and the cursor after it, ready for the digits: not selected,
    // so that the first key typed does not replace it.
    m_id->setFocus();
    // A zero-delay single shot runs only once the event loop is back, after the dialog has been
    // shown and focused, so the cursor move is not undone by the focus handling.
    QTimer::singleShot(0, m_id, [this] {
        m_id->deselect();
        m_id->end(false);
    });
}

void UseridinsertfrmDialog::acceptEntry()
{
    // When the model refuses the entry it has already shown its message, and the dialog stays open
    // with the typed text.
    if (m_model.accept(m_id->text(), m_handle->text()))
        accept();
}

void UseridinsertfrmDialog::reject()
{
    m_model.cancel();
    NuvDialog::reject();
}

// ---- useridupdt, useridsel ----

UserIdListDialog::UserIdListDialog(AppContext &ctx, QWidget *parent, Form form,
                                   const QString &caption, bool choosing)
    : NuvDialog(ctx, parent, form, caption, 3032), m_model(ctx)
{
    m_list = new TextList(QStringLiteral("userlist"), false, this); // the model sorts
    // Choosing lets several rows go to one mail, so extended selection is used; the update dialog
    // works on one row.
    m_list->setSelectionMode(choosing ? QAbstractItemView::ExtendedSelection
                                      : QAbstractItemView::SingleSelection);
    m_list->setShownSize(settingsFontMetrics(), 36, 16);

    QList<ButtonDef> buttons;
    if (choosing) {
        buttons.append({QStringLiteral("swusersel"), QStringLiteral("決定(&S)"), Role::Action,
                        [this] { choose(); }, true});
    }
    buttons.append({QStringLiteral("swinsert"), QStringLiteral("追加(&I)"), Role::Action,
                    [this] { addRow(); }});
    if (!choosing) {
        buttons.append({QStringLiteral("swdelt"), QStringLiteral("削除(&D)"), Role::Action,
                        [this] { deleteRows(); }});
    }
    buttons.append({choosing ? QStringLiteral("swprof") : QStringLiteral("swprofile"),
                    QStringLiteral("ﾌﾟﾛﾌｨｰﾙ(&P)"), Role::Action, [this] { showProfile(); }});
    buttons.append({QStringLiteral("swusercan"), QStringLiteral("取消(&C)"), Role::Reject});
    buttons.append({QStringLiteral("swuserhelp"), {}, Role::Help});

    auto *lay = new QHBoxLayout(this);
    lay->addWidget(m_list, 1);
    lay->addLayout(buttonRow(buttons, Qt::Vertical));
    // The profile button is disabled when the application has no profile dialog.
    button(choosing ? QStringLiteral("swprof") : QStringLiteral("swprofile"))
        ->setEnabled(m_model.canShowProfile);

    // A double click opens the composer through the model and leaves this dialog open.
    connectGuarded(m_list, &QListView::doubleClicked,
                   [this](const QModelIndex &index) { m_model.compose(index.row()); });

    m_model.load();
    m_list->setItems(m_model.items());
}

void UserIdListDialog::addRow()
{
    const int row = m_model.add();
    // -1 means the entry was cancelled or the ID refused, so the list is left as it is.
    if (row < 0)
        return;
    // The new row can land anywhere in the sorted model, so the whole list is set again before the
    // new row is selected.
    m_list->setItems(m_model.items());
    m_list->selectRow(row);
}

void UserIdListDialog::showProfile()
{
    m_model.showProfile(m_list->selectedRows());
}

UseridupdtDialog::UseridupdtDialog(AppContext &ctx, QWidget *parent)
    : UserIdListDialog(ctx, parent, Form::useridupdt, QStringLiteral("ユーザーID情報"), false)
{
}

void UserIdListDialog::deleteRows()
{
    const QList<int> rows = m_list->selectedRows();
    // A zero from the model means nothing was selected or removed, and the list is left untouched.
    if (m_model.remove(rows) == 0)
        return;
    // The list's own rows are removed to match the rows that remove() has already cut from the
    // model, without reading the table again.
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        m_list->removeItem(rows.at(i));
}

UseridselDialog::UseridselDialog(AppContext &ctx, NoInput, QWidget *parent)
    : UserIdListDialog(ctx, parent, Form::useridsel, QStringLiteral("ユーザーIDを指定"), true)
{
}

void UserIdListDialog::choose()
{
    // False, when nothing is selected or more than 16 rows are, keeps the dialog open after the
    // model's message.
    if (m_model.choose(m_list->selectedRows()))
        accept();
}

void UseridselDialog::reject()
{
    // Resetting chosen makes formResult() empty for every close except a successful 決定.
    m_model.cancel();
    NuvDialog::reject();
}

} // namespace nuv

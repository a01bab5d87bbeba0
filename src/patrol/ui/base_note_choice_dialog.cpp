/*
 * Builds two dialogs on top of their models: junkaiset, where base notes of a forum are picked
 * from a list, and basenoset, where one base note is given by number. In junkaiset the widgets
 * keep no picks of their own. Each action first copies the list's selection into the model
 * (takeSelection), lets the model act, and then rebuilds the list from the model with showItems,
 * which restores the selection the model holds. basenoset passes each edit of its number box to
 * the model and shows the title and OK state the model computes.
 */
#include "patrol/ui/base_note_choice_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/text_list.h"

namespace nuv
{

// ---- junkaiset ----

JunkaisetDialog::JunkaisetDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::junkaiset, QStringLiteral("巡回ベースノートの指定"), 3060),
      m_model(ctx)
{
    const QFontMetrics fm = settingsFontMetrics();
    m_forums = new QComboBox(this);
    m_forums->setObjectName(QStringLiteral("cmbforum"));
    m_forums->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_forums->setMinimumContentsLength(30);
    m_items = new TextList(QStringLiteral("lstbase"), false, this);
    // MultiSelection: each click toggles one row without clearing the others.
    m_items->setSelectionMode(QAbstractItemView::MultiSelection);
    // The index rows are fixed-width text.
    m_items->setShownSize(fm, 64, 16);

    auto *left = new QVBoxLayout;
    left->addWidget(m_forums);
    left->addWidget(m_items, 1);
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(left, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swaccess"), QStringLiteral("ASCII netに接続(&A)"), Role::Action,
                    [this] {
                        // The picks are copied into the model before access so the model works
                        // with what is shown.
                        takeSelection();
                        // The terminal runs: this window closes and the flow shows the session.
                        if (m_model.access())
                            accept();
                    },
                    true},
                   {QStringLiteral("swbaseset"), QStringLiteral("ﾍﾞｰｽﾉｰﾄNo.指定(&B)"), Role::Action,
                    [this] {
                        takeSelection();
                        // A negative row means nothing was chosen. The list is rebuilt either way,
                        // since the model may have changed its rows.
                        const int row = m_model.chooseNumber();
                        showItems();
                        if (row >= 0)
                            m_items->scrollTo(m_items->model()->index(row, 0));
                    }},
                   {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swhelp"), {}, Role::Help}},
                  Qt::Vertical));

    m_model.load();
    // m_filling mutes the index-change handler while the box is filled and positioned, so
    // selectForum does not run for those programmatic changes.
    m_filling = true;
    m_forums->addItems(m_model.forumItems());
    m_forums->setCurrentIndex(m_model.shownForum);
    m_filling = false;
    showItems();
    connectGuarded(m_forums, &QComboBox::currentIndexChanged, [this](int index) {
        if (m_filling)
            return;
        // The shown forum's picks are saved into the model before it switches forums and the list
        // is replaced.
        takeSelection();
        m_model.selectForum(index);
        showItems();
    });
}

void JunkaisetDialog::takeSelection()
{
    const QList<int> rows = m_items->selectedRows();
    // Every model row is set, picked or not, so a row deselected in the widget is cleared in the
    // model too.
    for (int i = 0; i < m_model.rows.size(); ++i)
        m_model.setSelected(i, rows.contains(i));
}

void JunkaisetDialog::showItems()
{
    m_items->setItems(m_model.items());
    QItemSelection chosen;
    for (int i = 0; i < m_model.selected.size(); ++i) {
        if (m_model.selected[i]) {
            const QModelIndex index = m_items->model()->index(i, 0);
            chosen.select(index, index);
        }
    }
    // ClearAndSelect replaces whatever selection the rebuilt list had with exactly the model's
    // picks.
    m_items->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
}

void JunkaisetDialog::reject()
{
    RunGuarded(m_ctx, [this] {
        // The final picks reach the model before it is told of the cancel.
        takeSelection();
        m_model.cancel();
    });
    NuvDialog::reject();
}

// ---- basenoset ----

BasenosetDialog::BasenosetDialog(AppContext &ctx, const QString &code, QWidget *parent)
    : NuvDialog(ctx, parent, Form::basenoset, QStringLiteral("ベースノート番号の指定"), 0),
      m_model(ctx, code)
{
    // This dialog does not store its window position.
    setStoresPosition(false);
    auto *forum = new QLabel(m_model.forumText, this);
    forum->setObjectName(QStringLiteral("lblforum"));
    auto *caption = new QLabel(QStringLiteral("ﾍﾞｰｽﾉｰﾄ番号"), this);
    caption->setObjectName(QStringLiteral("lblbasecap"));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("txtbaseno"));
    m_number->setMaxLength(5);
    // Five digits: the box stays that wide whatever the window's width.
    const QFontMetrics fm = settingsFontMetrics();
    // Six zeros give room for five digits, plus 16 pixels of margin.
    m_number->setFixedWidth(fm.horizontalAdvance(QStringLiteral("000000")) + 16);
    caption->setBuddy(m_number);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblbasename"));
    // Room for a title of the index (at most about 30 characters) in the label's own font.
    m_title->setMinimumWidth(m_title->fontMetrics().horizontalAdvance(QChar(0x3042)) * 24);

    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(caption);
    numberRow->addWidget(m_number);
    numberRow->addStretch(1);
    auto *grid = new QVBoxLayout;
    grid->addWidget(forum);
    grid->addLayout(numberRow);
    grid->addWidget(m_title);
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(grid, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swok"), QStringLiteral("決定(&S)"), Role::Action,
                    [this] {
                        if (m_model.confirm())
                            accept();
                    },
                    true},
                   {QStringLiteral("Command2"), QStringLiteral("取消(&C)"), Role::Reject},
                   // Its help button has no topic of its own.
                   {QStringLiteral("Command1"), QStringLiteral("説明(&H)"), Role::Action, [] {}}},
                  Qt::Vertical));
    // OK stays disabled until the model enables it for the typed text.
    button(QStringLiteral("swok"))->setEnabled(false);
    connectGuarded(m_number, &QLineEdit::textChanged, [this](const QString &text) {
        // Each edit goes to the model first; the title and OK state shown afterwards are the ones
        // the model computed.
        m_model.setText(text);
        m_title->setText(m_model.titleText);
        button(QStringLiteral("swok"))->setEnabled(m_model.okEnabled);
    });
}

void BasenosetDialog::reject()
{
    m_model.cancel();
    NuvDialog::reject();
}

} // namespace nuv

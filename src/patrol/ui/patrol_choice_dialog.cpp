/*
 * Builds the patrol choice window: the last call date, a list of one-step forums and a list of
 * two-step base-note forums each with its own button column, and a bottom row to start now, ask
 * for the mail read check, start at a set time or cancel. Every list button calls PatrolChoice and
 * then showLists rebuilds both lists from the model, selecting the row the model returned where
 * one is passed. The model is loaded only after all widgets exist, and its last call text and
 * lists are shown from it. Starting now or at a set time closes the window only when the model
 * reports true, and formResult reads the model's result.
 */
#include "patrol/ui/patrol_choice_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/app_context.h"
#include "patrol/session.h"

namespace nuv
{

namespace
{

// A one-column table whose rows are the strings shown as they are.
TableModel<QString> *ItemModel(QObject *parent)
{
    return new TableModel<QString>(
        {{QStringLiteral("フォーラム"), [](const QString &item) { return item; }}}, parent);
}

} // namespace

JunkaicmntDialog::JunkaicmntDialog(AppContext &ctx, NoInput, QWidget *parent)
    : NuvDialog(ctx, parent, Form::junkaicmnt, QStringLiteral("今回巡回する内容"), 3059),
      m_model(ctx)
{
    setStoresPosition(false);
    auto *lastCaption = new QLabel(QStringLiteral("前回の巡回日時:"), this);
    lastCaption->setObjectName(QStringLiteral("lbldatepast"));
    m_lastCall = new QLabel(this);
    m_lastCall->setObjectName(QStringLiteral("lblpastdate"));

    const QFontMetrics fm = settingsFontMetrics();
    // Each list is at least 28 'x' widths wide and 5 line spacings high in the settings font: an
    // 'x' of 7 pixels gives 196 pixels.
    auto listView = [&](QWidget *frame, const char *name, TableModel<QString> *rows) {
        auto *view = new QListView(frame);
        view->setObjectName(QLatin1String(name));
        view->setModel(rows);
        view->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('x')) * 28);
        view->setMinimumHeight(fm.lineSpacing() * 5);
        return view;
    };
    auto *forumFrame = new QGroupBox(QStringLiteral("全ての未読を読む(1ｽﾃｯﾌﾟｱｸｾｽ)"), this);
    forumFrame->setObjectName(QStringLiteral("frmforum"));
    m_forumRows = ItemModel(this);
    m_forums = listView(forumFrame, "lstforum", m_forumRows);
    auto *forumLay = new QHBoxLayout(forumFrame);
    forumLay->addWidget(m_forums, 1);
    forumLay->addLayout(
        buttonRow({{QStringLiteral("swaddfrm"), QStringLiteral("追加(&F)"), Role::Action,
                    [this] { showLists(m_model.addForum(), -1); }},
                   {QStringLiteral("swdeltfrm"), QStringLiteral("削除(&E)"), Role::Action,
                    [this] {
                        // Redraws only when the model reports a removal; with no visible selection
                        // the row is -1.
                        if (m_model.removeForum(selectedRow(m_forums)))
                            showLists();
                    }},
                   {QStringLiteral("swdatefrm"), QStringLiteral("未読日付指定(&D)"), Role::Action,
                    [this] { showLists(m_model.toggleUnreadDate(selectedRow(m_forums)), -1); }}},
                  Qt::Vertical));

    auto *baseFrame = new QGroupBox(QStringLiteral("読むベースノートを指定する(2ｽﾃｯﾌﾟｱｸｾｽ)"), this);
    baseFrame->setObjectName(QStringLiteral("frmbasenote"));
    m_baseRows = ItemModel(this);
    m_baseNotes = listView(baseFrame, "lstbasenote", m_baseRows);
    auto *baseLay = new QHBoxLayout(baseFrame);
    baseLay->addWidget(m_baseNotes, 1);
    baseLay->addLayout(
        buttonRow({{QStringLiteral("swaddbase"), QStringLiteral("追加(&B)"), Role::Action,
                    [this] { showLists(-1, m_model.addBaseNoteForum()); }},
                   {QStringLiteral("swdeltbase"), QStringLiteral("削除(&G)"), Role::Action,
                    [this] {
                        // Same rule as the forum list: redraw only when the model removed a row.
                        if (m_model.removeBaseNoteForum(selectedRow(m_baseNotes)))
                            showLists();
                    }}},
                  Qt::Vertical));

    auto *last = new QHBoxLayout;
    last->addWidget(lastCaption);
    last->addWidget(m_lastCall, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(last);
    lay->addWidget(forumFrame, 1);
    lay->addWidget(baseFrame, 1);
    auto *buttons =
        buttonRow({{QStringLiteral("swaccess"), QStringLiteral("ASCII netに接続(&A)"), Role::Action,
                    [this] {
                        // The terminal runs: this window closes and the flow that opened it
                        // shows the session's progress.
                        if (m_model.access())
                            accept();
                    },
                    true},
                   {QStringLiteral("swmail"), QStringLiteral("電子ﾒｰﾙ開封確認(&M)"), Role::Action,
                    [this] {
                        // Once asked for, the read check button is disabled, so it is asked for at
                        // most once per showing of this window.
                        m_model.requestReadCheck();
                        button(QStringLiteral("swmail"))->setEnabled(false);
                    }},
                   {QStringLiteral("swaccesstime"), QStringLiteral("起動時刻(&T)"), Role::Action,
                    [this] {
                        // Only a timed start the model accepts closes the window.
                        if (m_model.timedStart())
                            accept();
                    }},
                   {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject,
                    [this] { m_model.cancel(); }},
                   {QStringLiteral("swhelp"), {}, Role::Help}});
    lay->addLayout(buttons);
    // Both frames' button columns as wide as the widest, so that the two lists line up.
    const QStringList columnButtons{QStringLiteral("swaddfrm"), QStringLiteral("swdeltfrm"),
                                    QStringLiteral("swdatefrm"), QStringLiteral("swaddbase"),
                                    QStringLiteral("swdeltbase")};
    // Each button counts with the larger of its minimum width and size hint: hints of 80, 96 and
    // 120 give all five buttons 120.
    int columnWidth = 0;
    for (const QString &name : columnButtons)
        columnWidth =
            std::max({columnWidth, button(name)->minimumWidth(), button(name)->sizeHint().width()});
    for (const QString &name : columnButtons)
        button(name)->setMinimumWidth(columnWidth);

    // Loaded after the widgets are built; the last call label and both lists are then filled from
    // the model.
    m_model.load();
    m_lastCall->setText(m_model.lastCallText);
    showLists();
}

// A current index that is not also selected counts as no row, so a delete without a visible
// selection does nothing.
int JunkaicmntDialog::selectedRow(QListView *view)
{
    const QModelIndex index = view->currentIndex();
    return index.isValid() && view->selectionModel()->isSelected(index) ? index.row() : -1;
}

// Both lists are rebuilt from the model every time; a negative row leaves that list's current
// index as setRows left it.
void JunkaicmntDialog::showLists(int forumRow, int baseRow)
{
    m_forumRows->setRows(PatrolForumTexts(m_model.forums));
    m_baseRows->setRows(PatrolForumTexts(m_model.baseNotes));
    if (forumRow >= 0)
        m_forums->setCurrentIndex(m_forumRows->index(forumRow, 0));
    if (baseRow >= 0)
        m_baseNotes->setCurrentIndex(m_baseRows->index(baseRow, 0));
}

} // namespace nuv

/*
 * Shows the latest-results rows from LatestResultsChoice in one list and repeats: run() opens the
 * dialog, and when choose() has accepted a row it opens the chosen source outside the dialog's
 * event loop and shows the list again. The loop ends at the first close without a choice, and run
 * returns the model's result. m_chosen is cleared before each showing, so an earlier choice never
 * reopens a source.
 */
#include "patrol/ui/latest_results_choice_dialog.h"

#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/text_list.h"

namespace nuv
{

FrmnewreptDialog::FrmnewreptDialog(AppContext &ctx, NoInput, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmnewrept, QStringLiteral("最新のアクセス結果を参照"), 3047),
      m_model(ctx)
{
    m_model.load();
    QStringList texts;
    for (const LatestResultRow &row : std::as_const(m_model.lstnewrept))
        texts << row.text;
    m_list = new TextList(QStringLiteral("lstnewrept"), false, this); // sorted by the core
    m_list->setShownSize(settingsFontMetrics(), 36, 10);
    m_list->setItems(texts);
    // The row the model marks as current is selected on opening.
    m_list->selectRow(m_model.current);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_list);
    lay->addLayout(
        buttonRow({{QStringLiteral("swnewreptsel"), QStringLiteral("指定(&S)"), Role::Action,
                    [this] { choose(); }, true},
                   {QStringLiteral("swnewreptcan"), QStringLiteral("取消(&C)"), Role::Reject,
                    [this] { m_model.cancel(); }},
                   {QStringLiteral("swnewrepthelp"), QStringLiteral("説明(&H)"), Role::Help}}));
    connectGuarded(m_list, &QListView::doubleClicked, [this] { choose(); });
}

void FrmnewreptDialog::choose()
{
    // A row the model does not take, including -1 for no selection, closes through the base
    // reject, which ends the loop in run.
    m_chosen = m_model.choose(m_list->selectedRow());
    if (m_chosen)
        accept(); // hidden while the reader runs
    else
        NuvDialog::reject();
}

LatestResultsEnd FrmnewreptDialog::run()
{
    for (;;) {
        // Cleared before each showing; a close with 取消 leaves it false and so ends the loop.
        m_chosen = false;
        exec();
        if (!m_chosen)
            break;
        // Outside this dialog's event loop: an end of the program goes to the caller's guard.
        m_model.openChosen();
    }
    return m_model.result();
}

} // namespace nuv

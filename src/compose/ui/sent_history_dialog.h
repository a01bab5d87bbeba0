#pragma once

#include "app/ui/nuv_dialog.h"
#include "compose/sent_history.h"

class QTableView;

namespace nuv
{

template <typename Row> class TableModel;

// sendmailsel "送信電子メールの選択": the sent mail in a grid; a chosen row opens in mailshow.
class SendmailselDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit SendmailselDialog(AppContext &ctx, QWidget *parent = nullptr);

public Q_SLOTS:
    void openChosen();   // 指定(&S), a double click
    void toggleFilter(); // 未受領(&R)

private:
    void showRows();

    SentMailHistory m_model;
    QTableView *m_grid = nullptr;
    TableModel<SentMailRow> *m_rows = nullptr;
};

} // namespace nuv

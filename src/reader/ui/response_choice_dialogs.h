/*
 * Declares the response-choice dialog and its two concrete forms. The base constructor is
 * protected, so only TitleselDialog (notes) and ResponseselDialog (months) create it, and each
 * fixes the kind. The public slots are the button actions, and showModel and chosenRow keep the
 * widgets in step with the ResponseChoice model, which the dialog holds by value.
 */
#pragma once

#include "app/ui/nuv_dialog.h"
#include "reader/response_choice.h"

class QLabel;
class QPlainTextEdit;
class QTableView;

namespace nuv
{

template <typename Row> class TableModel;

// titlesel "レスポンスの選択" and responsesel "レスポンスの選択（履歴照会）".
class ResponseChoiceDialog : public NuvDialog
{
    Q_OBJECT
public:
    void reject() override; // 取消(&C): the speaker filter goes

public Q_SLOTS:
    void choose();
    void toggleFilter();
    void back();
    void next();

protected:
    ResponseChoiceDialog(AppContext &ctx, QWidget *parent, ResponseChoice::Kind kind);

private:
    void showModel();
    // -1 when the grid is hidden or no row is selected.
    int chosenRow() const;

    ResponseChoice m_model;
    QLabel *m_forum = nullptr;
    QLabel *m_filter = nullptr;
    QLabel *m_note = nullptr;
    QPlainTextEdit *m_base = nullptr;
    QTableView *m_grid = nullptr;
    TableModel<ResponseRow> *m_rows = nullptr;
};

class TitleselDialog : public ResponseChoiceDialog
{
    Q_OBJECT
public:
    explicit TitleselDialog(AppContext &ctx, QWidget *parent = nullptr);
};

class ResponseselDialog : public ResponseChoiceDialog
{
    Q_OBJECT
public:
    explicit ResponseselDialog(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace nuv

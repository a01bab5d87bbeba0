#pragma once

#include "app/ui/nuv_dialog.h"
#include "patrol/latest_results_choice.h"

namespace nuv
{

class TextList;

// frmnewrept "最新のアクセス結果を参照": the sources not looked at yet. Choosing one hides the
// list while the source's reader runs, then shows it again with the same rows until 取消.
class FrmnewreptDialog : public NuvDialog
{
    Q_OBJECT
public:
    FrmnewreptDialog(AppContext &ctx, NoInput, QWidget *parent);

    // Shows the list again and again while sources are chosen. Returns when it is closed: Left
    // after 取消 (or 指定 without a row); Closed otherwise, and the caller shows the list again.
    LatestResultsEnd run();

private:
    void choose();

    LatestResultsChoice m_model;
    TextList *m_list;
    bool m_chosen = false;
};

} // namespace nuv

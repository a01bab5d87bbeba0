#pragma once

#include "app/table_model.h"
#include "app/ui/nuv_dialog.h"
#include "patrol/patrol_choice.h"

class QLabel;
class QListView;

namespace nuv
{

// junkaicmnt "今回巡回する内容": this patrol's forums (all unread, or chosen base notes), the
// read check of sent mail, and the start now or at a set time.
class JunkaicmntDialog : public NuvDialog
{
    Q_OBJECT
public:
    JunkaicmntDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
    const PatrolChoice &model() const { return m_model; }
    std::optional<Done> formResult() const { return m_model.result(); }

private:
    void showLists(int forumRow = -1, int baseRow = -1);
    static int selectedRow(QListView *view);

    PatrolChoice m_model;
    QLabel *m_lastCall = nullptr;
    QListView *m_forums = nullptr, *m_baseNotes = nullptr;
    TableModel<QString> *m_forumRows = nullptr, *m_baseRows = nullptr;
};

} // namespace nuv

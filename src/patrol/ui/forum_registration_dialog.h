#pragma once

#include "app/ui/nuv_dialog.h"
#include "patrol/forum_registration.h"

class QLineEdit;
class QRadioButton;

namespace nuv
{

class TextList;

// forumtoroku "フォーラムの登録": forums picked from the shipped list (or typed) go into the
// registration list; "ASCII netに接続(&A)" fetches their indexes and registers them.
class ForumtorokuDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit ForumtorokuDialog(AppContext &ctx, QWidget *parent = nullptr);
    const ForumRegistration &model() const { return m_model; }

private:
    void showOffered();
    void showEntries(int row = -1);
    void connectSession();

    ForumRegistration m_model;
    QRadioButton *m_new = nullptr, *m_old = nullptr;
    QLineEdit *m_typed = nullptr;
    TextList *m_offered = nullptr;
    TextList *m_entries = nullptr;
};

} // namespace nuv

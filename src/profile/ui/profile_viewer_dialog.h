/*
 * Declares the profile display dialog: it holds a ProfileViewer model, and its form result is
 * always Done.
 */
#pragma once

#include "app/ui/nuv_dialog.h"
#include "profile/profile_viewer.h"

namespace nuv
{

// profileshow "プロフィールの参照".
class ProfileshowDialog : public NuvDialog
{
    Q_OBJECT
public:
    ProfileshowDialog(AppContext &ctx, const UserRef &user, QWidget *parent = nullptr);
    std::optional<Done> formResult() const { return Done{}; }

private:
    ProfileViewer m_model;
};

} // namespace nuv

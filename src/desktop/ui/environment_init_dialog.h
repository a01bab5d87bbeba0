#pragma once

#include "app/ui/nuv_dialog.h"
#include "desktop/install.h"

class QLabel;

namespace nuv
{

// frmenvironmentinit "導入状況": which set-up step is done, which is next, and advice for it.
class EnvironmentInitDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit EnvironmentInitDialog(AppContext &ctx, QWidget *parent = nullptr);
    const EnvironmentStatus &status() const { return m_status; }

public Q_SLOTS:
    void showAdvice(); // "確認(&E)"

private:
    EnvironmentStatus m_status;
};

} // namespace nuv

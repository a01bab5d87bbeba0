#pragma once

#include "app/ui/nuv_dialog.h"
#include "patrol/terminal_host.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;

namespace nuv
{

// hidecntrolsetting "通信環境の設定": the line speed and the two access-point numbers of the
// terminal's host entry. Opened as Required it can only be left by registering (or the window's
// close box).
class HidecntrolsettingDialog : public NuvDialog
{
    Q_OBJECT
public:
    HidecntrolsettingDialog(AppContext &ctx, CommunicationSetup setup, QWidget *parent = nullptr);
    const CommunicationSettings &model() const { return m_model; }
    std::optional<Done> formResult() const { return m_model.registered; }

public Q_SLOTS:
    void registerSettings(); // "登録(&U)"

private:
    void showFirst();
    void showSecond();

    CommunicationSettings m_model;
    QComboBox *m_tel1 = nullptr;
    QComboBox *m_tel2 = nullptr;
    QLabel *m_area1 = nullptr, *m_speed1 = nullptr, *m_no1 = nullptr;
    QLabel *m_area2 = nullptr, *m_speed2 = nullptr, *m_no2 = nullptr;
    QList<QRadioButton *> m_rates;
    QButtonGroup *m_rateGroup = nullptr;
};

} // namespace nuv

/*
 * Builds the communication settings window: eight host-modem rate radio buttons and, for each of
 * the two sessions, a framed editable combo box of access points with area, phone number and speed
 * labels. The CommunicationSettings model is loaded first; its access points fill both combos, and
 * its saved texts and rate set the initial state with the widgets' signals blocked. After that
 * each combo edit is passed to the model through chooseFirst or chooseSecond and that session's
 * labels are redrawn from the model's fields. 登録 calls the model's registerSettings and closes the
 * window only when that succeeds.
 */
#include "patrol/ui/hidecntrolsetting.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/app_context.h"

namespace nuv
{

namespace
{

// A sunken framed label at least 150 pixels wide, used for the read-only details of an access
// point.
QLabel *InfoLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(150);
    return l;
}

} // namespace

HidecntrolsettingDialog::HidecntrolsettingDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, QStringLiteral("hidecntrolsetting"), QStringLiteral("通信環境の設定"),
                3038),
      m_model(ctx)
{
    m_model.load();

    auto *method = new QGroupBox(QStringLiteral("接続方法"), this);
    method->setObjectName(QStringLiteral("frmmethod"));
    auto *rateBox = new QGroupBox(QStringLiteral("ﾎｽﾄﾓﾃﾞﾑ間ﾎﾞｰﾚｰﾄ"), method);
    rateBox->setObjectName(QStringLiteral("frmbaudrate"));
    auto *rateGrid = new QGridLayout(rateBox);
    // Entry i must match CommunicationSettings::rates().at(i), since each button's rate is taken
    // by the same index.
    const struct {
        const char16_t *name, *caption;
    } rates[8] = {{u"opt300bps", u"300"},     {u"opt1200bps", u"1200"},
                  {u"opt2400bps", u"2400"},   {u"opt9600bps", u"9600"},
                  {u"opt14400bps", u"14.4K"}, {u"opt19200bps", u"19.2K"},
                  {u"opt38400bps", u"38.4K"}, {u"opt57600bps", u"57.6K"}};
    for (int i = 0; i < 8; ++i) {
        auto *opt = new QRadioButton(QString::fromUtf16(rates[i].caption), rateBox);
        opt->setObjectName(QString::fromUtf16(rates[i].name));
        // i / 4 and i % 4 lay the buttons out in two rows of four: i = 5 goes to row 1, column 1.
        rateGrid->addWidget(opt, i / 4, i % 4);
        const int rate = CommunicationSettings::rates().at(i);
        // toggled fires for the button turned off as well as the one turned on; only the one
        // turned on writes its rate.
        connect(opt, &QRadioButton::toggled, this, [this, rate](bool on) {
            if (on)
                m_model.rate = rate;
        });
        m_rates << opt;
    }

    // Builds one session's frame and returns its combo and three labels through the out pointers,
    // which are the dialog's members.
    auto numberFrame = [this](QWidget *parent, const QString &title, const QString &frameName,
                              const QString &combo, const QString &area, const QString &speed,
                              const QString &tel, QComboBox **box, QLabel **a, QLabel **s,
                              QLabel **n) {
        auto *frame = new QGroupBox(title, parent);
        frame->setObjectName(frameName);
        auto *form = new QFormLayout(frame);
        *box = new QComboBox(frame);
        (*box)->setObjectName(combo);
        (*box)->setEditable(true);
        (*box)->setInsertPolicy(QComboBox::NoInsert);
        (*box)->setMinimumContentsLength(36);
        (*box)->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        *a = InfoLabel(frame, area);
        *s = InfoLabel(frame, speed);
        *n = InfoLabel(frame, tel);
        // The combo takes a whole row with no caption; the three detail labels follow under it.
        form->addRow(*box);
        form->addRow(QStringLiteral("地域"), *a);
        form->addRow(QStringLiteral("電話番号"), *n);
        form->addRow(QStringLiteral("速度"), *s);
        return frame;
    };
    QGroupBox *first = numberFrame(method, QStringLiteral("第１回"), QStringLiteral("frmtel1"),
                                   QStringLiteral("cmbtelno1"), QStringLiteral("lblarea1"),
                                   QStringLiteral("lblspeed1"), QStringLiteral("lbltelno1"),
                                   &m_tel1, &m_area1, &m_speed1, &m_no1);
    QGroupBox *second = numberFrame(method, QStringLiteral("第２回"), QStringLiteral("frmtel2"),
                                    QStringLiteral("cmbtelno2"), QStringLiteral("lblarea2"),
                                    QStringLiteral("lblspeed2"), QStringLiteral("lbltelno2"),
                                    &m_tel2, &m_area2, &m_speed2, &m_no2);
    auto *methodLay = new QVBoxLayout(method);
    methodLay->addWidget(rateBox);
    auto *numbers = new QHBoxLayout;
    numbers->addWidget(first);
    numbers->addWidget(second);
    methodLay->addLayout(numbers);

    QPushButton *ok = makeButton(QStringLiteral("swenvok"), QStringLiteral("登録(&U)"));
    ok->setDefault(true);
    QPushButton *cancel = makeButton(QStringLiteral("swenvcan"), QStringLiteral("取消(&C)"));
    QPushButton *help = makeHelpButton(QStringLiteral("swenvhelp"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(method);
    lay->addLayout(buttons);

    // Both combos list the same access points in the model's order, so one index means the same
    // point in either.
    for (const AccessPoint &p : m_model.points) {
        m_tel1->addItem(p.display);
        m_tel2->addItem(p.display);
    }
    {
        // The saved texts go in as edit text rather than by item index, with each combo's signals
        // blocked while they are set.
        QSignalBlocker b1(m_tel1), b2(m_tel2);
        m_tel1->setEditText(m_model.firstBoxText());
        m_tel2->setEditText(m_model.secondBoxText());
        // Show the beginning (the area) of a text longer than the box.
        m_tel1->lineEdit()->setCursorPosition(0);
        m_tel2->lineEdit()->setCursorPosition(0);
    }
    // The labels are drawn from the model as loaded, before any edit.
    showFirst();
    showSecond();
    // indexOf gives -1 for a saved rate that is not in the list; then no rate button is checked.
    const int rateIndex = static_cast<int>(CommunicationSettings::rates().indexOf(m_model.rate));
    if (rateIndex >= 0) {
        // Blocked so the toggled handler does not run for this initial check.
        QSignalBlocker block(m_rates[rateIndex]);
        m_rates[rateIndex]->setChecked(true);
    }
    // When the caller's DialogText is "notcan", 取消 is disabled.
    cancel->setEnabled(ctx.dialog.DialogText != QLatin1String("notcan"));
    ApplySettingsFont(ctx.settings, {m_tel1, m_tel2});

    // Every edit of the first box reaches the model at once, and its labels follow.
    connect(m_tel1, &QComboBox::editTextChanged, this, [this](const QString &t) {
        m_model.chooseFirst(t);
        showFirst();
    });
    connect(m_tel2, &QComboBox::editTextChanged, this, [this](const QString &t) {
        // chooseSecond may refuse the text and give back what the box should show; that is written
        // with the signal blocked so this handler is not entered again, and the cursor goes to the
        // start.
        QString putBack;
        if (!m_model.chooseSecond(t, &putBack)) {
            QSignalBlocker block(m_tel2);
            m_tel2->setEditText(putBack);
            m_tel2->lineEdit()->setCursorPosition(0);
        }
        showSecond();
    });
    connect(ok, &QPushButton::clicked, this, &HidecntrolsettingDialog::registerSettings);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void HidecntrolsettingDialog::showFirst()
{
    m_area1->setText(m_model.firstArea);
    m_speed1->setText(m_model.firstSpeed);
    m_no1->setText(m_model.firstNumber);
}

void HidecntrolsettingDialog::showSecond()
{
    m_area2->setText(m_model.secondArea);
    m_speed2->setText(m_model.secondSpeed);
    m_no2->setText(m_model.secondNumber);
}

void HidecntrolsettingDialog::registerSettings()
{
    // The window stays open when registerSettings returns false.
    RunGuarded(m_ctx, [this] {
        if (m_model.registerSettings())
            accept();
    });
}

} // namespace nuv

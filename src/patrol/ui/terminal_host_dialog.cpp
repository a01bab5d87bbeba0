/*
 * Builds the connection settings window over a CommunicationSettings model and keeps the two in
 * step. The constructor loads the model, builds eight speed radio buttons and two editable number
 * boxes, each with three display labels, then shows the model's current speed, box texts and entry
 * details. After that, edits go only one way, from widget to model, through guarded connections: a
 * checked speed sets the model's rate, and an edit in either box asks the model to choose that
 * entry, then redraws that box's labels from the model. Registering asks the model to register and
 * closes the window only when it agrees.
 */
#include "patrol/ui/terminal_host_dialog.h"

#include <QButtonGroup>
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

// Builds one framed, sunken label that shows a chosen entry's area, number or speed, at least 150
// pixels wide so the frames keep their width while empty.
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

HidecntrolsettingDialog::HidecntrolsettingDialog(AppContext &ctx, CommunicationSetup setup,
                                                 QWidget *parent)
    : NuvDialog(ctx, parent, Form::hidecntrolsetting, QStringLiteral("通信環境の設定"), 3038),
      m_model(ctx, setup)
{
    // Loaded first: everything below reads the model's points, rate and box texts.
    m_model.load();

    auto *method = new QGroupBox(QStringLiteral("接続方法"), this);
    method->setObjectName(QStringLiteral("frmmethod"));
    auto *rateBox = new QGroupBox(QStringLiteral("ﾎｽﾄﾓﾃﾞﾑ間ﾎﾞｰﾚｰﾄ"), method);
    rateBox->setObjectName(QStringLiteral("frmbaudrate"));
    auto *rateGrid = new QGridLayout(rateBox);
    // Button id i is both the position in the rates table and the index into
    // CommunicationSettings::rates() used by the idToggled handler and the initial check, so the
    // table's order must match that list.
    m_rateGroup = new QButtonGroup(this);
    m_rateGroup->setExclusive(true);
    const struct {
        const char16_t *name, *caption;
    } rates[8] = {{u"opt300bps", u"300"},     {u"opt1200bps", u"1200"},
                  {u"opt2400bps", u"2400"},   {u"opt9600bps", u"9600"},
                  {u"opt14400bps", u"14.4K"}, {u"opt19200bps", u"19.2K"},
                  {u"opt38400bps", u"38.4K"}, {u"opt57600bps", u"57.6K"}};
    for (int i = 0; i < 8; ++i) {
        auto *opt = new QRadioButton(QString::fromUtf16(rates[i].caption), rateBox);
        opt->setObjectName(QString::fromUtf16(rates[i].name));
        // Two rows of four, kept together at the left rather than spread over the window.
        rateGrid->addWidget(opt, i / 4, i % 4);
        m_rateGroup->addButton(opt, i);
        m_rates << opt;
    }
    // The empty fifth column takes all spare width, so the four columns stay packed at the left.
    rateGrid->setColumnStretch(4, 1);

    // The boxes show their entry's beginning (area and number) in a width that leaves both
    // frames side by side on a 1024-pixel screen even at a large list font; the list that
    // drops down is as wide as its longest entry.
    const int charWidth = std::max(1, settingsFontMetrics().horizontalAdvance(QLatin1Char('x')));
    // For example, a 7-pixel 'x' gives 280 / 7 = 40, clamped to 36 characters; a 20-pixel one
    // gives 14.
    const int boxChars = std::clamp(280 / charWidth, 8, 36);
    // Builds one number frame and hands its box and three labels back through the out-pointers.
    // NoInsert keeps typed text out of the drop-down list, which only ever holds the model's
    // points.
    auto numberFrame = [boxChars](QWidget *parent, const QString &title, const QString &frameName,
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
        (*box)->setMinimumContentsLength(boxChars);
        (*box)->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        *a = InfoLabel(frame, area);
        *s = InfoLabel(frame, speed);
        *n = InfoLabel(frame, tel);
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

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(method);
    lay->addLayout(
        buttonRow({{QStringLiteral("swenvok"), QStringLiteral("登録(&U)"), Role::Action,
                    [this] { registerSettings(); }, true},
                   {QStringLiteral("swenvcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swenvhelp"), {}, Role::Help}}));

    // Both boxes offer the same entries, in the model's order.
    for (const AccessPoint &p : m_model.points) {
        m_tel1->addItem(p.display);
        m_tel2->addItem(p.display);
    }
    {
        QSignalBlocker b1(m_tel1), b2(m_tel2);
        m_tel1->setEditText(m_model.firstBoxText());
        m_tel2->setEditText(m_model.secondBoxText());
        // Show the beginning (the area) of a text longer than the box.
        m_tel1->lineEdit()->setCursorPosition(0);
        m_tel2->lineEdit()->setCursorPosition(0);
    }
    // The labels start with the model's loaded choice, before any edit.
    showFirst();
    showSecond();
    // indexOf gives -1 when the loaded rate is not in the list; then no button is checked and
    // every button keeps Tab focus.
    const int rateIndex = static_cast<int>(CommunicationSettings::rates().indexOf(m_model.rate));
    if (rateIndex >= 0) {
        m_rates[rateIndex]->setChecked(true);
        // Tab enters the speeds at the chosen one; the arrow keys move among them.
        for (QRadioButton *opt : std::as_const(m_rates)) {
            // Only the checked button keeps TabFocus; the others lose just that flag and stay
            // reachable by the arrow keys inside the exclusive group.
            if (opt != m_rates[rateIndex])
                opt->setFocusPolicy(Qt::FocusPolicy(opt->focusPolicy() & ~Qt::TabFocus));
        }
    }
    // Cancel is available only when the model allows it.
    button(QStringLiteral("swenvcan"))->setEnabled(m_model.canCancel());

    // Tab follows the window from top to bottom: speeds, the two numbers, the buttons.
    QList<QWidget *> order(m_rates.begin(), m_rates.end());
    order << m_tel1 << m_tel2 << button(QStringLiteral("swenvok"))
          << button(QStringLiteral("swenvcan")) << button(QStringLiteral("swenvhelp"));
    // Chains each widget to the next, so Tab goes speeds, first box, second box, then the three
    // buttons.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    connectGuarded(m_rateGroup, &QButtonGroup::idToggled, [this](int id, bool on) {
        // idToggled also fires for the button being unchecked; only the newly checked one sets the
        // rate.
        if (on)
            m_model.rate = CommunicationSettings::rates().at(id);
    });
    connectGuarded(m_tel1, &QComboBox::editTextChanged, [this](const QString &t) {
        m_model.chooseFirst(t);
        showFirst();
    });
    connectGuarded(m_tel2, &QComboBox::editTextChanged, [this](const QString &t) {
        QString putBack;
        // When the model refuses the second box's text, it hands back the text to show instead.
        // That text is set with signals blocked, so this handler does not run again on its own
        // correction.
        if (!m_model.chooseSecond(t, &putBack)) {
            QSignalBlocker block(m_tel2);
            m_tel2->setEditText(putBack);
            m_tel2->lineEdit()->setCursorPosition(0);
        }
        showSecond();
    });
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
    // On refusal the window stays open with the edits as they are.
    if (m_model.registerSettings())
        accept();
}

} // namespace nuv

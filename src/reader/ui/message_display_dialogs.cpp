/*
 * Builds the message dialogs. MessageDialog lays out four labels, a read-only text box and a
 * column of eight buttons, opens its MessageDisplay model and copies the model's fields into the
 * widgets through showModel. Back and next ask the model to move and then redraw everything, while
 * toggleDelete refreshes only the delete button's caption. The two subclasses differ only in the
 * Kind they pass, which also picks the form. Cmntnt2Dialog reads a ContinuousDisplay once in its
 * constructor and keeps no state after that.
 */
#include "reader/ui/message_display_dialogs.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/file_chooser_panes.h"
#include "app/ui/named.h"

namespace nuv
{

namespace
{

// A text as the box shows it: the stored CR LF as line feeds.
QString BoxText(const QString &text)
{
    // The copy is needed because replace works in place and the argument is const. Only the CR LF
    // pair becomes one line feed; a lone CR or LF stays as it is.
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QPlainTextEdit *TextBox(QWidget *parent, const QString &name, const QFontMetrics &fm)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    // Typed keys change nothing; the text can still be selected and copied.
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The least size is 76 average characters plus 40 pixels by 16 lines plus 12, capped at 760 by
    // 400. An average width of 8 and a spacing of 18 give 648 by 300. Values of 10 and 30 give 800
    // by 492, so both caps apply and the result is 760 by 400.
    box->setMinimumSize(std::min(fm.averageCharWidth() * 76 + 40, 760),
                        std::min(fm.lineSpacing() * 16 + 12, 400));
    return box;
}

} // namespace

// ---- cmntnote, cmntshow ----

MessageDialog::MessageDialog(AppContext &ctx, QWidget *parent, MessageDisplay::Kind kind)
    : NuvDialog(ctx, parent, kind == MessageDisplay::Kind::Notes ? Form::cmntnote : Form::cmntshow,
                QStringLiteral("発言の内容"), 25000),
      m_model(ctx, kind)
{
    m_forum = NamedLabel(this, QStringLiteral("titlelabel"));
    m_note = NamedLabel(this, QStringLiteral("ntsnmlbl"));
    m_note->setWordWrap(true);
    m_resNo = NamedLabel(this, QStringLiteral("lblresno"));
    m_head = NamedLabel(this, QStringLiteral("lbltitl"));
    m_head->setWordWrap(true);
    // The labels' text can be selected with the mouse and copied, but it cannot be edited.
    for (QLabel *l : {m_forum, m_note, m_resNo, m_head})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text = TextBox(this, QStringLiteral("cmntTxt"), settingsFontMetrics());

    auto *left = new QVBoxLayout;
    left->addWidget(m_forum);
    left->addWidget(m_note);
    auto *res = new QHBoxLayout;
    res->addWidget(m_resNo);
    res->addWidget(m_head, 1);
    left->addLayout(res);
    left->addWidget(m_text, 1);
    // Eight buttons stand in a column beside the text, so that the window stays narrow at large
    // fonts.
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(left, 1);
    // 前へ, 後へ and 削除 go through the slots, which redraw afterwards. The three hand-overs call the
    // model directly and leave the display untouched. showModel finds each button by the object
    // name given here, so those names must stay in step with its button() lookups.
    lay->addLayout(buttonRow({{QStringLiteral("swresmake"), QStringLiteral("ﾚｽﾎﾟﾝｽ(&R)"),
                               Role::Action, [this] { m_model.respond(); }},
                              {QStringLiteral("swmailmake"), QStringLiteral("ﾒｰﾙ(&M)"),
                               Role::Action, [this] { m_model.mail(); }},
                              {QStringLiteral("swprofile"), QStringLiteral("ﾌﾟﾛﾌｨｰﾙ(&P)"),
                               Role::Action, [this] { m_model.profile(); }},
                              {QStringLiteral("swprecmnt"), QStringLiteral("前へ(&B)"),
                               Role::Action, [this] { back(); }},
                              {QStringLiteral("swaftercmnt"), QStringLiteral("後へ(&N)"),
                               Role::Action, [this] { next(); }},
                              {QStringLiteral("swdelt"), QStringLiteral("削除(&D)"), Role::Action,
                               [this] { toggleDelete(); }},
                              {QStringLiteral("swend"), QStringLiteral("終了(&E)"), Role::Reject},
                              {QStringLiteral("swhelp"), {}, Role::Help}},
                             Qt::Vertical));

    // The model is opened only after every widget and button exists, because showModel writes into
    // all of them and looks up the buttons by name.
    m_model.open();
    showModel();
}

void MessageDialog::showModel()
{
    m_forum->setText(m_model.forumLabel);
    m_note->setText(m_model.noteLine);
    m_resNo->setText(m_model.resNo);
    m_head->setText(m_model.headLine);
    m_text->setPlainText(BoxText(m_model.text));
    // Each newly shown message starts at its top instead of keeping the previous scroll position.
    m_text->moveCursor(QTextCursor::Start);
    // The enabled states are taken from the model on every redraw. A button the model turned off,
    // such as 前へ when canBack is false, stays off until a later step turns it on again.
    button(QStringLiteral("swprecmnt"))->setEnabled(m_model.canBack);
    button(QStringLiteral("swaftercmnt"))->setEnabled(m_model.canNext);
    button(QStringLiteral("swresmake"))->setEnabled(m_model.canRespond);
    button(QStringLiteral("swmailmake"))->setEnabled(m_model.canMail);
    button(QStringLiteral("swprofile"))->setEnabled(m_model.canProfile);
    QPushButton *del = button(QStringLiteral("swdelt"));
    del->setEnabled(m_model.canDelete);
    del->setText(m_model.deleteCaption);
}

void MessageDialog::back()
{
    m_model.back();
    showModel();
}

void MessageDialog::next()
{
    m_model.next();
    showModel();
}

void MessageDialog::toggleDelete()
{
    m_model.toggleDelete();
    // Only the delete button's caption is refreshed here. The labels, the text and the other
    // buttons keep what the last showModel put there.
    button(QStringLiteral("swdelt"))->setText(m_model.deleteCaption);
}

CmntnoteDialog::CmntnoteDialog(AppContext &ctx, QWidget *parent)
    : MessageDialog(ctx, parent, MessageDisplay::Kind::Notes)
{
}

CmntshowDialog::CmntshowDialog(AppContext &ctx, QWidget *parent)
    : MessageDialog(ctx, parent, MessageDisplay::Kind::Months)
{
}

// ---- cmntnt2 ----

Cmntnt2Dialog::Cmntnt2Dialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::cmntnt2, QStringLiteral("ログの連続表示"), 3056)
{
    // The model lives only inside the constructor. Its title and text are copied into the widgets,
    // so nothing refers to it afterwards.
    const ContinuousDisplay model(ctx);
    QLabel *title = NamedLabel(this, QStringLiteral("titlelabel"), model.title);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPlainTextEdit *text = TextBox(this, QStringLiteral("cmntTxt2"), settingsFontMetrics());
    text->setPlainText(BoxText(model.text));
    text->moveCursor(QTextCursor::Start);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(title);
    lay->addWidget(text, 1);
    // This dialog has just two buttons and no hand-overs to any model.
    lay->addLayout(buttonRow({{QStringLiteral("swend"), QStringLiteral("終了"), Role::Reject},
                              {QStringLiteral("swhelp"), QStringLiteral("説明"), Role::Help}}));
}

} // namespace nuv

/*
 * Message viewers, plus a FILESELG log file chooser laid out from plain widgets. MessageDialog
 * shows one message from its MessageDisplay model: it opens the model on construction and re-shows
 * every label, the text and all button states after each step back or forward. The respond, mail
 * and profile buttons call the model without a refresh. Cmntnt2Dialog shows the text of a
 * ContinuousDisplay built once in its constructor. The chooser sends each name, type, directory
 * and drive change through the LogFileChoice model before redrawing its lists.
 */
#include "reader/ui/message_dialogs.h"

#include <algorithm>

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/named.h"
#include "app/ui/text_list.h"

namespace nuv
{

namespace
{

// A text as the box shows it: the stored CR LF as line feeds.
QString BoxText(const QString &text)
{
    // The argument is copied first, so the caller's text is left unchanged.
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QPlainTextEdit *TextBox(QWidget *parent, const QString &name, const QFontMetrics &fm)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    // Typed keys change nothing; the text can still be selected and copied.
    box->setReadOnly(true);
    // An always-present scroll bar keeps the box's width steady as the text length changes.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Worked example: 76 average characters plus 40 px, at most 760 px wide; 16 lines plus 12 px,
    // at most 400 px high. With an 8 px character width that is 648 px.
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

    // The model opens its current message before the first refresh.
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
    // Each new message is shown from its top rather than where the cursor was left.
    m_text->moveCursor(QTextCursor::Start);
    button(QStringLiteral("swprecmnt"))->setEnabled(m_model.canBack);
    button(QStringLiteral("swaftercmnt"))->setEnabled(m_model.canNext);
    button(QStringLiteral("swresmake"))->setEnabled(m_model.canRespond);
    button(QStringLiteral("swmailmake"))->setEnabled(m_model.canMail);
    button(QStringLiteral("swprofile"))->setEnabled(m_model.canProfile);
    QPushButton *del = button(QStringLiteral("swdelt"));
    del->setEnabled(m_model.canDelete);
    // The caption comes from the model because it changes with the message's delete state.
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
    // Only the caption is refreshed; the text and the other buttons stay as they were.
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
    // The model is built once and not kept, so the window shows a fixed copy of its title and
    // text.
    const ContinuousDisplay model(ctx);
    QLabel *title = NamedLabel(this, QStringLiteral("titlelabel"), model.title);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPlainTextEdit *text = TextBox(this, QStringLiteral("cmntTxt2"), settingsFontMetrics());
    text->setPlainText(BoxText(model.text));
    text->moveCursor(QTextCursor::Start);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(title);
    lay->addWidget(text, 1);
    lay->addLayout(buttonRow({{QStringLiteral("swend"), QStringLiteral("終了"), Role::Reject},
                              {QStringLiteral("swhelp"), QStringLiteral("説明"), Role::Help}}));
}

// ---- FILESELG ----

FileselgDialog::FileselgDialog(AppContext &ctx, NoInput, QWidget *parent)
    : NuvDialog(ctx, parent, Form::FILESELG, QStringLiteral("ログファイルの指定"), 3055),
      m_model(ctx)
{
    const QFontMetrics fm = settingsFontMetrics();
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("filename"));
    m_dirName = NamedLabel(this, QStringLiteral("DIRNAME"));
    m_dirName->setWordWrap(true);
    m_dirName->setMinimumWidth(fm.averageCharWidth() * 24);
    m_files = new TextList(QStringLiteral("Filesel"), false, this);
    m_files->setShownSize(fm, 20, 10);
    m_dirs = new TextList(QStringLiteral("Dirsel"), false, this);
    m_dirs->setShownSize(fm, 20, 10);
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("FILETYPECMB"));
    // Editable, so a pattern can be typed as well as picked.
    m_types->setEditable(true);
    m_types->addItems(m_model.types);
    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("DRIVESEL"));
    for (const QFileInfo &drive : QDir::drives())
        m_drives->addItem(QDir::toNativeSeparators(drive.absolutePath()));

    // Each label is the buddy of its widget, so its & key moves the focus there.
    auto buddy = [this](const QString &text, QWidget *w) {
        auto *l = new QLabel(text, this);
        l->setBuddy(w);
        return l;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(buddy(QStringLiteral("ファイル名(&N):"), m_name), 0, 0);
    grid->addWidget(m_name, 1, 0);
    grid->addWidget(m_files, 2, 0);
    grid->addWidget(buddy(QStringLiteral("ファイルの種類(&T):"), m_types), 3, 0);
    grid->addWidget(m_types, 4, 0);
    grid->addWidget(buddy(QStringLiteral("ディレクトリ(&D):"), m_dirs), 0, 1);
    grid->addWidget(m_dirName, 1, 1);
    grid->addWidget(m_dirs, 2, 1);
    grid->addWidget(buddy(QStringLiteral("ドライブ(&V):"), m_drives), 3, 1);
    grid->addWidget(m_drives, 4, 1);
    // Only the row with the two lists grows as the window grows.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Both lists hold names of about twenty characters at the settings font.
    for (QWidget *w : {static_cast<QWidget *>(m_files), static_cast<QWidget *>(m_dirs)})
        w->setMinimumWidth(std::min(fm.averageCharWidth() * 22 + 24, 380));
    // The minimum width set on the directory label above is dropped here, so the label follows its
    // column.
    m_dirName->setMinimumWidth(0);
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(grid, 1);
    lay->addLayout(buttonRow({{QStringLiteral("SWOK"), QStringLiteral("決定(&U)"), Role::Action,
                               [this] { decide(false); }, true},
                              {QStringLiteral("swren"), QStringLiteral("連続表示(&V)"),
                               Role::Action, [this] { decide(true); }},
                              {QStringLiteral("SWCAN"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("SWHELP"), {}, Role::Help}},
                             Qt::Vertical));

    m_name->setText(m_model.fileName);
    m_types->setCurrentIndex(0);
    showDirectory();

    // These are connected only after the first fill, because setCurrentIndex on the editable type
    // box emits editTextChanged, which would otherwise overwrite the file name just taken from the
    // model.
    connectGuarded(m_files, &QListView::clicked,
                   [this](const QModelIndex &i) { m_name->setText(m_files->item(i.row())); });
    connectGuarded(m_files, &QListView::doubleClicked, [this](const QModelIndex &i) {
        m_name->setText(m_files->item(i.row()));
        decide(false);
    });
    connectGuarded(m_dirs, &QListView::doubleClicked, [this](const QModelIndex &i) {
        // The model enters the double-clicked directory by its shown name, and both lists are
        // redrawn.
        m_model.enterDirectory(m_dirs->item(i.row()));
        showDirectory();
    });
    // Text typed into the type box is copied into the file name field.
    connectGuarded(m_types, &QComboBox::editTextChanged,
                   [this](const QString &text) { m_name->setText(text); });
    // Picking a type sets the model's pattern and refilters the files; typing alone does not
    // change the pattern.
    connectGuarded(m_types, &QComboBox::activated, [this](int index) {
        m_model.pattern = m_types->itemText(index);
        showFiles();
    });
    connectGuarded(m_drives, &QComboBox::activated, [this](int index) {
        // The drive's root becomes the model's directory.
        m_model.setDirectory(m_drives->itemText(index));
        showDirectory();
    });
}

void FileselgDialog::showDirectory()
{
    m_dirName->setText(QDir::toNativeSeparators(m_model.directory));
    m_dirs->setItems(m_model.directories());
    showFiles();
}

void FileselgDialog::showFiles()
{
    m_files->setItems(m_model.files());
}

void FileselgDialog::decide(bool continuous)
{
    m_model.fileName = m_name->text();
    const bool done = m_model.decide(continuous);
    // The model may rewrite the name, so it is shown back before the window closes or stays open.
    m_name->setText(m_model.fileName);
    if (done) {
        accept();
        return;
    }
    // Not done: the window stays open and the file list is shown again from the model.
    showFiles();
}

void FileselgDialog::reject()
{
    // The model's cancel runs before the window closes.
    m_model.cancel();
    NuvDialog::reject();
}

} // namespace nuv

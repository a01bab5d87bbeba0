/*
 * Builds the three preference dialogs as views over the LogPreferences, PostPreferences and
 * SystemPreferences models, which hold the values and their rules. The log and posting dialogs
 * share one loop: load the model, write it into the widgets with showModel under signal blockers,
 * and on each user change copy the typed values into the model, apply the change there and show
 * the model again. Their confirm buttons accept only when the model's confirm returns true. The
 * system dialog keeps list indices in its model and redraws a sample in the chosen font after each
 * pick.
 */
#include "preferences/ui/preferences_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/named.h"

namespace nuv
{

namespace
{

// A list that only offers its items; a stored text that is not among them is shown (and kept)
// as one more item.
void ShowItem(QComboBox *list, const QString &text)
{
    // A stored text already among the items selects that entry. Otherwise it is appended as the
    // last item, so a list of 3 items gets it at index 3.
    int i = list->findText(text, Qt::MatchExactly);
    if (i < 0) {
        // Appending is how a value the list never offered survives a round trip: currentText
        // returns it later, and takeInput stores it back unchanged.
        list->addItem(text);
        i = list->count() - 1;
    }
    list->setCurrentIndex(i);
}

// Makes a named, non-editable list from the given items. The user can only pick, so any other
// value in it comes from ShowItem.
QComboBox *ItemList(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *list = Named(new QComboBox(parent), name);
    list->setEditable(false);
    list->addItems(items);
    return list;
}

} // namespace

// ---- envirnmentfrm ----

EnvirnmentfrmDialog::EnvirnmentfrmDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::envirnmentfrm, QStringLiteral("ログ動作環境"), 3004),
      m_model(ctx)
{
    m_memory =
        Named(new QCheckBox(QStringLiteral("可能なかぎりメモリを使用し高速化を図る。"), this),
              QStringLiteral("chkmemory"));

    // The four header lines: whether each is checked, how it begins, what it holds.
    auto *lines = new QGridLayout;
    lines->addWidget(new QLabel(QStringLiteral("先頭"), this), 0, 1);
    for (int c = 0; c < 4; ++c)
        lines->addWidget(new QLabel(QStringLiteral("文字列") + QString::number(c + 1), this), 0,
                         c + 2);
    static const int firstString[4] = {0, 2, 4, 6};
    static const int stringCount[4] = {2, 2, 2, 4};
    for (int l = 0; l < 4; ++l) {
        const QString n = QString::number(l + 1);
        m_lines[l] = Named(new QCheckBox(n + QStringLiteral("行目"), this),
                           QStringLiteral("line%1check").arg(n));
        lines->addWidget(m_lines[l], l + 1, 0);
        m_left[l] =
            ItemList(this, QStringLiteral("line%1left").arg(n), LogPreferences::leftItems(l));
        lines->addWidget(m_left[l], l + 1, 1);
        for (int k = 0; k < stringCount[l]; ++k) {
            const int i = firstString[l] + k;
            m_strings[i] =
                ItemList(this, LogPreferences::stringListName(i), LogPreferences::stringItems(i));
            lines->addWidget(m_strings[i], l + 1, k + 2);
        }
    }
    // Columns 1 to 5 (the beginnings and up to four strings) share spare width equally; column 0,
    // with the check boxes, keeps its natural size.
    for (int c = 1; c < 6; ++c)
        lines->setColumnStretch(c, 1);

    m_editorOnOverflow = Named(
        new QCheckBox(QStringLiteral("最大ログ表示文字数を越えた場合は参照エディターを起動する。"),
                      this),
        QStringLiteral("loghardcheck"));
    auto *editorRow = new QHBoxLayout;
    editorRow->addWidget(new QLabel(QStringLiteral("指定ｴﾃﾞｨﾀｰ"), this));
    m_editor = Named(new QLabel(this), QStringLiteral("lbleditor"));
    m_editor->setFrameShape(QFrame::StyledPanel);
    // Keeps room for about 24 wide characters of the settings font for the editor's path.
    m_editor->setMinimumWidth(settingsFontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    editorRow->addWidget(m_editor, 1);
    editorRow->addWidget(makeButton(
        {QStringLiteral("sweditor"), QStringLiteral("Editor指定(&E)"), Role::Action, [this] {
             // takeInput comes first so edits in the other boxes are in the model before
             // chooseEditor changes it and showModel rewrites every box.
             takeInput();
             m_model.chooseEditor();
             showModel();
         }}));

    auto *numbers = new QGridLayout;
    numbers->addWidget(new QLabel(QStringLiteral("最大ログ表示文字数"), this), 0, 0);
    m_maxLength = Named(new QLineEdit(this), QStringLiteral("logline"));
    m_maxLength->setMaximumWidth(settingsFontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
    numbers->addWidget(m_maxLength, 0, 1, Qt::AlignLeft);
    numbers->addWidget(new QLabel(QStringLiteral("ﾚｽﾎﾟﾝｽ上限件数"), this), 1, 0);
    m_res = Named(new QSlider(Qt::Horizontal, this), QStringLiteral("scrrescnt"));
    // The maximum is left to showModel, which sets it from resCountMaximum (2048, or 32767 in
    // memory mode).
    m_res->setMinimum(1);
    numbers->addWidget(m_res, 1, 1);
    m_resLabel = Named(new QLabel(this), QStringLiteral("lblrescount"));
    // Wide enough for the five digits of the largest count, 32767, plus a space.
    m_resLabel->setMinimumWidth(
        m_resLabel->fontMetrics().horizontalAdvance(QStringLiteral("32767 ")));
    numbers->addWidget(m_resLabel, 1, 2);
    numbers->addWidget(new QLabel(QStringLiteral("Windows処理優先度"), this), 2, 0);
    m_priority = Named(new QSlider(Qt::Horizontal, this), QStringLiteral("winprtyScroll"));
    m_priority->setRange(0, 100);
    numbers->addWidget(m_priority, 2, 1);
    m_priorityLabel = Named(new QLabel(this), QStringLiteral("winprtycnt"));
    // Sized for the widest text the label can hold, "100 / 100 ".
    m_priorityLabel->setMinimumWidth(
        m_priorityLabel->fontMetrics().horizontalAdvance(QStringLiteral("100 / 100 ")));
    numbers->addWidget(m_priorityLabel, 2, 2);
    numbers->setColumnStretch(1, 1);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_memory);
    lay->addLayout(lines);
    lay->addWidget(m_editorOnOverflow);
    lay->addLayout(editorRow);
    lay->addLayout(numbers);
    lay->addLayout(
        buttonRow({{QStringLiteral("swfirstsetting"), QStringLiteral("初期化(&I)"), Role::Action,
                    [this] {
                        takeInput();
                        m_model.firstSettings();
                        showModel();
                    }},
                   {QStringLiteral("swenvok"), QStringLiteral("決定(&U)"), Role::Action,
                    [this] {
                        // Typed values reach the model before confirm checks them; when confirm
                        // refuses, the dialog stays open with the user's input kept.
                        takeInput();
                        if (m_model.confirm())
                            accept();
                    },
                    true},
                   {QStringLiteral("swenvcan"), QStringLiteral("取消(&C)"), Role::Reject,
                    [this] { m_model.cancel(); }},
                   {QStringLiteral("swenvhelp"), {}, Role::Help}}));

    // Loading and showing come before the signals are connected, so filling the widgets here does
    // not reach the handlers.
    m_model.load();
    showModel();

    connectGuarded(m_memory, &QCheckBox::toggled, [this](bool on) {
        takeInput(); // what was changed in the boxes stays when the model is shown again
        // A change of mode changes the count's limit, so showModel must follow to reset the
        // slider's maximum and value.
        m_model.setMemory(on);
        showModel();
    });
    connectGuarded(m_editorOnOverflow, &QCheckBox::toggled, [this](bool on) {
        takeInput();
        // This may set or forget the editor; showModel then shows the path and whether sweditor is
        // enabled.
        m_model.setEditorOnOverflow(on);
        showModel();
    });
    connectGuarded(m_res, &QSlider::valueChanged, [this](int v) {
        // The count is written straight to the model without showModel: only its label is
        // refreshed.
        m_model.resCount = v;
        m_resLabel->setText(m_model.resCountLabel());
    });
    connectGuarded(m_priority, &QSlider::valueChanged, [this](int v) {
        // Each step of the slider goes through the model's setter, then only the label is
        // refreshed.
        m_model.setWindowsPriority(v);
        m_priorityLabel->setText(m_model.windowsPriorityLabel());
    });
}

// Writes the whole model into the widgets. The four blockers last until the function returns and
// cover every setter below, so setChecked on m_memory, for example, does not call setMemory again.
void EnvirnmentfrmDialog::showModel()
{
    // Showing the model must not come back as the user's changes.
    const QSignalBlocker blocks[] = {QSignalBlocker(m_memory), QSignalBlocker(m_editorOnOverflow),
                                     QSignalBlocker(m_res), QSignalBlocker(m_priority)};
    m_memory->setChecked(m_model.memory);
    for (int l = 0; l < 4; ++l) {
        m_lines[l]->setChecked(m_model.lineCheck[l]);
        // An item that the lists do not offer is appended by ShowItem, so the stored value is
        // shown as it is.
        ShowItem(m_left[l], m_model.left[l]);
    }
    for (int i = 0; i < LogPreferences::kStringLists; ++i)
        ShowItem(m_strings[i], m_model.strings[i]);
    m_editorOnOverflow->setChecked(m_model.editorOnOverflow);
    m_editor->setText(m_model.editor);
    // sweditor follows the overflow check box: it is enabled only while editorEnabled is true.
    button(QStringLiteral("sweditor"))->setEnabled(m_model.editorEnabled());
    m_maxLength->setText(m_model.maxLength);
    // The maximum must be set before the value, or a count above the old maximum (say 5000 while
    // it is still 2048) would be clamped.
    m_res->setMaximum(m_model.resCountMaximum());
    m_res->setValue(m_model.resCount);
    m_resLabel->setText(m_model.resCountLabel());
    m_priority->setValue(m_model.windowsPriority);
    m_priorityLabel->setText(m_model.windowsPriorityLabel());
}

// Copies what the user edits without a handler (the checks, the lists, the length box) and the
// count into the model. It must run before any model change that is followed by showModel, or
// those edits are overwritten by the old model values.
void EnvirnmentfrmDialog::takeInput()
{
    for (int l = 0; l < 4; ++l) {
        m_model.lineCheck[l] = m_lines[l]->isChecked();
        m_model.left[l] = m_left[l]->currentText();
    }
    for (int i = 0; i < LogPreferences::kStringLists; ++i)
        m_model.strings[i] = m_strings[i]->currentText();
    // Copied as typed, unparsed; its range is left to confirm.
    m_model.maxLength = m_maxLength->text();
    m_model.resCount = m_res->value();
}

// ---- editenvironment ----

EditenvironmentDialog::EditenvironmentDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::editenvironment, QStringLiteral("発言動作環境"), 3011),
      m_model(ctx)
{
    m_delete =
        Named(new QCheckBox(QStringLiteral("発言の削除時に、発言ファイルも削除する。"), this),
              QStringLiteral("editorchk"));
    m_header = Named(new QCheckBox(QStringLiteral("発言の先頭にヘッダーを付加する。"), this),
                     QStringLiteral("chkhead"));
    // Width of a full-width kana in the settings font, the unit for the lists' widths and indents
    // below.
    const int charWidth = settingsFontMetrics().horizontalAdvance(QChar(0x3042));
    const auto salutations = [&](const QString &name, const QStringList &items) {
        QComboBox *list = ItemList(this, name, items);
        // The long items are cut short in the list; the whole text is still what is stored.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // The same 22 characters serve as contents length and as pixel minimum, so both salutation
        // lists get the same width.
        list->setMinimumContentsLength(22);
        list->setMinimumWidth(charWidth * 22);
        return list;
    };
    m_resHead = salutations(QStringLiteral("cmbheadres"), PostPreferences::responseSalutations());
    m_mailHead = salutations(QStringLiteral("cmbheadmail"), PostPreferences::mailSalutations());
    auto *heads = new QGridLayout;
    // Indents the salutation rows by two wide characters under the header check box.
    heads->setContentsMargins(charWidth * 2, 0, 0, 0);
    heads->addWidget(new QLabel(QStringLiteral("ﾚｽﾎﾟﾝｽ"), this), 0, 0);
    heads->addWidget(m_resHead, 0, 1);
    heads->addWidget(new QLabel(QStringLiteral("メール"), this), 1, 0);
    heads->addWidget(m_mailHead, 1, 1);
    heads->setColumnStretch(1, 1);

    auto *busterRow = new QHBoxLayout;
    busterRow->setContentsMargins(charWidth * 2, 0, 0, 0);
    busterRow->setSpacing(2);
    // The names and captions run in parallel, so check box i matches the model's busters[i].
    static const char *const busterNames[4] = {"chknuvb", "chknuvc", "chknuvs", "chknuvk"};
    static const char *const busterCaptions[4] = {"NUVバスターを使用する。(", "ちゃん", "さん",
                                                  "くん"};
    for (int i = 0; i < 4; ++i) {
        m_busters[i] = Named(new QCheckBox(QString::fromUtf8(busterCaptions[i]), this),
                             QLatin1String(busterNames[i]));
        busterRow->addWidget(m_busters[i]);
    }
    // The closing parenthesis completes the caption that the first check box opens.
    busterRow->addWidget(new QLabel(QStringLiteral(")"), this));
    busterRow->addStretch(1);

    m_footer = Named(new QCheckBox(QStringLiteral("発言の最後にフッターを付加する。"), this),
                     QStringLiteral("chkfoot"));
    auto *footerKinds = new QHBoxLayout;
    // The group makes the three options exclusive; each option's index 0..2 is what its handler
    // casts to FooterKind.
    auto *kinds = new QButtonGroup(this);
    static const char *const footerNames[3] = {"optbase", "optres", "optmail"};
    static const char *const footerCaptions[3] = {"ﾍﾞｰｽﾉｰﾄ", "ﾚｽﾎﾟﾝｽ", "電子ﾒｰﾙ"};
    for (int i = 0; i < 3; ++i) {
        m_footers[i] = Named(new QRadioButton(QString::fromUtf8(footerCaptions[i]), this),
                             QLatin1String(footerNames[i]));
        kinds->addButton(m_footers[i]);
        footerKinds->addWidget(m_footers[i]);
    }
    footerKinds->addStretch(1);
    m_footerText = Named(new QPlainTextEdit(this), QStringLiteral("txtfootbase"));
    m_footerText->setMinimumHeight(settingsFontMetrics().lineSpacing() * 5);
    m_footerText->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_reflow = Named(new QCheckBox(QStringLiteral("編集後常に整形を行う。"), this),
                     QStringLiteral("chkseikei"));
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(new QLabel(QStringLiteral("整形桁数"), this));
    m_width = Named(new QSlider(Qt::Horizontal, this), QStringLiteral("hsseikei"));
    // The reflow width runs from 20 to 80 columns.
    m_width->setRange(20, 80);
    widthRow->addWidget(m_width, 1);
    m_widthLabel = Named(new QLabel(this), QStringLiteral("lbllimitline"));
    m_widthLabel->setMinimumWidth(
        m_widthLabel->fontMetrics().horizontalAdvance(QStringLiteral("800")));
    widthRow->addWidget(m_widthLabel);

    m_advertise = Named(new QCheckBox(QStringLiteral("NUV Kirmoの使用を宣言する。"), this),
                        QStringLiteral("chknuvadv"));

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_delete);
    lay->addWidget(m_header);
    lay->addLayout(heads);
    lay->addLayout(busterRow);
    lay->addWidget(m_footer);
    lay->addLayout(footerKinds);
    lay->addWidget(m_footerText, 1);
    lay->addWidget(m_reflow);
    lay->addLayout(widthRow);
    lay->addWidget(m_advertise);
    lay->addLayout(buttonRow(
        {{QStringLiteral("sweditor"), QStringLiteral("発言用ｴﾃﾞｨﾀの指定(&E)"), Role::Action},
         {QStringLiteral("swenvupd"), QStringLiteral("登録(&U)"), Role::Action,
          [this] {
              // The footer box has no handler of its own, so its text reaches the model only here
              // and in the change handlers below.
              m_model.footerText = m_footerText->toPlainText();
              if (m_model.confirm())
                  accept();
          },
          true},
         {QStringLiteral("swenvcan"), QStringLiteral("取消(&C)"), Role::Reject,
          [this] { m_model.cancel(); }},
         {QStringLiteral("swenvhelp"), {}, Role::Help}}));
    // This dialog's sweditor button has no action and stays disabled.
    button(QStringLiteral("sweditor"))->setEnabled(false);

    m_model.load();
    showModel();

    // Each change is made on the model, which is then shown again: the footer being typed is
    // taken first, so that showing the model keeps it.
    const auto update = [this](auto change) {
        // The returned lambda passes on whatever the signal gives (a bool, a QString or an int),
        // so one wrapper serves the check boxes, the lists and the slider.
        return [this, change](auto &&...args) {
            m_model.footerText = m_footerText->toPlainText();
            change(args...);
            showModel();
        };
    };
    // The delete, buster and reflow boxes write straight to the model, and showModel is not run
    // after them.
    connectGuarded(m_delete, &QCheckBox::toggled, [this](bool on) { m_model.deleteFiles = on; });
    // Header and salutation changes go through update, so showModel then re-reads bustersEnabled
    // for the buster boxes.
    connectGuarded(m_header, &QCheckBox::toggled, update([this](bool on) { m_model.header = on; }));
    connectGuarded(m_resHead, &QComboBox::currentTextChanged,
                   update([this](const QString &t) { m_model.responseSalutation = t; }));
    connectGuarded(m_mailHead, &QComboBox::currentTextChanged,
                   update([this](const QString &t) { m_model.mailSalutation = t; }));
    for (int i = 0; i < 4; ++i)
        connectGuarded(m_busters[i], &QCheckBox::toggled,
                       [this, i](bool on) { m_model.busters[i] = on; });
    // Ticking the footer goes through update because showModel enables or disables the three
    // options and the text box with it.
    connectGuarded(m_footer, &QCheckBox::toggled, update([this](bool on) { m_model.footer = on; }));
    for (int i = 0; i < 3; ++i) {
        connectGuarded(m_footers[i], &QRadioButton::toggled, [this, i](bool on) {
            // The option left is switched off first: nothing to do until one is switched on.
            if (!on)
                return;
            m_model.footerText = m_footerText->toPlainText();
            // The cast follows the enum's order, Base, Response, Mail, which matches optbase,
            // optres, optmail.
            m_model.showFooter(static_cast<PostPreferences::FooterKind>(i));
            showModel();
        });
    }
    connectGuarded(m_reflow, &QCheckBox::toggled, [this](bool on) { m_model.reflow = on; });
    // The width goes through update so that showModel refreshes its number label as well.
    connectGuarded(m_width, &QSlider::valueChanged, update([this](int v) { m_model.setWidth(v); }));
    connectGuarded(m_advertise, &QCheckBox::toggled,
                   update([this](bool on) { m_model.setAdvertise(on); }));
}

// Writes the model into the widgets. The delete, buster and reflow boxes are left unblocked
// because their handlers only store the value they already hold.
void EditenvironmentDialog::showModel()
{
    // Showing the model must not come back as the user's changes.
    const QSignalBlocker blocks[] = {
        QSignalBlocker(m_header),     QSignalBlocker(m_resHead),    QSignalBlocker(m_mailHead),
        QSignalBlocker(m_footer),     QSignalBlocker(m_footers[0]), QSignalBlocker(m_footers[1]),
        QSignalBlocker(m_footers[2]), QSignalBlocker(m_width),      QSignalBlocker(m_advertise)};
    m_delete->setChecked(m_model.deleteFiles);
    m_header->setChecked(m_model.header);
    ShowItem(m_resHead, m_model.responseSalutation);
    ShowItem(m_mailHead, m_model.mailSalutation);
    for (int i = 0; i < 4; ++i) {
        m_busters[i]->setChecked(m_model.busters[i]);
        m_busters[i]->setEnabled(m_model.bustersEnabled());
    }
    m_footer->setChecked(m_model.footer);
    for (int i = 0; i < 3; ++i) {
        // footerShown compares with the option's index, so exactly one option is checked.
        m_footers[i]->setChecked(m_model.footerShown == i);
        m_footers[i]->setEnabled(m_model.footer);
    }
    // The text is set only when another footer is shown, so that typing keeps its cursor.
    if (m_footerText->toPlainText() != m_model.footerText)
        m_footerText->setPlainText(m_model.footerText);
    // With the footer off, the options and the text stay as they are but cannot be edited.
    m_footerText->setEnabled(m_model.footer);
    m_reflow->setChecked(m_model.reflow);
    m_width->setValue(m_model.width);
    m_widthLabel->setText(QString::number(m_model.width));
    m_advertise->setChecked(m_model.advertise);
}

// ---- systemenvironment ----

SystemenvironmentDialog::SystemenvironmentDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::systemenvironment, QStringLiteral("システム動作環境"), 3003),
      m_model(ctx, QFontDatabase::families(), SettingsFont(ctx.settings).family())
{
    auto *fonts = new QGroupBox(QStringLiteral("表示フォントの設定"), this);
    auto *grid = new QGridLayout(fonts);
    // The list is built from the model's families, so an index in the list is the same index in
    // model.families.
    m_family = ItemList(fonts, QStringLiteral("cmbfonttype"), m_model.families);
    m_family->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_family->setMinimumContentsLength(20);
    m_size = ItemList(fonts, QStringLiteral("cmbfontsize"), SystemPreferences::sizeItems());
    m_sample = Named(new QLineEdit(fonts), QStringLiteral("txtsample"));
    m_sample->setReadOnly(true);
    keepOwnFont(m_sample);
    grid->addWidget(new QLabel(QStringLiteral("フォント種類"), fonts), 0, 0);
    grid->addWidget(m_family, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("フォントサイズ"), fonts), 1, 0);
    grid->addWidget(m_size, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("サンプル"), fonts), 2, 0);
    grid->addWidget(m_sample, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *place = new QGroupBox(QStringLiteral("ｳｨﾝﾄﾞｳ位置の設定"), this);
    m_middle = Named(new QRadioButton(QStringLiteral("常に画面中央に表示"), place),
                     QStringLiteral("optmiddlewindows"));
    m_past = Named(new QRadioButton(QStringLiteral("前回表示した位置に表示"), place),
                   QStringLiteral("optpastwindows"));
    auto *placeLay = new QVBoxLayout(place);
    placeLay->addWidget(m_middle);
    placeLay->addWidget(m_past);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(fonts);
    lay->addWidget(place);
    lay->addLayout(buttonRow({{QStringLiteral("swok"), QStringLiteral("登録(&S)"), Role::Accept,
                               [this] {
                                   // Only the window placement is read here; the font choices are
                                   // already in the model through chooseFamily and chooseSize.
                                   m_model.centered = m_middle->isChecked();
                                   m_model.confirm();
                               },
                               true},
                              {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("swhelp"), {}, Role::Help}}));

    // The first selections are made before the handlers are connected, so they do not call
    // chooseFamily or chooseSize.
    m_family->setCurrentIndex(m_model.familyIndex);
    m_size->setCurrentIndex(m_model.sizeIndex);
    (m_model.centered ? m_middle : m_past)->setChecked(true);
    showSample();
    connectGuarded(m_family, &QComboBox::currentIndexChanged, [this](int i) {
        m_model.chooseFamily(i);
        showSample();
    });
    connectGuarded(m_size, &QComboBox::currentIndexChanged, [this](int i) {
        m_model.chooseSize(i);
        showSample();
    });
}

void SystemenvironmentDialog::showSample()
{
    // A separate AppSettings with only the chosen family and size lets SettingsFont turn the pick
    // into a font without touching the context's settings.
    AppSettings chosen;
    // value returns an empty string for an index outside the list instead of failing.
    chosen.fonttype = m_model.families.value(m_model.familyIndex);
    chosen.fontsize = SystemPreferences::sizeItems().value(m_model.sizeIndex);
    m_sample->setFont(SettingsFont(chosen));
    m_sample->setText(m_model.sample);
    // Puts the cursor at 0 so the start of the sample is shown.
    m_sample->setCursorPosition(0);
    // The box grows with the size, so that the sample is seen whole.
    const QFontMetrics fm(m_sample->font());
    m_sample->setMinimumHeight(fm.height() + 8);
    // The width is the sample's advance plus 16, capped at 900 pixels: a sample 1000 pixels wide
    // at a large size gets a 900-pixel box.
    m_sample->setMinimumWidth(std::min(fm.horizontalAdvance(m_model.sample) + 16, 900));
}

} // namespace nuv

/*
 * Builds four library dialogs. frmlibenv offers two options over a multi-select library list and
 * connects with the chosen rows. frmlibsel shows, in a read-only text, the information of the
 * library picked in a combo box. frmlibtypesel gathers the conditions of a file list request, and
 * libdownlist lists a library's files and downloads the chosen rows. Each dialog owns a model,
 * wires its widgets to it and redraws from it. The browse and download dialogs record whether
 * load() succeeded, and their exec() rejects without showing anything when it did not.
 */
#include "library/ui/library_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "app/app_context.h"
#include "app/ui/text_list.h"

namespace nuv
{

namespace
{

// Radio buttons are auto-exclusive among siblings, so options given the same parent exclude one
// another.
QRadioButton *Option(QWidget *parent, const char *name, const QString &caption)
{
    auto *opt = new QRadioButton(caption, parent);
    opt->setObjectName(QLatin1String(name));
    return opt;
}

QGroupBox *Frame(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Swallows typed characters (the list and the text only show what was fetched); keys that move
// or leave the focus still work.
class TypedKeysDiscarded : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses whose text starts with a printable character are consumed. Arrows carry
        // no text, and Tab, Enter and Escape carry control characters, so those keys pass on.
        // Returning true stops the event before the watched widget sees it.
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            if (!text.isEmpty() && text.front().isPrint())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The hourglass while a session is prepared and awaited.
BusyHook WaitPointer()
{
    // Each true pushes an override cursor and each false pops one, so the calls must come in pairs
    // or the wait cursor stays.
    return [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
}

} // namespace

// ---- frmlibenv ----

FrmlibenvDialog::FrmlibenvDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmlibenv, QStringLiteral("ライブラリ環境設定"), 3027),
      m_model(ctx)
{
    m_model.busy = WaitPointer();
    auto *frame = Frame(this, "frmlibok", QStringLiteral("ﾗｲﾌﾞﾗﾘｰ一覧表"));
    m_all = Option(frame, "optliball", QStringLiteral("一覧の取得"));
    m_chosen = Option(frame, "optlibsel", QStringLiteral("情報の取得"));
    m_list = new TextList(QStringLiteral("lstlib"), false, frame);
    // Several libraries can be selected at once, and connect() gets every selected row.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setShownSize(settingsFontMetrics(), 24, 10);
    auto *options = new QHBoxLayout;
    options->addWidget(m_all);
    options->addWidget(m_chosen);
    options->addStretch(1);
    auto *frameLay = new QVBoxLayout(frame);
    frameLay->addLayout(options);
    frameLay->addWidget(m_list, 1);

    // Only m_all is connected. Checking m_chosen turns m_all off, which writes false and
    // re-evaluates whether the list can be used.
    connectGuarded(m_all, &QRadioButton::toggled, [this](bool on) {
        m_model.poolChosen = on;
        m_list->setEnabled(m_model.listEnabled());
    });

    auto *lay = new QHBoxLayout(this);
    lay->addWidget(frame, 1);
    lay->addLayout(buttonRow(
        {{QStringLiteral("swlinlistasc"), QStringLiteral("ASCII netに接続(&A)"), Role::Action,
          [this] {
              // If connect() succeeds, the dialog closes. Otherwise the list is redrawn from the
              // model, which picks up any change connect() made to its libraries.
              if (m_model.connect(m_list->selectedRows()))
                  accept();
              else
                  showList();
          },
          true},
         {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
         {QStringLiteral("swhelp"), {}, Role::Help}},
        Qt::Vertical));

    // load() runs after the handlers are wired. Because m_all starts unchecked, checking m_chosen
    // emits no toggle on m_all, so poolChosen keeps the model's own value.
    m_model.load();
    m_chosen->setChecked(true);
    showList();
}

void FrmlibenvDialog::showList()
{
    // If the model's libraries did not change, the list is not rebuilt, and the selection survives
    // a failed connect.
    if (m_list->items() != m_model.libraries)
        m_list->setItems(m_model.libraries);
    m_list->setEnabled(m_model.listEnabled());
}

// ---- frmlibsel ----

FrmlibselDialog::FrmlibselDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmlibsel, QStringLiteral("ライブラリーの指定"), 17003),
      m_model(ctx)
{
    m_libraries = new QComboBox(this);
    m_libraries->setObjectName(QStringLiteral("cmblibraly"));
    m_libraries->setMinimumContentsLength(12);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtlib"));
    m_text->setReadOnly(true); // typed keys are discarded
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Typed characters never reach the combo box, but focus and arrow keys still do. The filter is
    // parented to the combo box, so it is deleted with it.
    m_libraries->installEventFilter(new TypedKeysDiscarded(m_libraries));
    const QFontMetrics fm = settingsFontMetrics();
    // Room for a line of the service's text, but never more than a 1024x768 screen leaves.
    m_text->setMinimumSize(std::min(fm.horizontalAdvance(QLatin1Char('x')) * 64, 760),
                           std::min(fm.lineSpacing() * 12, 440));

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_libraries);
    lay->addWidget(m_text, 1);
    lay->addLayout(buttonRow({{QStringLiteral("swok"), QStringLiteral("決定(&S)"), Role::Action,
                               [this] {
                                   if (m_model.ok())
                                       accept();
                               },
                               true},
                              {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("swhelp"), {}, Role::Help}}));

    // load() runs before the items are added and before the index handler is connected. Filling
    // the combo box and setting its index therefore never call choose().
    m_loaded = m_model.load();
    m_libraries->addItems(m_model.libraries);
    m_libraries->setCurrentIndex(m_model.current);
    m_text->setPlainText(m_model.information);
    connectGuarded(m_libraries, &QComboBox::currentIndexChanged, [this](int index) {
        m_model.choose(index);
        m_text->setPlainText(m_model.information);
    });
}

int FrmlibselDialog::exec()
{
    // When load() failed, exec() returns Rejected at once and the dialog is never shown.
    return m_loaded ? NuvDialog::exec() : int(QDialog::Rejected);
}

// ---- frmlibtypesel ----

FrmlibtypeselDialog::FrmlibtypeselDialog(AppContext &ctx, const QString &library, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmlibtypesel, QString(), 8000), m_model(ctx, library)
{
    // The title can only be set after load(), because it comes from the loaded model.
    m_model.busy = WaitPointer();
    m_model.load();
    setWindowTitle(m_model.caption());
    const QFontMetrics fm = settingsFontMetrics();

    auto *frame = Frame(this, "frmlibsel", QStringLiteral("ﾗｲﾌﾞﾗﾘ一覧の抽出条件指定"));
    // Each list gets the same width argument, 22, and its own row count, measured in the settings
    // font.
    auto makeList = [&](QWidget *parent, const char *name, int rows) {
        auto *list = new TextList(QLatin1String(name), false, parent);
        list->setShownSize(fm, 22, rows);
        return list;
    };

    // Kinds.
    auto *typeBox = Frame(frame, "frmtype", QStringLiteral("ﾌｧｲﾙの種別で検索"));
    m_kinds = makeList(typeBox, "lstfiletype", 4);
    m_kinds->setItems(m_model.kindItems());
    m_typeSet = Option(typeBox, "opttypeset", QStringLiteral("種別指定"));
    m_typeNone = Option(typeBox, "opttypenone", QStringLiteral("無指定"));
    {
        auto *l = new QVBoxLayout(typeBox);
        l->addWidget(m_kinds, 1);
        auto *o = new QHBoxLayout;
        o->addWidget(m_typeSet);
        o->addWidget(m_typeNone);
        l->addLayout(o);
    }

    // A text with a list and its add and remove buttons.
    auto entryBox = [&](const char *name, const QString &caption, const char *textName,
                        QLineEdit **text, const char *listName, TextList **list,
                        const QList<ButtonDef> &buttons) {
        auto *box = Frame(frame, name, caption);
        auto *l = new QGridLayout(box);
        int row = 0;
        // The upload ID box passes no text name and a null text pointer, so nothing is written
        // through text and the list takes row 0.
        if (textName) {
            *text = new QLineEdit(box);
            (*text)->setObjectName(QLatin1String(textName));
            l->addWidget(*text, row++, 0);
        }
        *list = makeList(box, listName, 3);
        l->addWidget(*list, row, 0);
        // The button column spans the text row and the list row when there is a text field, and
        // one row otherwise.
        l->addLayout(buttonRow(buttons, Qt::Vertical), 0, 1, row + 1, 1);
        return box;
    };
    auto *keyBox =
        entryBox("frmkeyword", QStringLiteral("簡単な説明で検索"), "txtkeycmnt", &m_keyword,
                 "lstkeycmnt", &m_keywords,
                 {{QStringLiteral("swkeyadd"), QStringLiteral("追加(&K)"), Role::Action,
                   [this] {
                       // The field is cleared only when the result is 0 or more. Otherwise the
                       // typed text stays for correction.
                       if (m_model.addKeyword(m_keyword->text()) >= 0)
                           m_keyword->clear();
                       showState();
                   }},
                  {QStringLiteral("swkeydelt"), QStringLiteral("削除(&L)"), Role::Action, [this] {
                       m_model.removeKeyword(m_keywords->selectedRow());
                       showState();
                   }}});
    auto *idBox =
        entryBox("frmidsel", QStringLiteral("ｱｯﾌﾟﾛｰﾄﾞIDで検索"), nullptr, nullptr, "lstid", &m_ids,
                 {{QStringLiteral("swidadd"), QStringLiteral("追加(&I)"), Role::Action,
                   [this] {
                       // No text goes with this call, so whatever is added comes from the model
                       // alone. showState then redraws the ids list.
                       m_model.addIds();
                       showState();
                   }},
                  {QStringLiteral("swiddelt"), QStringLiteral("削除(&J)"), Role::Action, [this] {
                       m_model.removeId(m_ids->selectedRow());
                       showState();
                   }}});
    auto *nameBox =
        entryBox("frmname", QStringLiteral("ﾌｧｲﾙ名で検索"), "txtfilename", &m_fileName,
                 "lstfilename", &m_fileNames,
                 {{QStringLiteral("swfileadd"), QStringLiteral("追加(&F)"), Role::Action,
                   [this] {
                       if (m_model.addFileName(m_fileName->text()) >= 0)
                           m_fileName->clear();
                       showState();
                   }},
                  {QStringLiteral("swfiledelt"), QStringLiteral("削除(&G)"), Role::Action, [this] {
                       m_model.removeFileName(m_fileNames->selectedRow());
                       showState();
                   }}});

    // The three groups of four options.
    auto fourOptions = [&](QGroupBox *box, std::array<QRadioButton *, 4> &opts,
                           const std::array<const char *, 4> &names,
                           const std::array<QString, 4> &captions, int *compare) {
        auto *row = new QHBoxLayout;
        for (int i = 0; i < 4; ++i) {
            opts[i] = Option(box, names[i], captions[i]);
            row->addWidget(opts[i]);
            // The options give 1, 2, 3; the last one (無指定) gives 0.
            const int value = i < 3 ? i + 1 : 0;
            // Only the option that turns on writes, so the compare value in the model is always
            // the option now checked.
            connectGuarded(opts[i], &QRadioButton::toggled, [this, compare, value](bool on) {
                if (on) {
                    *compare = value;
                    showState();
                }
            });
        }
        row->addStretch(1);
        return row;
    };
    auto *sizeBox = Frame(frame, "frmfilesize", QStringLiteral("ﾌｧｲﾙｻｲｽﾞで検索"));
    {
        auto *l = new QVBoxLayout(sizeBox);
        l->addLayout(fourOptions(sizeBox, m_sizeOptions,
                                 {"optunder", "optequal", "optupper", "optnone"},
                                 {QStringLiteral("以下"), QStringLiteral("同じ"),
                                  QStringLiteral("以上"), QStringLiteral("無指定")},
                                 &m_model.sizeCompare));
        m_size = new QLineEdit(sizeBox);
        m_size->setObjectName(QStringLiteral("txtfilesize"));
        // Only the digits 0-9 are taken.
        m_size->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_size));
        // The model stores DigitsOnly of the text, refreshed on each edit.
        connectGuarded(m_size, &QLineEdit::textChanged,
                       [this](const QString &t) { m_model.size = DigitsOnly(t); });
        auto *byte = new QLabel(QStringLiteral("バイト"), sizeBox);
        byte->setObjectName(QStringLiteral("lblbyte"));
        auto *r = new QHBoxLayout;
        r->addWidget(m_size, 1);
        r->addWidget(byte);
        l->addLayout(r);
    }
    auto *dateBox = Frame(frame, "frmdate", QStringLiteral("日付で検索"));
    {
        auto *l = new QVBoxLayout(dateBox);
        l->addLayout(fourOptions(dateBox, m_dateOptions,
                                 {"optpast", "opttoday", "optfuture", "optdaynone"},
                                 {QStringLiteral("以前"), QStringLiteral("その日"),
                                  QStringLiteral("以後"), QStringLiteral("無指定")},
                                 &m_model.dateCompare));
        m_date = makeButton(
            {QStringLiteral("swdate"), QStringLiteral("日付指定(&D)"), Role::Action, [this] {
                 m_model.chooseDate();
                 showState();
             }});
        // The button is placed in the date box so the box's layout holds it.
        m_date->setParent(dateBox);
        m_dateLabel = new QLabel(dateBox);
        m_dateLabel->setObjectName(QStringLiteral("lbldate"));
        m_dateLabel->setFrameShape(QFrame::StyledPanel);
        m_dateLabel->setFrameShadow(QFrame::Sunken);
        // The label is at least the width of 00/00/00 in the settings font, plus 16.
        m_dateLabel->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00/00/00")) + 16);
        auto *r = new QHBoxLayout;
        r->addWidget(m_date);
        r->addWidget(m_dateLabel, 1);
        l->addLayout(r);
    }
    auto *countBox = Frame(frame, "frmcount", QStringLiteral("ｱｸｾｽ回数で検索"));
    {
        auto *l = new QVBoxLayout(countBox);
        l->addLayout(fourOptions(countBox, m_countOptions,
                                 {"optcntunder", "optequalcnt", "optuppercnt", "optnonecnt"},
                                 {QStringLiteral("以下"), QStringLiteral("同じ"),
                                  QStringLiteral("以上"), QStringLiteral("無指定")},
                                 &m_model.countCompare));
        m_count = new QScrollBar(Qt::Horizontal, countBox);
        m_count->setObjectName(QStringLiteral("scrcnt"));
        // Counts run from 0 to 5000.
        m_count->setRange(0, 5000);
        m_count->setValue(1);
        m_countLabel = new QLabel(countBox);
        m_countLabel->setObjectName(QStringLiteral("lblcnt"));
        m_countLabel->setFrameShape(QFrame::StyledPanel);
        m_countLabel->setFrameShadow(QFrame::Sunken);
        m_countLabel->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00000")) + 16);
        // The label shows the count text the model keeps after setCount, not the bar's value.
        connectGuarded(m_count, &QScrollBar::valueChanged, [this](int v) {
            m_model.setCount(v);
            m_countLabel->setText(m_model.count);
        });
        auto *r = new QHBoxLayout;
        r->addWidget(m_count, 1);
        r->addWidget(m_countLabel);
        l->addLayout(r);
    }

    auto *newList = Option(frame, "Optnewlist", QStringLiteral("最新内容から抽出"));
    auto *allList = Option(frame, "optalllist", QStringLiteral("全ての内容から抽出"));
    // Only newList writes newOnly. Choosing allList unchecks newList, which writes false.
    connectGuarded(newList, &QRadioButton::toggled, [this](bool on) { m_model.newOnly = on; });
    connectGuarded(m_typeSet, &QRadioButton::toggled, [this](bool on) {
        m_model.kindChosen = on;
        showState();
    });
    // The kind follows the list's selection even while the kind option is off.
    connectGuarded(m_kinds->selectionModel(), &QItemSelectionModel::selectionChanged,
                   [this] { m_model.kind = m_kinds->selectedRow(); });

    // The layout holds four rows of two groups, with the count group sharing the last row with the
    // two options for where to extract from.
    auto *grid = new QGridLayout(frame);
    grid->addWidget(typeBox, 0, 0);
    grid->addWidget(keyBox, 0, 1);
    grid->addWidget(idBox, 1, 0);
    grid->addWidget(nameBox, 1, 1);
    grid->addWidget(sizeBox, 2, 0);
    grid->addWidget(dateBox, 2, 1);
    grid->addWidget(countBox, 3, 0);
    auto *which = new QVBoxLayout;
    which->addWidget(newList);
    which->addWidget(allList);
    which->addStretch(1);
    grid->addLayout(which, 3, 1);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(frame, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swok"), QStringLiteral("ASCII netに接続(&A)"), Role::Action,
                    [this] {
                        // If ok() refuses, the dialog stays open with its entries.
                        if (m_model.ok())
                            accept();
                    },
                    true},
                   {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swhelp"), {}, Role::Help}}));

    // These are set after all handlers exist, so the three option groups write 0 into the model.
    // m_typeSet and newList, which start unchecked, emit nothing.
    allList->setChecked(true);
    m_typeNone->setChecked(true);
    m_sizeOptions[3]->setChecked(true);
    m_dateOptions[3]->setChecked(true);
    m_countOptions[3]->setChecked(true);
    showState();
}

void FrmlibtypeselDialog::showState()
{
    // The enabled state of the size, date and count controls, and of the kind list, all come from
    // the model.
    m_kinds->setEnabled(m_model.kindListEnabled());
    m_size->setEnabled(m_model.sizeEnabled());
    m_date->setEnabled(m_model.dateEnabled());
    m_count->setEnabled(m_model.countEnabled());
    m_dateLabel->setText(m_model.date);
    auto sync = [](TextList *list, const QStringList &items) {
        // A list is only replaced when the model's items differ, so selections survive the
        // frequent calls.
        if (list->items() != items)
            list->setItems(items);
    };
    sync(m_keywords, m_model.keywords);
    sync(m_ids, m_model.ids);
    sync(m_fileNames, m_model.fileNames);
}

// ---- libdownlist ----

LibdownlistDialog::LibdownlistDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::libdownlist, QStringLiteral("ライブラリー情報"), 3063),
      m_model(ctx)
{
    m_model.busy = WaitPointer();
    auto *caption = new QLabel(QStringLiteral("ﾗｲﾌﾞﾗﾘｰ名"), this);
    caption->setObjectName(QStringLiteral("lblpoolname"));
    m_libraries = new QComboBox(this);
    m_libraries->setObjectName(QStringLiteral("cmbpool"));
    m_libraries->setMinimumContentsLength(12);
    m_files = new TextList(QStringLiteral("lstliblist"), false, this);
    // Several files can be chosen for one download.
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The rows are columns of the service's list: with the desktop's own font (no font chosen)
    // they are shown in its fixed-pitch face, at the chosen size, so that the columns line up.
    const QString family = ctx.settings.fonttype.trimmed();
    // An empty setting, or system in any letter case after trimming, counts as the desktop font.
    // For example, " System " matches.
    if (family.isEmpty() || family.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // Only the size is taken from the settings font; the family stays the fixed-pitch one.
        fixed.setPointSizeF(SettingsFont(ctx.settings).pointSizeF());
        m_files->setFont(fixed);
        keepOwnFont(m_files);
        // The list is measured with the font it will show, not with the settings font.
        m_files->setShownSize(QFontMetrics(fixed), 96, 14);
    } else {
        m_files->setShownSize(settingsFontMetrics(), 96, 14);
    }

    auto *top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(m_libraries);
    top->addStretch(1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(m_files, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swok"), QStringLiteral("ASCII netに接続(&A)"), Role::Action,
                    [this] {
                        // The row list is read again after download(), and the rows it then holds
                        // are the ones reselected.
                        QList<int> chosen = m_files->selectedRows();
                        const bool close = m_model.download(chosen);
                        if (close) {
                            accept();
                            return;
                        }
                        // The files that did not arrive stay chosen for another try.
                        m_files->clearSelection();
                        // Each row is added to the cleared selection with Select. A row outside
                        // the model gives an invalid index, which selects nothing.
                        for (const int r : chosen)
                            m_files->selectionModel()->select(m_files->model()->index(r, 0),
                                                              QItemSelectionModel::Select);
                    },
                    true},
                   {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swhelp"), {}, Role::Help}}));

    // The list is loaded before the combo box handler exists, so addItems and setCurrentIndex do
    // not call choose(), and showFiles is called here by hand.
    m_loaded = m_model.load();
    m_libraries->addItems(m_model.libraries);
    m_libraries->setCurrentIndex(m_model.current);
    showFiles();
    connectGuarded(m_libraries, &QComboBox::currentIndexChanged, [this](int index) {
        m_model.choose(index);
        showFiles();
    });
}

void LibdownlistDialog::showFiles()
{
    // The list is rebuilt on every call, with no comparison against the items already shown.
    m_files->setItems(m_model.items());
}

int LibdownlistDialog::exec()
{
    // A failed load() rejects at once, without showing the dialog.
    return m_loaded ? NuvDialog::exec() : int(QDialog::Rejected);
}

} // namespace nuv

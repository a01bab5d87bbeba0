/*
 * Builds the condition form of a file list request and keeps it in step with a FileListRequest
 * model. The constructor loads the model first, because the caption and the kind list come from
 * it. It then lays out groups for kind, keyword, upload ID, file name, size, date and access
 * count. The widgets write their changes straight into model fields or call model methods, and
 * showState copies the model back: enabled states, the date text and the three lists. The connect
 * button accepts only when ok() agrees. The defaults are checked last, so their toggled handlers
 * already write into the model.
 */
#include "library/ui/file_list_request_dialog.h"

#include <algorithm>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/named.h"
#include "app/ui/text_list.h"
#include "library/ui/wait_pointer.h"

namespace nuv
{

// ---- frmlibtypesel ----

FrmlibtypeselDialog::FrmlibtypeselDialog(AppContext &ctx, const QString &library, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmlibtypesel, QString(), 8000), m_model(ctx, library)
{
    // The hook is given to the model before any of its calls, load() included.
    m_model.busy = WaitPointer();
    m_model.load();
    // The title is read after load(), from the model that was built with the library name.
    setWindowTitle(m_model.caption());
    const QFontMetrics fm = settingsFontMetrics();

    auto *frame =
        Named(new QGroupBox(QStringLiteral("ﾗｲﾌﾞﾗﾘ一覧の抽出条件指定"), this), "frmlibsel");
    // Every list here is sized from the settings font with the same width argument, 22, and its
    // own row count.
    auto makeList = [&](QWidget *parent, const char *name, int rows) {
        auto *list = new TextList(QLatin1String(name), false, parent);
        list->setShownSize(fm, 22, rows);
        return list;
    };

    // Kinds.
    auto *typeBox = Named(new QGroupBox(QStringLiteral("ﾌｧｲﾙの種別で検索"), frame), "frmtype");
    m_kinds = makeList(typeBox, "lstfiletype", 4);
    m_kinds->setItems(m_model.kindItems());
    m_typeSet = Named(new QRadioButton(QStringLiteral("種別指定"), typeBox), "opttypeset");
    m_typeNone = Named(new QRadioButton(QStringLiteral("無指定"), typeBox), "opttypenone");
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
        auto *box = Named(new QGroupBox(caption, frame), name);
        auto *l = new QGridLayout(box);
        int row = 0;
        // A null textName means there is no text field, and text may then be null, as for the
        // upload ID box. In that case the list takes row 0.
        if (textName) {
            *text = new QLineEdit(box);
            (*text)->setObjectName(QLatin1String(textName));
            l->addWidget(*text, row++, 0);
        }
        *list = makeList(box, listName, 3);
        l->addWidget(*list, row, 0);
        // The buttons span every row of the box. With a text field, row is 1 here, so they span
        // two rows; without one, they span a single row.
        l->addLayout(buttonRow(buttons, Qt::Vertical), 0, 1, row + 1, 1);
        return box;
    };
    auto *keyBox =
        entryBox("frmkeyword", QStringLiteral("簡単な説明で検索"), "txtkeycmnt", &m_keyword,
                 "lstkeycmnt", &m_keywords,
                 {{QStringLiteral("swkeyadd"), QStringLiteral("追加(&K)"), Role::Action,
                   [this] {
                       // Only a result of 0 or more clears the field. Otherwise the typed text
                       // stays for another try.
                       if (m_model.addKeyword(m_keyword->text()) >= 0)
                           m_keyword->clear();
                       showState();
                   }},
                  {QStringLiteral("swkeydelt"), QStringLiteral("削除(&L)"), Role::Action, [this] {
                       // The model gets the selected row as it is, and showState then redraws the
                       // list from the model's keywords.
                       m_model.removeKeyword(m_keywords->selectedRow());
                       showState();
                   }}});
    auto *idBox =
        entryBox("frmidsel", QStringLiteral("ｱｯﾌﾟﾛｰﾄﾞIDで検索"), nullptr, nullptr, "lstid", &m_ids,
                 {{QStringLiteral("swidadd"), QStringLiteral("追加(&I)"), Role::Action,
                   [this] {
                       // This box has no text field, so addIds gets no input from the dialog. Its
                       // result reaches the screen only through showState.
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
            opts[i] = Named(new QRadioButton(captions[i], box), names[i]);
            row->addWidget(opts[i]);
            // The options give 1, 2, 3; the last one (無指定) gives 0.
            const int value = i < 3 ? i + 1 : 0;
            // Only the option that turns on writes a value, so the option turning off in the same
            // group cannot overwrite it. compare points into m_model, which lives as long as the
            // dialog does.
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
    auto *sizeBox = Named(new QGroupBox(QStringLiteral("ﾌｧｲﾙｻｲｽﾞで検索"), frame), "frmfilesize");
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
        // The model holds DigitsOnly of the text and is updated on every change, so no separate
        // read is needed when the dialog is accepted.
        connectGuarded(m_size, &QLineEdit::textChanged,
                       [this](const QString &t) { m_model.size = DigitsOnly(t); });
        auto *byte = new QLabel(QStringLiteral("バイト"), sizeBox);
        byte->setObjectName(QStringLiteral("lblbyte"));
        auto *r = new QHBoxLayout;
        r->addWidget(m_size, 1);
        r->addWidget(byte);
        l->addLayout(r);
    }
    auto *dateBox = Named(new QGroupBox(QStringLiteral("日付で検索"), frame), "frmdate");
    {
        auto *l = new QVBoxLayout(dateBox);
        l->addLayout(fourOptions(dateBox, m_dateOptions,
                                 {"optpast", "opttoday", "optfuture", "optdaynone"},
                                 {QStringLiteral("以前"), QStringLiteral("その日"),
                                  QStringLiteral("以後"), QStringLiteral("無指定")},
                                 &m_model.dateCompare));
        // The date button is reparented into the date box just below, where the layout can place
        // it.
        m_date = makeButton(
            {QStringLiteral("swdate"), QStringLiteral("日付指定(&D)"), Role::Action, [this] {
                 m_model.chooseDate();
                 showState();
             }});
        m_date->setParent(dateBox);
        m_dateLabel = new QLabel(dateBox);
        m_dateLabel->setObjectName(QStringLiteral("lbldate"));
        m_dateLabel->setFrameShape(QFrame::StyledPanel);
        m_dateLabel->setFrameShadow(QFrame::Sunken);
        // The label is wide enough for 00/00/00 in the settings font, plus 16.
        m_dateLabel->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00/00/00")) + 16);
        auto *r = new QHBoxLayout;
        r->addWidget(m_date);
        r->addWidget(m_dateLabel, 1);
        l->addLayout(r);
    }
    auto *countBox = Named(new QGroupBox(QStringLiteral("ｱｸｾｽ回数で検索"), frame), "frmcount");
    {
        auto *l = new QVBoxLayout(countBox);
        l->addLayout(fourOptions(countBox, m_countOptions,
                                 {"optcntunder", "optequalcnt", "optuppercnt", "optnonecnt"},
                                 {QStringLiteral("以下"), QStringLiteral("同じ"),
                                  QStringLiteral("以上"), QStringLiteral("無指定")},
                                 &m_model.countCompare));
        m_count = new QScrollBar(Qt::Horizontal, countBox);
        m_count->setObjectName(QStringLiteral("scrcnt"));
        m_count->setRange(0, 5000);
        m_count->setValue(1);
        m_countLabel = new QLabel(countBox);
        m_countLabel->setObjectName(QStringLiteral("lblcnt"));
        m_countLabel->setFrameShape(QFrame::StyledPanel);
        m_countLabel->setFrameShadow(QFrame::Sunken);
        m_countLabel->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00000")) + 16);
        // The label shows the model's count text after setCount, not the raw bar value.
        connectGuarded(m_count, &QScrollBar::valueChanged, [this](int v) {
            m_model.setCount(v);
            m_countLabel->setText(m_model.count);
        });
        auto *r = new QHBoxLayout;
        r->addWidget(m_count, 1);
        r->addWidget(m_countLabel);
        l->addLayout(r);
    }

    auto *newList =
        Named(new QRadioButton(QStringLiteral("最新内容から抽出"), frame), "Optnewlist");
    auto *allList =
        Named(new QRadioButton(QStringLiteral("全ての内容から抽出"), frame), "optalllist");
    // Only newList is connected. Choosing allList turns newList off, and that writes false.
    connectGuarded(newList, &QRadioButton::toggled, [this](bool on) { m_model.newOnly = on; });
    // m_typeSet alone drives kindChosen. Turning m_typeNone on unchecks m_typeSet, which writes
    // false and refreshes the enabled states.
    connectGuarded(m_typeSet, &QRadioButton::toggled, [this](bool on) {
        m_model.kindChosen = on;
        showState();
    });
    // The chosen kind follows the selection at once. It is written whether or not the kind option
    // is set.
    connectGuarded(m_kinds->selectionModel(), &QItemSelectionModel::selectionChanged,
                   [this] { m_model.kind = m_kinds->selectedRow(); });

    // The grid has two columns: kind beside keyword, ID beside file name, size beside date, then
    // count beside the two options for where to extract from.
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
                        // If ok() returns false, the dialog stays open with everything entered so
                        // far.
                        if (m_model.ok())
                            accept();
                    },
                    true},
                   {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swhelp"), {}, Role::Help}}));

    // These are checked after every handler is connected. The three options at index 3 therefore
    // write compare value 0 into the model. m_typeSet and newList start unchecked, so they emit
    // nothing here.
    allList->setChecked(true);
    m_typeNone->setChecked(true);
    m_sizeOptions[3]->setChecked(true);
    m_dateOptions[3]->setChecked(true);
    m_countOptions[3]->setChecked(true);
    // This runs once more, so the enabled states match the model even where no handler fired.
    showState();
}

void FrmlibtypeselDialog::showState()
{
    // Whether a control is enabled is decided only by the model's *Enabled methods.
    m_kinds->setEnabled(m_model.kindListEnabled());
    m_size->setEnabled(m_model.sizeEnabled());
    m_date->setEnabled(m_model.dateEnabled());
    m_count->setEnabled(m_model.countEnabled());
    m_dateLabel->setText(m_model.date);
    auto sync = [](TextList *list, const QStringList &items) {
        // A list is rebuilt only when its items differ, so a selection survives the frequent
        // redraws.
        if (list->items() != items)
            list->setItems(items);
    };
    sync(m_keywords, m_model.keywords);
    sync(m_ids, m_model.ids);
    sync(m_fileNames, m_model.fileNames);
}

} // namespace nuv

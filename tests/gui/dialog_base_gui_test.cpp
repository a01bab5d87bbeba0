// What every dialog gets from its base: the button row, handlers guarded against an end of the
// program, the list font, and where windows open.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ui/nuv_dialog.h"
#include "desktop/ui/environment_init_dialog.h"
#include "desktop/ui/main_window.h"
#include "gui_support.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// A dialog built the way the program's dialogs are, with its helpers open to the test.
class SampleDialog : public NuvDialog
{
public:
    // Builds one widget of each kind the base looks at by type (a list, a line edit, an editable
    // combo, a table, a plain text box and a label), so the font test can tell which of them take
    // the settings font at the first show.
    explicit SampleDialog(AppContext &ctx)
        : NuvDialog(ctx, nullptr, Form::dirset, QStringLiteral("見本"), 3021)
    {
        auto *lay = new QVBoxLayout(this);
        list = new QListWidget(this);
        edit = new QLineEdit(this);
        combo = new QComboBox(this);
        // Made editable so the combo carries a line edit of its own, which the font test checks
        // apart from the combo itself.
        combo->setEditable(true);
        table = new QTableView(this);
        fixed = new QPlainTextEdit(this);
        // keepOwnFont exempts this box, so the font test expects it to keep, after the show, the
        // font it had before.
        keepOwnFont(fixed);
        label = new QLabel(QStringLiteral("ラベル"), this);
        for (QWidget *w : std::initializer_list<QWidget *>{list, edit, combo, table, fixed, label})
            lay->addWidget(w);
    }
    using NuvDialog::buttonRow;
    using NuvDialog::connectGuarded;

    // Public so the tests reach each control directly; each one is parented to the dialog, which
    // owns it.
    QListWidget *list;
    QLineEdit *edit;
    QComboBox *combo;
    QTableView *table;
    QPlainTextEdit *fixed;
    QLabel *label;
};

// Each test gets the application, a valid directory tree and an end handler that records the
// status instead of ending; TearDown takes the handler away so later tests end normally.
class DialogBaseGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        MakeValidTree(env);
        // With this handler an endProgram call only appends its status to ended, so a test can
        // check that a handler asked for the end and what came after.
        SetProgramEndHandler([this](int status) { ended << status; });
    }
    void TearDown() override { SetProgramEndHandler(nullptr); }
    TestEnv env;
    QList<int> ended;
};

TEST_F(DialogBaseGuiTest, ButtonRowWiresEachRole)
{
    SampleDialog d(env.ctx);
    int actions = 0;
    bool refuse = false;
    QStringList order;
    // Each entry gives object name, caption, role, an optional handler and, for swgo only, the
    // default-button flag; the row is added to the dialog's own vertical layout.
    qobject_cast<QBoxLayout *>(d.layout())
        ->addLayout(d.buttonRow(
            {{QStringLiteral("swgo"), QStringLiteral("実行(&G)"), NuvDialog::Role::Action,
              [&] { ++actions; }, true},
             {QStringLiteral("swok"), QStringLiteral("登録(&U)"), NuvDialog::Role::Accept,
              [&] {
                  order << QStringLiteral("handler");
                  if (refuse)
                      env.ctx.endProgram(3);
              }},
             {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), NuvDialog::Role::Reject},
             {QStringLiteral("swhelp"), {}, NuvDialog::Role::Help}}));
    // The Help entry's empty caption is replaced by the base's standard text, while a caption that
    // is given stands as written.
    EXPECT_EQ(d.button(QStringLiteral("swhelp"))->text(), QStringLiteral("説明(&H)"));
    EXPECT_EQ(d.button(QStringLiteral("swok"))->text(), QStringLiteral("登録(&U)"));
    // Only the entry flagged true becomes the default button, even though an Accept button is
    // present.
    EXPECT_TRUE(d.button(QStringLiteral("swgo"))->isDefault());
    EXPECT_FALSE(d.button(QStringLiteral("swok"))->isDefault());

    d.show();
    // An Action runs its handler and leaves the dialog open.
    d.button(QStringLiteral("swgo"))->click();
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(d.isVisible());

    // A handler that ends the program hands the end on and leaves the dialog as it is.
    refuse = true;
    // The Accept handler calls endProgram(3): the status reaches the recorder and the accept that
    // would follow is skipped.
    d.button(QStringLiteral("swok"))->click();
    EXPECT_EQ(ended, QList<int>{3});
    EXPECT_TRUE(d.isVisible());

    refuse = false;
    // With no end requested the same handler runs and the Accept role then accepts.
    d.button(QStringLiteral("swok"))->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The handler ran on both clicks, so the guard holds back only the close and never the
    // handler.
    EXPECT_EQ(order, (QStringList{QStringLiteral("handler"), QStringLiteral("handler")}));

    d.show();
    // A Reject entry with no handler just rejects.
    d.button(QStringLiteral("swcan"))->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(DialogBaseGuiTest, GuardedHandlersTakeTheSignalsArgumentsOrNone)
{
    SampleDialog d(env.ctx);
    QStringList seen;
    d.connectGuarded(d.edit, &QLineEdit::textChanged, [&](const QString &t) {
        seen << t;
        if (t == QLatin1String("end"))
            env.ctx.endProgram(5);
    });
    // A second handler taking no arguments is connected to the same signal; both run on each
    // change, in the order connected.
    d.connectGuarded(d.edit, &QLineEdit::textChanged, [&] { seen << QStringLiteral("-"); });
    d.edit->setText(QStringLiteral("a"));
    d.edit->setText(QStringLiteral("end"));
    // The argument-less handler still runs for "end" after the first one has asked for the end,
    // and the end is recorded once.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("end"),
                                 QStringLiteral("-")}));
    EXPECT_EQ(ended, QList<int>{5});
}

TEST_F(DialogBaseGuiTest, SettingsFontGoesOnListsAndBoxesAtTheFirstShow)
{
    env.ctx.settings.fontsize = QStringLiteral("20");
    SampleDialog d(env.ctx);
    const QFont before = d.label->font();
    // Before the first show the list has not yet taken the setting.
    EXPECT_NE(d.list->font().pointSizeF(), 20.0);
    d.show();
    for (QWidget *w :
         std::initializer_list<QWidget *>{d.list, d.edit, d.combo, d.combo->lineEdit(), d.table})
        EXPECT_EQ(w->font().pointSizeF(), 20.0) << w->metaObject()->className();
    EXPECT_EQ(d.fixed->font(), before);
    EXPECT_EQ(d.label->font(), before);
    // Labels grow with the setting too, in the desktop's family, from the start.
    EXPECT_GT(before.pointSizeF(), QApplication::font().pointSizeF());
    EXPECT_EQ(before.family(), QApplication::font().family());
}

// Where the main window and a dialog open: at the remembered position, at the top left of the
// screen's free area when none is remembered, or centred on it when centerscreen is on.
TEST_F(DialogBaseGuiTest, WindowsOpenWhereTheSettingsSay)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char *centerscreen, *ileft, *itop;
        QPoint expected; // (-1, -1): centred
    } cases[] = {
        {"off", " 0", " 0", area.topLeft()},
        {"off", " 1500", " 750", QPoint(100, 50)},
        {"on", " 1500", " 750", QPoint(-1, -1)},
    };
    // Stored positions are 15 times the pixel position, as the cases show: 1500,750 gives 100,50;
    // a stored 0,0 means none is remembered, and centerscreen on overrides a stored position.
    for (const auto &c : cases) {
        env.ctx.settings.centerscreen = QLatin1String(c.centerscreen);
        env.ctx.settings.ileft = QLatin1String(c.ileft);
        env.ctx.settings.itop = QLatin1String(c.itop);
        auto expect = [&](QWidget *w) {
            // Centred means half the free space on each side: a 400-wide window on a 1920-wide
            // area at x 0 starts at x 760.
            const QPoint at = c.expected.x() < 0
                                  ? area.topLeft() + QPoint((area.width() - w->width()) / 2,
                                                            (area.height() - w->height()) / 2)
                                  : c.expected;
            // The frame's corner is compared, so the window's position includes its frame and
            // title bar.
            const QPoint got = w->frameGeometry().topLeft();
            // Compared as text so a failure prints both points along with the window and the case.
            EXPECT_EQ(QStringLiteral("%1,%2").arg(got.x()).arg(got.y()),
                      QStringLiteral("%1,%2").arg(at.x()).arg(at.y()))
                << w->objectName().toStdString() << " " << c.centerscreen << c.ileft << c.itop;
        };
        MainWindow window(env.ctx);
        window.show();
        expect(&window);
        EnvironmentInitDialog dialog(env.ctx);
        dialog.show();
        expect(&dialog);
        // The dialog is closed and the window hidden before both go out of scope, ready for the
        // next case.
        dialog.reject();
        window.hide();
    }
}

} // namespace
} // namespace nuv

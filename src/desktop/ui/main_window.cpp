/*
 * Builds the program's fixed-size main window: a row of nine picture buttons with hand-placed
 * frame lines, a counter of unsent items, a status line, and the menus. Each menu entry and each
 * picture holds a Command. run checks that all of the command's forms exist, runs it guarded
 * (under the writer lock when it names a writer), then updates the reading window and the counter.
 * updateEntries greys out entries and pictures whose forms are missing; the constructor calls it
 * once both the toolbar and the commands are built. ToolImage draws its own pressed look by
 * recolouring and hiding the frame lines that MainWindow gives it.
 */
#include "desktop/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSet>

#include "app/app_context.h"
#include "app/communication_form.h"
#include "app/store_updates.h"
#include "app/titles.h"
#include "app/ui/nuv_dialog.h"
#include "app/writer_lock.h"
#include "compose/compose_flows.h"
#include "desktop/startup.h"
#include "desktop/ui/guide_window.h"
#include "desktop/ui/toolbar_pictures.h"
#include "mail/mail_flows.h"
#include "patrol/latest_results_choice.h"
#include "patrol/patrol_flows.h"
#include "patrol/session.h"
#include "reader/reader_flows.h"
#include "reader/ui/reading_form_dialog.h"
#include "search/search_flows.h"

namespace nuv
{

namespace
{

// The window's layout is measured in twips as the program always drew it; one twip is a tenth
// of a pixel here, which gives pictures of 28 pixels.
constexpr double kPixelsPerTwip = 0.1;
// Rounds to the nearest pixel for positive values: 280 twips gives 28.0 + 0.5, truncated to 28; 60
// gives 6.
int Px(int twips)
{
    return static_cast<int>(twips * kPixelsPerTwip + 0.5);
}

// The per-picture arrays below have 10 slots so that a picture's number is its index; slot 0 is
// unused.
constexpr int kToolImages = 9;
// A resting picture sits 6 pixels down and a pressed one 9, so pressing moves it 3 pixels down.
constexpr int kImageTop = 60;
constexpr int kPressedTop = 90;
constexpr int kImageSize = 280;
// Each picture's frame is 9 pixels wider than the picture (3 to the left, 5 to the right, room
// for the pressed picture to move); neighbouring frames keep 4 pixels apart, and the connecting
// pictures (1, 2) stand apart from the reading ones (3 to 7).
const int kImageLeft[10] = {0, 160, 570, 1170, 1580, 1990, 2400, 2810, 3220, 3630};

// Light lines (top, left) and dark lines (bottom, right) of each picture's frame.
const int kFrameLines[10][4] = {
    {0, 0, 0, 0},     {3, 4, 1, 2},     {10, 12, 9, 11},  {13, 14, 15, 16}, {21, 22, 23, 24},
    {25, 26, 27, 28}, {29, 30, 31, 32}, {33, 34, 35, 36}, {37, 38, 39, 40}, {41, 42, 43, 44}};

const QColor kLight(Qt::white);
const QColor kDark(128, 128, 128);

// Indexed by picture number like the tables above; the empty text in slot 0 is never shown.
const char16_t *const kStatusTexts[10] = {
    u"",
    u"通常巡回ｽｹｼﾞｭｰﾙに沿ってASCII netに接続します",
    u"ﾗｲﾌﾞﾗﾘｰからのﾀﾞｳﾝﾛｰﾄﾞのためにASCII netに接続します",
    u"ASCII netの未読ﾛｸﾞを参照します",
    u"ASCII netの最新のﾛｸﾞを参照します",
    u"ASCII netの過去のﾛｸﾞを参照します",
    u"ASCII netの受信ﾒｰﾙを参照します",
    u"ﾌｧｲﾙを指定してASCII netのﾛｸﾞを参照します",
    u"すべてのﾛｸﾞから言葉や発言者を検索します",
    u"ﾌｫｰﾗﾑのﾛｸﾞをﾉｰﾄごとにｽﾚｯﾄﾞで読み、未読を順にたどります",
};

// The line is painted only because auto-fill draws the palette's Window colour; its number comes
// from kFrameLines.
QFrame *MakeLine(QWidget *parent, int number, QColor color)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Line") + QString::number(number));
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, color);
    line->setPalette(pal);
    return line;
}

// Recolours an existing line in the same way; showPressed uses it to swap light and dark.
void SetLineColor(QFrame *line, QColor color)
{
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, color);
    line->setPalette(pal);
}

} // namespace

ToolImage::ToolImage(int index, QWidget *parent) : QLabel(parent), m_index(index)
{
    setObjectName(QStringLiteral("Image") + QString::number(index));
    // Scaled contents make the picture fill the fixed 28-pixel square whatever size the pixmap
    // has.
    setFixedSize(Px(kImageSize), Px(kImageSize));
    setScaledContents(true);
    setPixmap(ToolbarPicture(index, Px(kImageSize), 2));
    // Mouse tracking makes moves arrive without a button held, so hovering alone fills the status
    // line.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void ToolImage::setFrameLines(QFrame *lightTop, QFrame *lightLeft, QFrame *darkBottom,
                              QFrame *darkRight)
{
    m_light[0] = lightTop;
    m_light[1] = lightLeft;
    m_dark[0] = darkBottom;
    m_dark[1] = darkRight;
}

void ToolImage::setAvailable(bool on)
{
    // An unavailable button still explains itself on the status line; it is drawn greyed and
    // ignores clicks.
    m_available = on;
    const QPixmap pm = ToolbarPicture(m_index, Px(kImageSize), 2);
    if (on) {
        setPixmap(pm);
    } else {
        QIcon icon(pm);
        // Asks the icon for its disabled look at half the pixmap's size with ratio 2.0, which
        // keeps the same pixel size as pm.
        setPixmap(icon.pixmap(pm.size() / 2, 2.0, QIcon::Disabled));
    }
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// setFrameLines must have been called first, because the line arrays start as nulls.
void ToolImage::showPressed(bool pressed)
{
    m_pressed = pressed;
    for (QFrame *l : m_light)
        SetLineColor(l, pressed ? kDark : kLight);
    for (QFrame *d : m_dark)
        d->setVisible(!pressed);
    // Only y changes: pressed it is Px(kPressedTop), 9 pixels, and released it goes back to the
    // resting y.
    move(m_rest.x(), pressed ? Px(kPressedTop) : m_rest.y());
}

void ToolImage::mousePressEvent(QMouseEvent *e)
{
    // An unavailable picture never takes the pressed look, so its release returns early below.
    if (e->button() == Qt::LeftButton && m_available)
        showPressed(true);
}

void ToolImage::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_pressed)
        return;
    showPressed(false);
    // A click counts only when the button is released over the picture; dragging off it and
    // letting go cancels. Availability is checked again in case it changed while the button was
    // held.
    if (m_available && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

void ToolImage::mouseMoveEvent(QMouseEvent *e)
{
    // Sent on every move, also for an unavailable picture, whose text still explains it.
    Q_EMIT hovered(m_status);
    e->accept(); // not passed on to the toolbar, whose bare background clears the line
}

MainWindow::MainWindow(AppContext &ctx, QWidget *parent) : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("NUV_KIRMO"));
    setWindowTitle(QStringLiteral("NUV Kirmo for ASCII net"));
    setWindowIcon(QIcon(ProgramIconPicture(32)));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralpict"));
    setCentralWidget(central);
    // The toolbar's click handlers look up m_imageCommands when clicked, so building them before
    // buildMenus fills that table is fine.
    buildToolbar(central);
    buildMenus();

    const int width = 720;
    // Rest margin above and below plus the picture plus 8: 6 * 2 + 28 + 8 = 48 pixels.
    const int toolHeight = Px(kImageTop) * 2 + Px(kImageSize) + 8;
    m_toolpict->setGeometry(0, 0, width, toolHeight);

    auto *countFrame = new QFrame(central);
    countFrame->setObjectName(QStringLiteral("countframe"));
    countFrame->setFrameShape(QFrame::Panel);
    countFrame->setFrameShadow(QFrame::Sunken);
    m_lblcount = new QLabel(countFrame);
    m_lblcount->setObjectName(QStringLiteral("lblcount"));
    m_lblcount->setAlignment(Qt::AlignCenter);
    // The counter's frame is inset 8 pixels on each side; its label sits 2 pixels inside the
    // frame.
    const int countHeight = m_lblcount->fontMetrics().height() + 10;
    countFrame->setGeometry(8, toolHeight + 4, width - 16, countHeight);
    m_lblcount->setGeometry(2, 2, width - 20, countHeight - 4);

    auto *msgpict = new QFrame(central);
    msgpict->setObjectName(QStringLiteral("msgpict"));
    msgpict->setFrameShape(QFrame::StyledPanel);
    msgpict->setFrameShadow(QFrame::Sunken);
    const int statusHeight = m_lblcount->fontMetrics().height() + 8;
    // The count frame starts 4 pixels below the toolbar, so this leaves 6 pixels between it and
    // the status line.
    const int statusTop = toolHeight + countHeight + 10;
    msgpict->setGeometry(0, statusTop, width, statusHeight);
    m_lblstatus = new QLabel(msgpict);
    m_lblstatus->setObjectName(QStringLiteral("lblstatus"));
    m_lblstatus->setAlignment(Qt::AlignCenter);
    m_lblstatus->setAttribute(Qt::WA_TranslucentBackground);
    m_lblstatus->setGeometry(2, 2, width - 4, statusHeight - 4);

    // Together with the fixed-size layout and the window flag above, this keeps the window from
    // being resized.
    central->setFixedSize(width, statusTop + statusHeight);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Both calls come last, because they need the entries, the pictures and the labels made above.
    updateEntries();
    refreshCount();
}

void MainWindow::buildToolbar(QWidget *central)
{
    m_toolpict = new QWidget(central);
    m_toolpict->setObjectName(QStringLiteral("toolpict"));
    m_toolpict->setMouseTracking(true);
    // The bare toolbar is painted in a fixed grey rather than the style's colour.
    m_toolpict->setAutoFillBackground(true);
    QPalette pal = m_toolpict->palette();
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    m_toolpict->setPalette(pal);
    // Lets the window see mouse moves over the toolbar's empty background; see eventFilter.
    m_toolpict->installEventFilter(this);

    for (int i = 1; i <= kToolImages; ++i) {
        const int x = Px(kImageLeft[i]);
        const int y = Px(kImageTop);
        const int s = Px(kImageSize);
        QFrame *lt = MakeLine(m_toolpict, kFrameLines[i][0], kLight);
        QFrame *ll = MakeLine(m_toolpict, kFrameLines[i][1], kLight);
        QFrame *db = MakeLine(m_toolpict, kFrameLines[i][2], kDark);
        QFrame *dr = MakeLine(m_toolpict, kFrameLines[i][3], kDark);
        // For picture 1 (x 16, y 6, size 28) the frame spans 13 to 49 across: the top line starts
        // at (13, 3) and is 34 long, the bottom line lies at y 39 and is 37 long, and the right
        // line lies at x 49.
        lt->setGeometry(x - 3, y - 3, s + 6, 1);
        ll->setGeometry(x - 3, y - 3, 1, s + 6);
        db->setGeometry(x - 3, y + s + 5, s + 9, 1);
        dr->setGeometry(x + s + 5, y - 3, 1, s + 9);
        auto *img = new ToolImage(i, m_toolpict);
        img->setFrameLines(lt, ll, db, dr);
        img->setRestingPos(QPoint(x, y));
        img->setStatusText(QString::fromUtf16(kStatusTexts[i]));
        connect(img, &ToolImage::hovered, this,
                [this](const QString &t) { m_lblstatus->setText(t); });
        // i is captured by value and the command is read when clicked, so the entry that
        // buildMenus puts there later is the one run.
        connect(img, &ToolImage::clicked, this, [this, i] { run(m_imageCommands[i]); });
        m_images.insert(i, img);
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *e)
{
    // Moves over a picture are accepted by the picture and do not reach here, so this only clears
    // the line over the bare background.
    if (watched == m_toolpict && e->type() == QEvent::MouseMove)
        m_lblstatus->clear();
    return QMainWindow::eventFilter(watched, e);
}

// "NUV Kirmo（レスポンスの作成）" for the entry "レスポンスの作成(&R)...".
QString MainWindow::writerName(const QString &caption)
{
    // Takes the caption up to "(&", so "巡回" with no mnemonic stays whole and gives "NUV
    // Kirmo（巡回）".
    return QStringLiteral("NUV Kirmo（") + caption.section(QStringLiteral("(&"), 0, 0) +
           QStringLiteral("）");
}

MainWindow::Command MainWindow::formCommand(Form form)
{
    // Needs only the form it opens; it names no writer and is no patrol.
    return {{form}, [form](AppContext &ctx) { ctx.openForm(form); }};
}

bool MainWindow::available(const Command &c) const
{
    // A command built with no run (see the later helper) is never available, whatever forms exist.
    if (!c.run)
        return false;
    for (Form f : c.needs)
        if (!m_ctx.hasForm(f))
            return false;
    return true;
}

void MainWindow::run(const Command &c)
{
    if (!available(c))
        return;
    // Whether the store changed is judged by comparing this counter before and after the command
    // runs.
    const int storeChanges = StoreChangeCount();
    RunGuarded(m_ctx, [&] {
        if (c.writer.isEmpty())
            c.run(m_ctx);
        else
            RunAsWriter(m_ctx, c.writer, [&] { c.run(m_ctx); });
    });
    // What was filed shows in the reading window at once, unread; after a patrol the window
    // opens by itself when the user asked for that.
    if (StoreChangeCount() != storeChanges) {
        // m_reading becomes null once the reading window closes and deletes itself, so it is then
        // told nothing.
        if (m_reading)
            RunGuarded(m_ctx, [&] { m_reading->storeChanged(); });
        else if (c.patrol && ReadReadingLayout(m_ctx.settings.programDir).afterPatrol)
            showReadingWindow();
    }
    // A dialog may have queued or sent items; the window may not be re-activated (no window
    // manager, or a dialog that never took the focus).
    refreshCount();
}

QAction *MainWindow::addEntry(QMenu *menu, const QString &objectName, const QString &caption,
                              const QKeySequence &shortcut, Command command)
{
    // The entries that change the program directory (a terminal session, the queues, the forum
    // and user-ID tables, the store) run as its only writer; a patrol started from a timer
    // meanwhile waits or says so.
    static const QSet<QString> kWriting{
        QStringLiteral("mnuLibEnv"),      QStringLiteral("mnuLogReg"),
        QStringLiteral("mnuForumReg"),    QStringLiteral("mnuUserIdTable"),
        QStringLiteral("mnuForumInfo"),   QStringLiteral("mnuSchedule"),
        QStringLiteral("mnuNetwork"),     QStringLiteral("mnuOldVersion"),
        QStringLiteral("mnuBaseMake"),    QStringLiteral("mnuResMake"),
        QStringLiteral("mnuEditComment"), QStringLiteral("mnuMailMake"),
        QStringLiteral("mnuMailEdit"),    QStringLiteral("mnuConnect"),
        QStringLiteral("mnuBaseSel"),     QStringLiteral("mnuHideterm"),
        QStringLiteral("mnuLibList"),     QStringLiteral("mnuLibDown")};
    // For example "ログ登録(&L)..." names the writer "NUV Kirmo（ログ登録）"; this replaces any writer the
    // caller gave.
    if (kWriting.contains(objectName))
        command.writer = writerName(caption);
    auto *a = menu->addAction(caption);
    a->setObjectName(objectName);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // The handler looks the command up by index when triggered rather than holding a reference,
    // since m_entries keeps growing as later entries are appended.
    const int index = static_cast<int>(m_entries.size());
    connect(a, &QAction::triggered, this, [this, index] { run(m_entries.at(index).command); });
    m_entries.append({a, std::move(command)});
    return a;
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    const QKeySequence none;
    // key(Qt::Key_C) gives Ctrl+C; entries given none get no shortcut.
    auto key = [](int k) { return QKeySequence(Qt::CTRL | k); };
    // Flows of the reading and composing dialogs that are still to come: the entry is there,
    // greyed, and needs only its command when the dialogs land.
    auto later = [](QList<Form> needs) { return Command{std::move(needs), nullptr}; };
    // The forms each reading flow walks through.
    const QList<Form> kLatestLogForms{Form::FRMSET, Form::frmlogshow, Form::hypernotes};
    const QList<Form> kPastLogForms{Form::FRMSET, Form::basesel, Form::loghistory, Form::frmlogshow,
                                    Form::responsesel};
    const QList<Form> kOldLogForms{Form::FRMSET, Form::frmhistory, Form::frmlogshow,
                                   Form::hypernotes};
    const QList<Form> kLogFileForms{Form::FILESELG, Form::FRMSET2, Form::frmlogshow,
                                    Form::hypernotes};

    QMenu *setting = bar->addMenu(QStringLiteral("設定(&C)"));
    setting->setObjectName(QStringLiteral("mnuSetting"));
    QMenu *env = setting->addMenu(QStringLiteral("環境設定(&E)"));
    env->setObjectName(QStringLiteral("mnuEnv"));
    addEntry(env, QStringLiteral("mnuSysEnv"), QStringLiteral("システム設定(&S)"), none,
             formCommand(Form::systemenvironment));
    addEntry(env, QStringLiteral("mnuViewEnv"), QStringLiteral("参照設定(&V)"), none,
             formCommand(Form::envirnmentfrm));
    addEntry(env, QStringLiteral("mnuEditEnv"), QStringLiteral("編集設定(&E)"), none,
             formCommand(Form::editenvironment));
    addEntry(env, QStringLiteral("mnuJunkaiEnv"), QStringLiteral("巡回設定(&C)"), key(Qt::Key_C),
             formCommand(Form::envjunkaisetting));
    addEntry(env, QStringLiteral("mnuDirSet"), QStringLiteral("ディレクトリ指定(&D)"), none,
             formCommand(Form::dirset));
    addEntry(setting, QStringLiteral("mnuLibEnv"), QStringLiteral("ライブラリ登録(&B)..."), none,
             formCommand(Form::frmlibenv));
    // Registering a log files it through frmupdate: without it the entry stays greyed.
    addEntry(setting, QStringLiteral("mnuLogReg"), QStringLiteral("ログ登録(&L)..."), none,
             {{Form::forumsetting, Form::frmupdate},
              [](AppContext &ctx) { ctx.openForm(Form::forumsetting); }});
    addEntry(setting, QStringLiteral("mnuForumReg"), QStringLiteral("フォーラム登録(&F)..."), none,
             formCommand(Form::forumtoroku));
    QMenu *table = setting->addMenu(QStringLiteral("テーブル(&T)"));
    table->setObjectName(QStringLiteral("mnuTable"));
    addEntry(table, QStringLiteral("mnuUserIdTable"), QStringLiteral("ユーザーIDテーブル(&I)"),
             none, formCommand(Form::useridupdt));
    addEntry(table, QStringLiteral("mnuForumInfo"), QStringLiteral("フォーラム情報(&F)"), none,
             formCommand(Form::frmjunkai));
    addEntry(setting, QStringLiteral("mnuSchedule"), QStringLiteral("巡回スケジュール設定(&S)..."),
             key(Qt::Key_S), formCommand(Form::junkaisetting));
    addEntry(setting, QStringLiteral("mnuNetwork"), QStringLiteral("ネットワーク設定(&N)..."), none,
             formCommand(Form::envcomprof));
    // Not in the writing set, so it runs without the writer lock.
    addEntry(setting, QStringLiteral("mnuComm"), QStringLiteral("通信環境設定(&C)..."), none,
             {{Form::hidecntrolsetting}, [](AppContext &ctx) {
                  OpenForm<Form::hidecntrolsetting>(ctx, CommunicationSetup::Optional);
              }});
    addEntry(setting, QStringLiteral("mnuOldVersion"),
             QStringLiteral("旧バージョンのログを移行(&O)..."), none,
             formCommand(Form::oldversion));
    setting->addSeparator();
    // close() goes through closeEvent, which shuts the program down.
    addEntry(setting, QStringLiteral("mnuQuit"), QStringLiteral("終了(&Q)..."), key(Qt::Key_Q),
             {{}, [this](AppContext &) { close(); }});

    QMenu *edit = bar->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // The flow's function is used directly as run; it is offered only when both forms exist.
    addEntry(edit, QStringLiteral("mnuBaseMake"), QStringLiteral("ベースノートの作成(&B)..."),
             key(Qt::Key_B), {{Form::FRMSET, Form::basemake}, ComposeBaseNotes});
    addEntry(edit, QStringLiteral("mnuResMake"), QStringLiteral("レスポンスの作成(&R)..."),
             key(Qt::Key_R), {{Form::FRMSET, Form::baseselmk, Form::resmake}, ComposeResponses});
    addEntry(edit, QStringLiteral("mnuEditComment"), QStringLiteral("コメントの修正(&E)..."),
             key(Qt::Key_E), {{Form::editfilesellect}, EditUnsentPosts});
    addEntry(edit, QStringLiteral("mnuMailMake"), QStringLiteral("電子メールの作成(&M)..."),
             key(Qt::Key_M), {{Form::useridsel, Form::mailmake}, ComposeMail});
    addEntry(edit, QStringLiteral("mnuMailEdit"), QStringLiteral("電子メールの修正(&N)..."), none,
             formCommand(Form::maileditfrm));

    QMenu *view = bar->addMenu(QStringLiteral("参照(&V)"));
    view->setObjectName(QStringLiteral("mnuView"));
    addEntry(view, QStringLiteral("mnuUnread"), QStringLiteral("未読発言を参照(&N)..."),
             key(Qt::Key_V), {{Form::frmnewrept}, ShowUnreadResults});
    addEntry(view, QStringLiteral("mnuLatestLog"), QStringLiteral("最新のログを参照(&L)..."), none,
             {kLatestLogForms, [](AppContext &ctx) { ShowLatestLog(ctx, ReadingCleanup::All); }});
    addEntry(view, QStringLiteral("mnuPastLog"), QStringLiteral("過去のログを参照(&V)..."), none,
             {kPastLogForms, [](AppContext &ctx) { ShowPastLog(ctx, ReadingCleanup::All); }});
    addEntry(view, QStringLiteral("mnuMailView"), QStringLiteral("受信メールの参照(&M)..."), none,
             {{Form::mailhistory, Form::mailsel}, ReadReceivedMail});
    addEntry(view, QStringLiteral("mnuSentMail"), QStringLiteral("送信メールの参照(&S)..."), none,
             formCommand(Form::sendmailsel));
    // A planned reader that never came; the entry stays greyed.
    addEntry(view, QStringLiteral("mnuOwnPosts"), QStringLiteral("自分の発言を参照(&C)..."), none,
             later({}));
    addEntry(view, QStringLiteral("mnuInfo"), QStringLiteral("インフォメーションの参照(&I)..."),
             none, {{Form::syshistory, Form::syssel}, ReadNotices});
    addEntry(view, QStringLiteral("mnuLogFile"),
             QStringLiteral("ファイル指定してログを参照(&F)..."), key(Qt::Key_F),
             {kLogFileForms, ShowLogFile});
    // Ctrl+F belongs to the file reading above; the search takes Ctrl+Shift+F.
    const Command search{{Form::frmsearch}, [](AppContext &ctx) { OpenSearch(ctx); }};
    addEntry(view, QStringLiteral("mnuSearch"), QStringLiteral("ログの検索(&K)..."),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), search);
    // Kept as a named value because picture 9 runs the same command.
    const Command threads{{Form::frmreading}, [this](AppContext &) { showReadingWindow(); }};
    addEntry(view, QStringLiteral("mnuThreads"), QStringLiteral("スレッドで読む(&T)..."), none,
             threads);
    addEntry(view, QStringLiteral("mnuOldLog"), QStringLiteral("ver0.8Xのログを参照(&L)..."), none,
             {kOldLogForms, ShowOldVersionLog});

    QMenu *access = bar->addMenu(QStringLiteral("アクセス(&A)"));
    access->setObjectName(QStringLiteral("mnuAccess"));
    // The empty writer here is replaced in addEntry, since mnuConnect is in the writing set;
    // patrol lets the reading window open afterwards.
    addEntry(access, QStringLiteral("mnuConnect"), QStringLiteral("ASCII netに接続(&A)..."),
             key(Qt::Key_A), {{Form::junkaicmnt}, RunPatrolFromMenu, {}, true});
    addEntry(access, QStringLiteral("mnuBaseSel"), QStringLiteral("取得ベースノートを指定(&B)..."),
             none, {{Form::junkaiset}, ChooseBaseNotesFromMenu, {}, true});
    addEntry(access, QStringLiteral("mnuHideterm"), QStringLiteral("秀termを起動(&H)..."),
             key(Qt::Key_T), {{}, StartTerminalAlone});
    addEntry(access, QStringLiteral("mnuLibList"), QStringLiteral("ﾗｲﾌﾞﾗﾘの一覧取得の指定(&L)..."),
             key(Qt::Key_L), formCommand(Form::frmlibsel));
    addEntry(access, QStringLiteral("mnuLibDown"),
             QStringLiteral("ﾗｲﾌﾞﾗﾘからのﾀﾞｳﾝﾛｰﾄﾞを指定(&D).."), key(Qt::Key_D),
             formCommand(Form::libdownlist));

    QMenu *help = bar->addMenu(QStringLiteral("説明(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    addEntry(help, QStringLiteral("mnuHelpIndex"), QStringLiteral("索引(&H)..."), key(Qt::Key_H),
             {{}, [](AppContext &ctx) { ctx.forms().showHelp(ctx, 0); }});
    addEntry(help, QStringLiteral("mnuHelpContents"), QStringLiteral("説明(&G)..."),
             QKeySequence(QKeySequence::HelpContents),
             {{}, [](AppContext &ctx) { ctx.forms().showHelp(ctx, 3000); }});
    addEntry(help, QStringLiteral("mnuGuide"), QStringLiteral("使い方ガイド(&U)..."), none,
             {{}, [this](AppContext &) { showGuide(); }});
    addEntry(help, QStringLiteral("mnuEnvInit"), QStringLiteral("導入状況(&I)..."), none,
             formCommand(Form::frmenvironmentinit));
    addEntry(help, QStringLiteral("mnuProductInfo"), QStringLiteral("製品情報(&P)..."), none,
             {{}, [](AppContext &ctx) {
                  ctx.prompter.tell(ProductInfoText(ctx), Icon::Information, kTitleReport);
              }});

    // The toolbar's pictures.
    m_imageCommands[1] = {{Form::junkaicont},
                          [](AppContext &ctx) { RunScheduledPatrol(ctx); },
                          writerName(QStringLiteral("巡回")),
                          true};
    // Pictures are not built through addEntry, so this one sets its own writer to match the menu's
    // mnuLibList entry.
    m_imageCommands[2] = formCommand(Form::frmlibsel);
    m_imageCommands[2].writer = writerName(QStringLiteral("ﾗｲﾌﾞﾗﾘの一覧取得の指定"));
    // The picture runs ShowLatestResults, unlike the menu entry for unread posts, which runs
    // ShowUnreadResults.
    m_imageCommands[3] = {{Form::frmnewrept}, ShowLatestResults};
    // The reading twins leave the overflow files to the end of their flow.
    m_imageCommands[4] = {kLatestLogForms, [](AppContext &ctx) {
                              ShowLatestLog(ctx, ReadingCleanup::ResponseFiles);
                          }};
    m_imageCommands[5] = {kPastLogForms,
                          [](AppContext &ctx) { ShowPastLog(ctx, ReadingCleanup::ResponseFiles); }};
    // Pictures 6 to 9 share needs and flows with their menu twins.
    m_imageCommands[6] = {{Form::mailhistory, Form::mailsel}, ReadReceivedMail};
    m_imageCommands[7] = {kLogFileForms, ShowLogFile};
    m_imageCommands[8] = search;
    m_imageCommands[9] = threads;
}

void MainWindow::showGuide()
{
    // A guide that was not found is looked for again on the next call, because m_guide stays null.
    if (!m_guide) {
        const QString dir = QCoreApplication::applicationDirPath();
        const QString index = FindUserGuide(dir);
        if (index.isEmpty()) {
            // The message lists every place that was searched, one per line.
            m_ctx.prompter.tell(QStringLiteral("使い方ガイドが見つかりませんでした。\n") +
                                    UserGuideCandidates(dir).join(QLatin1Char('\n')),
                                Icon::Exclamation, kTitleProblem);
            return;
        }
        m_guide = new GuideWindow(index, this);
    }
    m_guide->show();
    m_guide->raise();
    m_guide->activateWindow();
}

void MainWindow::showReadingWindow()
{
    if (!m_reading) {
        auto *window = new FrmreadingDialog(m_ctx, {}, this);
        // Closing deletes the dialog, so the QPointer becomes null and the next call builds a
        // fresh one.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setModal(false);
        m_reading = window;
    }
    m_reading->show();
    m_reading->raise();
    m_reading->activateWindow();
}

QAction *MainWindow::entry(const QString &objectName) const
{
    // A linear search by object name; the first match wins.
    for (const EntryDef &e : m_entries) {
        if (e.action->objectName() == objectName)
            return e.action;
    }
    return nullptr;
}

void MainWindow::updateEntries()
{
    // Called again whenever the set of forms changes, because availability is read only here.
    for (const EntryDef &e : m_entries)
        e.action->setEnabled(available(e.command));
    for (int i = 1; i <= kToolImages; ++i)
        m_images[i]->setAvailable(available(m_imageCommands[i]));
}

void MainWindow::openForm(Form form)
{
    // Goes through run, so a missing form makes it do nothing, and the counter is refreshed
    // afterwards.
    run(formCommand(form));
}

void MainWindow::refreshCount()
{
    m_lblcount->setText(UnsentCountText(m_ctx));
}

void MainWindow::placeWindow()
{
    ApplyWindowPlacement(m_ctx, this);
}

void MainWindow::setVisible(bool visible)
{
    // Placed before the window is first made, so that it opens with its frame where it belongs
    // rather than where a window manager would put it.
    if (visible && !m_placed) {
        // Only the first show is placed; later hides and shows keep where the user moved the
        // window.
        m_placed = true;
        // The fixed size must be settled before placing, or the placement would use a provisional
        // size.
        adjustSize();
        placeWindow();
    }
    QMainWindow::setVisible(visible);
}

bool MainWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        refreshCount();
    return QMainWindow::event(e);
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // The flag makes the shutdown run only once, even if a further close arrives while it runs.
    if (!m_closing) {
        m_closing = true;
        RunGuarded(m_ctx, [this] { ShutdownProgram(m_ctx, pos()); });
    }
    e->accept();
    // The application quits even when other top-level windows, such as the guide or the reading
    // window, are still open.
    QApplication::quit();
}

} // namespace nuv

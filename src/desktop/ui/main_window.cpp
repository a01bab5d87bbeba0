#include "app/ui/main_window.h"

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

#include "app/app_context.h"
#include "app/startup.h"
#include "app/ui/help_window.h"
#include "app/ui/nuv_dialog.h"
#include "app/ui/toolbar_pictures.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv
{

namespace
{

// The window's layout is measured in twips as the program always drew it; one twip is a tenth
// of a pixel here, which gives pictures of 28 pixels.
constexpr double kPixelsPerTwip = 0.1;
int Px(int twips)
{
    return static_cast<int>(twips * kPixelsPerTwip + 0.5);
}

constexpr int kImageTop = 60;
constexpr int kPressedTop = 90;
constexpr int kImageSize = 280;
const int kImageLeft[8] = {0, 160, 504, 1220, 1600, 1960, 2320, 2690};

// Light lines (top, left) and dark lines (bottom, right) of each picture's frame.
const int kFrameLines[8][4] = {{0, 0, 0, 0},     {3, 4, 1, 2},     {10, 12, 9, 11},
                               {13, 14, 15, 16}, {21, 22, 23, 24}, {25, 26, 27, 28},
                               {29, 30, 31, 32}, {33, 34, 35, 36}};

const QColor kLight(Qt::white);
const QColor kDark(128, 128, 128);

const char16_t *const kStatusTexts[8] = {
    u"",
    u"通常巡回ｽｹｼﾞｭｰﾙに沿ってASCII netに接続します",
    u"ﾗｲﾌﾞﾗﾘｰからのﾀﾞｳﾝﾛｰﾄﾞのためにASCII netに接続します",
    u"ASCII netの未読ﾛｸﾞを参照します",
    u"ASCII netの最新のﾛｸﾞを参照します",
    u"ASCII netの過去のﾛｸﾞを参照します",
    u"ASCII netの受信ﾒｰﾙを参照します",
    u"ﾌｧｲﾙを指定してASCII netのﾛｸﾞを参照します",
};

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

void SetLineColor(QFrame *line, QColor color)
{
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, color);
    line->setPalette(pal);
}

// Deletes the reader's temporary files of a pattern from the program directory.
void RemoveMatching(const QString &dir, const QString &pattern)
{
    for (const QString &name : FindFiles(dir, pattern))
        RemoveFile(JoinPath(dir, name));
}

} // namespace

ToolImage::ToolImage(int index, QWidget *parent) : QLabel(parent), m_index(index)
{
    setObjectName(QStringLiteral("Image") + QString::number(index));
    setFixedSize(Px(kImageSize), Px(kImageSize));
    setScaledContents(true);
    setPixmap(ToolbarPicture(index, Px(kImageSize), 2));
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
        setPixmap(icon.pixmap(pm.size() / 2, 2.0, QIcon::Disabled));
    }
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ToolImage::showPressed(bool pressed)
{
    m_pressed = pressed;
    for (QFrame *l : m_light)
        SetLineColor(l, pressed ? kDark : kLight);
    for (QFrame *d : m_dark)
        d->setVisible(!pressed);
    move(m_rest.x(), pressed ? Px(kPressedTop) : m_rest.y());
}

void ToolImage::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && m_available)
        showPressed(true);
}

void ToolImage::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_pressed)
        return;
    showPressed(false);
    if (m_available && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

void ToolImage::mouseMoveEvent(QMouseEvent *e)
{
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
    buildToolbar(central);
    buildMenus();

    const int width = 720;
    const int toolHeight = Px(kImageTop) * 2 + Px(kImageSize) + 8;
    m_toolpict->setGeometry(0, 0, width, toolHeight);

    auto *countFrame = new QFrame(central);
    countFrame->setObjectName(QStringLiteral("countframe"));
    countFrame->setFrameShape(QFrame::Panel);
    countFrame->setFrameShadow(QFrame::Sunken);
    m_lblcount = new QLabel(countFrame);
    m_lblcount->setObjectName(QStringLiteral("lblcount"));
    m_lblcount->setAlignment(Qt::AlignCenter);
    const int countHeight = m_lblcount->fontMetrics().height() + 10;
    countFrame->setGeometry(8, toolHeight + 4, width - 16, countHeight);
    m_lblcount->setGeometry(2, 2, width - 20, countHeight - 4);

    auto *msgpict = new QFrame(central);
    msgpict->setObjectName(QStringLiteral("msgpict"));
    msgpict->setFrameShape(QFrame::StyledPanel);
    msgpict->setFrameShadow(QFrame::Sunken);
    const int statusHeight = m_lblcount->fontMetrics().height() + 8;
    const int statusTop = toolHeight + countHeight + 10;
    msgpict->setGeometry(0, statusTop, width, statusHeight);
    m_lblstatus = new QLabel(msgpict);
    m_lblstatus->setObjectName(QStringLiteral("lblstatus"));
    m_lblstatus->setAlignment(Qt::AlignCenter);
    m_lblstatus->setAttribute(Qt::WA_TranslucentBackground);
    m_lblstatus->setGeometry(2, 2, width - 4, statusHeight - 4);

    central->setFixedSize(width, statusTop + statusHeight);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    updateEntries();
    refreshCount();
}

void MainWindow::buildToolbar(QWidget *central)
{
    m_toolpict = new QWidget(central);
    m_toolpict->setObjectName(QStringLiteral("toolpict"));
    m_toolpict->setMouseTracking(true);
    m_toolpict->setAutoFillBackground(true);
    QPalette pal = m_toolpict->palette();
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    m_toolpict->setPalette(pal);
    m_toolpict->installEventFilter(this);

    for (int i = 1; i <= 7; ++i) {
        const int x = Px(kImageLeft[i]);
        const int y = Px(kImageTop);
        const int s = Px(kImageSize);
        QFrame *lt = MakeLine(m_toolpict, kFrameLines[i][0], kLight);
        QFrame *ll = MakeLine(m_toolpict, kFrameLines[i][1], kLight);
        QFrame *db = MakeLine(m_toolpict, kFrameLines[i][2], kDark);
        QFrame *dr = MakeLine(m_toolpict, kFrameLines[i][3], kDark);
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
        connect(img, &ToolImage::clicked, this, [this, i] { runImage(i); });
        m_images.insert(i, img);
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_toolpict && e->type() == QEvent::MouseMove)
        m_lblstatus->clear();
    return QMainWindow::eventFilter(watched, e);
}

QAction *MainWindow::addEntry(QMenu *menu, const QString &objectName, const QString &caption,
                              const QKeySequence &shortcut, const QStringList &needs,
                              std::function<void()> run)
{
    auto *a = menu->addAction(caption);
    a->setObjectName(objectName);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    if (run) {
        connect(a, &QAction::triggered, this, [this, run] { RunGuarded(m_ctx, run); });
    }
    m_entries.append({a, needs});
    if (!run)
        a->setEnabled(false);
    return a;
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    auto opener = [this](const QString &name) { return [this, name] { open(name); }; };
    const QKeySequence none;

    QMenu *setting = bar->addMenu(QStringLiteral("設定(&C)"));
    setting->setObjectName(QStringLiteral("mnuSetting"));
    QMenu *env = setting->addMenu(QStringLiteral("環境設定(&E)"));
    env->setObjectName(QStringLiteral("mnuEnv"));
    addEntry(env, QStringLiteral("mnuSysEnv"), QStringLiteral("システム設定(&S)"), none,
             {QStringLiteral("systemenvironment")}, opener(QStringLiteral("systemenvironment")));
    addEntry(env, QStringLiteral("mnuViewEnv"), QStringLiteral("参照設定(&V)"), none,
             {QStringLiteral("envirnmentfrm")}, opener(QStringLiteral("envirnmentfrm")));
    addEntry(env, QStringLiteral("mnuEditEnv"), QStringLiteral("編集設定(&E)"), none,
             {QStringLiteral("editenvironment")}, opener(QStringLiteral("editenvironment")));
    addEntry(env, QStringLiteral("mnuJunkaiEnv"), QStringLiteral("巡回設定(&C)"),
             QKeySequence(Qt::CTRL | Qt::Key_C), {QStringLiteral("envjunkaisetting")},
             opener(QStringLiteral("envjunkaisetting")));
    addEntry(env, QStringLiteral("mnuDirSet"), QStringLiteral("ディレクトリ指定(&D)"), none,
             {QStringLiteral("dirset")}, opener(QStringLiteral("dirset")));
    addEntry(setting, QStringLiteral("mnuLibEnv"), QStringLiteral("ライブラリ登録(&B)..."), none,
             {QStringLiteral("frmlibenv")}, opener(QStringLiteral("frmlibenv")));
    addEntry(setting, QStringLiteral("mnuLogReg"), QStringLiteral("ログ登録(&L)..."), none,
             {QStringLiteral("forumsetting")}, opener(QStringLiteral("forumsetting")));
    addEntry(setting, QStringLiteral("mnuForumReg"), QStringLiteral("フォーラム登録(&F)..."), none,
             {QStringLiteral("forumtoroku")}, opener(QStringLiteral("forumtoroku")));
    QMenu *table = setting->addMenu(QStringLiteral("テーブル(&T)"));
    table->setObjectName(QStringLiteral("mnuTable"));
    addEntry(table, QStringLiteral("mnuUserIdTable"), QStringLiteral("ユーザーIDテーブル(&I)"),
             none, {QStringLiteral("useridupdt")}, opener(QStringLiteral("useridupdt")));
    addEntry(table, QStringLiteral("mnuForumInfo"), QStringLiteral("フォーラム情報(&F)"), none,
             {QStringLiteral("frmjunkai")}, opener(QStringLiteral("frmjunkai")));
    addEntry(setting, QStringLiteral("mnuSchedule"), QStringLiteral("巡回スケジュール設定(&S)..."),
             QKeySequence(Qt::CTRL | Qt::Key_S), {QStringLiteral("junkaisetting")},
             opener(QStringLiteral("junkaisetting")));
    addEntry(setting, QStringLiteral("mnuNetwork"), QStringLiteral("ネットワーク設定(&N)..."), none,
             {QStringLiteral("envcomprof")}, opener(QStringLiteral("envcomprof")));
    addEntry(setting, QStringLiteral("mnuComm"), QStringLiteral("通信環境設定(&C)..."), none,
             {QStringLiteral("hidecntrolsetting")}, [this] {
                 m_ctx.DialogText.clear();
                 open(QStringLiteral("hidecntrolsetting"));
             });
    addEntry(setting, QStringLiteral("mnuOldVersion"),
             QStringLiteral("旧バージョンのログを移行(&O)..."), none,
             {QStringLiteral("oldversion")}, opener(QStringLiteral("oldversion")));
    setting->addSeparator();
    addEntry(setting, QStringLiteral("mnuQuit"), QStringLiteral("終了(&Q)..."),
             QKeySequence(Qt::CTRL | Qt::Key_Q), {}, [this] { close(); });

    QMenu *edit = bar->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    addEntry(edit, QStringLiteral("mnuBaseMake"), QStringLiteral("ベースノートの作成(&B)..."),
             QKeySequence(Qt::CTRL | Qt::Key_B),
             {QStringLiteral("FRMSET"), QStringLiteral("basemake")}, [this] { baseNoteLoop(); });
    addEntry(edit, QStringLiteral("mnuResMake"), QStringLiteral("レスポンスの作成(&R)..."),
             QKeySequence(Qt::CTRL | Qt::Key_R), {QStringLiteral("ResponseFlow")},
             opener(QStringLiteral("ResponseFlow")));
    addEntry(edit, QStringLiteral("mnuEditComment"), QStringLiteral("コメントの修正(&E)..."),
             QKeySequence(Qt::CTRL | Qt::Key_E), {QStringLiteral("editfilesellect")}, [this] {
                 m_ctx.ComposeMode = 0;
                 open(QStringLiteral("editfilesellect"));
             });
    addEntry(edit, QStringLiteral("mnuMailMake"), QStringLiteral("電子メールの作成(&M)..."),
             QKeySequence(Qt::CTRL | Qt::Key_M),
             {QStringLiteral("useridsel"), QStringLiteral("mailmake")}, [this] { mailCompose(); });
    addEntry(edit, QStringLiteral("mnuMailEdit"), QStringLiteral("電子メールの修正(&N)..."), none,
             {QStringLiteral("maileditfrm")}, opener(QStringLiteral("maileditfrm")));

    QMenu *view = bar->addMenu(QStringLiteral("参照(&V)"));
    view->setObjectName(QStringLiteral("mnuView"));
    addEntry(view, QStringLiteral("mnuUnread"), QStringLiteral("未読発言を参照(&N)..."),
             QKeySequence(Qt::CTRL | Qt::Key_V), {QStringLiteral("frmnewrept")},
             [this] { unreadNotes(); });
    addEntry(view, QStringLiteral("mnuLatestLog"), QStringLiteral("最新のログを参照(&L)..."), none,
             {QStringLiteral("ShowLatestLog")},
             [this] { readingChain(QStringLiteral("ShowLatestLog"), true); });
    addEntry(view, QStringLiteral("mnuPastLog"), QStringLiteral("過去のログを参照(&V)..."), none,
             {QStringLiteral("ShowPastLog")},
             [this] { readingChain(QStringLiteral("ShowPastLog"), true); });
    addEntry(view, QStringLiteral("mnuMailView"), QStringLiteral("受信メールの参照(&M)..."), none,
             {QStringLiteral("mailhistory"), QStringLiteral("mailsel")}, [this] { mailChain(); });
    addEntry(view, QStringLiteral("mnuSentMail"), QStringLiteral("送信メールの参照(&S)..."), none,
             {QStringLiteral("sendmailsel")}, opener(QStringLiteral("sendmailsel")));
    QAction *own = addEntry(view, QStringLiteral("mnuOwnPosts"),
                            QStringLiteral("自分の発言を参照(&C)..."), none, {}, nullptr);
    own->setEnabled(false); // a planned reader that never came; the entry stays greyed
    addEntry(view, QStringLiteral("mnuInfo"), QStringLiteral("インフォメーションの参照(&I)..."),
             none, {QStringLiteral("syshistory"), QStringLiteral("syssel")},
             [this] { infoChain(); });
    addEntry(view, QStringLiteral("mnuLogFile"),
             QStringLiteral("ファイル指定してログを参照(&F)..."),
             QKeySequence(Qt::CTRL | Qt::Key_F), {QStringLiteral("ShowLogFile")},
             [this] { logFileChain(); });
    addEntry(view, QStringLiteral("mnuOldLog"), QStringLiteral("ver0.8Xのログを参照(&L)..."), none,
             {QStringLiteral("ShowOldVersionLog")},
             [this] { readingChain(QStringLiteral("ShowOldVersionLog"), false); });

    QMenu *access = bar->addMenu(QStringLiteral("アクセス(&A)"));
    access->setObjectName(QStringLiteral("mnuAccess"));
    addEntry(access, QStringLiteral("mnuConnect"), QStringLiteral("ASCII netに接続(&A)..."),
             QKeySequence(Qt::CTRL | Qt::Key_A),
             {QStringLiteral("junkaicmnt"), QStringLiteral("frmnewrept")},
             [this] { connectChain(); });
    addEntry(access, QStringLiteral("mnuBaseSel"), QStringLiteral("取得ベースノートを指定(&B)..."),
             none, {QStringLiteral("junkaiset")}, opener(QStringLiteral("junkaiset")));
    addEntry(access, QStringLiteral("mnuHideterm"), QStringLiteral("秀termを起動(&H)..."),
             QKeySequence(Qt::CTRL | Qt::Key_T), {}, [this] { StartTerminalAlone(m_ctx); });
    addEntry(access, QStringLiteral("mnuLibList"), QStringLiteral("ﾗｲﾌﾞﾗﾘの一覧取得の指定(&L)..."),
             QKeySequence(Qt::CTRL | Qt::Key_L), {QStringLiteral("frmlibsel")},
             opener(QStringLiteral("frmlibsel")));
    addEntry(access, QStringLiteral("mnuLibDown"),
             QStringLiteral("ﾗｲﾌﾞﾗﾘからのﾀﾞｳﾝﾛｰﾄﾞを指定(&D).."), QKeySequence(Qt::CTRL | Qt::Key_D),
             {QStringLiteral("libdownlist")}, opener(QStringLiteral("libdownlist")));

    QMenu *help = bar->addMenu(QStringLiteral("説明(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    addEntry(help, QStringLiteral("mnuHelpIndex"), QStringLiteral("索引(&H)..."),
             QKeySequence(Qt::CTRL | Qt::Key_H), {}, [this] { ShowHelp(m_ctx, 0); });
    addEntry(help, QStringLiteral("mnuHelpContents"), QStringLiteral("説明(&G)..."), none, {},
             [this] { ShowHelp(m_ctx, 3000); });
    addEntry(help, QStringLiteral("mnuEnvInit"), QStringLiteral("導入状況(&I)..."), none,
             {QStringLiteral("frmenvironmentinit")}, opener(QStringLiteral("frmenvironmentinit")));
    addEntry(help, QStringLiteral("mnuProductInfo"), QStringLiteral("製品情報(&P)..."), none, {},
             [this] { productInfo(); });
}

QStringList MainWindow::dialogNames()
{
    return {QStringLiteral("patrol"),
            QStringLiteral("frmlibsel"),
            QStringLiteral("frmnewrept"),
            QStringLiteral("ShowLatestLog"),
            QStringLiteral("ShowPastLog"),
            QStringLiteral("ShowOldVersionLog"),
            QStringLiteral("ShowLogFile"),
            QStringLiteral("mailhistory"),
            QStringLiteral("mailsel"),
            QStringLiteral("systemenvironment"),
            QStringLiteral("envirnmentfrm"),
            QStringLiteral("editenvironment"),
            QStringLiteral("envjunkaisetting"),
            QStringLiteral("dirset"),
            QStringLiteral("frmlibenv"),
            QStringLiteral("forumsetting"),
            QStringLiteral("forumtoroku"),
            QStringLiteral("useridupdt"),
            QStringLiteral("frmjunkai"),
            QStringLiteral("junkaisetting"),
            QStringLiteral("envcomprof"),
            QStringLiteral("hidecntrolsetting"),
            QStringLiteral("oldversion"),
            QStringLiteral("FRMSET"),
            QStringLiteral("basemake"),
            QStringLiteral("ResponseFlow"),
            QStringLiteral("editfilesellect"),
            QStringLiteral("useridsel"),
            QStringLiteral("mailmake"),
            QStringLiteral("maileditfrm"),
            QStringLiteral("sendmailsel"),
            QStringLiteral("syshistory"),
            QStringLiteral("syssel"),
            QStringLiteral("junkaicmnt"),
            QStringLiteral("junkaiset"),
            QStringLiteral("libdownlist"),
            QStringLiteral("frmenvironmentinit")};
}

void MainWindow::setDialog(const QString &name, Opener opener)
{
    if (opener)
        m_dialogs.insert(name, std::move(opener));
    else
        m_dialogs.remove(name);
    updateEntries();
}

QAction *MainWindow::entry(const QString &objectName) const
{
    for (const EntryDef &e : m_entries) {
        if (e.action->objectName() == objectName)
            return e.action;
    }
    return nullptr;
}

void MainWindow::updateEntries()
{
    for (const EntryDef &e : m_entries) {
        if (e.action->objectName() == QLatin1String("mnuOwnPosts"))
            continue;
        bool ok = true;
        for (const QString &n : e.needs)
            ok = ok && has(n);
        e.action->setEnabled(ok);
    }
    const QStringList imageNeeds[8] = {
        {},
        {QStringLiteral("patrol")},
        {QStringLiteral("frmlibsel")},
        {QStringLiteral("frmnewrept")},
        {QStringLiteral("ShowLatestLog")},
        {QStringLiteral("ShowPastLog")},
        {QStringLiteral("mailhistory"), QStringLiteral("mailsel")},
        {QStringLiteral("ShowLogFile")},
    };
    for (int i = 1; i <= 7; ++i) {
        bool ok = true;
        for (const QString &n : imageNeeds[i])
            ok = ok && has(n);
        m_images[i]->setAvailable(ok);
    }
}

void MainWindow::open(const QString &name)
{
    const auto it = m_dialogs.constFind(name);
    if (it != m_dialogs.constEnd()) {
        (*it)(this);
        // A dialog may have queued or sent items; the window may not be re-activated (no
        // window manager, or a dialog that never took the focus).
        refreshCount();
    }
}

void MainWindow::runImage(int index)
{
    RunGuarded(m_ctx, [this, index] {
        switch (index) {
        case 1:
            open(QStringLiteral("patrol"));
            break;
        case 2:
            open(QStringLiteral("frmlibsel"));
            break;
        case 3:
            latestResultsLoop();
            break;
        case 4:
            readingChain(QStringLiteral("ShowLatestLog"), false);
            break;
        case 5:
            readingChain(QStringLiteral("ShowPastLog"), false);
            break;
        case 6:
            mailChain();
            break;
        default:
            logFileChain();
            break;
        }
    });
}

void MainWindow::latestResultsLoop()
{
    m_ctx.StatusFlag = 0;
    while (m_ctx.StatusFlag != 1 && has(QStringLiteral("frmnewrept")))
        open(QStringLiteral("frmnewrept"));
}

void MainWindow::unreadNotes()
{
    const QString path = JoinPath(m_ctx.settings.programDir, QStringLiteral("newrept.dat"));
    const QString title = QStringLiteral("NUVからの問題提議");
    if (!FileExists(path)) {
        m_ctx.prompter.tell(QStringLiteral("最新のｱｸｾｽ情報ﾌｧｲﾙが存在しませんでした。"),
                            Icon::Exclamation, title);
        return;
    }
    if (ReadLines(path).isEmpty()) {
        m_ctx.prompter.tell(QStringLiteral("最新のｱｸｾｽ結果が存在しませんでした。"),
                            Icon::Exclamation, title);
        return;
    }
    latestResultsLoop();
}

void MainWindow::mailChain()
{
    m_ctx.StatusFlag = 0;
    open(QStringLiteral("mailhistory"));
    if (m_ctx.StatusFlag != 1)
        open(QStringLiteral("mailsel"));
}

void MainWindow::infoChain()
{
    m_ctx.StatusFlag = 0;
    open(QStringLiteral("syshistory"));
    if (m_ctx.StatusFlag != 1)
        open(QStringLiteral("syssel"));
}

void MainWindow::mailCompose()
{
    m_ctx.StatusFlag = 0;
    open(QStringLiteral("useridsel"));
    if (m_ctx.StatusFlag != 1)
        open(QStringLiteral("mailmake"));
}

void MainWindow::baseNoteLoop()
{
    for (;;) {
        m_ctx.ComposeMode = -1;
        m_ctx.StatusFlag = 0;
        open(QStringLiteral("FRMSET"));
        if (m_ctx.StatusFlag == 1)
            break;
        open(QStringLiteral("basemake"));
    }
    m_ctx.ComposeMode = 0;
}

void MainWindow::readingChain(const QString &flow, bool menuVariant)
{
    m_ctx.StatusFlag = 0;
    m_ctx.ComposeMode = 0;
    open(flow);
    // The reader's temporary files of the last log read; the flow removes them after every
    // log it shows, this catches the last one.
    if (m_ctx.settings.logmemorycheck == 0)
        RemoveMatching(m_ctx.settings.programDir, QStringLiteral("$*.c$#"));
    if (menuVariant)
        RemoveMatching(m_ctx.settings.programDir, QStringLiteral("$*.$$$"));
}

void MainWindow::logFileChain()
{
    QDir::setCurrent(m_ctx.settings.logDir);
    m_ctx.StatusFlag = 0;
    m_ctx.ComposeMode = 0;
    open(QStringLiteral("ShowLogFile"));
}

void MainWindow::connectChain()
{
    m_ctx.StatusFlag = 0;
    open(QStringLiteral("junkaicmnt"));
    latestResultsLoop();
}

void MainWindow::productInfo()
{
    m_ctx.prompter.tell(ProductInfoText(m_ctx), Icon::Information, QStringLiteral("NUVからの報告"));
}

void MainWindow::refreshCount()
{
    m_lblcount->setText(UnsentCountText(m_ctx));
}

void MainWindow::placeWindow()
{
    ApplyWindowPlacement(m_ctx, this);
}

bool MainWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        refreshCount();
    return QMainWindow::event(e);
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    if (!m_closing) {
        m_closing = true;
        RunGuarded(m_ctx, [this] { ShutdownProgram(m_ctx, pos()); });
    }
    e->accept();
    QApplication::quit();
}

} // namespace nuv

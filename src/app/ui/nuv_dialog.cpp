#include "app/ui/nuv_dialog.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>

#include "app/app_context.h"
#include "app/number_text.h"
#include "app/window_placement.h"

namespace nuv
{

namespace
{

std::function<void(int)> &EndHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

bool &Ending()
{
    static bool ending = false;
    return ending;
}

QString JapaneseFallbackFamily()
{
    const QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
    for (const char *preferred : {"Noto Sans CJK JP", "Noto Sans JP", "IPAGothic", "TakaoGothic",
                                  "MS UI Gothic", "MS Gothic"}) {
        if (families.contains(QLatin1String(preferred)))
            return QLatin1String(preferred);
    }
    return families.isEmpty() ? QString() : families.first();
}

constexpr char kOwnFont[] = "nuvOwnFont";

// The widgets that show the user's text: lists, tables and trees, text and number boxes,
// drop-downs.
bool ShowsUserText(const QWidget *w)
{
    return qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

} // namespace

QFont SettingsFont(const AppSettings &settings)
{
    QFont font = QApplication::font();
    const QString family = settings.fonttype.trimmed();
    if (!family.isEmpty() && family.compare(QLatin1String("system"), Qt::CaseInsensitive) != 0) {
        if (QFontDatabase::hasFamily(family))
            font.setFamily(family);
        else if (const QString fb = JapaneseFallbackFamily(); !fb.isEmpty())
            font.setFamilies({fb});
    }
    const double size = LeadingNumber(settings.fontsize);
    // The size is in points; a value no one could read is kept within bounds.
    if (size > 0)
        font.setPointSizeF(std::clamp(size, 6.0, 64.0));
    return font;
}

QFont ChromeFont(const AppSettings &settings)
{
    QFont font = QApplication::font();
    // At most half as large again: the forms were laid out for labels of the desktop's size,
    // and with larger ones the busier of them would no longer fit a 1024x768 screen.
    const double size = std::min(SettingsFont(settings).pointSizeF(), 1.5 * font.pointSizeF());
    if (size > font.pointSizeF())
        font.setPointSizeF(size);
    return font;
}

void ApplyWindowPlacement(AppContext &ctx, QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const bool normal = !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    if (ctx.settings.centerscreen == QLatin1String("on") && !normal)
        return;
    QPoint p = PlacedTopLeft(ctx.settings, window->frameGeometry().size(), area, normal);
    // A remembered position from a larger screen must not put the window out of reach.
    p.setX(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() - 80)));
    p.setY(std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() - 80)));
    window->move(p);
}

void StoreWindowPlacement(AppContext &ctx, QWidget *window)
{
    StorePlacement(ctx.settings, window->pos());
}

void SetProgramEndHandler(std::function<void(int)> handler)
{
    EndHandler() = std::move(handler);
}

void HandleProgramEnd(int status)
{
    if (EndHandler()) {
        EndHandler()(status);
        return;
    }
    Ending() = true;
    QApplication::closeAllWindows();
    std::exit(status);
}

bool ProgramEnding()
{
    return Ending();
}

void RunGuarded(AppContext &ctx, const std::function<void()> &action)
{
    try {
        action();
    } catch (const ProgramEnd &end) {
        ctx.forms().closeHelp();
        HandleProgramEnd(end.status);
    }
}

NuvDialog::NuvDialog(AppContext &ctx, QWidget *parent, Form form, const QString &caption,
                     int helpContext)
    : QDialog(parent), m_ctx(ctx), m_helpContext(helpContext)
{
    setObjectName(FormName(form));
    setWindowTitle(caption);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Set before the dialog makes its controls, so that every size it works out from its font
    // is worked out at the size shown.
    if (const QFont chrome = ChromeFont(ctx.settings); chrome != QApplication::font())
        setFont(chrome);
    // F1 opens the dialog's own topic wherever the focus is, as its help button does.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &NuvDialog::showHelp);
}

QPushButton *NuvDialog::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

void NuvDialog::keepOwnFont(QWidget *widget)
{
    widget->setProperty(kOwnFont, true);
}

QPushButton *NuvDialog::makeButton(const ButtonDef &def)
{
    // Every dialog's help button says the same.
    const QString caption =
        def.caption.isEmpty() && def.role == Role::Help ? QStringLiteral("説明(&H)") : def.caption;
    auto *b = new QPushButton(caption, this);
    b->setObjectName(def.objectName);
    // Room on either side of a long caption, which the style would let touch the frame.
    b->setMinimumWidth(b->sizeHint().width() +
                       b->fontMetrics().horizontalAdvance(QLatin1Char('x')));
    // Enter presses the default button only, never the one that happens to have the focus.
    b->setAutoDefault(false);
    b->setDefault(def.isDefault);
    switch (def.role) {
    case Role::Help:
        connect(b, &QPushButton::clicked, this, &NuvDialog::showHelp);
        break;
    case Role::Action:
        if (def.handler)
            connectGuarded(b, &QPushButton::clicked, def.handler);
        break;
    case Role::Accept:
    case Role::Reject: {
        const bool accepting = def.role == Role::Accept;
        // The dialog closes only when the handler has not ended the program.
        connectGuarded(b, &QPushButton::clicked, [this, accepting, handler = def.handler] {
            if (handler)
                handler();
            if (accepting)
                accept();
            else
                reject();
        });
        break;
    }
    }
    return b;
}

QBoxLayout *NuvDialog::buttonRow(const QList<ButtonDef> &defs, Qt::Orientation orientation)
{
    const bool across = orientation == Qt::Horizontal;
    auto *row = new QBoxLayout(across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (across)
        row->addStretch(1);
    for (const ButtonDef &def : defs)
        row->addWidget(makeButton(def));
    if (!across)
        row->addStretch(1);
    return row;
}

QFontMetrics NuvDialog::settingsFontMetrics() const
{
    return QFontMetrics(SettingsFont(m_ctx.settings));
}

void NuvDialog::applySettingsFont()
{
    const QFont font = SettingsFont(m_ctx.settings);
    const QList<QWidget *> all = findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!ShowsUserText(w) || w->property(kOwnFont).toBool())
            continue;
        // A text box inside a drop-down, a number box or a list takes the font from it (or keeps
        // its own with it).
        bool inner = false;
        for (QWidget *up = w->parentWidget(); up && up != this; up = up->parentWidget()) {
            if (ShowsUserText(up) || up->property(kOwnFont).toBool()) {
                inner = true;
                break;
            }
        }
        if (!inner)
            w->setFont(font);
    }
}

void NuvDialog::showHelp()
{
    m_ctx.forms().showHelp(m_ctx, m_helpContext);
}

void NuvDialog::setVisible(bool visible)
{
    // Sized and placed before the window is first made: a window moved before it exists opens
    // with its frame at that point, as the program's own choice. Placed later, a window manager
    // would first put it where it likes (openbox centres it), or the inside of the window would
    // go to the point and the title bar off the screen.
    if (visible && !m_placed) {
        m_placed = true;
        applySettingsFont();
        fitToScreen();
        ApplyWindowPlacement(m_ctx, this);
    }
    QDialog::setVisible(visible);
}

void NuvDialog::fitToScreen()
{
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize room = shown ? shown->availableGeometry().size() - QSize(16, 48) : QSize();
    // A form too busy to fit the screen with grown labels keeps the desktop's size for them
    // (its lists and boxes keep the settings font).
    if (layout() && room.isValid() && font() != QApplication::font()) {
        const QSize least = layout()->totalMinimumSize();
        if (least.width() > room.width() || least.height() > room.height()) {
            setFont(QApplication::font());
            layout()->invalidate();
            layout()->activate();
        }
    }
    adjustSize();
    // adjustSize() stops at two thirds of the screen. At the desktop's font size the windows
    // were laid out within that; at a large font it cuts lists while the screen has room, so
    // there the window takes what its layout asks, up to the screen less a frame and title bar.
    if (!shown || !layout() ||
        SettingsFont(m_ctx.settings).pointSizeF() <= 1.25 * QApplication::font().pointSizeF())
        return;
    const QSize wanted = layout()->totalSizeHint().expandedTo(size()).boundedTo(room);
    if (wanted != size())
        resize(wanted);
}

void NuvDialog::done(int result)
{
    if (m_storePosition && isVisible())
        StoreWindowPlacement(m_ctx, this);
    QDialog::done(result);
}

} // namespace nuv

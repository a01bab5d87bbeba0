#include "app/ui/nuv_dialog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "app/app_context.h"
#include "app/helpers.h"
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
        font.setPointSizeF(std::clamp(size, 6.0, 48.0));
    return font;
}

void ApplySettingsFont(const AppSettings &settings, std::initializer_list<QWidget *> widgets)
{
    const QFont f = SettingsFont(settings);
    for (QWidget *w : widgets) {
        if (w)
            w->setFont(f);
    }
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
    QApplication::closeAllWindows();
    std::exit(status);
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

NuvDialog::NuvDialog(AppContext &ctx, QWidget *parent, const QString &formName,
                     const QString &caption, int helpContext)
    : QDialog(parent), m_ctx(ctx), m_helpContext(helpContext)
{
    setObjectName(formName);
    setWindowTitle(caption);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

QPushButton *NuvDialog::makeButton(const QString &objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

QPushButton *NuvDialog::makeHelpButton(const QString &objectName)
{
    QPushButton *b = makeButton(objectName, QStringLiteral("説明(&H)"));
    connect(b, &QPushButton::clicked, this, &NuvDialog::showHelp);
    return b;
}

void NuvDialog::showHelp()
{
    m_ctx.forms().showHelp(m_ctx, m_helpContext);
}

void NuvDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        adjustSize();
        ApplyWindowPlacement(m_ctx, this);
    }
}

void NuvDialog::done(int result)
{
    if (m_storePosition && isVisible())
        StoreWindowPlacement(m_ctx, this);
    QDialog::done(result);
}

} // namespace nuv

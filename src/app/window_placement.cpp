/*
 * Converts between a window's top left in pixels and the twip texts kept in ileft= and itop=.
 */
#include "app/window_placement.h"

#include "app/app_settings.h"
#include "app/number_text.h"

namespace nuv
{

QString PlacementNumberText(qint64 value)
{
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + NumText(value);
}

QPoint PlacedTopLeft(const AppSettings &settings, QSize windowSize, QRect screen, bool normalState)
{
    if (settings.centerscreen == QLatin1String("on")) {
        // When centring, a window not in its normal state gets (0,0).
        if (!normalState)
            return {};
        return {screen.left() + (screen.width() - windowSize.width()) / 2,
                screen.top() + (screen.height() - windowSize.height()) / 2};
    }
    // The division drops any remainder toward zero: 100 twips give 6 pixels.
    const qint64 left = LeadingWhole(settings.ileft) / kTwipsPerPixel;
    const qint64 top = LeadingWhole(settings.itop) / kTwipsPerPixel;
    return {static_cast<int>(left), static_cast<int>(top)};
}

void StorePlacement(AppSettings &settings, QPoint topLeft)
{
    // The product is taken in qint64 so that a large coordinate cannot overflow int; 10 pixels are
    // stored as 150 twips.
    settings.ileft = PlacementNumberText(qint64(topLeft.x()) * kTwipsPerPixel);
    settings.itop = PlacementNumberText(qint64(topLeft.y()) * kTwipsPerPixel);
}

} // namespace nuv

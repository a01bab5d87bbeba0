#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace nuv
{

struct AppSettings;

// Every window of the program shares one remembered position, kept in the settings as itop=
// and ileft= in twips. A screen pixel counts as 15 twips (96 dots per inch).
constexpr int kTwipsPerPixel = 15;

// A number as the position keys hold it: one leading sign position, a blank for values of 0
// and above ("  0" is never written: 0 gives " 0", -15 gives "-15").
QString PlacementNumberText(qint64 value);

// Where a window opens: centred on the screen's available area when centerscreen is "on" and the
// window is in its normal state; otherwise at the stored top and left (pixels).
QPoint PlacedTopLeft(const AppSettings &settings, QSize windowSize, QRect screen, bool normalState);

// Stores a window's top left (pixels) into itop= and ileft=.
void StorePlacement(AppSettings &settings, QPoint topLeft);

} // namespace nuv

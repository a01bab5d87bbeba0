/*
 * Draws the toolbar and window pictures with QPainter paths, in logical coordinates where the
 * picture spans 0 to size on each side. ToolbarPicture makes a transparent pixmap and picks one
 * drawing function by index. Each drawing function places its shapes as fractions of the side s,
 * so one routine serves every size. Page, the folded sheet, is shared by the unread, latest, past
 * and search pictures.
 */
#include "desktop/ui/toolbar_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace nuv
{

namespace
{

// The outline colour shared by pages, the book, the clock, the envelope, the lenses and the thread
// bubbles.
const QColor kInk(40, 40, 48);

// Draws a sheet whose top right corner is folded down. With lines set, it also draws grey text
// rules that start at 35% of the height and step 15% of it, stopping 3 px above the bottom.
void Page(QPainter &p, QRectF r, QColor paper, bool lines = true)
{
    QPainterPath path;
    // The fold is 28% of the width, cut at 45 degrees. For a width of 14 the fold is about 3.9 on
    // each leg.
    const qreal fold = r.width() * 0.28;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(paper);
    p.drawPath(path);
    // These two lines mark the fold's crease inside the cut corner.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    if (lines) {
        p.setPen(QPen(QColor(120, 130, 150), 1.0));
        for (qreal y = r.top() + r.height() * 0.35; y < r.bottom() - 3; y += r.height() * 0.15)
            p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}

// The shapes are a closed handset path and three concentric arcs for the waves.
void DrawPatrol(QPainter &p, qreal s)
{
    // A telephone handset with signal waves: connect to the service.
    QPainterPath handset;
    handset.moveTo(s * 0.16, s * 0.30);
    handset.cubicTo(s * 0.10, s * 0.55, s * 0.30, s * 0.86, s * 0.62, s * 0.88);
    handset.lineTo(s * 0.70, s * 0.74);
    handset.lineTo(s * 0.55, s * 0.64);
    handset.lineTo(s * 0.47, s * 0.71);
    handset.cubicTo(s * 0.38, s * 0.66, s * 0.30, s * 0.55, s * 0.28, s * 0.46);
    handset.lineTo(s * 0.36, s * 0.39);
    handset.lineTo(s * 0.28, s * 0.22);
    handset.closeSubpath();
    p.setPen(QPen(QColor(20, 80, 30), 1.2));
    p.setBrush(QColor(46, 160, 67));
    p.drawPath(handset);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(220, 120, 20), s * 0.07, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        // The radii are 0.14, 0.25 and 0.36 of s. At s = 24 that gives 3.36, 6 and 8.64, all
        // centred at (0.62s, 0.36s).
        const qreal r = s * (0.14 + 0.11 * i);
        // Qt angles are in sixteenths of a degree. Each arc starts 10 degrees below the right-hand
        // horizontal and sweeps 100 degrees anticlockwise, to just past the top.
        p.drawArc(QRectF(s * 0.62 - r, s * 0.36 - r, 2 * r, 2 * r), -10 * 16, 100 * 16);
    }
}

void DrawLibrary(QPainter &p, qreal s)
{
    // A book with a download arrow.
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(180, 60, 50));
    p.drawRoundedRect(QRectF(s * 0.10, s * 0.12, s * 0.50, s * 0.70), 2, 2);
    p.setBrush(QColor(250, 245, 230));
    // The cream strip near the book's foot stands for the page edges.
    p.drawRect(QRectF(s * 0.16, s * 0.70, s * 0.44, s * 0.10));
    p.setPen(QPen(QColor(250, 220, 150), 1.2));
    p.drawLine(QPointF(s * 0.22, s * 0.28), QPointF(s * 0.50, s * 0.28));
    p.drawLine(QPointF(s * 0.22, s * 0.38), QPointF(s * 0.44, s * 0.38));
    QPainterPath arrow;
    arrow.moveTo(s * 0.68, s * 0.30);
    arrow.lineTo(s * 0.84, s * 0.30);
    arrow.lineTo(s * 0.84, s * 0.58);
    arrow.lineTo(s * 0.95, s * 0.58);
    arrow.lineTo(s * 0.76, s * 0.88);
    arrow.lineTo(s * 0.57, s * 0.58);
    arrow.lineTo(s * 0.68, s * 0.58);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(20, 60, 140), 1.0));
    p.setBrush(QColor(50, 120, 220));
    p.drawPath(arrow);
}

// Builds a five-pointed star from ten corners 36 degrees apart. Even corners lie on radius r and
// odd ones on 0.45 r. The first corner is at -90 degrees, which is straight up because y grows
// downward.
void DrawStar(QPainter &p, QPointF c, qreal r, QColor fill)
{
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal rr = (i % 2) ? r * 0.45 : r;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(150, 60, 0), 1.0));
    p.setBrush(fill);
    p.drawPath(star);
}

void DrawUnread(QPainter &p, qreal s)
{
    // The star is centred on the page's right edge near its foot, so it overlaps the corner of the
    // sheet.
    Page(p, QRectF(s * 0.12, s * 0.08, s * 0.58, s * 0.80), Qt::white);
    DrawStar(p, QPointF(s * 0.70, s * 0.68), s * 0.26, QColor(255, 200, 30));
}

void DrawLatest(QPainter &p, qreal s)
{
    Page(p, QRectF(s * 0.10, s * 0.08, s * 0.58, s * 0.80), QColor(235, 245, 255));
    const QPointF c(s * 0.68, s * 0.66);
    const qreal r = s * 0.24;
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(255, 255, 240));
    p.drawEllipse(c, r, r);
    // The hands are red and round-capped: one points up 0.7 r and one points right 0.55 r.
    p.setPen(QPen(QColor(200, 40, 40), s * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, QPointF(c.x(), c.y() - r * 0.7));
    p.drawLine(c, QPointF(c.x() + r * 0.55, c.y()));
}

void DrawPast(QPainter &p, qreal s)
{
    // The pages are drawn back to front, each 0.10s further right and 0.08s lower. The front one
    // is lightest and is the only one given text rules (i == 2).
    const QColor aged[3] = {QColor(215, 195, 150), QColor(230, 212, 170), QColor(245, 232, 200)};
    for (int i = 0; i < 3; ++i)
        Page(p, QRectF(s * (0.08 + 0.10 * i), s * (0.06 + 0.08 * i), s * 0.56, s * 0.74), aged[i],
             i == 2);
}

void DrawMail(QPainter &p, qreal s)
{
    const QRectF r(s * 0.08, s * 0.22, s * 0.84, s * 0.56);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(255, 250, 235));
    p.drawRect(r);
    p.setBrush(QColor(240, 225, 190));
    QPainterPath flap;
    flap.moveTo(r.topLeft());
    // The flap's point reaches 58% of the envelope's height. The red seal just above it sits at
    // 55%.
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.58);
    flap.lineTo(r.topRight());
    flap.closeSubpath();
    p.drawPath(flap);
    p.setBrush(QColor(200, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.55), s * 0.06, s * 0.06);
}

void DrawFile(QPainter &p, qreal s)
{
    p.setPen(QPen(QColor(140, 100, 20), 1.2));
    p.setBrush(QColor(240, 190, 60));
    QPainterPath folder;
    // The outline rises at 0.32s to form the tab, then runs along the folder's top at 0.28s.
    folder.moveTo(s * 0.06, s * 0.20);
    folder.lineTo(s * 0.32, s * 0.20);
    folder.lineTo(s * 0.38, s * 0.28);
    folder.lineTo(s * 0.80, s * 0.28);
    folder.lineTo(s * 0.80, s * 0.80);
    folder.lineTo(s * 0.06, s * 0.80);
    folder.closeSubpath();
    p.drawPath(folder);
    const QPointF c(s * 0.60, s * 0.58);
    const qreal r = s * 0.17;
    p.setPen(QPen(kInk, s * 0.06));
    // The lens fill has alpha 220, so the folder shows faintly through it.
    p.setBrush(QColor(200, 230, 255, 220));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(kInk, s * 0.09, Qt::SolidLine, Qt::RoundCap));
    // The handle starts 0.75 r right and down from the centre, about 1.06 r away, just outside the
    // rim. It ends at (0.92s, 0.92s).
    p.drawLine(QPointF(c.x() + r * 0.75, c.y() + r * 0.75), QPointF(s * 0.92, s * 0.92));
}

// A page of lines under a large magnifier: searching the logs.
void DrawSearch(QPainter &p, qreal s)
{
    Page(p, QRectF(s * 0.08, s * 0.06, s * 0.56, s * 0.74), QColor(255, 255, 250));
    const QPointF c(s * 0.56, s * 0.54);
    const qreal r = s * 0.22;
    p.setPen(QPen(kInk, s * 0.07));
    p.setBrush(QColor(255, 240, 150, 200));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(kInk, s * 0.11, Qt::SolidLine, Qt::RoundCap));
    // At 0.72 r on each axis the handle starts about 1.02 r from the centre, on the lens rim.
    p.drawLine(QPointF(c.x() + r * 0.72, c.y() + r * 0.72), QPointF(s * 0.93, s * 0.93));
}

// Three messages of a thread, each indented under the one it answers: reading by threads.
void DrawThreads(QPainter &p, qreal s)
{
    const QColor bubbles[3] = {QColor(255, 255, 250), QColor(225, 240, 255), QColor(255, 236, 210)};
    for (int i = 0; i < 3; ++i) {
        // Bubbles step 0.29s down and are 0.24s tall, which leaves a gap of 0.05s between them.
        const QRectF r(s * (0.08 + 0.14 * i), s * (0.08 + 0.29 * i), s * 0.62, s * 0.24);
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(bubbles[i]);
        p.drawRoundedRect(r, s * 0.05, s * 0.05);
        p.setPen(QPen(QColor(120, 130, 150), 1.0));
        p.drawLine(QPointF(r.left() + s * 0.06, r.center().y()),
                   QPointF(r.right() - s * 0.08, r.center().y()));
        if (i > 0) {
            p.setPen(QPen(kInk, 1.0));
            // The connector starts 0.05s above this bubble's top, at the previous bubble's bottom.
            // It sits 0.07s inside the previous bubble's left edge, then turns right into this
            // bubble's middle.
            p.drawLine(QPointF(r.left() - s * 0.07, r.top() - s * 0.05),
                       QPointF(r.left() - s * 0.07, r.center().y()));
            p.drawLine(QPointF(r.left() - s * 0.07, r.center().y()),
                       QPointF(r.left(), r.center().y()));
        }
    }
    // The unread mark of the newest.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 60, 40));
    // The dot at (0.86s, 0.78s) falls inside the third bubble, which spans 0.36s to 0.98s across
    // and 0.66s to 0.90s down.
    p.drawEllipse(QPointF(s * 0.86, s * 0.78), s * 0.07, s * 0.07);
}

} // namespace

QPixmap ToolbarPicture(int index, int size, qreal dpr)
{
    // The pixmap holds size times dpr device pixels. Setting the device pixel ratio lets the
    // painter draw in logical units of 0 to size.
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    switch (index) {
    case 1:
        DrawPatrol(p, s);
        break;
    case 2:
        DrawLibrary(p, s);
        break;
    case 3:
        DrawUnread(p, s);
        break;
    case 4:
        DrawLatest(p, s);
        break;
    case 5:
        DrawPast(p, s);
        break;
    case 6:
        DrawMail(p, s);
        break;
    case 8:
        DrawSearch(p, s);
        break;
    case 9:
        DrawThreads(p, s);
        break;
    // Index 7, and any index not listed, draws the folder with a magnifier.
    default:
        DrawFile(p, s);
        break;
    }
    return pm;
}

QPixmap ProgramIconPicture(int size)
{
    // This picture has no device pixel ratio, so it is size by size device pixels.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 170));
    // The disc is inset by one pixel on each side.
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QFont f;
    f.setBold(true);
    // The letter's pixel size is 60% of size, by integer division: 32 gives 19.
    f.setPixelSize(size * 6 / 10);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("N"));
    return pm;
}

} // namespace nuv

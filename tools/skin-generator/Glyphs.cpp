/*
 * Builds the table of named icon drawings that the skin images are made from. Each entry is a
 * function that draws in a 24 x 24 grid with the ink it is given, built from the small helpers
 * here: stroke() and fill() set up the painter, polyline() and the shape helpers make the paths.
 * glyph() and glyphNames() each build their own copy of the map on their first call and keep it.
 * Painting's drawGlyph maps the grid onto a box before it calls one of these functions.
 */
#include "Glyphs.h"

#include <QFont>
#include <QMap>
#include <QtMath>

namespace Skin {

namespace {

// Outlines path with the round-capped pen from strokePen and no brush, so even a closed path is
// never filled. The width is in grid units, so it grows with the box that drawGlyph maps the grid
// onto. The pen and brush stay set on the painter afterwards; the next stroke() or fill() call
// replaces them.
void stroke(QPainter &p, const QColor &ink, const QPainterPath &path, qreal width = 2.0)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePen(ink, width));
    p.drawPath(path);
}

// The counterpart of stroke() for solid parts: it fills with no pen, so no outline makes the shape
// larger.
void fill(QPainter &p, const QColor &color, const QPainterPath &path)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
}

// Joins the points in order: the first point starts a subpath and each later one adds a straight
// segment. closed adds the segment back to the first point. An empty list gives an empty path, and
// a single point gives a path with no visible segment.
QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF &point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    if (closed)
        path.closeSubpath();
    return path;
}

// Letters drawn with the interface font, centred on (x, y) in grid units.
void letters(QPainter &p, const QColor &ink, const QString &text, qreal x, qreal y, qreal size)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    // The text is laid out at a fixed 100-pixel size and scaled afterwards, so the size argument
    // only feeds the transform and never changes the layout.
    font.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    // size is the target in grid units. For example, size 9 gives a factor of 9 / 100 * 1.35 =
    // 0.1215 on the 100-pixel outline.
    const qreal scale = size / 100.0 * 1.35;
    QTransform transform;
    transform.translate(x, y);
    transform.scale(scale, scale);
    // The transform applies these calls to points in reverse order. The outline's bounding-box
    // centre moves to the origin first, is then scaled, and is finally placed at (x, y), so the
    // text is centred on that point whatever its width.
    transform.translate(-bounds.center().x(), -bounds.center().y());
    fill(p, ink, transform.map(path));
}

// The lens is centred at (10, 10) with radius 6.5, so at 45 degrees its edge reaches about (14.6,
// 14.6). The thicker 3.0 handle starts at (15, 15), just past the ring.
void magnifier(QPainter &p, const QColor &ink)
{
    QPainterPath lens;
    lens.addEllipse(QPointF(10, 10), 6.5, 6.5);
    stroke(p, ink, lens);
    stroke(p, ink, polyline({ { 15, 15 }, { 21, 21 } }), 3.0);
}

// A filled disc with eight rays at 45-degree steps. Each ray starts 2 units past the disc's edge
// and is rays units long: with radius 4 and rays 3 it runs from 6 to 9 units from the centre. All
// rays share one path, so one stroke call draws them.
void sun(QPainter &p, const QColor &ink, QPointF centre, qreal radius, qreal rays)
{
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    fill(p, ink, disc);
    QPainterPath spokes;
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        spokes.moveTo(centre + QPointF(std::cos(a), std::sin(a)) * (radius + 2));
        spokes.lineTo(centre + QPointF(std::cos(a), std::sin(a)) * (radius + 2 + rays));
    }
    stroke(p, ink, spokes, 1.6);
}

void folder(QPainter &p, const QColor &ink)
{
    stroke(p, ink, polyline({ { 3, 6 }, { 9, 6 }, { 11, 8 }, { 21, 8 }, { 21, 19 }, { 3, 19 } }, true), 1.8);
}

// A filled triangle pointing right. Its flat side is at x, spanning h centred on cy, and its point
// is at x + w. triangleLeft mirrors it, with the point at x and the flat side at x + w.
void triangleRight(QPainter &p, const QColor &ink, qreal x, qreal cy, qreal w, qreal h)
{
    fill(p, ink, polyline({ { x, cy - h / 2 }, { x + w, cy }, { x, cy + h / 2 } }, true));
}

void triangleLeft(QPainter &p, const QColor &ink, qreal x, qreal cy, qreal w, qreal h)
{
    fill(p, ink, polyline({ { x + w, cy - h / 2 }, { x, cy }, { x + w, cy + h / 2 } }, true));
}

// back is the unit vector opposite angle, and side is back turned by 90 degrees. The head is a
// triangle from tip to a base size units behind it, reaching 0.55 * size to each side. For ARROW,
// angle -pi/4 and size 8 from tip (20, 4) put the base centre at about (14.3, 9.7), on the shaft's
// line x + y = 24, so the shaft's end at (16, 8) is hidden under the head.
void arrowHead(QPainter &p, const QColor &ink, QPointF tip, qreal angle, qreal size)
{
    const QPointF back(std::cos(angle + M_PI), std::sin(angle + M_PI));
    const QPointF side(-back.y(), back.x());
    fill(p, ink, polyline({ tip, tip + back * size + side * size * 0.55, tip + back * size - side * size * 0.55 }, true));
}

// A ring of radius 8.5 in ink and a dot of radius 5.5 in dotColor, both centred in the grid. The
// dot has its own colour so that RECORD and RECORD_ON differ only in it.
void recordDot(QPainter &p, const QColor &ink, const QColor &dotColor)
{
    QPainterPath ring;
    ring.addEllipse(QPointF(12, 12), 8.5, 8.5);
    stroke(p, ink, ring, 1.6);
    QPainterPath dot;
    dot.addEllipse(QPointF(12, 12), 5.5, 5.5);
    fill(p, dotColor, dot);
}

// Maps each glyph name to its drawing function. Every function draws in 24 x 24 grid units with
// the ink it is given. FILL, PRINT and DOCUMENT_CAMERA also paint some parts in fixed theme
// colours that do not follow the ink.
QMap<QString, Glyph> buildGlyphs()
{
    QMap<QString, Glyph> g;

    g[QStringLiteral("LINE")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 5, 19 }, { 19, 5 } }));
        QPainterPath ends;
        ends.addEllipse(QPointF(5, 19), 2, 2);
        ends.addEllipse(QPointF(19, 5), 2, 2);
        fill(p, ink, ends);
    };
    g[QStringLiteral("RECTANGLE")] = [](QPainter &p, const QColor &ink) {
        QPainterPath r;
        r.addRect(QRectF(4, 6, 16, 12));
        stroke(p, ink, r);
    };
    g[QStringLiteral("FREEHAND")] = [](QPainter &p, const QColor &ink) {
        QPainterPath wave;
        wave.moveTo(3, 15);
        wave.cubicTo(6, 5, 9, 5, 10.5, 12);
        wave.cubicTo(12, 19, 15, 19, 17, 11);
        wave.cubicTo(18, 7, 20, 7, 21, 9);
        stroke(p, ink, wave);
        // the pencil's tip
        fill(p, ink, polyline({ { 18, 18 }, { 21.5, 21.5 }, { 16.5, 21 } }, true));
    };
    g[QStringLiteral("CIRCLE")] = [](QPainter &p, const QColor &ink) {
        QPainterPath c;
        c.addEllipse(QPointF(12, 12), 8, 8);
        stroke(p, ink, c);
    };
    g[QStringLiteral("ARROW")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 5, 19 }, { 16, 8 } }));
        arrowHead(p, ink, QPointF(20, 4), -M_PI / 4, 8);
    };
    g[QStringLiteral("TRIANGLE")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 12, 4 }, { 20.5, 19 }, { 3.5, 19 } }, true));
    };
    g[QStringLiteral("ERASE")] = [](QPainter &p, const QColor &ink) {
        // save() and restore() limit the translate and rotate to the eraser itself, so the ground
        // line drawn after restore() stays level in plain grid units.
        p.save();
        p.translate(12, 11);
        p.rotate(-40);
        QPainterPath body;
        // Both rectangles are in the rotated frame centred on (12, 11). The filled tip is the left
        // 6 units of the 16-unit body.
        body.addRoundedRect(QRectF(-8, -4.5, 16, 9), 1.5, 1.5);
        stroke(p, ink, body, 1.8);
        QPainterPath tip;
        tip.addRoundedRect(QRectF(-8, -4.5, 6, 9), 1.5, 1.5);
        fill(p, ink, tip);
        p.restore();
        stroke(p, ink, polyline({ { 9, 20.5 }, { 21, 20.5 } }), 1.6);
    };
    g[QStringLiteral("TEXT")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 5, 7 }, { 5, 4.5 }, { 19, 4.5 }, { 19, 7 } }), 2.2);
        stroke(p, ink, polyline({ { 12, 4.5 }, { 12, 19.5 } }), 2.6);
        stroke(p, ink, polyline({ { 8.5, 19.5 }, { 15.5, 19.5 } }), 2.2);
    };
    g[QStringLiteral("ERASE_ALL")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 4, 6.5 }, { 20, 6.5 } }));
        stroke(p, ink, polyline({ { 9.5, 6.5 }, { 9.5, 4 }, { 14.5, 4 }, { 14.5, 6.5 } }), 1.6);
        stroke(p, ink, polyline({ { 6, 6.5 }, { 7.3, 20 }, { 16.7, 20 }, { 18, 6.5 } }), 1.8);
        stroke(p, ink, polyline({ { 10, 10 }, { 10, 17 } }), 1.4);
        stroke(p, ink, polyline({ { 14, 10 }, { 14, 17 } }), 1.4);
    };
    g[QStringLiteral("COPY")] = [](QPainter &p, const QColor &ink) {
        // crop marks around a dashed selection
        stroke(p, ink, polyline({ { 7, 2.5 }, { 7, 17 }, { 21.5, 17 } }));
        stroke(p, ink, polyline({ { 2.5, 7 }, { 17, 7 }, { 17, 21.5 } }));
    };
    g[QStringLiteral("HAND")] = [](QPainter &p, const QColor &ink) {
        QPainterPath hand;
        hand.addRoundedRect(QRectF(6.2, 5.5, 2.8, 9), 1.4, 1.4);
        hand.addRoundedRect(QRectF(9.4, 3.2, 2.8, 10), 1.4, 1.4);
        hand.addRoundedRect(QRectF(12.6, 3.8, 2.8, 10), 1.4, 1.4);
        hand.addRoundedRect(QRectF(15.8, 6, 2.8, 8.5), 1.4, 1.4);
        hand.addRoundedRect(QRectF(6.2, 11, 12.4, 9.5), 4, 4);
        QPainterPath thumb;
        thumb.addRoundedRect(QRectF(-1.4, -5, 2.8, 8), 1.4, 1.4);
        QTransform t;
        t.translate(5.5, 15);
        t.rotate(-40);
        // The thumb is built upright around its own origin, turned -40 degrees and moved to (5.5,
        // 15). united() merges it with the palm and fingers into one path before the single fill.
        hand = hand.united(t.map(thumb));
        fill(p, ink, hand);
    };
    g[QStringLiteral("FILL")] = [](QPainter &p, const QColor &ink) {
        // The bucket is turned 45 degrees about (10.5, 12.5), and the filled lower half of its
        // square, the paint, turns with it. The drop is drawn after restore(), so it is not
        // turned, and it is always accentLight whatever the ink.
        p.save();
        p.translate(10.5, 12.5);
        p.rotate(-45);
        QPainterPath bucket;
        bucket.addRoundedRect(QRectF(-5.5, -5.5, 11, 11), 1.5, 1.5);
        stroke(p, ink, bucket, 1.8);
        QPainterPath paint;
        paint.addRect(QRectF(-5.5, 0, 11, 5.5));
        fill(p, ink, paint);
        p.restore();
        QPainterPath drop;
        drop.moveTo(19.5, 13);
        drop.cubicTo(21.8, 16.5, 21.8, 19.5, 19.5, 19.5);
        drop.cubicTo(17.2, 19.5, 17.2, 16.5, 19.5, 13);
        fill(p, Colors::accentLight, drop);
    };
    g[QStringLiteral("ZOOM_IN")] = [](QPainter &p, const QColor &ink) {
        magnifier(p, ink);
        stroke(p, ink, polyline({ { 7, 10 }, { 13, 10 } }), 1.8);
        stroke(p, ink, polyline({ { 10, 7 }, { 10, 13 } }), 1.8);
    };
    g[QStringLiteral("ZOOM_OUT")] = [](QPainter &p, const QColor &ink) {
        magnifier(p, ink);
        stroke(p, ink, polyline({ { 7, 10 }, { 13, 10 } }), 1.8);
    };
    g[QStringLiteral("ZOOM_RESET")] = [](QPainter &p, const QColor &ink) {
        // fit to the screen: four corners and a frame
        stroke(p, ink, polyline({ { 3, 8 }, { 3, 3 }, { 8, 3 } }));
        stroke(p, ink, polyline({ { 16, 3 }, { 21, 3 }, { 21, 8 } }));
        stroke(p, ink, polyline({ { 21, 16 }, { 21, 21 }, { 16, 21 } }));
        stroke(p, ink, polyline({ { 8, 21 }, { 3, 21 }, { 3, 16 } }));
        QPainterPath frame;
        frame.addRect(QRectF(7.5, 8.5, 9, 7));
        stroke(p, ink, frame, 1.5);
    };
    g[QStringLiteral("AUTOFOCUS")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 3, 7 }, { 3, 3 }, { 7, 3 } }), 1.8);
        stroke(p, ink, polyline({ { 17, 3 }, { 21, 3 }, { 21, 7 } }), 1.8);
        stroke(p, ink, polyline({ { 21, 17 }, { 21, 21 }, { 17, 21 } }), 1.8);
        stroke(p, ink, polyline({ { 7, 21 }, { 3, 21 }, { 3, 17 } }), 1.8);
        letters(p, ink, QStringLiteral("AF"), 12, 12, 9);
    };
    g[QStringLiteral("BRIGHTNESS_REDUCE")] = [](QPainter &p, const QColor &ink) {
        sun(p, ink, QPointF(10, 10), 2.8, 2.2);
        stroke(p, ink, polyline({ { 15, 20 }, { 21, 20 } }), 2.2);
    };
    g[QStringLiteral("BRIGHTNESS_INCREASE")] = [](QPainter &p, const QColor &ink) {
        sun(p, ink, QPointF(10, 10), 4, 3);
        stroke(p, ink, polyline({ { 15, 20 }, { 21, 20 } }), 2.2);
        stroke(p, ink, polyline({ { 18, 17 }, { 18, 23 } }), 2.2);
    };
    g[QStringLiteral("ROTATE")] = [](QPainter &p, const QColor &ink) {
        QPainterPath arc;
        // arcMoveTo puts the pen on the circle at 80 degrees without drawing a line to it. arcTo
        // then sweeps 280 degrees counter-clockwise and ends at 0 degrees. This leaves a gap at
        // the upper right, where the arrow head sits pointing right.
        arc.arcMoveTo(QRectF(4, 4, 16, 16), 80);
        arc.arcTo(QRectF(4, 4, 16, 16), 80, 280);
        stroke(p, ink, arc);
        arrowHead(p, ink, QPointF(16.5, 3.6), 0.15, 5.5);
    };
    // Mirror: a solid and a hollow half mirrored across a dashed axis; flip
    // the same turned on its side.
    const auto reflection = [](QPainter &p, const QColor &ink, bool leftRight) {
        p.save();
        if (!leftRight) {
            p.translate(12, 12);
            p.rotate(90);
            p.translate(-12, -12);
        }
        fill(p, ink, polyline({ { 10, 5 }, { 10, 19 }, { 3, 19 } }, true));
        stroke(p, ink, polyline({ { 14, 5 }, { 14, 19 }, { 21, 19 } }, true), 1.6);
        // The axis sets its own dashed pen directly, because stroke() would install a solid one.
        QPen dashed = strokePen(ink, 1.2);
        dashed.setDashPattern({ 1.5, 1.5 });
        p.setPen(dashed);
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        p.restore();
    };
    g[QStringLiteral("MIRROR")] = [reflection](QPainter &p, const QColor &ink) { reflection(p, ink, true); };
    g[QStringLiteral("FLIP")] = [reflection](QPainter &p, const QColor &ink) { reflection(p, ink, false); };
    g[QStringLiteral("FREEZE")] = [](QPainter &p, const QColor &ink) {
        QPainterPath flake;
        // Six arms at 60-degree steps. The first is at -90 degrees, which points up because y
        // grows downwards. Each arm runs 9 units from the centre. At 6 units a V opens outward,
        // 2.6 units to each side and 1.8 further out. All arms share one path for a single stroke.
        for (int i = 0; i < 6; ++i) {
            const qreal a = i * M_PI / 3 - M_PI / 2;
            const QPointF dir(std::cos(a), std::sin(a));
            const QPointF side(-dir.y(), dir.x());
            flake.moveTo(12, 12);
            flake.lineTo(QPointF(12, 12) + dir * 9);
            const QPointF branch = QPointF(12, 12) + dir * 6;
            flake.moveTo(branch + side * 2.6 + dir * 1.8);
            flake.lineTo(branch);
            flake.lineTo(branch - side * 2.6 + dir * 1.8);
        }
        stroke(p, ink, flake, 1.6);
    };
    // Recording: a red dot in a ring; on a pressed (red) plate the dot is the ink.
    g[QStringLiteral("RECORD")] = [](QPainter &p, const QColor &ink) { recordDot(p, ink, Colors::record); };
    g[QStringLiteral("RECORD_ON")] = [](QPainter &p, const QColor &ink) { recordDot(p, ink, ink); };
    g[QStringLiteral("CAMERA")] = [](QPainter &p, const QColor &ink) {
        QPainterPath body;
        body.addRoundedRect(QRectF(2.5, 7, 19, 13), 2.5, 2.5);
        stroke(p, ink, body, 1.8);
        stroke(p, ink, polyline({ { 8, 7 }, { 9.5, 4 }, { 14.5, 4 }, { 16, 7 } }), 1.8);
        QPainterPath lens;
        lens.addEllipse(QPointF(12, 13.5), 3.8, 3.8);
        stroke(p, ink, lens, 1.8);
    };
    g[QStringLiteral("SETTING")] = [](QPainter &p, const QColor &ink) {
        QPainterPath gear;
        const int teeth = 8;
        // Walks 32 points around the centre, 11.25 degrees apart and shifted back by 1.5 steps.
        // Points whose index mod 4 is 0 or 1 lie on radius 9.5, and the next two lie on radius 7.
        // Each group of four therefore makes one tooth, eight teeth in all.
        for (int i = 0; i < teeth * 4; ++i) {
            const qreal a = i * 2 * M_PI / (teeth * 4) - M_PI / (teeth * 4) * 1.5;
            const bool outer = (i % 4) < 2;
            const qreal r = outer ? 9.5 : 7;
            const QPointF point(12 + r * std::cos(a), 12 + r * std::sin(a));
            if (i == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
        gear.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(QPointF(12, 12), 3, 3);
        // subtracted() cuts the radius-3 hole out of the filled outline, so the plate shows
        // through the centre.
        fill(p, ink, gear.subtracted(hole));
    };
    g[QStringLiteral("PRINT")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 7, 9 }, { 7, 3 }, { 17, 3 }, { 17, 9 } }), 1.6);
        QPainterPath body;
        body.addRoundedRect(QRectF(3, 9, 18, 8.5), 2, 2);
        stroke(p, ink, body, 1.8);
        QPainterPath paper;
        paper.addRect(QRectF(7, 14, 10, 7.5));
        fill(p, ink, paper);
        QPainterPath light;
        light.addEllipse(QPointF(18, 12), 1, 1);
        fill(p, Colors::accentLight, light);
    };
    g[QStringLiteral("FILM_OPEN")] = [](QPainter &p, const QColor &ink) {
        folder(p, ink);
        triangleRight(p, ink, 10.5, 13.5, 4.5, 6);
    };
    g[QStringLiteral("PHOTO_OPEN")] = [](QPainter &p, const QColor &ink) {
        folder(p, ink);
        fill(p, ink, polyline({ { 6.5, 17 }, { 10.5, 12 }, { 13, 14.5 }, { 15, 12.5 }, { 18, 17 } }, true));
    };
    g[QStringLiteral("PLAY")] = [](QPainter &p, const QColor &ink) {
        triangleRight(p, ink, 7, 12, 12, 14);
    };
    g[QStringLiteral("PAUSE")] = [](QPainter &p, const QColor &ink) {
        QPainterPath bars;
        bars.addRoundedRect(QRectF(6, 5, 4, 14), 1, 1);
        bars.addRoundedRect(QRectF(14, 5, 4, 14), 1, 1);
        fill(p, ink, bars);
    };
    g[QStringLiteral("STOP")] = [](QPainter &p, const QColor &ink) {
        QPainterPath square;
        square.addRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
        fill(p, ink, square);
    };
    g[QStringLiteral("FAST_BACKWARD")] = [](QPainter &p, const QColor &ink) {
        triangleLeft(p, ink, 2.5, 12, 9.5, 12);
        triangleLeft(p, ink, 11.5, 12, 9.5, 12);
    };
    g[QStringLiteral("FAST_FORWARD")] = [](QPainter &p, const QColor &ink) {
        triangleRight(p, ink, 3, 12, 9.5, 12);
        triangleRight(p, ink, 12, 12, 9.5, 12);
    };
    g[QStringLiteral("VOLUME")] = [](QPainter &p, const QColor &ink) {
        fill(p, ink, polyline({ { 3, 9 }, { 7, 9 }, { 12, 4.5 }, { 12, 19.5 }, { 7, 15 }, { 3, 15 } }, true));
        QPainterPath waves;
        // Two arcs from -50 to +50 degrees, one on a small ellipse and one on a larger one, to the
        // right of the speaker. arcMoveTo starts each arc without joining it to the one before.
        waves.arcMoveTo(QRectF(10, 8, 8, 8), -50);
        waves.arcTo(QRectF(10, 8, 8, 8), -50, 100);
        waves.arcMoveTo(QRectF(8, 4.5, 14, 15), -50);
        waves.arcTo(QRectF(8, 4.5, 14, 15), -50, 100);
        stroke(p, ink, waves, 1.7);
    };
    g[QStringLiteral("PREVIOUS")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 15, 4.5 }, { 7.5, 12 }, { 15, 19.5 } }), 2.8);
    };
    g[QStringLiteral("NEXT")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 9, 4.5 }, { 16.5, 12 }, { 9, 19.5 } }), 2.8);
    };
    g[QStringLiteral("SLIDESHOW")] = [](QPainter &p, const QColor &ink) {
        QPainterPath screen;
        screen.addRoundedRect(QRectF(2.5, 4, 19, 13.5), 1.5, 1.5);
        stroke(p, ink, screen, 1.7);
        stroke(p, ink, polyline({ { 8, 21 }, { 16, 21 } }), 1.7);
        // cy 10.75 is the middle of the screen rectangle, which spans y 4 to 17.5, so the play
        // mark sits centred in it.
        triangleRight(p, ink, 10, 10.75, 5.5, 6.5);
    };
    g[QStringLiteral("THUMBNAILS")] = [](QPainter &p, const QColor &ink) {
        QPainterPath cells;
        // Three columns by two rows of 5.5-unit cells on a 7-unit pitch. Columns start at x 2.5,
        // 9.5 and 16.5, and rows at y 5.5 and 12.5.
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                cells.addRoundedRect(QRectF(2.5 + column * 7, 5.5 + row * 7, 5.5, 5.5), 1, 1);
        fill(p, ink, cells);
    };
    g[QStringLiteral("CLOCK")] = [](QPainter &p, const QColor &ink) {
        QPainterPath face;
        face.addEllipse(QPointF(12, 12), 8.5, 8.5);
        stroke(p, ink, face, 1.8);
        stroke(p, ink, polyline({ { 12, 7 }, { 12, 12 }, { 15.5, 14 } }), 1.8);
    };
    g[QStringLiteral("MACRO")] = [](QPainter &p, const QColor &ink) {
        // a flower: the camera's close-up mark
        QPainterPath petals;
        // Each petal is an ellipse spanning 1.5 to 7.5 units above its origin. Rotated by
        // multiples of 72 degrees about (12, 9.5) and merged with united(), the five petals form a
        // ring around an open centre.
        for (int i = 0; i < 5; ++i) {
            QPainterPath petal;
            petal.addEllipse(QRectF(-2.2, -7.5, 4.4, 6));
            QTransform t;
            t.translate(12, 9.5);
            t.rotate(i * 72);
            petals = petals.united(t.map(petal));
        }
        fill(p, ink, petals);
        stroke(p, ink, polyline({ { 12, 12 }, { 12, 21 } }), 1.6);
        QPainterPath leaf;
        leaf.moveTo(12, 19);
        leaf.cubicTo(13, 15.5, 16, 15, 18, 15.5);
        leaf.cubicTo(17, 18, 15, 19.5, 12, 19);
        fill(p, ink, leaf);
    };
    g[QStringLiteral("MINIMIZE")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 6, 17 }, { 18, 17 } }), 2.4);
    };
    g[QStringLiteral("MAXIMIZE")] = [](QPainter &p, const QColor &ink) {
        QPainterPath r;
        r.addRect(QRectF(6, 6, 12, 12));
        stroke(p, ink, r, 2.2);
        stroke(p, ink, polyline({ { 6, 8 }, { 18, 8 } }), 2.2);
    };
    g[QStringLiteral("CLOSE")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 6.5, 6.5 }, { 17.5, 17.5 } }), 2.4);
        stroke(p, ink, polyline({ { 17.5, 6.5 }, { 6.5, 17.5 } }), 2.4);
    };
    g[QStringLiteral("CHEVRON_DOWN")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 6, 9 }, { 12, 15 }, { 18, 9 } }), 2.6);
    };
    g[QStringLiteral("CHEVRON_RIGHT")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 9, 6 }, { 15, 12 }, { 9, 18 } }), 2.6);
    };
    g[QStringLiteral("DOUBLE_RIGHT")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 5, 6 }, { 11, 12 }, { 5, 18 } }), 2.4);
        stroke(p, ink, polyline({ { 12, 6 }, { 18, 12 }, { 12, 18 } }), 2.4);
    };
    g[QStringLiteral("DOUBLE_LEFT")] = [](QPainter &p, const QColor &ink) {
        stroke(p, ink, polyline({ { 12, 6 }, { 6, 12 }, { 12, 18 } }), 2.4);
        stroke(p, ink, polyline({ { 19, 6 }, { 13, 12 }, { 19, 18 } }), 2.4);
    };
    g[QStringLiteral("DOCUMENT_CAMERA")] = [](QPainter &p, const QColor &ink) {
        // a camera head on an arm over a sheet of paper
        fill(p, ink, polyline({ { 2, 21.5 }, { 17, 21.5 }, { 15, 17 }, { 4, 17 } }, true));
        stroke(p, ink, polyline({ { 20, 21.5 }, { 20, 7 }, { 12, 4 } }), 1.8);
        QPainterPath head;
        head.addRoundedRect(QRectF(4, 2, 9, 5), 1.5, 1.5);
        // The camera head and lens use fixed accent colours; only the sheet and the arm follow the
        // ink.
        fill(p, Colors::accent, head);
        QPainterPath lens;
        lens.addEllipse(QPointF(8.5, 8), 1.6, 1.6);
        fill(p, Colors::accentLight, lens);
    };
    return g;
}

} // namespace

// Builds the map on the first call and keeps it for the rest of the run. value() returns an empty
// function for a name that is not in the map. drawGlyph calls whatever function it is given, so
// any name passed on to it must be a key of buildGlyphs().
Glyph glyph(const QString &name)
{
    static const QMap<QString, Glyph> glyphs = buildGlyphs();
    return glyphs.value(name);
}

QStringList glyphNames()
{
    // Keeps its own map, built on its own first call. keys() returns the names in QMap's sorted
    // key order.
    static const QMap<QString, Glyph> glyphs = buildGlyphs();
    return glyphs.keys();
}

} // namespace Skin

/*
 * Qt Test cases that drive an ImageCanvas with mouse and key events sent straight to the widget,
 * then check what it kept. Some checks compare annotationLayer() with images painted here by hand,
 * and others probe pixels of currentImage() after autoRefresh(). Most tests use a Board, whose
 * white 1280 x 720 picture fills a widget of the same size, so widget, display and layer pixels
 * coincide. The others use a 900 x 600 widget, so the picture has to be fitted. Tool and drawing
 * state are set through setTool() and state() before the drag that uses them.
 */
#include "Effects.h"
#include "ImageCanvas.h"

#include <QClipboard>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

namespace {

// Delivers a mouse event synchronously through QCoreApplication::sendEvent, so the canvas has
// handled it when the call returns. The button that caused the event is NoButton for a move and
// LeftButton for a press or release. The buttons argument is the set held afterwards: LeftButton
// during a drag, NoButton after the release.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Press at the first point, move through the others, release at the last.
void drag(ImageCanvas &canvas, const QList<QPoint> &points)
{
    // points must hold at least one point, because first() and last() are read unguarded. With two
    // equal points, as the eraser test passes, the canvas sees a press, one move and a release at
    // the same spot.
    sendMouse(&canvas, QEvent::MouseButtonPress, points.first(), Qt::LeftButton);
    // mid(1) includes the last point, so with two or more points the release follows a move onto
    // it; a single point gives only a press and a release.
    for (const QPoint &point : points.mid(1))
        sendMouse(&canvas, QEvent::MouseMove, point, Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseButtonRelease, points.last(), Qt::NoButton);
}

// A canvas showing a white 1280 x 720 picture in a widget of the same size,
// so that widget, display and layer pixels coincide at zoom 1.
struct Board
{
    ImageCanvas canvas;
    // The page colour defaults to white; clipCopiesWhatIsShown passes another colour to see the
    // effect's output.
    Board(QColor color = Qt::white)
    {
        QImage page(1280, 720, QImage::Format_RGB888);
        page.fill(color);
        canvas.processImage(page);
        canvas.resize(1280, 720);
    }
    // Recomposes the shown frame with autoRefresh() first, so drawings made since are in it. It
    // then converts to ARGB32, so pixel() yields opaque values that compare directly with
    // qRgb(...).
    QImage refreshed()
    {
        canvas.autoRefresh();
        return canvas.currentImage().convertToFormat(QImage::Format_ARGB32);
    }
};

// QCOMPARE on two QImages also compares their formats, so the layers built here use the
// premultiplied ARGB32 format and the size that annotationLayer() must return for the comparisons
// to pass.
QImage emptyLayer()
{
    QImage layer(1280, 720, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

// A null area counts the whole layer. Both edges are inclusive through bottom() and right():
// QRect(295, 295, 11, 11) visits x and y 295..305, 121 pixels.
int opaquePixels(const QImage &layer, const QRect &area = QRect())
{
    const QRect rect = area.isNull() ? layer.rect() : area;
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += qAlpha(layer.pixel(x, y)) != 0;
    return count;
}

// The bounding box of the blue pixels of a screen grab.
QRect blueInk(const QImage &grab)
{
    // Converting to RGB32 gives opaque pixels whatever format grab() returns. A pixel counts as
    // blue when its blue is above 160 and its red and green are both below 100, which keeps the
    // white page and black strokes out. Uniting 1 x 1 rectangles grows the box; with no blue pixel
    // it stays a null QRect of width 0.
    const QImage image = grab.convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qBlue(pixel) > 160 && qRed(pixel) < 100 && qGreen(pixel) < 100)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

class TestAnnotations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A stroke lands under the pointer whatever the turn, the zoom, the fit
    // of a picture of another shape than the widget, and a picture size that
    // changed while the view was turned.
    void strokeLandsUnderThePointer_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<int>("zoomSteps");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("turnFirst"); // turned before the picture came
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<bool>("flipped");
        // Seven rows per turn count, 28 in all; the 800 x 600 and 500 x 900 pictures differ in
        // shape from both the widget and the first picture.
        for (int turns = 0; turns < 4; ++turns) {
            QTest::addRow("%d turns", turns) << turns << 0 << QSize(1280, 720) << false << false << false;
            QTest::addRow("%d turns, zoomed", turns) << turns << 1 << QSize(1280, 720) << false << false << false;
            // With turnFirst the canvas is turned while it holds a 1280 x 720 picture, and only
            // then receives the 800 x 600 one.
            QTest::addRow("%d turns, a 4:3 picture after turning", turns) << turns << 0 << QSize(800, 600) << true
                                                                         << false << false;
            QTest::addRow("%d turns, a tall picture after turning, zoomed", turns) << turns << 1 << QSize(500, 900)
                                                                                  << true << false << false;
            QTest::addRow("%d turns, mirrored", turns) << turns << 0 << QSize(1280, 720) << false << true << false;
            QTest::addRow("%d turns, flipped, zoomed", turns) << turns << 1 << QSize(1280, 720) << false << false
                                                             << true;
            QTest::addRow("%d turns, mirrored and flipped, a tall picture after, zoomed", turns)
                    << turns << 1 << QSize(500, 900) << true << true << true;
        }
    }

    void strokeLandsUnderThePointer()
    {
        QFETCH(int, turns);
        QFETCH(int, zoomSteps);
        QFETCH(QSize, picture);
        QFETCH(bool, turnFirst);
        QFETCH(bool, mirrored);
        QFETCH(bool, flipped);
        // The 900 x 600 widget has the shape of no picture in the rows, so every row goes through
        // the fitting of the picture.
        ImageCanvas canvas;
        canvas.resize(900, 600);
        // With turnFirst the row's picture arrives only after the turn, mirror and flip, so the
        // mapping must follow a size change made in the transformed view.
        QImage page(turnFirst ? QSize(1280, 720) : picture, QImage::Format_RGB888);
        page.fill(Qt::white);
        canvas.processImage(page);
        for (int i = 0; i < turns; ++i)
            canvas.rotate();
        canvas.setMirrored(mirrored);
        canvas.setFlipped(flipped);
        if (turnFirst) {
            QImage other(picture, QImage::Format_RGB888);
            other.fill(Qt::white);
            canvas.processImage(other);
        }
        for (int i = 0; i < zoomSteps; ++i)
            canvas.zoomIn();
        canvas.state().setLineWidth(6);
        canvas.state().setLineColor(Qt::black);
        canvas.setTool(ImageCanvas::Line);
        // A short horizontal stroke around the widget's centre.
        const QPoint from(400, 300);
        const QPoint to(500, 300);
        // The middle point makes the Line tool see a move before the release.
        drag(canvas, { from, QPoint(450, 300), to });
        canvas.autoRefresh();
        const QImage shown = canvas.currentImage().convertToFormat(QImage::Format_RGB32);
        for (const QPoint &point : { QPoint(420, 300), QPoint(450, 300), QPoint(480, 300) }) {
            // widgetToFrame maps a widget point into currentImage() pixels through turn, mirror,
            // flip, fit and zoom, so each checked pixel is where the pointer passed over the
            // stroke.
            const QPoint at = canvas.widgetToFrame(point);
            // A 6-pixel black line over the point makes it darker than gray 64; a stroke landing
            // elsewhere leaves the white page here.
            QVERIFY2(qGray(shown.pixel(at)) < 64, qPrintable(QStringLiteral("(%1, %2) is not drawn").arg(at.x()).arg(at.y())));
        }
        // And nowhere far from it.
        const QPoint away = canvas.widgetToFrame(QPoint(450, 420));
        // 120 widget pixels below the stroke the page must stay lighter than gray 192, so a stroke
        // drawn in the wrong place or smeared over the frame also fails.
        QVERIFY(qGray(shown.pixel(away)) > 192);
    }

    // Committed text keeps the size and place it had on screen, in every
    // turn and zoom of a picture of another shape than the widget.
    void textKeepsItsSizeOnScreen_data()
    {
        // Four turns, each with and without one zoom-in step: eight rows.
        QTest::addColumn<int>("turns");
        QTest::addColumn<int>("zoomSteps");
        for (int turns = 0; turns < 4; ++turns) {
            QTest::addRow("%d turns", turns) << turns << 0;
            QTest::addRow("%d turns, zoomed", turns) << turns << 1;
        }
    }

    void textKeepsItsSizeOnScreen()
    {
        QFETCH(int, turns);
        QFETCH(int, zoomSteps);
        ImageCanvas canvas;
        // The 900 x 600 widget and the 1280 x 720 picture differ in shape, so screen and frame
        // pixels do not coincide.
        canvas.resize(900, 600);
        QImage page(1280, 720, QImage::Format_RGB888);
        page.fill(Qt::white);
        canvas.processImage(page);
        for (int i = 0; i < turns; ++i)
            canvas.rotate();
        for (int i = 0; i < zoomSteps; ++i)
            canvas.zoomIn();
        // The window is shown and exposed because the text is typed into a visible QTextEdit
        // child, and grab() has to render it as on screen.
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        canvas.setTool(ImageCanvas::Text);
        canvas.setTextColor(Qt::blue);
        canvas.setTextSize(28);
        // A click with the Text tool opens the editor at the pointer; it is then found as the
        // canvas's QTextEdit child.
        sendMouse(&canvas, QEvent::MouseButtonPress, QPoint(300, 250), Qt::LeftButton);
        sendMouse(&canvas, QEvent::MouseButtonRelease, QPoint(300, 250), Qt::NoButton);
        auto *box = canvas.findChild<QTextEdit *>();
        QVERIFY(box && box->isVisible());
        QTest::keyClicks(box, QStringLiteral("MMMM"));
        // Before the commit only the editor shows the blue text, so this box measures the text as
        // typed on screen.
        const QRect typed = blueInk(canvas.grab().toImage());
        // Four capital Ms at size 28 are wider than 60 pixels, so a narrower box means the typed
        // text was not seen.
        QVERIFY(typed.width() > 60);

        // Switching to another tool commits the pending text into the layer, and autoRefresh()
        // redraws the frame that holds it.
        canvas.setTool(ImageCanvas::Line);
        canvas.autoRefresh();
        const QRect committed = blueInk(canvas.grab().toImage());
        // Allows a tenth of the typed size plus 2 pixels: for typed text 100 wide, the committed
        // text may be 88 to 112 wide.
        QVERIFY2(std::abs(committed.width() - typed.width()) <= typed.width() / 10 + 2,
                 qPrintable(QStringLiteral("%1 wide on screen, %2 committed").arg(typed.width()).arg(committed.width())));
        QVERIFY(std::abs(committed.height() - typed.height()) <= typed.height() / 10 + 2);
        // The top-left corners may differ by at most 6 pixels in x plus y, so the text stays where
        // it was typed.
        QVERIFY((committed.topLeft() - typed.topLeft()).manhattanLength() <= 6);
    }

    // Rows differ only in how many points the pointer passes between the press and the release.
    void lineDragLeavesOneLine_data()
    {
        QTest::addColumn<int>("moves");
        QTest::newRow("one move") << 1;
        QTest::newRow("five moves") << 5;
        QTest::newRow("forty moves") << 40;
    }

    void lineDragLeavesOneLine()
    {
        QFETCH(int, moves);
        Board board;
        board.canvas.setTool(ImageCanvas::Line);
        QList<QPoint> points{ QPoint(10, 10) };
        // The points in between wander over x 10..309 and y 10..209, since i * 7 % 300 groups as
        // (i * 7) % 300; with one move the loop adds nothing.
        for (int i = 1; i < moves; ++i)
            points.append(QPoint(10 + i * 7 % 300, 10 + i * 13 % 200)); // wandering on the way
        points.append(QPoint(110, 10));
        drag(board.canvas, points);

        // The whole layer must equal one 2-pixel black line from the press point to the release
        // point, so no wandering point leaves a trace. No state is set here, so this also pins the
        // canvas's default line width to 2 and its line colour to black.
        QImage expected = emptyLayer();
        QPainter painter(&expected);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(QPoint(10, 10), QPoint(110, 10));
        painter.end();
        QCOMPARE(board.canvas.annotationLayer(), expected);
    }

    // Closed shapes, in layer pixels, against the geometry worked out by hand.
    void shapes_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPolygonF>("polygon"); // empty: the rectangle / ellipse below
        QTest::addColumn<QRect>("box");
        // The shaft is 10 pixels thick (y 45..55). The head starts 20 pixels before the tip, a
        // fifth of the 100-pixel length, and spreads to y 40..60.
        QTest::newRow("arrow 100 to the right")
                << int(ImageCanvas::Arrow) << QPoint(0, 50) << QPoint(100, 50)
                << QPolygonF({ { 0, 55 }, { 80, 55 }, { 80, 60 }, { 100, 50 }, { 80, 40 }, { 80, 45 }, { 0, 45 } })
                << QRect();
        // The apex is the press point and the base lies on the release point's row. The half-width
        // 58 is 100 / √3 ≈ 57.7 rounded, as for an equilateral triangle 100 high.
        QTest::newRow("triangle 100 down") << int(ImageCanvas::Triangle) << QPoint(200, 100) << QPoint(200, 200)
                                           << QPolygonF({ { 200, 100 }, { 142, 200 }, { 258, 200 } }) << QRect();
        // The box runs from the press point to one pixel short of the release point:
        // QRect(QPoint(20, 30), QPoint(119, 89)) is 100 x 60.
        QTest::newRow("rectangle") << int(ImageCanvas::Rectangle) << QPoint(20, 30) << QPoint(120, 90) << QPolygonF()
                                   << QRect(QPoint(20, 30), QPoint(119, 89));
        // The ellipse is inscribed in the same box as the rectangle.
        QTest::newRow("circle") << int(ImageCanvas::Circle) << QPoint(20, 30) << QPoint(120, 90) << QPolygonF()
                                << QRect(QPoint(20, 30), QPoint(119, 89));
    }

    void shapes()
    {
        QFETCH(int, tool);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPolygonF, polygon);
        QFETCH(QRect, box);
        Board board;
        board.canvas.setTool(tool);
        // The shape is filled red with a 1-pixel outline. The outline colour is left at its
        // default, which the black pen below pins.
        board.canvas.state().setFillShapes(true);
        board.canvas.state().setFillColor(Qt::red);
        board.canvas.state().setLineWidth(1);
        drag(board.canvas, { from, (from + to) / 2, to });

        QImage expected = emptyLayer();
        QPainter painter(&expected);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::red);
        // An empty polygon column selects the rectangle or the ellipse; the arrow and the triangle
        // are painted with the odd-even rule.
        if (!polygon.isEmpty())
            painter.drawPolygon(polygon, Qt::OddEvenFill);
        else if (tool == ImageCanvas::Rectangle)
            painter.drawRect(box);
        else
            painter.drawEllipse(box);
        painter.end();
        // The comparison needs pixel-for-pixel equality, so the canvas must paint each shape with
        // the same geometry and rendering as this QPainter.
        QCOMPARE(board.canvas.annotationLayer(), expected);
    }

    // The eraser clears a square of 2 x width + 1 pixels each side of the
    // pointer, and nothing outside the layer.
    void eraserSquare_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRect>("cleared");
        // Each side reaches 2 x width + 1 pixels from the pointer: width 2 clears 295..305, an
        // 11-pixel square.
        QTest::newRow("width 2") << 2 << QPoint(300, 300) << QRect(295, 295, 11, 11);
        QTest::newRow("width 3") << 3 << QPoint(300, 300) << QRect(293, 293, 15, 15);
        QTest::newRow("width 12") << 12 << QPoint(300, 300) << QRect(275, 275, 51, 51);
        // Near the corner the square is clipped. Width 3 at (2, 2) would reach -5..9, so only
        // 0..9, 10 x 10, is cleared.
        QTest::newRow("at the corner") << 3 << QPoint(2, 2) << QRect(0, 0, 10, 10);
        // At the far corner, 1272..1286 and 712..726 are clipped to the last column 1279 and the
        // last row 719, leaving 8 x 8.
        QTest::newRow("at the far corner") << 3 << QPoint(1279, 719) << QRect(1272, 712, 8, 8);
    }

    void eraserSquare()
    {
        QFETCH(int, width);
        QFETCH(QPoint, at);
        QFETCH(QRect, cleared);
        Board board;
        // A filled rectangle dragged past the bottom-right corner first covers the whole layer, so
        // every erased pixel shows as a change.
        board.canvas.setTool(ImageCanvas::Rectangle);
        board.canvas.state().setFillShapes(true);
        drag(board.canvas, { QPoint(0, 0), QPoint(1281, 721) }); // everything drawn over
        // All 1280 x 720 = 921600 pixels are opaque before erasing.
        QCOMPARE(opaquePixels(board.canvas.annotationLayer()), 1280 * 720);

        board.canvas.setTool(ImageCanvas::Eraser);
        board.canvas.state().setLineWidth(width);
        // A press, one move and a release at one point erase a single square.
        drag(board.canvas, { at, at });
        const QImage layer = board.canvas.annotationLayer();
        QCOMPARE(opaquePixels(layer, cleared), 0);
        // The only transparent pixels are the ones inside the cleared square.
        QCOMPARE(opaquePixels(layer), 1280 * 720 - cleared.width() * cleared.height());
    }

    // Strokes are kept in frame pixels: after panning and zooming out the
    // stroke is still on the same spot of the picture.
    void strokeStaysOnThePicture()
    {
        Board board;
        // After one zoomIn, the press at (200, 200) and the move at (260, 200), 60 widget pixels
        // apart, land at layer x 150 and 180, 30 apart: the zoom is 2.
        board.canvas.zoomIn();
        board.canvas.setViewOffset(100, 100);
        board.canvas.setTool(ImageCanvas::Freehand);
        board.canvas.state().setLineWidth(4);
        drag(board.canvas, { QPoint(200, 200), QPoint(260, 200) }); // layer (150, 150)-(180, 150)
        // Pan and zoom change after the stroke; a stroke kept in widget or display pixels would
        // move with them.
        board.canvas.setViewOffset(700, 300);
        board.canvas.zoomOut();
        QCOMPARE(board.canvas.zoom(), 1.0);
        const QImage shown = board.refreshed();
        // (165, 150) lies mid-stroke and is black; (165, 160) lies 10 pixels below a 4-pixel
        // stroke and stays white.
        QCOMPARE(shown.pixel(165, 150), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(165, 160), qRgb(255, 255, 255));
    }

    void drawingsTurnWithThePicture()
    {
        Board board;
        board.canvas.setTool(ImageCanvas::Line);
        drag(board.canvas, { QPoint(100, 50), QPoint(200, 50) });
        const QImage before = board.canvas.annotationLayer();
        board.canvas.rotate();
        const QImage after = board.canvas.annotationLayer();
        // A clockwise turn makes the 1280 x 720 layer 720 x 1280.
        QCOMPARE(after.size(), QSize(720, 1280));
        // A clockwise turn takes (x, y) to (height - 1 - y, x).
        for (const QPoint &p : { QPoint(150, 50), QPoint(100, 50), QPoint(150, 300) })
            QCOMPARE(qAlpha(after.pixel(719 - p.y(), p.x())), qAlpha(before.pixel(p)));
        // Confirms that the line pixel was opaque, so the loop compared drawn pixels and not only
        // transparent ones.
        QVERIFY(qAlpha(before.pixel(150, 50)) != 0);
    }

    // Mirrored or flipped, the drawings go over with the picture: they stay
    // on what they were drawn on.
    void drawingsGoOverWithThePicture()
    {
        Board board;
        board.canvas.setTool(ImageCanvas::Line);
        drag(board.canvas, { QPoint(100, 50), QPoint(200, 50) });
        const QImage before = board.canvas.annotationLayer();
        QVERIFY(qAlpha(before.pixel(150, 50)) != 0);
        board.canvas.setMirrored(true);
        // mirrored(true, false) mirrors left to right; the layer must change together with the
        // view.
        QCOMPARE(board.canvas.annotationLayer(), before.mirrored(true, false));
        board.canvas.setFlipped(true);
        // Flipping on top of the mirror gives a mirror in both directions.
        QCOMPARE(board.canvas.annotationLayer(), before.mirrored(true, true));
        board.canvas.setMirrored(false);
        board.canvas.setFlipped(false);
        // Undoing both gives back the exact layer, so going over loses nothing.
        QCOMPARE(board.canvas.annotationLayer(), before);
    }

    // A canvas that keeps its drawings across sizes (the live view) scales
    // them with the picture and loses nothing on a detour through another
    // size; one that does not starts a new layer. Drawing at the new size
    // makes that the layer's own size.
    void drawingsAcrossSizes_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("turned");
        QTest::newRow("kept") << true << false;
        QTest::newRow("kept, turned") << true << true;
        QTest::newRow("not kept") << false << false;
    }

    void drawingsAcrossSizes()
    {
        QFETCH(bool, keep);
        QFETCH(bool, turned);
        Board board;
        // keep decides whether a new picture size scales the drawings or starts an empty layer.
        board.canvas.setKeepDrawings(keep);
        if (turned)
            board.canvas.rotate();
        board.canvas.setTool(ImageCanvas::Line);
        board.canvas.state().setLineColor(Qt::red);
        board.canvas.state().setLineWidth(4);
        // Turned, the layer is 720 x 1280. Fitted to the 720-pixel height it is about 405 wide and
        // centred on x 640, about 437..843, so the stroke from 560 to 720 still falls on it.
        drag(board.canvas, { QPoint(560, 100), QPoint(720, 100) }); // on the picture, turned or not
        const QImage drawn = board.canvas.annotationLayer();
        QVERIFY(opaquePixels(drawn) > 0);
        // Feeds a white picture of the given size, as a recording or camera frame of that size
        // would arrive.
        auto show = [&board](QSize size) {
            QImage picture(size, QImage::Format_RGB888);
            picture.fill(Qt::white);
            board.canvas.processImage(picture);
        };
        show(QSize(1920, 1080)); // a recording at another size
        const QImage big = board.canvas.annotationLayer();
        // Not kept, the layer after the size change holds nothing.
        if (!keep) {
            QCOMPARE(opaquePixels(big), 0);
            return;
        }
        // Kept and turned, the new layer takes the turned 1920 x 1080 size.
        QCOMPARE(big.size(), turned ? QSize(1080, 1920) : QSize(1920, 1080));
        // Nearest-neighbour scaling of the layer as drawn must give the kept layer exactly.
        QCOMPARE(big, drawn.scaled(big.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        // The picture shows it where the scaled layer has it (unturned, the
        // processed picture and the layer share their pixels).
        const QImage shown = board.refreshed();
        // Finds the first fully opaque pixel in row order, which is a point on the scaled red
        // line.
        QPoint onLine;
        for (int y = 0; y < big.height() && onLine.isNull(); ++y)
            for (int x = 0; x < big.width() && onLine.isNull(); ++x)
                if (qAlpha(big.pixel(x, y)) == 255)
                    onLine = QPoint(x, y);
        QVERIFY(!onLine.isNull());
        // Only unturned do the layer and the processed frame share coordinates, so only then is
        // the frame pixel compared.
        if (!turned)
            QCOMPARE(shown.pixel(onLine), qRgb(255, 0, 0));
        // A detour through 800 x 600 and back must return the layer drawn at 1280 x 720 exactly,
        // not a copy scaled twice.
        show(QSize(800, 600)); // the start-up picture while the camera is away
        show(QSize(1280, 720)); // and the camera back
        QCOMPARE(board.canvas.annotationLayer(), drawn);
        // Drawn at 1920 x 1080: that stroke is kept at its own size.
        show(QSize(1920, 1080));
        // The eraser near the corner changes the layer at 1920 x 1080 without touching the red
        // line.
        board.canvas.setTool(ImageCanvas::Eraser);
        drag(board.canvas, { QPoint(5, 5), QPoint(6, 6) });
        const QImage redrawn = board.canvas.annotationLayer();
        show(QSize(800, 600));
        show(QSize(1920, 1080));
        // After a detour through 800 x 600, the return to 1920 x 1080 gives the layer as it was
        // right after that eraser stroke.
        QCOMPARE(board.canvas.annotationLayer(), redrawn);
    }

    // A stroke started, then the view squeezed to nothing and the pointer
    // moved on, then the view back: the drawing is the part drawn with
    // room, and nothing strays to the corner or overflows.
    void strokeThroughASqueezedView_data()
    {
        QTest::addColumn<QSize>("squeezed");
        QTest::newRow("0 x 0") << QSize(0, 0);
        QTest::newRow("1 x 1") << QSize(1, 1);
        QTest::newRow("no height") << QSize(1280, 0);
    }

    void strokeThroughASqueezedView()
    {
        QFETCH(QSize, squeezed);
        Board board;
        board.canvas.setTool(ImageCanvas::Freehand);
        board.canvas.state().setLineWidth(4);
        // The stroke starts and moves 100 pixels while the view still has room.
        sendMouse(&board.canvas, QEvent::MouseButtonPress, QPoint(400, 300), Qt::LeftButton);
        sendMouse(&board.canvas, QEvent::MouseMove, QPoint(500, 300), Qt::LeftButton);
        // The squeezed view, down to 0 x 0, leaves no room to map a pointer, so moves made now,
        // some far outside any widget, must add nothing.
        board.canvas.resize(squeezed);
        for (const QPoint &p : { QPoint(0, 0), QPoint(1, 1), QPoint(900, 700), QPoint(-3000, 50000) })
            sendMouse(&board.canvas, QEvent::MouseMove, p, Qt::LeftButton);
        // Back at full size, the move to (600, 300) continues the stroke; the count below needs
        // the part from 500 to 600.
        board.canvas.resize(1280, 720);
        sendMouse(&board.canvas, QEvent::MouseMove, QPoint(600, 300), Qt::LeftButton);
        sendMouse(&board.canvas, QEvent::MouseButtonRelease, QPoint(600, 300), Qt::NoButton);
        const QImage layer = board.canvas.annotationLayer();
        // The band x 400..600, y 296..304 holds the 4-pixel stroke: about 201 x 4 = 804 pixels.
        // Requiring more than 700 leaves room for the ends.
        QVERIFY(opaquePixels(layer, QRect(400, 296, 201, 9)) > 700);
        // Every opaque pixel lies within 4 pixels of that band, so nothing reached (0, 0) or any
        // other far point.
        QCOMPARE(opaquePixels(layer), opaquePixels(layer, QRect(396, 296, 209, 9)));
    }

    void pendingTextIsCommittedBySwitchingTools()
    {
        Board board;
        board.canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board.canvas));
        board.canvas.setTool(ImageCanvas::Text);
        board.canvas.setTextColor(Qt::blue);
        sendMouse(&board.canvas, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
        sendMouse(&board.canvas, QEvent::MouseButtonRelease, QPoint(100, 100), Qt::NoButton);
        auto *box = board.canvas.findChild<QTextEdit *>();
        QVERIFY(box && box->isVisible());
        // The editor opens with its top-left corner at the click point.
        QCOMPARE(box->pos(), QPoint(100, 100));
        QTest::keyClicks(box, QStringLiteral("Hello"));
        // Typing alone leaves the layer empty, because the text stays in the editor until it is
        // committed.
        QCOMPARE(opaquePixels(board.canvas.annotationLayer()), 0);

        board.canvas.setTool(ImageCanvas::Text); // the same tool again: nothing yet
        QCOMPARE(opaquePixels(board.canvas.annotationLayer()), 0);
        // Switching to another tool commits the text and hides the editor.
        board.canvas.setTool(ImageCanvas::Line);
        QVERIFY(!box->isVisible());
        const QImage layer = board.canvas.annotationLayer();
        // The committed text lies right of and below the click point, with nothing left of x 100.
        QVERIFY(opaquePixels(layer, QRect(100, 100, 150, 60)) > 20);
        QCOMPARE(opaquePixels(layer, QRect(0, 0, 100, 720)), 0);
        // Burnt into the picture: blue text on the white page.
        const QImage shown = board.refreshed();
        bool blue = false;
        // Looks for one clearly blue pixel of the text in the frame area right of and below the
        // click.
        for (int y = 100; y < 160 && !blue; ++y)
            for (int x = 100; x < 250 && !blue; ++x)
                blue = qBlue(shown.pixel(x, y)) > 200 && qRed(shown.pixel(x, y)) < 100;
        QVERIFY(blue);
    }

    // A clip dragged from beyond one corner to beyond the other copies the
    // whole processed frame, mask and effect included.
    void clipCopiesWhatIsShown()
    {
        // A light blue page, (10, 200, 255), so the negative effect gives a distinct colour.
        Board board(QColor(10, 200, 255));
        board.canvas.state().setEffect(Effects::Negative);
        board.canvas.state().setMask(Effects::LeftCurtain);
        // The frame as shown, with effect and mask, taken before the clip tool is chosen.
        const QImage shown = board.refreshed();
        board.canvas.setTool(ImageCanvas::Clip);
        QSignalSpy done(&board.canvas, &ImageCanvas::clipDone);
        // The drag starts and ends outside the widget; the selection is clamped to the frame,
        // which gives the whole 1280 x 720 image.
        drag(board.canvas, { QPoint(-30, -40), QPoint(600, 300), QPoint(1400, 800) });
        QCOMPARE(done.count(), 1);
        const QImage clipped = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(clipped.size(), QSize(1280, 720));
        QCOMPARE(clipped, shown);
        // At (1000, 100) the pixel is the plain negative of (10, 200, 255), 255 minus each
        // channel: (245, 55, 0). The mask leaves that point uncovered.
        QCOMPARE(clipped.pixel(1000, 100), qRgb(245, 55, 0));
        // After the copy the selection is reset to an empty rectangle, one equal to QRect().
        QCOMPARE(board.canvas.clipSelection(), QRect(QPoint(0, 0), QPoint(-1, -1)));

        // A click, with no move between press and release, copies nothing.
        sendMouse(&board.canvas, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
        sendMouse(&board.canvas, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::NoButton);
        // clipDone has still been emitted only once.
        QCOMPARE(done.count(), 1);
    }

    void eraseAllClearsTheLayerAndTheFrames()
    {
        Board board;
        board.canvas.setTool(ImageCanvas::Line);
        drag(board.canvas, { QPoint(10, 10), QPoint(500, 10) });
        // The default black line is in the composed frame before eraseAll.
        QCOMPARE(board.refreshed().pixel(200, 10), qRgb(0, 0, 0));
        // eraseAll clears the layer and the composed frame too: after a refresh the page is white
        // again.
        board.canvas.eraseAll();
        QCOMPARE(opaquePixels(board.canvas.annotationLayer()), 0);
        QCOMPARE(board.refreshed().pixel(200, 10), qRgb(255, 255, 255));
    }

    void newPageColourKeepsTheDrawings()
    {
        ImageCanvas canvas;
        // In whiteboard mode no picture is processed; fillBackground supplies the page.
        canvas.setWhiteboard(true);
        canvas.resize(1280, 720);
        canvas.fillBackground(Qt::white); // the first page replaces the start-up picture
        canvas.setTool(ImageCanvas::Line);
        canvas.state().setLineColor(Qt::red);
        drag(canvas, { QPoint(10, 10), QPoint(500, 10) });
        // A new page colour replaces the background under the drawings and keeps the red line on
        // top.
        canvas.fillBackground(Qt::black);
        const QImage page = canvas.currentImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(page.pixel(200, 10), qRgb(255, 0, 0));
        QCOMPARE(page.pixel(200, 200), qRgb(0, 0, 0));
    }

    void panWithTheHand()
    {
        Board board;
        board.canvas.zoomIn();
        board.canvas.setTool(ImageCanvas::Hand);
        // The view starts panned to (400, 300) after one zoomIn.
        board.canvas.setViewOffset(400, 300);
        // The pointer moves (-200, -100) in all, from (500, 500) to (300, 400), and the offset
        // grows by (200, 100) to (600, 400).
        drag(board.canvas, { QPoint(500, 500), QPoint(450, 480), QPoint(300, 400) });
        QCOMPARE(board.canvas.viewOffset(), QPoint(600, 400)); // the picture follows the pointer
    }
};

// QTEST_MAIN builds the application object that the widgets and the clipboard need.
QTEST_MAIN(TestAnnotations)
#include "tst_annotations.moc"

#include "Effects.h"
#include "ImageCanvas.h"
#include "SkinImage.h"

#include "OSDProcessor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include <thread>
#include <vector>

namespace {

// A frame buffer as a source hands it over: rows bytesPerLine apart, the
// padding after each row filled with a marker that must survive.
struct Frame
{
    int width = 0;
    int height = 0;
    bool fourBytes = true;
    bool bottomUp = false;
    qsizetype bytesPerLine = 0;
    std::vector<uchar> bytes;

    static constexpr uchar kPadding = 0xAB;

    Frame(int w, int h, bool four, bool upsideDown, int padding = 0)
        : width(w), height(h), fourBytes(four), bottomUp(upsideDown),
          bytesPerLine(qsizetype(w) * (four ? 4 : 3) + padding),
          bytes(size_t(bytesPerLine) * size_t(h), kPadding)
    {
    }

    int pixelBytes() const { return fourBytes ? 4 : 3; }
    // The memory row of picture row y.
    uchar *row(int y) { return bytes.data() + qsizetype(bottomUp ? height - 1 - y : y) * bytesPerLine; }

    void setPixel(int x, int y, QRgb color, int alpha = 255)
    {
        uchar *p = row(y) + x * pixelBytes();
        if (fourBytes) {
            p[0] = uchar(qBlue(color));
            p[1] = uchar(qGreen(color));
            p[2] = uchar(qRed(color));
            p[3] = uchar(alpha);
        } else {
            p[0] = uchar(qRed(color));
            p[1] = uchar(qGreen(color));
            p[2] = uchar(qBlue(color));
        }
    }

    QRgb pixel(int x, int y)
    {
        const uchar *p = row(y) + x * pixelBytes();
        return fourBytes ? qRgba(p[2], p[1], p[0], p[3]) : qRgb(p[0], p[1], p[2]);
    }

    // A picture whose every pixel differs from its neighbours, another for
    // each seed; the fourth byte is left at 0, which the canvas must make 255.
    void fillPattern(int seed = 0)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                setPixel(x, y, qRgb((x * 7 + 1 + seed) & 255, (y * 13 + 2) & 255, (x + y * 3 + 50 + seed * 5) & 255), 0);
    }

    void fill(QRgb color)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                setPixel(x, y, color);
    }

    // The picture as an upright image, opaque.
    QImage picture()
    {
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, pixel(x, y) | 0xff000000u);
        return image;
    }

    bool paddingIntact() const
    {
        const qsizetype rowBytes = qsizetype(width) * (fourBytes ? 4 : 3);
        for (int y = 0; y < height; ++y)
            for (qsizetype i = rowBytes; i < bytesPerLine; ++i)
                if (bytes[size_t(y * bytesPerLine + i)] != kPadding)
                    return false;
        return true;
    }

    void feed(ImageCanvas &canvas)
    {
        canvas.processFrame(bytes.data(), width, height, bytesPerLine, bottomUp, fourBytes);
    }

    // Handed over as the frame grabber hands a buffer; owner stands for the
    // buffer, which the canvas holds while it keeps a copy of it.
    void hand(ImageCanvas &canvas, bool pictureGoesOn, std::shared_ptr<void> owner = std::make_shared<int>())
    {
        HandedFrame frame;
        frame.pixels = bytes.data();
        frame.width = width;
        frame.height = height;
        frame.bytesPerLine = bytesPerLine;
        frame.owner = std::move(owner);
        frame.pictureGoesOn = pictureGoesOn;
        canvas.processFrame(frame);
    }
};

QImage asArgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool columnIsBlack(const QImage &image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if ((image.pixel(x, y) & 0xffffff) != 0)
            return false;
    return true;
}

// What a user may change on a still picture between two refreshes.
enum Change { NoChange, EffectChange, MaskChange, Freeze, ZoomIn, Pan, Turn, Drawing, EraseAll };

void dragAcross(ImageCanvas &canvas)
{
    const QPoint points[] = { QPoint(100, 100), QPoint(200, 150), QPoint(300, 120) };
    for (size_t i = 0; i < std::size(points); ++i) {
        const QEvent::Type type = i == 0 ? QEvent::MouseButtonPress
                : i + 1 == std::size(points) ? QEvent::MouseButtonRelease : QEvent::MouseMove;
        QMouseEvent event(type, QPointF(points[i]), QPointF(points[i]), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &event);
    }
}

// Sets the canvas up for a change (what comes before it), then makes it.
void prepare(ImageCanvas &canvas, Change change)
{
    canvas.resize(640, 360);
    canvas.state().setLineWidth(5);
    canvas.state().setLineColor(Qt::red);
    canvas.setTool(ImageCanvas::Freehand);
    if (change == Pan)
        canvas.zoomIn();
    if (change == EraseAll)
        dragAcross(canvas);
}

void make(ImageCanvas &canvas, Change change)
{
    switch (change) {
    case NoChange:
        break;
    case EffectChange:
        canvas.state().setEffect(Effects::Negative);
        break;
    case MaskChange:
        canvas.state().setMask(Effects::LeftCurtain);
        break;
    case Freeze:
        canvas.state().setFrozen(true);
        break;
    case ZoomIn:
        canvas.zoomIn();
        break;
    case Pan:
        canvas.setViewOffset(120, 40);
        break;
    case Turn:
        canvas.rotate();
        break;
    case Drawing:
        dragAcross(canvas);
        break;
    case EraseAll:
        canvas.eraseAll();
        break;
    }
}

QImage patternPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + 1) & 255, (y * 13 + 2) & 255, (x + y * 3 + 50) & 255));
    return image;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class TestImageCanvas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newCanvasShowsStartUpPicture()
    {
        ImageCanvas canvas;
        const QImage startUp = SkinImage::load(QStringLiteral(":/icons/Background/MAIN_WINDOWS.png"));
        QCOMPARE(canvas.frameSize(), QSize(800, 600));
        QCOMPARE(asArgb(canvas.currentImage()), asArgb(startUp));
    }

    // At zoom 1 and no rotation the picture comes back as it went in, in the
    // caller's size and layout, whatever the row padding.
    void unchangedAtZoomOne_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("fourBytes");
        QTest::addColumn<bool>("bottomUp");
        QTest::addColumn<int>("padding");
        QTest::newRow("32 packed") << 64 << 48 << true << false << 0;
        QTest::newRow("32 padded") << 5 << 3 << true << false << 12;
        QTest::newRow("32 bottom-up") << 7 << 5 << true << true << 0;
        QTest::newRow("24 odd width") << 7 << 2 << false << false << 0;
        QTest::newRow("24 padded bottom-up") << 3 << 4 << false << true << 3;
        QTest::newRow("1 pixel") << 1 << 1 << true << false << 0;
        QTest::newRow("1 row") << 9 << 1 << false << false << 0;
    }

    void unchangedAtZoomOne()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, fourBytes);
        QFETCH(bool, bottomUp);
        QFETCH(int, padding);
        ImageCanvas canvas;
        Frame frame(width, height, fourBytes, bottomUp, padding);
        frame.fillPattern();
        const QImage expected = frame.picture();
        frame.feed(canvas);

        QCOMPARE(frame.picture(), expected);
        QVERIFY(frame.paddingIntact());
        if (fourBytes)
            QCOMPARE(qAlpha(frame.pixel(width - 1, height - 1)), 255);
        QCOMPARE(asArgb(canvas.currentImage()), expected);
        QCOMPARE(canvas.frameSize(), QSize(width, height));
    }

    // RGB888 rows of odd widths are padded to four bytes in a QImage.
    void processImageOddWidths_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        QTest::newRow("3x2 rgb") << QSize(3, 2) << int(QImage::Format_RGB888);
        QTest::newRow("5x7 rgb") << QSize(5, 7) << int(QImage::Format_RGB888);
        QTest::newRow("5x3 argb") << QSize(5, 3) << int(QImage::Format_ARGB32);
        QTest::newRow("1x1 indexed") << QSize(1, 1) << int(QImage::Format_Indexed8);
    }

    void processImageOddWidths()
    {
        QFETCH(QSize, size);
        QFETCH(int, format);
        QImage image(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb(x * 40, y * 30, 255 - x * 20));
        image = image.convertToFormat(QImage::Format(format));
        ImageCanvas canvas;
        canvas.processImage(image);
        QCOMPARE(asArgb(canvas.currentImage()), asArgb(image.convertToFormat(QImage::Format_RGB888)));
    }

    void emptyPicture()
    {
        ImageCanvas canvas;
        canvas.resize(200, 100);
        canvas.processImage(QImage());
        QCOMPARE(canvas.frameSize(), QSize(0, 0));
        QVERIFY(canvas.currentImage().isNull());
        canvas.rotate();
        QCOMPARE(canvas.minimumZoom(), 1.0);
        canvas.zoomIn();
        canvas.zoomReset();
        QCOMPARE(canvas.widgetToFrame(QPoint(50, 50)), QPoint());

        QImage painted(canvas.size(), QImage::Format_ARGB32);
        painted.fill(Qt::transparent);
        canvas.render(&painted);
        QCOMPARE(painted.pixel(100, 50), qRgb(0, 0, 0));
        QCOMPARE(painted.pixel(1, 50), qRgb(0x48, 0x48, 0x48));

        // The next picture is a size change and brings the view back.
        canvas.processImage(QImage(40, 30, QImage::Format_RGB888));
        QCOMPARE(canvas.frameSize(), QSize(40, 30));
        QCOMPARE(canvas.currentImage().size(), QSize(40, 30));
    }

    // 1280 x 720 turned once: best fit 0.5625, the turned picture 405 x 720
    // in the middle of a black 1280 x 720 frame.
    void quarterTurnFitsOnBlack()
    {
        ImageCanvas canvas;
        Frame frame(1280, 720, true, false);
        frame.fill(qRgb(200, 150, 100));
        frame.feed(canvas);
        canvas.rotate();
        QCOMPARE(canvas.rotation(), 1);
        QCOMPARE(canvas.minimumZoom(), 0.5625);
        QCOMPARE(canvas.zoom(), 0.5625);

        frame.fill(qRgb(200, 150, 100));
        frame.feed(canvas);
        const QImage shown = frame.picture();
        QCOMPARE(shown.size(), QSize(1280, 720));
        const int left = (1280 - 405) / 2;
        QVERIFY(columnIsBlack(shown, left - 1));
        QVERIFY(!columnIsBlack(shown, left));
        QVERIFY(!columnIsBlack(shown, left + 404));
        QVERIFY(columnIsBlack(shown, left + 405));
        QCOMPARE(asArgb(canvas.currentImage()), shown);

        canvas.zoomIn();
        QCOMPARE(canvas.zoom(), 1.0);
    }

    // The black around a fitted picture is kept from frame to frame while
    // the view stays: each frame after a change of view must equal the one
    // a new canvas makes for the same view.
    void blackAroundThePictureFollowsTheView()
    {
        const std::vector<std::function<void(ImageCanvas &)>> changes = {
            [](ImageCanvas &c) { c.rotate(); },        // on black, left and right
            [](ImageCanvas &c) { c.rotate(); },        // half turn: no black
            [](ImageCanvas &c) { c.rotate(); },        // on black again
            [](ImageCanvas &c) { c.zoomIn(); },        // fills the frame
            [](ImageCanvas &c) { c.zoomReset(); },
            [](ImageCanvas &c) { c.state().setEffect(Effects::Negative); },
            [](ImageCanvas &c) { c.rotateRev(); },     // half turn
            [](ImageCanvas &c) { c.rotateRev(); },     // a quarter turn the other way
        };
        ImageCanvas canvas;
        Frame frame(64, 36, true, false);
        int seed = 0;
        frame.fillPattern(seed);
        frame.feed(canvas);
        for (size_t step = 0; step < changes.size(); ++step) {
            changes[step](canvas);
            for (int i = 0; i < 3; ++i) {
                frame.fillPattern(++seed);
                frame.feed(canvas);
                const QImage shown = frame.picture();

                ImageCanvas fresh;
                Frame first(64, 36, true, false);
                first.fillPattern(seed);
                first.feed(fresh);
                for (size_t done = 0; done <= step; ++done)
                    changes[done](fresh);
                first.fillPattern(seed);
                first.feed(fresh);
                QVERIFY2(shown == first.picture(), qPrintable(QStringLiteral("change %1, frame %2").arg(step).arg(i)));
            }
        }
    }

    void zoomSteps()
    {
        ImageCanvas canvas;
        Frame frame(1280, 720, true, false);
        frame.feed(canvas);
        QList<double> steps;
        for (int i = 0; i < 6; ++i) {
            canvas.zoomIn();
            steps.append(canvas.zoom());
        }
        QCOMPARE(steps, (QList<double>{ 2, 3, 4, 5, 6, 6 }));
        steps.clear();
        for (int i = 0; i < 6; ++i) {
            canvas.zoomOut();
            steps.append(canvas.zoom());
        }
        QCOMPARE(steps, (QList<double>{ 5, 4, 3, 2, 1, 1 }));

        canvas.rotate(); // best fit becomes the turned minimum
        QCOMPARE(canvas.zoom(), 0.5625);
        canvas.zoomIn();
        canvas.zoomIn();
        QCOMPARE(canvas.zoom(), 2.0);
        canvas.zoomOut();
        canvas.zoomOut();
        QCOMPARE(canvas.zoom(), 0.5625);
        canvas.zoomIn();
        canvas.zoomIn();
        canvas.zoomIn();
        canvas.zoomReset();
        QCOMPARE(canvas.zoom(), 0.5625);
    }

    void offsetClampAtZoomTwo_data()
    {
        QTest::addColumn<QPoint>("requested");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("far beyond") << QPoint(5000, 5000) << QPoint(1279, 719);
        QTest::newRow("negative") << QPoint(-3, -40) << QPoint(0, 0);
        QTest::newRow("inside") << QPoint(300, 200) << QPoint(300, 200);
        QTest::newRow("last") << QPoint(1279, 719) << QPoint(1279, 719);
    }

    void offsetClampAtZoomTwo()
    {
        QFETCH(QPoint, requested);
        QFETCH(QPoint, offset);
        ImageCanvas canvas;
        Frame frame(1280, 720, true, false);
        frame.feed(canvas);
        canvas.zoomIn();
        QCOMPARE(canvas.zoom(), 2.0);
        canvas.setViewOffset(requested.x(), requested.y());
        QCOMPARE(canvas.viewOffset(), offset);
    }

    void fourTurnsReturnTheView()
    {
        ImageCanvas canvas;
        Frame frame(640, 480, true, false);
        frame.fillPattern();
        frame.feed(canvas);
        canvas.zoomIn();
        canvas.zoomIn();
        canvas.setViewOffset(500, 300);
        const QPoint offset = canvas.viewOffset();
        frame.fillPattern();
        frame.feed(canvas);
        const QImage before = canvas.currentImage();

        for (int i = 0; i < 4; ++i)
            canvas.rotate();
        QCOMPARE(canvas.rotation(), 0);
        QCOMPARE(canvas.zoom(), 3.0);
        QCOMPARE(canvas.viewOffset(), offset);
        frame.fillPattern();
        frame.feed(canvas);
        QCOMPARE(canvas.currentImage(), before);

        // A turn back is the exact inverse, on a frame that is not square.
        canvas.rotate();
        canvas.rotateRev();
        QCOMPARE(canvas.rotation(), 0);
        QCOMPARE(canvas.viewOffset(), offset);
        for (int i = 0; i < 4; ++i)
            canvas.rotateRev();
        QCOMPARE(canvas.viewOffset(), offset);
    }

    // Every rotation and zoom, with and without an effect or a drawing, hands
    // back a frame of the caller's size and layout; frames larger than the
    // tiles the turn works in.
    void resultKeepsCallersLayout_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<int>("zoomSteps");
        QTest::addColumn<bool>("fourBytes");
        QTest::addColumn<bool>("bottomUp");
        QTest::addColumn<int>("effect");
        QTest::addColumn<bool>("drawing");
        for (int turns = 0; turns < 4; ++turns) {
            for (int zoomSteps : { 0, 2 }) {
                const QByteArray name = QByteArray::number(turns * 90) + " degrees, zoom +" + QByteArray::number(zoomSteps);
                QTest::newRow(name + " 32 bottom-up") << turns << zoomSteps << true << true << int(Effects::Color) << false;
                QTest::newRow(name + " 24") << turns << zoomSteps << false << false << int(Effects::Color) << false;
                QTest::newRow(name + " 32 bottom-up, mosaic, drawing")
                        << turns << zoomSteps << true << true << int(Effects::Mosaic) << true;
                QTest::newRow(name + " 24, black and white") << turns << zoomSteps << false << false
                                                             << int(Effects::BlackAndWhite) << false;
            }
        }
    }

    void resultKeepsCallersLayout()
    {
        QFETCH(int, turns);
        QFETCH(int, zoomSteps);
        QFETCH(bool, fourBytes);
        QFETCH(bool, bottomUp);
        QFETCH(int, effect);
        QFETCH(bool, drawing);
        ImageCanvas canvas;
        canvas.resize(200, 130);
        Frame frame(70, 45, fourBytes, bottomUp, 5);
        frame.fillPattern();
        frame.feed(canvas);
        for (int i = 0; i < turns; ++i)
            canvas.rotate();
        for (int i = 0; i < zoomSteps; ++i)
            canvas.zoomIn();
        canvas.state().setEffect(effect);
        if (drawing) {
            canvas.setTool(ImageCanvas::Freehand);
            dragAcross(canvas);
        }
        frame.fillPattern(1);
        frame.feed(canvas);
        QVERIFY(frame.paddingIntact());
        // What was written back is what is shown, upright.
        QCOMPARE(frame.picture(), asArgb(canvas.currentImage()));
        QCOMPARE(canvas.currentImage().size(), QSize(70, 45));
    }

    // The pipeline against the same steps made of plain QImage operations,
    // where fitting needs no scaling or only whole-number scaling.
    void matchesTheStepsDoneOneByOne_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("turns");
        QTest::addColumn<int>("zoomSteps");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("mask");
        QTest::newRow("square, turned, mosaic, circle") << QSize(48, 48) << 1 << 0 << QPoint() << int(Effects::Mosaic) << int(Effects::CircleSpotlight);
        QTest::newRow("square, 270, zoom 2, b&w, rectangle") << QSize(48, 48) << 3 << 1 << QPoint(20, 10) << int(Effects::BlackAndWhite) << int(Effects::RectangleSpotlight);
        QTest::newRow("half turn, zoom 2, mosaic off the grid, left")
                << QSize(64, 48) << 2 << 1 << QPoint(26, 18) << int(Effects::Mosaic) << int(Effects::LeftCurtain);
        QTest::newRow("zoom 3, mosaic, top") << QSize(66, 48) << 0 << 2 << QPoint(77, 41) << int(Effects::Mosaic) << int(Effects::TopCurtain);
        QTest::newRow("square, turned, zoom 2, negative") << QSize(40, 40) << 1 << 1 << QPoint(25, 33) << int(Effects::Negative) << int(Effects::NoMask);
        QTest::newRow("odd sizes, half turn, mosaic") << QSize(37, 21) << 2 << 0 << QPoint() << int(Effects::Mosaic) << int(Effects::NoMask);
        // Turned at magnification 1: the window, narrower than the frame, on black.
        QTest::newRow("turned at 1, negative, circle") << QSize(64, 48) << 1 << 1 << QPoint() << int(Effects::Negative) << int(Effects::CircleSpotlight);
        QTest::newRow("turned at 1, mosaic, top") << QSize(64, 48) << 3 << 1 << QPoint() << int(Effects::Mosaic) << int(Effects::TopCurtain);
    }

    void matchesTheStepsDoneOneByOne()
    {
        QFETCH(QSize, size);
        QFETCH(int, turns);
        QFETCH(int, zoomSteps);
        QFETCH(QPoint, offset);
        QFETCH(int, effect);
        QFETCH(int, mask);
        ImageCanvas canvas;
        Frame frame(size.width(), size.height(), true, false);
        frame.fillPattern();
        const QImage picture = frame.picture();
        frame.feed(canvas);
        for (int i = 0; i < turns; ++i)
            canvas.rotate();
        for (int i = 0; i < zoomSteps; ++i)
            canvas.zoomIn();
        canvas.setViewOffset(offset.x(), offset.y());
        canvas.state().setEffect(effect);
        canvas.state().setMask(mask);
        frame.fillPattern();
        frame.feed(canvas);

        QImage expected = picture.transformed(QTransform().rotate(90 * turns), Qt::FastTransformation);
        Effects::applyEffect(expected, expected, effect);
        const double zoom = canvas.zoom();
        const QPoint at = canvas.viewOffset();
        expected = expected.copy(int(at.x() / zoom), int(at.y() / zoom),
                                 std::min(expected.width(), int(size.width() / zoom)),
                                 std::min(expected.height(), int(size.height() / zoom)));
        Effects::applyMask(expected, mask);
        expected = expected.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
        if (expected.size() != size) {
            QImage onBlack(size, QImage::Format_ARGB32);
            onBlack.fill(Qt::black);
            QPainter(&onBlack).drawImage(QPoint((size.width() - expected.width()) / 2, (size.height() - expected.height()) / 2),
                                         expected);
            expected = onBlack;
        }
        QCOMPARE(frame.picture(), expected);
    }

    // A turned view fitted to the frame is turned while it is scaled; the
    // picture is the one that turning first and then scaling makes (the path
    // taken when a drawing is burnt in, here a transparent one).
    void turnedFitMatchesTurningFirst_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("fourBytes");
        QTest::addColumn<int>("padding");
        QTest::addColumn<int>("zoomSteps");
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("mirrored");
        for (int turns = 1; turns < 4; ++turns) {
            QTest::addRow("HD, %d turns, mirrored", turns) << QSize(1280, 720) << true << 0 << 0 << turns << true;
            QTest::addRow("tall, %d turns, zoomed, mirrored", turns) << QSize(30, 500) << true << 0 << 1 << turns << true;
        }
        QTest::addRow("HD, mirrored, zoomed") << QSize(1280, 720) << true << 0 << 1 << 0 << true;
        QTest::addRow("odd size, three bytes, padded, mirrored, zoomed") << QSize(37, 21) << false << 3 << 1 << 0 << true;
        for (int turns = 1; turns < 4; ++turns) {
            QTest::addRow("HD, %d turns", turns) << QSize(1280, 720) << true << 0 << 0 << turns << false;
            QTest::addRow("odd size, three bytes, padded, %d turns", turns) << QSize(37, 21) << false << 3 << 0 << turns << false;
            QTest::addRow("tall, %d turns, zoomed", turns) << QSize(30, 500) << true << 0 << 1 << turns << false;
            QTest::addRow("one pixel, %d turns", turns) << QSize(1, 1) << true << 0 << 0 << turns << false;
            QTest::addRow("one row, %d turns", turns) << QSize(9, 1) << false << 1 << 0 << turns << false;
        }
    }

    void turnedFitMatchesTurningFirst()
    {
        QFETCH(QSize, size);
        QFETCH(bool, fourBytes);
        QFETCH(int, padding);
        QFETCH(int, zoomSteps);
        QFETCH(int, turns);
        QFETCH(bool, mirrored);
        QImage pictures[2];
        for (int path = 0; path < 2; ++path) {
            ImageCanvas canvas;
            canvas.resize(400, 300);
            Frame frame(size.width(), size.height(), fourBytes, false, padding);
            frame.fillPattern();
            frame.feed(canvas);
            for (int i = 0; i < turns; ++i)
                canvas.rotate();
            canvas.setMirrored(mirrored);
            for (int i = 0; i < zoomSteps; ++i)
                canvas.zoomIn();
            if (path == 1) {
                // A press of the freehand tool: the layer, still empty, is burnt in.
                canvas.setTool(ImageCanvas::Freehand);
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 150), QPointF(200, 150), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&canvas, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, QPointF(200, 150), QPointF(200, 150), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&canvas, &release);
            }
            frame.fillPattern();
            frame.feed(canvas);
            QVERIFY(frame.paddingIntact());
            pictures[path] = frame.picture();
        }
        QCOMPARE(pictures[0], pictures[1]);
    }

    // Mirror and flip reflect the picture as it is shown, whatever turns
    // came before or after them; what is written back (what a recording
    // holds) is the reflected picture, and a zoomed view shows the same
    // part of it, reflected.
    void reflectedViewMatchesQImage_data()
    {
        QTest::addColumn<QString>("steps"); // m mirror, f flip, r turn, z zoom in
        QTest::addColumn<bool>("fourBytes");
        for (const bool four : { true, false }) {
            const char *bytes = four ? "four bytes" : "three bytes";
            for (const char *steps : { "m", "f", "mf", "mm", "rm", "mr", "rfr", "mrm", "rrrf" })
                QTest::addRow("%s, %s", steps, bytes) << QString::fromLatin1(steps) << four;
            QTest::addRow("zoomed: zm, %s", bytes) << QStringLiteral("zm") << four;
            QTest::addRow("zoomed: zf, %s", bytes) << QStringLiteral("zf") << four;
            QTest::addRow("turned, zoomed: rzmf, %s", bytes) << QStringLiteral("rzmf") << four;
        }
    }

    void reflectedViewMatchesQImage()
    {
        QFETCH(QString, steps);
        QFETCH(bool, fourBytes);
        // A square picture: turned, it still fills the view.
        Frame frame(64, 64, fourBytes, false, fourBytes ? 0 : 2);
        ImageCanvas canvas;
        canvas.resize(400, 300);
        frame.fillPattern();
        const QImage picture = frame.picture();
        frame.feed(canvas);
        QImage expected = picture;
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'm':
                canvas.setMirrored(!canvas.isMirrored());
                expected = expected.mirrored(true, false);
                break;
            case 'f':
                canvas.setFlipped(!canvas.isFlipped());
                expected = expected.mirrored(false, true);
                break;
            case 'r':
                canvas.rotate();
                expected = expected.transformed(QTransform().rotate(90));
                break;
            case 'z':
                // The zoomed view as it is before the rest of the steps.
                canvas.zoomIn();
                frame.fillPattern();
                frame.feed(canvas);
                expected = frame.picture();
                break;
            }
        }
        frame.fillPattern();
        frame.feed(canvas);
        QVERIFY(frame.paddingIntact());
        QCOMPARE(frame.picture(), expected);
        QCOMPARE(asArgb(canvas.currentImage()), expected);
    }

    // Masks act on the view window before it is fitted: at zoom 2 the left
    // curtain still covers the left half of the screen.
    void maskAtZoomTwo()
    {
        ImageCanvas canvas;
        Frame frame(128, 72, true, false);
        frame.fill(qRgb(200, 150, 100));
        frame.feed(canvas);
        canvas.zoomIn();
        canvas.state().setMask(Effects::LeftCurtain);
        frame.fill(qRgb(200, 150, 100));
        frame.feed(canvas);
        const QImage shown = frame.picture();
        QVERIFY(columnIsBlack(shown, 0));
        QVERIFY(columnIsBlack(shown, 63));
        QVERIFY(!columnIsBlack(shown, 64));
        QVERIFY(!columnIsBlack(shown, 127));
    }

    void negativeReachesTheCaller()
    {
        ImageCanvas canvas;
        canvas.state().setEffect(Effects::Negative);
        Frame frame(16, 8, true, false);
        frame.fill(qRgb(10, 200, 255));
        frame.feed(canvas);
        QCOMPARE(frame.pixel(3, 3), qRgba(245, 55, 0, 255));
        canvas.state().setEffect(7); // unknown: nothing
        frame.fill(qRgb(10, 200, 255));
        frame.feed(canvas);
        QCOMPARE(frame.pixel(3, 3), qRgba(10, 200, 255, 255));
    }

    // A handed frame gives what a copied one gives: on screen, in the
    // buffer when the picture goes on (a recording), and after a change of
    // the view that only the stored frame can show; with nothing after the
    // canvas, the buffer's colours stay as they came.
    void handedFramesMatchCopiedOnes_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<int>("zoomSteps");
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("pictureGoesOn");
        QTest::newRow("plain, recording") << 0 << 0 << int(Effects::Color) << int(Effects::NoMask) << true;
        QTest::newRow("plain, preview") << 0 << 0 << int(Effects::Color) << int(Effects::NoMask) << false;
        QTest::newRow("negative, recording") << 0 << 0 << int(Effects::Negative) << int(Effects::NoMask) << true;
        QTest::newRow("negative, preview") << 0 << 0 << int(Effects::Negative) << int(Effects::NoMask) << false;
        QTest::newRow("turned, zoom 2, mosaic, circle, recording")
                << 1 << 1 << int(Effects::Mosaic) << int(Effects::CircleSpotlight) << true;
        QTest::newRow("circle, preview") << 0 << 0 << int(Effects::Color) << int(Effects::CircleSpotlight) << false;
    }

    void handedFramesMatchCopiedOnes()
    {
        QFETCH(int, turns);
        QFETCH(int, zoomSteps);
        QFETCH(int, effect);
        QFETCH(int, mask);
        QFETCH(bool, pictureGoesOn);
        ImageCanvas copied;
        ImageCanvas handed;
        Frame copiedFrame(48, 32, true, false);
        Frame handedFrame(48, 32, true, false, 8);
        copiedFrame.fillPattern();
        handedFrame.fillPattern();
        copiedFrame.feed(copied);
        handedFrame.hand(handed, pictureGoesOn);
        for (ImageCanvas *canvas : { &copied, &handed }) {
            for (int i = 0; i < turns; ++i)
                canvas->rotate();
            for (int i = 0; i < zoomSteps; ++i)
                canvas->zoomIn();
            canvas->state().setEffect(effect);
            canvas->state().setMask(mask);
        }
        copiedFrame.fillPattern(1);
        handedFrame.fillPattern(1);
        const QImage arrived = handedFrame.picture();
        copiedFrame.feed(copied);
        handedFrame.hand(handed, pictureGoesOn);
        QCOMPARE(handed.currentImage(), copied.currentImage());
        QCOMPARE(handedFrame.picture(), pictureGoesOn ? copiedFrame.picture() : arrived);
        QVERIFY(handedFrame.paddingIntact());
        // A picture that a step changed is written back whole and opaque.
        if (pictureGoesOn && (turns != 0 || zoomSteps != 0 || effect != Effects::Color || mask != Effects::NoMask)) {
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 48; ++x)
                    QCOMPARE(qAlpha(handedFrame.pixel(x, y)), 255);
        }

        // No frame comes; the view changes, and the stored frame is shown again.
        for (ImageCanvas *canvas : { &copied, &handed }) {
            canvas->zoomIn();
            canvas->autoRefresh();
        }
        QCOMPARE(handed.currentImage(), copied.currentImage());
    }

    // A camera's four-byte frames with the fourth byte at zero, in the
    // preview: the screen shows the frame as it came, and whatever is read
    // from it (print, snapshot, clipboard, a frozen picture, a turn while no
    // frame comes, the last picture of a source that stopped) is opaque.
    // The buffer is not written once the call that handed it is over.
    void previewFramesAreOpaqueWhereverTheyAreRead()
    {
        QTemporaryDir folder;
        ImageCanvas canvas;
        canvas.resize(60, 44);
        canvas.setSnapshotPath(folder.path());
        QImage encoded;
        canvas.snapshotWriter().setEncoder([&](QIODevice *, const QImage &picture, QString *) {
            encoded = picture;
            return true;
        });
        // Two of the camera's buffers, taken in turn: the one the canvas
        // holds is not filled again.
        Frame buffers[2] = { Frame(48, 32, true, false, 8), Frame(48, 32, true, false, 8) };
        int next = 0;
        auto take = [&]() -> Frame & { return buffers[next++ % 2]; };
        Frame *frame = &take();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x)
                frame->setPixel(x, y, qRgb(200, 120, 40), 0);
        const QImage first = frame->picture();
        frame->hand(canvas, false);
        QCOMPARE(canvas.currentImage(), first);
        QCOMPARE(canvas.grab().toImage().pixel(30, 22), qRgb(200, 120, 40));

        canvas.setTool(ImageCanvas::Clip);
        const QPoint corners[] = { QPoint(-5, -5), QPoint(30, 20), QPoint(70, 50) };
        QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, corners[0]);
        for (const QPoint &corner : corners) {
            QMouseEvent move(QEvent::MouseMove, QPointF(corner), QPointF(canvas.mapToGlobal(corner)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&canvas, &move);
        }
        QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, corners[2]);
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32), first);

        canvas.startSnapshot();
        frame = &take();
        frame->fillPattern(1);
        const QImage second = frame->picture();
        frame->hand(canvas, false);
        canvas.finishSnapshots();
        QCOMPARE(encoded, second);

        canvas.state().setFrozen(true);
        frame = &take();
        frame->fillPattern(2);
        frame->hand(canvas, false);
        QCOMPARE(canvas.currentImage(), second);

        canvas.state().setFrozen(false);
        frame = &take();
        frame->fillPattern(3);
        const QImage fourth = frame->picture();
        frame->hand(canvas, false);
        canvas.rotate();
        canvas.rotate();
        canvas.autoRefresh();
        QCOMPARE(canvas.currentImage(), fourth.transformed(QTransform().rotate(180)));
        QCOMPARE(qAlpha(frame->pixel(5, 5)), 0);

        canvas.rotate();
        canvas.rotate();
        frame = &take();
        frame->fillPattern(4);
        const QImage fifth = frame->picture();
        frame->hand(canvas, false);
        canvas.releaseFrames();
        frame->fill(qRgb(255, 255, 255));
        QCOMPARE(canvas.currentImage(), fifth);
    }

    // The canvas holds the frame it shows and no other; a frozen picture, a
    // snapshot's picture and one kept after its source stopped are copies.
    void handedFramesAreHeldOneAtATime()
    {
        QTemporaryDir folder;
        ImageCanvas canvas;
        canvas.setSnapshotPath(folder.path());
        // The writer takes the picture up only when the test says.
        QSemaphore encode;
        QRgb encoded = 0;
        canvas.snapshotWriter().setEncoder([&](QIODevice *, const QImage &picture, QString *) {
            encode.acquire();
            encoded = picture.pixel(20, 15);
            return true;
        });
        // A camera's buffers; one that the canvas let go of is filled again.
        std::vector<Frame> buffers(4, Frame(40, 30, true, false));
        std::vector<std::weak_ptr<int>> held(buffers.size());
        auto hand = [&](size_t i, QRgb color) {
            buffers[i].fill(color);
            auto owner = std::make_shared<int>();
            held[i] = owner;
            buffers[i].hand(canvas, false, std::move(owner));
        };
        hand(0, qRgb(255, 0, 0));
        QVERIFY(!held[0].expired());
        canvas.startSnapshot();
        hand(1, qRgb(0, 255, 0));
        QVERIFY(held[0].expired());
        QVERIFY(!held[1].expired());

        // Frozen: the picture shown is kept, the camera gets both buffers back
        // and fills them again while the shot still waits for the writer.
        canvas.state().setFrozen(true);
        hand(2, qRgb(0, 0, 255));
        QVERIFY(held[1].expired());
        QVERIFY(held[2].expired());
        buffers[1].fill(qRgb(255, 255, 255));
        buffers[2].fill(qRgb(255, 255, 255));
        encode.release();
        canvas.finishSnapshots();
        QCOMPARE(encoded, qRgb(0, 255, 0));
        QCOMPARE(canvas.currentImage().pixel(20, 15), qRgb(0, 255, 0));

        // A source that stops: the last picture stays, as a copy.
        canvas.state().setFrozen(false);
        hand(3, qRgb(0, 0, 255));
        QVERIFY(!held[3].expired());
        const QImage printed = canvas.currentImage();
        canvas.releaseFrames();
        QVERIFY(held[3].expired());
        buffers[3].fill(qRgb(255, 255, 255));
        QCOMPARE(canvas.currentImage().pixel(20, 15), qRgb(0, 0, 255));
        QCOMPARE(printed.pixel(20, 15), qRgb(0, 0, 255));
    }

    void frozenPictureStaysWhileEffectsApply()
    {
        ImageCanvas canvas;
        Frame frame(20, 10, true, false);
        frame.fill(qRgb(255, 0, 0));
        frame.feed(canvas);
        canvas.state().setFrozen(true);
        frame.fill(qRgb(0, 255, 0));
        frame.feed(canvas);
        QCOMPARE(frame.pixel(5, 5), qRgb(255, 0, 0));

        canvas.state().setEffect(Effects::Negative);
        frame.fill(qRgb(0, 255, 0));
        frame.feed(canvas);
        QCOMPARE(frame.pixel(5, 5), qRgb(0, 255, 255));

        canvas.state().setEffect(Effects::Color);
        canvas.state().setFrozen(false);
        frame.fill(qRgb(0, 255, 0));
        frame.feed(canvas);
        QCOMPARE(frame.pixel(5, 5), qRgb(0, 255, 0));
    }

    // A frozen still picture of another size than the frames now arriving is
    // fitted into each frame instead of being copied over it row by row.
    void frozenPictureOfAnotherSizeFitsTheFrame()
    {
        ImageCanvas canvas;
        QImage still(80, 60, QImage::Format_RGB888);
        still.fill(QColor(255, 0, 0));
        canvas.processImage(still);
        canvas.state().setFrozen(true);
        Frame frame(32, 24, true, false);
        frame.fill(qRgb(0, 255, 0));
        frame.feed(canvas);
        QCOMPARE(frame.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(frame.pixel(31, 23), qRgb(255, 0, 0));
        QCOMPARE(frame.pixel(16, 12), qRgb(255, 0, 0));
    }

    void paintFitsPictureInsideBorder_data()
    {
        QTest::addColumn<bool>("whiteboard");
        QTest::newRow("view") << false;
        QTest::newRow("whiteboard") << true;
    }

    void paintFitsPictureInsideBorder()
    {
        QFETCH(bool, whiteboard);
        ImageCanvas canvas;
        canvas.setWhiteboard(whiteboard);
        QImage still(80, 60, QImage::Format_RGB888);
        still.fill(QColor(0, 0, 255));
        canvas.processImage(still);
        canvas.resize(500, 300); // the picture: 400 x 300 at x = 50
        QImage painted(canvas.size(), QImage::Format_ARGB32);
        painted.fill(Qt::transparent);
        canvas.render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);

        QCOMPARE(painted.pixel(250, 150), qRgb(0, 0, 255));
        QCOMPARE(painted.pixel(30, 150), whiteboard ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0));
        QCOMPARE(painted.pixel(1, 150), qRgb(0x48, 0x48, 0x48));
        QCOMPARE(painted.pixel(498, 150), qRgb(0x48, 0x48, 0x48));

        QCOMPARE(canvas.widgetToFrame(QPoint(50, 0)), QPoint(0, 0));
        QCOMPARE(canvas.widgetToFrame(QPoint(250, 150)), QPoint(40, 30));
        QCOMPARE(canvas.widgetToFrame(QPoint(449, 299)), QPoint(79, 59));
    }

    // A frame larger than the view is fitted to it before it is painted: the
    // window shows the picture where it lies and opaque black where the view
    // shows nothing (a turned picture at magnification 1), never a hole in
    // the translucent window.
    void largeFrameIsFittedToTheView()
    {
        ImageCanvas canvas;
        canvas.resize(404, 229);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        Frame frame(1280, 720, true, false);
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x)
                frame.setPixel(x, y, y < 360 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
        frame.hand(canvas, false);
        auto painted = [&] {
            QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            canvas.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        QImage shown = painted(); // the picture: 404 x 227 at y = 1
        QCOMPARE(shown.pixel(200, 50), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(200, 180), qRgb(0, 255, 0));

        // Turned at magnification 1: the picture's 720 columns in the middle,
        // nothing left and right of them.
        canvas.rotate();
        canvas.zoomIn();
        QCOMPARE(canvas.zoom(), 1.0);
        frame.hand(canvas, false);
        shown = painted();
        QCOMPARE(shown.pixel(200, 114), qRgb(0, 255, 0)); // the turned picture's lower half on the left
        QCOMPARE(shown.pixel(210, 114), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(20, 114), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(380, 114), qRgb(0, 0, 0));
    }

    // Frames from another thread ask for a repaint through the GUI thread.
    void framesFromAnotherThreadRepaint()
    {
        struct CountingCanvas : ImageCanvas
        {
            int paints = 0;
            void paintEvent(QPaintEvent *event) override
            {
                ++paints;
                ImageCanvas::paintEvent(event);
            }
        } canvas;
        canvas.resize(160, 120);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        QCoreApplication::processEvents();
        const int before = canvas.paints;
        std::thread streaming([&canvas] {
            Frame frame(64, 48, true, false);
            for (int i = 0; i < 20; ++i) {
                frame.fillPattern();
                frame.feed(canvas);
            }
        });
        streaming.join();
        QTRY_VERIFY_WITH_TIMEOUT(canvas.paints > before, 10000);
    }

    // A refresh of a still picture re-runs the pipeline once after each
    // change and not again until the next one; what it shows is what a
    // full run on the picture would show.
    void refreshRunsOnlyAfterAChange_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("shownChanges");
        QTest::newRow("nothing") << int(NoChange) << false;
        QTest::newRow("effect") << int(EffectChange) << true;
        QTest::newRow("mask") << int(MaskChange) << true;
        QTest::newRow("freeze") << int(Freeze) << false;
        QTest::newRow("zoom") << int(ZoomIn) << true;
        QTest::newRow("pan") << int(Pan) << true;
        QTest::newRow("turn") << int(Turn) << true;
        QTest::newRow("drawing") << int(Drawing) << true;
        QTest::newRow("erase all") << int(EraseAll) << true;
    }

    void refreshRunsOnlyAfterAChange()
    {
        QFETCH(int, change);
        QFETCH(bool, shownChanges);
        const QImage page = patternPicture(QSize(640, 360));
        ImageCanvas canvas;
        canvas.processImage(page);
        prepare(canvas, Change(change));
        canvas.autoRefresh();
        const QImage before = canvas.currentImage();
        const quint64 runs = canvas.processedCount();
        canvas.autoRefresh();
        QCOMPARE(canvas.processedCount(), runs); // idle

        make(canvas, Change(change));
        canvas.autoRefresh();
        canvas.autoRefresh();
        QCOMPARE(canvas.processedCount(), runs + (change == NoChange ? 0 : 1));
        QCOMPARE(canvas.currentImage() != before, shownChanges);

        ImageCanvas reference;
        reference.processImage(page);
        prepare(reference, Change(change));
        make(reference, Change(change));
        reference.processImage(page);
        QCOMPARE(asArgb(canvas.currentImage()), asArgb(reference.currentImage()));
    }

    // A timed notice on a still picture is painted, and taken away by one
    // repaint once its time is over; after that an idle refresh paints nothing.
    void noticeOnAStillPictureGoesAway()
    {
        qint64 now = 1000000;
        ImageCanvas canvas;
        OSDProcessor osd(nullptr, &canvas, [&now] { return now; });
        canvas.osd = &osd;
        canvas.resize(640, 360);
        canvas.processImage(patternPicture(QSize(640, 360)));
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        PaintCounter counter;
        canvas.installEventFilter(&counter);
        auto paintsAfterRefresh = [&] {
            const int before = counter.paints;
            canvas.autoRefresh();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            return counter.paints - before;
        };
        canvas.autoRefresh();
        QCoreApplication::processEvents();
        QCOMPARE(paintsAfterRefresh(), 0);

        canvas.state().setMask(Effects::LeftCurtain);
        osd.showMask();
        QVERIFY(paintsAfterRefresh() > 0);
        now += 500;
        QVERIFY(paintsAfterRefresh() > 0); // still running
        now += OSDProcessor::kNoticeTime;
        QVERIFY(paintsAfterRefresh() > 0); // the one that takes it away
        QCOMPARE(paintsAfterRefresh(), 0);
        const QImage shown = canvas.grab().toImage();
        canvas.osd = nullptr;
        QCOMPARE(canvas.grab().toImage(), shown); // no notice left on screen
    }

    void refreshTimer()
    {
        ImageCanvas canvas;
        QVERIFY(!canvas.isAutoRefreshing());
        canvas.startAutoRefresh();
        QVERIFY(canvas.isAutoRefreshing());
        canvas.state().setEffect(Effects::Negative);
        QImage still(8, 8, QImage::Format_RGB888);
        still.fill(QColor(10, 200, 255));
        canvas.processImage(still);
        QCOMPARE(canvas.currentImage().pixel(0, 0), qRgb(245, 55, 0));
        // The refresh re-runs the stored picture, not the processed one.
        QTRY_VERIFY_WITH_TIMEOUT((canvas.state().setEffect(Effects::Color), canvas.currentImage().pixel(0, 0) == qRgb(10, 200, 255)),
                                 10000);
        canvas.stopAutoRefresh();
        QVERIFY(!canvas.isAutoRefreshing());
    }
};

QTEST_MAIN(TestImageCanvas)
#include "tst_image_canvas.moc"

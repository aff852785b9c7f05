/*
 * Tests the on-screen display drawn over an ImageCanvas: timed notices, the brightness scale, the
 * camera zoom bar, the recording time, state markers and the blinking clip outline. A Screen wires
 * a gray picture, a canvas, an OSDProcessor whose clock reads the test's `now` field, and a
 * FakeCamera that answers register reads from a map, so tests move time by adding to `now` instead
 * of waiting. Each paint renders the canvas into a transparent image and aborts the run if the
 * display talked to the camera meanwhile. Checks then look for pixels that differ from the ground
 * color, or match a given color, inside rectangles.
 */
#include "Effects.h"
#include "ImageCanvas.h"
#include "LiveSourceBase.h"
#include "OSDProcessor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtEndian>
#include <QtTest>

#include <map>

namespace {

// Canvas size; the OSD positions in the data rows below are derived from these.
constexpr int W = 800;
constexpr int H = 600;
// Fill color of the picture; painted() counts any other pixel as drawn by the display.
const QRgb kGround = qRgb(90, 90, 90);

// A camera whose registers are a table; it counts the requests it gets.
class FakeCamera : public LiveSourceBase
{
public:
    // Register values keyed by address; a read returns the value stored at the address last
    // selected through selector 19.
    std::map<quint32, quint32> registers;
    quint32 address = 0;
    // Counts every set and get alike, so Screen::paint can tell whether painting touched the
    // camera.
    int requests = 0;
    // What hasExtensionUnit reports; cameraWithoutControlsShowsNoScale turns it off.
    bool unit = true;
    bool isCameraPresent() const override { return true; }
    bool hasExtensionUnit() const override { return unit; }
    // Only selector 19 changes the address, decoded as a little-endian 32-bit value; the size
    // argument is ignored.
    void setExtensionProperty(ulong selector, void *data, ulong) override
    {
        ++requests;
        if (selector == 19)
            address = qFromLittleEndian<quint32>(data);
    }
    // An address missing from the table leaves the caller's buffer as it was.
    void getExtensionProperty(ulong, void *data, ulong) override
    {
        ++requests;
        const auto found = registers.find(address);
        if (found != registers.end())
            qToLittleEndian(found->second, data);
    }
};

// A canvas filled with a plain gray picture, its display on a clock the test turns.
struct Screen
{
    // The display's clock in milliseconds; it moves only when a test adds to it.
    qint64 now = 100000;
    ImageCanvas canvas;
    // Declared after canvas, so the canvas exists when the processor is built; the lambda reads
    // `now` afresh on every call.
    OSDProcessor osd{ nullptr, &canvas, [this] { return now; } };
    FakeCamera camera;

    Screen()
    {
        QImage picture(W, H, QImage::Format_RGB888);
        picture.fill(kGround);
        // The picture is processed once here, so later paints only draw the display over the gray
        // ground.
        canvas.processImage(picture);
        canvas.resize(W, H);
        // The canvas paints its display through this pointer.
        canvas.osd = &osd;
        osd.setCamera(&camera);
    }

    // The camera's readings as the camera object keeps them after a command.
    void cameraReports(const std::map<quint32, quint32> &registers)
    {
        // Replaces the whole table, then lets the camera object cache its readings; paints use the
        // cached values, not the table.
        camera.registers = registers;
        camera.refreshReadings();
    }

    // Painting sends nothing to the camera: every request is a USB transfer.
    QImage paint()
    {
        // qFatal ends the whole test run, not only the current test.
        const int requestsBefore = camera.requests;
        const QImage image = paintImage();
        if (camera.requests != requestsBefore)
            qFatal("the display sent %d camera requests while painting", camera.requests - requestsBefore);
        return image;
    }

    QImage paintImage()
    {
        // Transparent start, so only what the canvas renders ends up in the image.
        QImage image(W, H, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        canvas.render(&image);
        return image;
    }
};

// Whether anything but the plain picture is painted in the rectangle.
bool painted(const QImage &image, const QRect &rect)
{
    // Bounds are inclusive; a null QRect has bottom above top and right left of left, so nothing
    // is scanned and the result is false.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != kGround)
                return true;
    return false;
}

// Like painted(), but looks for one exact color anywhere in the rectangle.
bool has(const QImage &image, const QRect &rect, QRgb color)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) == color)
                return true;
    return false;
}

} // namespace

class TestOsd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zoomLabel_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("label");
        QTest::newRow("1") << 1.0 << "1x";
        QTest::newRow("2") << 2.0 << "2x";
        // The whole-number rows follow 2 to the power zoom − 1: 3 gives 4x, 6 gives 32x.
        QTest::newRow("3") << 3.0 << "4x";
        QTest::newRow("6") << 6.0 << "32x";
        QTest::newRow("turned best fit") << 0.5625 << "Best fit";
    }

    void zoomLabel()
    {
        QFETCH(double, zoom);
        QFETCH(QString, label);
        QCOMPARE(OSDProcessor::zoomLabel(zoom), label);
    }

    void recordingTime_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        // 999 ms shows as zero seconds: the text drops the part below a second.
        QTest::newRow("start") << qint64(999) << "00:00:00";
        // 3725 s is 1 h 2 min 5 s.
        QTest::newRow("3725 s") << qint64(3725000) << "01:02:05";
        // Hours are not limited to two digits.
        QTest::newRow("100 hours") << qint64(360000000) << "100:00:00";
    }

    void recordingTime()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(OSDProcessor::recordingTime(milliseconds), text);
    }

    // Each timed notice: where it shows, and that it is gone after its time.
    void timedNotices_data()
    {
        // Index into the switch in timedNotices; 5 falls to the default, showSnapshot.
        QTest::addColumn<int>("notice");
        QTest::addColumn<QRect>("where");
        QTest::addColumn<qint64>("duration");
        QTest::newRow("mask") << 0 << QRect(30, H - 50, 34, 34) << qint64(1000);
        QTest::newRow("effect") << 1 << QRect(75, H - 50, 109, 34) << qint64(1000);
        QTest::newRow("zoom") << 2 << QRect(W - 100, H - 50, 68, 34) << qint64(1000);
        QTest::newRow("rotation") << 3 << QRect(W - 100, H - 100, 68, 34) << qint64(1000);
        QTest::newRow("autofocus") << 4 << QRect(W - 145, H - 50, 34, 34) << qint64(1000);
        // The snapshot notice is the one with a shorter time, 500 ms.
        QTest::newRow("snapshot") << 5 << QRect(10, 10, 34, 34) << qint64(500);
        QTest::newRow("mirror, where the turn is told") << 6 << QRect(W - 100, H - 100, 68, 34) << qint64(1000);
        QTest::newRow("flip") << 7 << QRect(W - 100, H - 100, 68, 34) << qint64(1000);
    }

    void timedNotices()
    {
        QFETCH(int, notice);
        QFETCH(QRect, where);
        QFETCH(qint64, duration);
        Screen screen;
        // Setting mask and effect raises their own notices, so the clock is moved past kNoticeTime
        // to clear them before the first check.
        screen.canvas.state().setMask(Effects::CircleSpotlight);
        screen.canvas.state().setEffect(Effects::Mosaic);
        screen.now += OSDProcessor::kNoticeTime; // their own notices have run out
        auto show = [&] {
            switch (notice) {
            case 0: screen.osd.showMask(); break;
            case 1: screen.osd.showEffect(); break;
            case 2: screen.osd.showZoomIn(); break;
            case 3: screen.osd.showRotation(); break;
            case 4: screen.osd.showAutoFocus(); break;
            case 6: screen.osd.showReflection(true, true); break;
            case 7: screen.osd.showReflection(false, false); break;
            default: screen.osd.showSnapshot(); break;
            }
        };
        // The picture was processed before: mask and effect only name the icons here.
        QVERIFY(!painted(screen.paint(), where));
        show();
        QVERIFY(painted(screen.paint(), where));
        // Shown at time T, it is still drawn at T + duration − 1 and gone at T + duration: the end
        // is exclusive.
        screen.now += duration - 1;
        QVERIFY(painted(screen.paint(), where));
        screen.now += 1;
        QVERIFY(!painted(screen.paint(), where));

        // Shown again, it stays a full period from the last call.
        show();
        // Trace: the first show is at T1, the second at T1 + d − 100, the check at T1 + 2d − 101,
        // past T1 + d, so only the second call keeps the notice up.
        screen.now += duration - 100;
        show();
        screen.now += duration - 1;
        QVERIFY(painted(screen.paint(), where));
    }

    void noMaskDrawsNothing()
    {
        Screen screen;
        screen.osd.showMask();
        QVERIFY(!painted(screen.paint(), QRect(30, H - 50, 34, 34)));
    }

    // Brightness 1..15: the min end, 14 short pieces, one long piece at 8,
    // the max end; the level's bar on its piece, none for a level outside.
    void brightnessScale_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QRect>("bar");
        // T = 14 x 13 + 12 + 43 + 43 = 280, so the scale starts at (800 - 280) / 2 = 260.
        const int first = 260 + 43;
        // Level 8 is piece index 7, after seven 13-pixel pieces; its bar is 4 by 14 against 3 by 9
        // on short pieces.
        QTest::newRow("level 8, the long piece") << 8 << QRect(first + 7 * 13 + 4, H - 50 + 10, 4, 14);
        QTest::newRow("level 1") << 1 << QRect(first + 5, H - 50 + 13, 3, 9);
        QTest::newRow("level 3") << 3 << QRect(first + 2 * 13 + 5, H - 50 + 13, 3, 9);
        // Level 15 sits after 13 short pieces and the 12-pixel long one.
        QTest::newRow("level 15") << 15 << QRect(first + 13 * 13 + 12 + 5, H - 50 + 13, 3, 9);
        // A null rectangle means no bar pixel may appear at all.
        QTest::newRow("level 20, outside") << 20 << QRect();
    }

    void brightnessScale()
    {
        QFETCH(int, level);
        QFETCH(QRect, bar);
        Screen screen;
        screen.cameraReports({ { LiveSourceBase::BrightnessMinimumRegister, 1 },
                               { LiveSourceBase::BrightnessMaximumRegister, 15 },
                               { LiveSourceBase::BrightnessLevelRegister, quint32(level) } });
        screen.osd.showBrightness();
        const QImage image = screen.paint();
        const QImage barImage(QStringLiteral(":/icons/OSD/OSD_BRIGHTNESS_BAR.png"));
        // The bar's color is sampled from its icon; counting that exact color over the scale
        // measures the bar's area.
        const QRgb barColor = barImage.pixel(1, 4);
        QVERIFY(painted(image, QRect(260, H - 40, 2, 10)));   // the min end
        // The scale spans 260 to 539; 538 falls inside the max end.
        QVERIFY(painted(image, QRect(538, H - 40, 1, 10)));   // the max end ends at 260 + 280
        QVERIFY(!painted(image, QRect(541, H - 40, 20, 10))); // nothing after it
        QVERIFY(!painted(image, QRect(200, H - 40, 58, 10)));
        int bars = 0;
        // Rows H − 50 to H − 17 and columns 260 to 539 cover the whole scale; the count must equal
        // the bar's width times height.
        for (int y = H - 50; y < H - 16; ++y)
            for (int x = 260; x < 540; ++x)
                bars += image.pixel(x, y) == barColor;
        if (bar.isNull()) {
            QCOMPARE(bars, 0);
        } else {
            QCOMPARE(bars, bar.width() * bar.height());
            QCOMPARE(image.pixel(bar.center()), barColor);
        }
        // After 1000 ms the brightness notice is gone.
        screen.now += 1000;
        QVERIFY(!painted(screen.paint(), QRect(260, H - 50, 280, 34)));
    }

    // A device that reports absurd values cannot stall the paint or
    // draw outside its bars.
    void absurdCameraValues()
    {
        Screen screen;
        screen.cameraReports({ { LiveSourceBase::BrightnessMinimumRegister, 1 },
                               { LiveSourceBase::BrightnessMaximumRegister, 0xFFFFFFFFu },
                               { LiveSourceBase::BrightnessLevelRegister, 5 },
                               { LiveSourceBase::ZoomPositionRegister, 0xFFFFFFFFu },
                               { LiveSourceBase::MagnificationRegister, 0xFFFFFFFFu },
                               { LiveSourceBase::SecondMagnificationRegister, 0xFFFFFFFFu } });
        screen.osd.showBrightness();
        // This paint must return, with a maximum of 0xFFFFFFFF, and must not draw past the scale.
        screen.paint();
        screen.now += 1000;
        screen.osd.showZoomIn();
        // The zoom notice has run out, leaving only the camera zoom bar.
        screen.now += 1000;
        screen.osd.startCameraZoom();
        const QImage image = screen.paint();
        const QRgb blue = qRgb(0, 128, 255);
        // The bar is full at the largest position: column 128 is blue, 129 is not, so it stays
        // within its 129 pixels.
        QCOMPARE(image.pixel(W - 184 + 128, H - 30), blue); // a full bar
        QVERIFY(image.pixel(W - 184 + 129, H - 30) != blue);
    }

    void cameraZoom()
    {
        Screen screen;
        // Position 50 fills columns 0 to 63 of the 129-pixel bar.
        screen.cameraReports({ { LiveSourceBase::ZoomPositionRegister, 50 },
                               { LiveSourceBase::MagnificationRegister, 1000 },
                               { LiveSourceBase::SecondMagnificationRegister, 1000 } });
        screen.osd.showZoomIn(); // loads the zoom icon
        screen.now += 1000;
        screen.osd.startCameraZoom();
        QImage image = screen.paint();
        const QRgb blue = qRgb(0, 128, 255);
        QCOMPARE(image.pixel(W - 184, H - 40), blue);
        QCOMPARE(image.pixel(W - 184 + 63, H - 23), blue); // half of 129
        QVERIFY(image.pixel(W - 184 + 64, H - 30) != blue);
        QVERIFY(!has(image, QRect(W - 110, H - 90, 100, 36), qRgb(255, 255, 255))); // factor 1.0: no text

        // The table changes but the cached readings do not, so no text is painted until
        // refreshReadings.
        screen.camera.registers[LiveSourceBase::MagnificationRegister] = 2500;
        QVERIFY(!has(screen.paint(), QRect(W - 110, H - 90, 100, 36), qRgb(255, 255, 255))); // not read yet
        screen.camera.refreshReadings();
        image = screen.paint();
        QVERIFY(has(image, QRect(W - 110, H - 90, 100, 36), qRgb(255, 255, 255)));
        // Stopping clears the whole zoom area, bar and text.
        screen.osd.stopCameraZoom();
        QVERIFY(!painted(screen.paint(), QRect(W - 250, H - 90, 240, 80)));
    }

    // A camera without the vendor's unit and without standard controls has
    // no brightness and no zoom to show: no empty scale, no "x 0.0".
    void cameraWithoutControlsShowsNoScale()
    {
        Screen screen;
        screen.camera.unit = false;
        // Refreshing after turning the unit off caches readings with no controls.
        screen.camera.refreshReadings();
        screen.osd.showBrightness();
        screen.osd.showZoomIn();
        screen.now += 1000;
        screen.osd.startCameraZoom();
        // Brightness is asked for a second time, now while the camera zoom is active.
        screen.osd.showBrightness();
        const QImage image = screen.paint();
        QVERIFY(!painted(image, QRect(10, H - 50, W - 20, 34)));
        QVERIFY(!painted(image, QRect(W - 250, H - 90, 240, 80)));
    }

    void recordingTimeIsPaintedInRed()
    {
        Screen screen;
        // The time counts from this call's clock value; 3725000 ms later it reads 01:02:05.
        screen.osd.startRecordingTime();
        screen.now += 3725000;
        // The text box is centered: (800 − 109) / 2 = 345.
        const QRect where((W - 109) / 2, H - 100, 109, 34);
        QVERIFY(has(screen.paint(), where, qRgb(255, 0, 0)));
        screen.osd.stopRecordingTime();
        QVERIFY(!painted(screen.paint(), where));
    }

    // The display follows the canvas's state: a new effect and a mask coming
    // into force are announced, switching the mask off is not.
    void noticesFollowTheCanvasState()
    {
        Screen screen;
        const QRect maskNotice(30, H - 50, 34, 34);
        const QRect effectNotice(75, H - 50, 109, 34);
        // A new effect alone raises only the effect notice.
        screen.canvas.state().setEffect(Effects::Negative);
        QVERIFY(painted(screen.paint(), effectNotice));
        QVERIFY(!painted(screen.paint(), maskNotice));
        screen.canvas.state().setMask(Effects::TopCurtain);
        QVERIFY(painted(screen.paint(), maskNotice));
        // Both notices have run out before the mask is switched off, so any drawing there would
        // come from the switch.
        screen.now += OSDProcessor::kNoticeTime;
        screen.canvas.state().setMask(Effects::NoMask);
        QVERIFY(!painted(screen.paint(), maskNotice));
        QVERIFY(!painted(screen.paint(), effectNotice));
    }

    void markersFollowTheirState()
    {
        Screen screen;
        // The freeze marker is asked for but shows only once the canvas state is frozen.
        screen.osd.showFreeze();
        screen.osd.setMacro(true);
        QVERIFY(!painted(screen.paint(), QRect(W - 190, H - 50, 34, 34)));
        QVERIFY(painted(screen.paint(), QRect(W - 235, H - 50, 34, 34)));
        screen.canvas.state().setFrozen(true);
        QVERIFY(painted(screen.paint(), QRect(W - 190, H - 50, 34, 34)));
        screen.osd.setMacro(false);
        QVERIFY(!painted(screen.paint(), QRect(W - 235, H - 50, 34, 34)));
    }

    // The clip outline is solid while the selection is dragged, then blinks
    // 100 ms on, 100 ms off, until 900 ms have passed.
    void clipOutlineBlinks()
    {
        Screen screen;
        screen.canvas.setTool(ImageCanvas::Clip);
        // Press and move carry the left button as held; the release carries no held button.
        auto mouse = [&](QEvent::Type type, QPoint pos) {
            QMouseEvent event(type, QPointF(pos), QPointF(pos), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&screen.canvas, &event);
        };
        mouse(QEvent::MouseButtonPress, QPoint(100, 100));
        mouse(QEvent::MouseMove, QPoint(200, 150));
        // Part of the selection's top edge, from (100, 100) toward (200, 150).
        const QRect edge(100, 100, 50, 1);
        QVERIFY(has(screen.paint(), edge, qRgb(0, 0, 0)));
        screen.now += 5000;
        QVERIFY(has(screen.paint(), edge, qRgb(0, 0, 0))); // solid while the selection exists
        mouse(QEvent::MouseButtonRelease, QPoint(200, 150));
        // Each time is measured from the release, since `now` is reset after every check: on at
        // 50, off at 150, on at 250 and 850, gone at 950.
        for (const auto &[after, shown] : { std::pair{ 50, true }, std::pair{ 150, false }, std::pair{ 250, true },
                                            std::pair{ 850, true }, std::pair{ 950, false } }) {
            const qint64 start = screen.now;
            screen.now += after;
            QCOMPARE(has(screen.paint(), edge, qRgb(0, 0, 0)), shown);
            screen.now = start;
        }
    }
};

// QTEST_MAIN builds the application object the widgets need.
QTEST_MAIN(TestOsd)
#include "tst_osd.moc"

// Where a canvas looks at its picture, alone: the view window, the turn
// that keeps the view's centre on the same picture point, and the maps from
// the widget to the picture and from the picture to the layer of drawings.
#include "ViewGeometry.h"

#include <QtTest>

namespace {

ViewGeometry geometry(QSize frame, double zoom = 1.0, QPoint offset = {}, int rotation = 0)
{
    ViewGeometry view;
    view.frameWidth = frame.width();
    view.frameHeight = frame.height();
    view.rotation = rotation;
    view.zoom = zoom;
    view.offsetX = offset.x();
    view.offsetY = offset.y();
    return view;
}

} // namespace

Q_DECLARE_METATYPE(ViewGeometry)

class TestViewGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewWindow_data()
    {
        QTest::addColumn<ViewGeometry>("view");
        QTest::addColumn<QRect>("window");
        QTest::addRow("whole frame") << geometry({ 1280, 720 }) << QRect(0, 0, 1280, 720);
        QTest::addRow("zoom 2, moved") << geometry({ 1280, 720 }, 2.0, { 100, 50 }) << QRect(50, 25, 640, 360);
        QTest::addRow("turned, best fit") << geometry({ 1280, 720 }, 0.5625, {}, 1) << QRect(0, 0, 720, 1280);
        QTest::addRow("no frame") << geometry({ 0, 0 }) << QRect();
    }

    void viewWindow()
    {
        QFETCH(ViewGeometry, view);
        QFETCH(QRect, window);
        QCOMPARE(view.viewWindow(), window);
    }

    // A quarter turn either way keeps the picture point in the middle of
    // the view there, to within a pixel; best fit stays best fit.
    void turnKeepsTheCentre_data()
    {
        QTest::addColumn<int>("quarterTurns");
        QTest::addColumn<double>("zoom");
        QTest::addRow("clockwise at zoom 3") << 1 << 3.0;
        QTest::addRow("counter-clockwise at zoom 3") << 3 << 3.0;
        QTest::addRow("clockwise at best fit") << 1 << 1.0;
    }

    void turnKeepsTheCentre()
    {
        QFETCH(int, quarterTurns);
        QFETCH(double, zoom);
        ViewGeometry view = geometry({ 1280, 720 });
        view.setZoom(QPointF(500, 300), int(zoom));
        const QPointF before = view.viewCentre();
        view.turn(quarterTurns);
        QCOMPARE(view.rotation, quarterTurns);
        const QPointF expected = quarterTurns == 1 ? QPointF(720 - before.y(), before.x())
                                                   : QPointF(before.y(), 1280 - before.x());
        if (zoom == 1.0) {
            QCOMPARE(view.zoom, view.minimumZoom());
            QCOMPARE(view.viewWindow(), QRect(QPoint(0, 0), view.rotatedSize()));
        } else {
            QCOMPARE(view.zoom, zoom);
            QVERIFY2(QLineF(view.viewCentre(), expected).length() <= 1.0,
                     qPrintable(QStringLiteral("%1,%2 for %3,%4")
                                        .arg(view.viewCentre().x()).arg(view.viewCentre().y())
                                        .arg(expected.x()).arg(expected.y())));
        }
    }

    // Widget pixels to picture pixels: the picture fitted and centred.
    void widgetToImage_data()
    {
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("image");
        QTest::addRow("same shape, middle") << QSize(640, 360) << QPoint(320, 180) << QPoint(640, 360);
        QTest::addRow("bars above and below, top left") << QSize(640, 480) << QPoint(0, 60) << QPoint(0, 0);
        QTest::addRow("on the bar above") << QSize(640, 480) << QPoint(10, 0) << QPoint(20, -120);
        QTest::addRow("far beyond a tiny view") << QSize(2, 2) << QPoint(2000000000, 0) << QPoint(1 << 20, 0);
    }

    void widgetToImage()
    {
        QFETCH(QSize, widget);
        QFETCH(QPoint, point);
        QFETCH(QPoint, image);
        const ViewGeometry::Placement placement = ViewGeometry::place(widget, QSize(1280, 720));
        QCOMPARE(ViewGeometry::widgetToImage(point, placement), image);
    }

    // The display of a turned frame at best fit has bars at the sides; the
    // layer lies over the picture between them.
    void layerPointOfATurnedFrame_data()
    {
        QTest::addColumn<QPoint>("display");
        QTest::addColumn<QPoint>("layer");
        QTest::addRow("left edge of the picture") << QPoint(437, 0) << QPoint(0, 0);
        QTest::addRow("middle") << QPoint(640, 360) << QPoint(360, 640);
        QTest::addRow("bottom right") << QPoint(841, 719) << QPoint(718, 1278);
    }

    void layerPointOfATurnedFrame()
    {
        QFETCH(QPoint, display);
        QFETCH(QPoint, layer);
        ViewGeometry view = geometry({ 1280, 720 });
        view.turn(1);
        QCOMPARE(view.zoom, 0.5625);
        QCOMPARE(view.layerPoint(display, QSize(1280, 720), QSize(720, 1280)), layer);
    }
};

QTEST_MAIN(TestViewGeometry)
#include "tst_view_geometry.moc"

#include "FrameOps.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// A picture whose every byte is random; four-byte pictures opaque.
QImage randomPicture(QSize size, QImage::Format format, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (qsizetype i = 0; i < image.bytesPerLine(); ++i)
            row[i] = uchar(random.bounded(256));
        if (format != QImage::Format_RGB888)
            for (int x = 0; x < size.width(); ++x)
                row[x * 4 + 3] = 255;
    }
    return image;
}

// A drawing layer as strokes leave it: mostly empty, with opaque pixels and
// the partly covered pixels of antialiased edges, premultiplied.
QImage randomLayer(QSize size, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(layer.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int kind = random.bounded(4);
            if (kind == 0)
                continue;
            const int alpha = kind == 1 ? 255 : random.bounded(256);
            row[x] = qRgba(random.bounded(alpha + 1), random.bounded(alpha + 1), random.bounded(alpha + 1), alpha);
        }
    }
    return layer;
}

} // namespace

class TestFrameOps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The drawing layer burnt into a picture matches QPainter to the byte:
    // every alpha, both pixel layouts, a region away from the corner, widths
    // that leave part of a run of pixels at the end of a row.
    void drawLayerMatchesQPainter_data()
    {
        QTest::addColumn<QSize>("layerSize");
        QTest::addColumn<QRect>("region");
        QTest::addColumn<int>("format");
        for (const QImage::Format format : { QImage::Format_ARGB32, QImage::Format_RGB888 }) {
            const QByteArray suffix = format == QImage::Format_ARGB32 ? ", four bytes" : ", three bytes";
            QTest::newRow("whole layer" + suffix) << QSize(256, 200) << QRect(0, 0, 256, 200) << int(format);
            QTest::newRow("region off the corner, odd width" + suffix)
                    << QSize(301, 97) << QRect(13, 7, 251, 80) << int(format);
            QTest::newRow("one pixel" + suffix) << QSize(5, 5) << QRect(4, 2, 1, 1) << int(format);
            QTest::newRow("one column" + suffix) << QSize(9, 30) << QRect(3, 0, 1, 30) << int(format);
        }
    }

    void drawLayerMatchesQPainter()
    {
        QFETCH(QSize, layerSize);
        QFETCH(QRect, region);
        QFETCH(int, format);
        const QImage layer = randomLayer(layerSize, 7);
        const QImage picture = randomPicture(region.size(), QImage::Format(format), 11);

        QImage expected = picture;
        QPainter(&expected).drawImage(QPoint(0, 0), layer, region);
        QImage drawn = picture;
        FrameOps::drawLayer(layer, region, drawn);
        QCOMPARE(drawn, expected);
    }

    // A region of the turned picture, mirrored or not, matches Qt's mirror
    // and turn, and the parts handed on cover it once each, on the grid
    // later steps rely on.
    void rotateRegionMatchesQImage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<QRect>("region"); // in turned coordinates
        QTest::addColumn<int>("format");
        for (const bool mirrored : { false, true }) {
            const char *mirror = mirrored ? ", mirrored" : "";
            for (int turns = 0; turns < 4; ++turns) {
                const QSize wide(83, 45);
                const QSize turnedWide = turns % 2 ? wide.transposed() : wide;
                QTest::addRow("whole, %d turns%s", turns, mirror)
                        << wide << turns << mirrored << QRect(QPoint(0, 0), turnedWide) << int(QImage::Format_ARGB32);
                QTest::addRow("inner part, three bytes, %d turns%s", turns, mirror)
                        << wide << turns << mirrored
                        << QRect(5, 9, turnedWide.width() - 12, turnedWide.height() - 20) << int(QImage::Format_RGB888);
                QTest::addRow("one pixel, %d turns%s", turns, mirror)
                        << QSize(1, 1) << turns << mirrored << QRect(0, 0, 1, 1) << int(QImage::Format_ARGB32);
                QTest::addRow("one row, three bytes, %d turns%s", turns, mirror)
                        << QSize(37, 1) << turns << mirrored
                        << QRect(QPoint(0, 0), turns % 2 ? QSize(1, 37) : QSize(37, 1)) << int(QImage::Format_RGB888);
            }
        }
    }

    void rotateRegionMatchesQImage()
    {
        QFETCH(QSize, size);
        QFETCH(int, turns);
        QFETCH(bool, mirrored);
        QFETCH(QRect, region);
        QFETCH(int, format);
        const QImage picture = randomPicture(size, QImage::Format(format), 9);
        QImage turned(region.size(), QImage::Format(format));
        QList<int> covered(region.width() * region.height(), 0);
        bool onGrid = true;
        FrameOps::rotateRegion(picture, Orientation(turns, mirrored), region, turned, [&](const QRect &part) {
            onGrid = onGrid && part.left() % 32 == 0 && part.top() % 32 == 0;
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x)
                    ++covered[y * region.width() + x];
        });
        const QImage expected = picture.mirrored(mirrored, false)
                                        .transformed(QTransform().rotate(90 * turns), Qt::FastTransformation)
                                        .copy(region);
        QCOMPARE(turned, expected);
        QVERIFY(onGrid);
        QCOMPARE(covered, QList<int>(covered.size(), 1));
    }

    // Turning while scaling gives what turning and then scaling give, in
    // every orientation; turned points outside the valid part are 0.
    void scaleTurnedMatchesTurnThenScale_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<int>("format");
        for (const bool mirrored : { false, true })
            for (int turns = 0; turns < 4; ++turns)
                for (const QImage::Format format : { QImage::Format_ARGB32, QImage::Format_RGB888 })
                    QTest::addRow("%d turns%s, %d bytes", turns, mirrored ? ", mirrored" : "",
                                  format == QImage::Format_RGB888 ? 3 : 4)
                            << turns << mirrored << int(format);
    }

    void scaleTurnedMatchesTurnThenScale()
    {
        QFETCH(int, turns);
        QFETCH(bool, mirrored);
        QFETCH(int, format);
        const QImage picture = randomPicture(QSize(67, 41), QImage::Format(format), 13);
        const Orientation orientation(turns, mirrored);
        const QSize turnedSize = turns % 2 ? picture.size().transposed() : picture.size();
        QImage turned(turnedSize, picture.format());
        FrameOps::rotateRegion(picture, orientation, turned.rect(), turned);
        // A window reaching past the turned picture's right and bottom edges.
        const QRect from(7, 5, turnedSize.width() - 2, turnedSize.height() - 1);
        const QRect valid = from.intersected(turned.rect());
        const QRect to(2, 3, from.width() * 2 - 9, from.height() * 3 / 2);
        QImage expected(to.bottomRight().x() + 4, to.bottomRight().y() + 2, picture.format());
        expected.fill(0x55);
        QImage scaled = expected;
        FrameOps::scale(turned, from, expected, to);
        FrameOps::scaleTurned(picture, orientation, from, valid, scaled, to);
        QCOMPARE(scaled, expected);
    }

    // With the map of drawn cells, only empty cells are left out: a stroke
    // drawn after the map was made is noticed and burnt in too.
    void drawLayerReadsTheDrawnCells()
    {
        QImage layer(203, 77, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        auto stroke = [&](QPointF from, QPointF to, QColor colour) {
            QPainter painter(&layer);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(colour, 3));
            painter.drawLine(from, to);
        };
        const QImage picture = randomPicture(layer.size(), QImage::Format_ARGB32, 5);
        auto burntIn = [&](const LayerCells &cells) {
            QImage drawn = picture;
            FrameOps::drawLayer(layer, layer.rect(), drawn, QPoint(), &cells);
            return drawn;
        };
        auto expected = [&] {
            QImage drawn = picture;
            QPainter(&drawn).drawImage(QPoint(0, 0), layer);
            return drawn;
        };
        LayerCells cells;
        stroke(QPointF(3, 5), QPointF(120, 60), QColor(200, 10, 10, 180));
        cells.update(layer);
        QCOMPARE(burntIn(cells), expected());

        stroke(QPointF(150, 2), QPointF(201, 75), Qt::blue);
        cells.update(layer);
        QCOMPARE(burntIn(cells), expected());
    }

    // Nearest-neighbour scaling by whole numbers gives Qt's fast scaling,
    // including the scale of one where no pixel moves.
    void scaleMatchesQImage_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<int>("format");
        for (const QImage::Format format : { QImage::Format_ARGB32, QImage::Format_RGB888 }) {
            const QByteArray suffix = format == QImage::Format_ARGB32 ? ", four bytes" : ", three bytes";
            QTest::newRow("same size" + suffix) << QSize(37, 21) << QSize(37, 21) << int(format);
            QTest::newRow("three times" + suffix) << QSize(17, 9) << QSize(51, 27) << int(format);
            QTest::newRow("same width, twice as high" + suffix) << QSize(40, 10) << QSize(40, 20) << int(format);
            QTest::newRow("one pixel up" + suffix) << QSize(1, 1) << QSize(3, 5) << int(format);
        }
    }

    void scaleMatchesQImage()
    {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        QFETCH(int, format);
        const QImage picture = randomPicture(from, QImage::Format(format), 3);
        QImage scaled(to, QImage::Format(format));
        FrameOps::scale(picture, picture.rect(), scaled, scaled.rect());
        QCOMPARE(scaled, picture.scaled(to, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }

    // A pooled picture on black keeps its black between frames, but an image
    // that was handed out for anything else, or framed around another
    // picture, is made black again where the new picture leaves room.
    void framedImageIsBlackAroundThePicture()
    {
        const QSize size(40, 20);
        const QRect first(10, 0, 20, 20);
        const QRect second(5, 0, 30, 20);
        auto blackOutside = [&](const QImage &image, const QRect &picture) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (!picture.contains(x, y) && image.pixel(x, y) != 0xff000000u)
                        return false;
            return true;
        };
        ImagePool pool;
        QImage &framed = pool.acquireFramed(size, QImage::Format_ARGB32, first);
        QVERIFY(blackOutside(framed, first));
        framed.fill(Qt::white); // as a fit writes inside only, but more
        pool.release();
        // Every other slot held elsewhere: the pool must hand out that image again.
        QList<QImage> held;
        for (int i = 0; i < 7; ++i)
            held.append(pool.acquire(QSize(1, 1), QImage::Format_RGB888));
        pool.release();

        QImage &reframed = pool.acquireFramed(size, QImage::Format_ARGB32, second);
        QVERIFY(blackOutside(reframed, second));
        reframed.fill(Qt::white);
        pool.release();
        QImage &plain = pool.acquire(size, QImage::Format_ARGB32);
        plain.fill(Qt::white);
        pool.release();
        QVERIFY(blackOutside(pool.acquireFramed(size, QImage::Format_ARGB32, second), second));
    }
};

QTEST_GUILESS_MAIN(TestFrameOps)
#include "tst_frame_ops.moc"

/*
 * Tests the Effects functions on 32-bit ARGB and 24-bit RGB images: the id and key tables, the
 * black-and-white, negative and mosaic effects, and the spotlight and curtain masks. The helpers
 * fill an image with one colour and read channel bytes straight from scan lines, so the checks see
 * the bytes in memory rather than a converted colour. Each test builds an image, calls applyEffect
 * or applyMask, then compares the bytes at chosen pixels with values worked out by hand or by a
 * plain formula. Most data functions run every case in both formats.
 */
#include "Effects.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

QImage filled(QSize size, QImage::Format format, QColor color)
{
    // A QImage built from a size and format holds uninitialised bytes, so the fill is what makes
    // every pixel defined.
    QImage image(size, format);
    image.fill(color);
    return image;
}

// Red, green, blue and (for four-byte pixels) the alpha byte, read from memory.
QList<int> channels(const QImage &image, int x, int y)
{
    const uchar *p = image.constScanLine(y);
    // Three-byte pixels are stored R, G, B with no alpha, so 255 is reported in its place.
    if (image.format() == QImage::Format_RGB888)
        return { p[x * 3], p[x * 3 + 1], p[x * 3 + 2], 255 };
    // Four-byte pixels are read in the order B, G, R, A, which is how a 32-bit ARGB pixel lies in
    // memory on a little-endian machine.
    return { p[x * 4 + 2], p[x * 4 + 1], p[x * 4], p[x * 4 + 3] };
}

bool isBlack(const QImage &image, int x, int y)
{
    const QList<int> c = channels(image, x, y);
    // Alpha is ignored, so a blackened pixel whose alpha byte was kept still counts as black.
    return c[0] == 0 && c[1] == 0 && c[2] == 0;
}

} // namespace

class TestEffects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tables()
    {
        QCOMPARE(Effects::effectIds(), (QList<int>{ 0, 1, 2, 3 }));
        QCOMPARE(Effects::maskIds(), (QList<int>{ 0, 1, 2, 3, 4 }));
        QCOMPARE(Effects::effectKey(0), QStringLiteral("COLOR"));
        QCOMPARE(Effects::effectKey(3), QStringLiteral("MOSAIC"));
        // Ids outside the tables give a null string. Effect 4 is one past the last effect, and
        // mask -1 is below the first mask.
        QCOMPARE(Effects::effectKey(4), QString());
        QCOMPARE(QString::fromLatin1(Effects::effectName(1)), QStringLiteral("B & W"));
        QCOMPARE(Effects::maskKey(0), QString());
        QCOMPARE(Effects::maskKey(4), QStringLiteral("TOP"));
        QCOMPARE(Effects::maskKey(-1), QString());
    }

    void blackAndWhite_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("gray");
        for (const QImage::Format format : { QImage::Format_ARGB32, QImage::Format_RGB888 }) {
            const QByteArray suffix = format == QImage::Format_ARGB32 ? " 32" : " 24";
            // The expected grey is the truncated weighted sum: 0.2989 x 255 is 76.2, which gives
            // 76. Likewise green gives 149.7, so 149, and blue gives 29.07, so 29.
            QTest::newRow("red" + suffix) << int(format) << QColor(255, 0, 0) << 76;
            QTest::newRow("green" + suffix) << int(format) << QColor(0, 255, 0) << 149;
            QTest::newRow("blue" + suffix) << int(format) << QColor(0, 0, 255) << 29;
            // The three weights add up to 0.9999, so white gives 254.97 and truncates to 254, not
            // 255.
            QTest::newRow("white" + suffix) << int(format) << QColor(255, 255, 255) << 254;
            QTest::newRow("black" + suffix) << int(format) << QColor(0, 0, 0) << 0;
            // 0.587 x 72 + 0.114 x 24 is 45 exactly, but a rounding step below in doubles.
            QTest::newRow("just below 45" + suffix) << int(format) << QColor(0, 72, 24) << 44;
            // Here 2.989 + 12.327 + 0.684 is 16 on paper, but the sum in doubles falls just short
            // of it.
            QTest::newRow("just below 16" + suffix) << int(format) << QColor(10, 21, 6) << 15;
        }
    }

    void blackAndWhite()
    {
        QFETCH(int, format);
        QFETCH(QColor, color);
        QFETCH(int, gray);
        QImage image = filled(QSize(3, 2), QImage::Format(format), color);
        if (format == QImage::Format_ARGB32)
            image.scanLine(1)[4 + 3] = 7; // an odd alpha byte stays as it is
        Effects::applyEffect(image, image, Effects::BlackAndWhite);
        QCOMPARE(channels(image, 0, 0), (QList<int>{ gray, gray, gray, 255 }));
        QCOMPARE(channels(image, 1, 1)[3], format == QImage::Format_ARGB32 ? 7 : 255);
    }

    // Every colour, in rows of an odd length so that the vectorised loops
    // also end on a partial step, against the formula computed plainly.
    void blackAndWhiteEveryColour_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("four bytes") << int(QImage::Format_ARGB32);
        QTest::newRow("three bytes") << int(QImage::Format_RGB888);
    }

    void blackAndWhiteEveryColour()
    {
        QFETCH(int, format);
        constexpr int kWidth = 4099;
        constexpr int kColours = 1 << 24;
        // There are 2^24 colours in rows of 4099, which makes 4094 rows. The last row runs 4090
        // pixels past the colours, and the fill loop gives those pixels wrapped colours. The check
        // loop below never reads them.
        QImage image(kWidth, (kColours + kWidth - 1) / kWidth, QImage::Format(format));
        for (int i = 0; i < image.width() * image.height(); ++i)
            image.setPixel(i % kWidth, i / kWidth, qRgb((i >> 16) & 255, (i >> 8) & 255, i & 255));
        Effects::applyEffect(image, image, Effects::BlackAndWhite);
        int wrong = 0;
        for (int i = 0; i < kColours; ++i) {
            const double grey = 0.2989 * ((i >> 16) & 255) + 0.587 * ((i >> 8) & 255) + 0.114 * (i & 255);
            // Grey is written to all three channels, so reading blue alone is enough. Mismatches
            // are counted so that one comparison covers all 16.7 million pixels.
            if (qBlue(image.pixel(i % kWidth, i / kWidth)) != int(grey))
                ++wrong;
        }
        QCOMPARE(wrong, 0);
    }

    void negative_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("32") << int(QImage::Format_ARGB32);
        QTest::newRow("24") << int(QImage::Format_RGB888);
    }

    void negative()
    {
        QFETCH(int, format);
        const QImage source = filled(QSize(5, 3), QImage::Format(format), QColor(10, 200, 255));
        QImage result(source.size(), source.format());
        // The result is a separate image, so both the output and an untouched source can be
        // checked.
        Effects::applyEffect(source, result, Effects::Negative);
        // Each channel becomes 255 minus itself: 255 - 10 = 245, 255 - 200 = 55 and 255 - 255 = 0.
        QCOMPARE(channels(result, 4, 2), (QList<int>{ 245, 55, 0, 255 }));
        QCOMPARE(channels(source, 4, 2), (QList<int>{ 10, 200, 255, 255 })); // the source is left alone
    }

    // 10 x 10: blocks of 8 x 8, 2 x 8, 8 x 2 and 2 x 2, each its own average.
    void mosaicCutsEdgeBlocks_data()
    {
        // Uses the same two format rows as negative.
        negative_data();
    }

    // Every 8 x 8 block gets the truncated average of its pixels, the cut
    // blocks at the right and bottom edges too; random bytes over the whole
    // range, bright ones included.
    void mosaicCutsEdgeBlocks()
    {
        QFETCH(int, format);
        // With 19 x 13, the blocks start at columns 0, 8 and 16 and at rows 0 and 8. The
        // bottom-right block is therefore cut to 3 x 5, or 15 pixels.
        const QSize size(19, 13);
        QImage image(size, QImage::Format(format));
        // A fixed seed gives the same random colours on every run.
        QRandomGenerator random(3);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixelColor(x, y, x < 8 && y < 8 ? QColor(255, 255, 255)
                                                         : QColor(random.bounded(256), random.bounded(256), random.bounded(256)));
        // The expected averages are computed from this copy of the input.
        const QImage original = image;
        Effects::applyEffect(image, image, Effects::Mosaic);

        for (int top = 0; top < size.height(); top += 8) {
            for (int left = 0; left < size.width(); left += 8) {
                // Clipping to the image rectangle gives the cut edge blocks.
                const QRect block = QRect(left, top, 8, 8).intersected(image.rect());
                int sums[3] = { 0, 0, 0 };
                for (int y = block.top(); y <= block.bottom(); ++y)
                    for (int x = block.left(); x <= block.right(); ++x)
                        for (int c = 0; c < 3; ++c)
                            sums[c] += channels(original, x, y)[c];
                const int count = block.width() * block.height();
                // Integer division truncates. For example, a channel summing to 1000 over 15
                // pixels expects 66.
                const QList<int> average = { sums[0] / count, sums[1] / count, sums[2] / count, 255 };
                for (int y = block.top(); y <= block.bottom(); ++y)
                    for (int x = block.left(); x <= block.right(); ++x)
                        QCOMPARE(channels(image, x, y), average);
            }
        }
    }

    void unknownEffectChangesNothing()
    {
        QImage image = filled(QSize(4, 4), QImage::Format_ARGB32, QColor(1, 2, 3));
        image.setPixelColor(2, 2, QColor(200, 100, 50));
        // copy() makes a deep copy, so in-place writes to image cannot reach original.
        const QImage original = image.copy();
        // Effect 0 is COLOR in the table; 7 and -1 are outside it. All three must leave the pixels
        // as they were.
        for (const int effect : { 0, 7, -1 })
            Effects::applyEffect(image, image, effect);
        QCOMPARE(image, original);
    }

    // (x, y) on a 1280 x 720 crop, and whether the mask blackens it.
    void masks_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("format");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("black");
        for (const QImage::Format format : { QImage::Format_ARGB32, QImage::Format_RGB888 }) {
            const int f = int(format);
            const QByteArray s = format == QImage::Format_ARGB32 ? " 32" : " 24";
            // Circle: radius 345 around (640, 360); the circle itself stays.
            QTest::newRow("circle top edge" + s) << int(Effects::CircleSpotlight) << f << QPoint(640, 15) << false;
            QTest::newRow("circle above" + s) << int(Effects::CircleSpotlight) << f << QPoint(640, 14) << true;
            QTest::newRow("circle left edge" + s) << int(Effects::CircleSpotlight) << f << QPoint(295, 360) << false;
            QTest::newRow("circle left of it" + s) << int(Effects::CircleSpotlight) << f << QPoint(294, 360) << true;
            QTest::newRow("circle right edge" + s) << int(Effects::CircleSpotlight) << f << QPoint(985, 360) << false;
            QTest::newRow("circle right of it" + s) << int(Effects::CircleSpotlight) << f << QPoint(986, 360) << true;
            // On the diagonal, 2 x 243^2 = 118098 is within 345^2 = 119025, while 2 x 244^2 =
            // 119072 is beyond it.
            QTest::newRow("circle diagonal inside" + s) << int(Effects::CircleSpotlight) << f << QPoint(640 + 243, 360 + 243) << false;
            QTest::newRow("circle diagonal outside" + s) << int(Effects::CircleSpotlight) << f << QPoint(640 + 244, 360 + 244) << true;
            // Rectangle: columns 256..1024 and rows 144..576 stay lit.
            QTest::newRow("rectangle left" + s) << int(Effects::RectangleSpotlight) << f << QPoint(256, 360) << false;
            QTest::newRow("rectangle left of it" + s) << int(Effects::RectangleSpotlight) << f << QPoint(255, 360) << true;
            QTest::newRow("rectangle right" + s) << int(Effects::RectangleSpotlight) << f << QPoint(1024, 360) << false;
            QTest::newRow("rectangle right of it" + s) << int(Effects::RectangleSpotlight) << f << QPoint(1025, 360) << true;
            QTest::newRow("rectangle top" + s) << int(Effects::RectangleSpotlight) << f << QPoint(640, 144) << false;
            QTest::newRow("rectangle above" + s) << int(Effects::RectangleSpotlight) << f << QPoint(640, 143) << true;
            QTest::newRow("rectangle bottom" + s) << int(Effects::RectangleSpotlight) << f << QPoint(640, 576) << false;
            QTest::newRow("rectangle below" + s) << int(Effects::RectangleSpotlight) << f << QPoint(640, 577) << true;
            // Curtains: columns 0..639, rows 0..359.
            QTest::newRow("left curtain edge" + s) << int(Effects::LeftCurtain) << f << QPoint(639, 700) << true;
            QTest::newRow("left curtain open" + s) << int(Effects::LeftCurtain) << f << QPoint(640, 0) << false;
            QTest::newRow("top curtain edge" + s) << int(Effects::TopCurtain) << f << QPoint(1279, 359) << true;
            QTest::newRow("top curtain open" + s) << int(Effects::TopCurtain) << f << QPoint(0, 360) << false;
            // An unknown mask id and NoMask both leave the pixel lit.
            QTest::newRow("unknown mask" + s) << -1 << f << QPoint(0, 0) << false;
            QTest::newRow("no mask" + s) << int(Effects::NoMask) << f << QPoint(0, 0) << false;
        }
    }

    void masks()
    {
        QFETCH(int, mask);
        QFETCH(int, format);
        QFETCH(QPoint, point);
        QFETCH(bool, black);
        // The fill colour is not black, so any blackened pixel is told apart from an untouched
        // one.
        QImage image = filled(QSize(1280, 720), QImage::Format(format), QColor(200, 100, 50));
        Effects::applyMask(image, mask);
        QCOMPARE(isBlack(image, point.x(), point.y()), black);
        // For three-byte images, channels always reports 255, so this check only has force for
        // ARGB32.
        QCOMPARE(channels(image, point.x(), point.y())[3], 255);
    }

    // The spotlights blacken the colour and leave the alpha byte.
    void spotlightKeepsAlpha()
    {
        QImage image(20, 20, QImage::Format_ARGB32);
        // ARGB32 is not premultiplied, so the colour bytes are stored as given alongside alpha 9.
        image.fill(qRgba(200, 100, 50, 9));
        Effects::applyMask(image, Effects::CircleSpotlight);
        // The corner of the 20 x 20 image is expected to lie outside the spotlight.
        QVERIFY(isBlack(image, 0, 0));
        QCOMPARE(channels(image, 0, 0)[3], 9);
    }
};

// Runs the tests without a GUI application. QImage needs none.
QTEST_GUILESS_MAIN(TestEffects)
#include "tst_effects.moc"

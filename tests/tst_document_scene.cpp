// The simulated camera's picture: zoom narrows the field around the sheet,
// brightness changes the exposure, a small part moves with time and the rest
// holds still, at any frame size and row stride.
#include "AverageColour.h"
#include "DocumentScene.h"

#include <QtTest>

namespace {

QImage render(DocumentScene &scene, QSize size, double seconds, const DocumentScene::Exposure &exposure)
{
    QImage frame(size, QImage::Format_RGB32);
    scene.render(frame.bits(), size.width(), size.height(), frame.bytesPerLine(), seconds, exposure);
    return frame;
}

DocumentScene::Exposure zoomed(double magnification)
{
    DocumentScene::Exposure exposure;
    exposure.magnification = magnification;
    return exposure;
}

// Mean difference per channel of two pictures of the same size.
double difference(const QImage &first, const QImage &second)
{
    qint64 sum = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QRgb a = first.pixel(x, y), b = second.pixel(x, y);
            sum += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    return double(sum) / (3.0 * first.width() * first.height());
}

int changedPixels(const QImage &first, const QImage &second)
{
    int changed = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            changed += first.pixel(x, y) != second.pixel(x, y);
    return changed;
}

} // namespace

class TestDocumentScene : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Twice the zoom shows the middle half of the unzoomed view, enlarged;
    // at full zoom the sheet fills the field where the desk showed.
    void zoomNarrowsTheFieldAroundTheSheet()
    {
        DocumentScene scene;
        const QSize size(640, 480);
        const QImage whole = render(scene, size, 3.0, zoomed(1.0));
        const QImage twice = render(scene, size, 3.0, zoomed(2.0));
        // Above the readout, which is not part of the scene.
        const QRect middle(160, 120, 320, 170);
        const QImage shrunk = twice.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy(0, 0, 320, 170);
        const double zoomedError = difference(whole.copy(middle), shrunk);
        const double unzoomedError = difference(whole.copy(middle),
                                                whole.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                                        .copy(0, 0, 320, 170));
        QVERIFY2(zoomedError < 12, qPrintable(QString::number(zoomedError)));
        QVERIFY2(unzoomedError > 3 * zoomedError, qPrintable(QString::number(unzoomedError)));

        const QRect leftEdge(0, 100, 8, 200);
        const QColor desk = average(whole, leftEdge);
        QVERIFY2(desk.red() > desk.blue() + 40 && desk.red() < 200, qPrintable(desk.name()));
        const QColor sheet = average(render(scene, size, 3.0, zoomed(4.0)), leftEdge);
        QVERIFY2(sheet.red() > 170 && sheet.green() > 170 && sheet.blue() > 170, qPrintable(sheet.name()));
    }

    // Each brightness step up exposes the scene more, over the whole range.
    void brightnessChangesTheExposure()
    {
        DocumentScene scene;
        const QSize size(320, 240);
        const QRect scenery(0, 0, 320, 120); // above the readout, whose bar follows the level too
        double previous = -1;
        for (int level = 1; level <= 15; ++level) {
            DocumentScene::Exposure exposure;
            exposure.level = level;
            const QColor mean = average(render(scene, size, 0.0, exposure), scenery);
            const double light = mean.red() + mean.green() + mean.blue();
            QVERIFY2(light > previous, qPrintable(QStringLiteral("level %1: %2").arg(level).arg(light)));
            previous = light;
        }
    }

    // A live picture is told apart from a frozen one by a small part that
    // moves; the rest holds still, and a view drawn again after other
    // settings is the same picture.
    // The readout in the lower left corner can be left out (pictures of
    // the program for its documentation): the desk shows there instead.
    void readoutCanBeSwitchedOff()
    {
        const QSize size(640, 480);
        const QRect corner(12, 420, 264, 48); // where the readout stands at this size
        DocumentScene withReadout;
        const QColor covered = average(render(withReadout, size, 0.0, zoomed(1.0)), corner);
        DocumentScene plain;
        plain.setReadout(false);
        const QColor desk = average(render(plain, size, 0.0, zoomed(1.0)), corner);
        QVERIFY2(desk.red() > desk.blue() + 40, qPrintable(desk.name()));
        QVERIFY2(desk.red() > covered.red() + 40, qPrintable(desk.name() + QLatin1Char(' ') + covered.name()));
    }

    void aSmallPartMoves()
    {
        DocumentScene scene;
        const QSize size(640, 480);
        const QImage first = render(scene, size, 1.0, {});
        const QImage later = render(scene, size, 1.5, {});
        const int moved = changedPixels(first, later);
        QVERIFY2(moved > 100 && moved < size.width() * size.height() / 50, qPrintable(QString::number(moved)));
        DocumentScene::Exposure other;
        other.magnification = 2.5;
        other.level = 3;
        render(scene, size, 1.0, other);
        QCOMPARE(render(scene, size, 1.0, {}), first);
        render(scene, QSize(320, 240), 1.0, {}); // another size in between
        QCOMPARE(render(scene, size, 1.0, {}), first);
    }

    // Frames of any size, with rows longer than their pixels: the picture
    // fills the pixels and leaves the rest of each row alone.
    void anySize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("padding"); // bytes after each row's pixels
        QTest::newRow("smallest the camera offers") << QSize(16, 16) << 0;
        QTest::newRow("odd") << QSize(17, 13) << 12;
        QTest::newRow("one column") << QSize(1, 40) << 4;
        QTest::newRow("one row") << QSize(40, 1) << 0;
        QTest::newRow("wide, padded") << QSize(641, 161) << 28;
    }

    void anySize()
    {
        QFETCH(QSize, size);
        QFETCH(int, padding);
        const qsizetype stride = qsizetype(size.width()) * 4 + padding;
        QByteArray frame(stride * size.height(), char(0xab));
        DocumentScene scene;
        scene.render(reinterpret_cast<uchar *>(frame.data()), size.width(), size.height(), stride, 0.0, {});
        QSet<QRgb> colours;
        for (int y = 0; y < size.height(); ++y) {
            const char *row = frame.constData() + y * stride;
            for (int x = 0; x < size.width(); ++x)
                colours.insert(reinterpret_cast<const QRgb *>(row)[x] & 0xffffff);
            for (int byte = size.width() * 4; byte < stride; ++byte)
                QCOMPARE(quint8(row[byte]), quint8(0xab));
        }
        QVERIFY(!colours.contains(0xababab));
        if (size.width() * size.height() >= 100)
            QVERIFY(colours.size() > 1);
    }
};

QTEST_MAIN(TestDocumentScene)
#include "tst_document_scene.moc"

// The interface on a screen of a higher scale (QT_SCALE_FACTOR=2, as a
// classroom panel at 200 %, and 1.5): every button and frame is painted from
// the images drawn at twice their size, as sharp as at 1x, in the places and
// sizes the layout has at 1x.

#include "MainWindowHarness.h"

#include "ImageButton.h"
#include "ImageCanvas.h"
#include "SkinImage.h"

#include <QApplication>
#include <QPainter>
#include <QtTest>

using namespace Harness;

namespace {

int luma(QRgb pixel)
{
    return (qRed(pixel) * 30 + qGreen(pixel) * 59 + qBlue(pixel) * 11) / 100;
}

// How many pixels the edge of a plate takes along a row from its left end:
// those between its border (the first pixel) and its inside (the pixel at
// `inside`) in brightness, by more than a little on either side.
int edgeWidth(const QImage &image, int y, int inside)
{
    const int outer = luma(image.pixel(0, y));
    const int inner = luma(image.pixel(inside, y));
    const int low = std::min(outer, inner) + 3;
    const int high = std::max(outer, inner) - 3;
    int width = 0;
    for (int x = 0; x < inside; ++x) {
        const int value = luma(image.pixel(x, y));
        width += value > low && value < high;
    }
    return width;
}

// An image as a widget shows it over background, at the image's own pixels.
QImage over(const QImage &image, const QColor &background)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(background);
    QImage plain = image;
    plain.setDevicePixelRatio(1);
    QPainter(&flat).drawImage(0, 0, plain);
    return flat;
}

} // namespace

class TestHighDpi : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        start(m_home);
        QCOMPARE(qApp->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }

    // A button keeps its size in the layout and is painted from its image
    // at twice the size: its edge is as narrow in screen pixels as the 1x
    // image's in its own (Qt stretching the 1x image would double it).
    void buttonsAreSharp_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("rotate") << "ICON_ROTATE" << QSize(60, 40);
        QTest::newRow("film play") << "ICON_FILM_PLAY" << QSize(34, 28);
        QTest::newRow("mirror") << "ICON_MIRROR_SUB" << QSize(56, 44);
    }

    void buttonsAreSharp()
    {
        if (qApp->devicePixelRatio() != 2.0)
            QSKIP("measured at 200 %");
        QFETCH(QString, name);
        QFETCH(QSize, size);
        ImageButton button(name, nullptr, QPoint());
        QCOMPARE(button.size(), size);
        const QImage shown = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), size * 2);
        const QColor background = shown.pixelColor(0, 0);

        QImage single(SkinImage::normalPath(name));
        QCOMPARE(single.size(), size);
        const QImage sharp = over(SkinImage::load(SkinImage::normalPath(name)), background);
        const QImage stretched = over(single.scaled(size * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), background);
        const QImage plain = over(single, background);

        const int row = size.height(); // the middle, in screen pixels
        const int singleEdge = edgeWidth(plain, size.height() / 2, 8);
        const int shownEdge = edgeWidth(shown, row, 16);
        QVERIFY2(shownEdge <= singleEdge + 1,
                 qPrintable(QStringLiteral("%1 pixels of edge at 2x, %2 at 1x").arg(shownEdge).arg(singleEdge)));
        QVERIFY(edgeWidth(stretched, row, 16) > shownEdge); // what the test would see blurred
        // And the screen shows the 2x image itself.
        for (int x = 0; x < shown.width(); ++x)
            QVERIFY2(qAbs(luma(shown.pixel(x, row)) - luma(sharp.pixel(x, row))) <= 6, qPrintable(QString::number(x)));
    }

    // The main window at 150 % and 200 %: the same places and sizes as at
    // 1x, its frame sharp (the two-pixel accent line at its top is three or
    // four screen rows), and its text grown with it.
    void windowKeepsItsLayout()
    {
        const qreal scale = qApp->devicePixelRatio();
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(938, 768));
        QCOMPARE(button(&window, "rotateButton")->size(), QSize(60, 40));
        QCOMPARE(button(&window, "liveButton")->pos(), QPoint(138 + 40, 5));
        QCOMPARE(window.currentCanvas()->mapTo(&window, QPoint(0, 0)), QPoint(138 + 36, 25));

        const QImage shown = window.grab().toImage();
        QCOMPARE(shown.size(), QSize(938, 768) * scale);
        shown.save(QStringLiteral("main-window-%1.png").arg(int(scale * 100)));
        const int x = int(600 * scale);
        const int rows = int(2 * scale);
        for (int y = 0; y < rows; ++y)
            QVERIFY2(QColor(shown.pixel(x, y)) == QColor(0x2f, 0x9b, 0xe6), qPrintable(QString::number(y)));
        QVERIFY(QColor(shown.pixel(x, rows)) != QColor(0x2f, 0x9b, 0xe6));

        // "Live" on its mode button: 11-point text, twice as many rows.
        ImageButton *live = button(&window, "liveButton");
        const QImage label = live->grab().toImage();
        int top = label.height();
        int bottom = -1;
        for (int y = 0; y < label.height(); ++y)
            for (int lx = label.width() / 3; lx < label.width() * 2 / 3; ++lx)
                if (luma(label.pixel(lx, y)) > 200) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        QVERIFY2(bottom - top + 1 >= scale * 10, qPrintable(QString::number(bottom - top + 1)));
    }
};

int main(int argc, char **argv)
{
    // 200 % unless the test is run at another scale.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_high_dpi.moc"

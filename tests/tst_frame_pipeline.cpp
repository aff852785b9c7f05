// The frame pipeline without a widget: in the steady state it takes no new
// memory, even while a picture it made is held elsewhere (a snapshot on its
// way to the disk), and it hands back what it wrote into the caller's frame.
#include "Effects.h"
#include "FramePipeline.h"

#include <QSet>
#include <QtTest>

class TestFramePipeline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void steadyStateTakesNoNewMemory_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("zoomSteps");
        QTest::addColumn<bool>("holdEveryFifth");
        QTest::addRow("as it comes") << int(Effects::Color) << int(Effects::NoMask) << 0 << false;
        QTest::addRow("negative, circle, zoom 2") << int(Effects::Negative) << int(Effects::CircleSpotlight) << 1 << false;
        QTest::addRow("zoom 3, every fifth picture held") << int(Effects::Color) << int(Effects::NoMask) << 2
                                                          << true;
    }

    void steadyStateTakesNoNewMemory()
    {
        QFETCH(int, effect);
        QFETCH(int, mask);
        QFETCH(int, zoomSteps);
        QFETCH(bool, holdEveryFifth);
        FramePipeline pipeline;
        QImage frame(1280, 720, QImage::Format_ARGB32);
        frame.fill(QColor(40, 120, 200));
        QSet<qint64> seen; // the images the results live in, by their serial number
        QList<QImage> held;
        for (int i = 0; i < 60; ++i) {
            pipeline.intake(frame.bits(), frame.width(), frame.height(), frame.bytesPerLine(), false, true);
            if (i == 0)
                for (int step = 0; step < zoomSteps; ++step)
                    pipeline.view.zoomIn();
            const FramePipeline::FrameBuffer buffer{ frame.bits(), frame.width(), frame.height(), frame.bytesPerLine(),
                                                     false,        true,          true };
            const QImage result = pipeline.run(effect, mask, &buffer);
            QVERIFY(!result.isNull());
            if (holdEveryFifth && i % 5 == 0) {
                held.append(result); // as the snapshot writer holds it
                if (held.size() > 1)
                    held.removeFirst(); // and lets it go once written
            }
            const qint64 image = result.cacheKey() >> 32;
            if (i >= 20)
                QVERIFY2(seen.contains(image), qPrintable(QStringLiteral("a new image at frame %1").arg(i)));
            seen.insert(image);
        }
    }
};

QTEST_MAIN(TestFramePipeline)
#include "tst_frame_pipeline.moc"

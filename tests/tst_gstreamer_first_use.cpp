// The library starts GStreamer itself on first use: a program (or a test)
// that makes a source without calling gst_init first must not crash.

#include "FilmSource.h"
#include "ICaptureCB.h"
#include "LiveSource.h"

#include <QtTest>

#include <gst/gst.h>

namespace {

struct NoScreen : ICaptureCB
{
    void processFrame(uchar *, int, int, qsizetype, bool, bool) override { }
    void processImage(const QImage &) override { }
    void startAutoRefresh() override { }
    void stopAutoRefresh() override { }
};

} // namespace

class TestGStreamerFirstUse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sourcesStartGStreamer()
    {
        QVERIFY(!gst_is_initialized());
        NoScreen screen;
        FilmSource film(&screen);
        QVERIFY(gst_is_initialized());
        QVERIFY(!film.open(QStringLiteral("/no/such/film.avi")));
        LiveSource live(&screen, 320, 240, 320, 240);
        QVERIFY(!live.isCameraPresent());
    }
};

QTEST_GUILESS_MAIN(TestGStreamerFirstUse)
#include "tst_gstreamer_first_use.moc"

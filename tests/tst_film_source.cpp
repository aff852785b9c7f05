#include "FilmSource.h"
#include "ImageCanvas.h"
#include "LiveGstObjects.h"
#include "OpenFilm.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <gst/audio/streamvolume.h>

#include <atomic>
#include <mutex>

namespace {

// Hands frames to a canvas and remembers the size of the last one.
struct Screen : ICaptureCB
{
    ImageCanvas canvas;
    std::atomic<int> frames{ 0 };
    std::atomic<int> width{ 0 };
    std::atomic<int> height{ 0 };

    void processFrame(uchar *pixels, int w, int h, qsizetype bytesPerLine, bool bottomUp,
                      bool fourBytesPerPixel) override
    {
        canvas.processFrame(pixels, w, h, bytesPerLine, bottomUp, fourBytesPerPixel);
        width = w;
        height = h;
        ++frames;
    }
    void processImage(const QImage &image) override { canvas.processImage(image); }
    void startAutoRefresh() override { canvas.startAutoRefresh(); }
    void stopAutoRefresh() override { canvas.stopAutoRefresh(); }
};

bool ffmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{ QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y") }
                                                    + arguments);
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

const QStringList kPicture = { "-f", "lavfi", "-i", "testsrc=duration=4:size=320x240:rate=25" };
const QStringList kTone = { "-f", "lavfi", "-i", "sine=frequency=440:duration=4" };

} // namespace

class TestFilmSource : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString file(const QString &name) const { return m_folder.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        LiveGstObjects::watch("GstPipeline,GstPlayBin,GstElement");
        gst_init(nullptr, nullptr);
        QVERIFY(m_folder.isValid());
        QVERIFY(ffmpeg(kPicture + kTone + QStringList{ "-c:v", "mjpeg", "-c:a", "pcm_s16le", file("mjpeg.avi") }));
        QVERIFY(ffmpeg(kPicture + kTone + QStringList{ "-c:v", "mpeg4", "-g", "25", "-c:a", "pcm_s16le", file("mpeg4.avi") }));
        QVERIFY(ffmpeg(kPicture + kTone + QStringList{ "-c:v", "wmv2", "-c:a", "wmav2", file("film.wmv") }));
        QVERIFY(ffmpeg(kPicture + QStringList{ "-c:v", "mjpeg", "-an", file("silent.avi") }));
        // Key frames far apart, as cameras and screen recorders write them:
        // one at 0 s and one at 8 s of 12 s.
        QVERIFY(ffmpeg({ "-f", "lavfi", "-i", "testsrc=duration=12:size=320x240:rate=25", "-c:v", "libx264", "-preset",
                         "ultrafast", "-g", "200", "-keyint_min", "200", "-sc_threshold", "0", "-pix_fmt", "yuv420p",
                         file("keyframes.mp4") }));
        QVERIFY(ffmpeg(kTone + QStringList{ "-c:a", "pcm_s16le", file("sound.avi") }));
        QFile text(file("text.avi"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("This is not a film.\n");
        text.close();
        QFile whole(file("mjpeg.avi"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile truncated(file("truncated.avi"));
        QVERIFY(truncated.open(QIODevice::WriteOnly));
        truncated.write(whole.read(whole.size() / 2));
    }

    void opening_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plays");
        QTest::addColumn<bool>("sound");
        QTest::newRow("AVI, MJPEG and PCM") << "mjpeg.avi" << true << true;
        QTest::newRow("AVI, MPEG-4") << "mpeg4.avi" << true << true;
        QTest::newRow("WMV") << "film.wmv" << true << true;
        QTest::newRow("video only") << "silent.avi" << true << false;
        QTest::newRow("sound only") << "sound.avi" << false << false;
        QTest::newRow("text named .avi") << "text.avi" << false << false;
        QTest::newRow("missing") << "missing.avi" << false << false;
    }

    void opening()
    {
        QFETCH(QString, name);
        QFETCH(bool, plays);
        QFETCH(bool, sound);
        Screen screen;
        FilmSource film(&screen);
        QCOMPARE(openFilm(film, file(name)), plays);
        QCOMPARE(film.isLoaded(), plays);
        if (!plays)
            return;
        QCOMPARE(film.hasAudio(), sound);
        QVERIFY(film.isPlaying());
        QVERIFY(qAbs(film.duration() - 40000000) < 1000000); // 4 s in 100-ns units
        QTRY_VERIFY_WITH_TIMEOUT(screen.frames > 5, 20000);
        QCOMPARE(screen.width.load(), 320);
        QCOMPARE(screen.height.load(), 240);
        QCOMPARE(screen.canvas.frameSize(), QSize(320, 240));
        QTRY_VERIFY_WITH_TIMEOUT(film.position() >= 10, 20000); // the position follows playback
        film.setPosition(50);
        QVERIFY2(qAbs(film.position() - 50) <= 3, qPrintable(QString::number(film.position())));
        film.close();
        QVERIFY(!film.isLoaded());
    }

    // Twenty films opened one after the other, a refused file among them,
    // leave no pipeline and no element behind.
    void openedFilmsLeaveNothingAlive()
    {
        QVERIFY(LiveGstObjects::tracing());
        {
            Screen screen;
            FilmSource film(&screen);
            for (int round = 0; round < 20; ++round) {
                const int frames = screen.frames;
                QVERIFY(openFilm(film, file(round % 2 ? QStringLiteral("mjpeg.avi") : QStringLiteral("film.wmv"))));
                QTRY_VERIFY_WITH_TIMEOUT(screen.frames > frames, 20000);
                QVERIFY(!openFilm(film, file(QStringLiteral("text.avi"))));
            }
            film.close();
        }
        QVERIFY2(LiveGstObjects::count().isEmpty(), qPrintable(LiveGstObjects::describe()));
    }

    // A damaged file plays what it can and then stops, without hanging; or
    // it is refused and nothing is loaded.
    void truncatedFile()
    {
        Screen screen;
        FilmSource film(&screen);
        if (openFilm(film, file("truncated.avi"))) {
            QVERIFY(film.isLoaded());
            QTRY_VERIFY_WITH_TIMEOUT(screen.frames > 0, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(!film.isPlaying(), 30000);
            QVERIFY(screen.canvas.isAutoRefreshing());
        } else {
            QVERIFY(!film.isLoaded());
            QCOMPARE(film.position(), 0);
        }
        film.close();
    }

    // A film whose frames claim a huge picture is refused before anything of
    // that size is allocated.
    void hugeFrameHeadersAreRefused()
    {
        QFile source(file("silent.avi"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        // Every JPEG frame's start-of-frame header: FF C0, length, precision, height, width.
        int patched = 0;
        for (qsizetype at = bytes.indexOf("\xFF\xC0"); at >= 0; at = bytes.indexOf("\xFF\xC0", at + 2)) {
            if (at + 9 > bytes.size() || quint8(bytes[at + 4]) != 8)
                continue;
            bytes[at + 5] = char(0x4E); // 20000
            bytes[at + 6] = char(0x20);
            bytes[at + 7] = char(0x4E);
            bytes[at + 8] = char(0x20);
            ++patched;
        }
        QVERIFY(patched > 10);
        QFile huge(file("huge.avi"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.write(bytes);
        huge.close();
        Screen screen;
        FilmSource film(&screen);
        QVERIFY(!openFilm(film, file("huge.avi")));
        QVERIFY(!film.isLoaded());
        QCOMPARE(screen.frames.load(), 0);
    }

    // Playback that fails after opening stops as at the end, and says why.
    void failureDuringPlayback()
    {
        const QByteArray sink = qgetenv("DAZUZERU_AUDIO_SINK");
        qputenv("DAZUZERU_AUDIO_SINK", "identity error-after=20 ! fakesink sync=true");
        Screen screen;
        FilmSource film(&screen);
        const bool opened = openFilm(film, file("mjpeg.avi"));
        qputenv("DAZUZERU_AUDIO_SINK", sink);
        QVERIFY(opened);
        QSignalSpy failed(&film, &FilmSource::failed);
        QVERIFY(failed.wait(20000));
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QVERIFY(!film.isPlaying());
        QVERIFY(screen.canvas.isAutoRefreshing());
        QSignalSpy ticks(&film, &FilmSource::tick);
        QTest::qWait(300); // three ticks' time: none comes
        QCOMPARE(ticks.count(), 0);
    }

    // A film opened while another was stepped at speed 2 starts at its
    // beginning and steps at that speed from then on.
    void openingWhileStepping()
    {
        Screen screen;
        FilmSource film(&screen);
        QVERIFY(openFilm(film, file("mjpeg.avi")));
        film.forward();
        QCOMPARE(film.speed(), 2);
        QSignalSpy ticks(&film, &FilmSource::tick);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 10, 20000); // a second of stepping
        film.pause();
        ticks.clear();
        QTRY_VERIFY_WITH_TIMEOUT(film.position() >= 0 && ticks.isEmpty(), 5000);
        QTest::qWait(1000); // the old film's step clock runs on while paused
        QVERIFY(openFilm(film, file("mpeg4.avi")));
        QCOMPARE(film.speed(), 2);
        QVERIFY(film.position() <= 3);
        ticks.clear();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 5, 20000);
        // Half a second at speed 2 is a second of a 4-second film: 25 %, not the end.
        QVERIFY2(film.position() < 60, qPrintable(QString::number(film.position())));
        QVERIFY(film.isPlaying());
    }

    // Stepping covers about speed times the time that passed.
    void steppingRate_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("speed");
        QTest::newRow("2") << 1 << 2;
        QTest::newRow("4") << 2 << 4;
        QTest::newRow("8") << 3 << 8;
    }

    void steppingRate()
    {
        QFETCH(int, steps);
        QFETCH(int, speed);
        Screen screen;
        FilmSource film(&screen);
        QVERIFY(openFilm(film, file("mjpeg.avi")));
        film.setPosition(0);
        for (int i = 0; i < steps; ++i)
            film.forward();
        QCOMPARE(film.speed(), speed);
        QElapsedTimer clock;
        clock.start();
        QSignalSpy ticks(&film, &FilmSource::tick);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 20000);
        const int position = film.position();
        // Percent of a 4-second film for the time that passed, at the speed.
        const double expected = double(clock.elapsed()) * speed / 4000.0 * 100.0;
        QVERIFY2(position > 0 && position <= expected + 10,
                 qPrintable(QStringLiteral("%1 %2").arg(position).arg(expected)));
    }

    // The canvas refreshes by itself whenever the film stands still, and
    // not while it plays.
    void autoRefreshFollowsPlayback()
    {
        Screen screen;
        FilmSource film(&screen);
        QVERIFY(openFilm(film, file("mjpeg.avi")));
        film.play();
        QVERIFY(!screen.canvas.isAutoRefreshing());
        film.pause();
        QVERIFY(screen.canvas.isAutoRefreshing());
        film.play();
        QVERIFY(!screen.canvas.isAutoRefreshing());
        film.deactivate();
        QVERIFY(!screen.canvas.isAutoRefreshing());
        film.activate();
        QVERIFY(screen.canvas.isAutoRefreshing());
    }

    // The last sound stream of a file with two is the one heard.
    void lastAudioStream()
    {
        QVERIFY(ffmpeg(kPicture + kTone + QStringList{ "-f", "lavfi", "-i", "sine=frequency=880:duration=4", "-map", "0:v",
                                                       "-map", "1:a", "-map", "2:a", "-c:v", "mjpeg", "-c:a",
                                                       "pcm_s16le", file("two.avi") }));
        Screen screen;
        FilmSource film(&screen);
        QVERIFY(openFilm(film, file("two.avi")));
        QCOMPARE(film.audioStreamInUse(), 1);
    }

    void speedSteps()
    {
        Screen screen;
        FilmSource film(&screen);
        QVERIFY(openFilm(film, file("mjpeg.avi")));
        QList<int> speeds;
        for (int i = 0; i < 7; ++i) {
            film.forward();
            speeds.append(film.speed());
        }
        QCOMPARE(speeds, (QList<int>{ 2, 4, 8, 16, 32, 100, 100 }));
        film.play();
        QCOMPARE(film.speed(), 1);
        film.backward();
        film.backward();
        QCOMPARE(film.speed(), -2);
        film.play();
        QCOMPARE(film.speed(), 1);
    }

    void stopRewindsWithOneTick()
    {
        Screen screen;
        FilmSource film(&screen);
        QVERIFY(openFilm(film, file("mjpeg.avi")));
        film.setPosition(50);
        QSignalSpy ticks(&film, &FilmSource::tick);
        film.stop();
        QCOMPARE(ticks.count(), 1);
        QCOMPARE(film.position(), 0);
        QVERIFY(film.isPlaying()); // stop keeps the playing flag
        QVERIFY(screen.canvas.isAutoRefreshing());
    }

    // Seeks never wait for the picture: the position is the one asked for at
    // once, of quick seeks the last one wins, and the picture follows.
    void seeksDoNotWait()
    {
        Screen screen;
        FilmSource film(&screen);
        QVERIFY(openFilm(film, file("keyframes.mp4")));
        film.pause();
        QTRY_VERIFY_WITH_TIMEOUT(screen.frames > 0, 20000);
        for (const int place : { 20, 80, 55 }) {
            film.setPosition(place);
            QCOMPARE(film.position(), place);
        }
        const int frames = screen.frames;
        // Settled: the film itself stands where it was last asked to.
        QTRY_VERIFY_WITH_TIMEOUT(screen.frames > frames, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!film.isSeeking(), 20000);
        QVERIFY2(qAbs(film.position() - 55) <= 1, qPrintable(QString::number(film.position())));
    }

    // While the position bar is dragged the film follows from key frame to
    // key frame; let go, it stands exactly where the bar is.
    void draggedPositionFollowsKeyFrames()
    {
        Screen screen;
        FilmSource film(&screen);
        QVERIFY(openFilm(film, file("keyframes.mp4")));
        film.pause();
        QTRY_VERIFY_WITH_TIMEOUT(screen.frames > 0, 20000);
        film.followPosition(60); // 7.2 s, between the key frames at 0 s and 8 s
        QTRY_VERIFY_WITH_TIMEOUT(!film.isSeeking(), 20000);
        const int followed = film.position();
        QVERIFY2(followed <= 1 || qAbs(followed - 66) <= 1, qPrintable(QString::number(followed)));
        film.setPosition(60);
        QTRY_VERIFY_WITH_TIMEOUT(!film.isSeeking(), 20000);
        QVERIFY2(qAbs(film.position() - 60) <= 1, qPrintable(QString::number(film.position())));
    }

    // Stepping at x2 moves by the film's time (0.2 s a tick), not by how fast
    // pictures with far-apart key frames decode.
    void steppingKeepsTheFilmsTime()
    {
        Screen screen;
        FilmSource film(&screen);
        QVERIFY(openFilm(film, file("keyframes.mp4")));
        film.setPosition(5);
        QTRY_VERIFY_WITH_TIMEOUT(!film.isSeeking(), 20000);
        film.forward();
        QCOMPARE(film.speed(), 2);
        QElapsedTimer clock;
        clock.start();
        const int start = film.position();
        QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() >= 2000, 10000);
        // Two seconds at x2: four seconds of a 12 s film, a third of it.
        const int moved = film.position() - start;
        QVERIFY2(moved >= 25 && moved <= 45, qPrintable(QString::number(moved)));
    }

    // Running off the end, or stepping back past the start, rewinds to 0
    // and pauses.
    void endsRewind_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("off the end") << 90 << false;
        QTest::newRow("back past the start") << 10 << true;
    }

    void endsRewind()
    {
        QFETCH(int, from);
        QFETCH(bool, backwards);
        Screen screen;
        FilmSource film(&screen);
        QVERIFY(openFilm(film, file("mjpeg.avi")));
        film.setPosition(from);
        if (backwards)
            film.backward();
        QSignalSpy ticks(&film, &FilmSource::tick);
        QTRY_VERIFY_WITH_TIMEOUT(!film.isPlaying(), 20000);
        QCOMPARE(film.position(), 0);
        QVERIFY(ticks.count() >= 1);
        QVERIFY(screen.canvas.isAutoRefreshing());
    }

    void volumeInHundredthsOfADecibel_data()
    {
        QTest::addColumn<int>("volume");
        QTest::addColumn<int>("hundredths");
        QTest::newRow("full") << 100 << 0;
        QTest::newRow("half") << 50 << -5000;
        QTest::newRow("silent") << 0 << -10000;
        QTest::newRow("above full: full") << 150 << 0;
        QTest::newRow("below silent: silent") << -20 << -10000;
    }

    void volumeInHundredthsOfADecibel()
    {
        QFETCH(int, volume);
        QFETCH(int, hundredths);
        Screen screen;
        FilmSource film(&screen);
        QVERIFY(openFilm(film, file("mjpeg.avi")));
        film.setVolume(volume);
        QCOMPARE(film.volumeHundredthsDb(), hundredths);
        // What the sound element really has.
        const double linear = gst_stream_volume_convert_volume(GST_STREAM_VOLUME_FORMAT_DB,
                                                               GST_STREAM_VOLUME_FORMAT_LINEAR, hundredths / 100.0);
        QVERIFY2(qAbs(film.outputVolume() - linear) < 1e-6, qPrintable(QString::number(film.outputVolume())));
    }

    void nothingLoadedDoesNothing()
    {
        Screen screen;
        FilmSource film(&screen);
        QSignalSpy ticks(&film, &FilmSource::tick);
        film.play();
        film.pause();
        film.stop();
        film.forward();
        film.setPosition(50);
        QCOMPARE(film.position(), 0);
        QCOMPARE(ticks.count(), 0);
        QCOMPARE(film.speed(), 1);
    }
};

QTEST_MAIN(TestFilmSource)
#include "tst_film_source.moc"

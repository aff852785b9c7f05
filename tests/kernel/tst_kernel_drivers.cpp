// The program against real kernel camera drivers: vivid (the kernel's
// virtual webcam) and v4l2loopback (an MJPEG camera fed by ffmpeg), driven
// by the real v4l2src and the real udev device monitor. Runs inside the
// guest that tests/kernel/run-scenarios.sh boots; guest-scenarios.sh loads
// the drivers and names the scenario in DAZUZERU_KERNEL_SCENARIO, and each
// test runs only in its own scenario. Lines starting "FIGURE " are the
// figures the rig collects.

#include "CameraMode.h"
#include "DeviceSearch.h"
#include "DeviceWatch.h"
#include "ImageCanvas.h"
#include "LiveSource.h"
#include "MainWindowHarness.h"
#include "ToolWindow.h"

#include <QComboBox>
#include <QDir>
#include <QSettings>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

using namespace Harness;

namespace {

// A guest runs the program 30-90 times slower than a machine for pixel
// work: every wait is generous.
constexpr int kWait = 60000;

QString scenario()
{
    return qEnvironmentVariable("DAZUZERU_KERNEL_SCENARIO");
}

#define IN_SCENARIO(name)                                                                                              \
    if (scenario() != QLatin1String(name))                                                                             \
        QSKIP("runs in the guest's \"" name "\" scenario (tests/kernel/run-scenarios.sh)");

void figure(const QString &name, const QString &value)
{
    qInfo().noquote() << "FIGURE" << scenario() + QLatin1Char('.') + name << value;
}

// The V4L2 node of a card ("/dev/video1"): its device's name starts with the
// card's ("vivid-000-vid-cap"); empty when there is none.
QString nodeOf(const QString &card)
{
    const QDir devices(QStringLiteral("/sys/class/video4linux"));
    for (const QString &node : devices.entryList({ QStringLiteral("video*") }, QDir::Dirs | QDir::System)) {
        QFile name(devices.filePath(node + QStringLiteral("/name")));
        if (name.open(QIODevice::ReadOnly) && QString::fromUtf8(name.readAll()).startsWith(card))
            return QStringLiteral("/dev/") + node;
    }
    return QString();
}

// A control's value as v4l2-ctl reads it from the driver; -1 when it cannot.
int driverControl(const QString &node, const QString &control)
{
    const QByteArray out = run(QStringLiteral("v4l2-ctl"), { QStringLiteral("-d"), node, QStringLiteral("--get-ctrl"), control });
    bool ok = false;
    const int value = out.mid(out.indexOf(':') + 1).trimmed().toInt(&ok);
    return ok ? value : -1;
}

// The device providers that list the node, as a monitor that hides none of
// them sees it.
QStringList providersListing(const QString &node)
{
    QStringList providers;
    GstDeviceMonitor *monitor = gst_device_monitor_new();
    g_object_set(monitor, "show-all", TRUE, nullptr);
    gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
    const bool started = gst_device_monitor_start(monitor);
    const GstObjectListOwner devices(gst_device_monitor_get_devices(monitor));
    for (GList *item = devices.get(); item; item = item->next) {
        auto *device = static_cast<GstDevice *>(item->data);
        const GStringOwner name(gst_device_get_display_name(device));
        const GstStructureOwner properties(gst_device_get_properties(device));
        if (DeviceSearch::deviceOf(QString::fromUtf8(name.get()), properties.get()).path != node)
            continue;
        providers.append(DeviceWatch::providerOf(device));
    }
    if (started)
        gst_device_monitor_stop(monitor);
    gst_object_unref(monitor);
    return providers;
}

bool writeSys(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

const QString kVividUnbind = QStringLiteral("/sys/bus/platform/drivers/vivid/unbind");
const QString kVividBind = QStringLiteral("/sys/bus/platform/drivers/vivid/bind");

} // namespace

class TestKernelDrivers : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    std::unique_ptr<AnsweringDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    QElapsedTimer m_since;

    // The program as it starts, with the camera chosen in the settings
    // (empty: automatic).
    void openWindow(const QString &camera)
    {
        Config::instance()->setCamera(camera);
        m_dialogs = std::make_unique<AnsweringDialogs>();
        m_since.start();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    ImageCanvas *live() const { return find<ImageCanvas>(m_window.get(), "liveCanvas"); }

    // Frames of the camera reach the live canvas: it shows a picture of the
    // size, and the picture changes.
    bool framesArrive(const QSize &size)
    {
        if (!QTest::qWaitFor([&] { return m_window->liveSource()->isCameraPresent() && live()->frameSize() == size; },
                             kWait))
            return false;
        const QImage first = live()->currentImage().copy();
        return QTest::qWaitFor([&] { return live()->currentImage() != first; }, kWait);
    }

private Q_SLOTS:
    void initTestCase()
    {
        start(m_home);
        const QString videos = m_home.filePath(QStringLiteral("videos"));
        QVERIFY(QDir().mkpath(videos));
        Config::instance()->setRecordPath(videos);
    }

    void cleanup()
    {
        if (m_window && m_window->isRecording())
            click(button(m_window.get(), "recordButton"));
        m_window.reset();
        m_dialogs.reset();
    }

    // vivid chosen in the settings window (it is no USB camera: listed, but
    // not taken on its own): found, in the mode that CameraMode promises for the driver's list,
    // frames at the canvas; brightness moves the driver's own control; the
    // zoom is the view's, since vivid has none; it cannot focus, and the
    // autofocus button is gone.
    void vividChosenInSettings()
    {
        IN_SCENARIO("vivid");
        openWindow(QString());
        LiveSource *source = m_window->liveSource();
        const QSize asked = source->previewSize();
        // Listed, but not taken on its own.
        QTRY_VERIFY_WITH_TIMEOUT(source->cameraNames().contains(QStringLiteral("vivid")), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(source->notice(), QStringLiteral("No camera"), kWait);
        QVERIFY(!source->isCameraPresent());

        // Chosen in the settings window, as a user chooses it.
        click(button(m_window.get(), "settingsButton"));
        QVERIFY(m_window->toolWindow());
        auto *sources = find<QComboBox>(m_window->toolWindow(), "sourceBox");
        QVERIFY(sources);
        while (sources->currentText() != QLatin1String("vivid") && sources->currentIndex() + 1 < sources->count())
            QTest::keyClick(sources, Qt::Key_Down);
        QCOMPARE(sources->currentText(), QStringLiteral("vivid"));
        m_since.start();
        click(button(m_window->toolWindow(), "okButton"));
        QCOMPARE(QSettings(settingsFile(m_home), QSettings::IniFormat).value(QStringLiteral("camera")).toString(),
                 QStringLiteral("vivid"));
        QTRY_VERIFY_WITH_TIMEOUT(source->isCameraPresent(), kWait);
        QCOMPARE(source->cameraName(), QStringLiteral("vivid"));
        QTRY_VERIFY_WITH_TIMEOUT(source->currentMode().has_value(), kWait);
        const GstCapsHandle caps = GstCapsHandle::adopt(gst_device_get_caps(source->cameraDevices().front().get()));
        const std::vector<CameraMode> promised = CameraMode::choose(caps.get(), asked);
        QVERIFY(!promised.empty());
        QCOMPARE(*source->currentMode(), promised.front());
        figure(QStringLiteral("mode"), source->currentMode()->describe());
        QVERIFY(framesArrive(asked));
        figure(QStringLiteral("first_frame_ms"), QString::number(m_since.elapsed()));

        // Frames keep coming: count the changes of the picture for five seconds.
        int changes = 0;
        QImage last = live()->currentImage().copy();
        QElapsedTimer counting;
        counting.start();
        while (counting.elapsed() < 5000) {
            QTest::qWait(20);
            if (live()->currentImage() != last) {
                ++changes;
                last = live()->currentImage().copy();
            }
        }
        figure(QStringLiteral("frames_seen_in_5s"), QString::number(changes));
        QVERIFY(changes >= 2);

        const QString node = nodeOf(QStringLiteral("vivid"));
        const int before = driverControl(node, QStringLiteral("brightness"));
        QVERIFY(before >= 0);
        click(button(m_window.get(), "brightnessUpButton"));
        click(button(m_window.get(), "brightnessUpButton"));
        const int raised = driverControl(node, QStringLiteral("brightness"));
        click(button(m_window.get(), "brightnessDownButton"));
        const int lowered = driverControl(node, QStringLiteral("brightness"));
        figure(QStringLiteral("brightness"), QStringLiteral("%1 -> %2 (up twice) -> %3 (down once)").arg(before).arg(raised).arg(lowered));
        QVERIFY(raised > before);
        QVERIFY(lowered < raised && lowered > before);
        QVERIFY(source->readings().hasBrightness);

        QVERIFY(!source->hasOpticalZoom());
        ImageButton *zoomIn = button(m_window.get(), "zoomInButton");
        QTest::mousePress(zoomIn, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY_WITH_TIMEOUT(live()->zoom() > 1.0, kWait);
        QTest::mouseRelease(zoomIn, Qt::LeftButton, {}, QPoint(5, 5));
        figure(QStringLiteral("digital_zoom"), QString::number(live()->zoom()));
        click(button(m_window.get(), "zoomResetButton"));

        QVERIFY(!source->readings().hasFocus);
        ImageButton *focus = button(m_window.get(), "autoFocusButton");
        QVERIFY(!focus->isEnabled());
        QVERIFY(!focus->isVisible());
        QVERIFY(m_dialogs->errors.isEmpty());
    }

    // Another program streams from the camera: the view says the camera is
    // in use; once it lets go, the picture comes by itself.
    void busyThenFreed()
    {
        IN_SCENARIO("vivid");
        const QString node = nodeOf(QStringLiteral("vivid"));
        QProcess other;
        other.start(QStringLiteral("v4l2-ctl"), { QStringLiteral("-d"), node, QStringLiteral("--stream-mmap"),
                                                  QStringLiteral("--stream-count=0") });
        QVERIFY(other.waitForStarted());
        QTest::qWait(2000); // it has the camera's buffers
        QCOMPARE(other.state(), QProcess::Running);
        openWindow(QStringLiteral("vivid"));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->liveSource()->notice().contains(QStringLiteral("in use")), kWait);
        figure(QStringLiteral("busy_notice"), m_window->liveSource()->notice());
        other.kill();
        other.waitForFinished();
        m_since.start();
        QVERIFY(framesArrive(m_window->liveSource()->previewSize()));
        figure(QStringLiteral("picture_after_freed_ms"), QString::number(m_since.elapsed()));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->liveSource()->notice().isEmpty(), kWait);
    }

    // Unbound while previewing or recording, then bound again: the loss is
    // noticed and said, a recording goes on into the same file, and the
    // camera comes back (as another node) with its picture.
    void unplugAndReplug_data()
    {
        QTest::addColumn<bool>("recording");
        QTest::newRow("previewing") << false;
        QTest::newRow("recording") << true;
    }

    void unplugAndReplug()
    {
        IN_SCENARIO("vivid");
        QFETCH(bool, recording);
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        openWindow(QStringLiteral("vivid"));
        LiveSource *source = m_window->liveSource();
        QVERIFY(framesArrive(source->previewSize()));
        QString file;
        if (recording) {
            click(button(m_window.get(), "recordButton"));
            QVERIFY(m_window->isRecording());
            const QString videos = Config::instance()->recordPath();
            QTRY_VERIFY_WITH_TIMEOUT(!filesIn(videos, QStringLiteral("*.avi")).isEmpty(), kWait);
            file = videos + QLatin1Char('/') + filesIn(videos, QStringLiteral("*.avi")).constLast();
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 50000, kWait);
        }

        QElapsedTimer unplugged;
        unplugged.start();
        QVERIFY(writeSys(kVividUnbind, "vivid.0"));
        auto plugBack = qScopeGuard([] { writeSys(kVividBind, "vivid.0"); });
        QTRY_VERIFY_WITH_TIMEOUT(!source->isCameraPresent(), kWait);
        figure(row + QStringLiteral(".unplug_noticed_ms"), QString::number(unplugged.elapsed()));
        QTRY_COMPARE_WITH_TIMEOUT(source->notice(), QStringLiteral("No camera"), kWait);
        figure(row + QStringLiteral(".no_camera_shown_ms"), QString::number(unplugged.elapsed()));
        QCOMPARE(m_window->isRecording(), recording);
        QVERIFY(m_dialogs->errors.isEmpty());

        m_since.start();
        plugBack.dismiss();
        QVERIFY(writeSys(kVividBind, "vivid.0"));
        QVERIFY(framesArrive(recording ? source->recordingSize() : source->previewSize()));
        figure(row + QStringLiteral(".replug_picture_ms"), QString::number(m_since.elapsed()));
        figure(row + QStringLiteral(".node_after_replug"), nodeOf(QStringLiteral("vivid")));
        QTRY_VERIFY_WITH_TIMEOUT(source->notice().isEmpty(), kWait); // said once the pipeline reports it runs
        if (recording) {
            QVERIFY(m_window->isRecording());
            click(button(m_window.get(), "recordButton"));
            QTRY_VERIFY_WITH_TIMEOUT(!source->isFinishing(), kWait);
            QVERIFY(m_dialogs->errors.isEmpty());
            const QJsonObject video = videoStream(file);
            const int frames = video.value(QStringLiteral("nb_frames")).toString().toInt();
            figure(row + QStringLiteral(".recorded_frames"), QString::number(frames));
            figure(row + QStringLiteral(".recorded_seconds"), QString::number(frames / 25.0, 'f', 1));
            QVERIFY(frames > 0);
            QCOMPARE(video.value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("25/1"));
            QCOMPARE(decodeErrors(file), QByteArray());
        }
    }

    // The node may not be opened by this user: the view says so and how to
    // mend it. Runs as a user outside the "video" group.
    void unreadableNode()
    {
        IN_SCENARIO("denied");
        if (geteuid() == 0)
            QSKIP("root opens every node: this runs as another user");
        openWindow(QString());
        QTRY_VERIFY_WITH_TIMEOUT(m_window->liveSource()->notice().contains(QStringLiteral("permission denied")), kWait);
        figure(QStringLiteral("notice"), m_window->liveSource()->notice());
        QVERIFY(!m_window->liveSource()->isCameraPresent());
    }

    // An MJPEG-only loopback camera: never taken on its own (it is no USB
    // camera); chosen in the settings, its JPEG frames go through the
    // program's own decoder to the canvas.
    void mjpegLoopback()
    {
        IN_SCENARIO("loopback");
        const QString card = QStringLiteral("Loopback MJPEG");
        openWindow(QString());
        QTRY_VERIFY_WITH_TIMEOUT(m_window->liveSource()->cameraNames().contains(card), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->liveSource()->notice(), QStringLiteral("No camera"), kWait);
        QTest::qWait(3000); // more than the settling time
        QVERIFY(!m_window->liveSource()->isCameraPresent());
        figure(QStringLiteral("taken_on_its_own"), QStringLiteral("no"));
        m_window.reset();

        openWindow(card);
        LiveSource *source = m_window->liveSource();
        QTRY_VERIFY_WITH_TIMEOUT(source->currentMode().has_value(), kWait);
        QCOMPARE(source->currentMode()->encoding, CameraMode::Encoding::Jpeg);
        QCOMPARE(source->currentMode()->decoderFactory(), QStringLiteral("dazuzerujpegdec"));
        figure(QStringLiteral("mode"), source->currentMode()->describe());
        QVERIFY(framesArrive(source->currentMode()->size));
        figure(QStringLiteral("first_frame_ms"), QString::number(m_since.elapsed()));
    }

    // With a PipeWire session, the camera comes from both the V4L2 and the
    // PipeWire device providers: it is listed once and opened.
    void pipewireListsOnce()
    {
        IN_SCENARIO("pipewire");
        const QStringList providers = providersListing(nodeOf(QStringLiteral("vivid")));
        figure(QStringLiteral("providers_listing_the_node"), providers.join(QStringLiteral(", ")));
        QVERIFY2(providers.contains(QStringLiteral("pipewiredeviceprovider")),
                 "the PipeWire session made no node of the camera (see pipewire-nodes.txt and "
                 "wireplumber-daemon.log in the rig's output)");
        openWindow(QStringLiteral("vivid"));
        LiveSource *source = m_window->liveSource();
        QTRY_VERIFY_WITH_TIMEOUT(source->cameraNames().contains(QStringLiteral("vivid")), kWait);
        QTest::qWait(3000); // both providers have listed what they have
        const QStringList names = source->cameraNames();
        figure(QStringLiteral("cameras_listed"), names.join(QStringLiteral(", ")));
        // PipeWire names it "vivid (V4L2)": that entry is the same node.
        QCOMPARE(names.filter(QRegularExpression(QStringLiteral("^vivid"))).size(), 1);
        QVERIFY(framesArrive(source->previewSize()));
        figure(QStringLiteral("first_frame_ms"), QString::number(m_since.elapsed()));
        figure(QStringLiteral("provider"), source->cameraProvider());
        QCOMPARE(source->cameraProvider(), QStringLiteral("v4l2deviceprovider"));
    }
};

QTEST_MAIN(TestKernelDrivers)
#include "tst_kernel_drivers.moc"

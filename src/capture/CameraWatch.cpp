#include "CameraWatch.h"

#include "CaptureLogging.h"
#include "DeviceSearch.h"
#include "DeviceWatch.h"
#include "SimulatedCamera.h"
#include "UvcExtensionUnit.h"
#include "V4l2Controls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

constexpr int kPollMilliseconds = 500;
// A camera is taken into use when it was first seen more than this long ago.
constexpr qint64 kSettleMilliseconds = 2000;
// A stream that ran this long before it failed starts the pauses afresh.
constexpr qint64 kHealthyRunMilliseconds = 60000;

DeviceSearch::Device describe(GstDevice *device)
{
    const GStringOwner name(gst_device_get_display_name(device));
    const GstStructureOwner properties(gst_device_get_properties(device));
    return DeviceSearch::deviceOf(QString::fromUtf8(name.get()), properties.get());
}

bool isSimulated(GstDevice *device)
{
    const GstStructureOwner properties(gst_device_get_properties(device));
    gboolean simulated = FALSE;
    return properties && gst_structure_get_boolean(properties.get(), SimulatedCamera::kSimulatedProperty, &simulated)
            && simulated;
}

// A camera node that exists but may not be opened (the user is not in its
// group); empty when there is none. The V4L2 device provider does not list
// such a camera at all.
QString deniedCameraNode()
{
    const QDir dev(QStringLiteral("/dev"));
    for (const QString &node : dev.entryList({ QStringLiteral("video*") }, QDir::System)) {
        const QByteArray path = QFile::encodeName(dev.filePath(node));
        if (::access(path.constData(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM))
            return dev.filePath(node);
    }
    return QString();
}

} // namespace

CameraWatch::CameraWatch(std::function<qint64()> clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_started(m_clock())
{
    // One watch for cameras and microphones, for the source's whole life: an
    // arrival, a removal or a change runs the poll at once.
    m_devices = std::make_unique<DeviceWatch>(nullptr, m_clock);
    connect(m_devices.get(), &DeviceWatch::changed, this, &CameraWatch::check);
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        if (m_present)
            Q_EMIT retryDue();
    });
    connect(&m_pollTimer, &QTimer::timeout, this, &CameraWatch::check);
    m_pollTimer.setInterval(kPollMilliseconds);
    m_pollTimer.start();
}

CameraWatch::~CameraWatch() = default;

const QString &CameraWatch::noMicrophone()
{
    static const QString none = QStringLiteral("<none>");
    return none;
}

std::vector<GstDeviceHandle> CameraWatch::devices(const char *deviceClass)
{
    std::vector<GstDeviceHandle> listed = m_devices->devices(deviceClass);
    // A node the V4L2 provider lists is taken from it (opened directly, as
    // every other camera is); another provider's entry for it goes.
    const auto fromV4l2 = [](const GstDeviceHandle &device) {
        return DeviceWatch::providerOf(device.get()) == QLatin1String("v4l2deviceprovider");
    };
    QStringList v4l2Paths;
    for (const GstDeviceHandle &device : listed)
        if (fromV4l2(device))
            v4l2Paths.append(describe(device.get()).path);
    std::erase_if(listed, [&](const GstDeviceHandle &device) {
        if (fromV4l2(device))
            return false;
        const QString path = describe(device.get()).path;
        return !path.isEmpty() && v4l2Paths.contains(path);
    });
    return listed;
}

QStringList CameraWatch::names(const char *deviceClass)
{
    QStringList names;
    for (const GstDeviceHandle &device : devices(deviceClass))
        names.append(describe(device.get()).name);
    return names;
}

bool CameraWatch::setPreferredCamera(const QString &name)
{
    if (name == m_preferredCamera)
        return false;
    m_preferredCamera = name;
    // Another camera is chosen: the one in use goes. Back to automatic, the
    // camera in use stays.
    if (!m_camera || name.isEmpty() || m_camera->name == name)
        return false;
    release();
    return true;
}

bool CameraWatch::findCamera()
{
    m_camera.reset();
    m_deniedPath.clear();
    std::vector<GstDeviceHandle> cameras = devices("Video/Source");
    QList<DeviceSearch::Device> listed;
    for (const GstDeviceHandle &device : cameras)
        listed.append(describe(device.get()));
    auto camera = std::make_unique<Camera>();
    const int index = DeviceSearch::search(
            DeviceSearch::Category::Camera, listed,
            [&](int i) {
                // The camera must have a node it may open read-write: its
                // register channel.
                const QString &path = listed.at(i).path;
                camera->simulated = isSimulated(cameras[size_t(i)].get());
                if (camera->simulated) {
                    if (SimulatedCamera::isDenied()) {
                        m_deniedPath = path;
                        return false;
                    }
                    camera->extensionUnit = SimulatedCamera::currentProfile().extensionUnit;
                    camera->channel = std::make_unique<SimulatedCamera::Channel>(SimulatedCamera::RegisterBank::shared());
                    return true;
                }
                std::unique_ptr<UvcExtensionUnit> unit = path.isEmpty() ? nullptr : UvcExtensionUnit::open(path);
                if (!unit) {
                    if (!path.isEmpty() && (errno == EACCES || errno == EPERM))
                        m_deniedPath = path;
                    return false;
                }
                camera->extensionUnit = unit->unit().has_value();
                camera->channel = std::move(unit);
                return true;
            },
            m_preferredCamera);
    if (index < 0)
        return false;
    camera->device = cameras[size_t(index)];
    camera->name = listed.at(index).name;
    camera->path = listed.at(index).path;
    m_camera = std::move(camera);
    return true;
}

GstDeviceHandle CameraWatch::findMicrophone()
{
    if (m_preferredMicrophone == noMicrophone())
        return GstDeviceHandle();
    std::vector<GstDeviceHandle> microphones = devices("Audio/Source");
    QList<DeviceSearch::Device> listed;
    for (const GstDeviceHandle &device : microphones)
        listed.append(describe(device.get()));
    const int index = DeviceSearch::search(DeviceSearch::Category::Microphone, listed, [](int) { return true; },
                                           m_preferredMicrophone);
    return index < 0 ? GstDeviceHandle() : microphones[size_t(index)];
}

void CameraWatch::check()
{
    if (m_present) {
        if (!stillListed()) {
            release();
            setNotice(QCoreApplication::translate("LiveSource", "No camera"));
            Q_EMIT lost();
        }
        return;
    }
    const qint64 now = m_clock();
    if (!findCamera()) {
        // Nothing to show: say why once the camera had time to appear.
        if (now - m_started >= kNoCameraMilliseconds) {
            if (m_deniedPath.isEmpty())
                m_deniedPath = deniedCameraNode();
            setNotice(m_deniedPath.isEmpty() ? QCoreApplication::translate("LiveSource", "No camera") : deniedNotice(m_deniedPath));
        }
        return;
    }
    if (m_firstSeen && now - *m_firstSeen > kSettleMilliseconds) {
        // The standard controls are opened once, for the camera taken into use.
        m_camera->controls = m_camera->simulated ? SimulatedCamera::standardControls() : V4l2Controls::open(m_camera->path);
        m_present = true;
        m_streamFailures = 0;
        Q_EMIT arrived();
        return;
    }
    m_camera.reset();
    if (!m_firstSeen)
        m_firstSeen = now;
}

// The camera in use is still listed as the same device: the same object where
// the monitor keeps the list (a camera pulled and plugged back in is another
// one), the same node and name where the devices are probed each time.
bool CameraWatch::stillListed()
{
    if (!m_camera)
        return false;
    for (const GstDeviceHandle &device : devices("Video/Source")) {
        if (m_devices->monitoring()) {
            if (device.get() == m_camera->device.get())
                return true;
            continue;
        }
        const DeviceSearch::Device described = describe(device.get());
        if (described.name == m_camera->name && described.path == m_camera->path)
            return true;
    }
    return false;
}

void CameraWatch::release()
{
    m_retryTimer.stop();
    m_present = false;
    m_camera.reset();
    m_firstSeen.reset();
}

void CameraWatch::streamRunning()
{
    m_runningSince = m_clock();
    setNotice(QString());
}

void CameraWatch::streamFailed(CameraPipeline::Failure failure)
{
    if (!m_present)
        return;
    switch (failure) {
    case CameraPipeline::Failure::Busy:
        setNotice(QCoreApplication::translate("LiveSource", "The camera is in use by another program."));
        m_retryTimer.start(kRetryMilliseconds);
        return;
    case CameraPipeline::Failure::Denied:
        setNotice(deniedNotice(m_camera->path));
        m_retryTimer.start(kRetryMilliseconds);
        return;
    default: {
        // The camera is still listed but its stream stopped: try again,
        // waiting longer each time (1, 2, 4 ... 30 s).
        if (m_clock() - m_runningSince > kHealthyRunMilliseconds)
            m_streamFailures = 0;
        const int seconds = std::min(kLongestRetrySeconds, 1 << std::min(m_streamFailures, 5));
        ++m_streamFailures;
        setNotice(QCoreApplication::translate("LiveSource", "The camera stopped sending pictures. Trying again in %n second(s).", nullptr, seconds));
        m_retryTimer.start(seconds * 1000);
        return;
    }
    }
}

void CameraWatch::noShowableFormat()
{
    setNotice(QCoreApplication::translate("LiveSource", "The camera sends its picture in no format this program can show."));
}

QString CameraWatch::deniedNotice(const QString &path)
{
    return QCoreApplication::translate("LiveSource", "The camera %1 may not be opened: permission denied. Add your user to the \"video\" group (sudo "
              "usermod -aG video $USER), then log out and in again.")
            .arg(path);
}

void CameraWatch::setNotice(const QString &notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    if (!notice.isEmpty())
        qCInfo(lcCapture) << "live view:" << notice;
    Q_EMIT noticeChanged(notice);
}

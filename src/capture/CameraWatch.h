#pragma once

#include "CameraMode.h"
#include "CameraPipeline.h"
#include "ControlChannel.h"
#include "GstHandle.h"
#include "RegisterChannel.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DeviceWatch;

// Which camera the live view uses, and what it says while there is no
// picture: the camera is found among the capture devices (by its name, as
// the first one connected by USB, or as the one chosen in the settings),
// taken into use once it has been present for more than two seconds, and
// let go when it leaves the device list. A stream that fails is tried again
// after a pause (two seconds for a busy camera or one the user may not
// open; 1, 2, 4 ... 30 s for a stream that stopped). notice() says why
// there is no picture. GUI thread.
class CameraWatch : public QObject
{
    Q_OBJECT

public:
    struct Camera
    {
        GstDeviceHandle device;
        QString name;
        QString path;
        std::unique_ptr<RegisterChannel> channel;
        std::unique_ptr<ControlChannel> controls;
        bool extensionUnit = false;
        bool simulated = false;
        // The modes to try for the size they were chosen for, best first, and
        // the one in use; past the end the camera keeps its own format.
        QSize modesFor;
        std::vector<CameraMode> modes;
        size_t modeIndex = 0;
        // The mode to try now; null for the camera's own format.
        const CameraMode *mode() const { return modeIndex < modes.size() ? &modes[modeIndex] : nullptr; }
    };

    // clock: milliseconds on a monotonic scale (tests inject their own).
    explicit CameraWatch(std::function<qint64()> clock, QObject *parent = nullptr);
    ~CameraWatch() override;

    // The camera in use; null while there is none.
    Camera *camera() const { return m_present ? m_camera.get() : nullptr; }
    bool isPresent() const { return m_present; }
    // Lets the camera go; it must settle again to be taken.
    void release();

    // The choices of the settings, by name; empty is automatic. A chosen
    // camera other than the one in use lets that one go (true).
    bool setPreferredCamera(const QString &name);
    void setPreferredMicrophone(const QString &name) { m_preferredMicrophone = name; }
    // The microphone to record: the chosen one, or the first that is not the
    // camera's own; none when "no microphone" is chosen or none is present.
    GstDeviceHandle findMicrophone();
    // The devices of a class; a camera that two providers list (V4L2 and
    // PipeWire, for the same node) comes once.
    std::vector<GstDeviceHandle> devices(const char *deviceClass);
    QStringList names(const char *deviceClass);

    // What the live view says instead of a picture; empty while it is live.
    // Its texts are the live source's, which shows them.
    QString notice() const { return m_notice; }
    // The camera's stream runs / failed / cannot be shown in any format.
    void streamRunning();
    void streamFailed(CameraPipeline::Failure failure);
    void noShowableFormat();

    static const QString &noMicrophone();
    static constexpr qint64 kNoCameraMilliseconds = 2000;
    static constexpr int kRetryMilliseconds = 2000;
    static constexpr int kLongestRetrySeconds = 30;

public Q_SLOTS:
    // The presence poll, every 500 ms and whenever the device monitor reports
    // an arrival, a removal or a change.
    void check();

Q_SIGNALS:
    // A camera was taken into use: its pipeline is to be built.
    void arrived();
    // The camera in use left the device list (already let go).
    void lost();
    // A pause after a failed stream is over: the pipeline is to be built again.
    void retryDue();
    void noticeChanged(const QString &notice);

private:
    // The device search; on success m_camera is set.
    bool findCamera();
    bool stillListed();
    void setNotice(const QString &notice);
    static QString deniedNotice(const QString &path);

    std::function<qint64()> m_clock;
    qint64 m_started;
    std::optional<qint64> m_firstSeen;
    bool m_present = false;
    std::unique_ptr<Camera> m_camera;
    std::unique_ptr<DeviceWatch> m_devices;
    QString m_preferredCamera;
    QString m_preferredMicrophone;
    QString m_notice;
    QString m_deniedPath; // a camera node the user may not open, found by the last search
    int m_streamFailures = 0;
    qint64 m_runningSince = 0;
    QTimer m_pollTimer;
    QTimer m_retryTimer;
};

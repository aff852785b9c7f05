#pragma once

#include "BusObserver.h"
#include "CameraMode.h"
#include "GstHandle.h"
#include "LiveSourceBase.h"
#include "PipelineFinisher.h"
#include "RecordingFormat.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DeviceWatch;
class ICaptureCB;
class RegisterChannel;

// The document camera: found among the capture devices (by its name, or as
// the first camera connected by USB, or as the one chosen in the settings),
// taken into use once it has been present for more than two seconds, shown
// live through a preview pipeline that hands every frame to the live canvas,
// and recorded, as the canvas shows it, into AVI (MJPEG video, PCM sound) or
// MP4 files (H.264, AAC) with the sound of the first microphone that is not
// the camera's own. The mode
// asked of the camera is chosen from the modes it lists (CameraMode), MJPEG
// and H.264 decoded, at most 25 frames per second reaching the canvas. What
// goes wrong (no camera, a busy camera, no permission, a failing stream) is
// said through notice() and retried. Lives on the GUI thread; frames reach
// the canvas on GStreamer's streaming thread.
class LiveSource : public LiveSourceBase
{
    Q_OBJECT

public:
    // clock: milliseconds on a monotonic scale (tests inject their own).
    LiveSource(ICaptureCB *callback, int previewWidth, int previewHeight, int recordWidth, int recordHeight,
               QObject *parent = nullptr, std::function<qint64()> clock = {});
    ~LiveSource() override;

    // Builds a recording pipeline writing filePath. True when the camera is in
    // use and the recording runs (or will, once a recording that is ending
    // lets the camera go); false leaves the preview as it was.
    bool startRecording(const QString &filePath);
    // Ends the recording and returns to preview. The end is written off the
    // GUI thread: the file is complete when recordingFinished() comes.
    void stopRecording();
    bool isRecording() const { return m_recording; }
    // A recording's end is still being written.
    bool isFinishing() const { return m_finishing > 0; }
    // How long the end of a recording is waited for (tests).
    void setEndWaits(PipelineFinisher::Waits waits) { m_finisher.setWaits(waits); }
    // A new preview size rebuilds the preview (ending a recording); the same
    // size does nothing.
    void setResolution(int width, int height);
    // Used by the next recording.
    void setRecordingResolution(int width, int height);
    void setRecordingFormat(RecordingFormat format);
    RecordingFormat recordingFormat() const { return m_recordFormat; }
    // The live view is shown: frames drive the canvas.
    void activate();

    QSize previewSize() const { return QSize(m_previewWidth, m_previewHeight); }
    QSize recordingSize() const { return QSize(m_recordWidth, m_recordHeight); }

    // The camera and microphone chosen in the settings, by name; empty is
    // automatic. A chosen camera that is absent means automatic; a new choice
    // takes effect at once.
    void setPreferredCamera(const QString &name);
    void setPreferredMicrophone(const QString &name);
    // The microphone choice that records no sound.
    static const QString &noMicrophone();
    // The devices present now, for the settings window.
    QStringList cameraNames();
    QStringList microphoneNames();

    // The cameras present now, each once, in the monitor's order.
    std::vector<GstDeviceHandle> cameraDevices() { return devices("Video/Source"); }

    // The camera in use; empty while there is none.
    QString cameraName() const;
    // The device provider that lists the camera in use ("v4l2deviceprovider",
    // "pipewiredeviceprovider"); empty while there is none.
    QString cameraProvider() const;
    // The mode the running pipeline asked of the camera; none when it took
    // the camera's own format or no pipeline runs.
    std::optional<CameraMode> currentMode() const;
    // What the live view should say instead of a picture; empty while the
    // picture is live.
    QString notice() const { return m_notice; }

    bool isCameraPresent() const override { return m_present; }
    void setExtensionProperty(ulong selector, void *data, ulong size) override;
    void getExtensionProperty(ulong selector, void *data, ulong size) override;
    bool hasExtensionUnit() const override;
    ControlChannel *standardControls() override;

    // How long the program waits for a camera before it says there is none,
    // and between tries on a busy camera or one it may not open.
    static constexpr qint64 kNoCameraMilliseconds = 2000;
    static constexpr int kRetryMilliseconds = 2000;
    // The longest pause before a failing stream is tried again (it doubles from 1 s).
    static constexpr int kLongestRetrySeconds = 30;

public Q_SLOTS:
    // The presence poll, every 500 ms (and whenever the device monitor reports
    // an arrival or a removal).
    void checkExistance();

Q_SIGNALS:
    // Declared for the frame consumers; never emitted.
    void imageCaptured(QImage image);
    // A pipeline was built and runs (recording or preview).
    void pipelineStarted(bool recording);
    // A recording ended by itself (a full disk, a vanished device); what was
    // written is kept, and complete. reason is readable text.
    void recordingFailed(const QString &reason);
    // The file of a recording that ended is complete (or as complete as it
    // can be) and no longer written; after every end of a recording.
    void recordingFinished(const QString &file);
    // The camera was taken into use (after settling) or left the device list.
    void cameraPresenceChanged(bool present);
    // notice() changed.
    void noticeChanged(const QString &notice);

private:
    struct Camera;
    enum class Failure { Negotiation, Busy, Denied, Device, Writer };
    enum class BuildResult { Running, Refused, Failed };

    // The device search for the camera; on success m_camera is set.
    bool findCamera();
    // Whether the camera in use is still among the devices.
    bool stillListed();
    void cameraLost();
    // Tears the pipeline down and forgets the camera, which must settle
    // again to be taken.
    void releaseCamera();
    // The microphone to record: the chosen one, or the first that is not the
    // camera's own; none when "no microphone" is chosen or none is present.
    GstDeviceHandle findMicrophone();
    // The devices of a class; a camera that two providers list (V4L2 and
    // PipeWire, for the same node) comes once.
    std::vector<GstDeviceHandle> devices(const char *deviceClass);
    void startMonitor();
    // Builds and starts a preview or recording pipeline, falling back through
    // the camera's modes when one is refused; false when none runs.
    bool build(bool record);
    BuildResult buildWith(const CameraMode *mode, bool record);
    void teardown();
    // Hands the recording pipeline to the finisher, which writes its end;
    // building waits until the camera is free again. failure, when given, is
    // reported through recordingFailed() once the file is complete.
    void finishRecording(bool deviceFailed, const QString &failure = QString());
    // The finisher let a recording pipeline go (GUI thread).
    void recordingPipelineGone(const QString &file, const QString &failure);
    void busMessage(GstMessage *message);
    void handleBusError(const QString &reason, Failure failure, bool fromDevice);
    // Builds the preview again after a pause (a busy camera, a failed stream).
    void retryLater(int milliseconds);
    void setNotice(const QString &notice);
    static QString deniedNotice(const QString &path);
    static QString noFormatNotice();

    QTimer m_pollTimer;
    QTimer m_retryTimer;
    QTimer m_readingsTimer;
    bool m_present = false;
    ICaptureCB *m_callback;
    std::function<qint64()> m_clock;
    qint64 m_started;
    std::optional<qint64> m_firstSeen;
    bool m_hasAudio = false;
    QString m_recordFile;
    int m_previewWidth;
    int m_previewHeight;
    int m_recordWidth;
    int m_recordHeight;
    RecordingFormat m_recordFormat = RecordingFormat::AviMjpeg;
    bool m_recording = false;
    QString m_preferredCamera;
    QString m_preferredMicrophone;
    QString m_notice;
    QString m_deniedPath; // a camera node the user may not open, found by the last search
    int m_streamFailures = 0;
    qint64 m_pipelineSince = 0;

    std::unique_ptr<Camera> m_camera; // kept across builds once found
    std::unique_ptr<DeviceWatch> m_devices;
    GstElementHandle m_pipeline;
    std::unique_ptr<BusObserver> m_busObserver; // of m_pipeline
    std::vector<GstElementHandle> m_sources; // camera and microphone of the current build

    // Recording pipelines being ended; the camera is in use until they are gone.
    int m_finishing = 0;
    bool m_buildWhenFree = false;
    PipelineFinisher m_finisher;

protected:
    void commandSent() override;
};

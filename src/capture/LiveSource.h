#pragma once

#include "GstHandle.h"
#include "LiveSourceBase.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class ICaptureCB;
class RegisterChannel;

// The document camera: found among the capture devices by its name, taken
// into use once it has been present for more than two seconds, shown live
// through a preview pipeline that hands every frame to the live canvas, and
// recorded, as the canvas shows it, into AVI files (MJPEG video, PCM sound
// from the first microphone that is not the camera's own). Lives on the GUI
// thread; frames reach the canvas on GStreamer's streaming thread.
class LiveSource : public LiveSourceBase
{
    Q_OBJECT

public:
    // clock: milliseconds on a monotonic scale (tests inject their own).
    LiveSource(ICaptureCB *callback, int previewWidth, int previewHeight, int recordWidth, int recordHeight,
               QObject *parent = nullptr, std::function<qint64()> clock = {});
    ~LiveSource() override;

    // Builds a recording pipeline writing filePath. True when the camera is in
    // use and the recording runs; false leaves the preview as it was.
    bool startRecording(const QString &filePath);
    // Ends the recording (the file is completed) and returns to preview.
    void stopRecording();
    bool isRecording() const { return m_recording; }
    // A new preview size rebuilds the preview (ending a recording); the same
    // size does nothing.
    void setResolution(int width, int height);
    // Used by the next recording.
    void setRecordingResolution(int width, int height);
    // The live view is shown: frames drive the canvas.
    void activate();

    QSize previewSize() const { return QSize(m_previewWidth, m_previewHeight); }
    QSize recordingSize() const { return QSize(m_recordWidth, m_recordHeight); }

    bool isCameraPresent() const override { return m_present; }
    void setExtensionProperty(ulong selector, void *data, ulong size) override;
    void getExtensionProperty(ulong selector, void *data, ulong size) override;

public Q_SLOTS:
    // The presence poll, every 500 ms.
    void checkExistance();

Q_SIGNALS:
    // Declared for the frame consumers; never emitted.
    void imageCaptured(QImage image);
    // A pipeline was built and runs (recording or preview).
    void pipelineStarted(bool recording);
    // A recording ended by itself (a full disk, a vanished device); what was
    // written is kept. reason is readable text.
    void recordingFailed(const QString &reason);
    // The camera was taken into use (after settling) or left the device list.
    void cameraPresenceChanged(bool present);

private:
    struct Camera;

    // The device search for the camera; on success m_camera is set.
    bool findCamera();
    // Whether the camera in use is still among the devices.
    bool stillListed();
    void cameraLost();
    // The first microphone that is not the camera's own, or none.
    GstDeviceHandle findMicrophone();
    std::vector<GstDeviceHandle> devices(const char *deviceClass);
    // Builds and starts a preview or recording pipeline; false when it does
    // not run.
    bool build(bool record);
    void teardown();
    // Sends end-of-stream into the pipeline and waits for it to come out at
    // the end, bounded, so that the file is complete. After a device failed,
    // the end is pushed past the sources at once, since a stopped source
    // never sends it.
    void finishStream(bool deviceFailed = false);
    void handleBusError(int generation, const QString &reason, bool negotiation, bool fromDevice);
    static GstBusSyncReply busMessage(GstBus *bus, GstMessage *message, gpointer self);

    QTimer m_pollTimer;
    bool m_present = false;
    ICaptureCB *m_callback;
    std::function<qint64()> m_clock;
    std::optional<qint64> m_firstSeen;
    bool m_hasAudio = false;
    QString m_recordFile;
    int m_previewWidth;
    int m_previewHeight;
    int m_recordWidth;
    int m_recordHeight;
    bool m_recording = false;
    // The camera refused the asked format: the next builds take its own.
    bool m_useCameraFormat = false;

    std::unique_ptr<Camera> m_camera; // kept across builds once found
    GstDeviceMonitorHandle m_monitor;
    guint m_monitorFilter = 0;
    GstElementHandle m_pipeline;
    std::vector<GstElementHandle> m_sources; // camera and microphone of the current build
    // Counts builds, so that late bus messages of an old pipeline are ignored.
    std::atomic<int> m_generation{ 0 };

    // End-of-stream seen on the bus (streaming thread -> GUI thread).
    std::mutex m_eosMutex;
    std::condition_variable m_eosSeen;
    bool m_eos = false;
};

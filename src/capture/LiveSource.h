#pragma once

#include "CameraMode.h"
#include "CameraPipeline.h"
#include "CameraWatch.h"
#include "GstHandle.h"
#include "LiveSourceBase.h"
#include "PipelineFinisher.h"
#include "PipelineStates.h"
#include "RecordingFormat.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ICaptureCB;
class Recorder;

// The document camera, shown live and recorded. Its rooms:
// - CameraWatch finds the camera, lets it settle, notices when it goes,
//   says what the view shows instead of a picture, and times the retries;
// - CameraPipeline runs the camera's stream at the chosen mode (CameraMode),
//   every frame handed to the live canvas;
// - Recorder writes what the canvas shows, with the microphone's sound, into
//   AVI (MJPEG, PCM) or MP4 (H.264, AAC) files, in a pipeline of its own
//   that outlives the camera's: while the camera is away it records a still
//   picture, and the camera's picture returns into the same file;
// - LiveSourceBase drives the camera's controls and keeps its readings.
// Nothing here waits on a pipeline's state: starts and stops are asked of
// PipelineStates and answered on the buses. Lives on the GUI thread; frames
// reach the canvas and the recording on GStreamer's streaming thread.
class LiveSource : public LiveSourceBase
{
    Q_OBJECT

public:
    // clock: milliseconds on a monotonic scale (tests inject their own).
    LiveSource(ICaptureCB *callback, int previewWidth, int previewHeight, int recordWidth, int recordHeight,
               QObject *parent = nullptr, std::function<qint64()> clock = {});
    ~LiveSource() override;

    // Starts a recording writing filePath; a running one is completed first.
    // True when its pipeline was built and asked to start (pipelineStarted(true)
    // says when it runs, recordingFailed() when it could not); false, at
    // once, without a camera or when the recording cannot be built.
    bool startRecording(const QString &filePath);
    // Ends the recording. The end is written off the GUI thread: the file is
    // complete when recordingFinished() comes.
    void stopRecording();
    bool isRecording() const;
    // A recording's end is still being written.
    bool isFinishing() const;
    // How long the end of a recording is waited for (tests).
    void setEndWaits(PipelineFinisher::Waits waits);
    // A new preview size rebuilds the preview (ending a recording); the same
    // size does nothing.
    void setResolution(int width, int height);
    // Used by the next recording.
    void setRecordingResolution(int width, int height);
    void setRecordingFormat(RecordingFormat format);
    RecordingFormat recordingFormat() const { return m_recordFormat; }
    // The live view is shown: frames drive the canvas.
    void activate();

    QSize previewSize() const { return m_previewSize; }
    QSize recordingSize() const { return m_recordSize; }

    // The camera and microphone chosen in the settings, by name; empty is
    // automatic. A chosen camera that is absent means automatic; a new choice
    // takes effect at once, also during a recording, which goes on.
    void setPreferredCamera(const QString &name);
    void setPreferredMicrophone(const QString &name);
    // The microphone choice that records no sound.
    static const QString &noMicrophone() { return CameraWatch::noMicrophone(); }
    // The devices present now, for the settings window.
    QStringList cameraNames() { return m_watch->names("Video/Source"); }
    QStringList microphoneNames() { return m_watch->names("Audio/Source"); }
    // The cameras present now, each once, in the monitor's order.
    std::vector<GstDeviceHandle> cameraDevices() { return m_watch->devices("Video/Source"); }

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
    QString notice() const { return m_watch->notice(); }

    bool isCameraPresent() const override { return m_watch->isPresent(); }
    void setExtensionProperty(ulong selector, void *data, ulong size) override;
    void getExtensionProperty(ulong selector, void *data, ulong size) override;
    bool hasExtensionUnit() const override;
    ControlChannel *standardControls() override;

    static constexpr qint64 kNoCameraMilliseconds = CameraWatch::kNoCameraMilliseconds;

public Q_SLOTS:
    // The presence poll, every 500 ms (and whenever the device monitor reports
    // an arrival or a removal).
    void checkExistance();

Q_SIGNALS:
    // Declared for the frame consumers; never emitted.
    void imageCaptured(QImage image);
    // A pipeline runs: the camera's (false) or a recording's (true).
    void pipelineStarted(bool recording);
    // A recording ended by itself (its file could not be written, the
    // microphone failed); what was written is kept. reason is readable text.
    void recordingFailed(const QString &reason);
    // The file of a recording that ended is complete (or as complete as it
    // can be) and no longer written; after every end of a recording.
    void recordingFinished(const QString &file);
    // The camera was taken into use (after settling) or left the device list.
    void cameraPresenceChanged(bool present);
    // notice() changed.
    void noticeChanged(const QString &notice);

protected:
    void commandSent() override;

private:
    // The camera's modes for the size the view needs now (the recording's
    // while one runs), chosen again when that size changed.
    void chooseModes();
    // Builds the camera's pipeline, falling back through the camera's modes
    // when one is refused; false when none could be asked for.
    bool build();
    void cameraArrived();
    void cameraGone();
    void streamFailed(CameraPipeline::Failure failure);
    // A recording ended (stopped, or by itself): the camera goes back to
    // the preview's size.
    void recordingEnded();

    ICaptureCB *m_callback;
    QSize m_previewSize;
    QSize m_recordSize;
    RecordingFormat m_recordFormat = RecordingFormat::AviMjpeg;
    QTimer m_readingsTimer;
    // The rooms; the pipelines' states are changed on one thread, which
    // outlives them.
    PipelineStates m_states;
    std::unique_ptr<CameraWatch> m_watch;
    std::unique_ptr<CameraPipeline> m_pipeline;
    std::unique_ptr<Recorder> m_recorder;
};

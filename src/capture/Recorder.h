#pragma once

#include "BusObserver.h"
#include "GstHandle.h"
#include "PipelineFinisher.h"
#include "RecordingFormat.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

class FrameSink;
class PipelineStates;
class RecordingFeed;

// A recording in a pipeline of its own: the pictures the live view showed,
// 25 a second (RecordingFeed), and the microphone's sound, both timed by the
// system's monotonic clock, encoded into one file. It goes on while the
// camera fails, is unplugged or is swapped for another: the feed writes a
// still picture meanwhile, and the sound goes on. Starting it is asked of
// the pipeline and answered on its bus; its end is written by a finisher
// thread. One recording at a time runs; earlier ones may still be ending.
// GUI thread.
class Recorder : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        QString file;
        RecordingFormat format = RecordingFormat::AviMjpeg;
        // The pictures' size in the file; frames of another size are fitted.
        QSize size;
        GstDeviceHandle microphone; // none: pictures only
    };

    // states: where pipelines are started and stopped; it outlives this object.
    explicit Recorder(PipelineStates &states, QObject *parent = nullptr);
    // Completes a running recording and waits for every end.
    ~Recorder() override;

    // Builds the recording's pipeline and asks it to start; false at once
    // when it cannot be built. Otherwise started() or failed() follows.
    bool start(const Settings &settings);
    // Ends the recording: its end is written off this thread, and
    // finished() says when the file is complete. failure, when given, is
    // said through failed() after that.
    void stop(const QString &failure = QString());
    bool isRecording() const { return bool(m_pipeline); }
    bool isFinishing() const { return m_finishing > 0; }
    QString file() const { return m_file; }
    // What the camera's frames go to while the recording runs; null otherwise.
    std::shared_ptr<FrameSink> frames() const;
    // The camera stopped giving frames: the still picture goes in at once.
    void cameraAway();
    void setEndWaits(PipelineFinisher::Waits waits) { m_finisher.setWaits(waits); }

    // What the still picture says while the camera is away.
    static QString awayLine();

Q_SIGNALS:
    // The recording's pipeline runs.
    void started();
    // The recording ended by itself (its file could not be written, the
    // microphone failed); reason is readable text.
    void failed(const QString &reason);
    // The file of a recording that ended is complete (or as complete as it
    // can be) and no longer written; after every end that wrote a file.
    void finished(const QString &file);

private:
    void busMessage(GstMessage *message);
    // Writing failed: the pipeline stops without an end.
    void abandon(const QString &reason);
    void ended(const QString &file, const QString &failure);

    PipelineStates &m_states;
    PipelineFinisher m_finisher;
    GstElementHandle m_pipeline;
    std::unique_ptr<BusObserver> m_busObserver; // of m_pipeline
    std::shared_ptr<RecordingFeed> m_feed;
    std::vector<GstElementHandle> m_sources; // the feed's source, the microphone
    QString m_file;
    bool m_startSaid = false;
    int m_finishing = 0;
};

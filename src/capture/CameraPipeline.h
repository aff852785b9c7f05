#pragma once

#include "BusObserver.h"
#include "GstHandle.h"

#include <QObject>
#include <QString>

#include <memory>

class CameraMode;
class FrameSink;
class ICaptureCB;
class PipelineStates;

// The camera's pipeline: camera ! caps of the chosen mode ! leaky queue !
// [videorate, at most 25/s] ! [decoder] ! videoconvert ! BGRx ! grabber !
// fakesink, every frame handed to the live canvas and on to a recording's
// feed while one runs. Starting and stopping are asked of PipelineStates;
// what became of a start comes back on the bus: running() once frames
// flow, failed() with the kind of failure. GUI thread.
class CameraPipeline : public QObject
{
    Q_OBJECT

public:
    enum class Failure { Negotiation, Busy, Denied, Device, Other };
    enum class Build { Asked, Refused, Failed };

    // states: where the pipeline is started and stopped; it outlives this object.
    CameraPipeline(PipelineStates &states, ICaptureCB *callback, QObject *parent = nullptr);
    ~CameraPipeline() override;

    // Builds the pipeline for a mode (null: the camera's own format) and asks
    // it to start. Refused: the camera or this machine cannot take the mode
    // (the next one is to be tried); Failed: elements are missing.
    // forRecording: the camera sets buffers aside for a recording's feed.
    Build start(GstDevice *device, const CameraMode *mode, bool forRecording);
    // Stops the pipeline. deviceGone: frames still on their way from a
    // vanished camera are older than the notice that says so: none of them
    // reaches the canvas.
    void stop(bool deviceGone = false);
    bool isBuilt() const { return bool(m_pipeline); }
    bool isForRecording() const { return m_forRecording; }
    // The frames shown go on to the sink too (a recording); null: to nothing.
    void setFrameSink(std::shared_ptr<FrameSink> sink);

Q_SIGNALS:
    void running();
    // The pipeline failed and is stopped; reason is readable text.
    void failed(const QString &reason, CameraPipeline::Failure failure);

private:
    void busMessage(GstMessage *message);

    PipelineStates &m_states;
    ICaptureCB *m_callback;
    GstElementHandle m_pipeline;
    GstElementHandle m_grabber;
    std::unique_ptr<BusObserver> m_busObserver; // of m_pipeline
    std::shared_ptr<FrameSink> m_sink;
    bool m_forRecording = false;
    bool m_runningSaid = false;
};

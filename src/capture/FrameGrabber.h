#pragma once

#include "GstHandle.h"

#include <memory>

class ICaptureCB;
struct HandedFrame;

// Takes the frames a grabber passes on, as its consumer left them: what
// the live view shows, for a recording. Called on the streaming thread,
// after the consumer, with the frame by reference (its owner keeps the
// pixels; a frame without an owner is valid only during the call).
class FrameSink
{
public:
    virtual ~FrameSink() = default;
    virtual void frameShown(const HandedFrame &frame) = 0;
};

// The in-place element through which every video frame reaches the program:
// "dazuzeruframegrabber", a video filter that accepts BGRx only, hands each
// frame to an ICaptureCB on the streaming thread (by reference, the consumer
// may keep it until the next one) and passes the buffer on with whatever the
// consumer wrote into it.
namespace FrameGrabber {

// Gives an in-place video filter class its two pads, BGRx only: anything
// else is refused at negotiation (a videoconvert in front converts).
void addBgrxPads(GstElementClass *elementClass);

// Registers the element with GStreamer (once; later calls do nothing),
// initialising GStreamer first when nobody has.
void registerElement();

// A new grabber for a consumer (not owned; it must outlive the element's
// streaming). dropLateSamples: drop frames that arrive late against the
// element's clock, at most five in a row (the live camera); false delivers
// every frame (film playback).
GstElementHandle create(ICaptureCB *callback, bool dropLateSamples, const char *name = nullptr);

// Whether anything after the grabber reads the frames' pixels (a recording
// does; a fake sink does not). True unless said otherwise; set before the
// element streams.
void setPictureGoesOn(GstElement *grabber, bool goesOn);
// Whether every frame's fourth bytes are 255 already, as what is in front
// guarantees (a converter from another format, the JPEG decoder); false
// unless said otherwise, and the consumer then looks. Set before streaming.
void setFramesOpaque(GstElement *grabber, bool opaque);

// Frames go on to the sink as well as to the consumer, which then writes
// what it shows into them; null stops that. Any thread, also while the
// element streams.
void setFrameSink(GstElement *grabber, std::shared_ptr<FrameSink> sink);
// How many frames a sink may keep besides the consumer's: the element
// asks the source in front for that many buffers more. Set before streaming.
void setSinkKeeps(GstElement *grabber, guint buffers);

// No frame reaches the consumer or the sink any more (a pipeline given up
// while it still runs out); the consumer lets go of the frames it holds
// first. Waits for a frame being handed over. Any thread.
void detach(GstElement *grabber);

// Says in an answered allocation query that an element keeps this many
// buffers more than those after it (a source with a fixed set of buffers,
// as a V4L2 camera, allocates that many more).
void addKeptBuffers(GstQuery *allocation, guint buffers);
// A queue keeps as many buffers as it may hold and does not say so: says it
// for the queue in the allocation queries that pass it.
void declareQueuedBuffers(GstElement *queue, guint buffers);

} // namespace FrameGrabber

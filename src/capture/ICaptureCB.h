#pragma once

#include <QImage>
#include <QtGlobal>

#include <memory>

// A frame handed over by reference instead of by its pixels: the live camera's
// and a film's frames, four bytes per pixel (blue, green, red, ignored), top
// row first, rows bytesPerLine apart. The pixels stay valid while anyone
// holds a copy of owner; a consumer may keep one until the next frame, no
// longer: a camera has few buffers and needs them back. The fourth bytes are
// as the source left them; nothing after the consumer reads them, and the
// consumer sets them to 255 before it reads them itself.
struct HandedFrame
{
    uchar *pixels = nullptr;
    int width = 0;
    int height = 0;
    qsizetype bytesPerLine = 0;
    std::shared_ptr<void> owner;
    // The buffer goes on to be recorded: what is shown must be written into
    // it. Otherwise nothing after the consumer reads its pixels.
    bool pictureGoesOn = true;
    // Every fourth byte is 255 already (a converter's or the JPEG decoder's
    // output): the callee need not look.
    bool opaque = false;
};

// The consumer of video frames: the canvas implements it, the frame grabber
// element and the still-picture sources call it.
class ICaptureCB
{
public:
    virtual ~ICaptureCB() = default;

    // One frame, in place. Called on a streaming thread by the grabber (the
    // live camera, films); still pictures come through processImage().
    // fourBytesPerPixel true: bytes blue, green, red, ignored (QImage::Format_ARGB32
    // on a little-endian machine); the callee sets the fourth byte to 255.
    // fourBytesPerPixel false: bytes red, green, blue (QImage::Format_RGB888).
    // bottomUp true: the first row in memory is the bottom row of the picture.
    // Rows are bytesPerLine bytes apart. On return the buffer holds the picture,
    // same size and layout, to pass downstream.
    virtual void processFrame(uchar *pixels, int width, int height, qsizetype bytesPerLine, bool bottomUp,
                              bool fourBytesPerPixel) = 0;

    // The same with packed rows.
    void processFrame(uchar *pixels, int width, int height, bool bottomUp, bool fourBytesPerPixel)
    {
        processFrame(pixels, width, height, qsizetype(width) * (fourBytesPerPixel ? 4 : 3), bottomUp,
                     fourBytesPerPixel);
    }

    // One frame handed over, on a streaming thread. The callee sets the fourth
    // byte of every pixel to 255 and, when the picture goes on, leaves the
    // picture in the pixels as the call above does. A consumer that keeps
    // nothing gets the call above.
    virtual void processFrame(const HandedFrame &frame)
    {
        processFrame(frame.pixels, frame.width, frame.height, frame.bytesPerLine, false, true);
    }
    // The source of handed frames stops: a consumer lets go of every frame it
    // holds (keeping a copy of what it still needs). Any thread.
    virtual void releaseFrames() { }

    // A whole still picture (a photograph, the whiteboard's page), on the GUI
    // thread: kept as it is, shared; nothing is written back.
    virtual void processImage(const QImage &image) = 0;

    // No frames will come for a while: re-render on the consumer's own timer
    // (GUI thread).
    virtual void startAutoRefresh() = 0;
    // Frames flow again (GUI thread).
    virtual void stopAutoRefresh() = 0;
};

#pragma once

#include <QImage>
#include <QtGlobal>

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

    // A whole still picture (a photograph, the whiteboard's page), on the GUI
    // thread: kept as it is, shared; nothing is written back.
    virtual void processImage(const QImage &image) = 0;

    // No frames will come for a while: re-render on the consumer's own timer
    // (GUI thread).
    virtual void startAutoRefresh() = 0;
    // Frames flow again (GUI thread).
    virtual void stopAutoRefresh() = 0;
};

#pragma once

#include "GstHandle.h"

#include <QSize>
#include <QString>

#include <vector>

// One way of streaming a camera: an encoding, a frame size and a frame rate,
// as the camera lists them (V4L2 lists every size of every format with its
// frame intervals; GStreamer's caps carry that list).
struct CameraMode
{
    enum class Encoding { Raw, Jpeg, H264 };

    Encoding encoding = Encoding::Raw;
    QString format; // the raw pixel format as GStreamer names it ("YUY2", "NV12"); empty when encoded
    QSize size;
    int rateNumerator = 0; // frames per second = numerator / denominator
    int rateDenominator = 1;

    double rate() const { return rateDenominator ? double(rateNumerator) / rateDenominator : 0.0; }
    // Fixed caps asking the camera for exactly this mode.
    GstCapsHandle caps() const;
    // "MJPEG 1920x1080 at 30/1", for the diagnostics and the tests.
    QString describe() const;
    bool operator==(const CameraMode &other) const = default;

    // The modes to try on a camera that offers these caps, for the asked
    // frame size, best first; each later one is the fallback of the one
    // before it. Empty when the caps offer nothing the program can show.
    //
    // The size: the asked one when offered, else the nearest offered size of
    // the same aspect, else the nearest by area. At that size the frame rate
    // nearest 25 and not below it when any encoding reaches one (as the UVC
    // driver rounds a requested interval), and of the encodings that reach
    // that rate raw before JPEG before H.264. The other encodings at that
    // size follow, then the other sizes in the same order of nearness.
    static std::vector<CameraMode> choose(const GstCaps *offered, QSize asked);

    // The highest-ranked decoder GStreamer has for an encoded mode (jpegdec,
    // or a hardware decoder ranked above it); empty for raw modes or when none
    // is installed.
    QString decoderFactory() const;

    // Whether this mode's frames reach the program in BGRx with every fourth
    // byte 255 when decoded by the named decoder (none for raw modes) and
    // converted to BGRx: raw frames without a fourth byte (YUV, grey,
    // three-byte RGB) are, as the program's JPEG decoder's output is. A
    // camera's own four-byte RGB frames, and other decoders' output, are not
    // known to be.
    bool arrivesOpaque(const QString &decoder) const;
};

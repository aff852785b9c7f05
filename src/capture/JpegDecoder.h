#pragma once

// A JPEG decoder element ("dazuzerujpegdec") that writes BGRx, the format the
// frame grabber takes, straight from libjpeg-turbo: its SIMD colour
// conversion replaces a decode to I420 followed by a conversion pass over
// every frame, which is most of what a 1080p MJPEG camera costs beyond the
// decoding itself. Motion JPEG from UVC cameras often lacks Huffman tables;
// libjpeg-turbo supplies the standard ones. A damaged frame is dropped (and
// logged once), never the stream. Registered in-process at a rank above
// jpegdec, so that CameraMode's decoder lookup finds it.
namespace JpegDecoder {

inline constexpr char kElementName[] = "dazuzerujpegdec";

// Registers the element with GStreamer (once; later calls do nothing).
void registerElement();

} // namespace JpegDecoder

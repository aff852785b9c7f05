#pragma once

#include <QtGlobal>

#include <optional>

// A camera's standard controls (brightness, zoom, focus), addressed by their
// V4L2 control ids (V4L2_CID_*), for cameras without the vendor's extension
// unit. Implemented on a V4L2 node by V4l2Controls and by test doubles.
class ControlChannel
{
public:
    struct Range
    {
        int minimum = 0;
        int maximum = 0;
        int step = 1;
        int defaultValue = 0;
    };

    virtual ~ControlChannel() = default;
    // The control's range; none when the camera lacks it (or it is disabled).
    virtual std::optional<Range> query(quint32 id) = 0;
    // The control's value; none when the request fails.
    virtual std::optional<int> get(quint32 id) = 0;
    virtual bool set(quint32 id, int value) = 0;
};

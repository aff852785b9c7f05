#pragma once

#include <QImage>

// The simulated camera's picture: a worksheet (heading, text, a diagram, a
// photograph, questions) on a wooden desk under a lamp, seen from above,
// with a ladybird walking over the sheet so that a live picture is told
// apart from a frozen one, and (unless switched off) a readout of the
// camera's zoom and brightness in the lower left corner.
//
// The still part of the view is drawn once per size, zoom and brightness
// and kept; a frame costs a copy of it and the ladybird. Called on the
// camera's streaming thread; one scene per camera.
class DocumentScene
{
public:
    // What the camera's registers say.
    struct Exposure
    {
        double magnification = 1.0; // 1.0 shows the whole desk; 2.0 half its width around the sheet's centre
        int level = 8;              // brightness level within minimum..maximum; the middle is neutral,
                                    // and every four levels double or halve the light
        int minimum = 1;
        int maximum = 15;
        bool operator==(const Exposure &) const = default;
    };

    // Draws the view at seconds of the camera's running time into a frame of
    // four-byte pixels, blue first (BGRx), rows of stride bytes; bytes past
    // each row's pixels are not touched.
    void render(uchar *pixels, int width, int height, qsizetype stride, double seconds, const Exposure &exposure);

    void setReadout(bool shown) { m_readout = shown; }

private:
    // exposure.magnification is above 0 here.
    void drawStill(QSize size, const Exposure &exposure);

    QImage m_still;
    Exposure m_stillExposure;
    bool m_readout = true;
};

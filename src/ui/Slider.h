#pragma once

#include <QSlider>

// A standard slider skinned by a fixed style sheet (the film volume, the
// slideshow interval).
class Slider : public QSlider
{
    Q_OBJECT

public:
    Slider(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Where the middle of the handle stands at value, in the slider's own
    // pixels along its length (where a scale puts the value's mark).
    int handleCentre(int value) const;

public Q_SLOTS:
    void showOrHide();
};

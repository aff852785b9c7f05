#pragma once

#include <QSlider>

// A standard slider skinned by a fixed style sheet (the film volume, the
// slideshow interval).
class Slider : public QSlider
{
    Q_OBJECT

public:
    Slider(Qt::Orientation orientation, QWidget *parent = nullptr);

public Q_SLOTS:
    void showOrHide();
};

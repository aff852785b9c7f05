/*
 * A skinned slider: its style sheet draws the groove and the handle from skin images, and
 * handleCentre reports where the style would put the handle for a given value.
 */
#include "Slider.h"

#include <QStyle>
#include <QStyleOptionSlider>

Slider::Slider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    setStyleSheet(QStringLiteral(
            "QSlider::groove:horizontal {  border-image: url(:/icons/Background/TIME_SLIDE_BK_1.png);}"
            "QSlider::handle:horizontal {  image: url(:/icons/Background/TIME_SLIDE_ADJUSTMENT.png);}"
            "QSlider::groove:vertical {  border-image: url(:/icons/Background/POP_VOL_BK.png);  border-width: 10px}"
            "QSlider::handle:vertical {  image: url(:/icons/Background/TIME_SLIDE_ADJUSTMENT.png);}"));
}

void Slider::showOrHide()
{
    setVisible(!isVisible());
}

int Slider::handleCentre(int value) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The option is filled from the slider's current state and then given the requested value, so
    // the rectangle is for that value, not the current one. The result is the centre's x for a
    // horizontal slider and its y for a vertical one.
    option.sliderPosition = value;
    option.sliderValue = value;
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    return orientation() == Qt::Horizontal ? handle.center().x() : handle.center().y();
}

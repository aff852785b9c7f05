/*
 * A horizontal slider drawn from a stretched background and a handle image, with a value from
 * m_minimum to m_maximum. handlePosition maps the value to pixels and valueAt maps pixels back.
 * Both use a track inset by kMargin at each end and split into one equal cell per value. Pointer
 * events go through pointerAt, which stores, emits and repaints; choose serves assistive
 * technology; setValue only stores and repaints. An accessibility factory installed once per
 * process lets screen readers read and set the value.
 */
#include "HorizontalSlider.h"

#include "SkinImage.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <mutex>

namespace {

// Margin at each end of the track, in widget pixels.
constexpr int kMargin = 6;

} // namespace

namespace {

// What assistive technology sees: a slider with its value, which it may
// also set, as a drag of the handle would.
class HorizontalSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit HorizontalSliderAccessible(HorizontalSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    HorizontalSlider *slider() const { return static_cast<HorizontalSlider *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return slider()->value(); }
    // Goes through choose, so the value is clamped and valueChanged is emitted as for a drag.
    void setCurrentValue(const QVariant &value) override { slider()->choose(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }
};

QAccessibleInterface *accessibleHorizontalSlider(const QString &, QObject *object)
{
    auto *slider = qobject_cast<HorizontalSlider *>(object);
    // Null for any other object, so Qt asks other factories.
    return slider ? new HorizontalSliderAccessible(slider) : nullptr;
}

} // namespace

HorizontalSlider::HorizontalSlider(const QImage &handle, QWidget *parent)
    : QWidget(parent)
    , m_background(SkinImage::load(QStringLiteral(":/icons/Background/FILM_SCROLL_BACKGROUND.png")))
    , m_handle(handle)
{
    static std::once_flag accessible;
    // The factory is handed to Qt once per process, however many sliders are made.
    std::call_once(accessible, [] { QAccessible::installFactory(accessibleHorizontalSlider); });
}

void HorizontalSlider::setRange(int minimum, int maximum)
{
    // Stored as given: the value is not clamped to the new range and nothing repaints.
    m_minimum = minimum;
    m_maximum = maximum;
}

void HorizontalSlider::setHandleWidth(int width)
{
    m_handleWidth = width;
}

void HorizontalSlider::setValue(int value)
{
    m_value = value;
    repaint();
}

int HorizontalSlider::handlePosition() const
{
    const double steps = double(m_maximum) - m_minimum + 1;
    // The handle's centre sits in the middle of its value's cell. Example: width 200 and range 0
    // to 4 give five cells of 188 / 5 = 37.6 pixels; value 2 centres at 6 + 94 = 100, so a
    // 96-pixel handle starts at 52.
    double x = (double(m_value) - m_minimum + 0.5) * (width() - 2 * kMargin) / steps
            + kMargin - m_handleWidth / 2;
    // An empty range or track gives no number: the handle rests at the left.
    if (std::isnan(x))
        x = kMargin;
    x = std::min(x, double(width() - m_handleWidth - kMargin));
    // The left margin wins when the handle does not fit between the margins.
    if (!(x > kMargin))
        x = kMargin;
    return int(x);
}

int HorizontalSlider::valueAt(int x) const
{
    const double steps = double(m_maximum) - m_minimum + 1;
    // Same example: x = 100 gives 94 / 37.6 = 2.5, truncated to 2.
    double v = (double(x) - kMargin) / ((width() - 2 * kMargin) / steps) + m_minimum;
    if (std::isnan(v))
        v = m_minimum;
    // Capped at the maximum, then raised to the minimum: the minimum wins when
    // the range is inverted. Clamped as a double so that the conversion is defined.
    v = std::min(v, double(m_maximum));
    v = std::max(v, double(m_minimum));
    return int(v);
}

void HorizontalSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (!m_background.isNull())
        painter.drawImage(QRect(0, 0, w, h), m_background);
    // The handle is drawn 4 pixels shorter than the bar, and only when there is height for it.
    if (!m_handle.isNull() && m_handleWidth > 0 && h > 4)
        painter.drawImage(QRect(handlePosition(), 0, m_handleWidth, h - 4), m_handle);
}

void HorizontalSlider::choose(int value)
{
    // The upper bound is raised to the minimum, so an inverted range gives the minimum.
    m_value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    Q_EMIT valueChanged(m_value);
    repaint();
}

void HorizontalSlider::pointerAt(int x)
{
    m_value = valueAt(x);
    Q_EMIT valueChanged(m_value);
    repaint();
}

void HorizontalSlider::mousePressEvent(QMouseEvent *event)
{
    // Set before pointerAt, so listeners see a drag in progress.
    m_dragged = true;
    pointerAt(event->position().toPoint().x());
}

void HorizontalSlider::mouseMoveEvent(QMouseEvent *event)
{
    // Any held button drags, not only the left one.
    if (event->buttons() != Qt::NoButton)
        pointerAt(event->position().toPoint().x());
}

void HorizontalSlider::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before the final value goes out, so listeners can tell a release from a drag.
    m_dragged = false;
    pointerAt(event->position().toPoint().x());
}

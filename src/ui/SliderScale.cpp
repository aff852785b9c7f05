/*
 * Draws a row of text marks and a trailing unit under a Slider, taking each mark's position from
 * the slider's handle geometry every time it paints. markRect centres a mark on the handle
 * position for minimum plus index, and unitRect starts just past the last mark. paintEvent draws
 * both.
 */
#include "SliderScale.h"

#include "Slider.h"

#include <QPainter>

namespace {

// Between the last mark and the unit.
constexpr int kUnitGap = 5;

} // namespace

SliderScale::SliderScale(const Slider *slider, const QStringList &marks, const QString &unit, QWidget *parent)
    : QWidget(parent)
    , m_slider(slider)
    , m_marks(marks)
    , m_unit(unit)
{
    // Mouse events pass through to whatever lies beneath, so the scale never takes a click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect SliderScale::markRect(int index) const
{
    const QString &mark = m_marks.at(index);
    const int width = fontMetrics().horizontalAdvance(mark);
    // mapTo needs the scale's parent to be an ancestor of the slider. Subtracting x() turns the
    // parent coordinate into this widget's own. For example, a handle centre mapped to 140 in the
    // parent, with the scale at x 100, gives a centre of 40.
    const int centre = m_slider->mapTo(parentWidget(), QPoint(m_slider->handleCentre(m_slider->minimum() + index), 0)).x()
            - x();
    return QRect(centre - width / 2, 0, width, height());
}

QRect SliderScale::unitRect() const
{
    const int left = m_marks.isEmpty() ? 0 : markRect(int(m_marks.size()) - 1).right() + 1 + kUnitGap;
    return QRect(left, 0, fontMetrics().horizontalAdvance(m_unit), height());
}

void SliderScale::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    for (int i = 0; i < m_marks.size(); ++i)
        painter.drawText(markRect(i), Qt::AlignCenter, m_marks.at(i));
    painter.drawText(unitRect(), Qt::AlignLeft | Qt::AlignVCenter, m_unit);
}

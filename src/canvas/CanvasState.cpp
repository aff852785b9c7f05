/*
 * Setters for one canvas's choices. Each stores the value and emits its signal only when the value
 * changed, so repeated equal calls stay silent.
 */
#include "CanvasState.h"

void CanvasState::setTool(int tool)
{
    if (tool == m_tool)
        return;
    m_tool = tool;
    Q_EMIT toolChanged(tool);
}

void CanvasState::setEffect(int effect)
{
    // exchange() stores and returns the old value in one atomic step, so no separate load is
    // needed to compare.
    if (m_effect.exchange(effect, std::memory_order_relaxed) != effect)
        Q_EMIT effectChanged(effect);
}

void CanvasState::setMask(int mask)
{
    if (m_mask.exchange(mask, std::memory_order_relaxed) != mask)
        Q_EMIT maskChanged(mask);
}

void CanvasState::setFrozen(bool frozen)
{
    if (m_frozen.exchange(frozen, std::memory_order_relaxed) != frozen)
        Q_EMIT frozenChanged(frozen);
}

void CanvasState::setStrokeStyle(const StrokeStyle &style)
{
    if (style == m_stroke)
        return;
    m_stroke = style;
    Q_EMIT strokeStyleChanged();
}

void CanvasState::setLineWidth(int width)
{
    // Every field setter edits a copy and goes through setStrokeStyle(), so a single comparison
    // decides whether strokeStyleChanged is emitted.
    StrokeStyle style = m_stroke;
    style.lineWidth = width;
    setStrokeStyle(style);
}

void CanvasState::setLineColor(const QColor &color)
{
    StrokeStyle style = m_stroke;
    style.lineColor = color;
    setStrokeStyle(style);
}

void CanvasState::setFillShapes(bool fill)
{
    StrokeStyle style = m_stroke;
    style.fillShapes = fill;
    setStrokeStyle(style);
}

void CanvasState::setFillColor(const QColor &color)
{
    StrokeStyle style = m_stroke;
    style.fillColor = color;
    setStrokeStyle(style);
}

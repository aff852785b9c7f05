#pragma once

#include <QColor>
#include <QObject>

#include <atomic>

// How strokes and shapes are drawn. Widths in layer (rotated-frame) pixels.
struct StrokeStyle
{
    int lineWidth = 2;
    QColor lineColor = Qt::black;
    bool fillShapes = false;
    QColor fillColor = Qt::black;
    bool operator==(const StrokeStyle &) const = default;
};

// What the user has chosen for one canvas: the drawing tool, the colour
// effect, the mask, the freeze and the stroke and fill style. Written on the
// GUI thread; a setter that changes a value emits its signal, and the canvas,
// its on-screen display, the side panel and the pickers follow those signals.
// The effect, the mask and the freeze are also read on the streaming thread
// at each pipeline run.
class CanvasState : public QObject
{
    Q_OBJECT

public:
    explicit CanvasState(QObject *parent = nullptr) : QObject(parent) {}

    // A tool id of CanvasTool::Kind (ImageCanvas::Tool).
    int tool() const { return m_tool; }
    void setTool(int tool);
    // Effect and mask ids: see Effects.
    int effect() const { return m_effect.load(std::memory_order_relaxed); }
    void setEffect(int effect);
    int mask() const { return m_mask.load(std::memory_order_relaxed); }
    void setMask(int mask);
    // While set, new frames are dropped and the stored frame is processed instead.
    bool isFrozen() const { return m_frozen.load(std::memory_order_relaxed); }
    void setFrozen(bool frozen);

    const StrokeStyle &strokeStyle() const { return m_stroke; }
    int lineWidth() const { return m_stroke.lineWidth; }
    QColor lineColor() const { return m_stroke.lineColor; }
    bool fillShapes() const { return m_stroke.fillShapes; }
    QColor fillColor() const { return m_stroke.fillColor; }
    void setLineWidth(int width);
    void setLineColor(const QColor &color);
    void setFillShapes(bool fill);
    void setFillColor(const QColor &color);
    void setStrokeStyle(const StrokeStyle &style);

Q_SIGNALS:
    void toolChanged(int tool);
    void effectChanged(int effect);
    void maskChanged(int mask);
    void frozenChanged(bool frozen);
    void strokeStyleChanged();

private:
    int m_tool = 0;
    std::atomic<int> m_effect{ 0 };
    std::atomic<int> m_mask{ 0 };
    std::atomic<bool> m_frozen{ false };
    StrokeStyle m_stroke;
};

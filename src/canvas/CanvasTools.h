#pragma once

#include "CanvasState.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <memory>

struct ViewGeometry;

// What a drawing tool works on: the canvas's layer of drawings and its
// view. Every call of a tool is made on the GUI thread with the canvas's
// lock held.
class ToolHost
{
public:
    virtual ~ToolHost() = default;
    // The layer of drawings, ARGB32_Premultiplied, over the rotated frame;
    // null while there is no picture.
    virtual QImage &layer() = 0;
    // The layer is drawn on at its present size; with addsDrawings it holds
    // drawings to burn into each picture.
    virtual void layerDrawn(bool addsDrawings) = 0;
    // A display-image point in layer pixels.
    virtual QPoint toLayer(const QPoint &displayPoint) const = 0;
    virtual ViewGeometry &view() = 0;
    // The clip selection, display-image pixels, corners inclusive; the null
    // rectangle (0, 0)-(-1, -1) when there is none.
    virtual QRect &selection() = 0;
    // A copy of a rectangle of the picture shown, display-image pixels.
    virtual QImage copyOfShown(const QRect &rect) const = 0;
    virtual StrokeStyle strokeStyle() const = 0;
};

// A drawing tool: what a press, a drag and a release of the pointer on the
// canvas do. Points are in display-image pixels.
class CanvasTool
{
public:
    // The tools, as the canvas numbers them (ImageCanvas::Tool).
    enum Kind { Hand = 0, Freehand, Line, Arrow, Rectangle, Circle, Triangle, Eraser, Clip, Text };
    static std::unique_ptr<CanvasTool> make(int kind);

    virtual ~CanvasTool() = default;
    virtual void press(ToolHost &host, const QPoint &point);
    virtual void move(ToolHost &host, const QPoint &point) = 0;
    // A picture for the clipboard, or none.
    virtual QImage release(ToolHost &host);

protected:
    QPoint m_pressPoint;
};

// Moves the view window with the pointer.
class HandTool : public CanvasTool
{
public:
    void move(ToolHost &host, const QPoint &point) override;
};

// Freehand strokes and the shapes that follow the pointer from the press
// (line, arrow, rectangle, circle, triangle), without antialiasing.
class ShapeTool : public CanvasTool
{
public:
    enum Shape { Freehand, Line, Arrow, Rectangle, Circle, Triangle };
    explicit ShapeTool(Shape shape) : m_shape(shape) {}
    void press(ToolHost &host, const QPoint &point) override;
    void move(ToolHost &host, const QPoint &point) override;

private:
    Shape m_shape;
    QImage m_layerAtPress; // the rubber-band shapes start again from it
};

// Clears the layer in a square around the pointer.
class EraserTool : public CanvasTool
{
public:
    void press(ToolHost &host, const QPoint &point) override;
    void move(ToolHost &host, const QPoint &point) override;
};

// Drags a selection whose picture goes to the clipboard at the release.
class ClipTool : public CanvasTool
{
public:
    void move(ToolHost &host, const QPoint &point) override;
    QImage release(ToolHost &host) override;
};

// The text tool's pointer does nothing on the layer: the canvas opens its
// text box where it is released.
class TextTool : public CanvasTool
{
public:
    void move(ToolHost &, const QPoint &) override {}
};

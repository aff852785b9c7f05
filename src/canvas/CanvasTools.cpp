/*
 * Implements the canvas's pointer tools. make() maps a tool id to an object, and the canvas then
 * calls press, any number of moves and release on it through its ToolHost. Each tool keeps only
 * its press point, and the shape tool also keeps a layer copy. Drawing tools change the host's
 * layer in place, the hand tool moves the view, and the clip tool edits the host's selection and
 * returns a picture at release.
 */
#include "CanvasTools.h"

#include "ViewGeometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

std::unique_ptr<CanvasTool> CanvasTool::make(int kind)
{
    switch (kind) {
    case Freehand:
        return std::make_unique<ShapeTool>(ShapeTool::Freehand);
    case Line:
        return std::make_unique<ShapeTool>(ShapeTool::Line);
    case Arrow:
        return std::make_unique<ShapeTool>(ShapeTool::Arrow);
    case Rectangle:
        return std::make_unique<ShapeTool>(ShapeTool::Rectangle);
    case Circle:
        return std::make_unique<ShapeTool>(ShapeTool::Circle);
    case Triangle:
        return std::make_unique<ShapeTool>(ShapeTool::Triangle);
    case Eraser:
        return std::make_unique<EraserTool>();
    case Clip:
        return std::make_unique<ClipTool>();
    case Text:
        return std::make_unique<TextTool>();
    default:
        // Hand and any unknown id both give the hand tool.
        return std::make_unique<HandTool>();
    }
}

void CanvasTool::press(ToolHost &, const QPoint &point)
{
    // Subclass presses call this first, so m_pressPoint is always set before a move.
    m_pressPoint = point;
}

QImage CanvasTool::release(ToolHost &)
{
    return QImage();
}

void HandTool::move(ToolHost &host, const QPoint &point)
{
    ViewGeometry &view = host.view();
    // The view moves against the drag: dragging 10 px right lowers offsetX by 10. Resetting the
    // press point makes each move apply only its own delta.
    view.setViewOffset(view.offsetX + m_pressPoint.x() - point.x(), view.offsetY + m_pressPoint.y() - point.y());
    m_pressPoint = point;
}

void ShapeTool::press(ToolHost &host, const QPoint &point)
{
    CanvasTool::press(host, point);
    // The copy lets each move redraw a shape from the layer as it was at the press.
    m_layerAtPress = host.layer().copy();
    host.layerDrawn(true);
}

// The rubber-band shapes start again from the layer as it was at the press,
// so only the shape of the latest pointer position remains.
void ShapeTool::move(ToolHost &host, const QPoint &point)
{
    QImage &layer = host.layer();
    if (layer.isNull())
        return;
    const QPoint a = host.toLayer(m_pressPoint);
    const QPoint b = host.toLayer(point);
    // Freehand skips the restore, so its segments accumulate.
    if (m_shape != Freehand)
        layer = m_layerAtPress;
    const StrokeStyle style = host.strokeStyle();
    QPainter painter(&layer);
    QPen pen(style.lineColor);
    // A width of 0 or less leaves the pen's default width.
    if (style.lineWidth > 0)
        pen.setWidth(style.lineWidth);
    painter.setPen(pen);
    if (style.fillShapes)
        painter.setBrush(QBrush(style.fillColor));
    const QPointF d = b - a;
    // n is d turned a quarter turn, with the same length.
    const QPointF n(-d.y(), d.x());
    // The box stops one pixel short of b: a press at (10,10) and a drag to (20,15) give
    // (10,10)-(19,14), normalised for drags up or left.
    const QRect box = QRect(a, QPoint(b.x() - 1, b.y() - 1)).normalized();
    switch (m_shape) {
    case Freehand:
        painter.drawLine(a, b);
        m_pressPoint = point;
        break;
    case Line:
        painter.drawLine(a, b);
        break;
    case Rectangle:
        painter.drawRect(box);
        break;
    case Circle:
        painter.drawEllipse(box);
        break;
    case Arrow: {
        // The shaft is 10% of the length wide and runs to 80% of it. The barbs reach 10% to either
        // side, and the tip is at b.
        const QPointF points[] = { a + 0.05 * n, a + 0.8 * d + 0.05 * n, a + 0.8 * d + 0.1 * n, QPointF(b),
                                   a + 0.8 * d - 0.1 * n, a + 0.8 * d - 0.05 * n, a - 0.05 * n };
        painter.drawPolygon(points, 7, Qt::OddEvenFill);
        break;
    }
    case Triangle: {
        // Rounded to the nearest integer, halves upward.
        const QPoint q(int(std::floor(n.x() / std::sqrt(3.0) + 0.5)), int(std::floor(n.y() / std::sqrt(3.0) + 0.5)));
        const QPoint points[] = { a, b + q, b - q };
        painter.drawPolygon(points, 3, Qt::OddEvenFill);
        break;
    }
    }
}

void EraserTool::press(ToolHost &host, const QPoint &point)
{
    CanvasTool::press(host, point);
    // The eraser adds no drawings, so the layer is marked drawn without them.
    host.layerDrawn(false);
}

void EraserTool::move(ToolHost &host, const QPoint &point)
{
    QImage &layer = host.layer();
    if (layer.isNull())
        return;
    const QPoint b = host.toLayer(point);
    // The square is clipped to the layer and set to zero, fully transparent, with 32-bit pixels
    // assumed. A width of 2 gives r = 5, an 11 × 11 square.
    const int r = 2 * host.strokeStyle().lineWidth + 1;
    const QRect square = QRect(QPoint(b.x() - r, b.y() - r), QPoint(b.x() + r, b.y() + r)).intersected(layer.rect());
    for (int y = square.top(); y <= square.bottom(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(layer.scanLine(y));
        std::fill(row + square.left(), row + square.left() + square.width(), 0u);
    }
}

void ClipTool::move(ToolHost &host, const QPoint &point)
{
    const ViewGeometry &view = host.view();
    // Both corners are inclusive and clamped to the frame, whatever direction the drag takes.
    host.selection() = QRect(QPoint(std::max(std::min(m_pressPoint.x(), point.x()), 0),
                                        std::max(std::min(m_pressPoint.y(), point.y()), 0)),
                                 QPoint(std::min(std::max(m_pressPoint.x(), point.x()), view.frameWidth - 1),
                                        std::min(std::max(m_pressPoint.y(), point.y()), view.frameHeight - 1)));
}

QImage ClipTool::release(ToolHost &host)
{
    QRect &selection = host.selection();
    QImage clipped;
    // A release with no move leaves the null selection and returns a null image.
    if (selection.left() <= selection.right() && selection.top() <= selection.bottom())
        clipped = host.copyOfShown(selection);
    // The selection is cleared after each release.
    selection = QRect(QPoint(0, 0), QPoint(-1, -1));
    return clipped;
}

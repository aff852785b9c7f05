/*
 * A frameless top-level widget that sizes itself to its background image and paints it at the
 * origin. A left press in the top strip starts a drag. On Wayland the window system moves the
 * window; elsewhere the press records an offset, and each move places the window so the pointer
 * keeps its spot on it until the left button is released.
 */
#include "FramelessWindow.h"

#include "SkinImage.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// The strip at the top of a window that drags it: y from 0 to 25, in widget pixels.
constexpr int kDragStripBottom = 25;

} // namespace

FramelessWindow::FramelessWindow(const QImage &background, bool toolWindow, QWidget *parent)
    : QWidget(parent)
{
    if (toolWindow)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    else
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setBackgroundImage(background);
}

void FramelessWindow::setBackgroundImage(const QImage &background)
{
    setMinimumSize(SkinImage::sizeOf(background));
    resize(SkinImage::sizeOf(background));
    setAttribute(Qt::WA_WState_WindowOpacitySet, true);
    // Lets transparent parts of the image show what lies behind the window.
    setAttribute(Qt::WA_TranslucentBackground, true);
    m_background = background;
}

bool FramelessWindow::windowSystemMovesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void FramelessWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);
}

void FramelessWindow::mousePressEvent(QMouseEvent *event)
{
    if (isMaximized() || isMinimized())
        return;
    // Presses at y 0 to 25 count, the top 26 pixels.
    if (event->button() != Qt::LeftButton || event->position().y() > kDragStripBottom)
        return;
    // m_dragging stays false here, so mouseMoveEvent does nothing during a system move.
    if (windowSystemMovesWindows() && windowHandle()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    // Example: pointer at (500, 310) and frame at (400, 300) give the offset (100, 10); a move to
    // (600, 400) then puts the frame at (500, 390).
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    m_dragging = true;
    event->accept();
}

void FramelessWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (isMaximized() || isMinimized() || !m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    move(event->globalPosition().toPoint() - m_dragOffset);
    event->accept();
}

void FramelessWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // At a release, buttons() no longer holds the released button, so the drag ends when the left
    // button goes up.
    if (!(event->buttons() & Qt::LeftButton))
        m_dragging = false;
    event->accept();
}

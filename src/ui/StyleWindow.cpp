/*
 * Draws a frameless window's chrome from seven skin images and a flat interior colour, places
 * three caption buttons, and resizes the window by its edges. resizeEvent stretches the four
 * middle pieces to the new size and moves the buttons before calling relayout; paintEvent only
 * draws those cached images. Pointer moves record which edge band the pointer is in. A left press
 * in a band either hands the resize to the window system or sets m_resizing, so that later moves
 * call resizeTo until the release. maximize keeps the normal size and position so it can return to
 * them.
 */
#include "StyleWindow.h"

#include "ImageButton.h"
#include "SkinImage.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

Q_LOGGING_CATEGORY(lcUi, "dazuzeru.ui")

namespace {

QImage framePiece(const char *name)
{
    return SkinImage::load(QStringLiteral(":/icons/Background_Sub/") + QLatin1String(name));
}

using SkinImage::sizeOf;
using SkinImage::stretched;

// Edge bands, in widget pixels: the left and top bands are 6 wide, the right
// and bottom bands 5.
int edgeOf(int position, int extent)
{
    // For an extent of 400, positions 0 to 5 give 0, positions 395 and up give 2 (395 + 5 >= 400),
    // and everything between gives 1. The near test runs first.
    if (position <= 5)
        return 0;
    if (position + 5 >= extent)
        return 2;
    return 1;
}

} // namespace

StyleWindow::StyleWindow(QWidget *parent)
    : FramelessWindow(QImage(), false, parent)
{
    // Tracking delivers moves with no button held, so trackEdges can set the resize cursor while
    // the pointer only hovers.
    setAttribute(Qt::WA_MouseTracking, true);

    m_topMiddle = framePiece("VIDEO_FRAME_TOP_MID.png");
    m_topRight = framePiece("VIDEO_FRAME_TOP_RIGHT.png");
    m_middleLeft = framePiece("VIDEO_FRAME_MID_LEFT.png");
    m_middleRight = framePiece("VIDEO_FRAME_MID_RIGHT.png");
    m_bottomLeft = framePiece("VIDEO_FRAME_BOT_LEFT.png");
    m_bottomMiddle = framePiece("VIDEO_FRAME_BOT_MID.png");
    m_bottomRight = framePiece("VIDEO_FRAME_BOT_RIGHT.png");
    const QImage centre = framePiece("VIDEO_FRAME_MID_MID.png");
    // The interior is filled with the centre piece's top-left pixel instead of drawing the image,
    // or with black when that piece is null.
    m_centreColor = centre.isNull() ? QColor(Qt::black) : centre.pixelColor(0, 0);

    // The buttons start at the origin; resizeEvent places them from the right edge.
    m_minimizeButton = new ImageButton(QStringLiteral("WINDOWS_MIN"), this, QPoint(0, 0));
    m_maximizeButton = new ImageButton(QStringLiteral("WINDOWS_MAX"), this, QPoint(0, 0));
    m_closeButton = new ImageButton(QStringLiteral("WINDOWS_CLOSE"), this, QPoint(0, 0));
    m_minimizeButton->setAccessibleName(tr("Minimize"));
    m_maximizeButton->setAccessibleName(tr("Maximize"));
    m_closeButton->setAccessibleName(tr("Close"));
    m_minimizeButton->setObjectName(QStringLiteral("minimizeButton"));
    m_maximizeButton->setObjectName(QStringLiteral("maximizeButton"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(m_minimizeButton, &ImageButton::clicked, this, &StyleWindow::minimize);
    connect(m_maximizeButton, &ImageButton::clicked, this, &StyleWindow::maximize);
    connect(m_closeButton, &ImageButton::clicked, this, &StyleWindow::close);
}

void StyleWindow::minimize()
{
    // The XOR flips only the minimised flag and keeps the other state bits, so a second call
    // restores the window.
    setWindowState(windowState() ^ Qt::WindowMinimized);
}

void StyleWindow::maximize()
{
    qCDebug(lcUi) << "maximize()";
    // Restored, the window goes back where it stood before it was maximised.
    if (!(windowState() & Qt::WindowMaximized))
        m_normalPosition = pos();
    // The first maximise lets the window system pick the maximised size and records it together
    // with the normal size. Every later toggle resizes explicitly to one of these stored sizes.
    if (!m_maximizedOnce) {
        m_normalSize = size();
        setWindowState(windowState() ^ Qt::WindowMaximized);
        m_maximizedSize = size();
        m_maximizedOnce = true;
        return;
    }
    setWindowState(windowState() ^ Qt::WindowMaximized);
    // The state after the toggle picks the target: maximised goes to the stored maximised size at
    // the origin, and restored goes to the normal size at the position saved above.
    if (windowState() & Qt::WindowMaximized) {
        resize(m_maximizedSize);
        move(0, 0);
        showMaximized();
    } else {
        resize(m_normalSize);
        move(m_normalPosition);
    }
}

void StyleWindow::showEvent(QShowEvent *event)
{
    // A low-priority update request is posted, so it is handled after the events already queued
    // for the show.
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    FramelessWindow::showEvent(event);
}

void StyleWindow::resizeEvent(QResizeEvent *event)
{
    const int w = width();
    const int h = height();
    const QSize topRight = sizeOf(m_topRight);
    const QSize bottomLeft = sizeOf(m_bottomLeft);
    const QSize bottomRight = sizeOf(m_bottomRight);
    // The top middle spans the width minus the top-right corner; for example, 800 minus a 40-wide
    // corner gives 760. The middle-left column runs from the top down to the bottom-left corner,
    // so it covers the top-left corner. The right column fits between the two right corners.
    m_topMiddleStretched = stretched(m_topMiddle, w - topRight.width(), sizeOf(m_topMiddle).height());
    m_bottomMiddleStretched = stretched(m_bottomMiddle, w - bottomLeft.width() - bottomRight.width(),
                                        sizeOf(m_bottomMiddle).height());
    m_middleLeftStretched = stretched(m_middleLeft, sizeOf(m_middleLeft).width(), h - bottomLeft.height());
    m_middleRightStretched = stretched(m_middleRight, sizeOf(m_middleRight).width(),
                                       h - topRight.height() - bottomRight.height());

    // The buttons keep fixed offsets from the right edge: on an 800-wide window they stand at x
    // 721, 741 and 762.
    m_minimizeButton->move(w - 79, 4);
    m_maximizeButton->move(w - 59, 4);
    m_closeButton->move(w - 38, 4);

    // The base handling runs before relayout, so the derived layout sees the chrome already in
    // place.
    FramelessWindow::resizeEvent(event);
    relayout();
}

void StyleWindow::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    const QSize topMiddle = sizeOf(m_topMiddleStretched);
    const QSize topRight = sizeOf(m_topRight);
    const QSize middleLeft = sizeOf(m_middleLeftStretched);
    const QSize middleRight = sizeOf(m_middleRightStretched);
    const QSize bottomLeft = sizeOf(m_bottomLeft);
    const QSize bottomMiddle = sizeOf(m_bottomMiddleStretched);
    QPainter painter(this);
    // The left column is drawn from 0,0 over the left end of the top strip. The right pieces end
    // up flush with the right edge because their offsets add up to the stretched sizes.
    painter.drawImage(0, 0, m_topMiddleStretched);
    painter.drawImage(topMiddle.width(), 0, m_topRight);
    painter.drawImage(0, 0, m_middleLeftStretched);
    painter.drawImage(w - middleRight.width(), topRight.height(), m_middleRightStretched);
    painter.drawImage(0, middleLeft.height(), m_bottomLeft);
    painter.drawImage(bottomLeft.width(), middleLeft.height(), m_bottomMiddleStretched);
    painter.drawImage(bottomLeft.width() + bottomMiddle.width(), topRight.height() + middleRight.height(),
                      m_bottomRight);
    // The fill covers only the space inside the side columns and between the top and bottom
    // strips.
    painter.fillRect(middleLeft.width(), topMiddle.height(), w - middleLeft.width() - middleRight.width(),
                     h - topMiddle.height() - bottomMiddle.height(), m_centreColor);
}

void StyleWindow::trackEdges(const QPoint &position)
{
    m_edgeX = edgeOf(position.x(), width());
    m_edgeY = edgeOf(position.y(), height());
    if ((m_edgeX == 0 && m_edgeY == 0) || (m_edgeX == 2 && m_edgeY == 2))
        setCursor(Qt::SizeFDiagCursor);
    else if ((m_edgeX == 0 && m_edgeY == 2) || (m_edgeX == 2 && m_edgeY == 0))
        setCursor(Qt::SizeBDiagCursor);
    else if (m_edgeX != 1)
        setCursor(Qt::SizeHorCursor);
    else if (m_edgeY != 1)
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void StyleWindow::mousePressEvent(QMouseEvent *event)
{
    // Only a left press inside an edge band starts a resize; every other press goes to the base
    // class.
    if ((m_edgeX != 1 || m_edgeY != 1) && event->button() == Qt::LeftButton) {
        // The whole drag is handed to the window system with edges taken from the bands. For
        // example, m_edgeX 2 and m_edgeY 0 give the right and top edges.
        if (windowSystemMovesWindows() && windowHandle()) {
            Qt::Edges edges;
            if (m_edgeX == 0)
                edges |= Qt::LeftEdge;
            else if (m_edgeX == 2)
                edges |= Qt::RightEdge;
            if (m_edgeY == 0)
                edges |= Qt::TopEdge;
            else if (m_edgeY == 2)
                edges |= Qt::BottomEdge;
            windowHandle()->startSystemResize(edges);
            return;
        }
        // Otherwise the resize is done here: later moves call resizeTo until the release.
        m_resizing = true;
        return;
    }
    FramelessWindow::mousePressEvent(event);
}

void StyleWindow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    // During a manual resize, moves do not update the bands, so the edge chosen at the press stays
    // fixed for the whole drag.
    if (m_resizing) {
        resizeTo(position);
        return;
    }
    trackEdges(position);
    FramelessWindow::mouseMoveEvent(event);
}

// position: the pointer in widget pixels.
void StyleWindow::resizeTo(const QPoint &position)
{
    // A left or top edge shifts the origin by the pointer's offset and shrinks by the same amount,
    // clamped at the minimum size. With width 600 and minimum 300, pointer x -50 gives x0 -50 and
    // w 650, while pointer x 400 gives d 300 and w 300. A right or bottom edge sets the size to
    // the pointer coordinate, capped at the maximum.
    int x0 = x();
    int y0 = y();
    int w = width();
    int h = height();
    if (m_edgeX == 0) {
        const int d = qMin(position.x(), w - minimumWidth());
        x0 += d;
        w -= d;
    } else if (m_edgeX == 2) {
        w = qMin(position.x(), maximumWidth());
    }
    if (m_edgeY == 0) {
        const int d = qMin(position.y(), h - minimumHeight());
        y0 += d;
        h -= d;
    } else if (m_edgeY == 2) {
        h = qMin(position.y(), maximumHeight());
    }
    move(x0, y0);
    resize(w, h);
    // A resized window is no longer maximised.
    setWindowState(windowState() & Qt::WindowActive);
}

void StyleWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is cleared before the move handler runs, so the final position updates the bands
    // and the cursor instead of resizing again.
    if (m_resizing) {
        m_resizing = false;
        mouseMoveEvent(event);
        return;
    }
    FramelessWindow::mouseReleaseEvent(event);
}

void StyleWindow::leaveEvent(QEvent *event)
{
    // trackEdges runs only on moves inside the window, so leaving it must reset the cursor here.
    setCursor(Qt::ArrowCursor);
    FramelessWindow::leaveEvent(event);
}

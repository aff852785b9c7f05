/*
 * A strip button painted by hand: a black face, the thumbnail centred once setThumbnail has run,
 * and a 2-pixel border whose colour follows the pressed, checked and hover states. Enter and leave
 * events keep the hover flag and repaint.
 */
#include "ThumbnailButton.h"

#include <QPainter>

ThumbnailButton::ThumbnailButton(QWidget *parent)
    : QPushButton(parent)
{
    setFlat(true);
    // Checkable so that the strip's exclusive button group can keep one button checked.
    setCheckable(true);
}

void ThumbnailButton::setThumbnail(const QImage &thumbnail)
{
    m_thumbnail = thumbnail;
    // Set even for an empty thumbnail, so isLoaded is true once loading has finished for this
    // button.
    m_loaded = true;
    update();
}

void ThumbnailButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_loaded)
        painter.drawImage((width() - m_thumbnail.width()) / 2, (height() - m_thumbnail.height()) / 2, m_thumbnail);
    const QColor border = isDown() || isChecked() ? QColor(Qt::red) : m_hover ? QColor(Qt::white) : QColor(Qt::gray);
    painter.setPen(QPen(border, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The 2-pixel pen is centred on a rectangle inset by one pixel, so the stroke lies within the
    // widget's edge.
    painter.drawRect(QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2)));
}

void ThumbnailButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QPushButton::enterEvent(event);
}

void ThumbnailButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QPushButton::leaveEvent(event);
}

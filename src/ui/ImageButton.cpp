#include "ImageButton.h"

#include "SkinImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kHoldMilliseconds = 500;

} // namespace

ImageButton::ImageButton(const QString &name, QWidget *parent, const QPoint &position)
    : QPushButton(parent)
{
    init(name, position);
}

ImageButton::ImageButton(const QString &name, const QString &toolTip, const QPoint &position)
    : QPushButton(nullptr)
{
    init(name, position);
    setToolTip(toolTip);
    // The picture says nothing to a screen reader: the tool tip names it.
    setAccessibleName(toolTip);
}

void ImageButton::init(const QString &name, const QPoint &position)
{
    setFlat(true);
    m_holdTimer = new QTimer(this);
    m_holdTimer->setSingleShot(true);
    m_holdTimer->setInterval(kHoldMilliseconds);
    connect(m_holdTimer, &QTimer::timeout, this, &ImageButton::hold);
    setImage(name);
    move(position);
}

void ImageButton::setImage(const QString &name)
{
    m_imageName = name;
    m_normalImage = SkinImage::load(SkinImage::normalPath(name));
    m_pressedImage = SkinImage::load(SkinImage::clickPath(name));
    if (m_pressedImage.isNull())
        m_pressedImage = m_normalImage;
    m_hoverImage = SkinImage::load(SkinImage::overPath(name));
    if (m_hoverImage.isNull())
        m_hoverImage = m_normalImage;
    setFixedSize(m_normalImage.size());
    update();
}

void ImageButton::setTextColor(const QColor &color)
{
    m_labelColor = color;
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (isDown() || isChecked())
        painter.drawImage(0, 0, m_pressedImage);
    else if (m_hovered)
        painter.drawImage(0, 0, m_hoverImage);
    else
        painter.drawImage(0, 0, m_normalImage);

    const QString label = text();
    if (label.isEmpty())
        return;
    const QFontMetrics metrics(font());
    const int x = (width() - metrics.horizontalAdvance(label)) / 2;
    const int y = (height() + metrics.height()) / 2 - 3;
    painter.setFont(font());
    painter.setPen(m_labelColor.isValid() ? m_labelColor : palette().color(QPalette::ButtonText));
    painter.drawText(x, y, label);
}

void ImageButton::mousePressEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && !m_holdTimer->isActive())
        m_holdTimer->start();
    QPushButton::mousePressEvent(event);
}

void ImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        m_holdTimer->stop();
    QPushButton::mouseReleaseEvent(event);
}

void ImageButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    setCursor(Qt::ArrowCursor);
    update();
    QPushButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

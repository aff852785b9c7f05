#include "ToolWindow.h"

#include "ImageButton.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

ToolWindow::ToolWindow(const QImage &background, QWidget *anchor, QWidget *parent, const QString &title)
    : FramelessWindow(background, true, parent)
    , m_anchor(anchor)
{
    m_closeButton = new ImageButton(QStringLiteral("POPUP_CLOSE"), this, QPoint(0, 0));
    m_closeButton->setAccessibleName(tr("Close"));
    connect(m_closeButton, &ImageButton::clicked, this, &ToolWindow::close);
    if (parent)
        parent->installEventFilter(this);
    place();
    // The window system and assistive technology know the window by its title.
    setWindowTitle(title);
    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setStyleSheet(QStringLiteral("font-family: Arial; font-size: 14px; color: white;"));
    m_titleLabel->move(8, 2);
}

void ToolWindow::setBackground(const QImage &background)
{
    setBackgroundImage(background);
    place();
}

void ToolWindow::place()
{
    if (!m_anchor)
        return;
    QScreen *screen = m_anchor->screen() ? m_anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QPoint p = m_anchor->mapToGlobal(QPoint(m_anchor->width() + 3, 0));
    // Compared with the available width and height, not with the available
    // rectangle's right and bottom edges.
    if (p.x() + width() > available.width())
        p.setX(available.width() - width());
    if (p.y() + height() > available.height())
        p.setY(available.height() - height());
    move(p);
}

bool ToolWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Placed at once, and again once the main window has laid itself out: a
    // maximised window moves its buttons only after the event that told of it.
    if (watched == parent()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize
            || event->type() == QEvent::WindowStateChange)) {
        place();
        QMetaObject::invokeMethod(this, &ToolWindow::place, Qt::QueuedConnection);
    }
    return FramelessWindow::eventFilter(watched, event);
}

void ToolWindow::resizeEvent(QResizeEvent *event)
{
    if (m_closeButton)
        m_closeButton->move(width() - 18, 4);
    FramelessWindow::resizeEvent(event);
}

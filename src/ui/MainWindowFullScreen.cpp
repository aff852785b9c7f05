// Full screen: the view fills the screen the window is on. The mode bar and
// the side panel come back while the pointer rests at the top or the left
// edge, and go again a few seconds after it has left them; leaving full
// screen gives the window back its place, its size and its state.

#include "ImageButton.h"
#include "MainWindow.h"
#include "Panel.h"
#include "ToolWindow.h"

#include <QCursor>
#include <QScreen>
#include <QStackedWidget>

namespace {

// How close to the screen's edge the pointer calls the chrome back, in pixels.
constexpr int kEdge = 3;

} // namespace

void MainWindow::setChromeHideDelay(int milliseconds)
{
    m_chromeHideTimer.setInterval(milliseconds);
}

void MainWindow::setFullScreenView(bool on)
{
    if (on == m_fullScreen)
        return;
    closeToolWindow();
    if (on) {
        m_stateBeforeFullScreen = windowState() & ~Qt::WindowFullScreen;
        m_geometryBeforeFullScreen = geometry();
        m_fullScreen = true;
        hideChrome();
        // The screen the window is on; where no window manager makes a
        // full-screen window as large as its screen, the window does.
        const QRect screenArea = screen()->geometry();
        showFullScreen();
        setGeometry(screenArea);
        m_pointerWatch.start();
        m_stack->setFocus();
    } else {
        hideRevealedChrome();
        m_fullScreen = false;
        m_pointerWatch.stop();
        showChrome();
        setWindowState(m_stateBeforeFullScreen);
        if (!(m_stateBeforeFullScreen & Qt::WindowMaximized))
            setGeometry(m_geometryBeforeFullScreen);
        show();
    }
    relayout();
}

void MainWindow::hideChrome()
{
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child == m_stack || child->isWindow() || !child->isVisibleTo(this) || m_chromeHidden.contains(child))
            continue;
        m_chromeHidden.append(child);
        // What the pointer has called back stays until its time is up.
        if (!m_revealed.contains(child))
            child->hide();
    }
}

void MainWindow::showChrome()
{
    for (const QPointer<QWidget> &child : std::as_const(m_chromeHidden))
        if (child)
            child->show();
    m_chromeHidden.clear();
}

QList<QWidget *> MainWindow::modeBar() const
{
    return { m_liveButton, m_filmButton, m_photoButton, m_whiteboardButton };
}

void MainWindow::watchPointer()
{
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    if (!rect().contains(pointer))
        return;
    auto reveal = [this](const QList<QWidget *> &widgets) {
        for (QWidget *widget : widgets) {
            if (!m_revealed.contains(widget))
                m_revealed.append(widget);
            widget->show();
            widget->raise();
        }
        m_chromeHideTimer.start();
    };
    if (pointer.y() < kEdge)
        reveal(modeBar());
    if (pointer.x() < kEdge)
        reveal({ m_sidePanel });
    // The chrome stays while the pointer is on it or on a pop-up of its own.
    bool onChrome = m_toolWindow && m_toolWindow->isVisible()
            && m_toolWindow->frameGeometry().contains(QCursor::pos());
    for (const QWidget *widget : std::as_const(m_revealed))
        onChrome = onChrome || widget->geometry().contains(pointer);
    if (onChrome)
        m_chromeHideTimer.start();
}

void MainWindow::hideRevealedChrome()
{
    m_chromeHideTimer.stop();
    const QList<QWidget *> revealed = std::exchange(m_revealed, {});
    for (QWidget *widget : revealed) {
        if (widget->isAncestorOf(focusWidget()) || widget->hasFocus())
            m_stack->setFocus();
        widget->hide();
    }
    closeToolWindow();
}

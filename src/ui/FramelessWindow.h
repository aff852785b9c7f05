#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

// A top-level window without a system frame that paints one background image
// and is dragged by its top 26 pixels. Base of the main window's chrome and of
// every pop-up.
class FramelessWindow : public QWidget
{
    Q_OBJECT

public:
    // toolWindow false: a frameless window that the task bar can minimise;
    // true: a frameless tool window.
    FramelessWindow(const QImage &background, bool toolWindow, QWidget *parent = nullptr);

    // Sizes the window (and its minimum size) to the image; a null image gives 0 x 0.
    void setBackgroundImage(const QImage &background);

    bool isDragging() const { return m_dragging; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // Window systems such as Wayland ignore moves made by the client: there the
    // window system moves and resizes the window itself.
    static bool windowSystemMovesWindows();

private:
    QImage m_background;
    QPoint m_dragOffset; // global pointer position minus the frame's top-left at the start of a drag
    bool m_dragging = false;
};

#pragma once

#include "FramelessWindow.h"

#include <QColor>
#include <QImage>
#include <QSize>

class ImageButton;

// The main window's chrome: a frame of seven image pieces around a filled
// interior, minimise / maximise / close buttons, and resizing by any edge or
// corner. The derived window lays out its own contents in relayout().
class StyleWindow : public FramelessWindow
{
    Q_OBJECT

public:
    explicit StyleWindow(QWidget *parent = nullptr);

    // Which edge the pointer is near on each axis: 0 left (top), 1 neither,
    // 2 right (bottom). Updated by pointer moves.
    int edgeX() const { return m_edgeX; }
    int edgeY() const { return m_edgeY; }
    bool isResizing() const { return m_resizing; }

public Q_SLOTS:
    void minimize();
    void maximize();

protected:
    // Called at the end of every resize, after the chrome is laid out.
    virtual void relayout() = 0;

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void trackEdges(const QPoint &position);
    void resizeTo(const QPoint &position);

    ImageButton *m_minimizeButton;
    ImageButton *m_maximizeButton;
    ImageButton *m_closeButton;
    int m_edgeX = 1;
    int m_edgeY = 1;
    bool m_resizing = false;
    QSize m_maximizedSize;
    QSize m_normalSize;
    QPoint m_normalPosition; // where the window stood before it was last maximised
    bool m_maximizedOnce = false;

    QImage m_topMiddle;
    QImage m_topRight;
    QImage m_middleLeft;
    QImage m_middleRight;
    QImage m_bottomLeft;
    QImage m_bottomMiddle;
    QImage m_bottomRight;
    // The four middle pieces stretched to the current size.
    QImage m_topMiddleStretched;
    QImage m_bottomMiddleStretched;
    QImage m_middleLeftStretched;
    QImage m_middleRightStretched;
    QColor m_centreColor;
};

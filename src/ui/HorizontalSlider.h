#pragma once

#include <QImage>
#include <QWidget>

// A position bar with a draggable handle (the film position, the thumbnail
// strip's scroll bar). The usable track runs from x = 6 to width - 6.
class HorizontalSlider : public QWidget
{
    Q_OBJECT

public:
    HorizontalSlider(const QImage &handle, QWidget *parent = nullptr);

    void setRange(int minimum, int maximum);
    void setHandleWidth(int width);
    // Stores and repaints; emits nothing.
    void setValue(int value);
    // A value chosen by the user other than with the pointer (assistive
    // technology): stored within the range, emitted and repainted.
    void choose(int value);

    int value() const { return m_value; }
    // The handle is held with the pointer (between press and release).
    bool isDragged() const { return m_dragged; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int handleWidth() const { return m_handleWidth; }

    // x of the handle's left edge, in widget pixels, for the current value.
    int handlePosition() const;
    // The value that a pointer at x (widget pixels) selects.
    int valueAt(int x) const;

Q_SIGNALS:
    // On every press, move with a button held, and release inside the bar
    // (isDragged() is false again for the release).
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void pointerAt(int x);

    QImage m_background;
    QImage m_handle;
    int m_handleWidth = 96;
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 100;
    bool m_dragged = false;
};

#pragma once

#include <QList>
#include <QObject>

class CanvasState;
class ImageCanvas;

// The canvas the window shows, which the side panel and the pickers act on.
// It changes with the mode; the changes of that canvas's state are passed on,
// so that whoever follows the current canvas needs neither the main window
// nor to reconnect at each mode switch.
class CurrentCanvas : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    ImageCanvas *canvas() const { return m_canvas; }
    CanvasState &state() const;
    // Emits switched() when it is another canvas.
    void setCanvas(ImageCanvas *canvas);

Q_SIGNALS:
    void switched();
    void toolChanged(int tool);
    void effectChanged(int effect);
    void maskChanged(int mask);
    void frozenChanged(bool frozen);
    void strokeStyleChanged();

private:
    ImageCanvas *m_canvas = nullptr;
    QList<QMetaObject::Connection> m_connections;
};

/*
 * Holds the canvas the window shows and forwards five signals of its CanvasState as its own, so
 * listeners connect once here. setCanvas swaps the forwarded connections and emits switched.
 */
#include "CurrentCanvas.h"

#include "CanvasState.h"
#include "ImageCanvas.h"

CanvasState &CurrentCanvas::state() const
{
    // Requires setCanvas to have been given a canvas: the pointer is used as it stands.
    return m_canvas->state();
}

void CurrentCanvas::setCanvas(ImageCanvas *canvas)
{
    if (canvas == m_canvas)
        return;
    // Dropping the old connections stops the previous canvas's state from being forwarded.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_canvas = canvas;
    // A null canvas leaves nothing connected, yet switched is still emitted.
    if (canvas) {
        const CanvasState *state = &canvas->state();
        m_connections = { connect(state, &CanvasState::toolChanged, this, &CurrentCanvas::toolChanged),
                          connect(state, &CanvasState::effectChanged, this, &CurrentCanvas::effectChanged),
                          connect(state, &CanvasState::maskChanged, this, &CurrentCanvas::maskChanged),
                          connect(state, &CanvasState::frozenChanged, this, &CurrentCanvas::frozenChanged),
                          connect(state, &CanvasState::strokeStyleChanged, this,
                                  &CurrentCanvas::strokeStyleChanged) };
    }
    Q_EMIT switched();
}

/*
 * Two checkable buttons toggle left-right mirroring and up-down flipping of the current canvas. A
 * click applies the button's new checked state and emits reflected with the axis and that state.
 * showState sets both checks from the canvas after construction and on every switch, and leaves
 * both unchecked when there is no canvas.
 */
#include "MirrorToolWindow.h"

#include "CurrentCanvas.h"
#include "ImageButton.h"
#include "ImageCanvas.h"
#include "SkinImage.h"

MirrorToolWindow::MirrorToolWindow(ImageButton *anchor, CurrentCanvas &current, QWidget *parent)
    : ToolWindow(SkinImage::load(QStringLiteral(":/icons/Background/POP_BK_TOOL.png")), anchor, parent,
                 tr("Mirror and Flip"))
    , m_current(current)
{
    m_mirrorButton = new ImageButton(QStringLiteral("ICON_MIRROR_SUB"), this, QPoint(4, 18));
    m_mirrorButton->setObjectName(QStringLiteral("mirrorButton"));
    m_mirrorButton->setAccessibleName(tr("Mirror"));
    m_mirrorButton->setToolTip(tr("Mirror"));
    m_flipButton = new ImageButton(QStringLiteral("ICON_FLIP_SUB"), this, QPoint(64, 18));
    m_flipButton->setObjectName(QStringLiteral("flipButton"));
    m_flipButton->setAccessibleName(tr("Flip"));
    m_flipButton->setToolTip(tr("Flip"));
    for (ImageButton *button : { m_mirrorButton, m_flipButton }) {
        button->setCheckable(true);
        // One lambda serves both buttons; the captured leftRight tells them apart.
        const bool leftRight = button == m_mirrorButton;
        connect(button, &ImageButton::clicked, this, [this, leftRight](bool on) {
            ImageCanvas *canvas = m_current.canvas();
            // With no canvas a click applies and emits nothing, but the button keeps its toggled
            // check until showState runs again.
            if (!canvas)
                return;
            if (leftRight)
                canvas->setMirrored(on);
            else
                canvas->setFlipped(on);
            Q_EMIT reflected(leftRight, on);
        });
    }
    showState();
    connect(&current, &CurrentCanvas::switched, this, &MirrorToolWindow::showState);
}

void MirrorToolWindow::showState()
{
    const ImageCanvas *canvas = m_current.canvas();
    m_mirrorButton->setChecked(canvas && canvas->isMirrored());
    m_flipButton->setChecked(canvas && canvas->isFlipped());
}

/*
 * Puts one button per mask id into a row picker, skipping the first id, named from the mask keys.
 * The four translated labels pair with the ids by position. showState checks the current mask, and
 * chosen sets the clicked one.
 */
#include "MaskToolWindow.h"

#include "CanvasState.h"
#include "CurrentCanvas.h"
#include "Effects.h"

MaskToolWindow::MaskToolWindow(ImageButton *anchor, CurrentCanvas &current, QWidget *parent)
    : RowPickerToolWindow(anchor, current, parent, tr("Effect"))
{
    // No mask (id 0) has no button.
    const QList<int> ids = Effects::maskIds().mid(1);
    QStringList names;
    for (int id : ids)
        names.append(QStringLiteral("ICON_MASK_SUB_%1").arg(Effects::maskKey(id)));
    addButtons(names, ids,
               { tr("Circle spotlight"), tr("Rectangle spotlight"), tr("Curtain from the left"),
                 tr("Curtain from the top") });
    showState();
    connect(&current, &CurrentCanvas::switched, this, &MaskToolWindow::showState);
    connect(&current, &CurrentCanvas::maskChanged, this, &MaskToolWindow::showState);
}

void MaskToolWindow::showState()
{
    showChoice(current().state().mask());
}

void MaskToolWindow::chosen(int position)
{
    // Positions count from the first button, so position 0 is the mask at index 1 of maskIds.
    current().state().setMask(ids().at(position));
}

#include "MaskToolWindow.h"

#include "Effects.h"
#include "ImageButton.h"
#include "ImageCanvas.h"
#include "MainWindow.h"
#include "OSDProcessor.h"

MaskToolWindow::MaskToolWindow(ImageButton *anchor, MainWindow *mainWindow)
    : RowPickerToolWindow(anchor, mainWindow, tr("Effect"))
{
    // No mask (id 0) has no button.
    const QList<int> ids = Effects::maskIds().mid(1);
    QStringList names;
    for (int id : ids)
        names.append(QStringLiteral("ICON_MASK_SUB_%1").arg(Effects::maskKey(id)));
    addButtons(names, ids,
               { tr("Circle spotlight"), tr("Rectangle spotlight"), tr("Curtain from the left"),
                 tr("Curtain from the top") });
    modeChanged();
    connect(mainWindow, &MainWindow::modeChanged, this, &MaskToolWindow::modeChanged);
}

void MaskToolWindow::modeChanged()
{
    showChoice(mainWindow()->currentCanvas()->mask);
}

void MaskToolWindow::chosen(int position)
{
    ImageCanvas *canvas = mainWindow()->currentCanvas();
    const int id = ids().at(position);
    canvas->mask = id;
    anchorButton()->setChecked(true);
    anchorButton()->setImage(QStringLiteral("ICON_MASK_%1").arg(Effects::maskKey(id)));
    mainWindow()->osdOf(canvas)->showMask();
}

#include "EffectToolWindow.h"

#include "Effects.h"
#include "ImageButton.h"
#include "ImageCanvas.h"
#include "MainWindow.h"
#include "OSDProcessor.h"

#include <QCoreApplication>

EffectToolWindow::EffectToolWindow(ImageButton *anchor, MainWindow *mainWindow)
    : RowPickerToolWindow(anchor, mainWindow, tr("Color Effect"))
{
    QStringList names;
    QStringList labels;
    for (int id : Effects::effectIds()) {
        names.append(QStringLiteral("ICON_EFFECT_SUB_%1").arg(Effects::effectKey(id)));
        // The names the on-screen display shows.
        labels.append(QCoreApplication::translate("OSDProcessor", Effects::effectName(id)));
    }
    addButtons(names, Effects::effectIds(), labels);
    modeChanged();
    connect(mainWindow, &MainWindow::modeChanged, this, &EffectToolWindow::modeChanged);
}

void EffectToolWindow::modeChanged()
{
    showChoice(mainWindow()->currentCanvas()->effect);
}

void EffectToolWindow::chosen(int position)
{
    ImageCanvas *canvas = mainWindow()->currentCanvas();
    const int id = ids().at(position);
    canvas->effect = id;
    anchorButton()->setImage(QStringLiteral("ICON_EFFECT_%1").arg(Effects::effectKey(id)));
    mainWindow()->osdOf(canvas)->showEffect();
}

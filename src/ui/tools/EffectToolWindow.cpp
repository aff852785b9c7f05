/*
 * Puts one button per effect id into a row picker, named from the effect's key and labelled with
 * its translated name. showState checks the current canvas's effect after construction and on
 * every switch or effect change, and chosen writes the clicked one back.
 */
#include "EffectToolWindow.h"

#include "CanvasState.h"
#include "CurrentCanvas.h"
#include "Effects.h"

#include <QCoreApplication>

EffectToolWindow::EffectToolWindow(ImageButton *anchor, CurrentCanvas &current, QWidget *parent)
    : RowPickerToolWindow(anchor, current, parent, tr("Color Effect"))
{
    QStringList names;
    QStringList labels;
    for (int id : Effects::effectIds()) {
        names.append(QStringLiteral("ICON_EFFECT_SUB_%1").arg(Effects::effectKey(id)));
        // The names the on-screen display shows.
        labels.append(QCoreApplication::translate("OSDProcessor", Effects::effectName(id)));
    }
    addButtons(names, Effects::effectIds(), labels);
    showState();
    connect(&current, &CurrentCanvas::switched, this, &EffectToolWindow::showState);
    connect(&current, &CurrentCanvas::effectChanged, this, &EffectToolWindow::showState);
}

void EffectToolWindow::showState()
{
    showChoice(current().state().effect());
}

void EffectToolWindow::chosen(int position)
{
    // ids() maps the button's position in the row to the effect id given to addButtons.
    current().state().setEffect(ids().at(position));
}

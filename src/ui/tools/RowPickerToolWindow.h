#pragma once

#include "ToolWindow.h"

#include <QButtonGroup>
#include <QList>

class CurrentCanvas;
class ImageButton;

// A picker of one row of four image buttons, each standing for an id (an
// effect or a mask): the common part of the effect and the mask pickers.
// The choice lives in the canvas's state, not in the picker: the buttons
// follow the current canvas, and the side panel follows the choice.
class RowPickerToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    // anchor: the side-panel button that shows the chosen item.
    // parent: the main window.
    RowPickerToolWindow(ImageButton *anchor, CurrentCanvas &current, QWidget *parent, const QString &title);

protected:
    // Adds the buttons: names[i] is the image of the button of ids[i].
    void addButtons(const QStringList &names, const QList<int> &ids, const QStringList &labels);
    // Checks every button whose id is id; a button of another id stays
    // checked unless the exclusive group unchecks it.
    void showChoice(int id);
    // The click of the button at position.
    virtual void chosen(int position) = 0;

    CurrentCanvas &current() const { return m_current; }
    const QList<int> &ids() const { return m_ids; }
    const QList<ImageButton *> &buttons() const { return m_buttons; }

private:
    CurrentCanvas &m_current;
    QList<int> m_ids;
    QList<ImageButton *> m_buttons;
    QButtonGroup m_group;
};

#pragma once

#include "ToolWindow.h"

#include <QButtonGroup>
#include <QList>

class ImageButton;
class MainWindow;

// A picker of one row of four image buttons, each standing for an id (an
// effect or a mask): the common part of the effect and the mask pickers.
// The choice lives in the canvas, not in the picker.
class RowPickerToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    // anchor: the side-panel button that shows the chosen item.
    RowPickerToolWindow(ImageButton *anchor, MainWindow *mainWindow, const QString &title);

protected:
    // Adds the buttons: names[i] is the image of the button of ids[i].
    void addButtons(const QStringList &names, const QList<int> &ids, const QStringList &labels);
    // Checks every button whose id is id; a button of another id stays
    // checked unless the exclusive group unchecks it.
    void showChoice(int id);
    // The click of the button at position.
    virtual void chosen(int position) = 0;

    ImageButton *anchorButton() const { return m_anchorButton; }
    MainWindow *mainWindow() const { return m_mainWindow; }
    const QList<int> &ids() const { return m_ids; }
    const QList<ImageButton *> &buttons() const { return m_buttons; }

private:
    ImageButton *m_anchorButton;
    MainWindow *m_mainWindow;
    QList<int> m_ids;
    QList<ImageButton *> m_buttons;
    QButtonGroup m_group;
};

#pragma once

#include "ToolWindow.h"

#include <QButtonGroup>

#include <array>

class CurrentCanvas;

// The whiteboard's page colour: a click starts a new blank page of that
// colour on the current canvas. Opening the picker starts a white page. The
// canvas does not remember a page colour, so WHITE shows checked after opening
// and after every mode switch.
class FillBackgroundToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    // An empty caption leaves the colour row out.
    // parent: the main window.
    FillBackgroundToolWindow(QWidget *anchor, CurrentCanvas &current, QWidget *parent, const QString &title,
                             const QString &caption);

private Q_SLOTS:
    void switched();
    void colorChanged(int index);

private:
    CurrentCanvas &m_current;
    bool m_hasColorRow;
    std::array<ImageButton *, 4> m_colorButtons{};
    QButtonGroup m_colorGroup;
};

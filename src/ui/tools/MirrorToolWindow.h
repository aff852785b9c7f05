#pragma once

#include "ToolWindow.h"

class CurrentCanvas;
class ImageButton;

// Mirrors the current canvas's picture left to right and flips it top to
// bottom: two toggles that follow the current canvas. Opened by holding the
// Rotate button.
class MirrorToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    MirrorToolWindow(ImageButton *anchor, CurrentCanvas &current, QWidget *parent);

Q_SIGNALS:
    // A toggle was pressed: leftRight for the mirror, else the flip.
    void reflected(bool leftRight, bool on);

private Q_SLOTS:
    void showState();

private:
    CurrentCanvas &m_current;
    ImageButton *m_mirrorButton;
    ImageButton *m_flipButton;
};

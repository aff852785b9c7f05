#pragma once

#include "RowPickerToolWindow.h"

// Chooses the colour effect of the current canvas: colour, black and white,
// negative, mosaic. The Effect button of the side panel shows the choice.
class EffectToolWindow : public RowPickerToolWindow
{
    Q_OBJECT

public:
    EffectToolWindow(ImageButton *anchor, CurrentCanvas &current, QWidget *parent);

private Q_SLOTS:
    void showState();

private:
    void chosen(int position) override;
};

#pragma once

#include "RowPickerToolWindow.h"

// Chooses the mask of the current canvas: circular or rectangular spotlight,
// left or top curtain. Choosing one also switches the Mask button on.
class MaskToolWindow : public RowPickerToolWindow
{
    Q_OBJECT

public:
    MaskToolWindow(ImageButton *anchor, CurrentCanvas &current, QWidget *parent);

private Q_SLOTS:
    void showState();

private:
    void chosen(int position) override;
};

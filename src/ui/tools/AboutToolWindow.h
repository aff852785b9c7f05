#pragma once

#include "ToolWindow.h"

// The product's welcome line, version, rights line and contact lines.
class AboutToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    // parent: the main window.
    AboutToolWindow(const QImage &background, QWidget *anchor, QWidget *parent);

private Q_SLOTS:
    void AboutOk();
};

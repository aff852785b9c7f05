#pragma once

#include "ToolWindow.h"

class MainWindow;

// The product's welcome line, version, rights line and contact lines.
class AboutToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    AboutToolWindow(const QImage &background, QWidget *anchor, MainWindow *mainWindow);

private Q_SLOTS:
    void AboutOk();
};

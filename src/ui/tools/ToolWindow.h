#pragma once

#include "FramelessWindow.h"

class ImageButton;
class QLabel;

// The base of every pop-up: a frameless tool window with a title and a close
// button that sits beside the side-panel button it was opened from (its
// anchor), and follows the main window when that moves or is resized. The
// close button only hides the window; the main window deletes it.
class ToolWindow : public FramelessWindow
{
    Q_OBJECT

public:
    // parent: the main window, watched for moves and resizes.
    ToolWindow(const QImage &background, QWidget *anchor, QWidget *parent, const QString &title);

    QWidget *anchor() const { return m_anchor; }

    // Puts the window 3 pixels right of its anchor, level with the anchor's
    // top, pushed back inside the available screen width and height.
    void place();

protected:
    // Sets the background (which sizes the window) and places the window anew
    // for its new size.
    void setBackground(const QImage &background);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_anchor;
    ImageButton *m_closeButton = nullptr;
    QLabel *m_titleLabel = nullptr;
};

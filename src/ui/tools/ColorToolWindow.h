#pragma once

#include "ToolWindow.h"

#include <QButtonGroup>

#include <array>

class CurrentCanvas;

// The style picker of the shape tools and the eraser: a row of line widths,
// and optionally a row of line colours and a row of fill colours (with NONE,
// no filling). A click writes the value into the current canvas's state; the
// checked buttons follow that style and the current canvas.
class ColorToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    // An empty caption leaves its row out; the fill row comes only with the
    // line-colour row.
    // parent: the main window.
    ColorToolWindow(QWidget *anchor, CurrentCanvas &current, QWidget *parent, const QString &title,
                    const QString &widthCaption,
                    const QString &lineColorCaption, const QString &fillColorCaption);

    bool hasLineColorRow() const { return m_hasLineColorRow; }
    bool hasFillColorRow() const { return m_hasFillColorRow; }

private Q_SLOTS:
    void showState();
    void lineWidthChanged(int index);
    void colorChanged(int index);
    // index 4 is NONE.
    void fillColorChanged(int index);

private:
    CurrentCanvas &m_current;
    bool m_hasLineColorRow;
    bool m_hasFillColorRow;
    std::array<ImageButton *, 4> m_widthButtons{};
    std::array<ImageButton *, 4> m_lineColorButtons{};
    std::array<ImageButton *, 5> m_fillColorButtons{};
    QButtonGroup m_widthGroup;
    QButtonGroup m_lineColorGroup;
    QButtonGroup m_fillColorGroup;
};

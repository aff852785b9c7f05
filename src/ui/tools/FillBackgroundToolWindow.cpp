/*
 * Offers up to four page colours; a click fills the current canvas's background with that colour.
 * Nothing reads a colour back from the canvas, so switched just checks the first button. The
 * constructor also fills the canvas with the first colour.
 */
#include "FillBackgroundToolWindow.h"

#include "CurrentCanvas.h"
#include "ImageButton.h"
#include "ImageCanvas.h"
#include "SkinImage.h"
#include "StyleTables.h"

#include <QLabel>

FillBackgroundToolWindow::FillBackgroundToolWindow(QWidget *anchor, CurrentCanvas &current, QWidget *parent,
                                                   const QString &title, const QString &caption)
    : ToolWindow(QImage(), anchor, parent, title)
    , m_current(current)
    , m_hasColorRow(!caption.isEmpty())
{
    setBackground(SkinImage::load(QStringLiteral(":/icons/Background/POP_BK_COLOR_1LINE")));
    setStyleSheet(QStringLiteral("font-family: Arial; font-size: 15px; color: white;"));
    if (m_hasColorRow) {
        (new QLabel(caption, this))->move(8, 22);
        for (int i = 0; i < 4; ++i) {
            auto *button = new ImageButton(
                    QStringLiteral("ICON_FILL_COLOR_%1").arg(QLatin1String(StyleTables::kBackgroundColorNames[i])),
                    this, QPoint(130 + i * 33, 20));
            button->setCheckable(true);
            button->setAccessibleName(StyleTables::accessibleName(caption, StyleTables::kBackgroundColorLabels[size_t(i)]));
            m_colorGroup.addButton(button, i);
            m_colorButtons[i] = button;
        }
        connect(&m_colorGroup, &QButtonGroup::idClicked, this, &FillBackgroundToolWindow::colorChanged);
    }
    switched();
    connect(&current, &CurrentCanvas::switched, this, &FillBackgroundToolWindow::switched);
    // canvas() is used here and in colorChanged without a null check, so a canvas must be current
    // whenever either runs.
    current.canvas()->fillBackground(StyleTables::kBackgroundColors[0]);
}

void FillBackgroundToolWindow::switched()
{
    if (m_hasColorRow)
        m_colorButtons[0]->setChecked(true);
}

void FillBackgroundToolWindow::colorChanged(int index)
{
    m_current.canvas()->fillBackground(StyleTables::kBackgroundColors[index]);
}

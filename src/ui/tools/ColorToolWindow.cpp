/*
 * Builds up to three rows of checkable image buttons, each row in its own QButtonGroup whose id is
 * the index into a StyleTables table. A click goes through idClicked to a handler that writes the
 * value into the current canvas's state. showState reads the stroke style back and checks the
 * matching buttons; it runs after construction, on every canvas switch and on every style change,
 * so the checks follow the state rather than the clicks. The number of rows chooses the background
 * image.
 */
#include "ColorToolWindow.h"

#include "CanvasState.h"
#include "CurrentCanvas.h"
#include "ImageButton.h"
#include "SkinImage.h"
#include "StyleTables.h"

#include <QLabel>

namespace {

// x of the first button of a row and the step to the next, window pixels.
constexpr int kRowX = 152;
// With kRowX 152, the fourth button of a row stands at 152 + 3 * 33 = 251.
constexpr int kStep = 33;

// The last index whose entry equals value, or 0 when none does.
template<typename Table, typename Value>
int lastMatch(const Table &table, const Value &value)
{
    // When several entries are equal the later index wins, and no match leaves 0, so the first
    // button shows.
    int found = 0;
    for (int i = 0; i < int(table.size()); ++i)
        if (table[i] == value)
            found = i;
    return found;
}

ImageButton *rowButton(const QString &name, QWidget *parent, const QPoint &position, QButtonGroup &group, int id)
{
    auto *button = new ImageButton(name, parent, position);
    // QButtonGroup is exclusive by default, so checking one button unchecks the rest of its row.
    // The id passed here is the value idClicked hands to the handlers.
    button->setCheckable(true);
    group.addButton(button, id);
    return button;
}

} // namespace

// m_hasFillColorRow needs both captions, so a fill caption without a line-colour caption gives a
// single row.
ColorToolWindow::ColorToolWindow(QWidget *anchor, CurrentCanvas &current, QWidget *parent, const QString &title,
                                 const QString &widthCaption, const QString &lineColorCaption,
                                 const QString &fillColorCaption)
    : ToolWindow(QImage(), anchor, parent, title)
    , m_current(current)
    , m_hasLineColorRow(!lineColorCaption.isEmpty())
    , m_hasFillColorRow(!lineColorCaption.isEmpty() && !fillColorCaption.isEmpty())
{
    // The background has one, two or three lines to match the rows shown.
    const char *background = m_hasFillColorRow ? ":/icons/Background/POP_BK_COLOR_3LINE"
            : m_hasLineColorRow                ? ":/icons/Background/POP_BK_COLOR_2LINE"
                                               : ":/icons/Background/POP_BK_COLOR_1LINE";
    setBackground(SkinImage::load(QLatin1String(background)));
    setStyleSheet(QStringLiteral("font-family: Arial; font-size: 15px; color: white;"));

    (new QLabel(widthCaption, this))->move(8, 22);
    for (int i = 0; i < 4; ++i) {
        // Widths are numbered 1 to 4 in the icon names. The accessible name adds the actual width
        // from kLineWidths.
        m_widthButtons[i] = rowButton(QStringLiteral("ICON_LINE_WIDTH_%1").arg(i + 1), this,
                                      QPoint(kRowX + i * kStep, 20), m_widthGroup, i);
        m_widthButtons[i]->setAccessibleName(widthCaption + QStringLiteral(": ")
                                             + QString::number(StyleTables::kLineWidths[size_t(i)]));
    }
    connect(&m_widthGroup, &QButtonGroup::idClicked, this, &ColorToolWindow::lineWidthChanged);

    if (m_hasLineColorRow) {
        (new QLabel(lineColorCaption, this))->move(8, 45);
        for (int i = 0; i < 4; ++i) {
            m_lineColorButtons[i] = rowButton(
                    QStringLiteral("ICON_LINE_COLOR_%1").arg(QLatin1String(StyleTables::kLineColorNames[i])), this,
                    QPoint(kRowX + i * kStep, 43), m_lineColorGroup, i);
            m_lineColorButtons[i]->setAccessibleName(
                    StyleTables::accessibleName(lineColorCaption, StyleTables::kLineColorLabels[size_t(i)]));
        }
        connect(&m_lineColorGroup, &QButtonGroup::idClicked, this, &ColorToolWindow::colorChanged);
    }

    if (m_hasFillColorRow) {
        (new QLabel(fillColorCaption, this))->move(8, 68);
        for (int i = 0; i < 5; ++i) {
            // NONE stands left of the colours.
            const QPoint position = i < 4 ? QPoint(kRowX + i * kStep, 67) : QPoint(119, 67);
            // Indices 0 to 4 read kLineColorNames and kLineColorLabels, so both tables carry a
            // fifth entry that names NONE.
            m_fillColorButtons[i] = rowButton(
                    QStringLiteral("ICON_FILL_COLOR_%1").arg(QLatin1String(StyleTables::kLineColorNames[i])), this,
                    position, m_fillColorGroup, i);
            m_fillColorButtons[i]->setAccessibleName(
                    StyleTables::accessibleName(fillColorCaption, StyleTables::kLineColorLabels[size_t(i)]));
        }
        connect(&m_fillColorGroup, &QButtonGroup::idClicked, this, &ColorToolWindow::fillColorChanged);
    }

    showState();
    // Both signals rerun showState, so a change made elsewhere, or a different canvas, moves the
    // checks.
    connect(&current, &CurrentCanvas::switched, this, &ColorToolWindow::showState);
    connect(&current, &CurrentCanvas::strokeStyleChanged, this, &ColorToolWindow::showState);
}

void ColorToolWindow::showState()
{
    const StrokeStyle &style = m_current.state().strokeStyle();
    // The canvas starts with a width no button offers: the first one shows checked.
    m_widthButtons[lastMatch(StyleTables::kLineWidths, style.lineWidth)]->setChecked(true);
    if (m_hasLineColorRow)
        m_lineColorButtons[lastMatch(StyleTables::kLineColors, style.lineColor)]->setChecked(true);
    if (m_hasFillColorRow) {
        // A style with filling off checks NONE at index 4. Otherwise it checks the fill colour's
        // index among the four colours.
        const int index = style.fillShapes ? lastMatch(StyleTables::kLineColors, style.fillColor) : 4;
        m_fillColorButtons[index]->setChecked(true);
    }
}

void ColorToolWindow::lineWidthChanged(int index)
{
    // index is the group id, 0 to 3, from the width row.
    m_current.state().setLineWidth(StyleTables::kLineWidths[index]);
}

void ColorToolWindow::colorChanged(int index)
{
    m_current.state().setLineColor(StyleTables::kLineColors[index]);
}

void ColorToolWindow::fillColorChanged(int index)
{
    // NONE keeps the fill colour for the next time a colour is chosen.
    StrokeStyle style = m_current.state().strokeStyle();
    // Indices 0 to 3 turn filling on with that colour, and 4 turns it off. The whole style is
    // written back in one setStrokeStyle call.
    style.fillShapes = index < 4;
    if (style.fillShapes)
        style.fillColor = StyleTables::kLineColors[index];
    m_current.state().setStrokeStyle(style);
}

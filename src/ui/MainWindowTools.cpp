// The drawing tools of the side panel and the pop-ups opened from it.

#include "MainWindow.h"

#include "AboutToolWindow.h"
#include "ColorToolWindow.h"
#include "Effects.h"
#include "EffectToolWindow.h"
#include "FillBackgroundToolWindow.h"
#include "ImageButton.h"
#include "ImageCanvas.h"
#include "MaskToolWindow.h"
#include "SettingsToolWindow.h"
#include "TextToolWindow.h"

#include <QCoreApplication>

namespace {

// Picker titles are shared texts, translated outside any window's context.
QString pickerTitle(const char *title)
{
    // Looks the title up in the "QObject" context, the same context the callers' QT_TRANSLATE_NOOP
    // marks put it under.
    return QCoreApplication::translate("QObject", title);
}

} // namespace

// Handles a plain click on a drawing tool: it sets the canvas tool and closes any open pop-up
// except one anchored to this same button.
void MainWindow::selectTool(int tool, ImageButton *button)
{
    m_currentCanvas->setTool(tool);
    // The pop-up of this very button stays: a hold ends in a click.
    if (m_toolWindow && m_toolWindow->anchor() != button)
        closeToolWindow();
}

// Handles a long press: it selects the tool and opens its colour pop-up. Callers pass an empty
// caption where the tool has no such setting: line and freehand get no fill caption, and the
// eraser gets neither colour caption.
void MainWindow::openColorPicker(int tool, ImageButton *button, const QString &title, const QString &widthCaption,
                                 const QString &lineColorCaption, const QString &fillColorCaption)
{
    m_currentCanvas->setTool(tool);
    // A release outside the button sends no click: check it here, so the
    // panel shows the tool in use.
    button->setChecked(true);
    // Any pop-up already open, this button's own included, is closed before a fresh one is
    // created.
    closeToolWindow();
    openToolWindow(new ColorToolWindow(button, m_current, this, title, widthCaption, lineColorCaption, fillColorCaption));
}

void MainWindow::line()
{
    selectTool(ImageCanvas::Line, m_lineButton);
}

void MainWindow::lineHold()
{
    openColorPicker(ImageCanvas::Line, m_lineButton, pickerTitle(QT_TRANSLATE_NOOP("QObject", "Line")), m_lineWidthLabel, m_lineColorLabel,
                    QString());
}

void MainWindow::rectangle()
{
    selectTool(ImageCanvas::Rectangle, m_rectangleButton);
}

void MainWindow::rectangleHold()
{
    openColorPicker(ImageCanvas::Rectangle, m_rectangleButton, pickerTitle(QT_TRANSLATE_NOOP("QObject", "Rectangle")), m_lineWidthLabel,
                    m_lineColorLabel, m_fillColorLabel);
}

void MainWindow::freehand()
{
    selectTool(ImageCanvas::Freehand, m_freehandButton);
}

void MainWindow::freehandHold()
{
    openColorPicker(ImageCanvas::Freehand, m_freehandButton, pickerTitle(QT_TRANSLATE_NOOP("QObject", "Freehand")), m_lineWidthLabel,
                    m_lineColorLabel, QString());
}

void MainWindow::circle()
{
    selectTool(ImageCanvas::Circle, m_circleButton);
}

void MainWindow::circleHold()
{
    openColorPicker(ImageCanvas::Circle, m_circleButton, pickerTitle(QT_TRANSLATE_NOOP("QObject", "Circle")), m_lineWidthLabel, m_lineColorLabel,
                    m_fillColorLabel);
}

void MainWindow::arrow()
{
    selectTool(ImageCanvas::Arrow, m_arrowButton);
}

void MainWindow::arrowHold()
{
    openColorPicker(ImageCanvas::Arrow, m_arrowButton, pickerTitle(QT_TRANSLATE_NOOP("QObject", "Arrow")), m_lineWidthLabel, m_lineColorLabel,
                    m_fillColorLabel);
}

void MainWindow::triangle()
{
    selectTool(ImageCanvas::Triangle, m_triangleButton);
}

void MainWindow::triangleHold()
{
    openColorPicker(ImageCanvas::Triangle, m_triangleButton, pickerTitle(QT_TRANSLATE_NOOP("QObject", "Triangle")), m_lineWidthLabel,
                    m_lineColorLabel, m_fillColorLabel);
}

void MainWindow::erase()
{
    selectTool(ImageCanvas::Eraser, m_eraseButton);
}

void MainWindow::eraseHold()
{
    // The eraser's pop-up gets the plain width caption rather than the line width caption.
    openColorPicker(ImageCanvas::Eraser, m_eraseButton, pickerTitle(QT_TRANSLATE_NOOP("QObject", "Eraser")), m_widthLabel, QString(), QString());
}

void MainWindow::eraseAll()
{
    closeToolWindow();
    m_currentCanvas->eraseAll();
}

void MainWindow::text()
{
    selectTool(ImageCanvas::Text, m_textButton);
}

void MainWindow::textHold()
{
    m_currentCanvas->setTool(ImageCanvas::Text);
    m_textButton->setChecked(true);
    closeToolWindow();
    // Follows the same steps as openColorPicker, but opens the text tool's own pop-up.
    openToolWindow(new TextToolWindow(m_textButton, m_current, this));
}

// Unlike the drawing tools, clip and hand close every pop-up, including one anchored to their own
// button.
void MainWindow::clip()
{
    closeToolWindow();
    m_currentCanvas->setTool(ImageCanvas::Clip);
}

// Only closes a pop-up that belongs to another button; it sets no canvas tool.
void MainWindow::fillBackground()
{
    if (m_toolWindow && m_toolWindow->anchor() != m_fillButton)
        closeToolWindow();
}

void MainWindow::fillBackgroundHold()
{
    closeToolWindow();
    openToolWindow(new FillBackgroundToolWindow(m_fillButton, m_current, this, tr("Background Color"), m_fillColorLabel));
}

void MainWindow::hand()
{
    closeToolWindow();
    m_currentCanvas->setTool(ImageCanvas::Hand);
}

// Checking the button restores the mask saved when it was last unchecked. Unchecking saves the
// current mask into m_lastMask before setting NoMask; the save must come first, or the mask would
// be lost.
void MainWindow::mask()
{
    if (m_toolWindow && m_toolWindow->anchor() != m_maskButton)
        closeToolWindow();
    CanvasState &state = m_currentCanvas->state();
    if (m_maskButton->isChecked()) {
        state.setMask(m_lastMask);
    } else {
        m_lastMask = state.mask();
        state.setMask(Effects::NoMask);
    }
}

void MainWindow::maskHold()
{
    closeToolWindow();
    openToolWindow(new MaskToolWindow(m_maskButton, m_current, this));
}

void MainWindow::effectHold()
{
    closeToolWindow();
    openToolWindow(new EffectToolWindow(m_effectButton, m_current, this));
}

void MainWindow::settings()
{
    closeToolWindow();
    auto *window = new SettingsToolWindow(m_settingsButton, m_liveSource, this);
    // The signal is connected before the pop-up opens, so recordingMustEnd reaches endRecording
    // while the pop-up is shown.
    connect(window, &SettingsToolWindow::recordingMustEnd, this, &MainWindow::endRecording);
    openToolWindow(window);
}

void MainWindow::About()
{
    closeToolWindow();
    // The about pop-up is anchored to the logo button, which F1 also presses.
    openToolWindow(new AboutToolWindow(m_aboutImage, m_logoButton, this));
}

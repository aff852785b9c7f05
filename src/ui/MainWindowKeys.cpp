// The keys of the main window: each presses the button it stands for, so
// that a key does exactly what the button does, and only while the button
// may be pressed.

#include "FilmSource.h"
#include "ImageButton.h"
#include "ImageCanvas.h"
#include "MainWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// How far the keys move a film back and forward.
constexpr int kFilmStepSeconds = 5;

// A text is being typed: the keys are the text's.
bool typingText()
{
    const QWidget *focus = QApplication::focusWidget();
    return qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QTextEdit *>(focus)
            || qobject_cast<const QPlainTextEdit *>(focus) || qobject_cast<const QAbstractSpinBox *>(focus);
}

bool isZoomIn(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal;
}

} // namespace

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (typingText()) {
        StyleWindow::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    // Any key lifts the black screen, and does nothing else.
    if (m_currentCanvas->hasCurtain()) {
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta
            && !event->isAutoRepeat())
            m_currentCanvas->setCurtain(false);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    auto press = [](ImageButton *button) {
        if (button && button->isEnabled())
            button->click();
    };
    auto barButton = [this](const char *name) { return findChild<ImageButton *>(QLatin1String(name)); };

    // Zoom: a press is one step; a key held down stands for a button held
    // down (the camera's zoom moves until it is let go), its repeats are not
    // presses of their own.
    if ((isZoomIn(event) || key == Qt::Key_Minus) && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        ImageButton *button = isZoomIn(event) ? m_zoomInButton : m_zoomOutButton;
        if (!event->isAutoRepeat() && button->isEnabled()) {
            if (isZoomIn(event))
                zoomInStart();
            else
                zoomOutStart();
        }
        return;
    }
    if (event->isAutoRepeat() && key != Qt::Key_PageUp && key != Qt::Key_PageDown && key != Qt::Key_Left
        && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) {
        return;
    }

    if (modifiers == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_S:
            press(m_snapshotButton);
            return;
        case Qt::Key_R:
            press(m_recordButton);
            return;
        case Qt::Key_1:
            press(m_liveButton);
            return;
        case Qt::Key_2:
            press(m_filmButton);
            return;
        case Qt::Key_3:
            press(m_photoButton);
            return;
        case Qt::Key_4:
            press(m_whiteboardButton);
            return;
        default:
            break;
        }
    } else if (modifiers == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Space:
            press(m_freezeButton);
            return;
        case Qt::Key_0:
            press(m_zoomResetButton);
            return;
        case Qt::Key_R:
            press(m_rotateButton);
            return;
        case Qt::Key_F1:
            press(m_logoButton);
            return;
        case Qt::Key_F11:
            setFullScreenView(!m_fullScreen);
            return;
        case Qt::Key_Escape:
            if (m_fullScreen) {
                setFullScreenView(false);
                return;
            }
            break;
        case Qt::Key_B:
        case Qt::Key_Period:
            // A presenter remote's black screen.
            m_currentCanvas->setCurtain(true);
            return;
        case Qt::Key_PageUp:
        case Qt::Key_Left:
        case Qt::Key_Up:
            if (m_mode == Photograph)
                press(barButton("photoPreviousButton"));
            else if (m_mode == Film)
                m_filmSource->step(-kFilmStepSeconds);
            return;
        case Qt::Key_PageDown:
        case Qt::Key_Right:
        case Qt::Key_Down:
            if (m_mode == Photograph)
                press(barButton("photoNextButton"));
            else if (m_mode == Film)
                m_filmSource->step(kFilmStepSeconds);
            return;
        case Qt::Key_F5:
            if (m_mode == Photograph)
                press(m_slideshowButton);
            return;
        default:
            break;
        }
    }
    StyleWindow::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!typingText() && !event->isAutoRepeat() && (isZoomIn(event) || event->key() == Qt::Key_Minus)
        && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        if (isZoomIn(event))
            zoomInStop();
        else
            zoomOutStop();
        return;
    }
    StyleWindow::keyReleaseEvent(event);
}

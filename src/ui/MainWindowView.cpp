// Camera and view commands: zoom, focus, brightness, rotation and mirror,
// freeze.
// Over the live picture the zoom buttons drive the camera's own zoom for as
// long as they are held; over the other views, and over a camera without an
// optical zoom, each press is one step of the canvas's digital zoom.

#include "MainWindow.h"

#include "ImageButton.h"
#include "ImageCanvas.h"
#include "LiveSource.h"
#include "MirrorToolWindow.h"
#include "OSDProcessor.h"

bool MainWindow::cameraZooms() const
{
    return m_currentCanvas == m_liveCanvas && m_liveSource->hasOpticalZoom();
}

void MainWindow::zoomInStart()
{
    closeToolWindow();
    if (cameraZooms()) {
        m_liveSource->zoomInStart();
        osdOf(m_currentCanvas)->startCameraZoom();
    } else {
        m_currentCanvas->zoomIn();
        osdOf(m_currentCanvas)->showZoomIn();
    }
}

void MainWindow::zoomInStop()
{
    closeToolWindow();
    if (cameraZooms()) {
        m_liveSource->zoomInStop();
        osdOf(m_currentCanvas)->stopCameraZoom();
    }
}

void MainWindow::zoomOutStart()
{
    closeToolWindow();
    if (cameraZooms()) {
        m_liveSource->zoomOutStart();
        osdOf(m_currentCanvas)->startCameraZoom();
    } else {
        m_currentCanvas->zoomOut();
        osdOf(m_currentCanvas)->showZoomOut();
    }
}

void MainWindow::zoomOutStop()
{
    closeToolWindow();
    if (cameraZooms()) {
        m_liveSource->zoomOutStop();
        osdOf(m_currentCanvas)->stopCameraZoom();
    }
}

void MainWindow::zoomReset()
{
    closeToolWindow();
    if (cameraZooms())
        m_liveSource->zoomReset();
    else
        m_currentCanvas->zoomReset();
    osdOf(m_currentCanvas)->showZoomIn();
}

void MainWindow::autoFocus()
{
    closeToolWindow();
    m_liveSource->autoFocus();
    osdOf(m_currentCanvas)->showAutoFocus();
}

void MainWindow::brightnessDown()
{
    closeToolWindow();
    m_liveSource->brightnessDown();
    osdOf(m_currentCanvas)->showBrightness();
}

void MainWindow::brightnessUp()
{
    closeToolWindow();
    m_liveSource->brightnessUp();
    osdOf(m_currentCanvas)->showBrightness();
}

void MainWindow::rotate()
{
    closeToolWindow();
    m_currentCanvas->rotate();
    osdOf(m_currentCanvas)->showRotation();
}

void MainWindow::rotateRev()
{
    closeToolWindow();
    m_currentCanvas->rotateRev();
    osdOf(m_currentCanvas)->showRotation();
}

void MainWindow::rotateHold()
{
    closeToolWindow();
    auto *window = new MirrorToolWindow(m_rotateButton, m_current, this);
    connect(window, &MirrorToolWindow::reflected, this, [this](bool leftRight, bool on) {
        osdOf(m_currentCanvas)->showReflection(leftRight, on);
    });
    openToolWindow(window);
}

// No button reaches this: the layout has no macro button (and the camera no
// macro register), so the macro state is always off.
void MainWindow::macro()
{
    closeToolWindow();
    m_liveSource->setMacro(false);
    osdOf(m_currentCanvas)->setMacro(false);
}

void MainWindow::freeze()
{
    closeToolWindow();
    m_currentCanvas->state().setFrozen(m_freezeButton->isChecked());
}

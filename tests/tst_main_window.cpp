// The main window's layout, modes, side panel, drawing tools and style pop-ups,
// driven with the mouse on the real buttons.

#include "MainWindowHarness.h"

#include "ColorToolWindow.h"
#include "Effects.h"
#include "EffectToolWindow.h"
#include "FillBackgroundToolWindow.h"
#include "ImageCanvas.h"
#include "MaskToolWindow.h"
#include "Panel.h"
#include "TextToolWindow.h"
#include "ThumbnailWidget.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>

#include <memory>

using namespace Harness;

namespace {

// The side-panel buttons that may be shown, in panel order.
const char *const kPanelButtons[] = { "lineButton",      "rectangleButton",      "freehandButton",     "circleButton",
                                      "arrowButton",     "triangleButton",       "eraseButton",        "textButton",
                                      "eraseAllButton",  "clipButton",           "handButton",         "fillButton",
                                      "maskButton",      "effectButton",         "zoomOutButton",      "zoomInButton",
                                      "zoomResetButton", "autoFocusButton",      "brightnessDownButton",
                                      "brightnessUpButton", "rotateButton",      "freezeButton",       "recordButton",
                                      "snapshotButton",  "settingsButton",       "printButton" };

// The order must follow the mode values, because switchTo uses the mode number as an index here:
// Live picks liveButton and Whiteboard picks whiteboardButton.
const char *const kModeButtons[] = { "liveButton", "filmButton", "photoButton", "whiteboardButton" };

// The picker's buttons showing an image, in creation order.
QList<ImageButton *> pickerButtons(QWidget *picker, const QString &prefix)
{
    // Matches by image-name prefix, not object name, so one call can gather a whole row of a
    // picker, such as every line-colour entry; it returns an empty list when no image starts with
    // the prefix.
    QList<ImageButton *> found;
    for (ImageButton *button : picker->findChildren<ImageButton *>())
        if (button->imageName().startsWith(prefix))
            found.append(button);
    return found;
}

// Narrows by prefix first, then needs an exact image name, so a prefix of another image does not
// match it; the result is nullptr when no button shows that image, and callers here dereference it
// at once.
ImageButton *pickerButton(QWidget *picker, const QString &image)
{
    const QList<ImageButton *> found = pickerButtons(picker, image);
    for (ImageButton *button : found)
        if (button->imageName() == image)
            return button;
    return nullptr;
}

} // namespace

// Each test slot gets a freshly built, shown main window from init() and loses it in cleanup(), so
// no tool, mode or pop-up carries over between slots.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Handed to start() once for the whole run; it must outlive every window the slots create.
    QTemporaryDir m_home;
    // Created before the window and destroyed after it, so it stays alive for the window's whole
    // life.
    std::unique_ptr<AnsweringDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;

    // Valid only between init() and cleanup(); outside them m_window is empty.
    MainWindow &window() { return *m_window; }
    // The view is the canvas's parent widget, and geometry() is relative to that widget's own
    // parent; every view rectangle in these tests compares against this.
    QRect viewGeometry() { return m_window->currentCanvas()->parentWidget()->geometry(); }
    // Clicks the real mode button rather than setting the mode, so the same path a user takes,
    // including any pop-up closing, runs.
    void switchTo(int mode) { click(button(m_window.get(), kModeButtons[mode])); }

private Q_SLOTS:
    // Runs once before every slot.
    void initTestCase() { start(m_home); }

    void init()
    {
        m_dialogs = std::make_unique<AnsweringDialogs>();
        // The window is built after the dialogs object, and placed at the origin, so global
        // positions computed from mapToGlobal are the same in every test.
        m_window = std::make_unique<MainWindow>();
        m_window->move(0, 0);
        m_window->show();
        // Layout and geometry checks only hold after the window is really shown; the slot fails
        // here if it never becomes exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The window is torn down before the dialogs, the reverse of the order in init().
        m_window.reset();
        m_dialogs.reset();
    }

    // A screen reader's action on a button does what a click does: toggling
    // a checkable one (a mode, freeze) as well as pressing a plain one.
    void accessibleActionsClick_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("action");
        // Checkable buttons expose the toggle action, plain ones the press action, as the role
        // check in the test below expects.
        QTest::newRow("mode") << "filmButton" << QAccessibleActionInterface::toggleAction();
        QTest::newRow("freeze") << "freezeButton" << QAccessibleActionInterface::toggleAction();
        QTest::newRow("rotate") << "rotateButton" << QAccessibleActionInterface::pressAction();
    }

    void accessibleActionsClick()
    {
        QFETCH(QString, name);
        QFETCH(QString, action);
        // Buttons are found by object name, which button() takes as a C string.
        ImageButton *target = button(&window(), name.toLatin1().constData());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(target);
        QVERIFY(accessible && accessible->actionInterface());
        QVERIFY(accessible->actionInterface()->actionNames().contains(action));
        // A checkable button must present itself as a check box, so the screen reader reports its
        // checked state.
        QCOMPARE(accessible->role(), target->isCheckable() ? QAccessible::CheckBox : QAccessible::Button);
        // Taken before the action, because switching to Film changes currentCanvas, and the freeze
        // and rotate checks must look at the live canvas.
        ImageCanvas *live = window().currentCanvas();
        // The effect may arrive later, so each branch below waits with a QTRY macro instead of
        // checking once.
        accessible->actionInterface()->doAction(action);
        if (name == QLatin1String("filmButton"))
            QTRY_COMPARE(window().mode(), int(MainWindow::Film));
        else if (name == QLatin1String("freezeButton"))
            QTRY_VERIFY(live->state().isFrozen());
        else
            QTRY_COMPARE(live->rotation(), 1);
        // The accessible checked state must agree with the widget's after the action, for
        // checkable and plain buttons alike.
        QCOMPARE(bool(accessible->state().checked), target->isChecked());
    }

    // The first window: side panel open, the live view right of it, the
    // record box centred under the view.
    void firstWindow()
    {
        // 938 is the 800-pixel minimum width plus the panel's 138 pixels; sidePanelToggles and
        // minimumSize rely on this split.
        QCOMPARE(window().size(), QSize(938, 768));
        QCOMPARE(window().mode(), int(MainWindow::Live));
        // The view starts at x 174, which is 138 pixels right of where it sits with the panel
        // closed.
        QCOMPARE(viewGeometry(), QRect(174, 25, 745, 668));
        QVERIFY(window().findChild<Panel *>()->isVisible());
        QCOMPARE(window().findChild<Panel *>()->geometry().topLeft(), QPoint(40, 30));
        // The panel is exactly as tall as the view.
        QCOMPARE(window().findChild<Panel *>()->height(), 668);
        QCOMPARE(button(&window(), "sideButton")->imageName(), QStringLiteral("BUTTON_SIDE_CLOSE"));
        QCOMPARE(button(&window(), "liveButton")->pos(), QPoint(178, 5));
        QCOMPARE(button(&window(), "whiteboardButton")->pos(), QPoint(499, 5));
        QVERIFY(button(&window(), "liveButton")->isChecked());
        // Centred in the window width right of the panel: 138 + (938 - 138 - 60) / 2 = 508; the
        // same rule gives 439 at the minimum size and 370 with the panel closed.
        QCOMPARE(find<QWidget>(&window(), "recordBox")->geometry(), QRect(508, 708, 60, 37));
        QVERIFY(find<QWidget>(&window(), "recordBox")->isVisible());
        QVERIFY(!find<QWidget>(&window(), "filmBar")->isVisible());
        QVERIFY(!find<QWidget>(&window(), "photoBar")->isVisible());
        QVERIFY(button(&window(), "freehandButton")->isChecked());
        QCOMPARE(window().currentCanvas()->tool(), int(ImageCanvas::Freehand));
        QCOMPARE(window().windowTitle(), QStringLiteral("Dazuzeru Vovuva"));
        QVERIFY(!window().windowIcon().isNull());
    }

    // Closing the side panel gives its width back with the right edge kept;
    // opening it again takes the width back.
    void sidePanelToggles()
    {
        // The right edge is recorded so that both toggles can be checked to grow and shrink the
        // window on its left side.
        const int right = window().geometry().right();
        click(button(&window(), "sideButton"));
        QVERIFY(!window().isSidePanelOpen());
        // 938 - 138 = 800: only the panel's width goes, the view keeps its 745 pixels.
        QCOMPARE(window().size(), QSize(800, 768));
        QCOMPARE(window().geometry().right(), right);
        // Both the view and the mode buttons move left by 138 (174 to 36, 178 to 40).
        QCOMPARE(viewGeometry(), QRect(36, 25, 745, 668));
        QVERIFY(!window().findChild<Panel *>()->isVisible());
        QCOMPARE(button(&window(), "sideButton")->imageName(), QStringLiteral("BUTTON_SIDE_OPEN"));
        QCOMPARE(button(&window(), "liveButton")->pos(), QPoint(40, 5));
        // (800 - 60) / 2 = 370: with no panel the box is centred in the whole width.
        QCOMPARE(find<QWidget>(&window(), "recordBox")->pos(), QPoint(370, 708));

        click(button(&window(), "sideButton"));
        QCOMPARE(window().size(), QSize(938, 768));
        QCOMPARE(window().geometry().right(), right);
        QCOMPARE(viewGeometry(), QRect(174, 25, 745, 668));
    }

    // At the minimum size the open panel leaves a 607 x 668 view; the bars
    // and position bars follow the view.
    void minimumSize()
    {
        // A size below the minimum is clamped to 800 x 768.
        window().resize(100, 100);
        QCOMPARE(window().size(), QSize(800, 768));
        // At the minimum width the open panel costs the view its 138 pixels: 745 - 138 = 607.
        QCOMPARE(viewGeometry(), QRect(174, 25, 607, 668));
        QCOMPARE(find<QWidget>(&window(), "recordBox")->pos(), QPoint(439, 708));
        switchTo(MainWindow::Film);
        // The position bar sits just under the view (25 + 668 = 693) and is 2 pixels wider than
        // the 607-pixel view.
        QCOMPARE(find<QWidget>(&window(), "filmPosition")->geometry(), QRect(174, 693, 609, 10));
        // Same centring rule as the record box with a 313-wide bar: 138 + (800 - 138 - 313) / 2 =
        // 138 + 174 = 312.
        QCOMPARE(find<QWidget>(&window(), "filmBar")->pos(), QPoint(138 + (800 - 138 - 313) / 2, 708));
        switchTo(MainWindow::Photograph);
        // 730 + 70 = 800, so the counter ends at the window's right edge.
        QCOMPARE(find<QWidget>(&window(), "counterLabel")->geometry(), QRect(730, 708, 70, 30));
        // In its parent's coordinates: 67 pixels up from the 668 height, and as wide as the
        // 607-pixel view.
        QCOMPARE(window().thumbnails()->geometry(), QRect(0, 668 - 67, 607, 60));
    }

    // An open pop-up stays beside its button when the window is maximised
    // with its own button, and restored.
    void popUpFollowsMaximise()
    {
        // The About box beside the logo, which keeps to the bottom edge.
        ImageButton *settings = button(&window(), "logoButton");
        // Clicking the logo opens the About box as the window's tool window.
        click(settings);
        ToolWindow *popUp = window().toolWindow();
        QVERIFY(popUp);
        // The offset from the button's global position is what must survive both window-state
        // changes.
        const QPoint beside = popUp->pos() - settings->mapToGlobal(QPoint(0, 0));
        // Found by accessible name, as the maximise button has no object name used here; the last
        // match wins if there are several.
        ImageButton *maximize = nullptr;
        for (ImageButton *candidate : window().findChildren<ImageButton *>())
            if (candidate->accessibleName() == QLatin1String("Maximize"))
                maximize = candidate;
        QVERIFY(maximize);
        // Round 0 maximises and round 1 restores; the window manager applies both asynchronously,
        // hence the QTRY checks.
        for (int round = 0; round < 2; ++round) {
            click(maximize);
            QTRY_VERIFY(window().isMaximized() == (round == 0));
            QTRY_COMPARE(popUp->pos() - settings->mapToGlobal(QPoint(0, 0)), beside);
        }
    }

    // A maximised window keeps its size; the view takes the panel's width.
    void maximisedKeepsItsSize()
    {
        // Set directly instead of through the button, since only the maximised state matters here.
        window().setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(window().isMaximized());
        const QSize size = window().size();
        const int viewWidth = viewGeometry().width();
        click(button(&window(), "sideButton"));
        QCOMPARE(window().size(), size);
        // A maximised window cannot grow or shrink, so closing the panel widens the view by the
        // panel's 138 pixels and moves it to x 36.
        QCOMPARE(viewGeometry().width(), viewWidth + 138);
        QCOMPARE(viewGeometry().x(), 36);
    }

    void visibleButtonsPerMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("bar");
        // These six buttons act only on the live camera, so every other mode hides them.
        const QStringList liveOnly = { "autoFocusButton", "brightnessDownButton", "brightnessUpButton",
                                       "freezeButton",    "recordButton",         "settingsButton" };
        // The whiteboard row hides only the live-only buttons, so hand and fill show there; live
        // hides hand and fill instead.
        QTest::newRow("live") << int(MainWindow::Live) << QStringList{ "handButton", "fillButton" } << "recordBox";
        QTest::newRow("film") << int(MainWindow::Film) << liveOnly + QStringList{ "fillButton" } << "filmBar";
        QTest::newRow("photograph") << int(MainWindow::Photograph) << liveOnly + QStringList{ "fillButton" }
                                    << "photoBar";
        // An empty bar means that none of the three bars may show in this mode.
        QTest::newRow("whiteboard") << int(MainWindow::Whiteboard) << liveOnly << QString();
    }

    // Each mode shows the buttons that act there, and its own bar.
    void visibleButtonsPerMode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, hidden);
        QFETCH(QString, bar);
        // Through another mode, so that live is entered anew too.
        switchTo(mode == MainWindow::Whiteboard ? MainWindow::Film : MainWindow::Whiteboard);
        switchTo(mode);
        QCOMPARE(window().mode(), mode);
        QStringList shownWrongly;
        QStringList hiddenWrongly;
        // Every panel button is checked, both ways, and all mismatches are collected, so one
        // failure names every wrong button at once.
        for (const char *name : kPanelButtons) {
            const bool visible = button(&window(), name)->isVisible();
            if (visible && hidden.contains(QLatin1String(name)))
                shownWrongly.append(QLatin1String(name));
            if (!visible && !hidden.contains(QLatin1String(name)))
                hiddenWrongly.append(QLatin1String(name));
        }
        QVERIFY2(shownWrongly.isEmpty(), qPrintable(shownWrongly.join(QLatin1Char(' '))));
        QVERIFY2(hiddenWrongly.isEmpty(), qPrintable(hiddenWrongly.join(QLatin1Char(' '))));
        // Exactly the row's bar is visible; with an empty bar all three must be hidden.
        for (const char *name : { "recordBox", "filmBar", "photoBar" })
            QCOMPARE(find<QWidget>(&window(), name)->isVisible(), bar == QLatin1String(name));
        QCOMPARE(find<QWidget>(&window(), "filmPosition")->isVisible(), mode == MainWindow::Film);
        QCOMPARE(find<QWidget>(&window(), "counterLabel")->isVisible(), mode == MainWindow::Photograph);
        QCOMPARE(window().currentCanvas()->parentWidget()->isVisible(), true);
        QVERIFY(window().currentCanvas()->isVisible());
    }

    void sameModeClickChangesNothing()
    {
        // Counts modeChanged emissions, so clicking the mode already in force must emit nothing.
        QSignalSpy changed(&window(), &MainWindow::modeChanged);
        click(button(&window(), "liveButton"));
        QCOMPARE(changed.count(), 0);
        click(button(&window(), "filmButton"));
        QCOMPARE(changed.count(), 1);
        click(button(&window(), "filmButton"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(window().mode(), int(MainWindow::Film));
    }

    // Coming back to a view shows its own tool, mask, effect and freeze.
    void eachViewShowsItsOwnState()
    {
        click(button(&window(), "circleButton"));
        click(button(&window(), "maskButton"));
        // Circle, a mask and freeze are set on the live canvas only, so the checks after switching
        // back can tell its state from the whiteboard's.
        click(button(&window(), "freezeButton"));
        QVERIFY(window().currentCanvas()->state().isFrozen());
        // A single click on Mask turns on mask 1.
        QCOMPARE(int(window().currentCanvas()->state().mask()), 1);

        switchTo(MainWindow::Whiteboard);
        QVERIFY(button(&window(), "handButton")->isChecked()); // a new canvas starts with the hand
        QVERIFY(!button(&window(), "maskButton")->isChecked());
        // The whiteboard gets its own tool, which must not leak into Live.
        click(button(&window(), "eraseButton"));

        switchTo(MainWindow::Live);
        QVERIFY(button(&window(), "circleButton")->isChecked());
        QVERIFY(button(&window(), "maskButton")->isChecked());
        QVERIFY(button(&window(), "freezeButton")->isChecked());

        switchTo(MainWindow::Whiteboard);
        QVERIFY(button(&window(), "eraseButton")->isChecked());
        // The whiteboard was never frozen, so the Live freeze must not show here.
        QVERIFY(!button(&window(), "freezeButton")->isChecked());
    }

    void toolButtons_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tool");
        QTest::newRow("line") << int(MainWindow::Live) << "lineButton" << int(ImageCanvas::Line);
        QTest::newRow("rectangle") << int(MainWindow::Live) << "rectangleButton" << int(ImageCanvas::Rectangle);
        QTest::newRow("circle") << int(MainWindow::Live) << "circleButton" << int(ImageCanvas::Circle);
        QTest::newRow("arrow") << int(MainWindow::Live) << "arrowButton" << int(ImageCanvas::Arrow);
        QTest::newRow("triangle") << int(MainWindow::Live) << "triangleButton" << int(ImageCanvas::Triangle);
        QTest::newRow("eraser") << int(MainWindow::Live) << "eraseButton" << int(ImageCanvas::Eraser);
        QTest::newRow("text") << int(MainWindow::Live) << "textButton" << int(ImageCanvas::Text);
        QTest::newRow("clip") << int(MainWindow::Live) << "clipButton" << int(ImageCanvas::Clip);
        // The hand is hidden in Live, so its row runs on a photograph.
        QTest::newRow("hand, on a photograph") << int(MainWindow::Photograph) << "handButton" << int(ImageCanvas::Hand);
        QTest::newRow("freehand, on the whiteboard") << int(MainWindow::Whiteboard) << "freehandButton"
                                                     << int(ImageCanvas::Freehand);
    }

    void toolButtons()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(int, tool);
        // Live is the start mode, so only other modes need a switch.
        if (mode != MainWindow::Live)
            switchTo(mode);
        click(button(&window(), name.toLatin1().constData()));
        QCOMPARE(window().currentCanvas()->tool(), tool);
        QVERIFY(button(&window(), name.toLatin1().constData())->isChecked());
    }

    void eraseAllClearsTheDrawings()
    {
        switchTo(MainWindow::Whiteboard);
        ImageCanvas *canvas = window().currentCanvas();
        // A line drawn by press, move and release in canvas coordinates puts marks on the
        // annotation layer.
        click(button(&window(), "lineButton"));
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(canvas, QPoint(300, 200));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(300, 200));
        // Samples every second pixel in both directions, one pixel in four, and reports true at
        // the first with any alpha.
        auto drawn = [canvas] {
            const QImage layer = canvas->annotationLayer();
            for (int y = 0; y < layer.height(); y += 2)
                for (int x = 0; x < layer.width(); x += 2)
                    if (qAlpha(layer.pixel(x, y)))
                        return true;
            return false;
        };
        QVERIFY(drawn());
        click(button(&window(), "eraseAllButton"));
        QVERIFY(!drawn());
    }

    void pickers_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("buttons"); // image buttons besides the close button
        QTest::addColumn<int>("tool");    // -1: none set
        // The size and button count mark the layout: line and freehand have width and colour rows,
        // shapes add a fill row, the eraser has one row.
        QTest::newRow("line") << int(MainWindow::Live) << "lineButton" << QSize(290, 69) << 8 << int(ImageCanvas::Line);
        QTest::newRow("freehand") << int(MainWindow::Live) << "freehandButton" << QSize(290, 69) << 8 << int(ImageCanvas::Freehand);
        QTest::newRow("rectangle") << int(MainWindow::Live) << "rectangleButton" << QSize(290, 93) << 13 << int(ImageCanvas::Rectangle);
        QTest::newRow("circle") << int(MainWindow::Live) << "circleButton" << QSize(290, 93) << 13 << int(ImageCanvas::Circle);
        QTest::newRow("arrow") << int(MainWindow::Live) << "arrowButton" << QSize(290, 93) << 13 << int(ImageCanvas::Arrow);
        QTest::newRow("triangle") << int(MainWindow::Live) << "triangleButton" << QSize(290, 93) << 13 << int(ImageCanvas::Triangle);
        QTest::newRow("eraser: one row") << int(MainWindow::Live) << "eraseButton" << QSize(290, 45) << 4 << int(ImageCanvas::Eraser);
        QTest::newRow("text") << int(MainWindow::Live) << "textButton" << QSize(290, 69) << 4 << int(ImageCanvas::Text);
        QTest::newRow("mask") << int(MainWindow::Live) << "maskButton" << QSize(248, 67) << 4 << -1;
        QTest::newRow("effect") << int(MainWindow::Live) << "effectButton" << QSize(248, 67) << 4 << -1;
        QTest::newRow("fill background") << int(MainWindow::Whiteboard) << "fillButton" << QSize(290, 45) << 4 << -1;
        QTest::newRow("settings") << int(MainWindow::Live) << "settingsButton" << QSize(268, 303) << 4 << -1;
    }

    // A hold opens the button's pop-up beside it; the click that ends the
    // hold keeps it.
    void pickers()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(int, buttons);
        QFETCH(int, tool);
        if (mode != MainWindow::Live)
            switchTo(mode);
        ImageButton *anchor = button(&window(), name.toLatin1().constData());
        // First selects a different tool (Circle before testing Line, Line otherwise), so the tool
        // check below proves the hold itself chose the tool.
        if (tool >= 0)
            click(button(&window(), tool == ImageCanvas::Line ? "circleButton" : "lineButton"));
        // The settings pop-up opens on a click, the others on a hold.
        if (name == QLatin1String("settingsButton"))
            click(anchor);
        else
            QVERIFY(hold(anchor));
        // A QPointer turns null when the picker is deleted, which tells deletion apart from merely
        // hiding.
        QPointer<ToolWindow> picker = window().toolWindow();
        QVERIFY(picker);
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->anchor(), anchor);
        QCOMPARE(picker->size(), size);
        // Minus one for the picker's close button.
        const int imageButtons = int(picker->findChildren<ImageButton *>().size()) - 1;
        QCOMPARE(imageButtons, buttons);
        if (tool >= 0) {
            QCOMPARE(window().currentCanvas()->tool(), tool);
            QVERIFY(anchor->isChecked());
        }
        // Beside the button, unless the screen's edge is in the way.
        const QRect available = window().screen()->availableGeometry();
        // Three pixels right of the button, level with its top.
        const QPoint beside = anchor->mapToGlobal(QPoint(anchor->width() + 3, 0));
        // Clamped so the pop-up ends at the available area's edge: with an available width of
        // 1920, a 290-wide pop-up is placed at x 1630 or less.
        QCOMPARE(picker->pos(), QPoint(std::min(beside.x(), available.width() - size.width()),
                                       std::min(beside.y(), available.height() - size.height())));
        // Another button's click closes it.
        click(button(&window(), "zoomResetButton"));
        // Deleted, not just hidden: the QPointer is null.
        QVERIFY(!picker);
        QVERIFY(!window().toolWindow());
    }

    // Clicking Line while its pop-up is open keeps it; Rectangle closes it.
    void clickKeepsOnlyItsOwnPicker()
    {
        QVERIFY(hold(button(&window(), "lineButton")));
        QPointer<ToolWindow> picker = window().toolWindow();
        // The click that picks Line again must not close Line's own pop-up.
        click(button(&window(), "lineButton"));
        QVERIFY(picker);
        // Rectangle's click closes Line's pop-up and picks Rectangle as the tool.
        click(button(&window(), "rectangleButton"));
        QVERIFY(!picker);
        QCOMPARE(window().currentCanvas()->tool(), int(ImageCanvas::Rectangle));
    }

    // A hold let go outside the button sends no click: the panel still shows
    // the tool the hold chose.
    void holdReleasedOutsideShowsTheTool()
    {
        QVERIFY(button(&window(), "freehandButton")->isChecked());
        // The hold is released off the button; the tool it chose must show checked on the panel
        // all the same.
        QVERIFY(hold(button(&window(), "circleButton"), false));
        QCOMPARE(window().currentCanvas()->tool(), int(ImageCanvas::Circle));
        QVERIFY(button(&window(), "circleButton")->isChecked());
        QVERIFY(!button(&window(), "freehandButton")->isChecked());
        QVERIFY(hold(button(&window(), "textButton"), false));
        QVERIFY(button(&window(), "textButton")->isChecked());
    }

    // The shape picker writes the style into the canvas and shows it again
    // when opened anew; with filling off, NONE shows checked.
    void shapePickerStyle()
    {
        // A hold on Rectangle opens the shape picker with width, line colour and fill rows.
        QVERIFY(hold(button(&window(), "rectangleButton")));
        ToolWindow *picker = window().toolWindow();
        // The canvas's initial width matches no entry: the first one shows.
        QVERIFY(pickerButton(picker, QStringLiteral("ICON_LINE_WIDTH_1"))->isChecked());
        QVERIFY(pickerButton(picker, QStringLiteral("ICON_FILL_COLOR_NONE"))->isChecked());
        // Width entry 3 gives a line width of 9, and entry 4 gives 12 below.
        click(pickerButton(picker, QStringLiteral("ICON_LINE_WIDTH_3")));
        click(pickerButton(picker, QStringLiteral("ICON_LINE_COLOR_RED")));
        // Picking a fill colour also turns filling on.
        click(pickerButton(picker, QStringLiteral("ICON_FILL_COLOR_YELLOW")));
        ImageCanvas *canvas = window().currentCanvas();
        QCOMPARE(canvas->state().lineWidth(), 9);
        QCOMPARE(canvas->state().lineColor(), QColor(Qt::red));
        QVERIFY(canvas->state().fillShapes());
        QCOMPARE(canvas->state().fillColor(), QColor(Qt::yellow));
        QVERIFY(pickerButton(picker, QStringLiteral("ICON_FILL_COLOR_YELLOW"))->isChecked());
        QVERIFY(!pickerButton(picker, QStringLiteral("ICON_FILL_COLOR_NONE"))->isChecked());
        // NONE turns filling off but keeps yellow as the fill colour.
        click(pickerButton(picker, QStringLiteral("ICON_FILL_COLOR_NONE")));
        QVERIFY(!canvas->state().fillShapes());
        QCOMPARE(canvas->state().fillColor(), QColor(Qt::yellow));

        // The circle's picker shows the same canvas's style.
        QVERIFY(hold(button(&window(), "circleButton")));
        picker = window().toolWindow();
        QVERIFY(pickerButton(picker, QStringLiteral("ICON_LINE_WIDTH_3"))->isChecked());
        QVERIFY(pickerButton(picker, QStringLiteral("ICON_LINE_COLOR_RED"))->isChecked());
        QVERIFY(pickerButton(picker, QStringLiteral("ICON_FILL_COLOR_NONE"))->isChecked());
        // The eraser's picker has the width row only.
        QVERIFY(hold(button(&window(), "eraseButton")));
        picker = window().toolWindow();
        // No line-colour entries exist in the eraser's picker.
        QVERIFY(pickerButtons(picker, QStringLiteral("ICON_LINE_COLOR_")).isEmpty());
        click(pickerButton(picker, QStringLiteral("ICON_LINE_WIDTH_4")));
        // The eraser writes the shared line width: entry 4 gives 12, as for shapes.
        QCOMPARE(canvas->state().lineWidth(), 12);
    }

    // A group closed by its title stays closed through mode switches, and
    // its title still says so.
    void closedGroupStaysClosed()
    {
        // Found by the text it shows; the last match wins if several say Annotate.
        ImageButton *title = nullptr;
        for (ImageButton *candidate : window().findChildren<ImageButton *>())
            if (candidate->text() == QLatin1String("Annotate"))
                title = candidate;
        QVERIFY(title);
        ImageButton *line = button(&window(), "lineButton");
        QVERIFY(line->isVisible());
        click(title);
        QVERIFY(!line->isVisible());
        // The group's closed state must hold in every mode; the failure message names the mode.
        for (const char *mode : { "filmButton", "whiteboardButton", "liveButton" }) {
            click(button(&window(), mode));
            QVERIFY2(!line->isVisible(), mode);
            QCOMPARE(title->imageName(), QStringLiteral("TOOL_TITLE_CLOSE"));
        }
        // A second click on the title opens the group and restores its image.
        click(title);
        QVERIFY(line->isVisible());
        QCOMPARE(title->imageName(), QStringLiteral("TOOL_TITLE_OPEN"));
    }

    // Mask off and on brings back the mask in force before; the mask picker
    // switches the mask on and shows its choice on the Mask button.
    void maskButtonAndPicker()
    {
        ImageCanvas *canvas = window().currentCanvas();
        ImageButton *mask = button(&window(), "maskButton");
        // Toggling on restores the mask last in force; it is 1 before any other choice.
        click(mask);
        QCOMPARE(int(canvas->state().mask()), 1); // the circle, at first
        click(mask);
        QCOMPARE(int(canvas->state().mask()), 0);
        QVERIFY(!mask->isChecked());

        // No mask in force: the picker shows none checked.
        QVERIFY(hold(mask, false));
        ToolWindow *picker = window().toolWindow();
        QVERIFY(qobject_cast<MaskToolWindow *>(picker));
        for (ImageButton *choice : pickerButtons(picker, QStringLiteral("ICON_MASK_SUB_")))
            QVERIFY(!choice->isChecked());
        // Choosing from the picker turns the mask on at once and shows the choice on the Mask
        // button.
        click(pickerButton(picker, QStringLiteral("ICON_MASK_SUB_LEFT")));
        QCOMPARE(int(canvas->state().mask()), 3);
        QVERIFY(mask->isChecked());
        QCOMPARE(mask->imageName(), QStringLiteral("ICON_MASK_LEFT"));

        click(mask);
        QCOMPARE(int(canvas->state().mask()), 0);
        // Back on, it restores 3, the mask picked last, not the first mask 1.
        click(mask);
        QCOMPARE(int(canvas->state().mask()), 3);
        QVERIFY(window().toolWindow()); // the Mask button's own pop-up stays

        // A hold let go over the button opens the picker and is no click:
        // the mask in force stays, as the picker shows it.
        QVERIFY(hold(mask));
        QVERIFY(qobject_cast<MaskToolWindow *>(window().toolWindow()));
        QCOMPARE(int(canvas->state().mask()), 3);
        QVERIFY(mask->isChecked());
        QVERIFY(pickerButton(window().toolWindow(), QStringLiteral("ICON_MASK_SUB_LEFT"))->isChecked());
    }

    void effectPicker()
    {
        ImageButton *effect = button(&window(), "effectButton");
        QVERIFY(hold(effect));
        ToolWindow *picker = window().toolWindow();
        QVERIFY(qobject_cast<EffectToolWindow *>(picker));
        // The default effect shows checked before any choice.
        QVERIFY(pickerButton(picker, QStringLiteral("ICON_EFFECT_SUB_COLOR"))->isChecked());
        click(pickerButton(picker, QStringLiteral("ICON_EFFECT_SUB_MOSAIC")));
        // Mosaic is stored as effect 3.
        QCOMPARE(int(window().currentCanvas()->state().effect()), 3);
        QCOMPARE(effect->imageName(), QStringLiteral("ICON_EFFECT_MOSAIC"));
        // Another view has its own effect: the button follows the view.
        switchTo(MainWindow::Film);
        QCOMPARE(effect->imageName(), QStringLiteral("ICON_EFFECT_COLOR"));
        switchTo(MainWindow::Live);
        QCOMPARE(effect->imageName(), QStringLiteral("ICON_EFFECT_MOSAIC"));
    }

    // The panel and an open picker follow the canvas's state, whoever changes it.
    void panelAndPickerFollowTheState()
    {
        QVERIFY(hold(button(&window(), "circleButton")));
        ToolWindow *picker = window().toolWindow();
        // The reference stays bound to the live canvas's state through the switches below.
        CanvasState &state = window().currentCanvas()->state();
        // The fields run width, line colour, fill flag and fill colour, as the checks below show:
        // width 12 checks entry 4 and the red fill checks RED.
        state.setStrokeStyle({ 12, QColor(0xFF0000FFu), true, Qt::red });
        QVERIFY(pickerButton(picker, QStringLiteral("ICON_LINE_WIDTH_4"))->isChecked());
        QVERIFY(pickerButton(picker, QStringLiteral("ICON_LINE_COLOR_SKY"))->isChecked());
        QVERIFY(pickerButton(picker, QStringLiteral("ICON_FILL_COLOR_RED"))->isChecked());

        state.setEffect(Effects::Negative);
        // Changes made straight on the state, not through the panel, still update the panel
        // buttons.
        QCOMPARE(button(&window(), "effectButton")->imageName(), QStringLiteral("ICON_EFFECT_NEGATIVE"));
        state.setMask(Effects::TopCurtain);
        QVERIFY(button(&window(), "maskButton")->isChecked());
        QCOMPARE(button(&window(), "maskButton")->imageName(), QStringLiteral("ICON_MASK_TOP"));
        state.setTool(ImageCanvas::Eraser);
        QVERIFY(button(&window(), "eraseButton")->isChecked());
        state.setFrozen(true);
        QVERIFY(button(&window(), "freezeButton")->isChecked());

        // Another view's state is not the panel's.
        switchTo(MainWindow::Film);
        // This changes the live canvas while Film shows, so the button keeps Film's own effect
        // until Live is shown again.
        state.setEffect(Effects::Mosaic);
        QCOMPARE(button(&window(), "effectButton")->imageName(), QStringLiteral("ICON_EFFECT_COLOR"));
        switchTo(MainWindow::Live);
        QCOMPARE(button(&window(), "effectButton")->imageName(), QStringLiteral("ICON_EFFECT_MOSAIC"));
    }

    // The background picker starts a white page and paints the page in the colour picked.
    void fillBackgroundPicker()
    {
        // Fill is shown only on the whiteboard.
        switchTo(MainWindow::Whiteboard);
        ImageCanvas *canvas = window().currentCanvas();
        QVERIFY(hold(button(&window(), "fillButton")));
        ToolWindow *picker = window().toolWindow();
        QVERIFY(qobject_cast<FillBackgroundToolWindow *>(picker));
        QVERIFY(pickerButton(picker, QStringLiteral("ICON_FILL_COLOR_WHITE"))->isChecked());
        // The centre pixel of the 1280 x 720 page is white as soon as the picker opens.
        QCOMPARE(canvas->currentImage().pixelColor(640, 360), QColor(Qt::white));
        // SKY paints the page blue and keeps the 1280 x 720 size.
        click(pickerButton(picker, QStringLiteral("ICON_FILL_COLOR_SKY")));
        QCOMPARE(canvas->currentImage().size(), QSize(1280, 720));
        QCOMPARE(canvas->currentImage().pixelColor(640, 360), QColor(Qt::blue));
        // Opening it again starts a white page.
        QVERIFY(hold(button(&window(), "fillButton")));
        QCOMPARE(canvas->currentImage().pixelColor(640, 360), QColor(Qt::white));
    }

    // The text picker's size box applies every whole size as it is typed,
    // ignores anything else and never grows its list.
    void textPicker()
    {
        QVERIFY(hold(button(&window(), "textButton")));
        ToolWindow *picker = window().toolWindow();
        QVERIFY(qobject_cast<TextToolWindow *>(picker));
        ImageCanvas *canvas = window().currentCanvas();
        const QList<QComboBox *> boxes = picker->findChildren<QComboBox *>();
        QCOMPARE(boxes.size(), 2);
        // The size box is the editable one; the other holds the font family.
        QComboBox *fontBox = boxes.at(0)->isEditable() ? boxes.at(1) : boxes.at(0);
        QComboBox *sizeBox = boxes.at(0)->isEditable() ? boxes.at(0) : boxes.at(1);
        // The family shown is the one the canvas really draws with.
        QCOMPARE(fontBox->currentText(), QFontInfo(QFont(canvas->textFamily())).family());
        QCOMPARE(sizeBox->currentText(), QString::number(canvas->textSize()));
        const int items = sizeBox->count();

        // Selecting all first makes the typed text replace the current size.
        sizeBox->lineEdit()->selectAll();
        QTest::keyClicks(sizeBox->lineEdit(), QStringLiteral("1"));
        QCOMPARE(canvas->textSize(), 1);
        // Each keystroke applies: "1" gives 1, then "14" gives 14.
        QTest::keyClicks(sizeBox->lineEdit(), QStringLiteral("4"));
        QCOMPARE(canvas->textSize(), 14);
        // Return must not add the typed size to the list.
        QTest::keyClick(sizeBox->lineEdit(), Qt::Key_Return);
        QCOMPARE(sizeBox->count(), items);

        sizeBox->lineEdit()->selectAll();
        // Letters are not a size, so 14 stays in force.
        QTest::keyClicks(sizeBox->lineEdit(), QStringLiteral("abc"));
        QCOMPARE(canvas->textSize(), 14);
        sizeBox->lineEdit()->selectAll();
        // Zero is refused too, leaving 14.
        QTest::keyClicks(sizeBox->lineEdit(), QStringLiteral("0"));
        QCOMPARE(canvas->textSize(), 14);
        sizeBox->lineEdit()->selectAll();
        // The digits apply as 5, 50 and 500; "5009" is not applied, so 500 stays.
        QTest::keyClicks(sizeBox->lineEdit(), QStringLiteral("5009"));
        QCOMPARE(canvas->textSize(), 500);
        QTest::keyClick(sizeBox->lineEdit(), Qt::Key_Return);
        QCOMPARE(sizeBox->count(), items);

        // The text picker's colour row sets the text colour.
        click(pickerButton(picker, QStringLiteral("ICON_LINE_COLOR_SKY")));
        QCOMPARE(canvas->textColor(), QColor(Qt::blue));
    }

    // Near the screen's right and bottom edges a pop-up is pushed back
    // inside, and it follows the window when that moves.
    void pickerPlacement()
    {
        const QRect available = window().screen()->availableGeometry();
        ImageButton *anchor = button(&window(), "rectangleButton");
        // Places the window so the button's right edge is about 10 pixels and its top about 20
        // pixels inside the available area, too little room for a 290 x 93 pop-up beside it.
        window().move(available.width() - anchor->mapTo(&window(), QPoint(anchor->width(), 0)).x() - 10,
                      available.height() - anchor->mapTo(&window(), QPoint(0, 0)).y() - 20);
        QVERIFY(hold(anchor));
        ToolWindow *picker = window().toolWindow();
        QCOMPARE(picker->size(), QSize(290, 93));
        // The pop-up is pushed back to end on the right and bottom edges.
        QCOMPARE(picker->x() + picker->width(), available.width());
        QCOMPARE(picker->y() + picker->height(), available.height());

        // Moved back to the origin, the pop-up returns to its spot beside the button, clamping
        // undone.
        window().move(0, 0);
        const QPoint beside = anchor->mapToGlobal(QPoint(anchor->width() + 3, 0));
        QCOMPARE(picker->pos(), beside);
        // It moves with the window, keeping its offset: 7 and 11 pixels here.
        window().move(7, 11);
        QCOMPARE(picker->pos(), beside + QPoint(7, 11));
    }

    // Closing the side panel or switching the view deletes the open pop-up.
    void pickerGoesWithPanelAndMode()
    {
        QVERIFY(hold(button(&window(), "lineButton")));
        QPointer<ToolWindow> picker = window().toolWindow();
        // Closing the side panel deletes the pop-up; the QPointer turns null.
        click(button(&window(), "sideButton"));
        QVERIFY(!picker);
        click(button(&window(), "sideButton"));
        QVERIFY(hold(button(&window(), "lineButton")));
        picker = window().toolWindow();
        // Switching the view deletes the pop-up too.
        switchTo(MainWindow::Film);
        QVERIFY(!picker);
        // A pop-up hidden by its own close button stays until the next one.
        QVERIFY(hold(button(&window(), "lineButton")));
        picker = window().toolWindow();
        // The first image button in the picker is its close button; it hides the pop-up without
        // deleting it.
        click(picker->findChildren<ImageButton *>().constFirst());
        QVERIFY(picker);
        QVERIFY(!picker->isVisible());
        // The next pop-up to open deletes the hidden one.
        QVERIFY(hold(button(&window(), "circleButton")));
        QVERIFY(!picker);
    }
};

// Builds a main() for the test class; the moc include supplies the code for its Q_OBJECT slots.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

/*
 * Tests a small set of window and control widgets by feeding them mouse, enter and accessibility
 * input and checking their state afterwards. The widgets covered are a frameless window dragged by
 * a top strip, a style window resized from edge bands and maximized, image buttons with a hold
 * timer and skin images, a horizontal slider that maps between values and handle positions, and a
 * panel that lays groups and buttons into two columns. The helpers in the anonymous namespace
 * deliver events synchronously and render widgets onto a transparent ground for pixel comparison.
 * Every test builds its own widgets on the stack, so no state carries over between rows.
 */
#include "FramelessWindow.h"
#include "HorizontalSlider.h"
#include "ImageButton.h"
#include "Panel.h"
#include "SkinImage.h"
#include "StyleWindow.h"

#include <QAccessible>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Sends a mouse event at pos (widget pixels) straight to the widget.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The global position is derived from the widget itself so both positions name the same point.
    // sendEvent delivers at once, without the event queue, so the caller can check the widget's
    // state on the very next line.
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A move reports no causing button; passing Qt::LeftButton as the held buttons turns the move into
// a drag step.
void moveTo(QWidget *widget, const QPoint &pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

void pressAt(QWidget *widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    // A press names the same button as both the cause and the only one held.
    sendMouse(widget, QEvent::MouseButtonPress, pos, button, button);
}

void releaseAt(QWidget *widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    // After a release nothing is held any more, so the held set is empty.
    sendMouse(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

// What a widget paints, on a transparent ground.
QImage painted(QWidget *widget)
{
    // Untouched pixels stay fully transparent, which is the same ground onTransparent uses.
    // Without DrawWindowBackground only what the widget itself paints is captured.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Draws the source over the same transparent premultiplied ground, so a loaded image of any format
// compares pixel for pixel with what painted returns.
QImage onTransparent(const QImage &source)
{
    QImage image(source.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter(&image).drawImage(0, 0, source);
    return image;
}

// This subclass replaces relayout with a bare counter, so the base window's own layout work is
// skipped and the tests can see how often a resize asks for it.
class TestStyleWindow : public StyleWindow
{
public:
    int relayouts = 0;

protected:
    void relayout() override { ++relayouts; }
};

} // namespace

class TestWidgetKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragStrip_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("drags");
        // Rows 0 to 25 start a drag and row 26 does not, so the strip is 26 pixels tall. Only the
        // left button drags.
        QTest::newRow("top row") << 0 << int(Qt::LeftButton) << true;
        QTest::newRow("last row of the strip") << 25 << int(Qt::LeftButton) << true;
        QTest::newRow("first row below") << 26 << int(Qt::LeftButton) << false;
        QTest::newRow("right button") << 10 << int(Qt::RightButton) << false;
    }

    void dragStrip()
    {
        QFETCH(int, y);
        QFETCH(int, button);
        QFETCH(bool, drags);
        QImage background(200, 100, QImage::Format_ARGB32);
        background.fill(Qt::darkGray);
        // The window takes its size from the background image, 200 by 100 here.
        FramelessWindow window(background, true);
        QCOMPARE(window.size(), QSize(200, 100));
        window.move(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The start is read after showing, because the platform may adjust the requested position.
        const QPoint start = window.pos();

        // The press alone decides whether a drag starts; the following move then shows whether the
        // window follows.
        pressAt(&window, QPoint(50, y), Qt::MouseButton(button));
        QCOMPARE(window.isDragging(), drags);
        moveTo(&window, QPoint(80, y + 20), Qt::MouseButton(button));
        // The pointer moves by (30, 20), from (50, y) to (80, y + 20), and a dragging window moves
        // by exactly that offset.
        QCOMPARE(window.pos(), drags ? start + QPoint(30, 20) : start);
        releaseAt(&window, QPoint(80, y + 20), Qt::MouseButton(button));
        // A release ends the drag whether or not one had started.
        QVERIFY(!window.isDragging());
    }

    void edgeBands_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("edgeX");
        QTest::addColumn<int>("edgeY");
        QTest::addColumn<int>("cursor");
        // window 800 x 600
        QTest::newRow("left x=5") << QPoint(5, 300) << 0 << 1 << int(Qt::SizeHorCursor);
        // Edge codes are 0 for the low side, 1 for none and 2 for the high side. The left band
        // covers x 0 to 5, while the right band covers only x 795 to 799 on an 800-wide window.
        QTest::newRow("inside x=6") << QPoint(6, 300) << 1 << 1 << int(Qt::ArrowCursor);
        QTest::newRow("right x=w-5") << QPoint(795, 300) << 2 << 1 << int(Qt::SizeHorCursor);
        QTest::newRow("inside x=w-6") << QPoint(794, 300) << 1 << 1 << int(Qt::ArrowCursor);
        QTest::newRow("top y=5") << QPoint(400, 5) << 1 << 0 << int(Qt::SizeVerCursor);
        QTest::newRow("bottom y=h-5") << QPoint(400, 595) << 1 << 2 << int(Qt::SizeVerCursor);
        // Corners combine both codes: top-left and bottom-right give the forward diagonal cursor,
        // the other two corners the backward one.
        QTest::newRow("top-left") << QPoint(2, 2) << 0 << 0 << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-right") << QPoint(798, 598) << 2 << 2 << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-left") << QPoint(2, 598) << 0 << 2 << int(Qt::SizeBDiagCursor);
        QTest::newRow("top-right") << QPoint(798, 2) << 2 << 0 << int(Qt::SizeBDiagCursor);
    }

    void edgeBands()
    {
        QFETCH(QPoint, pointer);
        QFETCH(int, edgeX);
        QFETCH(int, edgeY);
        QFETCH(int, cursor);
        TestStyleWindow window;
        window.resize(800, 600);
        // The window is never shown here; a move event alone is enough to set the edge codes and
        // the cursor.
        moveTo(&window, pointer);
        QCOMPARE(window.edgeX(), edgeX);
        QCOMPARE(window.edgeY(), edgeY);
        QCOMPARE(int(window.cursor().shape()), cursor);

        pressAt(&window, pointer);
        // A press starts a resize only when the pointer lies in at least one band.
        QCOMPARE(window.isResizing(), edgeX != 1 || edgeY != 1);
        releaseAt(&window, pointer);
        QVERIFY(!window.isResizing());
    }

    void leftEdgeStopsAtMinimumWidth()
    {
        TestStyleWindow window;
        window.setMinimumSize(400, 300);
        window.setGeometry(100, 100, 800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The right edge is recorded so the test can check that a left-edge resize keeps it
        // anchored.
        const int right = window.x() + window.width();

        moveTo(&window, QPoint(3, 300));
        pressAt(&window, QPoint(3, 300));
        // The left edge moves to the pointer itself, not by the pointer's offset. The left goes
        // from 100 to 203 and the right stays at 900, giving 697 rather than 700.
        moveTo(&window, QPoint(103, 300), Qt::LeftButton); // the left edge follows the pointer
        QCOMPARE(window.width(), 697);
        QCOMPARE(window.x() + window.width(), right);
        // Following the pointer would leave a width of 250. The minimum clamps it to 400, with the
        // right edge still at 900.
        moveTo(&window, QPoint(650, 300), Qt::LeftButton); // far past the minimum
        QCOMPARE(window.width(), 400);
        QCOMPARE(window.x() + window.width(), right);
        releaseAt(&window, QPoint(650, 300));
        QVERIFY(!window.isResizing());
    }

    // Dragging the right edge to x 1500 would make the window about 1500 wide. The maximum caps it
    // at 1000, the left edge stays put, and the resize calls relayout.
    void rightEdgeStopsAtMaximumWidth()
    {
        TestStyleWindow window;
        window.setMaximumSize(1000, 900);
        window.setGeometry(50, 50, 800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int left = window.x();
        moveTo(&window, QPoint(797, 300));
        pressAt(&window, QPoint(797, 300));
        moveTo(&window, QPoint(1500, 300), Qt::LeftButton);
        QCOMPARE(window.width(), 1000);
        QCOMPARE(window.x(), left);
        QVERIFY(window.relayouts > 0);
    }

    void resizingLeavesMaximizedState()
    {
        TestStyleWindow window;
        window.resize(800, 600);
        // QTRY is used because the maximized state arrives from the platform asynchronously.
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.isMaximized());
        moveTo(&window, QPoint(window.width() - 2, 300));
        // A press two pixels inside the right edge falls in the right band and starts a resize.
        pressAt(&window, QPoint(window.width() - 2, 300));
        moveTo(&window, QPoint(700, 300), Qt::LeftButton);
        // Resizing a maximized window drops the maximized state.
        QVERIFY(!window.isMaximized());
    }

    void restoreReturnsToFirstRecordedSize()
    {
        TestStyleWindow window;
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // maximize toggles: the first call maximizes the window and the second restores it.
        window.maximize();
        QTRY_VERIFY(window.isMaximized());
        window.maximize();
        QTRY_VERIFY(!window.isMaximized());
        QCOMPARE(window.size(), QSize(900, 700));

        window.resize(850, 650); // the presenter resizes by hand
        window.move(120, 80);    // and moves it
        window.maximize();
        QTRY_VERIFY(window.isMaximized());
        window.maximize();
        QTRY_VERIFY(!window.isMaximized());
        // The restore size is the one recorded at the first maximize, 900 by 700, not the later
        // 850 by 650. The position, however, is wherever the window last stood.
        QCOMPARE(window.size(), QSize(900, 700));
        QCOMPARE(window.pos(), QPoint(120, 80)); // where it stood, not the corner
    }

    void windowButtonsFollowTheRightEdge()
    {
        TestStyleWindow window;
        window.resize(640, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // findChildren gives no defined order, so positions are checked with contains rather than
        // by index.
        const QList<ImageButton *> buttons = window.findChildren<ImageButton *>();
        QCOMPARE(buttons.size(), 3);
        QList<QPoint> positions;
        for (const ImageButton *button : buttons) {
            QCOMPARE(button->size(), QSize(17, 18));
            positions.append(button->pos());
        }
        // The three 17 by 18 buttons sit 4 pixels from the top, at 79, 59 and 38 pixels left of
        // the right edge.
        QVERIFY(positions.contains(QPoint(640 - 79, 4)));
        QVERIFY(positions.contains(QPoint(640 - 59, 4)));
        QVERIFY(positions.contains(QPoint(640 - 38, 4)));
    }

    // A hold that something acts on (a picker opens) is the press's whole
    // meaning: letting go over the button is no click, and a checkable
    // button keeps its state. Where nothing listens the click still comes.
    void holdThenRelease_data()
    {
        QTest::addColumn<bool>("listened");
        QTest::newRow("a picker opens") << true;
        QTest::newRow("nothing listens") << false;
    }

    void holdThenRelease()
    {
        QFETCH(bool, listened);
        ImageButton button(QStringLiteral("ICON_LINE"), nullptr, QPoint(0, 0));
        button.setCheckable(true);
        int holds = 0;
        // hold is connected only for the listened row; that connection is what the button treats
        // as someone acting on the hold.
        if (listened)
            connect(&button, &ImageButton::hold, &button, [&holds] { ++holds; });
        QSignalSpy clicks(&button, &ImageButton::clicked);
        // The button's single QTimer child is its hold timer.
        auto *holdTimer = button.findChild<QTimer *>();
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        // QTRY polls until the single-shot timer has fired, for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!holdTimer->isActive(), 10000);
        QCOMPARE(holds, listened ? 1 : 0);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks.count(), listened ? 0 : 1);
        // The button was unchecked. Only the unlisted row gets a click, which toggles the
        // checkable button to checked.
        QCOMPARE(button.isChecked(), !listened);
        QVERIFY(!button.isDown());
        // The next short press is a click again.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks.count(), listened ? 1 : 2);
    }

    // A release before the hold time stops the timer: only the click remains.
    void shortPressOnlyClicks()
    {
        ImageButton button(QStringLiteral("ICON_LINE"), nullptr, QPoint(0, 0));
        auto *holdTimer = button.findChild<QTimer *>();
        QVERIFY(holdTimer);
        // The hold fires once, 500 ms after a press, unless a release stops it first.
        QCOMPARE(holdTimer->interval(), 500);
        QVERIFY(holdTimer->isSingleShot());
        QSignalSpy holds(&button, &ImageButton::hold);
        QSignalSpy clicks(&button, &ImageButton::clicked);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(holdTimer->isActive());
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!holdTimer->isActive());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(holds.count(), 0);
    }

    void paintedImage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QString>("expected");
        const QString freeze = QStringLiteral("ICON_FREEZE");
        // Each state picks one skin path: normal, hover ("over") or checked ("click"). Checked
        // wins over hover.
        QTest::newRow("normal") << freeze << false << false << SkinImage::normalPath(freeze);
        QTest::newRow("hover") << freeze << false << true << SkinImage::overPath(freeze);
        QTest::newRow("checked") << freeze << true << false << SkinImage::clickPath(freeze);
        QTest::newRow("checked under the pointer") << freeze << true << true << SkinImage::clickPath(freeze);
        // Group titles have no pressed image: the normal one stands in.
        const QString title = QStringLiteral("TOOL_TITLE_OPEN");
        QTest::newRow("pressed falls back") << title << true << false << SkinImage::normalPath(title);
    }

    void paintedImage()
    {
        QFETCH(QString, name);
        QFETCH(bool, checked);
        QFETCH(bool, hovered);
        QFETCH(QString, expected);
        ImageButton button(name, nullptr, QPoint(0, 0));
        button.setCheckable(true);
        button.setChecked(checked);
        if (hovered) {
            // The enter event is sent straight to the button, so it becomes hovered without any
            // real pointer movement.
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(&button, &enter);
        }
        const QImage image = SkinImage::load(expected);
        QVERIFY(!image.isNull());
        // The button takes the size of its current image, and its rendering equals that image
        // drawn on a transparent ground.
        QCOMPARE(button.size(), image.size());
        QCOMPARE(painted(&button), onTransparent(image));
    }

    void missingImageGivesEmptyButton()
    {
        // With no image the button is 0 by 0, but the position and tooltip passed in are still
        // applied.
        ImageButton button(QStringLiteral("NO_SUCH_BUTTON"), QStringLiteral("tip"), QPoint(3, 4));
        QCOMPARE(button.size(), QSize(0, 0));
        QCOMPARE(button.pos(), QPoint(3, 4));
        QCOMPARE(button.toolTip(), QStringLiteral("tip"));
    }

    void sliderHandle_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("x");
        // 822-pixel film bar, range 0..100, handle 22 wide
        QTest::newRow("0 is raised to the margin") << 0 << 6;
        QTest::newRow("50") << 50 << 400;
        QTest::newRow("100 is capped") << 100 << 794;
    }

    void sliderHandle()
    {
        QFETCH(int, value);
        QFETCH(int, x);
        HorizontalSlider bar(SkinImage::load(QStringLiteral(":/icons/Background/FILM_SCROLL_BAR.png")));
        bar.resize(822, 10);
        bar.setHandleWidth(22);
        bar.setRange(0, 100);
        QSignalSpy changes(&bar, &HorizontalSlider::valueChanged);
        bar.setValue(value);
        // setValue from code emits no valueChanged.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(bar.handlePosition(), x);
    }

    void sliderClick_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("value");
        // Clicks left of the track clamp to 0 and clicks near the right end to 100.
        QTest::newRow("left of the track") << 2 << 0;
        QTest::newRow("start of the track") << 6 << 0;
        QTest::newRow("middle") << 414 << 50;
        QTest::newRow("far right") << 821 << 100;
    }

    void sliderClick()
    {
        QFETCH(int, x);
        QFETCH(int, value);
        HorizontalSlider bar(QImage(), nullptr);
        bar.resize(822, 10);
        bar.setRange(0, 100);
        QSignalSpy changes(&bar, &HorizontalSlider::valueChanged);
        pressAt(&bar, QPoint(x, 5));
        moveTo(&bar, QPoint(x, 5), Qt::LeftButton);
        releaseAt(&bar, QPoint(x, 5));
        QCOMPARE(bar.value(), value);
        // Press, move and release each emit valueChanged, even though the value never changes
        // after the press.
        QCOMPARE(changes.count(), 3);
        for (const QList<QVariant> &change : std::as_const(changes))
            QCOMPARE(change.at(0).toInt(), value);
    }

    // Assistive technology reads the bar as a slider and sets its value
    // as a drag would, within the range.
    void sliderForAssistiveTechnology_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("value");
        QTest::newRow("inside") << 40 << 40;
        // Asked values clamp into 0..100: 500 gives 100 and -3 gives 0.
        QTest::newRow("above") << 500 << 100;
        QTest::newRow("below") << -3 << 0;
    }

    void sliderForAssistiveTechnology()
    {
        QFETCH(int, asked);
        QFETCH(int, value);
        HorizontalSlider bar(QImage(), nullptr);
        bar.setRange(0, 100);
        bar.setAccessibleName(QStringLiteral("Position"));
        // The bar must expose a value interface as well as a slider role.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&bar);
        QVERIFY(accessible && accessible->valueInterface());
        QCOMPARE(accessible->role(), QAccessible::Slider);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Position"));
        QCOMPARE(accessible->valueInterface()->maximumValue().toInt(), 100);
        QSignalSpy changes(&bar, &HorizontalSlider::valueChanged);
        accessible->valueInterface()->setCurrentValue(asked);
        QCOMPARE(bar.value(), value);
        // A clamped request still emits valueChanged exactly once, carrying the clamped value.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toInt(), value);
        QCOMPARE(accessible->valueInterface()->currentValue().toInt(), value);
    }

    void sliderDegenerateRanges_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        // An inverted or empty range pins the value to the minimum. With a track narrower than the
        // handle plus both margins, or no width at all, a press gives the minimum.
        QTest::newRow("inverted: the minimum wins") << 822 << 10 << 5 << 10;
        QTest::newRow("empty range") << 822 << 7 << 6 << 7;
        QTest::newRow("no track") << 12 << 0 << 100 << 0;
        QTest::newRow("no width") << 0 << 0 << 100 << 0;
    }

    void sliderDegenerateRanges()
    {
        QFETCH(int, width);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        HorizontalSlider bar(QImage(), nullptr);
        bar.resize(width, 10);
        bar.setRange(minimum, maximum);
        pressAt(&bar, QPoint(6, 5));
        QCOMPARE(bar.value(), value);
        QVERIFY(bar.handlePosition() >= 6);
        // std::max keeps the upper bound at the margin when the bar is too narrow for any track,
        // so the handle never leaves x = 6.
        QVERIFY(bar.handlePosition() <= std::max(6, width - bar.handleWidth() - 6));
    }

    void panelFillsTwoColumns()
    {
        Panel panel;
        // The panel has a fixed width of 135.
        QCOMPARE(panel.width(), 135);
        auto *grid = qobject_cast<QGridLayout *>(panel.layout());
        QVERIFY(grid);
        QWidget *first = panel.addGroup(QStringLiteral("One"));
        QList<QWidget *> buttons;
        for (int i = 0; i < 3; ++i) {
            buttons.append(new QWidget);
            panel.addButton(buttons.last());
        }
        // Three buttons leave row 2 half full; the next group title still starts a fresh row below
        // it.
        QWidget *second = panel.addGroup(QStringLiteral("Two")); // after an odd count: a new row
        buttons.append(new QWidget);
        panel.addButton(buttons.last());

        auto cell = [grid](QWidget *widget) {
            int row, column, rowSpan, columnSpan;
            // indexOf finds the widget's layout item, and getItemPosition reports its row, column
            // and spans.
            grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
            return QList<int>{ row, column, rowSpan, columnSpan };
        };
        // Titles span both columns, and buttons fill left then right before moving down a row.
        QCOMPARE(cell(first), (QList<int>{ 0, 0, 1, 2 }));
        QCOMPARE(cell(buttons[0]), (QList<int>{ 1, 0, 1, 1 }));
        QCOMPARE(cell(buttons[1]), (QList<int>{ 1, 1, 1, 1 }));
        QCOMPARE(cell(buttons[2]), (QList<int>{ 2, 0, 1, 1 }));
        QCOMPARE(cell(second), (QList<int>{ 3, 0, 1, 2 }));
        QCOMPARE(cell(buttons[3]), (QList<int>{ 4, 0, 1, 1 }));
    }

    void groupsCollapseAndOpen()
    {
        Panel panel;
        auto *title = (panel.addGroup(QStringLiteral("Adjust")));
        QList<QWidget *> buttons;
        for (int i = 0; i < 3; ++i) {
            buttons.append(new QWidget);
            panel.addButton(buttons.last());
        }
        // The disabled button is also hidden, so the test can check that collapsing and reopening
        // leave it hidden.
        buttons[1]->setEnabled(false);
        buttons[1]->hide();
        auto *next = (panel.addGroup(QStringLiteral("Record")));
        QWidget *other = new QWidget;
        panel.addButton(other);
        panel.show();

        // A title click flips its image and hides the enabled buttons of its own group only; the
        // next group and its button stay as they were.
        title->click();
        QCOMPARE(title->imageName(), QStringLiteral("TOOL_TITLE_CLOSE"));
        QVERIFY(!buttons[0]->isVisible());
        QVERIFY(!buttons[1]->isVisible()); // disabled: left as it was
        QVERIFY(!buttons[2]->isVisible());
        QVERIFY(other->isVisible());
        QCOMPARE(next->imageName(), QStringLiteral("TOOL_TITLE_OPEN"));

        // Reopening shows only the enabled buttons again; the disabled one keeps its hidden state.
        title->click();
        QCOMPARE(title->imageName(), QStringLiteral("TOOL_TITLE_OPEN"));
        QVERIFY(buttons[0]->isVisible());
        QVERIFY(!buttons[1]->isVisible());
        QVERIFY(buttons[2]->isVisible());
    }

    void collapsingAllDisabledGroupOnlyFlipsTitle()
    {
        Panel panel;
        auto *title = (panel.addGroup(QStringLiteral("Adjust")));
        QWidget *shown = new QWidget;
        QWidget *hidden = new QWidget;
        panel.addButton(shown);
        panel.addButton(hidden);
        shown->setEnabled(false);
        hidden->setEnabled(false);
        hidden->hide();
        panel.show();

        // Every button here is disabled, so the click only flips the title image, and the visible
        // disabled button stays visible.
        title->click();
        QCOMPARE(title->imageName(), QStringLiteral("TOOL_TITLE_CLOSE"));
        QVERIFY(shown->isVisible());
        QVERIFY(!hidden->isVisible());
    }

    void showEnabledOnly()
    {
        Panel panel;
        auto *title = (panel.addGroup(QStringLiteral("Annotate")));
        QWidget *enabled = new QWidget;
        QWidget *disabled = new QWidget;
        panel.addButton(enabled);
        panel.addButton(disabled);
        panel.show();
        disabled->setEnabled(false);
        // showEnabledOnly shows enabled buttons and hides disabled ones.
        panel.showEnabledOnly();
        QVERIFY(enabled->isVisible());
        QVERIFY(!disabled->isVisible());
        // A collapsed group stays collapsed: the state shown is the state.
        title->click();
        disabled->setEnabled(true);
        panel.showEnabledOnly();
        // Once its group is collapsed, showEnabledOnly leaves every button hidden, even one just
        // enabled, while the title stays visible.
        QVERIFY(!enabled->isVisible());
        QVERIFY(!disabled->isVisible());
        QVERIFY(title->isVisible());
        QCOMPARE(title->imageName(), QStringLiteral("TOOL_TITLE_CLOSE"));
        title->click();
        // Reopening the group applies the enabled state, so both buttons show.
        QVERIFY(enabled->isVisible());
        QVERIFY(disabled->isVisible());
    }
};

QTEST_MAIN(TestWidgetKit)
#include "tst_widget_kit.moc"

#include "ImageButton.h"

#include "SkinImage.h"

#include <QAccessibleWidget>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <mutex>

namespace {

constexpr int kHoldMilliseconds = 500;

// What assistive technology sees of an ImageButton. Qt's own button
// interface toggles a checkable button without clicking it, so a mode or a
// tool "toggled" from a screen reader would look chosen and do nothing:
// here pressing and toggling are both a click, as with the mouse.
class ImageButtonAccessible : public QAccessibleWidget
{
public:
    explicit ImageButtonAccessible(ImageButton *button)
        : QAccessibleWidget(button, button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button)
    {
    }

    ImageButton *button() const { return static_cast<ImageButton *>(widget()); }

    QAccessible::Role role() const override
    {
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    // The accessible name, else the text on the button.
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? button()->text() : name;
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (button()->isEnabled())
            names << (button()->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (!button()->isEnabled())
            return;
        if (action == pressAction() || action == toggleAction())
            button()->animateClick();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface *accessibleImageButton(const QString &className, QObject *object)
{
    Q_UNUSED(className);
    auto *button = qobject_cast<ImageButton *>(object);
    return button ? new ImageButtonAccessible(button) : nullptr;
}

} // namespace

ImageButton::ImageButton(const QString &name, QWidget *parent, const QPoint &position)
    : QPushButton(parent)
{
    init(name, position);
}

ImageButton::ImageButton(const QString &name, const QString &toolTip, const QPoint &position)
    : QPushButton(nullptr)
{
    init(name, position);
    setToolTip(toolTip);
    // The picture says nothing to a screen reader: the tool tip names it.
    setAccessibleName(toolTip);
}

void ImageButton::init(const QString &name, const QPoint &position)
{
    static std::once_flag accessible;
    std::call_once(accessible, [] { QAccessible::installFactory(accessibleImageButton); });
    setFlat(true);
    // Reached with Tab, not taken by a click: a click leaves the keys to the
    // window (Space freezes, not presses the button clicked last).
    setFocusPolicy(Qt::TabFocus);
    m_holdTimer = new QTimer(this);
    m_holdTimer->setSingleShot(true);
    m_holdTimer->setInterval(kHoldMilliseconds);
    connect(m_holdTimer, &QTimer::timeout, this, [this] {
        m_held = isSignalConnected(QMetaMethod::fromSignal(&ImageButton::hold));
        Q_EMIT hold();
    });
    setImage(name);
    move(position);
}

void ImageButton::setImage(const QString &name)
{
    m_imageName = name;
    m_normalImage = SkinImage::load(SkinImage::normalPath(name));
    m_pressedImage = SkinImage::load(SkinImage::clickPath(name));
    if (m_pressedImage.isNull())
        m_pressedImage = m_normalImage;
    m_hoverImage = SkinImage::load(SkinImage::overPath(name));
    if (m_hoverImage.isNull())
        m_hoverImage = m_normalImage;
    setFixedSize(SkinImage::sizeOf(m_normalImage));
    update();
}

void ImageButton::setTextColor(const QColor &color)
{
    m_labelColor = color;
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (isDown() || isChecked())
        painter.drawImage(0, 0, m_pressedImage);
    else if (m_hovered)
        painter.drawImage(0, 0, m_hoverImage);
    else
        painter.drawImage(0, 0, m_normalImage);
    if (hasFocus()) {
        // Where the keyboard is: a ring inside the button's edge.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    const QString label = text();
    if (label.isEmpty())
        return;
    const QFontMetrics metrics(font());
    const int x = (width() - metrics.horizontalAdvance(label)) / 2;
    const int y = (height() + metrics.height()) / 2 - 3;
    painter.setFont(font());
    painter.setPen(m_labelColor.isValid() ? m_labelColor : palette().color(QPalette::ButtonText));
    painter.drawText(x, y, label);
}

void ImageButton::mousePressEvent(QMouseEvent *event)
{
    m_held = false;
    if ((event->buttons() & Qt::LeftButton) && !m_holdTimer->isActive())
        m_holdTimer->start();
    QPushButton::mousePressEvent(event);
}

void ImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        m_holdTimer->stop();
    if (m_held && event->button() == Qt::LeftButton) {
        // The hold was the press's meaning: let go without a click (a
        // checkable button keeps its state).
        m_held = false;
        setDown(false);
        Q_EMIT released();
        event->accept();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

void ImageButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    setCursor(Qt::ArrowCursor);
    update();
    QPushButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

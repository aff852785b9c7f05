#include "Panel.h"

#include "ImageButton.h"
#include "SkinImage.h"

#include <QGridLayout>
#include <QPainter>
#include <QSpacerItem>

Panel::Panel(QWidget *parent)
    : QWidget(parent)
    , m_top(SkinImage::load(QStringLiteral(":/icons/Background_Sub/ICON_BK_TOP.png")))
    , m_middle(SkinImage::load(QStringLiteral(":/icons/Background_Sub/ICON_BK_MID.png")))
    , m_bottom(SkinImage::load(QStringLiteral(":/icons/Background_Sub/ICON_BK_BOT.png")))
    , m_grid(new QGridLayout(this))
{
    m_grid->setSpacing(0);
    m_grid->setContentsMargins(0, 5, 4, 5);
    setFixedWidth(m_middle.width());
}

ImageButton *Panel::addGroup(const QString &title)
{
    auto *button = new ImageButton(QStringLiteral("TOOL_TITLE_OPEN"), QString(), QPoint(0, 0));
    connect(button, &ImageButton::clicked, this, &Panel::toggleGroup);
    button->setText(title);
    button->setFont(QFont(QStringLiteral("Arial"), 10));
    button->setTextColor(Qt::white);
    m_titleIndexes.append(m_widgets.size());
    m_widgets.append(button);
    if (m_column == 1)
        ++m_row;
    m_grid->addWidget(button, m_row, 0, 1, 2);
    ++m_row;
    m_column = 0;
    return button;
}

void Panel::addButton(QWidget *widget)
{
    m_widgets.append(widget);
    m_grid->addWidget(widget, m_row, m_column);
    m_row += (m_column + 1) / 2;
    m_column = (m_column + 1) % 2;
}

void Panel::addStretch()
{
    if (m_column == 1)
        ++m_row;
    m_grid->addItem(new QSpacerItem(0, 10000, QSizePolicy::Maximum, QSizePolicy::Maximum), m_row, 0, 1, 2);
}

void Panel::showEnabledOnly()
{
    for (QWidget *widget : std::as_const(m_widgets))
        widget->setVisible(widget->isEnabled());
}

void Panel::toggleGroup()
{
    auto *title = qobject_cast<ImageButton *>(sender());
    const int titleIndex = m_widgets.indexOf(title);
    const int position = m_titleIndexes.indexOf(titleIndex);
    if (title == nullptr || position < 0)
        return;
    const int first = titleIndex + 1;
    const int last = position + 1 < m_titleIndexes.size() ? m_titleIndexes.at(position + 1) - 1
                                                          : m_widgets.size() - 1;
    bool lastEnabledVisible = false;
    for (int i = first; i <= last; ++i) {
        QWidget *widget = m_widgets.at(i);
        if (!widget->isEnabled())
            continue;
        widget->setVisible(!widget->isVisibleTo(this));
        lastEnabledVisible = widget->isVisibleTo(this);
    }
    title->setImage(lastEnabledVisible ? QStringLiteral("TOOL_TITLE_OPEN") : QStringLiteral("TOOL_TITLE_CLOSE"));
}

void Panel::resizeEvent(QResizeEvent *event)
{
    const int height = this->height() - m_top.height() - m_bottom.height();
    m_middleStretched = (m_middle.isNull() || height <= 0)
            ? QImage()
            : m_middle.scaled(m_middle.width(), height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QWidget::resizeEvent(event);
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_top);
    painter.drawImage(0, m_top.height(), m_middleStretched);
    painter.drawImage(0, m_top.height() + m_middleStretched.height(), m_bottom);
}

/*
 * Draws the side bar's skin from a top image, a stretched middle image and a bottom image, and
 * lays its widgets out two to a row under group titles. addGroup and addButton append to parallel
 * lists: the widget, its group number, and, for a title, its position. showEnabledOnly and
 * toggleGroup read these lists to decide what is visible. Widgets added before any group get group
 * -1, so a closed group never hides them.
 */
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
    // The width is fixed to the middle image's width, so resizing the panel only ever changes the
    // stretched height.
    setFixedWidth(SkinImage::sizeOf(m_middle).width());
}

ImageButton *Panel::addGroup(const QString &title)
{
    auto *button = new ImageButton(QStringLiteral("TOOL_TITLE_OPEN"), QString(), QPoint(0, 0));
    connect(button, &ImageButton::clicked, this, &Panel::toggleGroup);
    button->setText(title);
    button->setFont(QFont(QStringLiteral("Arial"), 10));
    button->setTextColor(Qt::white);
    m_titleIndexes.append(m_widgets.size());
    m_groupOpen.append(true);
    m_widgets.append(button);
    m_groupOf.append(m_groupOpen.size() - 1);
    // A title that comes after an odd number of buttons starts on the row below the last button,
    // not beside it.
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
    m_groupOf.append(m_groupOpen.size() - 1);
    m_grid->addWidget(widget, m_row, m_column);
    // From column 0 the next widget goes to the right on the same row; from column 1 the row
    // advances and the column returns to 0. Buttons therefore fill left, right, then the next row.
    m_row += (m_column + 1) / 2;
    m_column = (m_column + 1) % 2;
}

void Panel::addStretch()
{
    if (m_column == 1)
        ++m_row;
    // The spacer spans both columns and starts a fresh row if the last row is half full.
    m_grid->addItem(new QSpacerItem(0, 10000, QSizePolicy::Maximum, QSizePolicy::Maximum), m_row, 0, 1, 2);
}

void Panel::showEnabledOnly()
{
    for (int i = 0; i < m_widgets.size(); ++i) {
        QWidget *widget = m_widgets.at(i);
        const int group = m_groupOf.at(i);
        const bool title = m_titleIndexes.contains(i);
        widget->setVisible(widget->isEnabled() && (title || group < 0 || m_groupOpen.at(group)));
    }
}

void Panel::toggleGroup()
{
    auto *title = qobject_cast<ImageButton *>(sender());
    // A title's place among the titles is its group number, which is also its index in
    // m_groupOpen.
    const int position = m_titleIndexes.indexOf(int(m_widgets.indexOf(title)));
    if (title == nullptr || position < 0)
        return;
    const bool open = !m_groupOpen.at(position);
    m_groupOpen[position] = open;
    title->setImage(open ? QStringLiteral("TOOL_TITLE_OPEN") : QStringLiteral("TOOL_TITLE_CLOSE"));
    // The group's enabled widgets follow; disabled ones are left as they are.
    for (int i = 0; i < m_widgets.size(); ++i)
        if (m_groupOf.at(i) == position && !m_titleIndexes.contains(i) && m_widgets.at(i)->isEnabled())
            m_widgets.at(i)->setVisible(open);
}

void Panel::resizeEvent(QResizeEvent *event)
{
    // The middle gets whatever height is left between the two ends. For example, a panel 600 high
    // with ends 20 and 30 high gives a middle 550 high.
    const int height = this->height() - SkinImage::sizeOf(m_top).height() - SkinImage::sizeOf(m_bottom).height();
    m_middleStretched = SkinImage::stretched(m_middle, SkinImage::sizeOf(m_middle).width(), height);
    QWidget::resizeEvent(event);
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_top);
    const int top = SkinImage::sizeOf(m_top).height();
    painter.drawImage(0, top, m_middleStretched);
    // The bottom image starts where the stretched middle ends.
    painter.drawImage(0, top + SkinImage::sizeOf(m_middleStretched).height(), m_bottom);
}

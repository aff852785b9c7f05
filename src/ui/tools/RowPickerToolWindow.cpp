/*
 * Lays out the shared row of checkable image buttons for the effect and mask pickers, remembers
 * which id each position stands for, and hands every click to the subclass through chosen.
 */
#include "RowPickerToolWindow.h"

#include "ImageButton.h"
#include "SkinImage.h"

RowPickerToolWindow::RowPickerToolWindow(ImageButton *anchor, CurrentCanvas &current, QWidget *parent,
                                         const QString &title)
    : ToolWindow(SkinImage::load(QStringLiteral(":/icons/Background/POP_BK_TOOL.png")), anchor, parent, title)
    , m_current(current)
{
    // The group knows each button by its position, so chosen gets an index into ids() and
    // buttons(), not the id.
    connect(&m_group, &QButtonGroup::idClicked, this, [this](int position) { chosen(position); });
}

void RowPickerToolWindow::addButtons(const QStringList &names, const QList<int> &ids, const QStringList &labels)
{
    m_ids = ids;
    for (int i = 0; i < names.size(); ++i) {
        auto *button = new ImageButton(names.at(i), this, QPoint(4 + 60 * i, 18));
        button->setCheckable(true);
        button->setAccessibleName(labels.value(i));
        m_group.addButton(button, i);
        m_buttons.append(button);
    }
}

void RowPickerToolWindow::showChoice(int id)
{
    for (int i = 0; i < m_ids.size(); ++i)
        if (m_ids.at(i) == id)
            m_buttons.at(i)->setChecked(true);
}

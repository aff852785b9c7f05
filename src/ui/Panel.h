#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

class QGridLayout;
class ImageButton;

// The side bar: collapsible groups of buttons in a two-column grid. A group
// is a title (an image button that opens or closes the group) followed by the
// buttons added after it.
class Panel : public QWidget
{
    Q_OBJECT

public:
    explicit Panel(QWidget *parent = nullptr);

    // Starts a new group under a title that spans both columns.
    ImageButton *addGroup(const QString &title);
    // Adds a widget to the current group: left cell, then right cell.
    void addButton(QWidget *widget);
    // A spacer that soaks up the remaining height.
    void addStretch();
    // Shows every enabled widget of an open group and hides the rest; a
    // closed group stays closed, as its title shows.
    void showEnabledOnly();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void toggleGroup();

private:
    QImage m_top;
    QImage m_middle;
    QImage m_bottom;
    QImage m_middleStretched;
    QGridLayout *m_grid;
    int m_row = 0;
    int m_column = 0;
    QList<QWidget *> m_widgets;   // titles and buttons, in insertion order
    QList<int> m_titleIndexes;    // position in m_widgets of each title
    QList<bool> m_groupOpen;      // of each group, in order
    QList<int> m_groupOf;         // the group of each widget in m_widgets
};

#pragma once

#include "ImageWidget.h"

#include <QButtonGroup>
#include <QList>
#include <QStringList>

class HorizontalSlider;
class PhotographSource;
class ThumbnailButton;
class ThumbnailLoader;

// The strip of thumbnails over the bottom of the photograph canvas: one
// button per picture of the folder, as many as fit, centred; the shown
// picture's button checked and scrolled into view; a scroll bar below pages
// through the rest. The pictures load on a thread of the strip's own.
class ThumbnailWidget : public ImageWidget
{
    Q_OBJECT

public:
    ThumbnailWidget(PhotographSource *source, HorizontalSlider *scrollBar, QWidget *parent = nullptr);
    ~ThumbnailWidget() override;

    // New buttons for the source's pictures, faces loading afresh.
    void rebuild();

    int visibleCount() const { return m_visibleCount; }
    int firstVisible() const { return m_firstVisible; }
    int leftMargin() const { return m_leftMargin; }
    const QList<ThumbnailButton *> &buttons() const { return m_buttons; }

    // Pitch of one thumbnail: its width and the gap after it.
    static constexpr int kPitch = 66;

public Q_SLOTS:
    void photographSelected();
    void photographChanged(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private Q_SLOTS:
    void viewChanged(int first);

private:
    void count();
    void layout();

    PhotographSource *m_source;
    HorizontalSlider *m_scrollBar;
    int m_visibleCount = 0;
    int m_firstVisible = 0;
    int m_leftMargin = 50;
    ThumbnailLoader *m_loader;
    QButtonGroup m_buttonGroup;
    QList<ThumbnailButton *> m_buttons;
    int m_rightReserve = 40;
    int m_spacing = 10;
    int m_top = 5;
    QStringList m_paths;
};

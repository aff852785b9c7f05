/*
 * Keeps one hidden ThumbnailButton per file of the source and shows a window of m_visibleCount
 * buttons from m_firstVisible on, centred by m_leftMargin. rebuild and resizeEvent size that
 * window through count and place the buttons with layout, and the scroll bar's range follows it.
 * The slider's setValue emits nothing, so code that moves the scroll bar also sets m_firstVisible
 * itself; user drags arrive through viewChanged. Thumbnails come from the loader by index and go
 * to the matching button.
 */
#include "ThumbnailWidget.h"

#include "HorizontalSlider.h"
#include "PhotographSource.h"
#include "SkinImage.h"
#include "ThumbnailButton.h"
#include "ThumbnailLoader.h"

#include <QFileInfo>
#include <QPainter>

ThumbnailWidget::ThumbnailWidget(PhotographSource *source, HorizontalSlider *scrollBar, QWidget *parent)
    : ImageWidget(SkinImage::load(QStringLiteral(":/icons/Background/THUMBNIL_BAR.png")), parent)
    , m_source(source)
    , m_scrollBar(scrollBar)
    , m_loader(new ThumbnailLoader(this))
{
    // Exclusive, so checking the shown picture's button unchecks the one before.
    m_buttonGroup.setExclusive(true);
    rebuild();
    connect(source, &PhotographSource::photographChanged, this, &ThumbnailWidget::photographChanged);
    connect(source, &PhotographSource::filesChanged, this, &ThumbnailWidget::rebuild);
    connect(scrollBar, &HorizontalSlider::valueChanged, this, &ThumbnailWidget::viewChanged);
    connect(m_loader, &ThumbnailLoader::loaded, this, [this](int index, const QImage &thumbnail) {
        // Keeps the loader's index within the current button list.
        if (index >= 0 && index < m_buttons.size())
            m_buttons.at(index)->setThumbnail(thumbnail);
    });
}

ThumbnailWidget::~ThumbnailWidget()
{
    // Nothing is handed to the buttons while they go away.
    m_loader->stopLoading();
}

// How many thumbnails fit, and the margin that centres them.
void ThumbnailWidget::count()
{
    const int n = int(m_paths.size());
    // Uses the left margin as it stands, 50 after rebuild. Example: width 500, reserve 40, margin
    // 50 give 410 / 66 = 6 buttons when there are at least six files, then a margin of (500 - 396)
    // / 2 = 52.
    m_visibleCount = std::max(0, std::min(n, (width() - m_rightReserve - m_leftMargin) / kPitch));
    m_leftMargin = (width() - kPitch * m_visibleCount) / 2;
}

void ThumbnailWidget::rebuild()
{
    // Stopped before the buttons go, so no thumbnail of the old list is handed to the new buttons.
    m_loader->stopLoading();
    for (ThumbnailButton *button : std::as_const(m_buttons)) {
        m_buttonGroup.removeButton(button);
        delete button;
    }
    m_buttons.clear();
    m_paths = m_source->filePaths();
    const int n = int(m_paths.size());
    // Reset before count, which subtracts the current margin from the width.
    m_leftMargin = 50;
    count();
    // A new list starts at its first thumbnail.
    m_firstVisible = 0;
    for (int i = 0; i < n; ++i) {
        auto *button = new ThumbnailButton(this);
        // Hidden until layout shows the ones inside the window.
        button->hide();
        button->setFixedSize(ThumbnailButton::kWidth, ThumbnailButton::kHeight);
        button->setAccessibleName(QFileInfo(m_paths.at(i)).fileName());
        connect(button, &ThumbnailButton::clicked, this, &ThumbnailWidget::photographSelected);
        m_buttons.append(button);
        m_buttonGroup.addButton(button);
    }
    layout();
    // Example: 10 files with 6 visible give the range 0 to 4; when all files fit it is 0 to 0.
    m_scrollBar->setRange(0, n - m_visibleCount);
    // setValue emits nothing; m_firstVisible was already set to 0 above.
    m_scrollBar->setValue(0);
    m_loader->startLoading(m_paths);
}

void ThumbnailWidget::layout()
{
    for (ThumbnailButton *button : std::as_const(m_buttons))
        button->hide();
    for (int i = m_firstVisible; i < m_firstVisible + m_visibleCount && i < m_buttons.size(); ++i) {
        ThumbnailButton *button = m_buttons.at(i);
        // One slot every kPitch = 66 pixels: the third shown button sits at margin + 132.
        button->move(m_leftMargin + (i - m_firstVisible) * kPitch, m_top);
        button->show();
        button->raise();
    }
}

void ThumbnailWidget::photographSelected()
{
    // The clicked button's place in the list; -1 when the sender is not one of them.
    const int index = int(m_buttons.indexOf(qobject_cast<ThumbnailButton *>(sender())));
    if (index >= 0)
        m_source->selectPhotograph(index);
}

void ThumbnailWidget::photographChanged(int id)
{
    if (id < 0 || id >= m_buttons.size())
        return;
    // Scrolls only when the button lies outside the window. Example: first 0, 6 visible, id 8
    // gives first 3, showing buttons 3 to 8.
    if (id < m_firstVisible) {
        m_scrollBar->setValue(id);
        m_firstVisible = id;
        layout();
    } else if (id >= m_firstVisible + m_visibleCount) {
        m_scrollBar->setValue(id - m_visibleCount + 1);
        m_firstVisible = id - m_visibleCount + 1;
        layout();
    }
    // With the exclusive group this unchecks the button checked before.
    m_buttons.at(id)->setChecked(true);
}

void ThumbnailWidget::viewChanged(int first)
{
    // Comes from the slider's valueChanged, so from the user, not from setValue.
    m_firstVisible = first;
    layout();
}

void ThumbnailWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_image.isNull())
        painter.drawImage(rect(), m_image);
}

void ThumbnailWidget::resizeEvent(QResizeEvent *event)
{
    const int n = int(m_paths.size());
    count();
    m_scrollBar->setRange(0, n - m_visibleCount);
    // Keeps the window inside the list when more fit: 10 files, first 4, now 8 visible gives first
    // 2.
    m_firstVisible = std::clamp(m_firstVisible, 0, std::max(n - m_visibleCount, 0));
    layout();
    ImageWidget::resizeEvent(event);
}

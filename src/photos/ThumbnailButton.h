#pragma once

#include <QImage>
#include <QPushButton>

// One thumbnail of the strip: a black face with the picture, once loaded,
// centred; a red border when checked or pressed, white under the pointer,
// gray otherwise.
class ThumbnailButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kWidth = 56;
    static constexpr int kHeight = 50;

    explicit ThumbnailButton(QWidget *parent);

    bool isLoaded() const { return m_loaded; }
    QImage thumbnail() const { return m_thumbnail; }

public Q_SLOTS:
    // Called on the GUI thread (queued from the loader thread).
    void setThumbnail(const QImage &thumbnail);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hover = false;
    bool m_loaded = false;
    QImage m_thumbnail;
};

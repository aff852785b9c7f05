#pragma once

#include <QImage>
#include <QWidget>

// A fixed-size widget that shows one image.
class ImageWidget : public QWidget
{
    Q_OBJECT

public:
    ImageWidget(const QImage &image, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

    QImage m_image;
};

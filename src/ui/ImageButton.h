#pragma once

#include <QColor>
#include <QImage>
#include <QPushButton>

class QTimer;

// The push button of the whole interface, drawn from the images of a skin name
// (normal, pressed, hover), that also reports a press held for 500 ms.
class ImageButton : public QPushButton
{
    Q_OBJECT

public:
    // A button with the images of name, child of parent, moved to position.
    ImageButton(const QString &name, QWidget *parent, const QPoint &position);
    // The same without a parent and with a tool tip; a layout adopts it.
    ImageButton(const QString &name, const QString &toolTip, const QPoint &position);

    // Loads the images of name (a missing pressed or hover image falls back to
    // the normal one), takes the normal image's size as the fixed size, repaints.
    void setImage(const QString &name);
    QString imageName() const { return m_imageName; }

    // Pen of the button text.
    void setTextColor(const QColor &color);

Q_SIGNALS:
    // The left button has been held for 500 ms. A hold that something acts
    // on (a picker opens) is the press's whole meaning: the release that
    // follows is no click. Where nothing listens, the click still comes.
    void hold();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void init(const QString &name, const QPoint &position);

    QString m_imageName;
    QImage m_normalImage;
    QImage m_pressedImage;
    QImage m_hoverImage;
    bool m_hovered = false;
    QColor m_labelColor;
    QTimer *m_holdTimer; // single-shot, 500 ms, a child of the button
    bool m_held = false; // this press was a hold that something acted on
};

#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

class QImage;
class QPainter;
class QTextEdit;
class QWidget;

// The text tool's box: typed into over the canvas, then drawn into the
// layer of drawings. The style applies to what is typed next. GUI thread.
class TextBox
{
public:
    // The box is a hidden child of canvas, in the canvas's font.
    explicit TextBox(QWidget *canvas);

    void setColor(const QColor &color);
    void setFamily(const QString &family);
    void setSize(int points);
    QColor color() const { return m_color; }
    QString family() const { return m_family; }
    int size() const { return m_size; }

    bool isOpen() const;
    // Opens empty at a widget point, at most 300 pixels wide and high and
    // within room (the canvas's size), with the keyboard's focus.
    void open(const QPoint &at, QSize room);
    // Closes the box; its contents stay until the next open().
    void close();
    // Draws the contents as they stood on screen; painter maps widget
    // pixels to where they go.
    void draw(QPainter *painter) const;
    // Draws the contents into an image at anchor, scale image pixels per
    // widget pixel, as they stood on screen.
    void drawInto(QImage &image, const QPoint &anchor, double scale) const;

private:
    void applyFormat();

    QTextEdit *m_edit;
    QColor m_color = Qt::black;
    QString m_family;
    int m_size = 18;
};

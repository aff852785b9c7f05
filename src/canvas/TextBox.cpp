/*
 * Wraps a hidden QTextEdit on the canvas: the style setters store a value and push it into the
 * cursor's character format, open() places, empties and focuses the edit, and draw() renders its
 * document.
 */
#include "TextBox.h"

#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

TextBox::TextBox(QWidget *canvas)
    : m_edit(new QTextEdit(canvas))
    , m_family(canvas->font().family())
    , m_size(canvas->font().pointSize())
{
    m_edit->hide();
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setStyleSheet(QStringLiteral("border: none;"));
}

void TextBox::setColor(const QColor &color)
{
    m_color = color;
    applyFormat();
}

void TextBox::setFamily(const QString &family)
{
    m_family = family;
    applyFormat();
}

void TextBox::setSize(int points)
{
    m_size = points;
    applyFormat();
}

void TextBox::applyFormat()
{
    // With no selection, the cursor's format is what the next typed characters take.
    QTextCursor cursor = m_edit->textCursor();
    QTextCharFormat format = cursor.charFormat();
    format.setFont(QFont(m_family, m_size));
    format.setForeground(QBrush(m_color));
    cursor.setCharFormat(format);
    m_edit->setTextCursor(cursor);
}

bool TextBox::isOpen() const
{
    return m_edit->isVisible();
}

void TextBox::open(const QPoint &at, QSize room)
{
    m_edit->move(at);
    // Room 800 wide with at.x 700 gives 95 pixels; at.x 100 gives the cap of 300.
    m_edit->resize(std::min(300, room.width() - at.x() - 5), std::min(300, room.height() - at.y() - 5));
    m_edit->clear();
    m_edit->show();
    m_edit->setFocus(Qt::OtherFocusReason);
    // After clear(), so the style lands on the emptied document.
    applyFormat();
}

void TextBox::close()
{
    m_edit->hide();
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(0);
    m_edit->setTextCursor(cursor);
}

void TextBox::draw(QPainter *painter) const
{
    m_edit->document()->drawContents(painter);
}

void TextBox::drawInto(QImage &image, const QPoint &anchor, double scale) const
{
    QPainter painter(&image);
    // Translation before scaling: widget point (5, 5), with anchor (10, 10) and scale 2, lands at
    // (20, 20).
    painter.translate(anchor);
    painter.scale(scale, scale);
    draw(&painter);
}

#pragma once

#include <QStringList>
#include <QWidget>

class Slider;

// The marks under a horizontal slider's ticks, each centred under the place
// the handle takes at its value, and the unit after the last one. The
// scale stands below the slider; it reads the slider's geometry whenever it
// paints, so it follows the slider wherever the window puts both.
class SliderScale : public QWidget
{
    Q_OBJECT

public:
    // marks: one per value of the slider, from its minimum up.
    SliderScale(const Slider *slider, const QStringList &marks, const QString &unit, QWidget *parent = nullptr);

    const QStringList &marks() const { return m_marks; }
    const QString &unit() const { return m_unit; }

    // Where the mark of the value at index and the unit are drawn, in the
    // scale's pixels.
    QRect markRect(int index) const;
    QRect unitRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Slider *m_slider;
    QStringList m_marks;
    QString m_unit;
};

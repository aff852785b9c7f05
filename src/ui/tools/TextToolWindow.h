#pragma once

#include "ToolWindow.h"

#include <QButtonGroup>
#include <QList>
#include <QStringList>

#include <array>

class CurrentCanvas;
class QComboBox;

// The text tool's style: a colour row, a font family box and an editable
// point-size box. Each choice goes straight to the current canvas, which
// applies it to what is typed next.
class TextToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    // parent: the main window.
    TextToolWindow(QWidget *anchor, CurrentCanvas &current, QWidget *parent);

    // Point sizes the size box accepts when typed.
    static constexpr int kMinimumSize = 1;
    static constexpr int kMaximumSize = 500;

private Q_SLOTS:
    void showState();
    void colorChanged(int index);
    void fontFaceChanged();
    void fontSizeChanged();

private:
    CurrentCanvas &m_current;
    QComboBox *m_fontBox;
    QComboBox *m_sizeBox;
    QStringList m_families;
    QList<int> m_sizes;
    std::array<ImageButton *, 4> m_colorButtons{};
    QButtonGroup m_colorGroup;
};

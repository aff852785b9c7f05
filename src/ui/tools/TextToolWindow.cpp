/*
 * Builds the text tool's colour row, font family box and size box, shows the current canvas's text
 * style in them at start and at each canvas switch, and sends each user change straight to that
 * canvas. Colours travel as indexes into the line-colour table; family and size travel as the
 * boxes' text. Showing the state only moves the controls: no signal it raises writes back to the
 * canvas.
 */
#include "TextToolWindow.h"

#include "CurrentCanvas.h"
#include "ImageButton.h"
#include "ImageCanvas.h"
#include "SkinImage.h"
#include "StyleTables.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

TextToolWindow::TextToolWindow(QWidget *anchor, CurrentCanvas &current, QWidget *parent)
    : ToolWindow(SkinImage::load(QStringLiteral(":/icons/Background/POP_BK_COLOR_2LINE")), anchor, parent,
                 tr("Text"))
    , m_current(current)
{
    auto *caption = new QLabel(tr("Color"), this);
    caption->setStyleSheet(QStringLiteral("font-family: Arial; font-size: 15px; color: white;"));
    caption->move(8, 45);
    // Only the four colours: the NONE name, entry 4, is left out, and the buttons stand 33 pixels
    // apart from x = 130.
    for (int i = 0; i < 4; ++i) {
        auto *button = new ImageButton(
                QStringLiteral("ICON_LINE_COLOR_%1").arg(QLatin1String(StyleTables::kLineColorNames[i])), this,
                QPoint(130 + i * 33, 43));
        button->setCheckable(true);
        button->setAccessibleName(StyleTables::accessibleName(caption->text(), StyleTables::kLineColorLabels[size_t(i)]));
        m_colorGroup.addButton(button, i);
        m_colorButtons[i] = button;
    }
    connect(&m_colorGroup, &QButtonGroup::idClicked, this, &TextToolWindow::colorChanged);

    // The family list is kept beside the box, in the same order, so showState can turn a family
    // into an entry.
    m_families = QFontDatabase::families();
    m_fontBox = new QComboBox(this);
    m_fontBox->setObjectName(QStringLiteral("fontBox"));
    m_fontBox->addItems(m_families);
    m_fontBox->move(10, 20);
    m_fontBox->setFixedWidth(150);
    connect(m_fontBox, &QComboBox::activated, this, &TextToolWindow::fontFaceChanged);

    m_sizes = QFontDatabase::standardSizes();
    m_sizeBox = new QComboBox(this);
    m_sizeBox->setObjectName(QStringLiteral("sizeBox"));
    m_sizeBox->setEditable(true);
    // Typed sizes are applied, never added to the list.
    m_sizeBox->setInsertPolicy(QComboBox::NoInsert);
    m_sizeBox->setValidator(new QIntValidator(kMinimumSize, kMaximumSize, m_sizeBox));
    for (int size : std::as_const(m_sizes))
        m_sizeBox->addItem(QString::number(size));
    m_sizeBox->move(165, 20);
    m_sizeBox->setFixedWidth(70);
    connect(m_sizeBox, &QComboBox::activated, this, &TextToolWindow::fontSizeChanged);
    // Every edit applies at once: typing 12 sends 1, then 12.
    connect(m_sizeBox, &QComboBox::editTextChanged, this, &TextToolWindow::fontSizeChanged);

    connect(&current, &CurrentCanvas::switched, this, &TextToolWindow::showState);
    showState();
}

void TextToolWindow::showState()
{
    const ImageCanvas *canvas = m_current.canvas();
    for (int i = 0; i < 4; ++i) {
        // Colours are compared exactly; a colour outside the table leaves the last checked button
        // as it is.
        if (StyleTables::kLineColors[i] == canvas->textColor()) {
            m_colorButtons[i]->setChecked(true);
            break;
        }
    }
    // The family the canvas really draws with, which may stand in for the one it asked for.
    const QString family = QFontInfo(QFont(canvas->textFamily())).family();
    const int familyIndex = m_families.indexOf(family);
    if (familyIndex >= 0)
        m_fontBox->setCurrentIndex(familyIndex);
    const int sizeIndex = m_sizes.indexOf(canvas->textSize());
    if (sizeIndex >= 0) {
        // Changing the editable box's entry rewrites its text, which would emit editTextChanged
        // and send the size back to the canvas.
        const QSignalBlocker blocker(m_sizeBox);
        m_sizeBox->setCurrentIndex(sizeIndex);
    }
}

void TextToolWindow::colorChanged(int index)
{
    m_current.canvas()->setTextColor(StyleTables::kLineColors[index]);
}

void TextToolWindow::fontFaceChanged()
{
    m_current.canvas()->setTextFont(m_fontBox->currentText());
}

void TextToolWindow::fontSizeChanged()
{
    bool ok = false;
    const int size = m_sizeBox->currentText().toInt(&ok);
    // Text that toInt cannot read, such as an empty box while typing, is ignored.
    if (ok && size >= kMinimumSize && size <= kMaximumSize)
        m_current.canvas()->setTextSize(size);
}

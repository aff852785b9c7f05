#include "DocumentScene.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Scene units: the frame's height is 1000 of them at no zoom; the sheet
// (A4, upright) stands in the middle, 900 high.
constexpr double kSceneHeight = 1000;
constexpr double kSheetHeight = 900;
constexpr double kSheetWidth = kSheetHeight / 1.4142;
// The sheet lies a little askew, as a sheet put down by hand does.
constexpr double kSheetTilt = -1.2;

QFont font(const char *family, int pixelSize, bool bold = false, bool italic = false)
{
    QFont made(QString::fromLatin1(family));
    made.setPixelSize(pixelSize);
    made.setBold(bold);
    made.setItalic(italic);
    return made;
}

// From frame pixels to sheet units (origin at the sheet's top left corner)
// at the given zoom: the zoom narrows the field around the sheet's centre.
QTransform sheetTransform(QSize frame, double magnification)
{
    const double scale = frame.height() / kSceneHeight * magnification;
    QTransform transform;
    transform.translate(frame.width() / 2.0, frame.height() / 2.0);
    transform.scale(scale, scale);
    transform.rotate(kSheetTilt);
    transform.translate(-kSheetWidth / 2, -kSheetHeight / 2);
    return transform;
}

// Boards of wood across the field, in frame pixels; scale is frame pixels
// per scene unit. The grain is bands of lighter and darker wood along the
// boards, each a solid run of rows (strokes or gradients across the whole
// field cost many times more).
void drawDesk(QPainter &painter, QSize frame, double scale)
{
    constexpr double kBand = 14; // scene units
    constexpr double kBoard = 240;
    // Counted from the frame's middle, so that the zoom spreads the boards
    // around the sheet's centre.
    const double middle = frame.height() / 2.0;
    int y = 0;
    while (y < frame.height()) {
        const int band = int(std::floor((y - middle) / scale / kBand));
        const int next = std::min(frame.height(), int(std::ceil(middle + (band + 1) * kBand * scale)));
        const int shade = ((band * 7) % 5 + 5) % 5 * 5 - 10;
        const int rows = std::max(1, next - y);
        painter.fillRect(QRect(0, y, frame.width(), rows), QColor(150 + shade, 104 + shade * 3 / 4, 66 + shade / 2));
        y += rows;
    }
    // The seams between the boards.
    painter.setPen(QPen(QColor(90, 58, 34, 150), std::max(1.0, 3 * scale)));
    const double reach = middle / scale;
    for (double unit = std::floor(-reach / kBoard) * kBoard; unit < reach; unit += kBoard)
        painter.drawLine(QPointF(0, middle + unit * scale), QPointF(frame.width(), middle + unit * scale));
}

// A lamp, a ball and the ball's shadow on a wall, in sheet units.
void drawDiagram(QPainter &painter, const QRectF &box)
{
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    const QPointF lamp(box.left() + 35, box.center().y());
    const QPointF ball(box.center().x() - 5, box.center().y());
    const double wall = box.right() - 30;
    // Rays that graze the ball and meet the wall.
    painter.setPen(QPen(QColor(200, 150, 0), 1.5, Qt::DashLine));
    for (int side : { -1, 1 }) {
        const QPointF edge(ball.x(), ball.y() + side * 22);
        const double slope = (edge.y() - lamp.y()) / (edge.x() - lamp.x());
        painter.drawLine(lamp, QPointF(wall, lamp.y() + slope * (wall - lamp.x())));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 205, 40));
    painter.drawEllipse(lamp, 16, 16);
    painter.setBrush(QColor(215, 70, 45));
    painter.drawEllipse(ball, 22, 22);
    painter.setBrush(QColor(70, 70, 80));
    const double half = 22 * (wall - lamp.x()) / (ball.x() - lamp.x());
    painter.drawRect(QRectF(wall, lamp.y() - half, 10, 2 * half));
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.drawLine(QPointF(wall + 10, box.top() + 12), QPointF(wall + 10, box.bottom() - 12));
    painter.setFont(font("Liberation Sans", 12));
    painter.drawText(QRectF(lamp.x() - 30, box.bottom() - 26, 60, 16), Qt::AlignCenter, QStringLiteral("lamp"));
    painter.drawText(QRectF(ball.x() - 30, box.bottom() - 26, 60, 16), Qt::AlignCenter, QStringLiteral("ball"));
    painter.drawText(QRectF(wall - 45, box.top() + 6, 55, 16), Qt::AlignRight, QStringLiteral("shadow"));
}

// A printed photograph: a tree and its shadow on a meadow at noon.
void drawPhotograph(QPainter &painter, const QRectF &box)
{
    QLinearGradient sky(box.topLeft(), box.bottomLeft());
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(0.6, QColor(170, 205, 235));
    painter.setPen(Qt::NoPen);
    painter.fillRect(box, sky);
    painter.setBrush(QColor(255, 240, 180));
    painter.drawEllipse(QPointF(box.right() - 40, box.top() + 35), 18, 18);
    QPainterPath meadow(QPointF(box.left(), box.top() + box.height() * 0.62));
    meadow.cubicTo(QPointF(box.left() + box.width() * 0.35, box.top() + box.height() * 0.52),
                   QPointF(box.left() + box.width() * 0.65, box.top() + box.height() * 0.68),
                   QPointF(box.right(), box.top() + box.height() * 0.58));
    meadow.lineTo(box.bottomRight());
    meadow.lineTo(box.bottomLeft());
    meadow.closeSubpath();
    QLinearGradient grass(box.center().x(), box.top() + box.height() * 0.55, box.center().x(), box.bottom());
    grass.setColorAt(0, QColor(110, 170, 70));
    grass.setColorAt(1, QColor(50, 110, 40));
    painter.setBrush(grass);
    painter.drawPath(meadow);
    const QPointF foot(box.left() + box.width() * 0.42, box.top() + box.height() * 0.78);
    painter.setBrush(QColor(30, 60, 25, 150));
    painter.drawEllipse(QPointF(foot.x() + 6, foot.y() + 4), 34, 8);
    painter.setBrush(QColor(95, 65, 40));
    painter.drawRect(QRectF(foot.x() - 5, foot.y() - 45, 10, 45));
    painter.setBrush(QColor(40, 110, 45));
    painter.drawEllipse(QPointF(foot.x(), foot.y() - 65), 34, 30);
    painter.setBrush(QColor(60, 135, 55));
    painter.drawEllipse(QPointF(foot.x() - 12, foot.y() - 72), 18, 16);
    painter.setPen(QPen(QColor(250, 250, 250), 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
}

void drawSheet(QPainter &painter)
{
    const QRectF sheet(0, 0, kSheetWidth, kSheetHeight);
    // The sheet's shadow on the desk, then the paper.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 25, 15, 90));
    painter.drawRect(sheet.translated(7, 9));
    painter.setBrush(QColor(247, 246, 240));
    painter.drawRect(sheet);

    const double margin = 48;
    const double width = kSheetWidth - 2 * margin;
    painter.setPen(QColor(25, 45, 105));
    painter.setFont(font("Liberation Sans", 38, true));
    painter.drawText(QRectF(margin, 52, width, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Light and Shadow"));
    painter.setPen(QColor(110, 110, 110));
    painter.setFont(font("Liberation Sans", 15));
    painter.drawText(QRectF(margin, 104, width, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Worksheet 3  \u00b7  Science, Year 5"));
    painter.setPen(QPen(QColor(25, 45, 105), 2));
    painter.drawLine(QPointF(margin, 134), QPointF(kSheetWidth - margin, 134));

    painter.setPen(QColor(30, 30, 30));
    painter.setFont(font("Liberation Serif", 17));
    painter.drawText(QRectF(margin, 146, width, 120), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("When light meets an object it cannot pass through, a shadow forms on the "
                                    "side away from the light. The size of the shadow depends on how far the "
                                    "object stands from the lamp, and on how far the surface behind it stands "
                                    "from the object. Look at the two pictures below."));

    const double top = 282;
    const double figureWidth = (width - 24) / 2;
    drawDiagram(painter, QRectF(margin, top, figureWidth, 170));
    drawPhotograph(painter, QRectF(margin + figureWidth + 24, top, figureWidth, 170));
    painter.setPen(QColor(70, 70, 70));
    painter.setFont(font("Liberation Serif", 13, false, true));
    painter.drawText(QRectF(margin, top + 176, figureWidth, 20), Qt::AlignLeft,
                     QStringLiteral("Fig. 1  A lamp, a ball and its shadow"));
    painter.drawText(QRectF(margin + figureWidth + 24, top + 176, figureWidth, 20), Qt::AlignLeft,
                     QStringLiteral("Fig. 2  Shadows at noon"));

    const char *questions[] = {
        "1. Move the ball closer to the lamp. What happens to its shadow?",
        "2. Why is a shadow longest early in the morning?",
        "3. Draw the shadow of the tree at five in the afternoon.",
    };
    double y = 500;
    for (const char *question : questions) {
        painter.setPen(QColor(30, 30, 30));
        painter.setFont(font("Liberation Serif", 17));
        painter.drawText(QRectF(margin, y, width, 24), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(question));
        painter.setPen(QPen(QColor(150, 180, 215), 1.2));
        for (int line = 1; line <= 3; ++line)
            painter.drawLine(QPointF(margin, y + 24 + line * 34), QPointF(kSheetWidth - margin, y + 24 + line * 34));
        y += 130;
    }
    painter.setPen(QColor(120, 120, 120));
    painter.setFont(font("Liberation Sans", 13));
    painter.drawText(QRectF(margin, kSheetHeight - 40, width, 20), Qt::AlignCenter, QStringLiteral("3"));
}

// The lamp stands above the sheet's upper left corner: the light falls off
// towards the far corner and is a little warm. One pass over the picture
// lights it and sets its exposure (gain); the fall-off is the product of
// one along the rows and one down the columns, which looks round enough and
// costs two multiplications a byte.
void light(QImage &image, double magnification, double gain)
{
    const QSize frame = image.size();
    const QPointF lamp = sheetTransform(frame, magnification).map(QPointF(kSheetWidth * 0.2, kSheetHeight * 0.1));
    const double reach = frame.height() * 1.6 * magnification; // frame pixels
    const auto falloff = [reach](double distance) {
        const double share = distance / reach;
        return 1.0 / (1.0 + 0.55 * share * share);
    };
    // Per byte of a row (blue, green, red, unused): the fall-off along the
    // row, warmed; the unused byte keeps its 255.
    constexpr float kWarm[4] = { 0.90f, 0.965f, 1.0f, 1000.0f };
    const qsizetype rowBytes = qsizetype(frame.width()) * 4;
    std::vector<float> across(static_cast<size_t>(rowBytes));
    for (int x = 0; x < frame.width(); ++x)
        for (int channel = 0; channel < 4; ++channel)
            across[size_t(x) * 4 + channel] = float(falloff(x - lamp.x())) * kWarm[channel];
    for (int y = 0; y < frame.height(); ++y) {
        const float row = float(falloff(y - lamp.y()) * gain);
        uchar *bytes = image.scanLine(y);
        const float *factors = across.data();
        for (qsizetype i = 0; i < rowBytes; ++i) {
            const float value = bytes[i] * factors[i] * row + 0.5f;
            bytes[i] = uchar(value < 255.0f ? value : 255.0f);
        }
    }
}

void drawReadout(QPainter &painter, QSize frame, const DocumentScene::Exposure &exposure)
{
    const int unit = std::max(4, frame.height() / 40);
    const QRectF panel(unit, frame.height() - unit * 5, std::min(frame.width() - 2.0 * unit, unit * 22.0), unit * 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawRoundedRect(panel, unit / 2.0, unit / 2.0);
    QFont text(QStringLiteral("Liberation Sans"));
    text.setPixelSize(unit * 3 / 2);
    painter.setFont(text);
    painter.setPen(Qt::white);
    painter.drawText(panel.adjusted(unit, 0, -unit, -unit * 2), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Simulated camera  x%1").arg(exposure.magnification, 0, 'f', 2));
    // The brightness level as a bar over its range.
    const QRectF bar(panel.left() + unit, panel.bottom() - unit * 1.5, panel.width() - 2.0 * unit, unit);
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawRect(bar);
    if (exposure.maximum > exposure.minimum) {
        const double share = std::clamp(double(exposure.level - exposure.minimum) / (exposure.maximum - exposure.minimum),
                                        0.0, 1.0);
        painter.setBrush(QColor(0xff, 0xd4, 0x3b));
        painter.drawRect(QRectF(bar.topLeft(), QSizeF(bar.width() * share, bar.height())));
    }
}

// The ladybird walks an oval over the sheet once every twelve seconds,
// facing the way it goes; in sheet units.
void drawLadybird(QPainter &painter, double seconds, double gain)
{
    const auto exposed = [gain](int red, int green, int blue, int alpha = 255) {
        const auto scaled = [gain](int value) { return int(std::clamp(std::lround(value * gain), 0L, 255L)); };
        return QColor(scaled(red), scaled(green), scaled(blue), alpha);
    };
    const double angle = seconds * 2 * M_PI / 12;
    const QPointF centre(kSheetWidth / 2, kSheetHeight * 0.55);
    const QPointF at(centre.x() + std::cos(angle) * kSheetWidth * 0.3, centre.y() + std::sin(angle) * kSheetHeight * 0.3);
    const double heading = std::atan2(std::cos(angle) * kSheetHeight * 0.3, -std::sin(angle) * kSheetWidth * 0.3);
    painter.save();
    painter.translate(at);
    painter.rotate(heading * 180 / M_PI);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawEllipse(QPointF(2, 3), 12, 10);
    painter.setBrush(exposed(20, 20, 20));
    painter.drawEllipse(QPointF(11, 0), 6, 6);
    painter.setBrush(exposed(215, 35, 30));
    painter.drawEllipse(QPointF(0, 0), 12, 10);
    painter.setPen(QPen(exposed(20, 20, 20), 1.2));
    painter.drawLine(QPointF(-12, 0), QPointF(12, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(exposed(20, 20, 20));
    for (const QPointF dot : { QPointF(-5, -5), QPointF(-5, 5), QPointF(3, -4.5), QPointF(3, 4.5) })
        painter.drawEllipse(dot, 2.2, 2.2);
    painter.restore();
}

// The share of full light the brightness level lets through: 1.0 in the
// middle of the range, a doubling every four levels.
double exposureGain(const DocumentScene::Exposure &exposure)
{
    const double middle = (exposure.minimum + exposure.maximum) / 2.0;
    return std::pow(2.0, (exposure.level - middle) / 4.0);
}

} // namespace

void DocumentScene::drawStill(QSize size, const Exposure &exposure)
{
    if (m_still.size() != size)
        m_still = QImage(size, QImage::Format_RGB32);
    m_stillExposure = exposure;
    QPainter painter(&m_still);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double magnification = exposure.magnification;
    drawDesk(painter, size, size.height() / kSceneHeight * magnification);
    painter.setTransform(sheetTransform(size, magnification));
    drawSheet(painter);
    painter.end();
    light(m_still, magnification, exposureGain(exposure));
    if (!m_readout)
        return;
    painter.begin(&m_still);
    painter.setRenderHint(QPainter::Antialiasing);
    drawReadout(painter, size, exposure);
}

void DocumentScene::render(uchar *pixels, int width, int height, qsizetype stride, double seconds,
                           const Exposure &exposure)
{
    if (width <= 0 || height <= 0)
        return;
    const QSize size(width, height);
    // A magnification register written 0 shows the desk from far away, not
    // a division by zero.
    Exposure seen = exposure;
    seen.magnification = std::max(exposure.magnification, 0.01);
    if (m_still.size() != size || !(m_stillExposure == seen))
        drawStill(size, seen);
    const qsizetype rowBytes = qsizetype(width) * 4;
    const uchar *still = m_still.constBits();
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + y * stride, still + y * m_still.bytesPerLine(), rowBytes);

    QImage frame(pixels, width, height, stride, QImage::Format_RGB32);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(sheetTransform(size, seen.magnification));
    drawLadybird(painter, seconds, exposureGain(seen));
}

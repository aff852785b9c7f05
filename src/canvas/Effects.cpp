#include "Effects.h"

#include <QPainter>
#include <QtGlobal>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace Effects {

namespace {

// Byte positions of the colour channels in a pixel.
struct Layout
{
    int bytes;
    int red;
    int green;
    int blue;
};

Layout layoutOf(const QImage &image)
{
    if (image.format() == QImage::Format_RGB888)
        return { 3, 0, 1, 2 };
    return { 4, 2, 1, 0 }; // 0xAARRGGBB on a little-endian machine
}

bool supported(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
        return true;
    default:
        return false;
    }
}

// Each weight times each byte value, as the double products of the black
// and white formula, so that a sum of three lookups equals the formula exactly.
struct GrayTables
{
    std::array<double, 256> red;
    std::array<double, 256> green;
    std::array<double, 256> blue;
    GrayTables()
    {
        for (int v = 0; v < 256; ++v) {
            red[v] = 0.2989 * v;
            green[v] = 0.587 * v;
            blue[v] = 0.114 * v;
        }
    }
};

void blackAndWhite(const QImage &source, QImage &destination)
{
    static const GrayTables tables;
    const Layout l = layoutOf(source);
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        const uchar *in = source.constScanLine(y);
        uchar *out = destination.scanLine(y);
        for (int x = 0; x < width; ++x, in += l.bytes, out += l.bytes) {
            const auto g = uchar(int(tables.red[in[l.red]] + tables.green[in[l.green]] + tables.blue[in[l.blue]]));
            if (l.bytes == 4)
                out[3] = in[3];
            out[l.red] = g;
            out[l.green] = g;
            out[l.blue] = g;
        }
    }
}

void negative(const QImage &source, QImage &destination)
{
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        if (layoutOf(source).bytes == 4) {
            const auto *in = reinterpret_cast<const quint32 *>(source.constScanLine(y));
            auto *out = reinterpret_cast<quint32 *>(destination.scanLine(y));
            for (int x = 0; x < width; ++x)
                out[x] = in[x] ^ 0x00ffffffu;
        } else {
            const uchar *in = source.constScanLine(y);
            uchar *out = destination.scanLine(y);
            for (int x = 0; x < width * 3; ++x)
                out[x] = in[x] ^ 0xffu;
        }
    }
}

// 8 x 8 blocks from (0, 0); the blocks at the right and bottom edges are cut
// off by the picture. Each block gets the truncated average of its pixels.
void mosaic(const QImage &source, QImage &destination)
{
    constexpr int kBlock = 8;
    const Layout l = layoutOf(source);
    const int width = source.width();
    const int height = source.height();
    const int blocks = (width + kBlock - 1) / kBlock;
    // Reused between frames: a per-frame effect allocates nothing.
    thread_local std::vector<std::array<quint32, 3>> sums;
    sums.resize(static_cast<size_t>(blocks));
    for (int top = 0; top < height; top += kBlock) {
        const int bottom = std::min(top + kBlock, height);
        std::fill(sums.begin(), sums.end(), std::array<quint32, 3>{ 0, 0, 0 });
        for (int y = top; y < bottom; ++y) {
            const uchar *in = source.constScanLine(y);
            for (int x = 0; x < width; ++x, in += l.bytes) {
                auto &sum = sums[size_t(x / kBlock)];
                sum[0] += in[l.red];
                sum[1] += in[l.green];
                sum[2] += in[l.blue];
            }
        }
        for (int b = 0; b < blocks; ++b) {
            const quint32 count = quint32(std::min(kBlock, width - b * kBlock) * (bottom - top));
            for (auto &channel : sums[size_t(b)])
                channel /= count;
        }
        for (int y = top; y < bottom; ++y) {
            const uchar *in = source.constScanLine(y);
            uchar *out = destination.scanLine(y);
            for (int x = 0; x < width; ++x, in += l.bytes, out += l.bytes) {
                const auto &average = sums[size_t(x / kBlock)];
                if (l.bytes == 4)
                    out[3] = in[3];
                out[l.red] = uchar(average[0]);
                out[l.green] = uchar(average[1]);
                out[l.blue] = uchar(average[2]);
            }
        }
    }
}

// Makes the pixels of a row from x0 to x1 (exclusive) black, alpha kept.
void blackenRow(uchar *row, const Layout &l, int x0, int x1)
{
    if (x1 <= x0)
        return;
    if (l.bytes == 4) {
        auto *pixels = reinterpret_cast<quint32 *>(row);
        for (int x = x0; x < x1; ++x)
            pixels[x] &= 0xff000000u;
    } else {
        std::memset(row + qsizetype(x0) * 3, 0, size_t(x1 - x0) * 3);
    }
}

// The largest d with d * d <= n, for n >= 0.
qint64 integerSquareRoot(qint64 n)
{
    auto d = qint64(std::sqrt(double(n)));
    while (d * d > n)
        --d;
    while ((d + 1) * (d + 1) <= n)
        ++d;
    return d;
}

} // namespace

const QList<int> &effectIds()
{
    static const QList<int> ids = { Color, BlackAndWhite, Negative, Mosaic };
    return ids;
}

const QList<int> &maskIds()
{
    static const QList<int> ids = { NoMask, CircleSpotlight, RectangleSpotlight, LeftCurtain, TopCurtain };
    return ids;
}

QString effectKey(int effect)
{
    static const char *const keys[] = { "COLOR", "BW", "NEGATIVE", "MOSAIC" };
    return effect >= 0 && effect < 4 ? QLatin1String(keys[effect]) : QString();
}

QString maskKey(int mask)
{
    static const char *const keys[] = { "", "CIRCLE", "RECTANGLE", "LEFT", "TOP" };
    return mask >= 0 && mask < 5 ? QLatin1String(keys[mask]) : QString();
}

const char *effectName(int effect)
{
    static const char *const names[] = { QT_TRANSLATE_NOOP("OSDProcessor", "Color"),
                                         QT_TRANSLATE_NOOP("OSDProcessor", "B & W"),
                                         QT_TRANSLATE_NOOP("OSDProcessor", "Negative"),
                                         QT_TRANSLATE_NOOP("OSDProcessor", "Mosaic") };
    return effect >= 0 && effect < 4 ? names[effect] : "";
}

bool changesPicture(int effect)
{
    return effect >= BlackAndWhite && effect <= Mosaic;
}

bool masksPicture(int mask)
{
    return mask >= CircleSpotlight && mask <= TopCurtain;
}

void applyEffect(const QImage &source, QImage &destination, int effect)
{
    if (!changesPicture(effect) || source.isNull() || !supported(source)
        || destination.size() != source.size() || destination.format() != source.format())
        return;
    switch (effect) {
    case BlackAndWhite:
        blackAndWhite(source, destination);
        break;
    case Negative:
        negative(source, destination);
        break;
    case Mosaic:
        mosaic(source, destination);
        break;
    default:
        break;
    }
}

void applyMask(QImage &image, int mask)
{
    if (!masksPicture(mask) || image.isNull() || !supported(image))
        return;
    const int cw = image.width();
    const int ch = image.height();
    const int cx = cw / 2;
    const int cy = ch / 2;
    const Layout l = layoutOf(image);
    switch (mask) {
    case CircleSpotlight: {
        const auto r = qint64(std::min(cw, ch) * 0.48);
        for (int y = 0; y < ch; ++y) {
            const qint64 dy = cy - y;
            const qint64 room = r * r - dy * dy;
            uchar *row = image.scanLine(y);
            if (room < 0) {
                blackenRow(row, l, 0, cw);
                continue;
            }
            // Inside: (cx - x)^2 + dy^2 <= r^2.
            const qint64 d = integerSquareRoot(room);
            blackenRow(row, l, 0, int(std::clamp<qint64>(cx - d, 0, cw)));
            blackenRow(row, l, int(std::clamp<qint64>(cx + d + 1, 0, cw)), cw);
        }
        break;
    }
    case RectangleSpotlight: {
        const int hw = int(cw * 0.3);
        const int hh = int(ch * 0.3);
        for (int y = 0; y < ch; ++y) {
            uchar *row = image.scanLine(y);
            if (std::abs(y - cy) > hh) {
                blackenRow(row, l, 0, cw);
                continue;
            }
            blackenRow(row, l, 0, std::clamp(cx - hw, 0, cw));
            blackenRow(row, l, std::clamp(cx + hw + 1, 0, cw), cw);
        }
        break;
    }
    case LeftCurtain:
        QPainter(&image).fillRect(QRect(QPoint(0, 0), QPoint(cw / 2 - 1, ch - 1)), Qt::black);
        break;
    case TopCurtain:
        QPainter(&image).fillRect(QRect(QPoint(0, 0), QPoint(cw - 1, ch / 2 - 1)), Qt::black);
        break;
    default:
        break;
    }
}

} // namespace Effects

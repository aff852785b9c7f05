#include "Effects.h"

#include "FrameOps.h"
#include "VectorPaths.h"

#include <QPainter>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace Effects {

namespace {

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

// Rows of a source rectangle and of a destination of the same size.
struct Pass
{
    const uchar *in;
    qsizetype inStride;
    uchar *out;
    qsizetype outStride;
    int width;
    int height;
    const uchar *inRow(int y) const { return in + y * inStride; }
    uchar *outRow(int y) const { return out + y * outStride; }
};

// The grey of a pixel: trunc(0.2989 r + 0.587 g + 0.114 b), each product and
// sum rounded as a double. The double arithmetic is kept, rather than
// integer weights, because 296 of the 16.7 million colours lie a rounding
// step below a whole number there: an integer formula gives them one grey
// level more. Written per pixel without tables, it vectorises; the file is
// built without contraction into fused multiply-adds, which would round
// differently.
inline quint32 grey(quint32 red, quint32 green, quint32 blue)
{
    return quint32(int(0.2989 * double(int(red)) + 0.587 * double(int(green)) + 0.114 * double(int(blue))));
}

WIDER_VECTORS_WHERE_AVAILABLE
void blackAndWhiteRow4(const quint32 *in, quint32 *out, int width)
{
    for (int x = 0; x < width; ++x) {
        const quint32 p = in[x];
        out[x] = (p & 0xff000000u) | grey((p >> 16) & 0xffu, (p >> 8) & 0xffu, p & 0xffu) * 0x010101u;
    }
}

WIDER_VECTORS_WHERE_AVAILABLE
void blackAndWhiteRow3(const uchar *in, uchar *out, int width)
{
    for (int x = 0; x < width * 3; x += 3) {
        const auto g = uchar(grey(in[x], in[x + 1], in[x + 2]));
        out[x] = out[x + 1] = out[x + 2] = g;
    }
}

void blackAndWhite(const Pass &pass, int bytes)
{
    for (int y = 0; y < pass.height; ++y) {
        if (bytes == 4)
            blackAndWhiteRow4(reinterpret_cast<const quint32 *>(pass.inRow(y)),
                              reinterpret_cast<quint32 *>(pass.outRow(y)), pass.width);
        else
            blackAndWhiteRow3(pass.inRow(y), pass.outRow(y), pass.width);
    }
}

WIDER_VECTORS_WHERE_AVAILABLE
void negative(const Pass &pass, int bytes)
{
    // The width is read once: stores through out could change pass for all
    // the compiler knows, which would keep the loop from being vectorised.
    const int width = pass.width;
    for (int y = 0; y < pass.height; ++y) {
        if (bytes == 4) {
            const auto *in = reinterpret_cast<const quint32 *>(pass.inRow(y));
            auto *out = reinterpret_cast<quint32 *>(pass.outRow(y));
            for (int x = 0; x < width; ++x)
                out[x] = in[x] ^ 0x00ffffffu;
        } else {
            const uchar *in = pass.inRow(y);
            uchar *out = pass.outRow(y);
            for (int x = 0; x < width * 3; ++x)
                out[x] = in[x] ^ 0xffu;
        }
    }
}

// Blocks of kMosaicBlock pixels square from (0, 0) of the pass; the blocks at
// the right and bottom edges are cut off. Each block gets the truncated
// average of its pixels, a block at a time. Four-byte pixels are summed with
// red and blue in the 16-bit halves of one word and green in another (64
// bytes never overflow them). A whole block has a fixed width, which the
// compiler unrolls and vectorises.
template<int Bytes>
WIDER_VECTORS_WHERE_AVAILABLE
void mosaic(const Pass &passGiven)
{
    // A copy of its own that no store into the picture can change, so that
    // the compiler keeps the rows' addresses in registers.
    const Pass pass = passGiven;
    auto block = [&](int top, int rows, int left, auto columns) {
        const auto count = quint32(rows * int(columns));
        if constexpr (Bytes == 4) {
            // Column sums first, lane by lane as the vector unit adds, then
            // across the lanes.
            quint32 redBlueColumns[kMosaicBlock] = {};
            quint32 greenColumns[kMosaicBlock] = {};
            for (int y = 0; y < rows; ++y) {
                const auto *in = reinterpret_cast<const quint32 *>(pass.inRow(top + y)) + left;
                for (int i = 0; i < int(columns); ++i) {
                    redBlueColumns[i] += in[i] & 0x00ff00ffu;
                    greenColumns[i] += in[i] & 0x0000ff00u;
                }
            }
            quint32 redBlue = 0;
            quint32 green = 0;
            for (int i = 0; i < kMosaicBlock; ++i) {
                redBlue += redBlueColumns[i];
                green += greenColumns[i];
            }
            const quint32 rgb = ((redBlue >> 16) / count) << 16 | ((green >> 8) / count) << 8 | (redBlue & 0xffffu) / count;
            for (int y = 0; y < rows; ++y) {
                const auto *in = reinterpret_cast<const quint32 *>(pass.inRow(top + y)) + left;
                auto *out = reinterpret_cast<quint32 *>(pass.outRow(top + y)) + left;
                for (int i = 0; i < int(columns); ++i)
                    out[i] = (in[i] & 0xff000000u) | rgb;
            }
        } else {
            quint32 sums[3] = { 0, 0, 0 };
            for (int y = 0; y < rows; ++y) {
                const uchar *in = pass.inRow(top + y) + left * 3;
                for (int i = 0; i < int(columns) * 3; i += 3)
                    for (int c = 0; c < 3; ++c)
                        sums[c] += in[i + c];
            }
            const uchar average[3] = { uchar(sums[0] / count), uchar(sums[1] / count), uchar(sums[2] / count) };
            for (int y = 0; y < rows; ++y) {
                uchar *out = pass.outRow(top + y) + left * 3;
                for (int i = 0; i < int(columns); ++i)
                    std::memcpy(out + i * 3, average, 3);
            }
        }
    };
    for (int top = 0; top < pass.height; top += kMosaicBlock) {
        const int rows = std::min(kMosaicBlock, pass.height - top);
        int left = 0;
        for (; left + kMosaicBlock <= pass.width; left += kMosaicBlock)
            block(top, rows, left, std::integral_constant<int, kMosaicBlock>());
        if (left < pass.width)
            block(top, rows, left, pass.width - left);
    }
}

// Makes the pixels of a row from x0 to x1 (exclusive) black, alpha kept.
WIDER_VECTORS_WHERE_AVAILABLE
void blackenRow(uchar *row, int bytes, int x0, int x1)
{
    if (x1 <= x0)
        return;
    if (bytes == 4) {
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

void apply(const Pass &pass, int bytes, int effect)
{
    switch (effect) {
    case BlackAndWhite:
        blackAndWhite(pass, bytes);
        break;
    case Negative:
        negative(pass, bytes);
        break;
    case Mosaic:
        if (bytes == 4)
            mosaic<4>(pass);
        else
            mosaic<3>(pass);
        break;
    default:
        break;
    }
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
    applyEffect(source, source.rect(), destination, effect);
}

void applyEffect(const QImage &source, const QRect &from, QImage &destination, int effect)
{
    if (!changesPicture(effect) || source.isNull() || !supported(source) || !source.rect().contains(from)
        || destination.size() != from.size() || destination.format() != source.format())
        return;
    const int bytes = FrameOps::pixelBytes(source);
    // Through constBits() first: when destination is source, bits() must not
    // see a second reference and copy.
    const uchar *in = source.constBits() + from.top() * source.bytesPerLine() + from.left() * bytes;
    apply(Pass{ in, source.bytesPerLine(), destination.bits(), destination.bytesPerLine(), from.width(), from.height() },
          bytes, effect);
}

void applyEffectInPlace(QImage &image, const QRect &rect, int effect)
{
    if (!changesPicture(effect) || image.isNull() || !supported(image) || !image.rect().contains(rect))
        return;
    const int bytes = FrameOps::pixelBytes(image);
    uchar *at = image.bits() + rect.top() * image.bytesPerLine() + rect.left() * bytes;
    apply(Pass{ at, image.bytesPerLine(), at, image.bytesPerLine(), rect.width(), rect.height() }, bytes, effect);
}

WIDER_VECTORS_WHERE_AVAILABLE
void applyMask(QImage &image, int mask)
{
    if (!masksPicture(mask) || image.isNull() || !supported(image))
        return;
    const int cw = image.width();
    const int ch = image.height();
    const int cx = cw / 2;
    const int cy = ch / 2;
    const int bytes = FrameOps::pixelBytes(image);
    switch (mask) {
    case CircleSpotlight: {
        const auto r = qint64(std::min(cw, ch) * 0.48);
        for (int y = 0; y < ch; ++y) {
            const qint64 dy = cy - y;
            const qint64 room = r * r - dy * dy;
            uchar *row = image.scanLine(y);
            if (room < 0) {
                blackenRow(row, bytes, 0, cw);
                continue;
            }
            // Inside: (cx - x)^2 + dy^2 <= r^2.
            const qint64 d = integerSquareRoot(room);
            blackenRow(row, bytes, 0, int(std::clamp<qint64>(cx - d, 0, cw)));
            blackenRow(row, bytes, int(std::clamp<qint64>(cx + d + 1, 0, cw)), cw);
        }
        break;
    }
    case RectangleSpotlight: {
        const int hw = int(cw * 0.3);
        const int hh = int(ch * 0.3);
        for (int y = 0; y < ch; ++y) {
            uchar *row = image.scanLine(y);
            if (std::abs(y - cy) > hh) {
                blackenRow(row, bytes, 0, cw);
                continue;
            }
            blackenRow(row, bytes, 0, std::clamp(cx - hw, 0, cw));
            blackenRow(row, bytes, std::clamp(cx + hw + 1, 0, cw), cw);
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

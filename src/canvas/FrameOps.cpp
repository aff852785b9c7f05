#include "FrameOps.h"

#include <cstring>
#include <vector>

namespace FrameOps {

namespace {

int pixelBytes(const QImage &image)
{
    return image.format() == QImage::Format_RGB888 ? 3 : 4;
}

// Rotation works in tiles so that both images are walked through the cache.
constexpr int kTile = 32;

template<typename Pixel>
void rotateTyped(const QImage &source, int turns, QImage &destination)
{
    const int w = source.width();
    const int h = source.height();
    const qsizetype inStride = source.bytesPerLine();
    const qsizetype outStride = destination.bytesPerLine();
    const uchar *in = source.constBits();
    uchar *out = destination.bits();
    auto at = [](uchar *base, qsizetype stride, int x, int y) {
        return reinterpret_cast<Pixel *>(base + y * stride) + x;
    };
    auto from = [](const uchar *base, qsizetype stride, int x, int y) {
        return reinterpret_cast<const Pixel *>(base + y * stride) + x;
    };
    if (turns == 2) {
        for (int y = 0; y < h; ++y) {
            const Pixel *row = from(in, inStride, 0, y);
            Pixel *target = at(out, outStride, w - 1, h - 1 - y);
            for (int x = 0; x < w; ++x)
                *(target - x) = row[x];
        }
        return;
    }
    // One clockwise turn maps (x, y) to (h - 1 - y, x); three turns to (y, w - 1 - x).
    for (int ty = 0; ty < h; ty += kTile) {
        const int yEnd = std::min(ty + kTile, h);
        for (int tx = 0; tx < w; tx += kTile) {
            const int xEnd = std::min(tx + kTile, w);
            for (int y = ty; y < yEnd; ++y) {
                const Pixel *row = from(in, inStride, 0, y);
                if (turns == 1) {
                    for (int x = tx; x < xEnd; ++x)
                        *at(out, outStride, h - 1 - y, x) = row[x];
                } else {
                    for (int x = tx; x < xEnd; ++x)
                        *at(out, outStride, y, w - 1 - x) = row[x];
                }
            }
        }
    }
}

struct Rgb24
{
    uchar bytes[3];
};
static_assert(sizeof(Rgb24) == 3);

template<typename Pixel>
void scaleTyped(const QImage &source, const QRect &from, QImage &destination, const QRect &to,
                std::vector<int> &columns)
{
    const int sw = source.width();
    const int sh = source.height();
    // Source column of each target column, or -1 outside the source.
    columns.resize(size_t(to.width()));
    for (int x = 0; x < to.width(); ++x) {
        const int sx = from.x() + int((qint64(x) * 2 + 1) * from.width() / (qint64(to.width()) * 2));
        columns[size_t(x)] = sx >= 0 && sx < sw ? sx : -1;
    }
    const Pixel zero{};
    int lastSy = -2;
    const Pixel *lastRow = nullptr;
    for (int y = 0; y < to.height(); ++y) {
        const int sy = from.y() + int((qint64(y) * 2 + 1) * from.height() / (qint64(to.height()) * 2));
        auto *out = reinterpret_cast<Pixel *>(destination.scanLine(to.y() + y)) + to.x();
        if (sy == lastSy && lastRow) {
            // The same source row again: copy the row just made.
            std::memcpy(out, lastRow, size_t(to.width()) * sizeof(Pixel));
            continue;
        }
        if (sy < 0 || sy >= sh) {
            for (int x = 0; x < to.width(); ++x)
                out[x] = zero;
        } else {
            const auto *row = reinterpret_cast<const Pixel *>(source.constScanLine(sy));
            for (int x = 0; x < to.width(); ++x) {
                const int sx = columns[size_t(x)];
                out[x] = sx >= 0 ? row[sx] : zero;
            }
        }
        lastSy = sy;
        lastRow = out;
    }
}

} // namespace

void copyIn(const uchar *pixels, qsizetype bytesPerLine, bool flip, QImage &destination)
{
    const int height = destination.height();
    const int width = destination.width();
    const bool fourBytes = pixelBytes(destination) == 4;
    const size_t rowBytes = size_t(width) * (fourBytes ? 4 : 3);
    for (int y = 0; y < height; ++y) {
        const uchar *in = pixels + qsizetype(flip ? height - 1 - y : y) * bytesPerLine;
        uchar *out = destination.scanLine(y);
        if (fourBytes) {
            const auto *inPixels = reinterpret_cast<const quint32 *>(in);
            auto *outPixels = reinterpret_cast<quint32 *>(out);
            for (int x = 0; x < width; ++x)
                outPixels[x] = inPixels[x] | 0xff000000u;
        } else {
            std::memcpy(out, in, rowBytes);
        }
    }
}

void copyOut(const QImage &source, bool flip, uchar *pixels, qsizetype bytesPerLine)
{
    const int height = source.height();
    const size_t rowBytes = size_t(source.width()) * size_t(pixelBytes(source));
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + qsizetype(flip ? height - 1 - y : y) * bytesPerLine, source.constScanLine(y), rowBytes);
}

void rotate(const QImage &source, int quarterTurns, QImage &destination)
{
    if (pixelBytes(source) == 4)
        rotateTyped<quint32>(source, quarterTurns, destination);
    else
        rotateTyped<Rgb24>(source, quarterTurns, destination);
}

void scale(const QImage &source, const QRect &from, QImage &destination, const QRect &to)
{
    if (to.isEmpty() || from.isEmpty())
        return;
    thread_local std::vector<int> columns;
    if (pixelBytes(source) == 4)
        scaleTyped<quint32>(source, from, destination, to, columns);
    else
        scaleTyped<Rgb24>(source, from, destination, to, columns);
}

void crop(const QImage &source, const QRect &from, QImage &destination)
{
    const int bytes = pixelBytes(source);
    const QRect inside = from.intersected(source.rect());
    for (int y = 0; y < from.height(); ++y) {
        uchar *out = destination.scanLine(y);
        const int sy = from.y() + y;
        if (inside.isEmpty() || sy < inside.top() || sy > inside.bottom()) {
            std::memset(out, 0, size_t(from.width()) * size_t(bytes));
            continue;
        }
        const int before = inside.left() - from.left();
        const int after = from.right() - inside.right();
        std::memset(out, 0, size_t(before) * size_t(bytes));
        std::memcpy(out + qsizetype(before) * bytes, source.constScanLine(sy) + qsizetype(inside.left()) * bytes,
                    size_t(inside.width()) * size_t(bytes));
        std::memset(out + qsizetype(before + inside.width()) * bytes, 0, size_t(after) * size_t(bytes));
    }
}

void fillBlack(QImage &image, const QRect &rect)
{
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty())
        return;
    const bool fourBytes = pixelBytes(image) == 4;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        uchar *row = image.scanLine(y);
        if (fourBytes) {
            auto *pixels = reinterpret_cast<quint32 *>(row);
            std::fill(pixels + area.left(), pixels + area.left() + area.width(), 0xff000000u);
        } else {
            std::memset(row + qsizetype(area.left()) * 3, 0, size_t(area.width()) * 3);
        }
    }
}

} // namespace FrameOps

QImage &ImagePool::acquire(const QSize &size, QImage::Format format)
{
    // A free image of the right kind first, then any free one, then the next slot.
    int chosen = -1;
    for (int i = 0; i < kSlots && chosen < 0; ++i) {
        if (!m_taken[size_t(i)] && !m_images[size_t(i)].isNull() && m_images[size_t(i)].isDetached()
            && m_images[size_t(i)].size() == size && m_images[size_t(i)].format() == format)
            chosen = i;
    }
    for (int i = 0; i < kSlots && chosen < 0; ++i) {
        if (!m_taken[size_t(i)] && (m_images[size_t(i)].isNull() || m_images[size_t(i)].isDetached()))
            chosen = i;
    }
    if (chosen < 0) {
        // Every slot is held elsewhere: let one go to its other holders.
        for (int n = 0; n < kSlots && chosen < 0; ++n, m_next = (m_next + 1) % kSlots) {
            if (!m_taken[size_t(m_next)])
                chosen = m_next;
        }
    }
    if (chosen < 0) // more images in one run than slots: share the first
        chosen = 0;
    QImage &image = m_images[size_t(chosen)];
    if (image.size() != size || image.format() != format || !image.isDetached())
        image = QImage(size, format);
    m_taken[size_t(chosen)] = true;
    return image;
}

void ImagePool::clear()
{
    for (QImage &image : m_images)
        image = QImage();
    release();
}

#include "FrameOps.h"

#include <cstring>
#include <vector>

namespace FrameOps {

int pixelBytes(const QImage &image)
{
    return image.format() == QImage::Format_RGB888 ? 3 : 4;
}

namespace {

// Rotation works in tiles so that both images are walked through the cache.
constexpr int kTile = 32;

// Writes the part `region` of the turned picture (in turned coordinates)
// into destination, whose size is the region's. The source is walked row by
// row in tiles, so that both images pass through the cache.
template<typename Pixel>
void rotateRegionTyped(const QImage &source, int turns, const QRect &region, QImage &destination)
{
    const int w = source.width();
    const int h = source.height();
    const qsizetype inStride = source.bytesPerLine();
    const qsizetype outStride = destination.bytesPerLine();
    const uchar *in = source.constBits();
    uchar *out = destination.bits();
    const int x0 = region.left();
    const int y0 = region.top();
    // The source rectangle that turns into the region.
    QRect from;
    switch (turns) {
    case 1: // (x, y) -> (h - 1 - y, x)
        from = QRect(QPoint(region.top(), h - 1 - region.right()), QPoint(region.bottom(), h - 1 - region.left()));
        break;
    case 2: // (x, y) -> (w - 1 - x, h - 1 - y)
        from = QRect(QPoint(w - 1 - region.right(), h - 1 - region.bottom()),
                     QPoint(w - 1 - region.left(), h - 1 - region.top()));
        break;
    case 3: // (x, y) -> (y, w - 1 - x)
        from = QRect(QPoint(w - 1 - region.bottom(), region.left()), QPoint(w - 1 - region.top(), region.right()));
        break;
    default:
        from = region;
        break;
    }
    auto target = [&](int x, int y) -> Pixel * {
        int tx = x;
        int ty = y;
        switch (turns) {
        case 1: tx = h - 1 - y; ty = x; break;
        case 2: tx = w - 1 - x; ty = h - 1 - y; break;
        case 3: tx = y; ty = w - 1 - x; break;
        default: break;
        }
        return reinterpret_cast<Pixel *>(out + (ty - y0) * outStride) + (tx - x0);
    };
    if (turns == 0 || turns == 2) {
        for (int y = from.top(); y <= from.bottom(); ++y) {
            const auto *row = reinterpret_cast<const Pixel *>(in + y * inStride);
            Pixel *first = target(from.left(), y);
            if (turns == 0) {
                std::memcpy(first, row + from.left(), size_t(from.width()) * sizeof(Pixel));
            } else {
                for (int x = from.left(); x <= from.right(); ++x)
                    *(first - (x - from.left())) = row[x];
            }
        }
        return;
    }
    // A step of one source column moves one target row: +1 for a clockwise
    // turn, -1 for a counter-clockwise one.
    const qsizetype columnStep = turns == 1 ? outStride : -outStride;
    for (int ty = from.top(); ty <= from.bottom(); ty += kTile) {
        const int yEnd = std::min(ty + kTile - 1, from.bottom());
        for (int tx = from.left(); tx <= from.right(); tx += kTile) {
            const int xEnd = std::min(tx + kTile - 1, from.right());
            for (int y = ty; y <= yEnd; ++y) {
                const auto *row = reinterpret_cast<const Pixel *>(in + y * inStride);
                auto *cell = reinterpret_cast<uchar *>(target(tx, y));
                for (int x = tx; x <= xEnd; ++x, cell += columnStep)
                    *reinterpret_cast<Pixel *>(cell) = row[x];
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

template<typename Pixel, int Turns>
void scaleTurnedTyped(const QImage &source, const std::vector<int> &columns, const std::vector<int> &rows,
                      QImage &destination, const QRect &to)
{
    const int w = source.width();
    const int h = source.height();
    const uchar *in = source.constBits();
    const qsizetype inStride = source.bytesPerLine();
    uchar *outBits = destination.bits();
    const qsizetype outStride = destination.bytesPerLine();
    const Pixel zero{};
    for (int by = 0; by < to.height(); by += kTile) {
        const int yEnd = std::min(by + kTile, to.height());
        for (int bx = 0; bx < to.width(); bx += kTile) {
            const int xEnd = std::min(bx + kTile, to.width());
            for (int x = bx; x < xEnd; ++x) {
                const int tx = columns[size_t(x)];
                for (int y = by; y < yEnd; ++y) {
                    const int ty = rows[size_t(y)];
                    auto *out = reinterpret_cast<Pixel *>(outBits + (to.y() + y) * outStride) + to.x() + x;
                    if (tx < 0 || ty < 0) {
                        *out = zero;
                        continue;
                    }
                    // The turned point (tx, ty) back in the source.
                    const int sx = Turns == 1 ? ty : Turns == 2 ? w - 1 - tx : w - 1 - ty;
                    const int sy = Turns == 1 ? h - 1 - tx : Turns == 2 ? h - 1 - ty : tx;
                    *out = reinterpret_cast<const Pixel *>(in + sy * inStride)[sx];
                }
            }
        }
    }
}

// Nearest-neighbour scaling straight out of the turned picture: the index of
// each target column and row in the turned picture as scaleTyped() computes
// it, then the turned point back to the unturned source. Only target pixels
// are touched, so a view fitted below its size never turns the pixels it
// drops. The target is walked in tiles, its columns inside, so that for a
// quarter turn each column reads along one source row.
template<typename Pixel>
void scaleTurnedTyped(const QImage &source, int turns, const QRect &from, const QRect &valid, QImage &destination,
                      const QRect &to, std::vector<int> &columns, std::vector<int> &rows)
{
    columns.resize(size_t(to.width()));
    for (int x = 0; x < to.width(); ++x) {
        const int tx = from.x() + int((qint64(x) * 2 + 1) * from.width() / (qint64(to.width()) * 2));
        columns[size_t(x)] = tx >= valid.left() && tx <= valid.right() ? tx : -1;
    }
    rows.resize(size_t(to.height()));
    for (int y = 0; y < to.height(); ++y) {
        const int ty = from.y() + int((qint64(y) * 2 + 1) * from.height() / (qint64(to.height()) * 2));
        rows[size_t(y)] = ty >= valid.top() && ty <= valid.bottom() ? ty : -1;
    }
    switch (turns) {
    case 1: scaleTurnedTyped<Pixel, 1>(source, columns, rows, destination, to); break;
    case 2: scaleTurnedTyped<Pixel, 2>(source, columns, rows, destination, to); break;
    case 3: scaleTurnedTyped<Pixel, 3>(source, columns, rows, destination, to); break;
    default: break;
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
            // The caller's rows need not be aligned to whole pixels.
            auto *outPixels = reinterpret_cast<quint32 *>(out);
            for (int x = 0; x < width; ++x) {
                quint32 pixel;
                std::memcpy(&pixel, in + qsizetype(x) * 4, 4);
                outPixels[x] = pixel | 0xff000000u;
            }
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

void rotateRegion(const QImage &source, int quarterTurns, const QRect &region, QImage &destination)
{
    if (region.isEmpty())
        return;
    if (pixelBytes(source) == 4)
        rotateRegionTyped<quint32>(source, quarterTurns, region, destination);
    else
        rotateRegionTyped<Rgb24>(source, quarterTurns, region, destination);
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

void scaleTurned(const QImage &source, int quarterTurns, const QRect &from, const QRect &valid, QImage &destination,
                 const QRect &to)
{
    if (to.isEmpty() || from.isEmpty())
        return;
    thread_local std::vector<int> columns;
    thread_local std::vector<int> rows;
    if (pixelBytes(source) == 4)
        scaleTurnedTyped<quint32>(source, quarterTurns, from, valid, destination, to, columns, rows);
    else
        scaleTurnedTyped<Rgb24>(source, quarterTurns, from, valid, destination, to, columns, rows);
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
    auto isFree = [this](int i) {
        const QImage &image = m_images[size_t(i)];
        return !m_taken[size_t(i)] && (image.isNull() || image.isDetached());
    };
    // A free image of the right kind, else an empty slot, else a free image
    // of another kind (reallocated), else a slot that others still hold.
    int chosen = -1;
    for (int i = 0; i < kSlots && chosen < 0; ++i) {
        const QImage &image = m_images[size_t(i)];
        if (isFree(i) && !image.isNull() && image.size() == size && image.format() == format)
            chosen = i;
    }
    for (int i = 0; i < kSlots && chosen < 0; ++i) {
        if (!m_taken[size_t(i)] && m_images[size_t(i)].isNull())
            chosen = i;
    }
    for (int i = 0; i < kSlots && chosen < 0; ++i) {
        if (isFree(i))
            chosen = i;
    }
    for (int n = 0; n < kSlots && chosen < 0; ++n, m_next = (m_next + 1) % kSlots) {
        if (!m_taken[size_t(m_next)])
            chosen = m_next;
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

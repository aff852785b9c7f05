#include "FrameOps.h"

#include "VectorPaths.h"

#include <cstring>
#include <cstdlib>
#include <sys/mman.h>
#include <functional>
#include <vector>

namespace FrameOps {

const char *vectorPath()
{
#if DAZUZERU_VECTOR_PATHS
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? "avx2" : "baseline";
#else
    return "single";
#endif
}

int pixelBytes(const QImage &image)
{
    return image.format() == QImage::Format_RGB888 ? 3 : 4;
}

namespace {

// Rotation works in tiles so that both images are walked through the cache.
constexpr int kTile = 32;

// Asks for the cache lines of the bytes first[0..last] ahead of their use.
// A quarter turn reads lines a row apart, which no hardware prefetcher
// follows, so the next tile's lines are asked for while a tile is made.
inline void prefetch(const uchar *first, qsizetype last)
{
    for (qsizetype offset = 0; offset < last + 64; offset += 64)
        __builtin_prefetch(first + std::min(offset, last));
}

// Writes the part `region` of the turned picture (in turned coordinates)
// into destination, whose size is the region's, and hands each finished
// part to finish while it is still in the cache. Without a quarter turn the
// parts are bands of rows. With one they are tiles of the destination: a
// row of a tile reads one source column, and the few source rows a tile
// reads stay in the cache.
template<typename Pixel>
WIDER_VECTORS_WHERE_AVAILABLE
void rotateRegionTyped(const QImage &source, Orientation orientation, const QRect &region, QImage &destination,
                       const std::function<void(const QRect &)> &finish)
{
    const int turns = orientation.quarterTurns;
    const int w = source.width();
    const int h = source.height();
    const qsizetype inStride = source.bytesPerLine();
    const uchar *in = source.constBits();
    const int width = region.width();
    const int height = region.height();
    // Row addresses from bits() once: scanLine() checks for sharing on every call.
    uchar *outBits = destination.bits();
    const qsizetype outStride = destination.bytesPerLine();
    auto targetRow = [&](int y) { return reinterpret_cast<Pixel *>(outBits + y * outStride); };
    auto sourceRow = [&](int sy) { return reinterpret_cast<const Pixel *>(in + sy * inStride); };
    // A mirrored source is read from its right edge: its column x is the
    // source's column w - 1 - x.
    if (turns == 0 || turns == 2) {
        // Half turned, (tx, ty) comes from (w - 1 - tx, h - 1 - ty); a row
        // runs backwards when the turn or the mirror reverses it, not both.
        const bool backwards = (turns == 2) != orientation.mirrored;
        for (int band = 0; band < height; band += kTile) {
            const int bandEnd = std::min(band + kTile, height);
            for (int y = band; y < bandEnd; ++y) {
                Pixel *out = targetRow(y);
                const Pixel *row = sourceRow(turns == 0 ? region.top() + y : h - 1 - region.top() - y);
                if (!backwards) {
                    std::memcpy(out, row + region.left(), size_t(width) * sizeof(Pixel));
                } else {
                    const Pixel *from = row + (w - 1 - region.left());
                    for (int x = 0; x < width; ++x)
                        out[x] = *(from - x);
                }
            }
            if (finish)
                finish(QRect(0, band, width, bandEnd - band));
        }
        return;
    }
    // Clockwise, (tx, ty) comes from (ty, h - 1 - tx); counter-clockwise
    // from (w - 1 - ty, tx). Mirrored, the column is the other one.
    const bool columnIsRow = (turns == 1) != orientation.mirrored;
    for (int by = 0; by < height; by += kTile) {
        const int yEnd = std::min(by + kTile, height);
        for (int bx = 0; bx < width; bx += kTile) {
            const int xEnd = std::min(bx + kTile, width);
            // The next tile's source rows, at the columns this band reads.
            const int firstColumn = columnIsRow ? region.top() + by : w - (region.top() + yEnd);
            for (int x = xEnd; x < std::min(xEnd + kTile, width); ++x) {
                const int sy = turns == 1 ? h - 1 - region.left() - x : region.left() + x;
                prefetch(in + sy * inStride + qsizetype(firstColumn) * qsizetype(sizeof(Pixel)),
                         qsizetype(yEnd - by) * qsizetype(sizeof(Pixel)) - 1);
            }
            for (int y = by; y < yEnd; ++y) {
                Pixel *out = targetRow(y);
                const int ty = region.top() + y;
                const qsizetype column = columnIsRow ? ty : w - 1 - ty;
                if (turns == 1) {
                    // Up the target row is down a source column.
                    const uchar *at = in + (h - 1 - region.left() - bx) * inStride + column * qsizetype(sizeof(Pixel));
                    for (int x = bx; x < xEnd; ++x, at -= inStride)
                        out[x] = *reinterpret_cast<const Pixel *>(at);
                } else {
                    const uchar *at = in + (region.left() + bx) * inStride + column * qsizetype(sizeof(Pixel));
                    for (int x = bx; x < xEnd; ++x, at += inStride)
                        out[x] = *reinterpret_cast<const Pixel *>(at);
                }
            }
            if (finish)
                finish(QRect(bx, by, xEnd - bx, yEnd - by));
        }
    }
}

struct Rgb24
{
    uchar bytes[3];
};
static_assert(sizeof(Rgb24) == 3);

template<typename Pixel>
WIDER_VECTORS_WHERE_AVAILABLE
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
    uchar *outBits = destination.bits();
    const qsizetype outStride = destination.bytesPerLine();
    int lastSy = -2;
    const Pixel *lastRow = nullptr;
    for (int y = 0; y < to.height(); ++y) {
        const int sy = from.y() + int((qint64(y) * 2 + 1) * from.height() / (qint64(to.height()) * 2));
        auto *out = reinterpret_cast<Pixel *>(outBits + (to.y() + y) * outStride) + to.x();
        if (sy == lastSy && lastRow) {
            // The same source row again: copy the row just made.
            std::memcpy(out, lastRow, size_t(to.width()) * sizeof(Pixel));
        } else if (sy < 0 || sy >= sh) {
            for (int x = 0; x < to.width(); ++x)
                out[x] = zero;
        } else {
            // Bounds and indices in locals: the stores could change them for
            // all the compiler knows, which would keep the loop scalar.
            const auto *row = reinterpret_cast<const Pixel *>(source.constScanLine(sy));
            const int *column = columns.data();
            const int width = to.width();
            for (int x = 0; x < width; ++x) {
                const int sx = column[x];
                out[x] = sx >= 0 ? row[sx] : zero;
            }
        }
        lastSy = sy;
        lastRow = out;
    }
}

// Nearest-neighbour scaling straight out of the turned picture: the index of
// each target column and row in the turned picture as scaleTyped() computes
// it, then back to the unturned source. Only target pixels are touched, so
// a view fitted below its size never turns the pixels it drops.
//
// For a half turn a target row reads one source row. For a quarter turn a
// target column reads one source row and a target row one source column:
// the target is walked in tiles, a row of a tile at a time, so that the
// writes are consecutive and the few source rows a tile reads stay in the
// cache. Points outside the valid part read from a row of zeros, so that the
// inner loops have no branch.
template<typename Pixel>
WIDER_VECTORS_WHERE_AVAILABLE
void scaleTurnedTyped(const QImage &source, Orientation orientation, const QRect &from, const QRect &valid,
                      QImage &destination, const QRect &to, std::vector<int> &columns, std::vector<int> &rows)
{
    const int turns = orientation.quarterTurns;
    const int w = source.width();
    const int h = source.height();
    thread_local std::vector<Pixel> zeros;
    zeros.assign(size_t(std::max(w, h)), Pixel{});
    // Turned coordinates of each target column and row, -1 outside valid.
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
    auto sourceRow = [&](int sy) { return reinterpret_cast<const Pixel *>(source.constScanLine(sy)); };
    uchar *outBits = destination.bits();
    const qsizetype outStride = destination.bytesPerLine();
    auto targetRow = [&](int y) { return reinterpret_cast<Pixel *>(outBits + (to.y() + y) * outStride) + to.x(); };
    if (turns == 0 || turns == 2) {
        // Half turned, (tx, ty) comes from (w - 1 - tx, h - 1 - ty); a row
        // runs backwards when the turn or the mirror reverses it, not both.
        const bool backwards = (turns == 2) != orientation.mirrored;
        thread_local std::vector<int> outside;
        outside.clear();
        for (int x = 0; x < to.width(); ++x) {
            int &column = columns[size_t(x)];
            if (column < 0)
                outside.push_back(x);
            column = column < 0 ? 0 : backwards ? w - 1 - column : column;
        }
        for (int y = 0; y < to.height(); ++y) {
            const int ty = rows[size_t(y)];
            const Pixel *in = ty < 0 ? zeros.data() : sourceRow(turns == 0 ? ty : h - 1 - ty);
            Pixel *out = targetRow(y);
            const int *column = columns.data();
            const int width = to.width();
            for (int x = 0; x < width; ++x)
                out[x] = in[column[x]];
            for (const int x : outside)
                out[x] = Pixel{};
        }
        return;
    }
    // Quarter turns: target column x reads the source row of its turned
    // column, target row y the source column of its turned row.
    // Clockwise, (tx, ty) comes from (ty, h - 1 - tx); counter-clockwise
    // from (w - 1 - ty, tx). Mirrored, the column is the other one.
    const bool columnIsRow = (turns == 1) != orientation.mirrored;
    thread_local std::vector<const Pixel *> rowOfColumn;
    rowOfColumn.resize(size_t(to.width()));
    for (int x = 0; x < to.width(); ++x) {
        const int tx = columns[size_t(x)];
        rowOfColumn[size_t(x)] = tx < 0 ? zeros.data() : sourceRow(turns == 1 ? h - 1 - tx : tx);
    }
    for (int by = 0; by < to.height(); by += kTile) {
        const int yEnd = std::min(by + kTile, to.height());
        // The turned rows of this band read source columns firstColumn..lastColumn.
        int firstColumn = w;
        int lastColumn = -1;
        for (int y = by; y < yEnd; ++y) {
            if (const int ty = rows[size_t(y)]; ty >= 0) {
                firstColumn = std::min(firstColumn, columnIsRow ? ty : w - 1 - ty);
                lastColumn = std::max(lastColumn, columnIsRow ? ty : w - 1 - ty);
            }
        }
        for (int bx = 0; bx < to.width(); bx += kTile) {
            const int xEnd = std::min(bx + kTile, to.width());
            // The next tile's source rows, at the columns this band reads.
            for (int x = xEnd; lastColumn >= firstColumn && x < std::min(xEnd + kTile, to.width()); ++x)
                prefetch(reinterpret_cast<const uchar *>(rowOfColumn[size_t(x)] + firstColumn),
                         qsizetype(lastColumn - firstColumn) * qsizetype(sizeof(Pixel)));
            for (int y = by; y < yEnd; ++y) {
                Pixel *out = targetRow(y);
                const int ty = rows[size_t(y)];
                if (ty < 0) {
                    std::fill(out + bx, out + xEnd, Pixel{});
                    continue;
                }
                const int sx = columnIsRow ? ty : w - 1 - ty;
                const Pixel *const *rowOf = rowOfColumn.data();
                for (int x = bx; x < xEnd; ++x)
                    out[x] = rowOf[x][sx];
            }
        }
    }
}

// A premultiplied layer channel over an opaque channel, rounded as QPainter
// rounds it. For a four-byte (ARGB32) picture Qt blends in 16 bits per
// channel, which comes to exact rounding of channel x (255 - alpha) / 255;
// for a three-byte picture it uses its 8-bit approximation of the division.
inline quint32 overFourBytes(quint32 channel, quint32 layerChannel, quint32 layerAlpha)
{
    return layerChannel + (channel * (255u - layerAlpha) + 127u) / 255u;
}

inline quint32 overThreeBytes(quint32 channel, quint32 layerChannel, quint32 layerAlpha)
{
    const quint32 t = channel * (255u - layerAlpha);
    return layerChannel + ((t + (t >> 8) + 0x80u) >> 8);
}

} // namespace

WIDER_VECTORS_WHERE_AVAILABLE
void copyIn(uchar *pixels, qsizetype bytesPerLine, bool flip, QImage &destination)
{
    const int height = destination.height();
    const int width = destination.width();
    const bool fourBytes = pixelBytes(destination) == 4;
    const size_t rowBytes = size_t(width) * (fourBytes ? 4 : 3);
    uchar *outBits = destination.bits();
    for (int y = 0; y < height; ++y) {
        uchar *in = pixels + qsizetype(flip ? height - 1 - y : y) * bytesPerLine;
        uchar *out = outBits + y * destination.bytesPerLine();
        if (!fourBytes) {
            std::memcpy(out, in, rowBytes);
            continue;
        }
        // One pass that the compiler vectorises copies the row and notes
        // whether every fourth byte was 255 already, as a converter's output
        // is; only a row where one was not is written to.
        auto *outPixels = reinterpret_cast<quint32 *>(out);
        quint32 all = 0xffffffffu;
        for (int x = 0; x < width; ++x) {
            quint32 pixel;
            std::memcpy(&pixel, in + qsizetype(x) * 4, 4); // rows need not be aligned to whole pixels
            all &= pixel;
            outPixels[x] = pixel | 0xff000000u;
        }
        if ((all >> 24) != 0xffu) {
            for (int x = 0; x < width; ++x)
                in[qsizetype(x) * 4 + 3] = 0xff;
        }
    }
}

WIDER_VECTORS_WHERE_AVAILABLE
void makeOpaque(uchar *pixels, int width, int height, qsizetype bytesPerLine)
{
    for (int y = 0; y < height; ++y) {
        uchar *row = pixels + qsizetype(y) * bytesPerLine;
        quint32 all = 0xffffffffu;
        for (int x = 0; x < width; ++x) {
            quint32 pixel;
            std::memcpy(&pixel, row + qsizetype(x) * 4, 4);
            all &= pixel;
        }
        if ((all >> 24) != 0xffu) {
            for (int x = 0; x < width; ++x)
                row[qsizetype(x) * 4 + 3] = 0xff;
        }
    }
}

WIDER_VECTORS_WHERE_AVAILABLE
void copyOut(const QImage &source, bool flip, uchar *pixels, qsizetype bytesPerLine, const QRect &picture)
{
    const int height = source.height();
    const int width = source.width();
    const int bytes = pixelBytes(source);
    const QRect copied = picture.isNull() ? source.rect() : picture;
    // Opaque black as the caller's rows hold it; they need not be aligned.
    auto black = [&](uchar *row, int x0, int x1) {
        if (bytes == 3) {
            std::memset(row + qsizetype(x0) * 3, 0, size_t(std::max(x1 - x0, 0)) * 3);
            return;
        }
        constexpr quint32 kBlack = 0xff000000u;
        for (int x = x0; x < x1; ++x)
            std::memcpy(row + qsizetype(x) * 4, &kBlack, 4);
    };
    for (int y = 0; y < height; ++y) {
        uchar *out = pixels + qsizetype(flip ? height - 1 - y : y) * bytesPerLine;
        if (y < copied.top() || y > copied.bottom()) {
            black(out, 0, width);
            continue;
        }
        black(out, 0, copied.left());
        std::memcpy(out + qsizetype(copied.left()) * bytes, source.constScanLine(y) + qsizetype(copied.left()) * bytes,
                    size_t(copied.width()) * size_t(bytes));
        black(out, copied.right() + 1, width);
    }
}

WIDER_VECTORS_WHERE_AVAILABLE
void rotateRegion(const QImage &source, Orientation orientation, const QRect &region, QImage &destination,
                  const std::function<void(const QRect &part)> &finish)
{
    if (region.isEmpty())
        return;
    if (pixelBytes(source) == 4)
        rotateRegionTyped<quint32>(source, orientation, region, destination, finish);
    else
        rotateRegionTyped<Rgb24>(source, orientation, region, destination, finish);
}

WIDER_VECTORS_WHERE_AVAILABLE
void scale(const QImage &source, const QRect &from, QImage &destination, const QRect &to)
{
    if (to.isEmpty() || from.isEmpty())
        return;
    const int bytes = pixelBytes(source);
    if (from.size() == to.size() && source.rect().contains(from)) {
        // A scale of one moves no pixel: whole rows are copied.
        const size_t rowBytes = size_t(to.width()) * size_t(bytes);
        uchar *out = destination.bits() + to.y() * destination.bytesPerLine() + qsizetype(to.x()) * bytes;
        for (int y = 0; y < to.height(); ++y, out += destination.bytesPerLine())
            std::memcpy(out, source.constScanLine(from.y() + y) + qsizetype(from.x()) * bytes, rowBytes);
        return;
    }
    thread_local std::vector<int> columns;
    if (bytes == 4)
        scaleTyped<quint32>(source, from, destination, to, columns);
    else
        scaleTyped<Rgb24>(source, from, destination, to, columns);
}

WIDER_VECTORS_WHERE_AVAILABLE
void scaleTurned(const QImage &source, Orientation orientation, const QRect &from, const QRect &valid,
                 QImage &destination, const QRect &to)
{
    if (to.isEmpty() || from.isEmpty())
        return;
    thread_local std::vector<int> columns;
    thread_local std::vector<int> rows;
    if (pixelBytes(source) == 4)
        scaleTurnedTyped<quint32>(source, orientation, from, valid, destination, to, columns, rows);
    else
        scaleTurnedTyped<Rgb24>(source, orientation, from, valid, destination, to, columns, rows);
}

WIDER_VECTORS_WHERE_AVAILABLE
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

WIDER_VECTORS_WHERE_AVAILABLE
void drawLayer(const QImage &layer, const QRect &from, QImage &destination, const QPoint &at,
               const LayerCells *cells)
{
    constexpr int kCell = LayerCells::kCell;
    const QRect area = from.intersected(layer.rect());
    const bool fourBytes = pixelBytes(destination) == 4;
    uchar *outBits = destination.bits();
    const qsizetype outStride = destination.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *in = reinterpret_cast<const quint32 *>(layer.constScanLine(y));
        uchar *out = outBits + (at.y() + y - from.top()) * outStride;
        for (int cell = area.left() / kCell; cell <= area.right() / kCell; ++cell) {
            if (cells && !cells->isDrawn(cell, y / kCell))
                continue;
            const int end = std::min((cell + 1) * kCell - 1, area.right());
            for (int x = std::max(cell * kCell, area.left()); x <= end; ++x) {
                const quint32 s = in[x];
                const quint32 alpha = s >> 24;
                if (alpha == 0)
                    continue;
                const qsizetype column = qsizetype(at.x() + x - from.left());
                if (fourBytes) {
                    auto *pixel = reinterpret_cast<quint32 *>(out) + column;
                    if (alpha == 255) {
                        *pixel = s;
                        continue;
                    }
                    const quint32 d = *pixel;
                    *pixel = 0xff000000u | overFourBytes((d >> 16) & 0xffu, (s >> 16) & 0xffu, alpha) << 16
                            | overFourBytes((d >> 8) & 0xffu, (s >> 8) & 0xffu, alpha) << 8
                            | overFourBytes(d & 0xffu, s & 0xffu, alpha);
                } else {
                    uchar *pixel = out + column * 3;
                    pixel[0] = uchar(overThreeBytes(pixel[0], (s >> 16) & 0xffu, alpha));
                    pixel[1] = uchar(overThreeBytes(pixel[1], (s >> 8) & 0xffu, alpha));
                    pixel[2] = uchar(overThreeBytes(pixel[2], s & 0xffu, alpha));
                }
            }
        }
    }
}

WIDER_VECTORS_WHERE_AVAILABLE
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

// A free image of the right kind framed around the same picture, else one
// not framed, else an empty slot (so that framed images keep their black),
// else a free image of the right kind, else a free image of another kind
// (reallocated), else a slot that others still hold.
int ImagePool::choose(const QSize &size, QImage::Format format, const QRect &framed, bool zeros)
{
    auto isFree = [this](int i) {
        const QImage &image = m_images[size_t(i)];
        return !m_taken[size_t(i)] && (image.isNull() || image.isDetached());
    };
    auto isFreeOfKind = [&](int i) {
        const QImage &image = m_images[size_t(i)];
        return isFree(i) && !image.isNull() && image.size() == size && image.format() == format;
    };
    auto first = [](auto &&wanted) {
        for (int i = 0; i < kSlots; ++i)
            if (wanted(i))
                return i;
        return -1;
    };
    int slot = first([&](int i) {
        return isFreeOfKind(i) && m_framed[size_t(i)] == framed && m_framedWithZeros[size_t(i)] == zeros;
    });
    if (slot < 0)
        slot = first([&](int i) { return isFreeOfKind(i) && m_framed[size_t(i)].isNull(); });
    if (slot < 0)
        slot = first([&](int i) { return !m_taken[size_t(i)] && m_images[size_t(i)].isNull(); });
    if (slot < 0)
        slot = first(isFreeOfKind);
    if (slot < 0)
        slot = first(isFree);
    if (slot >= 0)
        return slot;
    for (int n = 0; n < kSlots; ++n, m_next = (m_next + 1) % kSlots)
        if (!m_taken[size_t(m_next)])
            return m_next;
    return 0; // more images in one run than slots: share the first
}

void LayerCells::update(const QImage &layer)
{
    if (layer.cacheKey() == m_key && !m_cells.empty())
        return;
    m_key = layer.cacheKey();
    const int w = layer.width();
    const int h = layer.height();
    m_columns = (w + kCell - 1) / kCell;
    m_cells.assign(size_t(m_columns) * size_t((h + kCell - 1) / kCell), 0);
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(layer.constScanLine(y));
        uchar *cells = m_cells.data() + size_t(y / kCell) * size_t(m_columns);
        for (int cell = 0; cell < m_columns; ++cell) {
            const int first = cell * kCell;
            const int count = std::min(kCell, w - first);
            quint32 any = 0;
            for (int i = 0; i < count; ++i)
                any |= row[first + i];
            cells[cell] |= any != 0;
        }
    }
}

namespace {

// A frame-sized image in memory that the kernel may back with 2 MB pages: a
// quarter turn reads rows far apart, each on a page of its own with 4 KB
// pages, and the misses in the address translation cost more than the
// reads. Smaller images are allocated as usual.
QImage hugePageImage(const QSize &size, QImage::Format format)
{
    const int depth = format == QImage::Format_RGB888 ? 24 : 32;
    qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4;
    constexpr size_t kHugePage = size_t(2) << 20;
    if (size_t(bytesPerLine) * size_t(size.height()) < kHugePage)
        return QImage(size, format);
    // Rows a multiple of 512 bytes apart (1920 and 3840 pixels wide) fall
    // into a few sets of the cache, and a quarter turn, which writes 32 of
    // them while it reads as many rows of a frame laid out the same way,
    // evicts its own lines: a cache line more per row spreads them.
    if (bytesPerLine % 512 == 0)
        bytesPerLine += 64;
    const size_t bytes = size_t(bytesPerLine) * size_t(size.height());
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void *memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory)
        return QImage(size, format);
    madvise(memory, rounded, MADV_HUGEPAGE);
    return QImage(static_cast<uchar *>(memory), size.width(), size.height(), bytesPerLine, format,
                  [](void *data) { std::free(data); }, memory);
}

} // namespace

QImage &ImagePool::take(int slot, const QSize &size, QImage::Format format)
{
    QImage &image = m_images[size_t(slot)];
    if (image.size() != size || image.format() != format || !image.isDetached()) {
        image = hugePageImage(size, format);
        m_framed[size_t(slot)] = QRect();
    }
    m_taken[size_t(slot)] = true;
    return image;
}

QImage &ImagePool::acquire(const QSize &size, QImage::Format format)
{
    const int slot = choose(size, format, QRect());
    // The caller may write anywhere.
    m_framed[size_t(slot)] = QRect();
    return take(slot, size, format);
}

QImage &ImagePool::acquireFramed(const QSize &size, QImage::Format format, const QRect &picture, bool zeros)
{
    const int slot = choose(size, format, picture, zeros);
    QImage &image = take(slot, size, format);
    if (m_framed[size_t(slot)] != picture || m_framedWithZeros[size_t(slot)] != zeros) {
        const int w = size.width();
        const int h = size.height();
        const int bytes = FrameOps::pixelBytes(image);
        auto fill = [&](const QRect &rect) {
            if (!zeros) {
                FrameOps::fillBlack(image, rect);
                return;
            }
            const QRect area = rect.intersected(image.rect());
            for (int y = area.top(); y <= area.bottom(); ++y)
                std::memset(image.scanLine(y) + qsizetype(area.left()) * bytes, 0, size_t(area.width()) * size_t(bytes));
        };
        fill(QRect(0, 0, w, picture.top()));
        fill(QRect(0, picture.bottom() + 1, w, h));
        fill(QRect(0, picture.top(), picture.left(), picture.height()));
        fill(QRect(picture.right() + 1, picture.top(), w, picture.height()));
        m_framed[size_t(slot)] = picture;
        m_framedWithZeros[size_t(slot)] = zeros;
    }
    return image;
}

void ImagePool::clear()
{
    for (QImage &image : m_images)
        image = QImage();
    m_framed.fill(QRect());
    release();
}

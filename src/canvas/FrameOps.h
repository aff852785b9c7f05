#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <functional>
#include <vector>

// Which cells of a drawing layer hold a drawn (not fully transparent)
// pixel. A layer is mostly empty, and burning it into every frame then reads
// only the cells with drawings. Any write to the layer is noticed by its
// cache key, which QImage changes on every access that may write.
class LayerCells
{
public:
    static constexpr int kCell = 16;
    // Scans the layer again when it may have changed since the last scan.
    void update(const QImage &layer);
    bool isDrawn(int cellX, int cellY) const { return m_cells[size_t(cellY) * size_t(m_columns) + size_t(cellX)] != 0; }

private:
    qint64 m_key = 0;
    int m_columns = 0;
    std::vector<uchar> m_cells;
};

// How a picture is turned over and around: mirrored left to right first
// when `mirrored` is set, then turned quarterTurns x 90 degrees clockwise.
// The eight values are every way a picture can lie.
struct Orientation
{
    Orientation(int turns = 0, bool mirror = false) : quarterTurns(turns), mirrored(mirror) {}
    bool isUpright() const { return quarterTurns == 0 && !mirrored; }

    int quarterTurns; // 0..3
    bool mirrored;
};

// Whole-frame pixel routines of the canvas pipeline. They work on
// QImage::Format_ARGB32 and Format_RGB888 images, read through each image's
// own stride and never allocate.
namespace FrameOps {

// Bytes per pixel: 3 for QImage::Format_RGB888, 4 for the others.
int pixelBytes(const QImage &image);

// Copies packed or padded rows (bytesPerLine apart) into an image of the
// same size and pixel size, turning it upside down when flip is set. The
// fourth byte of every four-byte pixel is set to 255 in the copy and in the
// rows; rows that are opaque already are only read.
void copyIn(uchar *pixels, qsizetype bytesPerLine, bool flip, QImage &destination);
// Sets the fourth byte of every pixel of four-byte rows to 255 in place;
// rows that are opaque already are only read.
void makeOpaque(uchar *pixels, int width, int height, qsizetype bytesPerLine);
// Copies an image of the buffer's size and pixel size into the buffer,
// turning it upside down when flip is set. For a picture on black (opaque
// black outside the rectangle picture) the black is written, not read.
void copyOut(const QImage &source, bool flip, uchar *pixels, qsizetype bytesPerLine, const QRect &picture = QRect());

// Turns source as orientation says and writes the part `region` of the
// turned picture (turned coordinates, inside it) into
// destination, which has the region's size and the source's format. Each
// part of destination that is written is then handed to finish while it is
// still in the cache (destination coordinates; tiles whose corners lie on
// multiples of 32 from destination's corner, or bands of 32 rows), so that
// later steps can work on it there.
void rotateRegion(const QImage &source, Orientation orientation, const QRect &region, QImage &destination,
                  const std::function<void(const QRect &part)> &finish = {});

// Nearest-neighbour scaling of the rectangle from of source into the
// rectangle to of destination. Parts of from outside source read as 0.
void scale(const QImage &source, const QRect &from, QImage &destination, const QRect &to);
// The same as turning source (rotateRegion() of the region valid) and then
// scaling the rectangle from of the turned picture into the rectangle to of
// destination, in one pass over the target pixels: from and valid are in
// turned coordinates, and turned points outside valid read as 0.
void scaleTurned(const QImage &source, Orientation orientation, const QRect &from, const QRect &valid,
                 QImage &destination, const QRect &to);
// Copies the rectangle from of source to (0, 0) of destination (its size);
// parts outside source become 0, as QImage::copy() makes them.
void crop(const QImage &source, const QRect &from, QImage &destination);
// Draws the rectangle from of layer (QImage::Format_ARGB32_Premultiplied)
// over destination at `at`, as QPainter's source-over does, to the same
// byte. Destination is opaque and holds the rectangle there. With the
// layer's cells (up to date), cells where nothing is drawn are not read.
void drawLayer(const QImage &layer, const QRect &from, QImage &destination, const QPoint &at = QPoint(),
               const LayerCells *cells = nullptr);
// Fills a rectangle of an image with opaque black.
void fillBlack(QImage &image, const QRect &rect);

} // namespace FrameOps

// A few reusable frame-sized images, so that the pipeline allocates only
// when the frame size changes. An image handed out by acquire() is held by
// the pool alone, so writing into it copies nothing; the pool reuses it once
// every other holder (the displayed picture, a caller's copy) has let go.
class ImagePool
{
public:
    // A writable image of the size and format, shared with nobody, that no
    // other acquire() hands out again before release().
    QImage &acquire(const QSize &size, QImage::Format format);
    // The same, with every pixel outside `picture` opaque black, for a
    // picture fitted on black that is written inside `picture` only. The
    // black is filled only when the image last held something else: a view
    // on black costs no more per frame than the picture it shows.
    // With zeros, the pixels outside are all zeros instead (what cropping
    // beyond a picture makes there).
    QImage &acquireFramed(const QSize &size, QImage::Format format, const QRect &picture, bool zeros = false);
    // Every image handed out may be reused again, once nobody else holds it.
    void release() { m_taken.fill(false); }
    void clear();

private:
    int choose(const QSize &size, QImage::Format format, const QRect &framed, bool zeros = false);
    QImage &take(int slot, const QSize &size, QImage::Format format);

    static constexpr int kSlots = 8;
    std::array<QImage, kSlots> m_images;
    std::array<bool, kSlots> m_taken{};
    // The picture rectangle around which a slot's image is black; null
    // when nothing is known.
    std::array<QRect, kSlots> m_framed{};
    std::array<bool, kSlots> m_framedWithZeros{}; // rather than black
    int m_next = 0;
};

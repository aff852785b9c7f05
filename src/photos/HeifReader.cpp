/*
 * Decodes HEIF and AVIF files into QImage through libheif. read() reads the file into a context,
 * takes its primary image handle, checks the size in the header against maximumPixels before
 * decoding, decodes to interleaved RGB or RGBA, and copies that plane into an image that owns its
 * pixels. The libheif objects live in unique_ptrs with their own deleters, so every early return
 * frees them. Each null result comes with a translated reason in failure.
 */
#include "HeifReader.h"

#include <QCoreApplication>
#include <QFile>

#include <libheif/heif.h>

#include <memory>

namespace HeifReader {

namespace {

// Deleters that give each libheif object back to its own release function.
struct ContextDeleter
{
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HandleDeleter
{
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter
{
    void operator()(heif_image *image) const { heif_image_release(image); }
};

using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<heif_image, ImageDeleter>;

QString damaged()
{
    return QCoreApplication::translate("PictureReader", "The picture is damaged, or too large to open.");
}

// The primary picture's handle; null, with failure set, when there is none.
Handle primary(const QString &path, Context &context, QString *failure)
{
    // The context is kept in the caller's variable because the handle belongs to it and must not
    // outlive it.
    context.reset(heif_context_alloc());
    const QByteArray name = QFile::encodeName(path);
    heif_error error = heif_context_read_from_file(context.get(), name.constData(), nullptr);
    heif_image_handle *handle = nullptr;
    // The primary handle is asked for only after the read succeeded; one error value carries
    // whichever step failed.
    if (error.code == heif_error_Ok)
        error = heif_context_get_primary_image_handle(context.get(), &handle);
    if (error.code != heif_error_Ok) {
        *failure = error.code == heif_error_Input_does_not_exist
                ? QCoreApplication::translate("PictureReader", "The file cannot be read.")
                : damaged();
        return nullptr;
    }
    return Handle(handle);
}

} // namespace

QStringList extensions()
{
    return { QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("hif"), QStringLiteral("avif") };
}

bool isHeif(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than 64 bytes passes only the bytes it has.
    const QByteArray head = file.read(64);
    const heif_filetype_result type =
            heif_check_filetype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size()));
    // Supported and unsupported HEIF files both count, so read() reports libheif's own error for
    // the unsupported ones.
    return type == heif_filetype_yes_supported || type == heif_filetype_yes_unsupported;
}

QImage read(const QString &path, qint64 maximumPixels, QString *failure)
{
    // Declared before the handle, the context is destroyed after it, which keeps the handle's
    // owner alive for as long as the handle is.
    Context context;
    const Handle handle = primary(path, context, failure);
    if (!handle)
        return QImage();
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    // The product is taken in 64 bits: 50000 x 50000 is 2.5e9, more than an int holds. The check
    // comes before decoding, so no memory is spent on a refused picture.
    if (width <= 0 || height <= 0 || qint64(width) * height > maximumPixels) {
        *failure = QCoreApplication::translate("PictureReader", "Its header claims %1 x %2 pixels, more than any photograph has.")
                           .arg(width)
                           .arg(height);
        return QImage();
    }
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    heif_image *decoded = nullptr;
    const heif_error error = heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                               nullptr);
    // Wrapped at once, so the image is released even when decoding reported an error.
    const Image image(decoded);
    if (error.code != heif_error_Ok || !image) {
        *failure = error.code == heif_error_Unsupported_feature || error.code == heif_error_Unsupported_filetype
                ? QCoreApplication::translate("PictureReader", "It is not a picture that this program can open.")
                : damaged();
        return QImage();
    }
    int stride = 0;
    // The stride can be larger than width times bytes per pixel; QImage receives it unchanged.
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int decodedWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int decodedHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || decodedWidth <= 0 || decodedHeight <= 0) {
        *failure = damaged();
        return QImage();
    }
    // A copy that owns its pixels; the decoded picture goes with this scope.
    const QImage view(pixels, decodedWidth, decodedHeight, stride,
                      alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // convertToFormat() writes a new buffer of 4 bytes a pixel, so the result does not point into
    // the libheif image.
    QImage picture = view.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A null result here means the new buffer could not be allocated.
    if (picture.isNull())
        *failure = QCoreApplication::translate("PictureReader", "There is not enough memory to open the picture.");
    return picture;
}

} // namespace HeifReader

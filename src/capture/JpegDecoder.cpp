/*
 * Defines a GStreamer base-transform element that turns each JPEG buffer into one BGRx video frame
 * of the same width, height and rate, decoding it with libjpeg directly. Caps negotiation maps
 * JPEG structures to BGRx ones field by field. set_caps records the negotiated output layout in
 * the element, transform_size sizes each output buffer from it, and transform maps both buffers
 * and hands them to decode. A picture that fails to decode, or whose header size differs from the
 * negotiated frame, is dropped without ending the stream, and only the first such drop is logged.
 */
#include "JpegDecoder.h"

#include "CaptureLogging.h"
#include "GstHandle.h"

#include <gst/base/gstbasetransform.h>
#include <gst/video/video.h>

#include <csetjmp>
#include <cstdio>
#include <mutex>

#include <jpeglib.h>

namespace {

// libjpeg reports errors by calling error_exit, which must not return.
struct ErrorManager
{
    // Must stay the first member: errorExit casts info->err, which points at base, back to the
    // whole ErrorManager.
    jpeg_error_mgr base;
    // Filled by setjmp in decode; errorExit jumps back to it.
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. The longjmp makes decode's setjmp
// return 1, so decode takes its failure branch instead.
void errorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// Swallows libjpeg's warnings and error text, so a damaged frame prints nothing here; the element
// logs the first one itself.
void quietMessage(j_common_ptr)
{
}

// Decodes one JPEG picture into BGRx rows of the given size and stride.
// Returns false for a damaged picture or one of another size. Nothing with a
// destructor lives in this function: libjpeg's errors arrive by longjmp.
bool decode(const guint8 *data, gsize size, guint8 *rows, int width, int height, int stride)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.output_message = quietMessage;
    // setjmp returns 0 when first called and nonzero after errorExit jumps here. The destroy
    // releases whatever libjpeg had allocated before the error.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    // TRUE makes a stream holding only tables an error, so it reaches errorExit instead of
    // returning without a picture.
    jpeg_read_header(&info, TRUE);
    // The output buffer holds exactly height rows of stride bytes, so a larger picture would write
    // past it. Example: negotiated 1920x1080 but a 1280x720 header gives false, and the frame is
    // dropped.
    if (int(info.image_width) != width || int(info.image_height) != height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg-turbo's BGRX output writes four bytes per pixel, the layout of the single BGRx
    // plane, so no separate conversion pass is needed.
    info.out_color_space = JCS_EXT_BGRX;
    info.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&info);
    // output_scanline advances by the rows read. Each row lands at its own stride offset, which
    // can exceed width times 4 when the plane is padded.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows + qsizetype(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

extern "C" {

// parent comes first, so each virtual method can reinterpret its GstBaseTransform pointer as this
// struct.
struct DazuzeruJpegDecoder
{
    GstBaseTransform parent;
    GstVideoInfo info; // the BGRx output; streaming thread only
    gboolean warned;   // a damaged frame was logged
};
struct DazuzeruJpegDecoderClass
{
    GstBaseTransformClass parent_class;
};
GType dazuzeru_jpeg_decoder_get_type();
G_DEFINE_TYPE(DazuzeruJpegDecoder, dazuzeru_jpeg_decoder, GST_TYPE_BASE_TRANSFORM)

// JPEG of a size and rate <-> BGRx of the same size and rate.
static GstCaps *dazuzeru_jpeg_decoder_transform_caps(GstBaseTransform *, GstPadDirection direction, GstCaps *caps,
                                                     GstCaps *filter)
{
    // Each incoming structure yields one structure of the opposite media type, carrying only size,
    // rate and pixel aspect. Example: image/jpeg, width=1280, height=720, framerate=30/1 on the
    // sink side gives video/x-raw, format=BGRx, width=1280, height=720, framerate=30/1. A field
    // absent from the input stays unset.
    GstCaps *result = gst_caps_new_empty();
    for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
        const GstStructure *from = gst_caps_get_structure(caps, i);
        // GST_PAD_SINK means the caps describe the sink pad, so the answer is for the src pad
        // (BGRx); the other direction answers with JPEG.
        GstStructure *to = direction == GST_PAD_SINK
                ? gst_structure_new("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr)
                : gst_structure_new_empty("image/jpeg");
        for (const char *field : { "width", "height", "framerate", "pixel-aspect-ratio" })
            if (const GValue *value = gst_structure_get_value(from, field))
                gst_structure_set_value(to, field, value);
        result = gst_caps_merge_structure(result, to);
    }
    if (!filter)
        return result;
    // The unfiltered caps are held by the handle while the filter is intersected with them;
    // INTERSECT_FIRST keeps the filter's order of preference.
    const GstCapsHandle unfiltered = GstCapsHandle::adopt(result);
    return gst_caps_intersect_full(filter, unfiltered.get(), GST_CAPS_INTERSECT_FIRST);
}

static gboolean dazuzeru_jpeg_decoder_set_caps(GstBaseTransform *transform, GstCaps *, GstCaps *outcaps)
{
    auto *self = reinterpret_cast<DazuzeruJpegDecoder *>(transform);
    // The stored info is what transform_size and transform read later. FALSE for caps that are not
    // parseable video fails negotiation.
    return gst_video_info_from_caps(&self->info, outcaps);
}

static gboolean dazuzeru_jpeg_decoder_transform_size(GstBaseTransform *transform, GstPadDirection direction, GstCaps *,
                                                     gsize, GstCaps *, gsize *othersize)
{
    auto *self = reinterpret_cast<DazuzeruJpegDecoder *>(transform);
    // Only sink-to-src sizing is answered. Each output buffer holds a whole BGRx frame, whatever
    // the compressed size of the JPEG.
    if (direction != GST_PAD_SINK)
        return FALSE;
    *othersize = GST_VIDEO_INFO_SIZE(&self->info);
    return TRUE;
}

static GstFlowReturn dazuzeru_jpeg_decoder_transform(GstBaseTransform *transform, GstBuffer *in, GstBuffer *out)
{
    auto *self = reinterpret_cast<DazuzeruJpegDecoder *>(transform);
    GstMapInfo source;
    if (!gst_buffer_map(in, &source, GST_MAP_READ))
        return GST_FLOW_ERROR;
    GstVideoFrame frame;
    // On failure the already mapped input is unmapped before returning.
    if (!gst_video_frame_map(&frame, &self->info, out, GST_MAP_WRITE)) {
        gst_buffer_unmap(in, &source);
        return GST_FLOW_ERROR;
    }
    const bool decoded = decode(source.data, source.size, static_cast<guint8 *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                                GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
                                GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0));
    // Both maps are released before the result is looked at, on either outcome.
    gst_video_frame_unmap(&frame);
    gst_buffer_unmap(in, &source);
    if (decoded)
        return GST_FLOW_OK;
    // A camera sends a damaged frame now and then: it goes, the stream stays.
    if (!self->warned) {
        // Never reset, so each element instance logs at most one damaged frame.
        self->warned = TRUE;
        qCWarning(lcCapture) << "a damaged JPEG frame from the camera was dropped (later ones are not logged)";
    }
    // The output buffer is not pushed, and the flow stays running for the next frame.
    return GST_BASE_TRANSFORM_FLOW_DROPPED;
}

static void dazuzeru_jpeg_decoder_class_init(DazuzeruJpegDecoderClass *klass)
{
    GstElementClass *elementClass = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(elementClass, "JPEG to BGRx decoder", "Codec/Decoder/Video",
                                          "Decodes JPEG pictures straight to BGRx with libjpeg-turbo",
                                          "Dazuzeru Vovuva");
    // The sink takes JPEG of any size from 1 to 65535; the src pad takes any BGRx raw video.
    // gst_pad_template_new takes its own reference to the caps, so the handles may release theirs
    // when class_init ends.
    const GstCapsHandle jpeg =
            GstCapsHandle::adopt(gst_caps_from_string("image/jpeg, width=(int)[1,65535], height=(int)[1,65535]"));
    const GstCapsHandle bgrx = GstCapsHandle::adopt(gst_caps_from_string(GST_VIDEO_CAPS_MAKE("BGRx")));
    gst_element_class_add_pad_template(elementClass,
                                       gst_pad_template_new("sink", GST_PAD_SINK, GST_PAD_ALWAYS, jpeg.get()));
    gst_element_class_add_pad_template(elementClass,
                                       gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, bgrx.get()));
    GstBaseTransformClass *transformClass = GST_BASE_TRANSFORM_CLASS(klass);
    // No passthrough or in-place path is set, so every buffer goes through transform into a
    // separate output buffer.
    transformClass->transform_caps = dazuzeru_jpeg_decoder_transform_caps;
    transformClass->set_caps = dazuzeru_jpeg_decoder_set_caps;
    transformClass->transform_size = dazuzeru_jpeg_decoder_transform_size;
    transformClass->transform = dazuzeru_jpeg_decoder_transform;
}

static void dazuzeru_jpeg_decoder_init(DazuzeruJpegDecoder *self)
{
    // The info stays empty until set_caps fills it from negotiation.
    gst_video_info_init(&self->info);
    self->warned = FALSE;
}

} // extern "C"

namespace JpegDecoder {

void registerElement()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // A null plugin registers the element statically in this process. GST_RANK_PRIMARY + 1
        // makes rank-sorted decoder lookups prefer it over elements at PRIMARY rank. call_once
        // also covers concurrent first calls.
        gst_element_register(nullptr, kElementName, GST_RANK_PRIMARY + 1, dazuzeru_jpeg_decoder_get_type());
    });
}

} // namespace JpegDecoder

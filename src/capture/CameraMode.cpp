/*
 * Turns the caps a camera offers into an ordered list of modes to try, and answers questions about
 * one chosen mode. Each usable caps structure becomes an Offer: an encoding, fixed sizes or one
 * stepped size range, and fixed rates or one rate range. choose ranks every offered size by
 * nearness to the asked one. At each size it ranks the offers by rate and then by encoding, and
 * appends distinct modes until twelve are collected. caps, describe, decoderFactory and
 * arrivesOpaque each work on a single mode.
 */
#include "CameraMode.h"

#include "JpegDecoder.h"

#include <QRect>

#include <gst/video/video.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>

namespace {

// The rate, in frames per second, that bestRate and choose aim for: the slowest rate at or above
// it wins, else the fastest rate offered.
constexpr int kWantedRate = 25;
// Enough fallbacks for any camera; the live source also keeps its own last resort.
constexpr size_t kMostModes = 12;

// A frame rate as GStreamer's fraction; value() gives 0 for a zero denominator instead of dividing
// by it.
struct Fraction
{
    int numerator = 0;
    int denominator = 1;
    double value() const { return denominator ? double(numerator) / denominator : 0.0; }
};

// What one caps structure offers: an encoding with sizes and rates, each a
// list or a range (a camera with stepwise sizes or intervals).
struct Offer
{
    CameraMode::Encoding encoding;
    QString format;
    std::vector<QSize> sizes;      // fixed sizes
    std::optional<QRect> sizeRange; // x..right widths, y..bottom heights, when ranged
    // Steps of the size range. readInts keeps them at least 1, so the modulo and division by them
    // never meet zero.
    int widthStep = 1;
    int heightStep = 1;
    std::vector<Fraction> rates;
    std::optional<std::pair<Fraction, Fraction>> rateRange;

    // A size is offered when it is listed, or when it lies in the range on a step counted from the
    // range's low corner. For example, widths 160..1280 with step 16 admit 640, since (640-160)%16
    // == 0, but not 650.
    bool offersSize(QSize size) const
    {
        if (std::find(sizes.begin(), sizes.end(), size) != sizes.end())
            return true;
        return sizeRange && size.width() >= sizeRange->left() && size.width() <= sizeRange->right()
                && size.height() >= sizeRange->top() && size.height() <= sizeRange->bottom()
                && (size.width() - sizeRange->left()) % widthStep == 0
                && (size.height() - sizeRange->top()) % heightStep == 0;
    }

    // The rate nearest 25 and not below it when there is one, else the fastest.
    std::optional<Fraction> bestRate() const
    {
        // For a range: its low end when that already reaches 25, exactly 25/1 when the range spans
        // 25, else its top. So 30..60 gives 30, 5..60 gives 25/1, and 5..15 gives 15.
        if (rateRange) {
            const auto [low, high] = *rateRange;
            if (low.value() >= kWantedRate)
                return low;
            if (high.value() >= kWantedRate)
                return Fraction{ kWantedRate, 1 };
            return high;
        }
        std::optional<Fraction> best;
        for (const Fraction &rate : rates) {
            if (!best) {
                best = rate;
                continue;
            }
            const bool reaches = rate.value() >= kWantedRate;
            const bool bestReaches = best->value() >= kWantedRate;
            // A rate replaces the best when it reaches 25 and the best does not, or when it is
            // slower than a best that also reaches; when neither reaches, the faster one wins.
            // Rates 15, 30, 60 give 30; rates 10, 15 give 15.
            if ((reaches && (!bestReaches || rate.value() < best->value())) || (!reaches && !bestReaches && rate.value() > best->value()))
                best = rate;
        }
        return best;
    }
};

// Only JPEG, H.264 and raw structures count; any other media type gives nothing and its structure
// is skipped. A raw structure also needs a format name that the video library recognizes, and that
// name is written to *format.
std::optional<CameraMode::Encoding> encodingOf(const GstStructure *structure, QString *format)
{
    const char *media = gst_structure_get_name(structure);
    if (std::strcmp(media, "image/jpeg") == 0)
        return CameraMode::Encoding::Jpeg;
    if (std::strcmp(media, "video/x-h264") == 0)
        return CameraMode::Encoding::H264;
    if (std::strcmp(media, "video/x-raw") != 0)
        return std::nullopt;
    // One structure per pixel format, as V4L2 lists them; a format the
    // converter does not know (Bayer, vendor formats) cannot be shown.
    const char *name = gst_structure_get_string(structure, "format");
    if (!name || gst_video_format_from_string(name) == GST_VIDEO_FORMAT_UNKNOWN)
        return std::nullopt;
    *format = QString::fromLatin1(name);
    return CameraMode::Encoding::Raw;
}

// A single int or a list appends to list; an int range sets range and a step of at least 1. A
// missing field or any other type fails, and so drops the whole structure. List items that are not
// ints are skipped.
bool readInts(const GValue *value, std::vector<int> *list, std::optional<std::pair<int, int>> *range, int *step)
{
    if (!value)
        return false;
    if (G_VALUE_HOLDS_INT(value)) {
        list->push_back(g_value_get_int(value));
    } else if (GST_VALUE_HOLDS_INT_RANGE(value)) {
        *range = std::make_pair(gst_value_get_int_range_min(value), gst_value_get_int_range_max(value));
        *step = std::max(1, gst_value_get_int_range_step(value));
    } else if (GST_VALUE_HOLDS_LIST(value)) {
        for (guint i = 0; i < gst_value_list_get_size(value); ++i) {
            const GValue *item = gst_value_list_get_value(value, i);
            if (G_VALUE_HOLDS_INT(item))
                list->push_back(g_value_get_int(item));
        }
    } else {
        return false;
    }
    return true;
}

Fraction fractionOf(const GValue *value)
{
    return Fraction{ gst_value_get_fraction_numerator(value), gst_value_get_fraction_denominator(value) };
}

std::optional<Offer> offerOf(const GstStructure *structure)
{
    Offer offer;
    const std::optional<CameraMode::Encoding> encoding = encodingOf(structure, &offer.format);
    if (!encoding)
        return std::nullopt;
    offer.encoding = *encoding;

    std::vector<int> widths, heights;
    std::optional<std::pair<int, int>> widthRange, heightRange;
    if (!readInts(gst_structure_get_value(structure, "width"), &widths, &widthRange, &offer.widthStep)
        || !readInts(gst_structure_get_value(structure, "height"), &heights, &heightRange, &offer.heightStep))
        return std::nullopt;
    // If either dimension is a range, the sizes become one rectangle. A fixed dimension becomes
    // the range of its first listed value (0 when none), and its other values are dropped. Width
    // 640..1920 with height 480 gives widths 640..1920 at height 480.
    if (widthRange || heightRange) {
        const auto w = widthRange.value_or(std::make_pair(widths.empty() ? 0 : widths.front(), widths.empty() ? 0 : widths.front()));
        const auto h = heightRange.value_or(std::make_pair(heights.empty() ? 0 : heights.front(), heights.empty() ? 0 : heights.front()));
        offer.sizeRange = QRect(QPoint(w.first, h.first), QPoint(w.second, h.second));
    } else {
        // Fixed widths and heights pair up in every combination: three widths and two heights give
        // six sizes.
        for (int width : widths)
            for (int height : heights)
                offer.sizes.emplace_back(width, height);
    }

    const GValue *rate = gst_structure_get_value(structure, "framerate");
    if (!rate)
        return std::nullopt;
    // A rate may be a single fraction, a fraction range, or a list whose non-fraction items are
    // skipped. Any other type leaves no rates, and the check below drops the structure.
    if (GST_VALUE_HOLDS_FRACTION(rate)) {
        offer.rates.push_back(fractionOf(rate));
    } else if (GST_VALUE_HOLDS_FRACTION_RANGE(rate)) {
        offer.rateRange = std::make_pair(fractionOf(gst_value_get_fraction_range_min(rate)),
                                         fractionOf(gst_value_get_fraction_range_max(rate)));
    } else if (GST_VALUE_HOLDS_LIST(rate)) {
        for (guint i = 0; i < gst_value_list_get_size(rate); ++i) {
            const GValue *item = gst_value_list_get_value(rate, i);
            if (GST_VALUE_HOLDS_FRACTION(item))
                offer.rates.push_back(fractionOf(item));
        }
    }
    // A rate of 0/1 means "variable" on some drivers: nothing to ask for.
    offer.rates.erase(std::remove_if(offer.rates.begin(), offer.rates.end(),
                                     [](const Fraction &f) { return f.numerator <= 0 || f.denominator <= 0; }),
                      offer.rates.end());
    if (offer.rates.empty() && !offer.rateRange)
        return std::nullopt;
    return offer;
}

// Computed in 64 bits so that large sizes cannot overflow int.
qint64 area(QSize size)
{
    return qint64(size.width()) * size.height();
}

// Compares aspect by cross-multiplying instead of dividing: 1280x720 and 1920x1080 match, since
// 1280*1080 == 720*1920.
bool sameAspect(QSize a, QSize b)
{
    return qint64(a.width()) * b.height() == qint64(a.height()) * b.width();
}

// The offered sizes, nearest to the asked one first: the asked size, then
// sizes of its aspect by distance in area, then the rest by distance in area
// (the larger first between two as near).
std::vector<QSize> sizesByNearness(const std::vector<Offer> &offers, QSize asked)
{
    std::vector<QSize> sizes;
    auto add = [&sizes](QSize size) {
        // Sizes with a negative side are skipped, and so are duplicates, so a size listed under
        // several encodings appears once.
        if (size.isValid() && std::find(sizes.begin(), sizes.end(), size) == sizes.end())
            sizes.push_back(size);
    };
    for (const Offer &offer : offers) {
        for (QSize size : offer.sizes)
            add(size);
        if (offer.sizeRange) {
            // The asked size as near as the range allows, on its steps.
            const QRect &range = *offer.sizeRange;
            // Clamps the asked size into the range, then rounds down onto the step grid. Asked
            // width 1000 in 160..1280 with step 16 gives 160 + 840/16*16 = 992.
            const int width = std::clamp(asked.width(), range.left(), range.right());
            const int height = std::clamp(asked.height(), range.top(), range.bottom());
            add(QSize(range.left() + (width - range.left()) / offer.widthStep * offer.widthStep,
                      range.top() + (height - range.top()) / offer.heightStep * offer.heightStep));
        }
    }
    // The key ranks an exact match 0, the same aspect 1 and anything else 2, then by distance in
    // area. For asked 1280x720, 1920x1080 (distance 1152000) comes before 640x480 (distance
    // 614400), because aspect is compared first.
    auto rank = [asked](QSize size) {
        return std::make_tuple(size == asked ? 0 : sameAspect(size, asked) ? 1 : 2, std::llabs(area(size) - area(asked)),
                               -area(size));
    };
    std::stable_sort(sizes.begin(), sizes.end(), [&rank](QSize a, QSize b) { return rank(a) < rank(b); });
    return sizes;
}

int encodingOrder(CameraMode::Encoding encoding)
{
    // Relies on the enum's declared order, so Raw ranks before Jpeg and Jpeg before H264 among
    // candidates at the same rate.
    return int(encoding); // raw, JPEG, H.264
}

} // namespace

GstCapsHandle CameraMode::caps() const
{
    const char *media = encoding == Encoding::Raw ? "video/x-raw" : encoding == Encoding::Jpeg ? "image/jpeg" : "video/x-h264";
    GstCaps *caps = gst_caps_new_simple(media, "width", G_TYPE_INT, size.width(), "height", G_TYPE_INT, size.height(),
                                        "framerate", GST_TYPE_FRACTION, rateNumerator, rateDenominator, nullptr);
    // Raw caps also fix the pixel format and H.264 caps fix the stream framing; JPEG caps carry
    // only size and rate.
    if (encoding == Encoding::Raw)
        gst_caps_set_simple(caps, "format", G_TYPE_STRING, format.toLatin1().constData(), nullptr);
    else if (encoding == Encoding::H264) // as the V4L2 source delivers a UVC camera's H.264
        gst_caps_set_simple(caps, "stream-format", G_TYPE_STRING, "byte-stream", "alignment", G_TYPE_STRING, "au",
                            nullptr);
    return GstCapsHandle::adopt(caps);
}

QString CameraMode::describe() const
{
    const QString name = encoding == Encoding::Raw ? format : encoding == Encoding::Jpeg ? QStringLiteral("MJPEG") : QStringLiteral("H.264");
    return QStringLiteral("%1 %2x%3 at %4/%5")
            .arg(name)
            .arg(size.width())
            .arg(size.height())
            .arg(rateNumerator)
            .arg(rateDenominator);
}

std::vector<CameraMode> CameraMode::choose(const GstCaps *offered, QSize asked)
{
    std::vector<Offer> offers;
    // Null or ANY caps give no offers, so the result is empty.
    if (offered && !gst_caps_is_any(offered)) {
        for (guint i = 0; i < gst_caps_get_size(offered); ++i)
            if (std::optional<Offer> offer = offerOf(gst_caps_get_structure(offered, i)))
                offers.push_back(*offer);
    }

    std::vector<CameraMode> modes;
    // Sizes are walked nearest first, so every mode of a nearer size comes before any mode of a
    // farther one.
    for (QSize size : sizesByNearness(offers, asked)) {
        struct Candidate
        {
            const Offer *offer;
            Fraction rate;
        };
        std::vector<Candidate> candidates;
        for (const Offer &offer : offers)
            if (offer.offersSize(size))
                if (const std::optional<Fraction> rate = offer.bestRate())
                    candidates.push_back({ &offer, *rate });
        if (candidates.empty())
            continue;
        // The rate to reach: the slowest one not below 25, or the fastest there is.
        double target = 0;
        // Candidates at 15 raw, 30 JPEG and 60 H.264 give a target of 30: 30 is the first rate
        // that reaches 25, and 60 is not slower.
        for (const Candidate &c : candidates)
            if (c.rate.value() >= kWantedRate && (target < kWantedRate || c.rate.value() < target))
                target = c.rate.value();
        if (target < kWantedRate)
            for (const Candidate &c : candidates)
                target = std::max(target, c.rate.value());
        auto rank = [target](const Candidate &c) {
            // Candidates at or above the target rank first, with a small tolerance for rounding,
            // and among them encoding order decides; the rest follow fastest first. In the example
            // the order is 30 JPEG, 60 H.264, then 15 raw, each keeping its own rate.
            const bool reaches = c.rate.value() >= target - 1e-9;
            return std::make_tuple(reaches ? 0 : 1, reaches ? 0.0 : -c.rate.value(), encodingOrder(c.offer->encoding));
        };
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&rank](const Candidate &a, const Candidate &b) { return rank(a) < rank(b); });
        for (const Candidate &c : candidates) {
            CameraMode mode;
            mode.encoding = c.offer->encoding;
            mode.format = c.offer->format;
            mode.size = size;
            mode.rateNumerator = c.rate.numerator;
            mode.rateDenominator = c.rate.denominator;
            // Two offers may yield the same mode; it is added only once.
            if (std::find(modes.begin(), modes.end(), mode) == modes.end())
                modes.push_back(mode);
            // The list stops at kMostModes, even partway through a size's candidates.
            if (modes.size() == kMostModes)
                return modes;
        }
    }
    return modes;
}

QString CameraMode::decoderFactory() const
{
    if (encoding == Encoding::Raw)
        return QString();
    // Lists the video decoder factories of at least marginal rank and keeps those whose sink pads
    // can take this mode's caps. It sorts them by rank and returns the name of the first.
    const GstFeatureListOwner decoders(gst_element_factory_list_get_elements(
            GST_ELEMENT_FACTORY_TYPE_DECODER | GST_ELEMENT_FACTORY_TYPE_MEDIA_VIDEO, GST_RANK_MARGINAL));
    const GstCapsHandle wanted = caps();
    GstFeatureListOwner fitting(gst_element_factory_list_filter(decoders.get(), wanted.get(), GST_PAD_SINK, FALSE));
    // The list goes to g_list_sort, and the sorted head is put back into the owner, since sorting
    // can change the head.
    fitting.reset(g_list_sort(fitting.release(), gst_plugin_feature_rank_compare_func));
    if (!fitting)
        return QString();
    return QString::fromUtf8(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(fitting->data)));
}

bool CameraMode::arrivesOpaque(const QString &decoder) const
{
    if (encoding == Encoding::Raw) {
        // The converter makes the fourth byte 255 from formats without one:
        // YUV, grey, three-byte RGB. It carries over an alpha channel or the
        // padding byte of a four-byte RGB format.
        const GstVideoFormatInfo *info = gst_video_format_get_info(gst_video_format_from_string(format.toLatin1().constData()));
        // Opaque when the format is known, has no alpha, and is not RGB with four bytes per pixel
        // in its first plane. So YUY2 is opaque; BGRA is not (alpha), and BGRx is not (four-byte
        // RGB).
        return info && GST_VIDEO_FORMAT_INFO_FORMAT(info) != GST_VIDEO_FORMAT_UNKNOWN && !GST_VIDEO_FORMAT_INFO_HAS_ALPHA(info)
                && !(GST_VIDEO_FORMAT_INFO_IS_RGB(info) && GST_VIDEO_FORMAT_INFO_PSTRIDE(info, 0) == 4);
    }
    // Encoded frames count as opaque only when JPEG is decoded by the program's own decoder
    // element; H.264 and JPEG through any other decoder do not.
    return encoding == Encoding::Jpeg && decoder == QLatin1String(JpegDecoder::kElementName);
}

/*
 * Holds the built-in simulated camera profiles and turns their mode text into GStreamer caps. Each
 * profile carries a name, a display name, a bus and a mode description with one "FOURCC WxH rates"
 * line per mode; lines() and sizes() compose that text. parse() picks a profile by the first
 * comma-separated field and applies the options after it, and capsOf() reads the mode lines into
 * one caps structure each. A size is either a fixed integer or a "low-high" integer range, and a
 * rate is a single fraction, a list of fractions or a fraction range.
 */
#include "SimulatedProfiles.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace SimulatedProfiles {

namespace {

// Rates of the common UVC frame interval tables.
const QString kFull = QStringLiteral("30,24,20,15,10,7.5,5");

// Entries may already span several lines (from sizes()), so joining them with newlines still
// yields one mode per line.
QString lines(std::initializer_list<QString> list)
{
    return QStringList(list).join(QLatin1Char('\n'));
}

// Repeats the same fourcc and rate list for every size, e.g. sizes("MJPG", {"640x480", "320x240"},
// "30") gives "MJPG 640x480 30" and "MJPG 320x240 30" on two lines.
QString sizes(const QString &fourcc, const QStringList &list, const QString &rates)
{
    QStringList result;
    for (const QString &size : list)
        result.append(fourcc + QLatin1Char(' ') + size + QLatin1Char(' ') + rates);
    return result.join(QLatin1Char('\n'));
}

// The table is built once, on the first call, as a function-local static, and is returned by
// reference; profile() hands out copies, so callers never change it.
const std::vector<Profile> &table()
{
    static const std::vector<Profile> profiles = [] {
        std::vector<Profile> list;
        // The simulated document camera as it always was: any size, BGRx, 25 frames per second.
        list.push_back({ QStringLiteral("1"), QStringLiteral("Dazuzeru Vovuva Simulated Camera"), QStringLiteral("usb"),
                         QStringLiteral("BGRx 16-4096x16-4096 25") });
        // A mainstream 1080p webcam: MJPEG up to 1080p at the full UVC table
        // (no 25), YUYV slowing down with size.
        list.push_back({ QStringLiteral("webcam-1080p"), QStringLiteral("HD Pro Webcam"), QStringLiteral("usb"),
                         lines({ sizes(QStringLiteral("YUYV"),
                                       { QStringLiteral("640x480"), QStringLiteral("160x90"), QStringLiteral("160x120"),
                                         QStringLiteral("176x144"), QStringLiteral("320x180"), QStringLiteral("320x240"),
                                         QStringLiteral("352x288"), QStringLiteral("432x240"), QStringLiteral("640x360") },
                                       kFull),
                                 sizes(QStringLiteral("YUYV"),
                                       { QStringLiteral("800x448"), QStringLiteral("800x600"), QStringLiteral("864x480") },
                                       QStringLiteral("24,20,15,10,7.5,5")),
                                 sizes(QStringLiteral("YUYV"), { QStringLiteral("960x720"), QStringLiteral("1024x576") },
                                       QStringLiteral("15,10,7.5,5")),
                                 QStringLiteral("YUYV 1280x720 10,7.5,5"), QStringLiteral("YUYV 1600x896 7.5,5"),
                                 QStringLiteral("YUYV 1920x1080 5"), QStringLiteral("YUYV 2304x1296 2"),
                                 QStringLiteral("YUYV 2304x1536 2"),
                                 sizes(QStringLiteral("MJPG"),
                                       { QStringLiteral("640x480"), QStringLiteral("160x90"), QStringLiteral("160x120"),
                                         QStringLiteral("176x144"), QStringLiteral("320x180"), QStringLiteral("320x240"),
                                         QStringLiteral("352x288"), QStringLiteral("432x240"), QStringLiteral("640x360"),
                                         QStringLiteral("800x448"), QStringLiteral("800x600"), QStringLiteral("864x480"),
                                         QStringLiteral("960x720"), QStringLiteral("1024x576"), QStringLiteral("1280x720"),
                                         QStringLiteral("1600x896"), QStringLiteral("1920x1080") },
                                       kFull) }) });
        // A budget document camera: MJPEG at 30 only, YUYV 1080p at 5.
        list.push_back({ QStringLiteral("budget-document"), QStringLiteral("Document Camera"), QStringLiteral("usb"),
                         lines({ sizes(QStringLiteral("MJPG"),
                                       { QStringLiteral("1920x1080"), QStringLiteral("1280x720"), QStringLiteral("1024x768"),
                                         QStringLiteral("800x600"), QStringLiteral("640x480") },
                                       QStringLiteral("30")),
                                 QStringLiteral("YUYV 1920x1080 5"), QStringLiteral("YUYV 1280x720 10"),
                                 QStringLiteral("YUYV 1024x768 10"), QStringLiteral("YUYV 800x600 20"),
                                 QStringLiteral("YUYV 640x480 30") }) });
        // A 5 megapixel document camera that lists 25 frames per second.
        list.push_back({ QStringLiteral("document-5mp"), QStringLiteral("5MP USB Document Camera"), QStringLiteral("usb"),
                         lines({ QStringLiteral("MJPG 2592x1944 25,20,15"), QStringLiteral("MJPG 2048x1536 25,20,15"),
                                 QStringLiteral("MJPG 1920x1080 30,25,20,15"), QStringLiteral("MJPG 1600x1200 30,25,20,15"),
                                 QStringLiteral("MJPG 1280x720 30,25"), QStringLiteral("MJPG 1024x768 30,25"),
                                 QStringLiteral("MJPG 640x480 30,25"), QStringLiteral("YUYV 2592x1944 2"),
                                 QStringLiteral("YUYV 1920x1080 5"), QStringLiteral("YUYV 1280x720 10"),
                                 QStringLiteral("YUYV 640x480 30") }) });
        // A 4K document camera that streams MJPEG only.
        list.push_back({ QStringLiteral("document-4k"), QStringLiteral("4K Visualizer"), QStringLiteral("usb"),
                         sizes(QStringLiteral("MJPG"),
                               { QStringLiteral("3840x2160"), QStringLiteral("2592x1944"), QStringLiteral("1920x1080"),
                                 QStringLiteral("1280x720"), QStringLiteral("1024x768"), QStringLiteral("800x600"),
                                 QStringLiteral("640x480") },
                               QStringLiteral("30")) });
        // A webcam with an H.264 encoder besides MJPEG and YUYV.
        list.push_back({ QStringLiteral("h264-webcam"), QStringLiteral("H264 USB Camera"), QStringLiteral("usb"),
                         lines({ sizes(QStringLiteral("H264"),
                                       { QStringLiteral("1920x1080"), QStringLiteral("1280x720"), QStringLiteral("640x480") },
                                       QStringLiteral("30,25,15")),
                                 sizes(QStringLiteral("MJPG"),
                                       { QStringLiteral("1920x1080"), QStringLiteral("1280x720"), QStringLiteral("1024x768"),
                                         QStringLiteral("800x600"), QStringLiteral("640x480"), QStringLiteral("320x240") },
                                       QStringLiteral("30,20,15,10,5")),
                                 QStringLiteral("YUYV 1920x1080 5"), QStringLiteral("YUYV 1280x720 10"),
                                 QStringLiteral("YUYV 1024x768 10"), QStringLiteral("YUYV 640x480 30"),
                                 QStringLiteral("YUYV 320x240 30") }) });
        // A laptop's built-in camera whose driver lists stepwise frame intervals.
        list.push_back({ QStringLiteral("integrated"), QStringLiteral("Integrated Camera: Integrated C"),
                         QStringLiteral("usb"),
                         lines({ QStringLiteral("MJPG 1280x720 5-30"), QStringLiteral("MJPG 960x540 5-30"),
                                 QStringLiteral("MJPG 640x480 5-30"), QStringLiteral("YUYV 1280x720 1-10"),
                                 QStringLiteral("YUYV 640x480 1-30"), QStringLiteral("YUYV 320x240 1-30") }) });
        // An old camera whose only mode is slow raw.
        list.push_back({ QStringLiteral("slow-raw"), QStringLiteral("UVC Camera"), QStringLiteral("usb"),
                         QStringLiteral("YUYV 1600x1200 5") });
        // Webcams have no vendor unit: their standard controls stand in.
        for (Profile &p : list) {
            // This pass runs after every profile is pushed, so it overrides the defaults of the
            // named profiles only. These webcams report no extension unit, and all but slow-raw
            // get a standard-controls description instead; slow-raw has neither. Every other
            // profile keeps its default extensionUnit and controls.
            if (p.name == QLatin1String("webcam-1080p")) {
                p.extensionUnit = false;
                p.controls = QStringLiteral("brightness=0:255:1:128 zoom=100:500:1:100 focus-auto");
            } else if (p.name == QLatin1String("h264-webcam") || p.name == QLatin1String("integrated")) {
                p.extensionUnit = false;
                p.controls = QStringLiteral("brightness=-64:64:1:0 focus-auto");
            } else if (p.name == QLatin1String("slow-raw")) {
                p.extensionUnit = false;
            }
        }
        return list;
    }();
    return profiles;
}

// Only YUYV needs renaming, because GStreamer calls the same packing YUY2; any other fourcc is
// passed through unchanged, e.g. BGRx.
QString gstFormat(const QString &fourcc)
{
    if (fourcc == QLatin1String("YUYV"))
        return QStringLiteral("YUY2");
    return fourcc; // NV12, BGRx, ... are named alike
}

// "7.5" -> 15/2, "30" -> 30/1.
std::pair<int, int> fraction(const QString &rate)
{
    // The denominators are tried in order, and the first that makes the rate whole within 1e-6
    // wins: "30" gives 30/1, "7.5" gives 15/2 at the second try, and "2.25" gives 9/4. A rate none
    // of them fits falls back to thousandths, e.g. "29.97" becomes 29970/1000. Text that does not
    // parse as a number reads as 0 and gives 0/1.
    const double value = rate.toDouble();
    for (int denominator : { 1, 2, 1001, 4 }) {
        const double numerator = value * denominator;
        if (std::abs(numerator - std::round(numerator)) < 1e-6)
            return { int(std::round(numerator)), denominator };
    }
    return { int(std::round(value * 1000)), 1000 };
}

// "16-4096" becomes an integer range from 16 to 4096, and "640" becomes the single integer 640.
// Text with no dash, or with more than one, is read as a plain integer, and QString::toInt gives 0
// when that fails.
void setRange(GValue *value, const QString &text)
{
    const QStringList ends = text.split(QLatin1Char('-'));
    if (ends.size() == 2) {
        g_value_init(value, GST_TYPE_INT_RANGE);
        gst_value_set_int_range(value, ends.at(0).toInt(), ends.at(1).toInt());
    } else {
        g_value_init(value, G_TYPE_INT);
        g_value_set_int(value, text.toInt());
    }
}

} // namespace

// The names come out in table order, so "1", the default profile, is always first.
QStringList names()
{
    QStringList list;
    for (const Profile &p : table())
        list.append(p.name);
    return list;
}

// Matching is exact and case-sensitive; an unknown name gives nullopt rather than a default
// profile.
std::optional<Profile> profile(const QString &name)
{
    for (const Profile &p : table())
        if (p.name == name)
            return p;
    return std::nullopt;
}

// For example, "budget-document, busy, fail-after=10" yields the budget-document profile with busy
// set and failAfterFrames 10. An unknown profile name makes the whole value fail. Unknown options
// are ignored, and a repeated option overrides the earlier one. Because the value is split on
// commas, a name= or bus= value cannot contain a comma.
std::optional<Profile> parse(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char(','));
    std::optional<Profile> result = profile(parts.value(0).trimmed());
    if (!result)
        return std::nullopt;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString option = parts.at(i).trimmed();
        // Each mid() offset equals the length of its prefix including the "=" (11 for
        // "fail-after=" and "slow-start=", 8 for "buffers="). Numbers that fail to parse read as
        // 0, and negative numbers are clamped to 0 by std::max.
        if (option == QLatin1String("busy"))
            result->busy = true;
        else if (option == QLatin1String("denied"))
            result->denied = true;
        else if (option == QLatin1String("no-readout"))
            result->readout = false;
        else if (option.startsWith(QLatin1String("fail-after=")))
            result->failAfterFrames = std::max(0, option.mid(11).toInt());
        else if (option.startsWith(QLatin1String("slow-start=")))
            result->startMilliseconds = std::max(0, option.mid(11).toInt());
        else if (option.startsWith(QLatin1String("buffers=")))
            result->driverBuffers = std::max(0, option.mid(8).toInt());
        else if (option.startsWith(QLatin1String("name=")))
            result->displayName = option.mid(5);
        else if (option.startsWith(QLatin1String("bus=")))
            result->bus = option.mid(4);
    }
    return result;
}

// simplified() collapses runs of whitespace, so extra spaces between fields are harmless, but any
// line that does not have exactly three fields is skipped silently. Empty lines are dropped before
// that. The returned handle adopts the caps built here.
GstCapsHandle capsOf(const QString &formats)
{
    GstCaps *caps = gst_caps_new_empty();
    for (const QString &line : formats.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() != 3)
            continue;
        const QString &fourcc = fields.at(0);
        GstStructure *structure;
        // MJPG and H264 modes get no format field. H264 is always described as a byte stream
        // aligned to access units; every other fourcc becomes a video/x-raw format.
        if (fourcc == QLatin1String("MJPG"))
            structure = gst_structure_new_empty("image/jpeg");
        else if (fourcc == QLatin1String("H264"))
            structure = gst_structure_new("video/x-h264", "stream-format", G_TYPE_STRING, "byte-stream", "alignment",
                                          G_TYPE_STRING, "au", nullptr);
        else
            structure = gst_structure_new("video/x-raw", "format", G_TYPE_STRING,
                                          gstFormat(fourcc).toLatin1().constData(), nullptr);
        // "640x480" gives width 640 and height 480, each a fixed integer unless the part is a
        // range such as "16-4096". A missing height part reads as an empty string and therefore as
        // 0.
        const QStringList size = fields.at(1).split(QLatin1Char('x'));
        GValue width = G_VALUE_INIT;
        GValue height = G_VALUE_INIT;
        setRange(&width, size.value(0));
        setRange(&height, size.value(1));
        // gst_structure_take_value takes over the GValue, so width and height need no
        // g_value_unset afterwards.
        gst_structure_take_value(structure, "width", &width);
        gst_structure_take_value(structure, "height", &height);

        const QString &rates = fields.at(2);
        GValue rate = G_VALUE_INIT;
        // A dash makes a fraction range, e.g. "5-30" allows anything from 5/1 to 30/1. A dash is
        // checked before commas, so a value mixing dashes and commas is read as a range.
        if (rates.contains(QLatin1Char('-'))) {
            const QStringList ends = rates.split(QLatin1Char('-'));
            const auto low = fraction(ends.value(0));
            const auto high = fraction(ends.value(1));
            g_value_init(&rate, GST_TYPE_FRACTION_RANGE);
            gst_value_set_fraction_range_full(&rate, low.first, low.second, high.first, high.second);
        } else {
            const QStringList list = rates.split(QLatin1Char(','));
            // A single rate stays a plain fraction rather than a one-item list, e.g. "25" gives
            // 25/1. Several rates become a list in the order given, e.g. "30,7.5" gives 30/1 then
            // 15/2.
            if (list.size() == 1) {
                g_value_init(&rate, GST_TYPE_FRACTION);
                const auto f = fraction(list.first());
                gst_value_set_fraction(&rate, f.first, f.second);
            } else {
                g_value_init(&rate, GST_TYPE_LIST);
                for (const QString &item : list) {
                    GValue entry = G_VALUE_INIT;
                    g_value_init(&entry, GST_TYPE_FRACTION);
                    const auto f = fraction(item);
                    gst_value_set_fraction(&entry, f.first, f.second);
                    // The list takes each entry over, so the loop does not unset it.
                    gst_value_list_append_and_take_value(&rate, &entry);
                }
            }
        }
        gst_structure_take_value(structure, "framerate", &rate);
        // The caps take over the structure, so each mode line adds one structure in the order of
        // the text.
        gst_caps_append_structure(caps, structure);
    }
    return GstCapsHandle::adopt(caps);
}

} // namespace SimulatedProfiles

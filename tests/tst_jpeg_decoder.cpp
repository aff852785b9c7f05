/*
 * Tests a GStreamer JPEG decoding element through a test harness. Qt draws and encodes each
 * picture, and the test sometimes strips the picture's Huffman tables. It pushes the result into
 * the element as a buffer and copies the BGRx frame that comes out into a QImage. Decoded frames
 * are compared, channel by channel, with Qt's own decoding of the complete file. Damaged or
 * wrongly sized frames must give no output, and the next good frame must still decode.
 * initTestCase must register the element before any Decoder is built.
 */
#include "JpegDecoder.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <gst/check/gstharness.h>
#include <gst/video/video.h>

namespace {

// A picture with edges and colours, at an awkward size.
QImage picture(QSize size)
{
    // RGB32 matches the format that decoded frames are wrapped in. Integer division places the
    // edges off block boundaries: at 161x97 the yellow block is 80x32.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height() / 3), QColor(230, 200, 40));
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(0, size.height() - 1, size.width() - 1, 0);
    painter.fillRect(QRect(size.width() * 2 / 3, size.height() / 2, size.width() / 4, size.height() / 3), Qt::red);
    return image;
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 90; these bytes are both the decoder's input and the source of the reference image.
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// A UVC camera's Motion JPEG frame: the same picture without its Huffman
// tables (the DHT segments), which the decoder must supply.
QByteArray withoutHuffmanTables(const QByteArray &bytes)
{
    // Keeps the two-byte start-of-image marker, then walks the segments one at a time.
    QByteArray result = bytes.left(2); // SOI
    int at = 2;
    // Each segment starts with 0xFF and its marker byte, then a big-endian length that counts the
    // two length bytes but not the marker, hence the +2.
    while (at + 4 <= bytes.size() && quint8(bytes[at]) == 0xFF) {
        const quint8 marker = quint8(bytes[at + 1]);
        if (marker == 0xDA) // start of scan: the rest is entropy-coded data
            return result + bytes.mid(at);
        // For example, length bytes 0x00 0x43 give 67, so the segment takes 69 bytes from at.
        const int length = (quint8(bytes[at + 2]) << 8) | quint8(bytes[at + 3]);
        // Every segment except a DHT is copied unchanged.
        if (marker != 0xC4)
            result += bytes.mid(at, length + 2);
        at += length + 2;
    }
    // Running out of bytes before a start of scan, or finding no 0xFF where a segment should
    // begin, yields an empty array, which the test rejects.
    return QByteArray();
}

struct Decoder
{
    // Created in the constructor and released by gst_harness_teardown in the destructor.
    GstHarness *harness;

    explicit Decoder(QSize size)
    {
        // gst_harness_new can find the element only after initTestCase has registered it.
        harness = gst_harness_new(JpegDecoder::kElementName);
        // The source caps fix the size the element negotiates; a frame of any other size is
        // expected to be dropped.
        gst_harness_set_src_caps_str(harness, QStringLiteral("image/jpeg,width=%1,height=%2,framerate=25/1")
                                                      .arg(size.width())
                                                      .arg(size.height())
                                                      .toUtf8()
                                                      .constData());
        // BGRx bytes lie in memory as Format_RGB32 expects on little-endian hosts, so plane 0 can
        // be wrapped directly.
        gst_harness_set_sink_caps_str(harness, "video/x-raw,format=BGRx");
    }
    ~Decoder() { gst_harness_teardown(harness); }

    // The decoded picture, or a null image when the frame was dropped.
    QImage decode(const QByteArray &bytes, QSize size)
    {
        // An empty array becomes a buffer with no memory, so the "empty" row still pushes a frame.
        GstBuffer *in = bytes.isEmpty() ? gst_buffer_new() : gst_buffer_new_memdup(bytes.constData(), gsize(bytes.size()));
        // A refused push and a missing output buffer both count as a dropped frame.
        if (gst_harness_push(harness, in) != GST_FLOW_OK)
            return QImage();
        // try_pull does not wait, so a frame the element dropped gives null here.
        GstBuffer *out = gst_harness_try_pull(harness);
        if (!out)
            return QImage();
        GstVideoInfo info;
        // The negotiated caps give the stride, which can exceed width times four.
        GstCaps *caps = gst_pad_get_current_caps(harness->sinkpad);
        gst_video_info_from_caps(&info, caps);
        gst_caps_unref(caps);
        GstVideoFrame frame;
        gst_video_frame_map(&frame, &info, out, GST_MAP_READ);
        // copy() detaches the pixels from the mapped memory before the frame is unmapped and the
        // buffer released.
        QImage image = QImage(static_cast<const uchar *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)), size.width(),
                              size.height(), GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), QImage::Format_RGB32)
                               .copy();
        gst_video_frame_unmap(&frame);
        gst_buffer_unref(out);
        return image;
    }
};

// Largest absolute difference in any channel of any pixel; b must be at least as large as a.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q)) });
        }
    return largest;
}

} // namespace

class TestJpegDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Registration must come first, because each Decoder creates the element by kElementName.
    void initTestCase()
    {
        gst_init(nullptr, nullptr);
        JpegDecoder::registerElement();
    }

    // What it decodes matches an independent decoder (Qt's), within what
    // a faster inverse DCT changes.
    void decodesLikeAnotherDecoder_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("motionJpeg");
        // Each size runs twice: once with the complete file and once with the Huffman tables
        // removed.
        for (QSize size : { QSize(1920, 1080), QSize(161, 97), QSize(17, 1), QSize(1, 9) }) {
            const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(name)) << size << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", without Huffman tables"))) << size << true;
        }
    }

    void decodesLikeAnotherDecoder()
    {
        QFETCH(QSize, size);
        QFETCH(bool, motionJpeg);
        const QByteArray complete = jpeg(picture(size));
        const QByteArray bytes = motionJpeg ? withoutHuffmanTables(complete) : complete;
        QVERIFY(!bytes.isEmpty());
        // Stripping must really remove bytes; otherwise the Motion JPEG row would test the
        // complete file again.
        QVERIFY(bytes.size() < complete.size() || !motionJpeg);
        // Both rows are compared with Qt's decoding of the complete file.
        const QImage reference = QImage::fromData(complete, "JPEG").convertToFormat(QImage::Format_RGB32);
        Decoder decoder(size);
        const QImage decoded = decoder.decode(bytes, size);
        QCOMPARE(decoded.size(), size);
        // The allowance is 12 out of 255 in any channel; the message reports the actual
        // difference.
        QVERIFY2(largestDifference(decoded, reference) <= 12,
                 qPrintable(QStringLiteral("differs by %1").arg(largestDifference(decoded, reference))));
    }

    // A damaged frame, or one of another size than negotiated, is dropped;
    // the next good frame still comes through.
    void damagedFramesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        // Every row is checked by a decoder negotiated at 64x48.
        const QByteArray good = jpeg(picture(QSize(64, 48)));
        // Forty bytes stop inside the header segments, before any scan.
        QTest::newRow("cut short in its header") << good.left(40);
        QTest::newRow("not a JPEG") << QByteArray(300, 'x');
        QTest::newRow("empty") << QByteArray();
        // A valid JPEG whose 32x48 size disagrees with the negotiated caps.
        QTest::newRow("another size") << jpeg(picture(QSize(32, 48)));
    }

    void damagedFramesAreDropped()
    {
        QFETCH(QByteArray, damaged);
        Decoder decoder(QSize(64, 48));
        QVERIFY(decoder.decode(damaged, QSize(64, 48)).isNull());
        // The same harness then takes a good frame, so a dropped frame must not leave the element
        // unable to decode.
        QVERIFY(!decoder.decode(jpeg(picture(QSize(64, 48))), QSize(64, 48)).isNull());
    }
};

QTEST_GUILESS_MAIN(TestJpegDecoder)
#include "tst_jpeg_decoder.moc"

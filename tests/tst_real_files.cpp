// Photographs and films made the way phones, cameras, camcorders and other
// programs make them, opened through the code the views use: each opens, is
// shown upright and in its true shape. The test pictures carry a mark of its
// own colour in each corner (red top left, green top right, blue bottom
// left, yellow bottom right) on grey.

#include "FilmSource.h"
#include "ICaptureCB.h"
#include "ImageCanvas.h"
#include "PhotographSource.h"
#include "PictureReader.h"

#include "OpenFilm.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <gst/gst.h>

#include <atomic>

namespace {

// Mark colours in the order top left, top right, bottom left, bottom right, so that wrongCorners
// can pick a corner's column with index % 2 and its row with index / 2.
const QColor kCorners[4] = { QColor(230, 20, 20), QColor(20, 200, 20), QColor(20, 20, 230), QColor(240, 230, 20) };

// The upright picture: grey, with a mark in each corner a sixth of its size.
QImage marked(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(128, 128, 128));
    QPainter painter(&picture);
    // The +1 keeps a mark at least one pixel wide on tiny pictures; for 240 x 180 each mark is 41
    // x 31.
    const int w = size.width() / 6 + 1;
    const int h = size.height() / 6 + 1;
    painter.fillRect(0, 0, w, h, kCorners[0]);
    painter.fillRect(size.width() - w, 0, w, h, kCorners[1]);
    painter.fillRect(0, size.height() - h, w, h, kCorners[2]);
    painter.fillRect(size.width() - w, size.height() - h, w, h, kCorners[3]);
    return picture;
}

// True only when each of red, green and blue lies within tolerance of the other colour, so lossy
// formats that shift the shade a little still match.
bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
            && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Which corner marks are where they belong; empty when all are.
QString wrongCorners(const QImage &shown, int tolerance = 60)
{
    if (shown.isNull())
        return QStringLiteral("no picture");
    // Samples sit a fourteenth of the way in from each edge, inside the sixth-wide marks but clear
    // of the edge, where compression smears colour; for 240 x 180 they are x 17 and 222, y 12 and
    // 167.
    const int x[2] = { shown.width() / 14, shown.width() - 1 - shown.width() / 14 };
    const int y[2] = { shown.height() / 14, shown.height() - 1 - shown.height() / 14 };
    QString wrong;
    for (int corner = 0; corner < 4; ++corner) {
        // corner % 2 picks the left or right column and corner / 2 the top or bottom row, matching
        // the order of kCorners.
        const QColor seen = shown.pixelColor(x[corner % 2], y[corner / 2]);
        if (!near(seen, kCorners[corner], tolerance))
            wrong += QStringLiteral("corner %1 is %2; ").arg(corner).arg(seen.name());
    }
    return wrong;
}

// How a phone stores a picture that it means to be seen as `upright` with
// EXIF orientation o: the inverse of the turn or mirror that o asks for.
QImage storedFor(const QImage &upright, int orientation)
{
    // In Qt's y-down image coordinates a positive rotate turns clockwise, so orientation 8 (shown
    // turned counter-clockwise) is stored turned clockwise, and 6 the other way.
    const QTransform quarter = QTransform().rotate(90);
    switch (orientation) {
    case 2: return upright.mirrored(true, false);
    case 3: return upright.transformed(QTransform().rotate(180));
    case 4: return upright.mirrored(false, true);
    case 5: return upright.transformed(quarter).mirrored(true, false); // transpose
    // A 240 x 180 picture stored for orientation 6 becomes 180 x 240; the viewer must turn it back
    // to 240 x 180 for the test to pass.
    case 6: return upright.transformed(QTransform().rotate(-90));
    case 7: return upright.transformed(QTransform().rotate(-90)).mirrored(true, false); // transverse
    case 8: return upright.transformed(quarter);
    default: return upright;
    }
}

// A JPEG with an EXIF block that holds only the orientation, right after
// the start marker, where cameras put it.
QByteArray jpegWithOrientation(const QImage &stored, int orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "JPEG", 95);
    // "MM" marks big-endian byte order, 0x2a is the TIFF magic number, and the last four bytes
    // give the offset of the first IFD, counted from the header's start.
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8); // big-endian TIFF header, IFD at 8
    auto put16 = [&tiff](quint16 v) { char b[2]; qToBigEndian(v, b); tiff.append(b, 2); };
    auto put32 = [&tiff](quint32 v) { char b[4]; qToBigEndian(v, b); tiff.append(b, 4); };
    put16(1);            // one entry
    put16(0x0112);       // Orientation
    put16(3);            // SHORT
    put32(1);            // one value
    // A SHORT value fits in the entry's 4-byte value field, so it is stored in place,
    // left-aligned, and the rest is padded.
    put16(quint16(orientation));
    put16(0);            // padding of the value field
    put32(0);            // no next IFD
    // The TIFF block is 26 bytes: an 8-byte header, a 2-byte count, one 12-byte entry and a 4-byte
    // next-IFD offset; with the 6-byte "Exif" prefix the APP1 payload is 32 bytes.
    QByteArray app1("Exif\0\0", 6);
    app1 += tiff;
    QByteArray segment("\xFF\xE1", 2);
    char length[2];
    // The JPEG segment length counts its own two bytes but not the FF E1 marker, so here it is 34.
    qToBigEndian(quint16(app1.size() + 2), length);
    segment.append(length, 2);
    segment += app1;
    // The first two bytes are the JPEG start-of-image marker; the EXIF segment goes straight after
    // them, ahead of whatever the Qt writer put next.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// Turns an MP4 file's first track (the picture) a quarter turn clockwise for
// showing, as a phone does for a video taken upright: the track header's
// transformation matrix, the sensor's landscape pixels left as they are.
bool turnFirstTrack(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // The four bytes "tkhd" are the box type; the 4-byte box size before them is where the box
    // starts, so a match at position 0 to 3, or none at all (-1), fails.
    const qsizetype tkhd = bytes.indexOf("tkhd");
    if (tkhd < 4)
        return false;
    const qsizetype box = tkhd - 4;
    // The byte after the type is the box version; version 1 stores its times and duration in 64
    // bits.
    const bool version1 = bytes.at(tkhd + 4) == 1;
    // Matrix offset from the box start: 8 for size and type, 4 for version and flags, 20 (version
    // 0) or 32 (version 1) for times, track ID, a reserved field and duration, then 16 for
    // reserved, layer, alternate group, volume and reserved, giving 48 or 60.
    const qsizetype matrix = box + (version1 ? 60 : 48);
    // The nine matrix values are 16.16 fixed point, except the third column, which is 2.30; a, b,
    // c, d = 0, 1, -1, 0 is a quarter turn, with no shift and the scale 1.0 at the end.
    const qint32 quarterTurn[9] = { 0, 0x10000, 0, -0x10000, 0, 0, 0, 0, 0x40000000 };
    for (int i = 0; i < 9; ++i)
        qToBigEndian(quarterTurn[i], bytes.data() + matrix + 4 * i);
    // The whole file was read, so it is written back from the start at its same length; true only
    // if every byte was written.
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that runs past three minutes or exits non-zero counts as a failure, and its error
    // output is logged so the failing command can be seen.
    if (!process.waitForFinished(180000) || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return false;
    }
    return true;
}

// Hands frames to a canvas.
struct Screen : ICaptureCB
{
    // Each frame or image goes on to this real canvas, so the test checks what the film view would
    // show.
    ImageCanvas canvas;
    // Atomic because films() polls it in its wait loop while the film source hands over frames.
    std::atomic<int> frames{ 0 };
    void processFrame(uchar *pixels, int w, int h, qsizetype bytesPerLine, bool bottomUp, bool fourBytes) override
    {
        canvas.processFrame(pixels, w, h, bytesPerLine, bottomUp, fourBytes);
        ++frames;
    }
    void processImage(const QImage &image) override { canvas.processImage(image); }
    void startAutoRefresh() override { canvas.startAutoRefresh(); }
    void stopAutoRefresh() override { canvas.stopAutoRefresh(); }
};

} // namespace

// Builds every test file once in a temporary folder before the first test, then opens each through
// the sources and reader the views use.
class TestRealFiles : public QObject
{
    Q_OBJECT

private:
    // Everything made lives under this folder and is removed with it when the test object is
    // destroyed.
    QTemporaryDir m_root;
    QString m_photos;
    QString m_films;
    // Sorted by name, files only; folderListsEveryFormat compares the viewer's count against it.
    QStringList m_pictures; // every photograph made

    QString photo(const QString &name) const { return m_photos + QLatin1Char('/') + name; }
    QString film(const QString &name) const { return m_films + QLatin1Char('/') + name; }

    void makePhotographs()
    {
        // Every EXIF variant and converted format starts from this one 240 x 180 picture, so each
        // is expected back at 240 x 180 with its corners in place.
        const QImage upright = marked(QSize(240, 180));
        const QString source = m_root.filePath(QStringLiteral("upright.png"));
        QVERIFY(upright.save(source));
        for (int orientation = 1; orientation <= 8; ++orientation) {
            QFile file(photo(QStringLiteral("exif-%1.jpg").arg(orientation)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(jpegWithOrientation(storedFor(upright, orientation), orientation));
        }
        // A phone held upright: the sensor's 4032 x 3024, turned by its orientation.
        QFile phone(photo(QStringLiteral("IMG_0001.JPG")));
        QVERIFY(phone.open(QIODevice::WriteOnly));
        // The 3024 x 4032 portrait is stored as 4032 x 3024 with orientation 6; the viewer must
        // show it as 3024 x 4032.
        phone.write(jpegWithOrientation(storedFor(marked(QSize(3024, 4032)), 6), 6));
        phone.close();
        // Other programs' formats, from the upright picture.
        const QList<QPair<QString, QStringList>> converted = {
            { QStringLiteral("cmyk.jpg"), { QStringLiteral("-colorspace"), QStringLiteral("CMYK") } },
            { QStringLiteral("progressive.jpg"), { QStringLiteral("-interlace"), QStringLiteral("Plane") } },
            { QStringLiteral("PNG48:deep.png"), {} },
            { QStringLiteral("scan.tiff"), {} },
            { QStringLiteral("web.webp"), { QStringLiteral("-quality"), QStringLiteral("95") } },
            { QStringLiteral("phone.heic"), { QStringLiteral("-quality"), QStringLiteral("95") } },
            { QStringLiteral("phone.avif"), { QStringLiteral("-quality"), QStringLiteral("95") } },
            { QStringLiteral("animation.gif"), {} },
            { QStringLiteral("paint.bmp"), {} },
        };
        for (const auto &[name, options] : converted) {
            // A name such as "PNG48:deep.png" carries an ImageMagick output-format prefix; the
            // prefix is kept before the full path, giving "PNG48:<photos>/deep.png", while plain
            // names just get the folder.
            const QString target = name.contains(QLatin1Char(':'))
                    ? name.section(QLatin1Char(':'), 0, 0) + QLatin1Char(':') + photo(name.section(QLatin1Char(':'), 1))
                    : photo(name);
            QVERIFY2(runTool(QStringLiteral("convert"), QStringList{ source } + options + QStringList{ target }),
                     qPrintable(name));
        }
        // A black diagram on a transparent page.
        QImage diagram(240, 180, QImage::Format_ARGB32);
        diagram.fill(Qt::transparent);
        // The painter is a temporary, so it is destroyed, ending its painting, before the picture
        // is saved on the next line.
        QPainter(&diagram).fillRect(60, 45, 120, 90, Qt::black);
        QVERIFY(diagram.save(photo(QStringLiteral("diagram.png"))));
        // A strip far longer than wide.
        QImage strip(1, 10000, QImage::Format_RGB32);
        strip.fill(QColor(200, 40, 40));
        QVERIFY(strip.save(photo(QStringLiteral("strip.png"))));
        // A 1-bit palette PNG: black left half, white right half.
        QImage mono(240, 180, QImage::Format_Mono);
        mono.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
        // Index 1 is white in the colour table, so the picture starts all white and the loop
        // blackens the left 120 columns.
        mono.fill(1);
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 120; ++x)
                mono.setPixel(x, y, 0);
        QVERIFY(mono.save(photo(QStringLiteral("bilevel.png"))));
        // Read after every file is written, so the list holds each photograph made, the converted
        // ones included.
        m_pictures = QDir(m_photos).entryList(QDir::Files, QDir::Name);
    }

    void makeFilms()
    {
        const QString still = m_root.filePath(QStringLiteral("still.png"));
        QVERIFY(marked(QSize(320, 240)).save(still));
        // Portrait, as a phone stores it: landscape on the sensor, turned for showing.
        const QString sideways = m_root.filePath(QStringLiteral("sideways.png"));
        // The 240 x 320 portrait is turned counter-clockwise into 320 x 240 pixels; turnFirstTrack
        // later tags the film to turn it clockwise, so it is shown as 240 x 320 again.
        QVERIFY(marked(QSize(240, 320)).transformed(QTransform().rotate(-90)).save(sideways));
        // 16:9 squeezed into PAL's 720 x 576.
        const QString squeezed = m_root.filePath(QStringLiteral("squeezed.png"));
        // 1024 x 576 squeezed to 720 x 576; with the 16:9 aspect flag a player stretches it back
        // to 576 x 16 / 9 = 1024 wide.
        QVERIFY(marked(QSize(1024, 576)).scaled(720, 576).save(squeezed));
        // One still image looped at 25 frames a second; the "-t 2" added to every command cuts the
        // output to two seconds.
        const QStringList picture = { "-loop", "1", "-framerate", "25", "-i", still };
        const QStringList tone = { "-f", "lavfi", "-i", "sine=frequency=440:duration=2" };
        const QStringList lower = { "-f", "lavfi", "-i", "sine=frequency=220:duration=2" };
        const QStringList h264 = { "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p" };
        const QList<QPair<QString, QStringList>> films = {
            { "camera.avi", picture + tone + QStringList{ "-c:v", "mjpeg", "-c:a", "pcm_s16le" } },
            { "lecture.wmv", picture + tone + QStringList{ "-c:v", "wmv2", "-c:a", "wmav2" } },
            { "phone.mp4", picture + tone + h264 + QStringList{ "-c:a", "aac" } },
            { "iphone.mov", picture + tone
                      + QStringList{ "-c:v", "libx265", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-tag:v", "hvc1",
                                     "-c:a", "aac", "-x265-params", "log-level=error" } },
            { "screen.mkv", picture + tone
                      + QStringList{ "-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-c:a", "libopus" } },
            { "web.webm", picture + tone
                      + QStringList{ "-c:v", "libvpx", "-deadline", "realtime", "-cpu-used", "8", "-c:a", "libvorbis" } },
            { "00001.MTS", picture + tone + h264 + QStringList{ "-c:a", "ac3", "-f", "mpegts" } },
            { "dvd.mpg", picture + tone + QStringList{ "-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob" } },
            { "portrait.mp4", QStringList{ "-loop", "1", "-framerate", "25", "-i", sideways } + tone + h264
                      + QStringList{ "-c:a", "aac" } },
            { "pal-16x9.mpg", QStringList{ "-loop", "1", "-framerate", "25", "-i", squeezed } + tone
                      + QStringList{ "-c:v", "mpeg2video", "-aspect", "16:9", "-c:a", "mp2", "-f", "vob" } },
            { "silent.mp4", picture + h264 + QStringList{ "-an" } },
            { "two-languages.mkv", picture + tone + lower + h264
                      + QStringList{ "-map", "0:v", "-map", "1:a", "-map", "2:a", "-c:a", "libvorbis" } },
        };
        // "-y" lets ffmpeg overwrite, and the output options and file come last, after each film's
        // own inputs and codecs.
        for (const auto &[name, arguments] : films)
            QVERIFY2(runTool(QStringLiteral("ffmpeg"), QStringList{ "-v", "error", "-y" } + arguments
                                                             + QStringList{ "-t", "2", film(name) }),
                     qPrintable(name));
        // Must run after ffmpeg has written portrait.mp4, since it patches the finished file in
        // place.
        QVERIFY(turnFirstTrack(film(QStringLiteral("portrait.mp4"))));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // GStreamer must be set up before any film is opened in films().
        gst_init(nullptr, nullptr);
        QVERIFY(m_root.isValid());
        m_photos = m_root.filePath(QStringLiteral("photos"));
        m_films = m_root.filePath(QStringLiteral("films"));
        // Both subfolders must exist before the makers write into them.
        QVERIFY(QDir().mkpath(m_photos) && QDir().mkpath(m_films));
        makePhotographs();
        makeFilms();
    }

    // Each photograph opens in the photograph view upright and in its shape,
    // and its thumbnail likewise.
    void photographs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<int>("tolerance");
        for (int orientation = 1; orientation <= 8; ++orientation)
            QTest::addRow("EXIF orientation %d", orientation)
                    << QStringLiteral("exif-%1.jpg").arg(orientation) << QSize(240, 180) << 50;
        // Tolerances follow how much each format shifts colours: lossless formats get 10, lossy or
        // converted ones 50 to 60.
        QTest::newRow("phone portrait") << "IMG_0001.JPG" << QSize(3024, 4032) << 50;
        QTest::newRow("CMYK JPEG") << "cmyk.jpg" << QSize(240, 180) << 60;
        QTest::newRow("progressive JPEG") << "progressive.jpg" << QSize(240, 180) << 50;
        QTest::newRow("16-bit PNG") << "deep.png" << QSize(240, 180) << 10;
        QTest::newRow("TIFF") << "scan.tiff" << QSize(240, 180) << 10;
        QTest::newRow("WebP") << "web.webp" << QSize(240, 180) << 50;
        QTest::newRow("HEIC") << "phone.heic" << QSize(240, 180) << 60;
        QTest::newRow("AVIF") << "phone.avif" << QSize(240, 180) << 60;
        QTest::newRow("GIF") << "animation.gif" << QSize(240, 180) << 30;
        QTest::newRow("BMP") << "paint.bmp" << QSize(240, 180) << 10;
    }

    void photographs()
    {
        QFETCH(QString, name);
        QFETCH(QSize, shown);
        QFETCH(int, tolerance);
        ImageCanvas canvas;
        PhotographSource source(&canvas);
        QSignalSpy ready(&source, &PhotographSource::photographShown);
        QSignalSpy failed(&source, &PhotographSource::photographFailed);
        QVERIFY(source.openDirectory(QDir(m_photos), name));
        // Opening may finish later, so the spy is polled for up to 30 seconds before the checks
        // run.
        QTRY_VERIFY_WITH_TIMEOUT(!ready.isEmpty(), 30000);
        QCOMPARE(failed.count(), 0);
        // The size shown must be the upright size, so a sideways-stored picture would fail here
        // even if its corners matched.
        QCOMPARE(canvas.frameSize(), shown);
        const QString wrong = wrongCorners(canvas.currentImage(), tolerance);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        const QImage thumbnail = PictureReader::readThumbnail(photo(name), QSize(56, 42));
        // The thumbnail must fit 56 x 42 and keep the shown aspect: 240 x 180 gives 56 x 42; 3024
        // x 4032 gives 42 x 3024 / 4032 = 31.5, truncated to 31 x 42.
        QCOMPARE(thumbnail.size(), shown.scaled(QSize(56, 42), Qt::KeepAspectRatio));
        // Shrinking blurs the small marks further, so the thumbnail is allowed 30 more than the
        // full picture.
        const QString wrongThumbnail = wrongCorners(thumbnail, tolerance + 30);
        QVERIFY2(wrongThumbnail.isEmpty(), qPrintable(wrongThumbnail));
    }

    // Pictures that are not a photograph of a scene: transparent parts are
    // paper, a strip keeps a pixel of width, a 1-bit picture and its
    // thumbnail keep their black and white.
    void unusualPictures()
    {
        QString failure;
        const QImage diagram = PictureReader::readPhotograph(photo(QStringLiteral("diagram.png")), &failure);
        // Transparent parts must come out white, as on paper, not black.
        QCOMPARE(diagram.pixelColor(10, 10), QColor(Qt::white));
        QCOMPARE(diagram.pixelColor(120, 90), QColor(Qt::black));
        const QImage diagramThumbnail = PictureReader::readThumbnail(photo(QStringLiteral("diagram.png")), QSize(56, 42));
        QVERIFY(near(diagramThumbnail.pixelColor(2, 2), Qt::white, 5));
        QVERIFY(near(diagramThumbnail.pixelColor(28, 21), Qt::black, 5));

        const QImage strip = PictureReader::readPhotograph(photo(QStringLiteral("strip.png")), &failure);
        // The reader is expected to cap the long side at 8192, keeping the one pixel of width.
        QCOMPARE(strip.size(), QSize(1, 8192));
        QVERIFY(near(strip.pixelColor(0, 4000), QColor(200, 40, 40), 5));
        // 42 x 1 / 10000 would round to zero width, so the thumbnail must keep at least one pixel.
        QCOMPARE(PictureReader::readThumbnail(photo(QStringLiteral("strip.png")), QSize(56, 42)).size(), QSize(1, 42));

        const QImage bilevel = PictureReader::readPhotograph(photo(QStringLiteral("bilevel.png")), &failure);
        QCOMPARE(bilevel.pixelColor(60, 90), QColor(Qt::black));
        QCOMPARE(bilevel.pixelColor(180, 90), QColor(Qt::white));
        const QImage small = PictureReader::readThumbnail(photo(QStringLiteral("bilevel.png")), QSize(56, 42));
        // 240 x 180 scales exactly to 56 x 42, so the black half ends at column 28; columns 10 and
        // 45 lie well inside each half.
        QCOMPARE(small.size(), QSize(56, 42));
        for (int y = 0; y < small.height(); ++y) {
            QVERIFY2(near(small.pixelColor(10, y), Qt::black, 10), qPrintable(small.pixelColor(10, y).name()));
            QVERIFY2(near(small.pixelColor(45, y), Qt::white, 10), qPrintable(small.pixelColor(45, y).name()));
        }
    }

    // The folder lists every picture made, of every format and case.
    void folderListsEveryFormat()
    {
        ImageCanvas canvas;
        PhotographSource source(&canvas);
        QVERIFY(source.openDirectory(QDir(m_photos), QStringLiteral("phone.heic")));
        // Equal counts show that every file made is listed, whatever its format or letter case,
        // such as IMG_0001.JPG.
        QCOMPARE(source.count(), m_pictures.size());
        for (const char *pattern : { "*.heic", "*.avif", "*.tiff", "*.webp", "*.jpg", "*.png" })
            QVERIFY2(PictureReader::namePatterns().contains(QLatin1String(pattern)), pattern);
    }

    // Each film opens, shows its picture upright and in its shape, with its sound.
    void films_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<bool>("sound");
        QTest::newRow("AVI, MJPEG and PCM") << "camera.avi" << QSize(320, 240) << true;
        QTest::newRow("WMV") << "lecture.wmv" << QSize(320, 240) << true;
        QTest::newRow("MP4, H.264 and AAC") << "phone.mp4" << QSize(320, 240) << true;
        QTest::newRow("MOV, HEVC") << "iphone.mov" << QSize(320, 240) << true;
        QTest::newRow("MKV, VP9 and Opus") << "screen.mkv" << QSize(320, 240) << true;
        QTest::newRow("WebM") << "web.webm" << QSize(320, 240) << true;
        QTest::newRow("camcorder MTS") << "00001.MTS" << QSize(320, 240) << true;
        QTest::newRow("DVD MPG") << "dvd.mpg" << QSize(320, 240) << true;
        QTest::newRow("phone portrait, rotation tag") << "portrait.mp4" << QSize(240, 320) << true;
        QTest::newRow("anamorphic PAL 16:9") << "pal-16x9.mpg" << QSize(1024, 576) << true;
        QTest::newRow("no sound") << "silent.mp4" << QSize(320, 240) << false;
        QTest::newRow("two sound tracks") << "two-languages.mkv" << QSize(320, 240) << true;
    }

    void films()
    {
        QFETCH(QString, name);
        QFETCH(QSize, shown);
        QFETCH(bool, sound);
        Screen screen;
        FilmSource source(&screen);
        QVERIFY(openFilm(source, film(name)));
        QCOMPARE(source.hasAudio(), sound);
        // The source hands over frames asynchronously; waiting for more than three means the
        // canvas holds a decoded picture and not the first frame.
        QTRY_VERIFY_WITH_TIMEOUT(screen.frames > 3, 20000);
        // For portrait.mp4 this must be 240 x 320 and for pal-16x9.mpg 1024 x 576, so both the
        // rotation tag and the pixel aspect have to be honoured.
        QCOMPARE(screen.canvas.frameSize(), shown);
        const QString wrong = wrongCorners(screen.canvas.currentImage(), 60);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        if (name.startsWith(QLatin1String("two-")))
            QCOMPARE(source.audioStreamInUse(), 1);
        // The extension is lower-cased first, so "00001.MTS" is looked up as "mts".
        QVERIFY(FilmSource::fileExtensions().contains(QFileInfo(name).suffix().toLower()));
    }
};

// Builds the application object and runs every private slot above in turn, with the *_data tables
// feeding their rows.
QTEST_MAIN(TestRealFiles)
#include "tst_real_files.moc"

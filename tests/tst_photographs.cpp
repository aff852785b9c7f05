/*
 * Tests the photograph browser end to end: a PhotographSource lists pictures in a folder, hands
 * them to an ImageCanvas, and drives a ThumbnailWidget strip with a HorizontalSlider. The helpers
 * write real, broken, oversized or header-only picture files into temporary folders, and the
 * Photographs fixture wires one source, strip and canvas together, spying on what is shown or
 * failed. Decoding is asynchronous, so most checks wait on the shown or failed spies, or on every
 * thumbnail being loaded, before comparing. The data-driven tests cover listing, slideshow
 * stepping, scrolling, centring, thumbnail sizing, border colours and the limits on picture size.
 */
#include "HorizontalSlider.h"
#include "ImageCanvas.h"
#include "PhotographSource.h"
#include "ThumbnailButton.h"
#include "ThumbnailLoader.h"
#include "ThumbnailWidget.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writePicture(const QString &path, QSize size, QColor color, const char *format = nullptr)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    // QVERIFY here only returns from this helper, so callers that go on after writing must check
    // QTest::currentTestFailed themselves.
    QVERIFY(image.save(path, format));
}

// A folder of n pictures "p000.png" ... in a colour each.
QString makeFolder(QTemporaryDir &root, const QString &name, int n, QSize size = QSize(40, 30))
{
    const QString folder = root.filePath(name);
    QDir().mkpath(folder);
    // The three-digit zero padding keeps name order equal to numeric order for up to 1000 files,
    // so picture i lands at index i. The hue steps by 37 degrees mod 360; for example, i = 10
    // gives hue 10.
    for (int i = 0; i < n; ++i)
        writePicture(QDir(folder).filePath(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'))), size,
                     QColor::fromHsv((i * 37) % 360, 200, 200));
    return folder;
}

// A source and its strip, as the main window will put them together.
struct Photographs
{
    // Declaration order matters: canvas and scrollBar must exist before the source and strip that
    // take their addresses. Members are destroyed in reverse, so the strip goes before the source
    // and canvas it points to.
    ImageCanvas canvas;
    PhotographSource source{ &canvas };
    HorizontalSlider scrollBar{ QImage() };
    ThumbnailWidget strip{ &source, &scrollBar, &canvas };
    // Each emission records the picture id as its first argument; waitShown reads the last one.
    QSignalSpy shown{ &source, &PhotographSource::photographShown };
    // Each emission carries the file path first and the user-facing message second.
    QSignalSpy failed{ &source, &PhotographSource::photographFailed };

    Photographs(int width = 800)
    {
        strip.setFixedSize(width, 60);
        scrollBar.resize(width, 10);
    }

    // Indices of strip buttons that are not hidden; this is the visible window of thumbnails that
    // the scrolling tests compare against range().
    QList<int> shownThumbnails() const
    {
        QList<int> shown;
        for (int i = 0; i < strip.buttons().size(); ++i)
            if (!strip.buttons().at(i)->isHidden())
                shown.append(i);
        return shown;
    }

    // Waits until picture id has been handed to the canvas.
    bool waitShown(int id)
    {
        // Polls while processing events for up to 20 seconds and returns false on timeout. Only
        // the latest emission counts, so an older id shown earlier does not satisfy the wait.
        return QTest::qWaitFor([&] { return !shown.isEmpty() && shown.last().at(0).toInt() == id; }, 20000);
    }

    bool allLoaded() const
    {
        for (ThumbnailButton *button : strip.buttons())
            if (!button->isLoaded())
                return false;
        return true;
    }
};

// Bitwise reflected CRC-32, the checksum that PNG chunk trailers carry over the chunk type and
// data.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG that is nothing but a header claiming a size, and the start of
// its (empty) pixel data.
void writePngHeader(const QString &path, quint32 width, quint32 height)
{
    // Appends the four bytes of value, most significant first, as PNG requires for lengths, sizes
    // and CRCs.
    auto bigEndian = [](QByteArray &bytes, quint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((value >> shift) & 0xff));
    };
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    auto appendChunk = [&](const QByteArray &typeAndData) {
        // typeAndData starts with the 4-byte chunk type, which the length field excludes. IHDR has
        // 4 + 4 + 4 + 5 = 17 bytes, so its length is 13; the bare IDAT gets 0.
        bigEndian(file, quint32(typeAndData.size() - 4));
        file.append(typeAndData);
        bigEndian(file, crc32(typeAndData));
    };
    QByteArray ihdr("IHDR");
    bigEndian(ihdr, width);
    bigEndian(ihdr, height);
    ihdr.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB
    appendChunk(ihdr);
    // An empty IDAT with no IEND after it: the file holds no pixels, so only a reader that trusts
    // the header size would try to allocate for it.
    appendChunk(QByteArray("IDAT"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
}

// A real small JPEG whose frame header is patched to claim another size.
void writePatchedJpeg(const QString &path, quint16 width, quint16 height)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::yellow);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(small.save(&buffer, "JPEG"));
    QByteArray bytes = buffer.data();
    // Finds the baseline start-of-frame marker. After it come two length bytes and one precision
    // byte, then the 16-bit height and width that are overwritten below.
    const qsizetype sof = bytes.indexOf(QByteArray("\xff\xc0", 2));
    QVERIFY(sof > 0);
    // Sizes are written big-endian. 60000 still fits the 16-bit fields, so the claimed 60000 x
    // 60000 survives the quint16 cast.
    bytes[sof + 5] = char(height >> 8);
    bytes[sof + 6] = char(height & 0xff);
    bytes[sof + 7] = char(width >> 8);
    bytes[sof + 8] = char(width & 0xff);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// A picture red on its left half, blue on its right.
void writeHalves(const QString &path, QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    // The right half starts at width / 2 and takes the remainder, so odd widths are fully covered;
    // a width of 7 paints columns 3 through 6 blue.
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), Qt::blue);
    painter.end();
    // Quality 40 gives small files even at camera sizes; the colour checks later allow for the
    // resulting compression drift.
    QVERIFY(image.save(path, format, 40));
}

// Inclusive on both ends. It is empty when last < first, so range(0, -1) matches a strip that
// shows nothing.
QList<int> range(int first, int last)
{
    QList<int> values;
    for (int i = first; i <= last; ++i)
        values.append(i);
    return values;
}

} // namespace

class TestPhotographs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_mixed; // a.jpg, b.png, c.txt, sub/

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_mixed = m_root.filePath(QStringLiteral("mixed"));
        // The picture in sub/ must never be listed, and c.txt is not a picture, so only a.jpg and
        // b.png should appear.
        QVERIFY(QDir().mkpath(m_mixed + QStringLiteral("/sub")));
        writePicture(m_mixed + QStringLiteral("/a.jpg"), QSize(64, 48), Qt::red);
        writePicture(m_mixed + QStringLiteral("/b.png"), QSize(32, 32), Qt::green);
        writePicture(m_mixed + QStringLiteral("/sub/d.png"), QSize(32, 32), Qt::blue);
        QFile text(m_mixed + QStringLiteral("/c.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no picture");
    }

    void openingPicksFromTheListedPictures()
    {
        Photographs photos;
        // Created after construction, so it counts only the change caused by this open.
        QSignalSpy changed(&photos.source, &PhotographSource::photographChanged);
        QVERIFY(photos.source.openDirectory(QDir(m_mixed), QStringLiteral("b.png")));
        QCOMPARE(photos.source.filePaths(), (QStringList{ m_mixed + "/a.jpg", m_mixed + "/b.png" }));
        QCOMPARE(photos.source.currentIndex(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
        QVERIFY(photos.waitShown(1));
        QCOMPARE(photos.canvas.frameSize(), QSize(32, 32));
        // The strip rebuilds to one button per listed picture and checks the current one.
        QCOMPARE(photos.strip.buttons().size(), 2); // rebuilt
        QVERIFY(photos.strip.buttons().at(1)->isChecked());

        // A file that is not among the pictures changes nothing.
        QVERIFY(!photos.source.openDirectory(QDir(m_mixed), QStringLiteral("c.txt")));
        // Differs from a listed name only in case, and is still refused, so matching on names is
        // case-sensitive.
        QVERIFY(!photos.source.openDirectory(QDir(m_mixed), QStringLiteral("B.png")));
        QCOMPARE(photos.source.count(), 2);
        QCOMPARE(photos.source.currentIndex(), 1);
        QCOMPARE(changed.count(), 1);
    }

    void slideshowWrapsAround()
    {
        Photographs photos;
        const QString folder = makeFolder(m_root, QStringLiteral("three"), 3);
        QVERIFY(photos.source.openDirectory(QDir(folder), QStringLiteral("p000.png")));
        // Created after opening at index 0, so the first recorded step is the move to 1. The
        // expected 1, 2, 0, 1 shows the wrap from the last picture back to the first.
        QSignalSpy changed(&photos.source, &PhotographSource::photographChanged);
        QSignalSpy done(&photos.source, &PhotographSource::playDone);
        photos.source.setInterval(20);
        photos.source.play();
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 4, 10000);
        QList<int> ids;
        for (int i = 0; i < 4; ++i)
            ids.append(changed.at(i).at(0).toInt());
        QCOMPARE(ids, (QList<int>{ 1, 2, 0, 1 }));

        // A new interval waits for the next play(): the old step goes on.
        photos.source.setInterval(1000000);
        const int before = changed.count();
        // Two more steps arrive within seconds even though the interval is now huge, proving the
        // running timer keeps the interval it started with.
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= before + 2, 10000);

        // A manual step ends playing, but playDone stays silent until an explicit stop().
        photos.source.next();
        QVERIFY(!photos.source.isPlaying());
        QCOMPARE(done.count(), 0); // only stop() says the show is done
        photos.source.play();
        photos.source.stop();
        QCOMPARE(done.count(), 1);
    }

    void nextAndPreviousStopAtTheEnds()
    {
        Photographs photos;
        const QString folder = makeFolder(m_root, QStringLiteral("ends"), 3);
        QVERIFY(photos.source.openDirectory(QDir(folder), QStringLiteral("p002.png")));
        photos.source.play();
        // At the last picture next() neither moves nor wraps, but it still ends the slideshow;
        // previous() at index 0 behaves the same way.
        photos.source.next();
        QCOMPARE(photos.source.currentIndex(), 2);
        QVERIFY(!photos.source.isPlaying());
        photos.source.selectPhotograph(0);
        photos.source.play();
        photos.source.previous();
        QCOMPARE(photos.source.currentIndex(), 0);
        QVERIFY(!photos.source.isPlaying());
        photos.source.selectPhotograph(7); // out of range: nothing
        QCOMPARE(photos.source.currentIndex(), 0);
    }

    // Coming back to photograph mode shows the picture picked at opening and
    // lists the folder again.
    void resumeListsAgain()
    {
        Photographs photos;
        const QString folder = makeFolder(m_root, QStringLiteral("growing"), 3);
        QVERIFY(photos.source.openDirectory(QDir(folder), QStringLiteral("p001.png")));
        // Picking p002 after opening must not stick: resume returns to the file picked at opening.
        photos.source.selectPhotograph(2);
        photos.source.pauseCapture();
        QVERIFY(!photos.canvas.isAutoRefreshing());
        // p000a.png sorts between p000.png and p001.png, so relisting moves the opening picture
        // p001.png from index 1 to 2.
        writePicture(QDir(folder).filePath(QStringLiteral("p000a.png")), QSize(10, 10), Qt::white);
        photos.source.resumeCapture();
        QCOMPARE(photos.source.count(), 4);
        QCOMPARE(photos.source.currentIndex(), 2); // p001.png, after p000.png and p000a.png
        QVERIFY(photos.canvas.isAutoRefreshing());
        QCOMPARE(photos.strip.buttons().size(), 4);
    }

    void undecodablePictureIsEmpty()
    {
        const QString folder = m_root.filePath(QStringLiteral("broken"));
        QDir().mkpath(folder);
        QFile broken(folder + QStringLiteral("/broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("definitely not a JPEG");
        broken.close();
        Photographs photos;
        QSignalSpy changed(&photos.source, &PhotographSource::photographChanged);
        QVERIFY(photos.source.openDirectory(QDir(folder), QStringLiteral("broken.jpg")));
        // The change is reported even though decoding will fail.
        QCOMPARE(changed.count(), 1);
        QVERIFY(photos.waitShown(0));
        // The failure shows an empty frame rather than keeping the previous picture.
        QCOMPARE(photos.canvas.frameSize(), QSize(0, 0));
        QCOMPARE(photos.failed.count(), 1);
        QCOMPARE(photos.failed.at(0).at(1).toString(), QStringLiteral("It is not a picture that this program can open."));
        QTRY_VERIFY_WITH_TIMEOUT(photos.allLoaded(), 10000);
        QVERIFY(photos.strip.buttons().at(0)->thumbnail().isNull()); // a black face
    }

    // Camera photographs of any real size open (the largest scaled to the
    // longest side the canvas uses); headers claiming absurd sizes are
    // refused unread, and the user is told why.
    void largeAndAbsurdPictures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QString>("failure");
        QTest::newRow("35 MP JPEG") << "jpeg" << QSize(7000, 5000) << QSize(7000, 5000) << QString();
        // 8500 * 8192 / 12000 is about 5802.7, and the expected height is 5802. The tall PNG
        // scales exactly: 2500 * 8192 / 10000 = 2048.
        QTest::newRow("102 MP JPEG, scaled") << "jpeg" << QSize(12000, 8500) << QSize(8192, 5802) << QString();
        QTest::newRow("tall PNG, scaled") << "png" << QSize(2500, 10000) << QSize(2048, 8192) << QString();
        QTest::newRow("PNG header of 30000 x 30000")
                << "png header" << QSize(30000, 30000) << QSize(0, 0)
                << "Its header claims 30000 x 30000 pixels, more than any photograph has.";
        QTest::newRow("JPEG patched to 60000 x 60000")
                << "patched jpeg" << QSize(60000, 60000) << QSize(0, 0)
                << "Its header claims 60000 x 60000 pixels, more than any photograph has.";
    }

    void largeAndAbsurdPictures()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QSize, shown);
        QFETCH(QString, failure);
        QTemporaryDir folder;
        // Both "png" and "png header" contain "png", so both get a .png name; every other kind is
        // written as .jpg.
        const QString path = folder.filePath(kind.contains(QLatin1String("png")) ? QStringLiteral("picture.png")
                                                                                 : QStringLiteral("picture.jpg"));
        if (kind == QLatin1String("png header"))
            writePngHeader(path, quint32(size.width()), quint32(size.height()));
        else if (kind == QLatin1String("patched jpeg"))
            writePatchedJpeg(path, quint16(size.width()), quint16(size.height()));
        else
            writeHalves(path, size, kind == QLatin1String("png") ? "PNG" : "JPEG");
        // The writer helpers can fail only inside themselves, so this stops the test before
        // opening a missing or partial file.
        if (QTest::currentTestFailed())
            return;

        Photographs photos;
        QVERIFY(photos.source.openDirectory(QDir(folder.path()), QFileInfo(path).fileName()));
        // Refused pictures are still reported as shown, as an empty frame, so the wait works for
        // both outcomes.
        QVERIFY(photos.waitShown(0));
        QCOMPARE(photos.canvas.frameSize(), shown);
        if (failure.isEmpty()) {
            QCOMPARE(photos.failed.count(), 0);
            const QImage picture = photos.canvas.currentImage();
            // Sampling at a quarter and three quarters of the width keeps clear of the seam, where
            // JPEG blurs the colours together.
            const QRgb left = picture.pixel(shown.width() / 4, shown.height() / 2);
            const QRgb right = picture.pixel(shown.width() * 3 / 4, shown.height() / 2);
            QVERIFY(qRed(left) > 230 && qBlue(left) < 25);
            QVERIFY(qBlue(right) > 230 && qRed(right) < 25);
        } else {
            QCOMPARE(photos.failed.count(), 1);
            QCOMPARE(photos.failed.at(0).at(0).toString(), path);
            QCOMPARE(photos.failed.at(0).at(1).toString(), failure);
        }
        // The thumbnail comes from the same reader.
        QTRY_VERIFY_WITH_TIMEOUT(photos.allLoaded(), 20000);
        // A successful read gives a thumbnail and a refusal gives a null one, matching the canvas
        // result.
        QCOMPARE(photos.strip.buttons().at(0)->thumbnail().isNull(), !failure.isEmpty());
    }

    // Choosing a picture returns at once; the picture shown stays until the
    // chosen one is decoded, and of quick choices the last one wins.
    void lastChoiceWins()
    {
        QTemporaryDir folder;
        for (int i = 0; i < 4; ++i)
            writePicture(folder.filePath(QStringLiteral("p%1.png").arg(i)), QSize(400 + i * 100, 300),
                         QColor::fromHsv(i * 80, 255, 255));
        Photographs photos;
        QVERIFY(photos.source.openDirectory(QDir(folder.path()), QStringLiteral("p0.png")));
        QVERIFY(photos.waitShown(0));
        // Clears the spy so a stale emission for picture 0 cannot satisfy the later checks.
        photos.shown.clear();
        photos.source.selectPhotograph(1);
        photos.source.next();
        photos.source.next();
        // Selection moves at once, while decoding of 1, 2 and 3 proceeds in the background.
        QCOMPARE(photos.source.currentIndex(), 3);
        QCOMPARE(photos.canvas.frameSize(), QSize(400, 300)); // still the first
        QVERIFY(photos.waitShown(3));
        QCOMPARE(photos.canvas.frameSize(), QSize(700, 300));
        // Nothing chosen before it comes after it.
        QTest::qWait(200);
        QCOMPARE(photos.shown.last().at(0).toInt(), 3);
        QCOMPARE(photos.canvas.frameSize(), QSize(700, 300));
    }

    void countingAndCentring_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("margin");
        // At 800 pixels wide at most ten thumbnails fit. With 25 pictures the slider's maximum is
        // therefore 25 - 10 = 15, while three or ten pictures leave nothing to scroll.
        QTest::newRow("three") << 3 << 3 << 301;
        QTest::newRow("ten") << 10 << 10 << 70;
        QTest::newRow("twenty-five") << 25 << 10 << 70;
    }

    void countingAndCentring()
    {
        QFETCH(int, pictures);
        QFETCH(int, visible);
        QFETCH(int, margin);
        Photographs photos;
        const QString folder = makeFolder(m_root, QStringLiteral("count%1").arg(pictures), pictures);
        QVERIFY(photos.source.openDirectory(QDir(folder), QStringLiteral("p000.png")));
        QCOMPARE(photos.strip.visibleCount(), visible);
        QCOMPARE(photos.strip.leftMargin(), margin);
        QCOMPARE(photos.shownThumbnails(), range(0, visible - 1));
        QCOMPARE(photos.strip.buttons().at(0)->pos(), QPoint(margin, 5));
        QCOMPARE(photos.scrollBar.maximum(), pictures - visible);
        QTRY_VERIFY_WITH_TIMEOUT(photos.allLoaded(), 10000);
    }

    void selectionScrollsIntoView()
    {
        Photographs photos;
        const QString folder = makeFolder(m_root, QStringLiteral("scroll"), 25);
        QVERIFY(photos.source.openDirectory(QDir(folder), QStringLiteral("p000.png")));
        photos.source.selectPhotograph(12);
        // Moving forward past the window scrolls just far enough that 12 becomes the last visible,
        // so the first is 12 - 9 = 3.
        QCOMPARE(photos.shownThumbnails(), range(3, 12));
        QCOMPARE(photos.scrollBar.value(), 3);
        QVERIFY(photos.strip.buttons().at(12)->isChecked());
        photos.source.selectPhotograph(1);
        // Moving back before the window makes the chosen thumbnail the first visible one.
        QCOMPARE(photos.shownThumbnails(), range(1, 10));
        QCOMPARE(photos.scrollBar.value(), 1);
        QVERIFY(!photos.strip.buttons().at(12)->isChecked());

        // Clicking a thumbnail shows that picture.
        photos.strip.buttons().at(5)->click();
        QCOMPARE(photos.source.currentIndex(), 5);
        QVERIFY(photos.strip.buttons().at(5)->isChecked());

        // A smaller folder starts again at the first thumbnail, with nothing to scroll.
        const QString small = makeFolder(m_root, QStringLiteral("small"), 3);
        // Leaves the handle far along, so the following checks prove that opening resets it rather
        // than clamping it.
        photos.scrollBar.setValue(9);
        QVERIFY(photos.source.openDirectory(QDir(small), QStringLiteral("p000.png")));
        QCOMPARE(photos.strip.firstVisible(), 0);
        QCOMPARE(photos.scrollBar.minimum(), 0);
        QCOMPARE(photos.scrollBar.maximum(), 0);
        // The handle starts again too, not where the larger folder left it.
        QCOMPARE(photos.scrollBar.value(), 0);
        QCOMPARE(photos.shownThumbnails(), range(0, 2));
    }

    // A second folder opened while the first still loads stops that load;
    // the new faces all fill in.
    void secondFolderStopsTheFirstLoad()
    {
        // Forty large pictures keep the thumbnail load busy long enough for the second open to
        // interrupt it; three rounds repeat the race.
        const QString large = makeFolder(m_root, QStringLiteral("large"), 40, QSize(1600, 1200));
        const QString other = makeFolder(m_root, QStringLiteral("other"), 4);
        for (int round = 0; round < 3; ++round) {
            Photographs photos;
            QVERIFY(photos.source.openDirectory(QDir(large), QStringLiteral("p000.png")));
            QVERIFY(photos.source.openDirectory(QDir(other), QStringLiteral("p002.png")));
            QCOMPARE(photos.strip.buttons().size(), 4);
            QTRY_VERIFY_WITH_TIMEOUT(photos.allLoaded(), 20000);
        }
        // And the strip can go away while a load runs.
        Photographs photos;
        // The fixture is destroyed at the end of scope while the thumbnail load is still running.
        QVERIFY(photos.source.openDirectory(QDir(large), QStringLiteral("p000.png")));
    }

    void thumbnailFitsTheBox_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("thumbnail");
        // All three rows fit a 56 x 50 box while keeping aspect: 4000 x 3000 becomes 56 x 42, 1000
        // x 2000 becomes 25 x 50, and the 20 x 10 picture is scaled up to 56 x 28.
        QTest::newRow("camera photograph") << QSize(4000, 3000) << QSize(56, 42);
        QTest::newRow("portrait") << QSize(1000, 2000) << QSize(25, 50);
        QTest::newRow("small") << QSize(20, 10) << QSize(56, 28);
    }

    void thumbnailFitsTheBox()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, thumbnail);
        // The same file is overwritten for every data row.
        const QString path = m_root.filePath(QStringLiteral("fit.jpg"));
        writePicture(path, picture, QColor(200, 30, 30), "JPEG");
        const QImage made = ThumbnailLoader::makeThumbnail(path);
        QCOMPARE(made.size(), thumbnail);
        // The threshold allows for JPEG colour drift away from the written red of 200.
        QVERIFY(qRed(made.pixel(made.width() / 2, made.height() / 2)) > 150);
    }

    void borders_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<QRgb>("border");
        QTest::newRow("plain") << false << false << QColor(Qt::gray).rgb();
        QTest::newRow("under the pointer") << false << true << qRgb(255, 255, 255);
        QTest::newRow("checked") << true << false << qRgb(255, 0, 0);
        // A checked button keeps its red border even under the pointer.
        QTest::newRow("checked under the pointer") << true << true << qRgb(255, 0, 0);
    }

    void borders()
    {
        QFETCH(bool, checked);
        QFETCH(bool, hover);
        QFETCH(QRgb, border);
        QWidget parent;
        ThumbnailButton button(&parent);
        button.setFixedSize(56, 50);
        button.setChecked(checked);
        if (hover) {
            // Sending the enter event directly sets the hover state without moving the real mouse.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(&button, &enter);
        }
        QImage image(button.size(), QImage::Format_ARGB32);
        button.render(&image);
        // Pixel (1, 25) lies in the left border, and (28, 25) in the centre, where a button
        // without a thumbnail paints black.
        QCOMPARE(image.pixel(1, 25), border);
        QCOMPARE(image.pixel(28, 25), qRgb(0, 0, 0)); // the black face
    }
};

QTEST_MAIN(TestPhotographs)
#include "tst_photographs.moc"

#include "HorizontalSlider.h"
#include "ImageCanvas.h"
#include "PhotographSource.h"
#include "ThumbnailButton.h"
#include "ThumbnailLoader.h"
#include "ThumbnailWidget.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writePicture(const QString &path, QSize size, QColor color, const char *format = nullptr)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path, format));
}

// A folder of n pictures "p000.png" ... in a colour each.
QString makeFolder(QTemporaryDir &root, const QString &name, int n, QSize size = QSize(40, 30))
{
    const QString folder = root.filePath(name);
    QDir().mkpath(folder);
    for (int i = 0; i < n; ++i)
        writePicture(QDir(folder).filePath(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'))), size,
                     QColor::fromHsv((i * 37) % 360, 200, 200));
    return folder;
}

// A source and its strip, as the main window will put them together.
struct Photographs
{
    ImageCanvas canvas;
    PhotographSource source{ &canvas };
    HorizontalSlider scrollBar{ QImage() };
    ThumbnailWidget strip{ &source, &scrollBar, &canvas };

    Photographs(int width = 800)
    {
        strip.setFixedSize(width, 60);
        scrollBar.resize(width, 10);
    }

    QList<int> shownThumbnails() const
    {
        QList<int> shown;
        for (int i = 0; i < strip.buttons().size(); ++i)
            if (!strip.buttons().at(i)->isHidden())
                shown.append(i);
        return shown;
    }

    bool allLoaded() const
    {
        for (ThumbnailButton *button : strip.buttons())
            if (!button->isLoaded())
                return false;
        return true;
    }
};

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
        QSignalSpy changed(&photos.source, &PhotographSource::photographChanged);
        QVERIFY(photos.source.openDirectory(QDir(m_mixed), QStringLiteral("b.png")));
        QCOMPARE(photos.source.filePaths(), (QStringList{ m_mixed + "/a.jpg", m_mixed + "/b.png" }));
        QCOMPARE(photos.source.currentIndex(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
        QCOMPARE(photos.canvas.frameSize(), QSize(32, 32));
        QCOMPARE(photos.strip.buttons().size(), 2); // rebuilt
        QVERIFY(photos.strip.buttons().at(1)->isChecked());

        // A file that is not among the pictures changes nothing.
        QVERIFY(!photos.source.openDirectory(QDir(m_mixed), QStringLiteral("c.txt")));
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
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= before + 2, 10000);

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
        photos.source.selectPhotograph(2);
        photos.source.pauseCapture();
        QVERIFY(!photos.canvas.isAutoRefreshing());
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
        QCOMPARE(changed.count(), 1);
        QCOMPARE(photos.canvas.frameSize(), QSize(0, 0));
        QTRY_VERIFY_WITH_TIMEOUT(photos.allLoaded(), 10000);
        QVERIFY(photos.strip.buttons().at(0)->thumbnail().isNull()); // a black face
    }

    void countingAndCentring_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("margin");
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
        QCOMPARE(photos.shownThumbnails(), range(3, 12));
        QCOMPARE(photos.scrollBar.value(), 3);
        QVERIFY(photos.strip.buttons().at(12)->isChecked());
        photos.source.selectPhotograph(1);
        QCOMPARE(photos.shownThumbnails(), range(1, 10));
        QCOMPARE(photos.scrollBar.value(), 1);
        QVERIFY(!photos.strip.buttons().at(12)->isChecked());

        // Clicking a thumbnail shows that picture.
        photos.strip.buttons().at(5)->click();
        QCOMPARE(photos.source.currentIndex(), 5);
        QVERIFY(photos.strip.buttons().at(5)->isChecked());

        // A smaller folder starts again at the first thumbnail, with nothing to scroll.
        const QString small = makeFolder(m_root, QStringLiteral("small"), 3);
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
        QVERIFY(photos.source.openDirectory(QDir(large), QStringLiteral("p000.png")));
    }

    void thumbnailFitsTheBox_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("thumbnail");
        QTest::newRow("camera photograph") << QSize(4000, 3000) << QSize(56, 42);
        QTest::newRow("portrait") << QSize(1000, 2000) << QSize(25, 50);
        QTest::newRow("small") << QSize(20, 10) << QSize(56, 28);
    }

    void thumbnailFitsTheBox()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, thumbnail);
        const QString path = m_root.filePath(QStringLiteral("fit.jpg"));
        writePicture(path, picture, QColor(200, 30, 30), "JPEG");
        const QImage made = ThumbnailLoader::makeThumbnail(path);
        QCOMPARE(made.size(), thumbnail);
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
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(&button, &enter);
        }
        QImage image(button.size(), QImage::Format_ARGB32);
        button.render(&image);
        QCOMPARE(image.pixel(1, 25), border);
        QCOMPARE(image.pixel(28, 25), qRgb(0, 0, 0)); // the black face
    }
};

QTEST_MAIN(TestPhotographs)
#include "tst_photographs.moc"

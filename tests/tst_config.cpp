/*
 * Checks the settings store behind Config: first-start defaults and folders, write-through and
 * reload of every setter, the resolution index table, how hand-edited values are read back, a
 * store that cannot be written, and the shared instance. initTestCase points HOME and
 * XDG_CONFIG_HOME at a scratch folder before anything touches QSettings or QStandardPaths, and
 * init empties the store and the documents folder before each test. Qt runs the test slots in
 * declaration order, which the final instance test relies on.
 */
#include "Config.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Every test runs against a store and a documents folder of its own, below a
// scratch home folder that replaces the user's.
class TestConfig : public QObject
{
    Q_OBJECT

private:
    // Kept for the whole run so the paths placed in the environment stay valid; the folder is
    // deleted when the test object goes away.
    QTemporaryDir m_home;

    QString documents() const { return m_home.path() + QStringLiteral("/Documents"); }
    QString storeFile() const
    {
        // With organisation and application names set, QSettings' native format on Unix is an INI
        // file at XDG_CONFIG_HOME/organisation/application.conf, which is the path built here.
        return m_home.path() + QStringLiteral("/config/Calvetrix/Dazuzeru Vovuva.conf");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The environment must change before the first QSettings or QStandardPaths lookup, or the
        // tests would read and write the user's real settings and documents.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toUtf8());
        QCoreApplication::setOrganizationName(QStringLiteral("Calvetrix"));
        QCoreApplication::setApplicationName(QStringLiteral("Dazuzeru Vovuva"));
        // Guards the rest of the suite: if the documents location did not follow HOME, the folder
        // tests would create folders in the real documents folder.
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents());
    }

    void init()
    {
        QSettings store;
        // sync writes the cleared state to the file now, so the Config built next cannot see
        // values left by an earlier test.
        store.clear();
        store.sync();
        // Removing the folders lets each test see whether Config creates them itself.
        QDir(documents()).removeRecursively();
    }

    void firstStartDefaults()
    {
        Config config;
        QCOMPARE(config.snapshotMode(), 0);
        QCOMPARE(config.snapshotInterval(), quint64(0));
        QCOMPARE(config.resolutionIndex(), 1);
        QCOMPARE(config.resolution(), QSize(1280, 720));
        QCOMPARE(config.recordingResolutionIndex(), 1);
        QCOMPARE(config.recordingResolution(), QSize(1280, 720));
        QCOMPARE(config.language(), QStringLiteral("en"));
        QCOMPARE(config.snapshotPath(), documents() + QStringLiteral("/Dazuzeru Vovuva/images"));
        QCOMPARE(config.recordPath(), documents() + QStringLiteral("/Dazuzeru Vovuva/videos"));
        // Constructing Config is enough to create both default folders.
        QVERIFY(QFileInfo(config.snapshotPath()).isDir());
        QVERIFY(QFileInfo(config.recordPath()).isDir());
    }

    void defaultFoldersAreCreatedWhateverIsStored()
    {
        const QString elsewhere = m_home.path() + QStringLiteral("/elsewhere");
        {
            // Scoped so this QSettings is destroyed and has written its values before Config reads
            // the store.
            QSettings store;
            store.setValue(QStringLiteral("snapshotPath"), elsewhere);
            store.setValue(QStringLiteral("recordPath"), elsewhere);
        }
        Config config;
        QCOMPARE(config.snapshotPath(), elsewhere);
        QCOMPARE(config.recordPath(), elsewhere);
        QVERIFY(QFileInfo(documents() + QStringLiteral("/Dazuzeru Vovuva/images")).isDir());
        QVERIFY(QFileInfo(documents() + QStringLiteral("/Dazuzeru Vovuva/videos")).isDir());
        // Folders are not created for stored paths: their presence is checked where they are used.
        QVERIFY(!QFileInfo::exists(elsewhere));
    }

    void settersAreVisibleAtOnceAndAfterRestart()
    {
        const QString snapshots = m_home.path() + QStringLiteral("/snaps");
        const QString recordings = m_home.path() + QStringLiteral("/recs");
        // 5000000000 is above 2^32 = 4294967296, so a value cut to 32 bits would fail both the
        // in-memory check and the file check.
        const quint64 interval = 5000000000ULL; // beyond 32 bits
        {
            Config config;
            config.setSnapshotMode(1);
            QCOMPARE(config.snapshotMode(), 1);
            config.setSnapshotInterval(interval);
            QCOMPARE(config.snapshotInterval(), interval);
            config.setSnapshotPath(snapshots);
            QCOMPARE(config.snapshotPath(), snapshots);
            config.setRecordPath(recordings);
            QCOMPARE(config.recordPath(), recordings);
            config.setResolution(0);
            QCOMPARE(config.resolution(), QSize(1024, 768));
            config.setRecordingResolution(2);
            QCOMPARE(config.recordingResolution(), QSize(1920, 1080));

            // Written through to the file at once, not when the object goes away.
            QFile file(storeFile());
            // The file is read while config is still alive, so the two contains checks prove each
            // setter wrote to disk itself.
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            QVERIFY2(text.contains("recordingResolution=2"), text.constData());
            QVERIFY2(text.contains("snapshotInterval=5000000000"), text.constData());
        }
        // A fresh Config after the first is destroyed reads only what reached the file.
        Config restarted;
        QCOMPARE(restarted.snapshotMode(), 1);
        QCOMPARE(restarted.snapshotInterval(), interval);
        QCOMPARE(restarted.snapshotPath(), snapshots);
        QCOMPARE(restarted.recordPath(), recordings);
        QCOMPARE(restarted.resolutionIndex(), 0);
        QCOMPARE(restarted.recordingResolutionIndex(), 2);
    }

    void resolutionTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("size");
        QTest::newRow("0") << 0 << QSize(1024, 768);
        QTest::newRow("1") << 1 << QSize(1280, 720);
        QTest::newRow("2") << 2 << QSize(1920, 1080);
        // Stored indices outside 0 to 2, such as 7 and -1, give the largest size, while
        // resolutionIndex still returns the stored number unchanged.
        QTest::newRow("7") << 7 << QSize(1920, 1080);
        QTest::newRow("-1") << -1 << QSize(1920, 1080);
    }

    void resolutionTable()
    {
        QFETCH(int, index);
        QFETCH(QSize, size);
        {
            QSettings store;
            store.setValue(QStringLiteral("resolution"), index);
            store.setValue(QStringLiteral("recordingResolution"), index);
        }
        Config config;
        QCOMPARE(config.resolutionIndex(), index);
        QCOMPARE(config.resolution(), size);
        QCOMPARE(config.recordingResolutionIndex(), index);
        QCOMPARE(config.recordingResolution(), size);
    }

    // Values edited by hand in the store file: numbers that do not parse, or
    // lie outside what the program uses, read as the key's default; strings
    // convert as the toolkit converts them.
    void wrongTypedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QVariant>("expected");
        // Values that do not parse as an int, including "1.5" and numbers above the int range such
        // as 2^32, read as the default index 1.
        QTest::newRow("resolution word") << "resolution" << QByteArray("high") << QVariant(1);
        QTest::newRow("resolution decimal") << "resolution" << QByteArray("1.5") << QVariant(1);
        QTest::newRow("resolution, 20 digits") << "resolution" << QByteArray("99999999999999999999") << QVariant(1);
        QTest::newRow("resolution beyond int") << "resolution" << QByteArray("4294967296") << QVariant(1);
        QTest::newRow("resolution 0") << "resolution" << QByteArray("0") << QVariant(0);
        QTest::newRow("resolution 7: the largest size") << "resolution" << QByteArray("7") << QVariant(7);
        QTest::newRow("mode word") << "snapshotMode" << QByteArray("continuous") << QVariant(0);
        QTest::newRow("mode number") << "snapshotMode" << QByteArray("1") << QVariant(1);
        // snapshotMode keeps 1 but turns 7 into 0, so a mode outside the values the program uses
        // falls back to the default.
        QTest::newRow("mode 7") << "snapshotMode" << QByteArray("7") << QVariant(0);
        QTest::newRow("interval negative") << "snapshotInterval" << QByteArray("-5") << QVariant(0ULL);
        QTest::newRow("interval word") << "snapshotInterval" << QByteArray("ten") << QVariant(0ULL);
        QTest::newRow("interval an hour") << "snapshotInterval" << QByteArray("3600") << QVariant(3600ULL);
        QTest::newRow("interval two days") << "snapshotInterval" << QByteArray("172800") << QVariant(172800ULL);
        // 18446744073709551615 is the largest quint64 and is kept; one more overflows 64 bits and
        // reads as 0.
        QTest::newRow("interval 2^64-1") << "snapshotInterval" << QByteArray("18446744073709551615")
                                         << QVariant(18446744073709551615ULL);
        QTest::newRow("interval beyond 64 bits") << "snapshotInterval" << QByteArray("18446744073709551616")
                                                 << QVariant(0ULL);
        QTest::newRow("interval decimal") << "snapshotInterval" << QByteArray("2.5") << QVariant(0ULL);
        // In the INI format an unquoted comma makes the value a list of two strings, which
        // converts to an empty QString.
        QTest::newRow("path list") << "snapshotPath" << QByteArray("a, b") << QVariant(QString());
        QTest::newRow("language number") << "language" << QByteArray("42") << QVariant(QStringLiteral("42"));
    }

    void wrongTypedValues()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, stored);
        QFETCH(QVariant, expected);
        // The file is written by hand because QSettings would never store these malformed values
        // itself; mkpath makes sure its folder exists.
        QDir().mkpath(QFileInfo(storeFile()).path());
        QFile file(storeFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Keys that belong to no group sit in the General section of a QSettings INI file.
        file.write("[General]\n" + key.toUtf8() + '=' + stored + '\n');
        file.close();

        Config config;
        QVariant actual;
        // Any key not named here is read as the language, the only remaining key in the data
        // table.
        if (key == QLatin1String("resolution"))
            actual = config.resolutionIndex();
        else if (key == QLatin1String("snapshotMode"))
            actual = config.snapshotMode();
        else if (key == QLatin1String("snapshotInterval"))
            actual = config.snapshotInterval();
        else if (key == QLatin1String("snapshotPath"))
            actual = config.snapshotPath();
        else
            actual = config.language();
        // The expected values are built as int, unsigned long long or QString to match what each
        // getter returns, so the QVariant comparison sees matching types.
        QCOMPARE(actual, expected);
    }

    // A store that cannot be written (here its file's place is taken by a
    // folder) keeps the values for this run and says so once.
    void unwritableStore()
    {
        QFile::remove(storeFile());
        // A folder at the store file's path makes every write fail while reads still work.
        QVERIFY(QDir().mkpath(storeFile()));
        {
            Config config;
            // Nothing has been written yet, so constructing Config reports no failure.
            QVERIFY(!config.writeFailed());
            config.setSnapshotMode(1);
            config.setResolution(0);
            // The failure shows at the first write, and the values stay readable in memory for the
            // rest of the run.
            QVERIFY(config.writeFailed());
            QCOMPARE(config.snapshotMode(), 1);
            QCOMPARE(config.resolution(), QSize(1024, 768));
            // takeWriteFailure reports the failure and clears it; later failed writes are not
            // reported again.
            QVERIFY(config.takeWriteFailure());
            config.setSnapshotInterval(10);
            QVERIFY(!config.takeWriteFailure()); // told once
        }
        // The folder must go, or the store would stay unwritable for the final test.
        QVERIFY(QDir(storeFile()).removeRecursively());
    }

    // Runs last: after destruction there is no instance for the rest of the process.
    void instanceIsSharedUntilDestroyed()
    {
        Config *first = Config::instance();
        QVERIFY(first);
        QCOMPARE(Config::instance(), first);
        QCOMPARE(first->resolution(), QSize(1280, 720));
        // After destroyInstance, instance returns null and builds no new object, so any test
        // placed after this one would find no Config.
        Config::destroyInstance();
        QCOMPARE(Config::instance(), nullptr);
        QCOMPARE(Config::instance(), nullptr);
    }
};

// Only QCoreApplication is created, since Config needs no widgets.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"

/*
 * Tests how Translation finds and loads catalogues. catalogueFile maps a language code and a
 * folder to an exact "LUMVX_<code>.qm" path or to nothing. loadCatalogue and loadQtCatalogue fill
 * a QTranslator and report whether anything loaded, and systemLanguage picks a code from the
 * system's interface languages. Most tests use the catalogues in DAZUZERU_CATALOGUE_DIR. Others
 * copy one of them into a temporary folder under another name, to see which file the lookup picks
 * or refuses.
 */
#include "Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// The catalogues built next to the executable.
static const QString kCatalogues = QStringLiteral(DAZUZERU_CATALOGUE_DIR);
// The source text looked up in the MainWindow context, shared so that every test asks for the same
// key.
static const char kLive[] = "Live";

class TestTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogueFile_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("file");
        // An empty expected path means no file may be named. This holds for English, an empty
        // code, and codes holding a slash, a dot, a space or a letter outside ASCII.
        QTest::newRow("en is built in") << "en" << QString();
        // Accepted codes keep their case and separator, so "pt_BR" gives
        // "/opt/app/LUMVX_pt_BR.qm". These paths are expected whether or not /opt/app exists.
        QTest::newRow("fr") << "fr" << "/opt/app/LUMVX_fr.qm";
        QTest::newRow("zh-tw") << "zh-tw" << "/opt/app/LUMVX_zh-tw.qm";
        QTest::newRow("underscore") << "pt_BR" << "/opt/app/LUMVX_pt_BR.qm";
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("parent folder") << "../../tmp/x" << QString();
        QTest::newRow("absolute") << "/tmp/evil" << QString();
        QTest::newRow("dot") << "fr.qm" << QString();
        QTest::newRow("space") << "fr " << QString();
        QTest::newRow("non-latin letter") << QStringLiteral("f\u00e9") << QString();
    }

    void catalogueFile()
    {
        QFETCH(QString, language);
        QFETCH(QString, file);
        QCOMPARE(Translation::catalogueFile(language, QStringLiteral("/opt/app")), file);
    }

    void frenchCatalogueTranslates()
    {
        QTranslator translator;
        QVERIFY(Translation::loadCatalogue(translator, QStringLiteral("fr"), kCatalogues));
        QCOMPARE(translator.translate("MainWindow", kLive), QStringLiteral("Direct"));
        // The on-screen display's texts, in the display's own context.
        QCOMPARE(translator.translate("OSDProcessor", "Best fit"), QStringLiteral("Ajust\u00e9"));
        QCOMPARE(translator.translate("OSDProcessor", "Mosaic"), QStringLiteral("Mosa\u00efque"));
    }

    // An installed program finds its catalogues in share/dazuzeru-vovuva/
    // translations of its prefix; one beside the executable comes first.
    void installedCataloguesAreFound()
    {
        // Builds a prefix with bin and share/dazuzeru-vovuva/translations, puts the catalogue only
        // in the latter, and passes bin as the executable's folder.
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/dazuzeru-vovuva/translations")));
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        QVERIFY(QFile::copy(kCatalogues + QStringLiteral("/LUMVX_fr.qm"),
                            prefix.filePath(QStringLiteral("share/dazuzeru-vovuva/translations/LUMVX_fr.qm"))));

        QTranslator installed;
        QVERIFY(Translation::loadCatalogue(installed, QStringLiteral("fr"), bin));
        QCOMPARE(installed.translate("MainWindow", kLive), QStringLiteral("Direct"));
        // systemLanguage uses the same search. French is found under share, while German, which
        // has no catalogue in this prefix, falls back to en.
        QCOMPARE(Translation::systemLanguage({ QStringLiteral("fr-FR") }, bin), QStringLiteral("fr"));
        QCOMPARE(Translation::systemLanguage({ QStringLiteral("de-DE") }, bin), QStringLiteral("en"));

        // Beside the executable, under the same name, another catalogue wins.
        QVERIFY(QFile::copy(kCatalogues + QStringLiteral("/LUMVX_de.qm"), bin + QStringLiteral("/LUMVX_fr.qm")));
        // Both folders now hold LUMVX_fr.qm, and the one in bin holds German texts. A result equal
        // to the German catalogue's text shows that bin is searched first.
        QTranslator beside;
        QVERIFY(Translation::loadCatalogue(beside, QStringLiteral("fr"), bin));
        QTranslator german;
        QVERIFY(Translation::loadCatalogue(german, QStringLiteral("de"), kCatalogues));
        QCOMPARE(beside.translate("MainWindow", kLive), german.translate("MainWindow", kLive));
    }

    void everyCatalogueLoads_data()
    {
        QTest::addColumn<QString>("language");
        // The shipped languages. A catalogue missing from the build folder, or one without the
        // MainWindow "Live" text, fails its row.
        for (const char *code : { "de", "es", "fr", "ja", "zh-tw" })
            QTest::newRow(code) << QString::fromLatin1(code);
    }

    void everyCatalogueLoads()
    {
        QFETCH(QString, language);
        QTranslator translator;
        QVERIFY(Translation::loadCatalogue(translator, language, kCatalogues));
        QVERIFY(!translator.translate("MainWindow", kLive).isEmpty());
    }

    void missingCatalogueStaysEnglish()
    {
        QTemporaryDir empty;
        QTranslator translator;
        // An empty folder gives false and leaves the translator empty. When installed, the
        // translator therefore changes nothing, and the lookup returns the source text itself.
        QVERIFY(!Translation::loadCatalogue(translator, QStringLiteral("fr"), empty.path()));
        QVERIFY(translator.isEmpty());
        QCoreApplication::installTranslator(&translator);
        QCOMPARE(QCoreApplication::translate("MainWindow", kLive), QString::fromLatin1(kLive));
    }

    void englishLoadsNothingEvenWhenAFileExists()
    {
        QTemporaryDir folder;
        // A French catalogue stored as LUMVX_en.qm is there to be found, yet English must still
        // load nothing.
        QVERIFY(QFile::copy(kCatalogues + QStringLiteral("/LUMVX_fr.qm"),
                            folder.path() + QStringLiteral("/LUMVX_en.qm")));
        QTranslator translator;
        QVERIFY(!Translation::loadCatalogue(translator, QStringLiteral("en"), folder.path()));
        QVERIFY(translator.isEmpty());
    }

    // A code that climbs out of the executable's folder would reach a real
    // catalogue here; it must load nothing.
    void unsafeCodeLoadsNothing()
    {
        QTemporaryDir root;
        const QString bin = root.path() + QStringLiteral("/bin");
        // bin/LUMVX_x must exist as a folder for the climbing path to resolve. "bin/LUMVX_" +
        // "x/../../other/LUMVX_fr" + ".qm" reaches other/LUMVX_fr.qm, as the next check confirms.
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("bin/LUMVX_x")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("other")));
        QVERIFY(QFile::copy(kCatalogues + QStringLiteral("/LUMVX_fr.qm"),
                            root.path() + QStringLiteral("/other/LUMVX_fr.qm")));
        const QString climbing = QStringLiteral("x/../../other/LUMVX_fr");
        QVERIFY(QFileInfo::exists(bin + QStringLiteral("/LUMVX_") + climbing + QStringLiteral(".qm")));

        QTranslator translator;
        // Because the file does exist, a false result here comes from the code being refused, not
        // from a missing file.
        QVERIFY(!Translation::loadCatalogue(translator, climbing, bin));
        QVERIFY(translator.isEmpty());
    }

    // Without a stored language: the first of the system's interface
    // languages that is English or has a catalogue.
    void systemLanguage_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("language");
        // Regional forms map to a catalogue's code, so fr-CA gives fr and es_ES gives es. Taiwan,
        // the Traditional script and Hong Kong give zh-tw, while Simplified Chinese, having no
        // catalogue, gives en.
        QTest::newRow("German") << QStringList{ "de-DE", "de", "en-US" } << "de";
        QTest::newRow("French of Canada") << QStringList{ "fr-CA" } << "fr";
        QTest::newRow("Spanish with underscore") << QStringList{ "es_ES" } << "es";
        QTest::newRow("Japanese") << QStringList{ "ja-JP", "ja" } << "ja";
        QTest::newRow("Taiwan") << QStringList{ "zh-TW" } << "zh-tw";
        QTest::newRow("Traditional script") << QStringList{ "zh-Hant-TW", "zh-Hant" } << "zh-tw";
        QTest::newRow("Hong Kong") << QStringList{ "zh_HK" } << "zh-tw";
        QTest::newRow("Simplified: none") << QStringList{ "zh-CN", "zh-Hans" } << "en";
        // The search goes past a language without a catalogue (nl-NL). It stops at English,
        // though, even when a later entry has a catalogue.
        QTest::newRow("no catalogue, then one") << QStringList{ "nl-NL", "de-DE" } << "de";
        QTest::newRow("English first") << QStringList{ "en-GB", "fr-FR" } << "en";
        QTest::newRow("C locale") << QStringList{ "C" } << "en";
        QTest::newRow("nothing") << QStringList() << "en";
        QTest::newRow("a code climbing out") << QStringList{ "../../x" } << "en";
    }

    void systemLanguage()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, language);
        QCOMPARE(Translation::systemLanguage(uiLanguages, kCatalogues), language);
    }

    // Qt's own texts (the message boxes' buttons) follow the language.
    void qtCatalogue_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("de") << "de" << "Abbrechen";
        QTest::newRow("fr") << "fr" << "Annuler";
        QTest::newRow("zh-tw") << "zh-tw" << QStringLiteral("\u53d6\u6d88");
    }

    void qtCatalogue()
    {
        QFETCH(QString, language);
        QFETCH(QString, cancel);
        QTranslator translator;
        // loadQtCatalogue takes no folder and finds Qt's own catalogue by itself. The check reads
        // the Cancel text in the QPlatformTheme context.
        QVERIFY(Translation::loadQtCatalogue(translator, language));
        QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), cancel);
        QTranslator english;
        // For English, loadQtCatalogue loads nothing and returns false.
        QVERIFY(!Translation::loadQtCatalogue(english, QStringLiteral("en")));
    }

    // QTranslator on its own would fall back to "LUMVX.qm" for a missing
    // "LUMVX_xx.qm"; only the exact file may load.
    void noFallbackToShorterNames()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(kCatalogues + QStringLiteral("/LUMVX_fr.qm"),
                            folder.path() + QStringLiteral("/LUMVX.qm")));
        QTranslator translator;
        QVERIFY(!Translation::loadCatalogue(translator, QStringLiteral("xx"), folder.path()));
        QVERIFY(translator.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"

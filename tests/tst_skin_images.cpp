/*
 * Checks the skin's images in the Qt resources. A table-driven test loads each named button or
 * background through SkinImage and compares its size with the one the layout assumes. Further
 * tests walk the ":/icons" tree and require several things: an @2x twin of double size for each
 * image, hover and pressed images the size of the normal one, button sizes that fit their layout
 * cells, and a resource for each image name quoted in the program's sources. The private helpers
 * only build data rows and share no state, so the tests can run in any order.
 */
#include "SkinImage.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// Every interface image that the program loads is in the resources, with the
// size that the layout relies on. A missing image would otherwise show as a
// 0 x 0 button.
class TestSkinImages : public QObject
{
    Q_OBJECT

private:
    // Adds one row per name, tagged with the name itself. The row's path is whatever
    // SkinImage::normalPath gives for that name, so a button's normal image is the one checked.
    // Every name in the call shares the one expected size.
    static void addButtons(const QStringList &names, QSize size)
    {
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << SkinImage::normalPath(name) << size;
    }

    // Adds one row per name for a plain image at ":/icons/<folder>/<name>.png". The tag includes
    // the folder, so folder "OSD" and name "OSD_TIME" give "OSD/OSD_TIME", which tells apart
    // images of the same name in different folders.
    static void addImages(const QString &folder, const QStringList &names, QSize size)
    {
        for (const QString &name : names) {
            const QString path = QStringLiteral(":/icons/%1/%2.png").arg(folder, name);
            QTest::newRow(qPrintable(folder + QLatin1Char('/') + name)) << path << size;
        }
    }

    // Fills the pattern's %1 with each key in order. For example, "ICON_MASK_%1" with { "CIRCLE",
    // "TOP" } gives "ICON_MASK_CIRCLE" and then "ICON_MASK_TOP". An empty key list gives an empty
    // list, and so no rows.
    static QStringList withKeys(const QString &pattern, const QStringList &keys)
    {
        QStringList names;
        for (const QString &key : keys)
            names.append(pattern.arg(key));
        return names;
    }

private Q_SLOTS:
    // An invalid size: the layout does not depend on it.
    void imageSet_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // A default QSize is (-1, -1) and so invalid. For rows that carry it, imageSet skips the
        // size comparison and only requires the image to load.
        const QSize any;
        // The effect keys feed both the main effect buttons and their sub buttons, so a key added
        // here needs images under both patterns.
        const QStringList effects = { "COLOR", "BW", "NEGATIVE", "MOSAIC" };
        // The mask keys are used three times: for the main mask buttons, for their sub buttons and
        // for the OSD_MASK_ images.
        const QStringList masks = { "CIRCLE", "RECTANGLE", "LEFT", "TOP" };

        // These buttons are placed by exact pixels. An image redrawn at another size fails its row
        // even if it still loads.
        addButtons({ "MAIN_BUTTON" }, QSize(105, 18));
        addButtons({ "MAIN_BUTTON_LONG" }, QSize(118, 18));
        addButtons({ "WINDOWS_MIN", "WINDOWS_MAX", "WINDOWS_CLOSE" }, QSize(17, 18));
        addButtons({ "TOOL_TITLE_OPEN", "TOOL_TITLE_CLOSE" }, QSize(120, 20));
        addButtons({ "POPUP_CLOSE" }, QSize(12, 12));
        addButtons({ "POPUP_BUTTON" }, QSize(78, 20));
        addButtons({ "LogoButton", "BUTTON_SIDE_OPEN", "BUTTON_SIDE_CLOSE" }, any);
        addButtons({ "ICON_LINE", "ICON_RETANGLE", "ICON_FREEHAND", "ICON_CIRCLE", "ICON_ARROW",
                     "ICON_TRIANGLE", "ICON_ERASE", "ICON_TEXT", "ICON_ERASE_ALL", "ICON_COPY", "ICON_HAND",
                     "ICON_FILL", "ICON_ZOOM_OUT", "ICON_ZOOM_IN", "ICON_ZOOM_RESET", "ICON_AUTOFOCUS",
                     "ICON_BRIGHTNESS_REDUCE", "ICON_BRIGHTNESS_INCREASE", "ICON_ROTATE", "ICON_FREEZE",
                     "ICON_RECORDING", "ICON_CAPTURE", "ICON_SETTING", "ICON_PRINT" },
                   any);
        addButtons(withKeys(QStringLiteral("ICON_EFFECT_%1"), effects), any);
        addButtons(withKeys(QStringLiteral("ICON_MASK_%1"), masks), any);
        addButtons(withKeys(QStringLiteral("ICON_EFFECT_SUB_%1"), effects), any);
        addButtons(withKeys(QStringLiteral("ICON_MASK_SUB_%1"), masks), any);
        addButtons({ "ICON_LIVE_RECORDING", "ICON_FILM_OPEN", "ICON_FILM_PLAY", "ICON_FILM_PAUSE",
                     "ICON_FILM_STOP", "ICON_FILM_BACKWARD", "ICON_FILM_FORWARD", "ICON_FILM_VOLUME",
                     "ICON_PHOTO_OPEN", "ICON_PHOTO_BACKWARD", "ICON_PHOTO_SLIDE", "ICON_PHOTO_FORWARD",
                     "ICON_PHOTO_THUMBNIL", "ICON_PHOTO_TIME" },
                   any);
        addButtons({ "ICON_LINE_WIDTH_1", "ICON_LINE_WIDTH_2", "ICON_LINE_WIDTH_3", "ICON_LINE_WIDTH_4" }, any);
        addButtons(withKeys(QStringLiteral("ICON_LINE_COLOR_%1"), { "BLACK", "RED", "YELLOW", "SKY" }), any);
        addButtons(withKeys(QStringLiteral("ICON_FILL_COLOR_%1"), { "BLACK", "RED", "YELLOW", "SKY", "NONE", "WHITE" }),
                   any);

        // Background images are addressed by folder and file name directly, not through
        // SkinImage::normalPath.
        const QString bg = QStringLiteral("Background");
        addImages(bg, { "MAIN_WINDOWS" }, QSize(800, 600));
        addImages(bg, { "FILM_CONTROL_BK" }, QSize(313, 37));
        addImages(bg, { "PHOTO_CONTROL_BK" }, QSize(271, 37));
        addImages(bg, { "POP_VOL_BK" }, QSize(33, 93));
        addImages(bg, { "THUMBNIL_BAR" }, QSize(800, 60));
        addImages(bg, { "POP_BK_TOOL" }, QSize(248, 67));
        addImages(bg, { "POP_BK_COLOR_1LINE" }, QSize(290, 45));
        addImages(bg, { "POP_BK_COLOR_2LINE" }, QSize(290, 69));
        addImages(bg, { "POP_BK_COLOR_3LINE" }, QSize(290, 93));
        addImages(bg, { "POP_BK_SETTING_MULTILANG" }, QSize(268, 303));
        addImages(bg, { "POP_BK_ABOUT_Varnelo" }, QSize(300, 240));
        addImages(bg, { "FILM_SCROLL_BACKGROUND", "FILM_SCROLL_BAR", "PHOTO_SCROLL_BAR", "TIME_SLIDE_BK_1",
                        "TIME_SLIDE_ADJUSTMENT" },
                  any);

        const QString sub = QStringLiteral("Background_Sub");
        addImages(sub, { "VIDEO_FRAME_TOP_MID" }, QSize(3, 52));
        addImages(sub, { "VIDEO_FRAME_TOP_RIGHT" }, QSize(82, 52));
        addImages(sub, { "VIDEO_FRAME_MID_LEFT", "VIDEO_FRAME_MID_RIGHT" }, QSize(3, 1));
        addImages(sub, { "VIDEO_FRAME_BOT_LEFT" }, QSize(10, 81));
        addImages(sub, { "VIDEO_FRAME_BOT_MID" }, QSize(2, 81));
        addImages(sub, { "VIDEO_FRAME_BOT_RIGHT" }, QSize(11, 81));
        // Of the frame pieces, only the middle one has no fixed size.
        addImages(sub, { "VIDEO_FRAME_MID_MID" }, any);
        addImages(sub, { "ICON_BK_TOP", "ICON_BK_BOT" }, QSize(135, 10));
        addImages(sub, { "ICON_BK_MID" }, QSize(135, 1));

        const QString osd = QStringLiteral("OSD");
        addImages(osd, withKeys(QStringLiteral("OSD_MASK_%1"), masks), QSize(34, 34));
        // The OSD colour images use NORMAL where the effect buttons use COLOR, so this list cannot
        // reuse the effect keys.
        addImages(osd, withKeys(QStringLiteral("OSD_COLOR_%1"), { "BW", "NEGATIVE", "MOSAIC", "NORMAL" }),
                  QSize(109, 34));
        addImages(osd, { "OSD_AUTOFOCUS", "OSD_FREEZE", "OSD_MACRO", "OSD_SNAPSHOT" }, QSize(34, 34));
        addImages(osd, { "OSD_TIME" }, QSize(109, 34));
        addImages(osd, { "OSD_ZOOM_IN", "OSD_ZOOM_OUT", "OSD_ROTATE" }, QSize(68, 34));
        addImages(osd, { "OSD_BRIGHTNESS_BK_MIN", "OSD_BRIGHTNESS_BK_MAX" }, QSize(43, 34));
        addImages(osd, { "OSD_BRIGHTNESS_BK_SHORT" }, QSize(13, 34));
        addImages(osd, { "OSD_BRIGHTNESS_BK_LONG" }, QSize(12, 34));
        addImages(osd, { "OSD_BRIGHTNESS_BAR" }, QSize(3, 9));
        addImages(osd, { "OSD_BRIGHTNESS_BAR_CENTER" }, QSize(4, 14));
    }

    void imageSet()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // The size is compared only after the null check. A missing image is therefore reported as
        // missing with its path, not as a 0 x 0 size mismatch.
        const QImage image = SkinImage::load(path);
        QVERIFY2(!image.isNull(), qPrintable(path + QStringLiteral(" is missing")));
        if (size.isValid())
            QCOMPARE(image.size(), size);
    }

    // Every image of the skin is also drawn at twice its size, for screens
    // of a higher scale (the start-up picture, a picture like any other,
    // is scaled to the view).
    void everyImageHasItsTwiceSizeTwin()
    {
        // Walks every PNG under :/icons, subfolders included. The @2x files are themselves skipped
        // as originals, and a MAIN_WINDOWS.png in any folder is exempt.
        QDirIterator it(QStringLiteral(":/icons"), { QStringLiteral("*.png") }, QDir::Files, QDirIterator::Subdirectories);
        int count = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QStringLiteral("@2x.png")) || path.endsWith(QStringLiteral("/MAIN_WINDOWS.png")))
                continue;
            const QImage twin(path.chopped(4) + QStringLiteral("@2x.png"));
            QVERIFY2(!twin.isNull(), qPrintable(path));
            QCOMPARE(twin.size(), QImage(path).size() * 2);
            QCOMPARE(twin.devicePixelRatio(), 2.0);
            ++count;
        }
        // Without this count, a walk that found nothing would pass without checking anything. At
        // least 251 checked originals are required.
        QVERIFY(count > 250);
    }

    // A button's hover and pressed images are painted in the normal image's
    // place and size.
    void variantsMatchNormalSize()
    {
        // Only the top level of the Normal folder is walked. Each file's complete base name, such
        // as "ICON_LINE" for "ICON_LINE.png", is passed back through SkinImage's path helpers as
        // the button name.
        QDirIterator it(QStringLiteral(":/icons/Normal"), { QStringLiteral("*.png") }, QDir::Files);
        int count = 0;
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).completeBaseName();
            const QSize normal = SkinImage::load(SkinImage::normalPath(name)).size();
            for (const QString &variant : { SkinImage::clickPath(name), SkinImage::overPath(name) }) {
                const QImage image = SkinImage::load(variant);
                // A missing pressed or hover image is allowed and skipped. Only an image that
                // exists must match the normal size exactly.
                if (!image.isNull())
                    QVERIFY2(image.size() == normal, qPrintable(variant));
            }
            ++count;
        }
        QVERIFY(count > 0);
    }

    // Buttons fit where the layout puts them: two a row in the 135-pixel side
    // panel (4 pixels of margin), the bar buttons in their 37-pixel bars, the
    // picker buttons in their pop-up backgrounds.
    void buttonsFitTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("cell"); // where the button's top-left sits and the room it has
        // 131 / 2 is integer division and gives 65: the 135-pixel panel less 4 pixels of margin,
        // halved for two buttons a row. Only a cell's width and height are tested; its position
        // records where the button sits.
        const QRect sideCell(0, 0, 131 / 2, 60);
        for (const char *name : { "ICON_LINE", "ICON_ZOOM_IN", "ICON_EFFECT_COLOR", "ICON_MASK_CIRCLE",
                                  "ICON_RECORDING" })
            QTest::newRow(name) << QString::fromLatin1(name) << sideCell;
        // A cell that reaches a bar's right edge is written as edge minus left. For example, 313 -
        // 260 gives 53 pixels for the last film button in the 313-wide film bar.
        QTest::newRow("last film button") << "ICON_FILM_VOLUME" << QRect(260, 5, 313 - 260, 32);
        QTest::newRow("next film button") << "ICON_FILM_PLAY" << QRect(60, 5, 40, 32);
        QTest::newRow("last photograph button") << "ICON_PHOTO_TIME" << QRect(220, 5, 271 - 220, 32);
        QTest::newRow("record button") << "ICON_LIVE_RECORDING" << QRect(20, 5, 40, 32);
        QTest::newRow("last picker button") << "ICON_MASK_SUB_TOP" << QRect(184, 18, 248 - 184, 67 - 18);
        QTest::newRow("picker pitch") << "ICON_EFFECT_SUB_BW" << QRect(64, 18, 60, 67 - 18);
        QTest::newRow("last colour button") << "ICON_FILL_COLOR_SKY" << QRect(251, 67, 290 - 251, 93 - 67);
        QTest::newRow("colour pitch") << "ICON_LINE_COLOR_RED" << QRect(185, 43, 33, 67 - 43);
        QTest::newRow("width button") << "ICON_LINE_WIDTH_4" << QRect(251, 20, 290 - 251, 43 - 20);
        QTest::newRow("none button") << "ICON_FILL_COLOR_NONE" << QRect(119, 67, 33, 93 - 67);
        QTest::newRow("side button") << "BUTTON_SIDE_OPEN" << QRect(4, 50, 36, 400);
    }

    void buttonsFitTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, cell);
        // A missing image gives a null image whose size is empty. That check must come first,
        // because a 0 x 0 size would fit any cell.
        const QSize size = SkinImage::load(SkinImage::normalPath(name)).size();
        QVERIFY(!size.isEmpty());
        QVERIFY2(size.width() <= cell.width() && size.height() <= cell.height(),
                 qPrintable(QStringLiteral("%1 is %2x%3").arg(name).arg(size.width()).arg(size.height())));
    }

    // Image names written in the program's sources: resource paths, frame
    // pieces and button names must all be in the resources.
    void namesInTheSources()
    {
        // Captures the inside of each double-quoted literal that holds no backslash or quote. A
        // literal with escapes does not match as a whole and is not checked.
        const QRegularExpression literal(QStringLiteral("\"([^\"\\\\]*)\""));
        // The names that SkinImage::normalPath turns into button image paths. The anchors require
        // the whole literal to be such a name.
        const QRegularExpression buttonName(
                QStringLiteral("^(ICON_[A-Z0-9_]+|WINDOWS_[A-Z]+|TOOL_TITLE_[A-Z]+|POPUP_[A-Z]+|MAIN_BUTTON[A-Z_]*|"
                               "BUTTON_SIDE_[A-Z]+|LogoButton)$"));
        // Any other literal that is a capitalised file name ending in .png counts as a frame piece
        // and must exist somewhere under :/icons.
        const QRegularExpression pieceName(QStringLiteral("^[A-Z][A-Za-z0-9_]*\\.png$"));
        QStringList problems;
        int checked = 0;
        // DAZUZERU_SOURCE_DIR comes from the build. Every .cpp and .h file below it, subfolders
        // included, is scanned.
        QDirIterator it(QStringLiteral(DAZUZERU_SOURCE_DIR), { QStringLiteral("*.cpp"), QStringLiteral("*.h") },
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile source(file);
            QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Text));
            QString text = QString::fromUtf8(source.readAll());
            // Comments name no image that is loaded.
            text.remove(QRegularExpression(QStringLiteral("^\\s*//.*$"), QRegularExpression::MultilineOption));
            auto matches = literal.globalMatch(text);
            while (matches.hasNext()) {
                const QString value = matches.next().captured(1);
                // Templates such as "ICON_MASK_%1" are completed at run time and cannot be checked
                // as written.
                if (value.contains(QLatin1String("%1")))
                    continue;
                bool exists = true;
                // A literal ending in / names a folder. It matches neither later pattern either,
                // so it is skipped.
                if (value.startsWith(QLatin1String(":/icons/")) && !value.endsWith(QLatin1Char('/'))) {
                    exists = !SkinImage::load(value).isNull();
                } else if (buttonName.match(value).hasMatch()) {
                    exists = QFile::exists(SkinImage::normalPath(value));
                } else if (pieceName.match(value).hasMatch()) {
                    exists = false;
                    // The literal itself is the name filter, so the piece may sit in any
                    // subfolder; a single hit is enough.
                    QDirIterator images(QStringLiteral(":/icons"), { value }, QDir::Files,
                                        QDirIterator::Subdirectories);
                    exists = images.hasNext();
                } else {
                    // A literal that fits none of the three forms is not an image name and does
                    // not count towards checked.
                    continue;
                }
                ++checked;
                if (!exists)
                    problems.append(QFileInfo(file).fileName() + QStringLiteral(": ") + value);
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // More than 10 checked names shows the scan reached the sources. A wrong source folder
        // would otherwise pass with no problems.
        QVERIFY(checked > 10);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough for QImage loading
// and resource access.
QTEST_GUILESS_MAIN(TestSkinImages)
#include "tst_skin_images.moc"

// The real main window and every tool window in one language (one language
// per process, as the program reads it once at start): texts of every
// context come from the catalogue, and no text is cut off by its widget or
// runs into another one.
//
// DAZUZERU_TEST_LANGUAGE names the language ("en" when unset). With
// DAZUZERU_SCREENSHOT_DIR set, each window checked is also saved there as a
// PNG file (make screenshots).

#include "MainWindowHarness.h"

#include "HorizontalSlider.h"
#include "ImageCanvas.h"
#include "OSDProcessor.h"
#include "Panel.h"
#include "Slider.h"
#include "SliderScale.h"
#include "ToolWindow.h"
#include "Translation.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QComboBox>
#include <QScrollBar>
#include <QKeySequence>
#include <QLabel>
#include <QSettings>
#include <QTextDocument>
#include <QTranslator>

#include <memory>

using namespace Harness;

namespace {

// Catalogue directory, fixed at build time by the DAZUZERU_CATALOGUE_DIR macro.
const QString kCatalogues = QStringLiteral(DAZUZERU_CATALOGUE_DIR);

QString language()
{
    // An unset variable and an empty one both mean English.
    const QString value = qEnvironmentVariable("DAZUZERU_TEST_LANGUAGE");
    return value.isEmpty() ? QStringLiteral("en") : value;
}

// The width a label's text takes: each line, or the laid-out rich text.
int textWidth(const QLabel *label)
{
    // Rich text is laid out in a QTextDocument with the label's font and no margin, so its ideal
    // width is the widest laid-out line. ceil rounds a fractional width up.
    if (Qt::mightBeRichText(label->text())) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        return int(std::ceil(document.idealWidth()));
    }
    // Plain text: the widest of its newline-separated lines, measured with the label's own font
    // metrics.
    int widest = 0;
    for (const QString &line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    return widest;
}

// Where a label's text is drawn, in its parent's coordinates.
QRect textRect(const QLabel *label)
{
    // The contents rectangle, moved by the label's position into its parent's coordinates.
    const QRect contents = label->contentsRect().translated(label->pos());
    const int width = textWidth(label);
    // Height is what heightForWidth reports, or the size hint less both margins when that is not
    // positive, capped at the contents height.
    const int height = std::min(contents.height(), label->heightForWidth(contents.width()) > 0
                                        ? label->heightForWidth(contents.width())
                                        : label->sizeHint().height() - 2 * label->margin());
    // Alignment sets the offset. A 60-pixel text centred in 100 pixels starts 20 pixels right of
    // contents.left(); right-aligned, it ends at contents.right().
    int x = contents.left();
    if (label->alignment() & Qt::AlignHCenter)
        x += (contents.width() - width) / 2;
    else if (label->alignment() & Qt::AlignRight)
        x = contents.right() + 1 - width;
    // Vertical placement follows the same rules with the height.
    int y = contents.top();
    if (label->alignment() & Qt::AlignVCenter)
        y += (contents.height() - height) / 2;
    else if (label->alignment() & Qt::AlignBottom)
        y = contents.bottom() + 1 - height;
    return QRect(x, y, width, height);
}

} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT

private:
    // Temporary directory given to start() and settingsFile(); the stored language is written into
    // its settings file.
    QTemporaryDir m_home;
    // The program's catalogue for the language, also used by t() for expected texts; nothing is
    // loaded for English.
    QTranslator m_catalogue;
    QTranslator m_qtCatalogue;
    // Records each error dialog's message and title in errors and errorTitles, which messageBox
    // reads; created before the window.
    std::unique_ptr<AnsweringDialogs> m_dialogs;
    // Built only after the translators are installed, so its texts are in the chosen language.
    std::unique_ptr<MainWindow> m_window;
    // Empty when DAZUZERU_SCREENSHOT_DIR is unset, which turns screenshot() into a no-op.
    QString m_screenshots;

    // The catalogue's text for a source text (the source itself in English).
    QString t(const char *context, const char *source, const char *disambiguation = nullptr) const
    {
        // An empty result means the catalogue has no entry, and always means that when nothing is
        // loaded, so the source text is expected instead.
        const QString translated = m_catalogue.translate(context, source, disambiguation);
        return translated.isEmpty() ? QString::fromUtf8(source) : translated;
    }

    MainWindow &window() { return *m_window; }

    void screenshot(QWidget *widget, const QString &name)
    {
        if (m_screenshots.isEmpty())
            return;
        // The file is named after the window or tool, for example main-window.png.
        QVERIFY(widget->grab().save(QDir(m_screenshots).filePath(name + QStringLiteral(".png"))));
    }

    // Every visible text of root fits its widget; in a tool window no
    // caption runs into another widget either.
    void checkFits(QWidget *root, bool againstSiblings)
    {
        // Polishing first applies the style's fonts and margins, which every measurement below
        // depends on.
        root->ensurePolished();
        const QList<QLabel *> labels = root->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            // isVisibleTo(root) counts labels that would show with root, even if root is itself
            // not yet on screen.
            if (!label->isVisibleTo(root) || label->text().isEmpty())
                continue;
            label->ensurePolished();
            const QString where = QStringLiteral("\"%1\" in %2").arg(label->text(), root->metaObject()->className());
            // Every window gets this width check; only tool windows get the edge and sibling
            // checks that follow.
            QVERIFY2(textWidth(label) <= label->contentsRect().width(),
                     qPrintable(where + QStringLiteral(": %1 pixels of text in a label %2 wide")
                                                .arg(textWidth(label))
                                                .arg(label->contentsRect().width())));
            if (!againstSiblings)
                continue;
            // The ink of the text, where it can be measured: the line box of a
            // tall script reaches a pixel or two below what is drawn.
            QRect text = textRect(label);
            // For a single line of plain text, the glyph bounding box replaces the line box.
            // boundingRect is relative to the baseline, hence the shift by the ascent.
            if (!Qt::mightBeRichText(label->text()) && !label->text().contains(QLatin1Char('\n'))) {
                const QFontMetrics metrics = label->fontMetrics();
                text = metrics.boundingRect(label->text()).translated(text.x(), text.y() + metrics.ascent());
            }
            // Within the window, inside its one-pixel border.
            const QRect inside = root->rect().adjusted(1, 1, -1, -1);
            // text is in the parent's coordinates; mapping its top-left corner gives its place on
            // root.
            const QRect onWindow(label->parentWidget()->mapTo(root, text.topLeft()), text.size());
            QVERIFY2(inside.contains(onWindow),
                     qPrintable(where + QStringLiteral(" (%1,%2 %3x%4) is cut off by the window's edge (%5 x %6)")
                                                .arg(onWindow.x()).arg(onWindow.y()).arg(onWindow.width())
                                                .arg(onWindow.height()).arg(root->width()).arg(root->height())));
            // Only direct children of the same parent are compared, so every geometry shares one
            // coordinate system; the label itself and hidden widgets are skipped.
            for (QWidget *other : label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (other == label || !other->isVisibleTo(root))
                    continue;
                QVERIFY2(!text.intersects(other->geometry()),
                         qPrintable(where + QStringLiteral(" (%1,%2 %3x%4) runs into %5 at %6,%7 %8x%9")
                                                    .arg(text.x()).arg(text.y()).arg(text.width()).arg(text.height())
                                                    .arg(other->metaObject()->className())
                                                    .arg(other->x()).arg(other->y()).arg(other->width()).arg(other->height())));
            }
        }
        // A button's caption must leave at least 4 pixels of the button's width unused.
        for (ImageButton *button : root->findChildren<ImageButton *>()) {
            if (button->text().isEmpty() || !button->isVisibleTo(root))
                continue;
            const int width = QFontMetrics(button->font()).horizontalAdvance(button->text());
            QVERIFY2(width <= button->width() - 4,
                     qPrintable(QStringLiteral("\"%1\": %2 pixels on a button %3 wide")
                                        .arg(button->text())
                                        .arg(width)
                                        .arg(button->width())));
        }
        for (QComboBox *box : root->findChildren<QComboBox *>()) {
            // Font names are the system's, not texts of the program.
            if (!box->isVisibleTo(root) || box->objectName() == QLatin1String("fontBox"))
                continue;
            box->ensurePolished();
            // Every item is measured, not only the current one, since any of them can become the
            // shown text.
            for (int i = 0; i < box->count(); ++i) {
                const int width = box->fontMetrics().horizontalAdvance(box->itemText(i));
                // The arrow takes the box's right end.
                QVERIFY2(width <= box->width() - 24, qPrintable(QStringLiteral("\"%1\" in a box %2 wide")
                                                                         .arg(box->itemText(i))
                                                                         .arg(box->width())));
            }
        }
    }

    // Every control a screen reader reaches has a name (in this language)
    // and says whether it can be and is checked.
    void checkNamed(QWidget *root)
    {
        // Buttons, sliders other than scroll bars, the program's HorizontalSliders and its
        // ImageCanvases are gathered into one list.
        QList<QWidget *> controls;
        for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
            controls.append(button);
        // Qt's own scroll bars (in text and list views) are Qt's business.
        for (QAbstractSlider *slider : root->findChildren<QAbstractSlider *>())
            if (!qobject_cast<QScrollBar *>(slider))
                controls.append(slider);
        for (HorizontalSlider *slider : root->findChildren<HorizontalSlider *>())
            controls.append(slider);
        for (ImageCanvas *canvas : root->findChildren<ImageCanvas *>())
            controls.append(canvas);
        for (QWidget *control : std::as_const(controls)) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible);
            // trimmed() makes a name of only spaces count as missing.
            QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(QStringLiteral("%1 \"%2\" has no name")
                                        .arg(control->metaObject()->className(), control->objectName())));
            // For buttons, the accessible checkable and checked states must equal the widget's
            // own.
            if (auto *button = qobject_cast<QAbstractButton *>(control)) {
                QCOMPARE(bool(accessible->state().checkable), button->isCheckable());
                QCOMPARE(bool(accessible->state().checked), button->isChecked());
            }
        }
    }

    // Clicks or holds the named button and returns the main window's toolWindow() afterwards.
    // Returns null if the button is missing or the hold fails.
    ToolWindow *openedBy(const char *buttonName, bool byHold)
    {
        ImageButton *opener = button(&window(), buttonName);
        if (!opener)
            return nullptr;
        if (byHold) {
            if (!hold(opener))
                return nullptr;
        } else {
            click(opener);
        }
        return window().toolWindow();
    }

    // The slideshow interval's scale: each number under its tick, whatever
    // the language's font, and the unit from the catalogue within the scale.
    void checkScale()
    {
        auto *scale = find<SliderScale>(&window(), "intervalLabel");
        auto *slider = find<Slider>(&window(), "intervalSlider");
        QVERIFY(scale && slider && scale->isVisible());
        // The disambiguation picks the scale's unit entry of the catalogue.
        QCOMPARE(scale->unit(), t("MainWindow", "sec.", "the unit of the slideshow interval's scale"));
        // The unit must end before the scale's right edge.
        QVERIFY2(scale->unitRect().right() < scale->width(),
                 qPrintable(QStringLiteral("the unit ends at %1 of %2").arg(scale->unitRect().right()).arg(scale->width())));
        // The ink: what the scale adds to the window behind it.
        const QImage with = window().grab(scale->geometry()).toImage();
        // Grabbing the same rectangle with the scale hidden gives the background. Pixels that
        // differ are what the scale draws, so its own background never counts as ink.
        scale->hide();
        const QImage without = window().grab(scale->geometry()).toImage();
        scale->show();
        QList<QPair<int, int>> runs; // columns with ink, as first and last
        for (int x = 0; x < with.width(); ++x) {
            bool ink = false;
            // A column has ink if any pixel in it differs.
            for (int y = 0; y < with.height() && !ink; ++y)
                ink = with.pixel(x, y) != without.pixel(x, y);
            if (!ink)
                continue;
            // Ink columns at most 3 apart join one run, so a number's digits merge into one mark.
            // Ink at 5, 6 and 9 makes one run 5..9; ink at 14 starts another.
            if (!runs.isEmpty() && x - runs.last().second <= 3)
                runs.last().second = x;
            else
                runs.append({ x, x });
        }
        // Needs more runs than the six marks compared below; the count is printed on failure.
        QVERIFY2(runs.size() > 6, qPrintable(QString::number(runs.size())));
        for (int i = 0; i < 6; ++i) {
            // Tick i's x is the handle centre for position i, mapped into the window and measured
            // from the scale's left edge, the grabbed image's origin.
            const int tick = slider->mapTo(&window(), QPoint(slider->handleCentre(i), 0)).x() - scale->x();
            // Midpoint of run i: a run from 40 to 50 centres on 45, which must lie within 2 pixels
            // of the tick.
            const int centre = (runs.at(i).first + runs.at(i).second) / 2;
            QVERIFY2(qAbs(centre - tick) <= 2, qPrintable(QStringLiteral("mark %1 drawn at %2, its tick at %3")
                                                                  .arg(scale->marks().at(i)).arg(centre).arg(tick)));
        }
    }

    // Exact match against the text of any descendant label, visible or not.
    bool hasLabel(QWidget *root, const QString &text) const
    {
        for (QLabel *label : root->findChildren<QLabel *>())
            if (label->text() == text)
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        start(m_home);
        // The language the program finds stored, as a user would have chosen it.
        QSettings(settingsFile(m_home), QSettings::IniFormat).setValue(QStringLiteral("language"), language());
        // The program must read back the language just stored.
        QCOMPARE(Config::instance()->language(), language());
        // English needs no catalogue, because t() falls back to the source texts.
        if (language() != QLatin1String("en")) {
            QVERIFY(Translation::loadCatalogue(m_catalogue, language(), kCatalogues));
            QVERIFY(Translation::loadQtCatalogue(m_qtCatalogue, language()));
            // Installed before the main window is built, so every text it sets up is translated.
            QCoreApplication::installTranslator(&m_catalogue);
            QCoreApplication::installTranslator(&m_qtCatalogue);
            // The catalogue really is another language.
            QVERIFY(t("MainWindow", "Settings") != QLatin1String("Settings"));
        }
        m_screenshots = qEnvironmentVariable("DAZUZERU_SCREENSHOT_DIR");
        if (!m_screenshots.isEmpty())
            QVERIFY(QDir().mkpath(m_screenshots));
        // No snapshot folder, so the snapshot click in messageBox raises the folder error.
        Config::instance()->setSnapshotPath(QString());
        m_dialogs = std::make_unique<AnsweringDialogs>();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        // Waits for exposure, because later checks grab the window's pixels.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        // Released in reverse order of creation: the window, then the dialogs.
        m_window.reset();
        m_dialogs.reset();
    }

    // Mode buttons, tool tips and group titles of the side panel.
    void mainWindowTexts()
    {
        QCOMPARE(button(&window(), "liveButton")->text(), t("MainWindow", "Live"));
        QCOMPARE(button(&window(), "whiteboardButton")->text(), t("MainWindow", "Whiteboard"));
        QCOMPARE(button(&window(), "lineButton")->toolTip(), t("MainWindow", "Line"));
        // With its key, named in the language (Ctrl is Strg in German).
        QCOMPARE(button(&window(), "snapshotButton")->toolTip(),
                 t("MainWindow", "Take snapshot") + QStringLiteral(" (")
                         + QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText) + QLatin1Char(')'));
        QCOMPARE(button(&window(), "snapshotButton")->accessibleName(), t("MainWindow", "Take snapshot"));
        QStringList titles;
        // Only the panel's captioned buttons are collected, in the order findChildren returns
        // them.
        for (ImageButton *title : window().findChild<Panel *>()->findChildren<ImageButton *>())
            if (!title->text().isEmpty())
                titles.append(title->text());
        const QString mask = t("MainWindow", "Mask", "the side panel's group title");
        // Mask is looked up with its disambiguation, as the side panel's group title.
        QCOMPARE(titles, (QStringList{ t("MainWindow", "Annotate"), mask, t("MainWindow", "Adjust"),
                                       t("MainWindow", "Record") }));
        // The on-screen display's zoom notice below magnification 1.
        QCOMPARE(OSDProcessor::zoomLabel(0.5), t("OSDProcessor", "Best fit"));
    }

    void mainWindowControlsAreNamed()
    {
        checkNamed(&window());
        QAccessibleInterface *line = QAccessible::queryAccessibleInterface(button(&window(), "lineButton"));
        QCOMPARE(line->text(QAccessible::Name), t("MainWindow", "Line"));
        QAccessibleInterface *play = QAccessible::queryAccessibleInterface(button(&window(), "filmPlayButton"));
        QCOMPARE(play->text(QAccessible::Name), t("MainWindow", "Play"));
        QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(find<ImageCanvas>(&window(), "whiteboardCanvas"));
        QCOMPARE(canvas->text(QAccessible::Name), t("MainWindow", "Whiteboard page"));
    }

    void mainWindowFits()
    {
        checkFits(&window(), false);
        screenshot(&window(), QStringLiteral("main-window"));
        // At its minimum size too, where the mode buttons stand closest.
        const QSize size = window().size();
        // Processing events lets the layout apply the minimum size before measuring.
        window().resize(window().minimumSize());
        QCoreApplication::processEvents();
        checkFits(&window(), false);
        const char *const modes[] = { "liveButton", "filmButton", "photoButton", "whiteboardButton" };
        // Each mode button is compared with the next one in the list; neighbours must not overlap.
        for (size_t i = 0; i + 1 < std::size(modes); ++i)
            QVERIFY(!button(&window(), modes[i])->geometry().intersects(button(&window(), modes[i + 1])->geometry()));
        // Restores the earlier size for the checks that follow.
        window().resize(size);
        // The photograph bar's interval scale, shown with its button.
        click(button(&window(), "photoButton"));
        click(button(&window(), "intervalButton"));
        checkFits(&window(), false);
        checkScale();
        screenshot(&window(), QStringLiteral("main-window-photographs"));
        // Returns to live mode after the photograph bar checks.
        click(button(&window(), "liveButton"));
    }

    void messageBox()
    {
        // Counting from the current total makes the check independent of errors earlier tests
        // caused.
        const int before = int(m_dialogs->errors.size());
        click(button(&window(), "snapshotButton"));
        // Exactly one error must be added by the click.
        QCOMPARE(m_dialogs->errors.size(), before + 1);
        QCOMPARE(m_dialogs->errors.last(), t("MainWindow", "Please select a folder first."));
        QCOMPARE(m_dialogs->errorTitles.last(), t("MainWindow", "Error"));
    }

    // Every tool window: its title from the catalogue, everything fitting.
    void toolWindows_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("byHold");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("title");
        // Each row gives the mode to switch to, the opening button, hold or click, and the
        // translation context and source of the tool's title.
        QTest::newRow("line") << "liveButton" << "lineButton" << true << "QObject" << "Line";
        QTest::newRow("rectangle") << "liveButton" << "rectangleButton" << true << "QObject" << "Rectangle";
        QTest::newRow("freehand") << "liveButton" << "freehandButton" << true << "QObject" << "Freehand";
        QTest::newRow("eraser") << "liveButton" << "eraseButton" << true << "QObject" << "Eraser";
        QTest::newRow("text") << "liveButton" << "textButton" << true << "TextToolWindow" << "Text";
        QTest::newRow("mask") << "liveButton" << "maskButton" << true << "MaskToolWindow" << "Effect";
        QTest::newRow("effect") << "liveButton" << "effectButton" << true << "EffectToolWindow" << "Color Effect";
        // The fill button is reached in whiteboard mode, so this row switches there first.
        QTest::newRow("fill background") << "whiteboardButton" << "fillButton" << true << "MainWindow"
                                         << "Background Color";
        // Settings and About open with a plain click; the other tools open with a hold.
        QTest::newRow("settings") << "liveButton" << "settingsButton" << false << "SettingsToolWindow" << "Setting";
        QTest::newRow("about") << "liveButton" << "logoButton" << false << "AboutToolWindow" << "About";
    }

    void toolWindows()
    {
        QFETCH(QString, mode);
        QFETCH(QString, opener);
        QFETCH(bool, byHold);
        QFETCH(QString, context);
        QFETCH(QString, title);
        // The mode is switched before opening, because each row's opener belongs to that mode's
        // controls.
        click(button(&window(), mode.toLatin1().constData()));
        ToolWindow *tool = openedBy(opener.toLatin1().constData(), byHold);
        QVERIFY(tool);
        QVERIFY(QTest::qWaitForWindowExposed(tool));
        // The window must show its title as a label translated in the row's context.
        const QString expected = t(context.toLatin1().constData(), title.toLatin1().constData());
        QVERIFY2(hasLabel(tool, expected), qPrintable(expected));
        if (opener == QLatin1String("settingsButton")) {
            QVERIFY(hasLabel(tool, t("SettingsToolWindow", "Resolution")));
            // The recording size's row and the recording folder's row are
            // worded apart wherever a translation can.
            const QString size = t("SettingsToolWindow", "Recording");
            // Same source as the row above, told apart by its disambiguation; English reads the
            // same for both, so they are compared only in other languages.
            const QString folder = t("SettingsToolWindow", "Recording", "settings: the folder recordings are saved in");
            QVERIFY(hasLabel(tool, size));
            QVERIFY(hasLabel(tool, folder));
            if (language() != QLatin1String("en"))
                QVERIFY2(size != folder, qPrintable(size));
            QVERIFY(hasLabel(tool, t("SettingsToolWindow", "Capture")));
        }
        if (opener == QLatin1String("logoButton")) {
            // Each link reads as one sentence with its caption, in the
            // language's own order and spacing.
            const QString website = t("AboutToolWindow", "Website : %1").arg(t("AboutToolWindow", "www.example.com"));
            const QString email = t("AboutToolWindow", "Email : %1").arg(t("AboutToolWindow", "support@example.com"));
            QStringList shown;
            for (QLabel *label : tool->findChildren<QLabel *>()) {
                QTextDocument document;
                document.setHtml(label->text());
                // Rich text labels are reduced to plain text, so a link's caption and address read
                // as one string.
                shown.append(label->textFormat() == Qt::RichText ? document.toRawText() : label->text());
            }
            QVERIFY2(shown.contains(website), qPrintable(shown.join(QLatin1String(" | "))));
            QVERIFY2(shown.contains(email), qPrintable(shown.join(QLatin1String(" | "))));
        }
        if (opener == QLatin1String("settingsButton")) {
            // Interval labels are whole texts of the catalogue.
            auto *interval = find<QComboBox>(tool, "intervalBox");
            // Items 0, 8 and 16 must read one second, one minute and one hour, each filled into
            // the catalogue's own pattern.
            QCOMPARE(interval->itemText(0), t("SettingsToolWindow", "%1 sec").arg(1));
            QCOMPARE(interval->itemText(8), t("SettingsToolWindow", "%1 min").arg(1));
            QCOMPARE(interval->itemText(16), t("SettingsToolWindow", "%1 hr").arg(1));
        }
        if (opener == QLatin1String("lineButton")) {
            // The line tool also shows its width and colour captions from the main window's
            // context.
            QVERIFY(hasLabel(tool, t("MainWindow", "Line Width")));
            QVERIFY(hasLabel(tool, t("MainWindow", "Line Color")));
        }
        // Tool windows also get the edge and sibling checks.
        checkFits(tool, true);
        checkNamed(tool);
        // The data tag names the file, with spaces turned to hyphens, so "fill background" saves
        // as tool-fill-background.png.
        screenshot(tool, QStringLiteral("tool-") + QString(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        tool->close();
        // Processing events completes the close before the next row opens its tool window.
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"

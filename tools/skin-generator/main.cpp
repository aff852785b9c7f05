// Draws every image of the interface skin and writes them under
// resources/icons, or renders a contact sheet of the images there.
//
//   skin-generator ICONS_DIR                 write the whole image set
//   skin-generator --sheet SHEET.png ICONS_DIR   render the contact sheet
#include "Glyphs.h"
#include "Painting.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QTextStream>

#include <cstdio>

using namespace Skin;

namespace {

// The output root. main() sets it once before any image is saved, and every folder passed to
// save() is relative to it.
QDir s_out;
// Counts the files written over both scale passes; main() prints it at the end.
int s_written = 0;

void save(const QImage &image, const QString &folder, const QString &name)
{
    s_out.mkpath(folder);
    const QString suffix = scale() == 1 ? QStringLiteral(".png") : QStringLiteral("@%1x.png").arg(scale());
    const QString path = s_out.filePath(folder + QLatin1Char('/') + name + suffix);
    if (!image.convertToFormat(QImage::Format_ARGB32).save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    ++s_written;
}

using Render = std::function<QImage(State)>;

// The three images of a button name; withClick false leaves the pressed image
// to fall back to the normal one.
void button(const QString &name, const Render &render, bool withClick = true)
{
    // Each state is rendered separately and filed in a folder named after the state, under the
    // same file name.
    save(render(State::Normal), QStringLiteral("Normal"), name);
    save(render(State::Over), QStringLiteral("Over"), name);
    if (withClick)
        save(render(State::Click), QStringLiteral("Click"), name);
}

// Returns a renderer that captures its arguments by value, so it can be stored and called once per
// state after this function returns. The plate radius is 6 for plates 36 or more tall and 5
// otherwise. The glyph box is centred: a 60 x 40 plate with glyph size 26 puts it at (17, 7).
Render glyphButton(int w, int h, qreal glyphSize, const QString &glyphName, const QColor &pressed = Colors::accent)
{
    return [=](State state) {
        QImage image = blank(w, h);
        QPainter p(&image);
        drawPlate(p, QRectF(0, 0, w, h), h >= 36 ? 6 : 5, state, pressed);
        const QRectF box((w - glyphSize) / 2, (h - glyphSize) / 2, glyphSize, glyphSize);
        // A pressed record button is a red plate: its dot turns white.
        const bool recordOn = state == State::Click && glyphName == QLatin1String("RECORD");
        drawGlyph(p, box, inkFor(state), glyph(recordOn ? QStringLiteral("RECORD_ON") : glyphName));
        return image;
    };
}

// Places the preview by its skin size, so a preview made at scale 2 lands where the scale-1 one
// does: 44 x 28 on a 60 x 40 plate starts at (8, 6). The image is clipped to a rounded rectangle
// of radius 3. Clipping is then switched off so the frame can be drawn half a pixel outside the
// clip, in accentLight when pressed.
Render previewButton(int w, int h, const QImage &preview)
{
    return [=](State state) {
        QImage image = blank(w, h);
        QPainter p(&image);
        drawPlate(p, QRectF(0, 0, w, h), 6, state);
        p.setRenderHint(QPainter::Antialiasing);
        const QSize size = skinSize(preview);
        const QRectF inset((w - size.width()) / 2.0, (h - size.height()) / 2.0, size.width(), size.height());
        QPainterPath clip;
        clip.addRoundedRect(inset, 3, 3);
        p.setClipPath(clip);
        p.drawImage(inset.topLeft(), preview);
        p.setClipping(false);
        p.setPen(QPen(state == State::Click ? Colors::accentLight : QColor(255, 255, 255, 60), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(inset.adjusted(-0.5, -0.5, 0.5, 0.5), 3, 3);
        return image;
    };
}

// A bare plate of w x h with the given corner radius, with no glyph or picture on it.
Render textPlate(int w, int h, qreal radius)
{
    return [=](State state) {
        QImage image = blank(w, h);
        QPainter p(&image);
        drawPlate(p, QRectF(0, 0, w, h), radius, state);
        return image;
    };
}

// A 17 x 18 title-bar button with nothing behind the glyph in the Normal state. On hover, a button
// whose pressed colour is record gets a red square and the others get hoverTop. Pressing shows
// pressed.darker(130).
Render windowButton(const QString &glyphName, const QColor &pressed)
{
    return [=](State state) {
        QImage image = blank(17, 18);
        QPainter p(&image);
        if (state != State::Normal) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(state == State::Over ? (pressed == Colors::record ? Colors::record : Colors::hoverTop)
                                            : pressed.darker(130));
            p.drawRoundedRect(QRectF(0, 0, 17, 18), 3, 3);
        }
        drawGlyph(p, QRectF(1.5, 2, 14, 14), state == State::Normal ? Colors::ink : Colors::inkBright,
                  glyph(glyphName));
        return image;
    };
}

// An effect of 0 or more selects withEffect and ignores mask; a negative effect applies the mask
// instead. The mosaic block is max(3, w / 10) skin pixels times the scale, because withEffect
// counts device pixels. So w 44 gives 4 pixels at scale 1 and 8 at scale 2, which look the same,
// and w 28 gives max(3, 2) = 3.
QImage scaledPreview(int effect, int mask, int w, int h)
{
    QImage scene = previewScene(w, h);
    if (effect >= 0)
        return withEffect(scene, effect, std::max(3, w / 10) * scale());
    return withMask(scene, mask);
}

// The index is the effect number passed to withEffect, so this order must match its cases.
const QStringList kEffectKeys = { QStringLiteral("COLOR"), QStringLiteral("BW"), QStringLiteral("NEGATIVE"),
                                  QStringLiteral("MOSAIC") };
// Index i names mask i + 1, because mask 0 applies no mask.
const QStringList kMaskKeys = { QStringLiteral("CIRCLE"), QStringLiteral("RECTANGLE"), QStringLiteral("LEFT"),
                                QStringLiteral("TOP") };

void sidePanelButtons()
{
    // Each pair is the file name and the glyph drawn on it. All of them share the 60 x 40 plate
    // with a 26-unit glyph box.
    const QList<std::pair<const char *, const char *>> tools = {
        { "ICON_LINE", "LINE" },
        { "ICON_RETANGLE", "RECTANGLE" },
        { "ICON_FREEHAND", "FREEHAND" },
        { "ICON_CIRCLE", "CIRCLE" },
        { "ICON_ARROW", "ARROW" },
        { "ICON_TRIANGLE", "TRIANGLE" },
        { "ICON_ERASE", "ERASE" },
        { "ICON_TEXT", "TEXT" },
        { "ICON_ERASE_ALL", "ERASE_ALL" },
        { "ICON_COPY", "COPY" },
        { "ICON_HAND", "HAND" },
        { "ICON_FILL", "FILL" },
        { "ICON_ZOOM_OUT", "ZOOM_OUT" },
        { "ICON_ZOOM_IN", "ZOOM_IN" },
        { "ICON_ZOOM_RESET", "ZOOM_RESET" },
        { "ICON_AUTOFOCUS", "AUTOFOCUS" },
        { "ICON_BRIGHTNESS_REDUCE", "BRIGHTNESS_REDUCE" },
        { "ICON_BRIGHTNESS_INCREASE", "BRIGHTNESS_INCREASE" },
        { "ICON_ROTATE", "ROTATE" },
        { "ICON_FREEZE", "FREEZE" },
        { "ICON_CAPTURE", "CAMERA" },
        { "ICON_SETTING", "SETTING" },
        { "ICON_PRINT", "PRINT" },
    };
    for (const auto &[name, glyphName] : tools)
        button(QLatin1String(name), glyphButton(60, 40, 26, QLatin1String(glyphName)));
    // Its pressed colour is Colors::record, so its Click image is a red plate, on which
    // glyphButton swaps in RECORD_ON.
    button(QStringLiteral("ICON_RECORDING"), glyphButton(60, 40, 26, QStringLiteral("RECORD"), Colors::record));

    // Each effect gets a main button and a larger picker button, each with its own preview
    // rendered at that button's size rather than scaled from the other.
    for (int i = 0; i < kEffectKeys.size(); ++i) {
        button(QStringLiteral("ICON_EFFECT_") + kEffectKeys[i], previewButton(60, 40, scaledPreview(i, 0, 44, 28)));
        button(QStringLiteral("ICON_EFFECT_SUB_") + kEffectKeys[i],
               previewButton(56, 44, scaledPreview(i, 0, 46, 34)));
    }
    // The mirror picker's two toggles.
    button(QStringLiteral("ICON_MIRROR_SUB"), glyphButton(56, 44, 28, QStringLiteral("MIRROR")));
    button(QStringLiteral("ICON_FLIP_SUB"), glyphButton(56, 44, 28, QStringLiteral("FLIP")));
    // i + 1 skips mask 0, and effect -1 makes scaledPreview use withMask.
    for (int i = 0; i < kMaskKeys.size(); ++i) {
        button(QStringLiteral("ICON_MASK_") + kMaskKeys[i], previewButton(60, 40, scaledPreview(-1, i + 1, 44, 28)));
        button(QStringLiteral("ICON_MASK_SUB_") + kMaskKeys[i],
               previewButton(56, 44, scaledPreview(-1, i + 1, 46, 34)));
    }
}

void barButtons()
{
    const QList<std::pair<const char *, const char *>> bars = {
        { "ICON_FILM_OPEN", "FILM_OPEN" },       { "ICON_FILM_PLAY", "PLAY" },
        { "ICON_FILM_PAUSE", "PAUSE" },          { "ICON_FILM_STOP", "STOP" },
        { "ICON_FILM_BACKWARD", "FAST_BACKWARD" }, { "ICON_FILM_FORWARD", "FAST_FORWARD" },
        { "ICON_FILM_VOLUME", "VOLUME" },        { "ICON_PHOTO_OPEN", "PHOTO_OPEN" },
        { "ICON_PHOTO_BACKWARD", "PREVIOUS" },   { "ICON_PHOTO_SLIDE", "SLIDESHOW" },
        { "ICON_PHOTO_FORWARD", "NEXT" },        { "ICON_PHOTO_THUMBNIL", "THUMBNAILS" },
        { "ICON_PHOTO_TIME", "CLOCK" },
    };
    // Bar buttons use a 34 x 28 plate with a 20-unit glyph box, so their plate radius is 5.
    for (const auto &[name, glyphName] : bars)
        button(QLatin1String(name), glyphButton(34, 28, 20, QLatin1String(glyphName)));
    // A slightly larger glyph box (22) than the other bar buttons, with the same red pressed plate
    // as ICON_RECORDING.
    button(QStringLiteral("ICON_LIVE_RECORDING"), glyphButton(34, 28, 22, QStringLiteral("RECORD"), Colors::record));
}

// Line and text colours show a stroke, fill colours a filled square; "NONE"
// is a crossed-out swatch.
void styleButtons()
{
    // Each colour gets a fill-colour button, and all but WHITE also get a line-colour button.
    const QList<std::pair<QString, QColor>> colors = {
        { QStringLiteral("BLACK"), QColor(0, 0, 0) },     { QStringLiteral("RED"), QColor(255, 0, 0) },
        { QStringLiteral("YELLOW"), QColor(255, 255, 0) }, { QStringLiteral("SKY"), QColor(0, 0, 255) },
        { QStringLiteral("WHITE"), QColor(255, 255, 255) },
    };
    const QColor outline(0x9a, 0xa6, 0xb8);
    for (const auto &[key, color] : colors) {
        const QColor c = color;
        if (key != QLatin1String("WHITE")) {
            button(QStringLiteral("ICON_LINE_COLOR_") + key, [c, outline](State state) {
                QImage image = blank(30, 20);
                QPainter p(&image);
                drawPlate(p, QRectF(0, 0, 30, 20), 4, state);
                p.setRenderHint(QPainter::Antialiasing);
                // The 7.5-wide outline stroke goes down first and the 5.5-wide colour stroke on
                // top, leaving a 1-unit rim on each side, so even black or white strokes are set
                // off from the plate.
                QPen border(outline, 7.5, Qt::SolidLine, Qt::RoundCap);
                p.setPen(border);
                p.drawLine(QPointF(8, 10), QPointF(22, 10));
                p.setPen(QPen(c, 5.5, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(8, 10), QPointF(22, 10));
                return image;
            });
        }
        button(QStringLiteral("ICON_FILL_COLOR_") + key, [c, outline](State state) {
            QImage image = blank(30, 20);
            QPainter p(&image);
            drawPlate(p, QRectF(0, 0, 30, 20), 4, state);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(outline, 1));
            p.setBrush(c);
            // The swatch is drawn at half-pixel coordinates so its 1-pixel outline falls on whole
            // pixels.
            p.drawRoundedRect(QRectF(8.5, 3.5, 13, 13), 2, 2);
            return image;
        });
    }
    button(QStringLiteral("ICON_FILL_COLOR_NONE"), [outline](State state) {
        QImage image = blank(30, 20);
        QPainter p(&image);
        drawPlate(p, QRectF(0, 0, 30, 20), 4, state);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(outline, 1));
        p.setBrush(QColor(0xf4, 0xf6, 0xfa));
        const QRectF swatch(8.5, 3.5, 13, 13);
        p.drawRoundedRect(swatch, 2, 2);
        p.setPen(QPen(Colors::record, 2, Qt::SolidLine, Qt::RoundCap));
        // The cross runs from 1.5 inside the swatch's bottom-left corner to 1.5 inside its
        // top-right corner.
        p.drawLine(swatch.bottomLeft() + QPointF(1.5, -1.5), swatch.topRight() + QPointF(-1.5, 1.5));
        return image;
    });
    // Four widths for the files numbered 1 to 4: ICON_LINE_WIDTH_1 draws width 2 and
    // ICON_LINE_WIDTH_4 draws 6.5. Unlike the colour buttons, the stroke takes the state's ink.
    const qreal widths[] = { 2, 3.5, 5, 6.5 };
    for (int i = 0; i < 4; ++i) {
        const qreal width = widths[i];
        button(QStringLiteral("ICON_LINE_WIDTH_%1").arg(i + 1), [width](State state) {
            QImage image = blank(30, 20);
            QPainter p(&image);
            drawPlate(p, QRectF(0, 0, 30, 20), 4, state);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(inkFor(state), width, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(7, 10), QPointF(23, 10));
            return image;
        });
    }
}

void chromeButtons()
{
    // Three text plates of fixed sizes, all with corner radius 4.
    button(QStringLiteral("MAIN_BUTTON"), textPlate(105, 18, 4));
    button(QStringLiteral("MAIN_BUTTON_LONG"), textPlate(118, 18, 4));
    button(QStringLiteral("POPUP_BUTTON"), textPlate(78, 20, 4));
    button(QStringLiteral("WINDOWS_MIN"), windowButton(QStringLiteral("MINIMIZE"), Colors::accent));
    button(QStringLiteral("WINDOWS_MAX"), windowButton(QStringLiteral("MAXIMIZE"), Colors::accent));
    // CLOSE passes Colors::record, which windowButton takes as the sign to show a red hover
    // square.
    button(QStringLiteral("WINDOWS_CLOSE"), windowButton(QStringLiteral("CLOSE"), Colors::record));
    // A 12 x 12 close cross. Nothing is drawn behind it in the Normal state, a red disc when
    // hovered and a darker red one when pressed. The glyph stays dim until hovered or pressed.
    button(QStringLiteral("POPUP_CLOSE"), [](State state) {
        QImage image = blank(12, 12);
        QPainter p(&image);
        if (state != State::Normal) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(state == State::Over ? Colors::record : Colors::recordDark);
            p.drawEllipse(QRectF(0, 0, 12, 12));
        }
        drawGlyph(p, QRectF(0.5, 0.5, 11, 11), state == State::Normal ? Colors::dim : Colors::inkBright,
                  glyph(QStringLiteral("CLOSE")));
        return image;
    });
    // Group titles: the text is drawn by the button; the chevron tells open from closed.
    for (const auto &[name, chevron] : { std::pair{ "TOOL_TITLE_OPEN", "CHEVRON_DOWN" },
                                         std::pair{ "TOOL_TITLE_CLOSE", "CHEVRON_RIGHT" } }) {
        const QString chevronName = QLatin1String(chevron);
        // The title is 120 x 20, with an accent tab at the left and the chevron in a 12-unit box
        // at x 103. Only Over changes its colours, so a Click image would look like the Normal
        // one; the trailing false leaves it out.
        button(QLatin1String(name), [chevronName](State state) {
            QImage image = blank(120, 20);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient fill(0, 0, 0, 20);
            fill.setColorAt(0, state == State::Over ? Colors::hoverTop : QColor(0x2a, 0x31, 0x3b));
            fill.setColorAt(1, state == State::Over ? Colors::hoverBottom : QColor(0x22, 0x27, 0x2f));
            p.setPen(QPen(state == State::Over ? Colors::hoverBorder : Colors::plateBorder, 1));
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(0.5, 0.5, 119, 19), 3, 3);
            p.setPen(Qt::NoPen);
            p.setBrush(Colors::accent);
            p.drawRoundedRect(QRectF(3, 4, 3, 12), 1.5, 1.5);
            drawGlyph(p, QRectF(103, 4, 12, 12), state == State::Over ? Colors::inkBright : Colors::dim,
                      glyph(chevronName));
            return image;
        }, false);
    }
    // Tall, narrow 28 x 72 plates, which get radius 6 because they are at least 36 tall.
    button(QStringLiteral("BUTTON_SIDE_OPEN"), glyphButton(28, 72, 20, QStringLiteral("DOUBLE_RIGHT")));
    button(QStringLiteral("BUTTON_SIDE_CLOSE"), glyphButton(28, 72, 20, QStringLiteral("DOUBLE_LEFT")));
    // No Click file is written. The Over image adds a faint white wash and brighter ink for the
    // glyph and the first line of text.
    button(QStringLiteral("LogoButton"), [](State state) {
        QImage image = blank(112, 36);
        QPainter p(&image);
        if (state == State::Over) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 18));
            p.drawRoundedRect(QRectF(0, 0, 112, 36), 6, 6);
        }
        drawGlyph(p, QRectF(3, 4, 28, 28), state == State::Normal ? Colors::ink : Colors::inkBright,
                  glyph(QStringLiteral("DOCUMENT_CAMERA")));
        // Two lines of text to the right of the 28-unit glyph, starting at x 36: a bold 13-pixel
        // line on baseline 16, and a 12-pixel line in accentLight on baseline 30.
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont bold(QStringLiteral("Liberation Sans"));
        bold.setPixelSize(13);
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(state == State::Normal ? Colors::ink : Colors::inkBright);
        p.drawText(QPointF(36, 16), QStringLiteral("Dazuzeru"));
        QFont regular(QStringLiteral("Liberation Sans"));
        regular.setPixelSize(12);
        p.setFont(regular);
        p.setPen(Colors::accentLight);
        p.drawText(QPointF(36, 30), QStringLiteral("Vovuva"));
        return image;
    }, false);
}

// A pop-up background: a rounded dark card whose top band is where the
// window is dragged and its title is written.
QImage popup(int w, int h, int band = 18)
{
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-pixel border stays on whole pixels inside the image. The
    // fill's alpha of 245 lets a trace of what lies behind show through.
    const QRectF card(0.5, 0.5, w - 1, h - 1);
    p.setPen(QPen(Colors::plateBorder, 1));
    p.setBrush(QColor(0x1c, 0x20, 0x27, 245));
    p.drawRoundedRect(card, 6, 6);
    QPainterPath top;
    top.addRoundedRect(card, 6, 6);
    QPainterPath bandArea;
    bandArea.addRect(QRectF(0, 0, w, band));
    QLinearGradient fill(0, 0, 0, band);
    fill.setColorAt(0, QColor(0x2e, 0x35, 0x40));
    fill.setColorAt(1, QColor(0x25, 0x2b, 0x34));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // Intersecting the card's rounded outline with the band rectangle keeps the band's top corners
    // rounded like the card's.
    p.drawPath(top.intersected(bandArea));
    p.setPen(QPen(Colors::accent, 1));
    // The line sits at band + 0.5, so the 1-pixel pen fills exactly the row just under the band.
    p.drawLine(QPointF(1, band + 0.5), QPointF(w - 1, band + 0.5));
    return image;
}

QImage capsule(int w, int h)
{
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, QColor(0x26, 0x2c, 0x35));
    fill.setColorAt(1, QColor(0x1c, 0x20, 0x27));
    p.setPen(QPen(Colors::plateBorder, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 8, 8);
    return image;
}

QImage pill(int w, int h, const QColor &color)
{
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Radius h / 2 makes both ends half circles: a 22 x 6 pill has radius 3.
    p.drawRoundedRect(QRectF(0, 0, w, h), h / 2.0, h / 2.0);
    return image;
}

QImage startUpPicture()
{
    // A fixed 800 x 600 image made without canvas(), so it has no device pixel ratio and does not
    // follow the scale; backgrounds() saves it only in the scale-1 pass. The radial gradient
    // covers every pixel, so the uncleared image never shows.
    QImage image(800, 600, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(400, 260), 520);
    glow.setColorAt(0, QColor(0x24, 0x2b, 0x36));
    glow.setColorAt(1, QColor(0x0e, 0x10, 0x14));
    p.fillRect(image.rect(), glow);
    // a sheet of paper lit by the camera
    QPainterPath light;
    light.moveTo(360, 205);
    light.lineTo(250, 395);
    light.lineTo(560, 395);
    light.lineTo(430, 205);
    light.closeSubpath();
    QLinearGradient beam(0, 205, 0, 395);
    beam.setColorAt(0, QColor(0x2f, 0x9b, 0xe6, 90));
    beam.setColorAt(1, QColor(0x2f, 0x9b, 0xe6, 20));
    // A translucent trapezoid from the camera head down to the sheet, fading from alpha 90 to 20.
    p.fillPath(light, beam);
    QPolygonF sheet;
    sheet << QPointF(250, 400) << QPointF(560, 400) << QPointF(520, 350) << QPointF(285, 350);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xf6, 0xfa));
    p.drawPolygon(sheet);
    p.setPen(QPen(QColor(0xb0, 0xb8, 0xc6), 3, Qt::SolidLine, Qt::RoundCap));
    // Three lines of writing on the sheet, 12 apart, each 8 pixels longer at both ends than the
    // one above, following the sheet's widening towards its front edge.
    for (int i = 0; i < 3; ++i) {
        const qreal y = 362 + i * 12;
        p.drawLine(QPointF(305 - i * 8, y), QPointF(470 + i * 8, y));
    }
    // the arm and the camera head
    p.setPen(QPen(QColor(0x9a, 0xa6, 0xb8), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath arm;
    arm.moveTo(600, 405);
    arm.lineTo(600, 200);
    arm.lineTo(450, 150);
    p.drawPath(arm);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9a, 0xa6, 0xb8));
    p.drawRoundedRect(QRectF(560, 395, 80, 18), 6, 6);
    p.setBrush(Colors::accent);
    // The head spans x 320 to 460 and is centred on x 390. The lens at (390, 205) straddles its
    // bottom edge at y 200.
    p.drawRoundedRect(QRectF(320, 150, 140, 50), 14, 14);
    p.setBrush(QColor(0x0e, 0x10, 0x14));
    p.drawEllipse(QPointF(390, 205), 20, 20);
    p.setBrush(Colors::accentLight);
    p.drawEllipse(QPointF(390, 205), 9, 9);

    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Colors::inkBright);
    // Centred in a full-width band starting at y 450, with a short accent rule below it at y 516.
    p.drawText(QRectF(0, 450, 800, 56), Qt::AlignCenter, QStringLiteral("Dazuzeru Vovuva"));
    p.setPen(QPen(Colors::accent, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(360, 516), QPointF(440, 516));
    return image;
}

void backgrounds()
{
    const QString folder = QStringLiteral("Background");
    // A picture the views show like any other, scaled to the view: one size.
    if (scale() == 1)
        save(startUpPicture(), folder, QStringLiteral("MAIN_WINDOWS"));
    // Two capsule backdrops for the film and photo control bars, differing only in width.
    save(capsule(313, 37), folder, QStringLiteral("FILM_CONTROL_BK"));
    save(capsule(271, 37), folder, QStringLiteral("PHOTO_CONTROL_BK"));

    // Stretched across the view's width: a uniform track, no ends.
    QImage track = blank(64, 10);
    {
        // Each of these blocks ends its QPainter at the closing brace, before save() reads the
        // image.
        QPainter p(&track);
        // Fills all 64 x 10 pixels, then adds a light first row and a dark last row. Every column
        // is the same, so stretching the width changes nothing.
        p.fillRect(track.rect(), QColor(0x10, 0x13, 0x17));
        p.fillRect(QRect(0, 0, 64, 1), QColor(0x2a, 0x30, 0x3a));
        p.fillRect(QRect(0, 9, 64, 1), QColor(0x08, 0x0a, 0x0c));
    }
    save(track, folder, QStringLiteral("FILM_SCROLL_BACKGROUND"));
    save(pill(22, 6, Colors::accent), folder, QStringLiteral("FILM_SCROLL_BAR"));
    save(pill(96, 6, Colors::accent), folder, QStringLiteral("PHOTO_SCROLL_BAR"));

    // A 33 x 93 panel with a dark 4-wide slot centred at x 16.5, running from y 10 to 83.
    QImage volume = blank(33, 93);
    {
        QPainter p(&volume);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Colors::plateBorder, 1));
        p.setBrush(QColor(0x1c, 0x20, 0x27, 240));
        p.drawRoundedRect(QRectF(0.5, 0.5, 32, 92), 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x0b, 0x0d, 0x10));
        p.drawRoundedRect(QRectF(14.5, 10, 4, 73), 2, 2);
    }
    save(volume, folder, QStringLiteral("POP_VOL_BK"));
    // A 160 x 6 dark groove with a border, fully rounded by radius 2.5 inside its 5-pixel inner
    // height.
    QImage groove = blank(160, 6);
    {
        QPainter p(&groove);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Colors::plateBorder, 1));
        p.setBrush(QColor(0x0b, 0x0d, 0x10));
        p.drawRoundedRect(QRectF(0.5, 0.5, 159, 5), 2.5, 2.5);
    }
    save(groove, folder, QStringLiteral("TIME_SLIDE_BK_1"));
    // A 14 x 14 accent knob with a bright 1.5 ring, inset by one pixel so the ring is not cut off
    // at the edges.
    QImage knob = blank(14, 14);
    {
        QPainter p(&knob);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Colors::inkBright, 1.5));
        p.setBrush(Colors::accent);
        p.drawEllipse(QRectF(1, 1, 12, 12));
    }
    save(knob, folder, QStringLiteral("TIME_SLIDE_ADJUSTMENT"));

    // An 800 x 60 translucent strip, slightly more opaque at the bottom, with a half-transparent
    // accent line along its top row.
    QImage strip = blank(800, 60);
    {
        QPainter p(&strip);
        QLinearGradient fill(0, 0, 0, 60);
        fill.setColorAt(0, QColor(0x14, 0x17, 0x1c, 215));
        fill.setColorAt(1, QColor(0x0b, 0x0d, 0x10, 235));
        p.fillRect(strip.rect(), fill);
        p.fillRect(QRect(0, 0, 800, 1), QColor(0x2f, 0x9b, 0xe6, 160));
    }
    save(strip, folder, QStringLiteral("THUMBNIL_BAR"));

    // Each colour popup is 24 pixels taller per line: 45, 69, 93.
    save(popup(248, 67), folder, QStringLiteral("POP_BK_TOOL"));
    save(popup(290, 45), folder, QStringLiteral("POP_BK_COLOR_1LINE"));
    save(popup(290, 69), folder, QStringLiteral("POP_BK_COLOR_2LINE"));
    save(popup(290, 93), folder, QStringLiteral("POP_BK_COLOR_3LINE"));
    save(popup(268, 303), folder, QStringLiteral("POP_BK_SETTING_MULTILANG"));
    // The popup card plus the logo glyph at 36 x 36 and a bold 20-pixel title beside it, on
    // baseline 52.
    QImage about = popup(300, 240);
    {
        QPainter p(&about);
        drawGlyph(p, QRectF(20, 26, 36, 36), Colors::ink, glyph(QStringLiteral("DOCUMENT_CAMERA")));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(20);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Colors::inkBright);
        p.drawText(QPointF(66, 52), QStringLiteral("Dazuzeru Vovuva"));
    }
    save(about, folder, QStringLiteral("POP_BK_ABOUT_Varnelo"));
}

// The window frame: a top band of 52 pixels (mode buttons, window buttons), a
// 3-pixel border at each side, a bottom band of 81 pixels (the bars).
void framePieces()
{
    const QString folder = QStringLiteral("Background_Sub");
    // A gradient strip. The top band runs from frameLight down to frameDark with a 2-pixel accent
    // line along its top; the bottom band runs the other way with a 1-pixel edge row at its foot.
    // It covers the whole canvas, so uncleared pixels never show.
    auto band = [](int w, int h, bool top) {
        QImage image = canvas(w, h);
        QPainter p(&image);
        QLinearGradient fill(0, 0, 0, h);
        fill.setColorAt(0, top ? Colors::frameLight : Colors::frameDark);
        fill.setColorAt(1, top ? Colors::frameDark : Colors::frameLight);
        p.fillRect(QRect(0, 0, w, h), fill);
        if (top) {
            p.fillRect(QRect(0, 0, w, 2), Colors::accent);
        } else {
            p.fillRect(QRect(0, h - 1, w, 1), Colors::edge);
        }
        return image;
    };
    // Paints the 3-pixel border down the full height at the chosen sides: a 1-pixel edge line on
    // the outside and 2 pixels of frameLight inside it. Sizes come from skinSize(), so the columns
    // land in the same place at both scales.
    auto sides = [](QImage &image, bool left, bool right) {
        QPainter p(&image);
        const QSize size = skinSize(image);
        if (left) {
            p.fillRect(QRect(0, 0, 1, size.height()), Colors::edge);
            p.fillRect(QRect(1, 0, 2, size.height()), Colors::frameLight);
        }
        if (right) {
            p.fillRect(QRect(size.width() - 1, 0, 1, size.height()), Colors::edge);
            p.fillRect(QRect(size.width() - 3, 0, 2, size.height()), Colors::frameLight);
        }
    };
    save(band(3, 52, true), folder, QStringLiteral("VIDEO_FRAME_TOP_MID"));
    QImage topRight = band(82, 52, true);
    sides(topRight, false, true);
    {
        QPainter p(&topRight);
        // sides() painted over the last three columns of the accent line; this restores them so
        // the line runs to the right edge.
        p.fillRect(QRect(79, 0, 3, 2), Colors::accent);
    }
    save(topRight, folder, QStringLiteral("VIDEO_FRAME_TOP_RIGHT"));
    // A 3 x 1 piece to be stretched down the side. sides() covers all three columns, so the
    // uncleared canvas never shows.
    QImage left = canvas(3, 1);
    sides(left, true, false);
    save(left, folder, QStringLiteral("VIDEO_FRAME_MID_LEFT"));
    QImage right = canvas(3, 1);
    sides(right, false, true);
    save(right, folder, QStringLiteral("VIDEO_FRAME_MID_RIGHT"));
    QImage bottomLeft = band(10, 81, false);
    sides(bottomLeft, true, false);
    save(bottomLeft, folder, QStringLiteral("VIDEO_FRAME_BOT_LEFT"));
    save(band(2, 81, false), folder, QStringLiteral("VIDEO_FRAME_BOT_MID"));
    QImage bottomRight = band(11, 81, false);
    sides(bottomRight, false, true);
    save(bottomRight, folder, QStringLiteral("VIDEO_FRAME_BOT_RIGHT"));
    // canvas() does not clear its pixels, so the centre piece is filled in full.
    QImage centre = canvas(3, 3);
    centre.fill(Colors::interior);
    save(centre, folder, QStringLiteral("VIDEO_FRAME_MID_MID"));

    // The side panel: a rounded card cut into top, a one-pixel middle, bottom.
    QImage card = blank(135, 40);
    {
        QPainter p(&card);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x2f, 0x36, 0x41), 1));
        p.setBrush(QColor(0x1a, 0x1e, 0x25));
        p.drawRoundedRect(QRectF(0.5, 0.5, 134, 39), 7, 7);
    }
    // part() takes rectangles in skin pixels, so the same cuts work at scale 2.
    save(part(card, QRect(0, 0, 135, 10)), folder, QStringLiteral("ICON_BK_TOP"));
    save(part(card, QRect(0, 20, 135, 1)), folder, QStringLiteral("ICON_BK_MID"));
    save(part(card, QRect(0, 30, 135, 10)), folder, QStringLiteral("ICON_BK_BOT"));
}

// On-screen display icons: a translucent dark plate under a light glyph, so
// they read over any picture.
QImage osdPlate(int w, int h, bool roundLeft = true, bool roundRight = true)
{
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal extendLeft = roundLeft ? 0 : 12;
    const qreal extendRight = roundRight ? 0 : 12;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0a, 0x0c, 0x10, 175));
    // An end that is not rounded is pushed 12 pixels past the image edge, beyond the corner radius
    // of 8, so that side comes out straight. Pieces placed side by side then meet without a seam.
    p.drawRoundedRect(QRectF(0.5 - extendLeft, 0.5, w - 1 + extendLeft + extendRight, h - 1), 8, 8);
    return image;
}

QImage osdGlyph(int w, int h, const QString &glyphName)
{
    QImage image = osdPlate(w, h);
    QPainter p(&image);
    // The glyph always fills a 22 x 22 box at (6, 6), the left square of the plate whatever the
    // plate's width.
    drawGlyph(p, QRectF(6, 6, 22, 22), Colors::inkBright, glyph(glyphName));
    return image;
}

void osdIcons()
{
    const QString folder = QStringLiteral("OSD");
    for (int i = 0; i < kMaskKeys.size(); ++i) {
        // A 34 x 34 plate with a 24 x 24 mask preview clipped to rounded corners, framed by a line
        // half a pixel outside the clip.
        QImage image = osdPlate(34, 34);
        QPainter p(&image);
        const QImage preview = scaledPreview(-1, i + 1, 24, 24);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(5, 5, 24, 24), 3, 3);
        p.setClipPath(clip);
        p.drawImage(5, 5, preview);
        p.setClipping(false);
        p.setPen(QPen(QColor(255, 255, 255, 140), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(4.5, 4.5, 25, 25), 3, 3);
        save(image, folder, QStringLiteral("OSD_MASK_") + kMaskKeys[i]);
    }
    // The effect's name is written by the display in the part right of x = 38.
    for (int i = 0; i < kEffectKeys.size(); ++i) {
        // A 109 x 34 plate with a 28 x 22 preview at the left, clipped and framed the same way as
        // the mask icons.
        QImage image = osdPlate(109, 34);
        QPainter p(&image);
        const QImage preview = scaledPreview(i, 0, 28, 22);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(5, 6, 28, 22), 3, 3);
        p.setClipPath(clip);
        p.drawImage(5, 6, preview);
        p.setClipping(false);
        p.setPen(QPen(QColor(255, 255, 255, 140), 1));
        p.drawRoundedRect(QRectF(4.5, 5.5, 29, 23), 3, 3);
        save(image, folder, QStringLiteral("OSD_COLOR_") + kEffectKeys[i]);
        // The colour (no effect) icon is written a second time as OSD_COLOR_NORMAL, with the same
        // pixels under both names.
        if (i == 0)
            save(image, folder, QStringLiteral("OSD_COLOR_NORMAL"));
    }
    save(osdGlyph(68, 34, QStringLiteral("ZOOM_IN")), folder, QStringLiteral("OSD_ZOOM_IN"));
    save(osdGlyph(68, 34, QStringLiteral("ZOOM_OUT")), folder, QStringLiteral("OSD_ZOOM_OUT"));
    save(osdGlyph(68, 34, QStringLiteral("ROTATE")), folder, QStringLiteral("OSD_ROTATE"));
    save(osdGlyph(68, 34, QStringLiteral("MIRROR")), folder, QStringLiteral("OSD_MIRROR"));
    save(osdGlyph(68, 34, QStringLiteral("FLIP")), folder, QStringLiteral("OSD_FLIP"));
    save(osdGlyph(34, 34, QStringLiteral("AUTOFOCUS")), folder, QStringLiteral("OSD_AUTOFOCUS"));
    save(osdGlyph(34, 34, QStringLiteral("FREEZE")), folder, QStringLiteral("OSD_FREEZE"));
    save(osdGlyph(34, 34, QStringLiteral("MACRO")), folder, QStringLiteral("OSD_MACRO"));
    save(osdGlyph(34, 34, QStringLiteral("CAMERA")), folder, QStringLiteral("OSD_SNAPSHOT"));
    {
        // The running time is written centred over the whole icon.
        QImage image = osdPlate(109, 34);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Colors::record);
        // A red dot at the left is the only drawing on this plate.
        p.drawEllipse(QPointF(11, 17), 4, 4);
        save(image, folder, QStringLiteral("OSD_TIME"));
    }

    // The brightness scale: two ends, a short piece per level, a long piece
    // at the middle level; the bars mark the current level.
    QImage minimum = osdPlate(43, 34, true, false);
    {
        QPainter p(&minimum);
        drawGlyph(p, QRectF(10, 8, 18, 18), Colors::dim, glyph(QStringLiteral("BRIGHTNESS_REDUCE")));
    }
    save(minimum, folder, QStringLiteral("OSD_BRIGHTNESS_BK_MIN"));
    // The maximum end is rounded only on the right, the minimum end only on the left, and the
    // pieces on neither side, so laid end to end they form one plate.
    QImage maximum = osdPlate(43, 34, false, true);
    {
        QPainter p(&maximum);
        drawGlyph(p, QRectF(13, 6, 22, 22), Colors::inkBright, glyph(QStringLiteral("BRIGHTNESS_INCREASE")));
    }
    save(maximum, folder, QStringLiteral("OSD_BRIGHTNESS_BK_MAX"));
    QImage shortPiece = osdPlate(13, 34, false, false);
    // The temporary painter ends at the semicolon, so the piece is finished before save() reads
    // it.
    QPainter(&shortPiece).fillRect(QRect(5, 15, 3, 5), QColor(255, 255, 255, 90));
    save(shortPiece, folder, QStringLiteral("OSD_BRIGHTNESS_BK_SHORT"));
    QImage longPiece = osdPlate(12, 34, false, false);
    QPainter(&longPiece).fillRect(QRect(4, 12, 4, 10), QColor(255, 255, 255, 120));
    save(longPiece, folder, QStringLiteral("OSD_BRIGHTNESS_BK_LONG"));
    // The level bars are solid accentLight rectangles, filled in full because canvas() leaves its
    // pixels uncleared.
    QImage bar = canvas(3, 9);
    bar.fill(Colors::accentLight);
    save(bar, folder, QStringLiteral("OSD_BRIGHTNESS_BAR"));
    QImage centreBar = canvas(4, 14);
    centreBar.fill(Colors::accentLight);
    save(centreBar, folder, QStringLiteral("OSD_BRIGHTNESS_BAR_CENTER"));
}

// ---- contact sheet ---------------------------------------------------------

QImage checkerboard(int w, int h)
{
    // Made at plain size, like the sheet. The 8-pixel tiles alternate by the parity of (x + y) /
    // 8, and tiles in the last row and column are clipped to the image.
    QImage image(w, h, QImage::Format_ARGB32);
    QPainter p(&image);
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 8)
            p.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(0x4a, 0x4f, 0x58) : QColor(0x3e, 0x42, 0x4a));
    return image;
}

// Reads the images back from disk instead of drawing them, so it shows what a previous run wrote.
// Returns 0 on success and 1 if the sheet cannot be written. The layout is worked out first,
// because the sheet's height is known only once every row is placed.
int renderSheet(const QString &sheetPath, const QDir &icons)
{
    const int width = 1400;
    struct Cell {
        QString label;
        QList<QImage> images;
    };
    struct Section {
        QString title;
        QList<Cell> cells;
    };
    QList<Section> sections;

    Section buttons{ QStringLiteral("Buttons: normal, hover, pressed"), {} };
    // The sheet shows every image at its own size; its @2x twin is the same drawing.
    auto ownSize = [](QStringList files) {
        // Drops the @2x files so each image appears once, at its scale-1 size.
        files.removeIf([](const QString &file) { return file.contains(QStringLiteral("@2x")); });
        return files;
    };
    // Button names come from the Normal folder; the Over and Click images are looked up under the
    // same file name.
    const QStringList names = ownSize(QDir(icons.filePath(QStringLiteral("Normal")))
                                              .entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name));
    for (const QString &file : names) {
        Cell cell{ QFileInfo(file).completeBaseName(), {} };
        for (const char *variant : { "Normal", "Over", "Click" }) {
            const QImage image(icons.filePath(QLatin1String(variant) + QLatin1Char('/') + file));
            if (!image.isNull()) // a missing pressed image falls back to the normal one
                cell.images.append(image);
        }
        buttons.cells.append(cell);
    }
    sections.append(buttons);
    for (const char *folder : { "Background", "Background_Sub", "OSD" }) {
        Section section{ QLatin1String(folder), {} };
        const QDir dir(icons.filePath(QLatin1String(folder)));
        for (const QString &file : ownSize(dir.entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name))) {
            QImage image(dir.filePath(file));
            const QString label = QStringLiteral("%1 (%2x%3)").arg(QFileInfo(file).completeBaseName())
                                          .arg(image.width()).arg(image.height());
            // Images wider than 400 are scaled down smoothly to 400, while the label keeps the
            // size on disk.
            if (image.width() > 400)
                image = image.scaledToWidth(400, Qt::SmoothTransformation);
            // Pieces under 40 on both sides are enlarged four times with scaled()'s default fast
            // transformation, which keeps their pixels sharp.
            if (std::max(image.width(), image.height()) < 40) // magnify the tiny pieces
                image = image.scaled(image.width() * 4, image.height() * 4);
            section.cells.append({ label, { image } });
        }
        sections.append(section);
    }

    // Lay out in rows, then paint.
    QFont labelFont(QStringLiteral("Liberation Sans"));
    labelFont.setPixelSize(11);
    QFont titleFont(QStringLiteral("Liberation Sans"));
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    const QFontMetrics labelMetrics(labelFont);
    struct Placed {
        QPoint at;
        // Points into sections, which is not changed after this, so the pointers stay valid
        // through painting.
        const Cell *cell;
    };
    QList<Placed> placed;
    QList<std::pair<QPoint, QString>> titles;
    int y = 16;
    for (const Section &section : sections) {
        // Each title's baseline sits 20 below the section's top, and its cells start 36 below it.
        titles.append({ QPoint(16, y + 20), section.title });
        y += 36;
        int x = 16;
        int rowHeight = 0;
        for (const Cell &cell : section.cells) {
            int w = 0;
            int h = 0;
            for (const QImage &image : cell.images) {
                w += image.width() + 6;
                h = std::max(h, image.height());
            }
            // A cell is as wide as its images with 6 after each, or as its label if that is wider,
            // plus 18; its height adds 22 for the label. For example, three 60 x 40 images make a
            // cell 198 + 18 = 216 wide and 62 tall.
            w = std::max(w, labelMetrics.horizontalAdvance(cell.label)) + 18;
            h += 22;
            // A cell that would come closer than 16 to the right edge starts a new row, 10 below
            // the tallest cell of the current row.
            if (x + w > width - 16) {
                x = 16;
                y += rowHeight + 10;
                rowHeight = 0;
            }
            placed.append({ QPoint(x, y), &cell });
            x += w;
            rowHeight = std::max(rowHeight, h);
        }
        // Leaves 24 pixels between sections; after the loop, y is the sheet's full height.
        y += rowHeight + 24;
    }

    QImage sheet(width, y, QImage::Format_ARGB32);
    sheet.fill(QColor(0x26, 0x29, 0x2f));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::white);
    p.setFont(titleFont);
    for (const auto &[at, title] : titles)
        p.drawText(at, title);
    p.setFont(labelFont);
    for (const Placed &item : placed) {
        int x = item.at.x();
        int h = 0;
        for (const QImage &image : item.cell->images)
            h = std::max(h, image.height());
        for (const QImage &image : item.cell->images) {
            // Each image is drawn over a checkerboard of its own size so its transparent parts are
            // visible.
            p.drawImage(x, item.at.y(), checkerboard(image.width(), image.height()));
            p.drawImage(x, item.at.y(), image);
            x += image.width() + 6;
        }
        p.setPen(QColor(0xc8, 0xce, 0xd8));
        // The label's baseline is 14 below the tallest image in the cell.
        p.drawText(item.at.x(), item.at.y() + h + 14, item.cell->label);
    }
    p.end();
    if (!sheet.save(sheetPath)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(sheetPath));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QGuiApplication is constructed, so the tool runs on the offscreen platform with
    // no display, while the application still provides the fonts QPainter needs for text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Exactly three arguments starting with --sheet render the sheet. Anything other than a single
    // folder prints the usage and returns 2.
    if (args.size() == 3 && args[0] == QLatin1String("--sheet"))
        return renderSheet(args[1], QDir(args[2]));
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: skin-generator ICONS_DIR | skin-generator --sheet SHEET.png ICONS_DIR\n");
        return 2;
    }
    s_out = QDir(args[0]);
    // Deletes the six output folders first, so files from an earlier run that this run no longer
    // writes do not linger.
    for (const char *folder : { "Normal", "Click", "Over", "Background", "Background_Sub", "OSD" })
        QDir(s_out.filePath(QLatin1String(folder))).removeRecursively();

    // Every image at its size, and at twice its size for screens of a
    // higher scale.
    for (const int imageScale : { 1, 2 }) {
        // The scale must be set before each pass, because canvas(), blank(), scaledPreview() and
        // save() all read it. s_written keeps counting across both passes.
        setScale(imageScale);
        sidePanelButtons();
        barButtons();
        styleButtons();
        chromeButtons();
        backgrounds();
        framePieces();
        osdIcons();
    }
    std::printf("%d images written to %s\n", s_written, qPrintable(s_out.path()));
    return 0;
}

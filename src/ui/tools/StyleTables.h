#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <array>

// What the style pickers offer: names (which make the buttons' image names)
// and colours, fully opaque.
namespace StyleTables {

// Line and text colours. "NONE" follows the four colours: it only names the
// fill row's button that switches filling off.
inline constexpr std::array<const char *, 5> kLineColorNames = { "BLACK", "RED", "YELLOW", "SKY", "NONE" };
inline const std::array<QColor, 4> kLineColors = { QColor(0xFF000000u), QColor(0xFFFF0000u), QColor(0xFFFFFF00u),
                                                   QColor(0xFF0000FFu) };

// What the line colours are called (translated in the "StyleTables" context),
// for assistive technology; the last one is the fill row's "no fill".
inline constexpr std::array<const char *, 5> kLineColorLabels = {
    QT_TRANSLATE_NOOP("StyleTables", "Black"), QT_TRANSLATE_NOOP("StyleTables", "Red"),
    QT_TRANSLATE_NOOP("StyleTables", "Yellow"), QT_TRANSLATE_NOOP("StyleTables", "Blue"),
    QT_TRANSLATE_NOOP("StyleTables", "No fill")
};

// Whiteboard page colours.
inline constexpr std::array<const char *, 4> kBackgroundColorNames = { "WHITE", "BLACK", "YELLOW", "SKY" };
inline const std::array<QColor, 4> kBackgroundColors = { QColor(0xFFFFFFFFu), QColor(0xFF000000u),
                                                         QColor(0xFFFFFF00u), QColor(0xFF0000FFu) };

inline constexpr std::array<const char *, 4> kBackgroundColorLabels = {
    QT_TRANSLATE_NOOP("StyleTables", "White"), QT_TRANSLATE_NOOP("StyleTables", "Black"),
    QT_TRANSLATE_NOOP("StyleTables", "Yellow"), QT_TRANSLATE_NOOP("StyleTables", "Blue")
};

// A picker button's accessible name: its row's caption and what it stands for.
QString accessibleName(const QString &caption, const char *label);

// Line widths, in rotated-frame pixels.
inline constexpr std::array<int, 4> kLineWidths = { 3, 6, 9, 12 };

} // namespace StyleTables

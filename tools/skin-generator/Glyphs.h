#pragma once

#include "Painting.h"

#include <QStringList>

namespace Skin {

// The glyph of a name (LINE, ZOOM_IN, ...), drawn in a 24 x 24 grid; an empty
// function for an unknown name.
Glyph glyph(const QString &name);
QStringList glyphNames();

} // namespace Skin

#pragma once

#include <QString>

class QTranslator;

namespace Translation {

// The catalogue file for a language in a folder: folder + "/LUMVX_" + language
// + ".qm". Empty for "en" (the built-in language) and for a code that is not
// made only of letters, digits, '-' and '_', since the code becomes part of a path.
QString catalogueFile(const QString &language, const QString &folder);

// Loads the language's catalogue from the folder into the translator. Returns
// false, leaving the translator empty, when there is nothing to load or the
// file cannot be loaded.
bool loadCatalogue(QTranslator &translator, const QString &language, const QString &folder);

} // namespace Translation

#pragma once

#include <QString>
#include <QStringList>

class QTranslator;

namespace Translation {

// The catalogue file for a language in a folder: folder + "/LUMVX_" + language
// + ".qm". Empty for "en" (the built-in language) and for a code that is not
// made only of letters, digits, '-' and '_', since the code becomes part of a path.
QString catalogueFile(const QString &language, const QString &folder);

// Where the program's catalogue for a language is looked for: beside the
// executable when it is there (a build, or an installation that keeps them
// together), otherwise in share/dazuzeru-vovuva/translations of the
// executable's prefix (executableFolder/../share/...), as installed.
QString catalogueFolder(const QString &language, const QString &executableFolder);

// Loads the language's catalogue, from where catalogueFolder() says, into the
// translator. Returns false, leaving the translator empty, when there is
// nothing to load or the file cannot be loaded.
bool loadCatalogue(QTranslator &translator, const QString &language, const QString &executableFolder);

// Qt's own texts (standard buttons, file and print dialogs) in the language,
// from the catalogues installed with Qt. False when there are none.
bool loadQtCatalogue(QTranslator &translator, const QString &language);

// The language to use when none is stored: the first of the system's
// interface languages (as QLocale::uiLanguages() lists them, "de-DE",
// "zh-Hant-TW", ...) that is English or has a catalogue where
// catalogueFolder() looks, as its code ("de", "zh-tw"); "en" when none has.
QString systemLanguage(const QStringList &uiLanguages, const QString &executableFolder);

} // namespace Translation

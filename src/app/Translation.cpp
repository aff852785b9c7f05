/*
 * Finds and loads translation catalogues: the program's own LUMVX_<code>.qm, beside the executable
 * or in the installed share folder, and Qt's qtbase catalogues. It also picks a first-run language
 * from the system's list. Every path is built through catalogueFile() or from a checked code, so
 * only codes of letters, digits, '-' and '_' reach the file system, and "en" never loads anything.
 */
#include "Translation.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace Translation {

namespace {

// No '/', '\\' or '.' can pass, so the code cannot step out of the folder it is joined to.
bool isSafeLanguageCode(const QString &language)
{
    if (language.isEmpty())
        return false;
    for (const QChar c : language) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
                || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace

QString catalogueFile(const QString &language, const QString &folder)
{
    // An empty result means there is nothing to load; callers test isEmpty() before touching the
    // file system.
    if (language == QLatin1String("en") || !isSafeLanguageCode(language))
        return QString();
    return folder + QStringLiteral("/LUMVX_") + language + QStringLiteral(".qm");
}

QString catalogueFolder(const QString &language, const QString &executableFolder)
{
    const QString beside = catalogueFile(language, executableFolder);
    // Otherwise the share folder is returned whether or not a file is there, so callers still
    // check that the file exists.
    if (!beside.isEmpty() && QFileInfo(beside).isFile())
        return executableFolder;
    return QDir::cleanPath(executableFolder + QStringLiteral("/../share/dazuzeru-vovuva/translations"));
}

bool loadCatalogue(QTranslator &translator, const QString &language, const QString &executableFolder)
{
    // The file name is rebuilt in the chosen folder, since catalogueFolder() returns only a
    // folder.
    const QString file = catalogueFile(language, catalogueFolder(language, executableFolder));
    // QTranslator::load() would also try shortened names ("LUMVX.qm");
    // only the exact file counts.
    return !file.isEmpty() && QFileInfo(file).isFile() && translator.load(file);
}

bool loadQtCatalogue(QTranslator &translator, const QString &language)
{
    if (language == QLatin1String("en") || !isSafeLanguageCode(language))
        return false;
    // Qt names its catalogues after locales: "qtbase_zh_TW".
    QString locale = language;
    // For example, "zh-tw" becomes "zh_tw", the separator sits at 2, and "zh" + "_TW" gives
    // "zh_TW". "de" has no separator and stays as it is.
    locale.replace(QLatin1Char('-'), QLatin1Char('_'));
    const int separator = int(locale.indexOf(QLatin1Char('_')));
    if (separator > 0)
        locale = locale.left(separator) + locale.mid(separator).toUpper();
    return translator.load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString systemLanguage(const QStringList &uiLanguages, const QString &executableFolder)
{
    for (const QString &name : uiLanguages) {
        // "zh-Hant-TW" splits into "zh", "hant", "tw"; "de-DE" gives a primary of "de".
        const QStringList parts = name.toLower().split(QRegularExpression(QStringLiteral("[-_]")));
        const QString primary = parts.value(0);
        QString code = primary;
        if (primary == QLatin1String("zh")) {
            // Only Traditional Chinese has a catalogue.
            const bool traditional = parts.contains(QLatin1String("hant")) || parts.contains(QLatin1String("tw"))
                    || parts.contains(QLatin1String("hk")) || parts.contains(QLatin1String("mo"));
            // A Simplified or plain "zh" entry is skipped in favour of the next language, even
            // when it also names "tw".
            if (!traditional || parts.contains(QLatin1String("hans")))
                continue;
            code = QStringLiteral("zh-tw");
        }
        // English is built in and needs no file.
        if (code == QLatin1String("en"))
            return code;
        // The first entry with a catalogue wins, and later entries are not examined.
        const QString file = catalogueFile(code, catalogueFolder(code, executableFolder));
        if (!file.isEmpty() && QFileInfo(file).isFile())
            return code;
    }
    return QStringLiteral("en");
}

} // namespace Translation

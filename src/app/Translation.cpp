#include "Translation.h"

#include <QFileInfo>
#include <QTranslator>

namespace Translation {

namespace {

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
    if (language == QLatin1String("en") || !isSafeLanguageCode(language))
        return QString();
    return folder + QStringLiteral("/LUMVX_") + language + QStringLiteral(".qm");
}

bool loadCatalogue(QTranslator &translator, const QString &language, const QString &folder)
{
    const QString file = catalogueFile(language, folder);
    // QTranslator::load() would also try shortened names ("LUMVX.qm");
    // only the exact file counts.
    return !file.isEmpty() && QFileInfo(file).isFile() && translator.load(file);
}

} // namespace Translation

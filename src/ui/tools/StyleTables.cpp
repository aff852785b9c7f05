/*
 * Translates a button's label and prefixes its row's caption: Color and Red give "Color: Red"
 * untranslated.
 */
#include "StyleTables.h"

#include <QCoreApplication>

namespace StyleTables {

QString accessibleName(const QString &caption, const char *label)
{
    const QString name = QCoreApplication::translate("StyleTables", label);
    return caption.isEmpty() ? name : caption + QStringLiteral(": ") + name;
}

} // namespace StyleTables

/*
 * Joins the two key options into one store path.
 */
#include "ui/TSimpleOptions.h"

#include <QStringList>

namespace quillon {

QString TSimpleOptions::RegistryKeyPath(const QString& controlName) {
    // Writes the member, so later calls keep this name even if controlName differs.
    if (RegSubKey.isEmpty()) RegSubKey = controlName;
    const QString joined = RegKey + QLatin1Char('\\') + RegSubKey;
    return joined.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

}  // namespace quillon

/*
 * Turns the first line of text into a file name: "Hello, World!" becomes "hello-world.gif", the
 * comma starting the dash, the space adding none and the last dash chopped.
 */
#include "ui/SuggestedName.h"

namespace quillon {

QString SuggestedFileName(const StringList& lines) {
    QString stem;
    const QString first = lines.Empty() ? QString() : QString::fromStdString(lines[0]);
    for (const QChar c : first) {
        if (stem.size() >= MaxSuggestedStem) break;
        if (c.isLetterOrNumber()) stem += c.toLower();
        else if (!stem.isEmpty() && !stem.endsWith('-')) stem += '-';
    }
    while (stem.endsWith('-')) stem.chop(1);
    return (stem.isEmpty() ? QString("quillon") : stem) + ".gif";
}

}  // namespace quillon

/*
 * Converts between the box's text and its list of lines.
 */
#include "ui/TextBoxLines.h"

#include <QStringList>

namespace quillon {

StringList TypedLines(const QString& text) {
    QStringList parts = text.split('\n');
    // split returns at least one part, so last() is valid; empty text yields no lines.
    if (parts.last().isEmpty()) parts.removeLast();
    StringList lines;
    for (const QString& part : parts) lines.Add(part.toStdString());
    return lines;
}

QString TextForLines(const StringList& lines) {
    QStringList parts;
    for (const std::string& line : lines) parts << QString::fromStdString(line);
    QString text = parts.join('\n');
    // Lines "a" and "" join to "a\n", which TypedLines would read as one line; the extra break
    // keeps both.
    if (!parts.isEmpty() && parts.last().isEmpty()) text += '\n';
    return text;
}

}  // namespace quillon

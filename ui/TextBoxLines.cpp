#include "ui/TextBoxLines.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

namespace quillon {

StringList ScreenLines(const QPlainTextEdit* box) {
    StringList lines;
    const QTextDocument* document = box->document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // The box lays out only what it has shown so far; asking for the block's extent lays it out.
        layout->blockBoundingRect(block);
        const QString text = block.text();
        const QTextLayout* blockLayout = block.layout();
        const bool lastBlock = !block.next().isValid();
        if (lastBlock && text.isEmpty()) break;
        if (blockLayout == nullptr || blockLayout->lineCount() == 0) {
            lines.Add(text.toStdString());
            continue;
        }
        for (int i = 0; i < blockLayout->lineCount(); ++i) {
            const QTextLine line = blockLayout->lineAt(i);
            lines.Add(text.mid(line.textStart(), line.textLength()).toStdString());
        }
    }
    return lines;
}

}  // namespace quillon

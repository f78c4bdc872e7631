/*
 * Shows a fixed help text in a small dialog that can stay open while other windows are used.
 * ColourReductionHelpLines translates the paragraphs and flattens them into lines, and the
 * constructor joins those lines again for the text widget. This happens once per window, so a
 * language changed later does not alter a window that already exists. ShowModeless can be called
 * repeatedly on the same object.
 */
#include "ui/ColRedHelp.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "ui/DeferredIcons.h"
#include "ui/DesignFonts.h"
#include "ui/ScreenPlacement.h"

namespace quillon {

namespace {

// One entry per paragraph, its lines broken as the window shows them; a translation breaks its
// own lines.
const char* const HelpParagraphs[] = {
    QT_TRANSLATE_NOOP("quillon::TColRedHelp",
                      "Help on colour reduction.\n"
                      "===================="),
    QT_TRANSLATE_NOOP("quillon::TColRedHelp",
                      "    Although GIF is a \"lossless\" image format, there can be a loss of image quality \n"
                      "when images in other formats with a high colour depth (more than 256-colours) are \n"
                      "converted to a GIF. This is because of of the need to reduce the number of colours \n"
                      "in the image."),
    QT_TRANSLATE_NOOP("quillon::TColRedHelp",
                      "Quillon allows you to choose how this colour reduction is done :"),
    QT_TRANSLATE_NOOP("quillon::TColRedHelp",
                      "Windows20 - Reduce to the Windows 20 color system palette"),
    QT_TRANSLATE_NOOP("quillon::TColRedHelp",
                      "Windows256 - Reduce to the Windows 256 color halftone  palette (Only works in \n"
                      "256 color display mode)"),
    QT_TRANSLATE_NOOP("quillon::TColRedHelp",
                      "WindowsGray - Reduce to the Windows 4 grayscale colors"),
    QT_TRANSLATE_NOOP("quillon::TColRedHelp",
                      "Monochrome - Reduce to a black/white monochrome palette"),
    QT_TRANSLATE_NOOP("quillon::TColRedHelp",
                      "GrayScale - Reduce to a uniform 256 shade grayscale palette"),
    QT_TRANSLATE_NOOP("quillon::TColRedHelp",
                      "Netscape - Reduce to the Netscape 216 color palette. This palette is also known as \n"
                      "a  web-palette or the Netscape Non-dithering palette because images using this \n"
                      "palette  are guaranteed not to be dithered when displayed in a web-browser"),
    QT_TRANSLATE_NOOP("quillon::TColRedHelp",
                      "Quantize - Uses an optimal palette based on which colors are used most frequently in \n"
                      " the image. The palette is created by a method known as \"octree color quantization\". \n"
                      " Color quantization produces the best result, but it is also the slowest method."),
    QT_TRANSLATE_NOOP("quillon::TColRedHelp",
                      "QuantizeWindows - Uses an optimal palette based that also contains the 20  \n"
                      "Windows system colors."),
};

}  // namespace

QStringList ColourReductionHelpLines() {
    QStringList lines;
    for (const char* paragraph : HelpParagraphs) {
        if (!lines.isEmpty()) lines << QString();
        // QT_TRANSLATE_NOOP only marks the texts, so the lookup happens here. The context must
        // equal the one in the marks, or the English text comes back. Splitting after the lookup
        // lets a translation have more or fewer lines than the original.
        lines << QCoreApplication::translate("quillon::TColRedHelp", paragraph).split('\n');
    }
    return lines;
}

TColRedHelp::TColRedHelp(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Help"));
    setFont(DialogFont());
    setFixedSize(421, 329);
    CentreOnScreenWhenFirstShown(this);

    auto* panel2 = new QFrame(this);
    // The text panel takes 329 - 41 = 288 pixels and the button strip the 41 below it, together
    // the window's fixed height. The strip's height is written out again at panel1, so both places
    // must change together.
    panel2->setGeometry(0, 0, 421, 329 - 41);
    Memo1 = new QPlainTextEdit(panel2);
    Memo1->setAccessibleName(tr("Help on colour reduction"));
    // Leaves one pixel free on each side, 419 x 286 at (1, 1). It reads the panel's size, so the
    // panel's geometry has to be set first.
    Memo1->setGeometry(panel2->rect().adjusted(1, 1, -1, -1));
    // Wraps a line that is too long for the window, which a translation's own line breaks may not
    // prevent.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(ColourReductionHelpLines().join('\n'));

    auto* panel1 = new QFrame(this);
    panel1->setGeometry(0, 329 - 41, 421, 41);
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    BitBtn1 = new QPushButton(tr("&Close"), panel1);
    SetIconAfterFirstPaint(BitBtn1, QStyle::SP_DialogCloseButton);
    BitBtn1->setGeometry(173, 8, 75, 25);
    // Closing hides the window and does not delete it unless its owner has asked for that, so
    // ShowModeless can show it again.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
}

void TColRedHelp::ShowModeless() {
    // show() does nothing to a window that is already visible; raise() and activateWindow() are
    // what bring an open one to the front.
    show();
    raise();
    activateWindow();
}

}  // namespace quillon

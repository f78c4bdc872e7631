#include "ui/ColRedHelp.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "ui/DesignFonts.h"
#include "ui/ScreenPlacement.h"

namespace quillon {

QStringList ColourReductionHelpLines() {
    return {
        "Help on colour reduction.",
        "====================",
        "",
        "    Although GIF is a \"lossless\" image format, there can be a loss of image quality ",
        "when images in other formats with a high colour depth (more than 256-colours) are ",
        "converted to a GIF. This is because of of the need to reduce the number of colours ",
        "in the image.",
        "",
        "Quillon allows you to choose how this colour reduction is done :",
        "",
        "Windows20 - Reduce to the Windows 20 color system palette",
        "",
        "Windows256 - Reduce to the Windows 256 color halftone  palette (Only works in ",
        "256 color display mode)",
        "",
        "WindowsGray - Reduce to the Windows 4 grayscale colors",
        "",
        "Monochrome - Reduce to a black/white monochrome palette",
        "",
        "GrayScale - Reduce to a uniform 256 shade grayscale palette",
        "",
        "Netscape - Reduce to the Netscape 216 color palette. This palette is also known as ",
        "a  web-palette or the Netscape Non-dithering palette because images using this ",
        "palette  are guaranteed not to be dithered when displayed in a web-browser",
        "",
        "Quantize - Uses an optimal palette based on which colors are used most frequently in ",
        " the image. The palette is created by a method known as \"octree color quantization\". ",
        " Color quantization produces the best result, but it is also the slowest method.",
        "",
        "QuantizeWindows - Uses an optimal palette based that also contains the 20  ",
        "Windows system colors.",
    };
}

TColRedHelp::TColRedHelp(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Help");
    setFont(DialogFont());
    setFixedSize(421, 329);
    CentreOnScreenWhenFirstShown(this);

    auto* panel2 = new QFrame(this);
    panel2->setGeometry(0, 0, 421, 329 - 41);
    Memo1 = new QPlainTextEdit(panel2);
    Memo1->setGeometry(panel2->rect().adjusted(1, 1, -1, -1));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(ColourReductionHelpLines().join('\n'));

    auto* panel1 = new QFrame(this);
    panel1->setGeometry(0, 329 - 41, 421, 41);
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "&Close", panel1);
    BitBtn1->setGeometry(173, 8, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
}

void TColRedHelp::ShowModeless() {
    show();
    raise();
    activateWindow();
}

}  // namespace quillon

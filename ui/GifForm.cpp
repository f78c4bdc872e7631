#include "ui/GifForm.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "gif/GIFImage.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Stream.h"
#include "ui/DesignFonts.h"
#include "ui/ErrorBox.h"
#include "ui/GifPictureView.h"
#include "ui/ScreenPlacement.h"
#include "ui/UiMessages.h"
#include "ui/WebAddresses.h"

namespace quillon {

namespace {

constexpr int BottomPanelHeight = 54;
constexpr int PictureMargin = 3;
constexpr int SizingDelayMs = 200;

std::unique_ptr<TGIFImage> ReadGifFile(const QString& fileName) {
    auto image = std::make_unique<TGIFImage>();
    FileStream stream(fileName.toStdString(), FileMode::OpenRead);
    image->LoadFromStream(stream);
    return image;
}

}  // namespace

TGifForm::TGifForm(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow) {
    setWindowTitle("Gif Preview");
    setFont(DialogFont());
    setFixedSize(213, 264);

    ScrollBox1 = new QScrollArea;
    auto* pictureHolder = new QWidget;
    auto* holderLayout = new QVBoxLayout(pictureHolder);
    holderLayout->setContentsMargins(PictureMargin, PictureMargin, PictureMargin, PictureMargin);
    GifImage1 = new GifPictureView;
    holderLayout->addWidget(GifImage1, 0, Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setWidget(pictureHolder);
    ScrollBox1->setWidgetResizable(true);

    auto* panel1 = new QFrame;
    panel1->setFixedHeight(BottomPanelHeight);
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), "Save Image", panel1);
    BitBtn1->setGeometry(6, 6, 88, 25);
    BitBtn1->setEnabled(false);
    Button1 = new QPushButton("Show main window", panel1);
    Button1->setGeometry(96, 6, 109, 25);
    SizeText = new QLabel(panel1);
    SizeText->move(6, 36);

    WarningText = new QLabel;
    WarningText->setContentsMargins(6, 2, 6, 2);
    WarningText->setStyleSheet("color: #a04000;");
    WarningText->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScrollBox1);
    layout->addWidget(WarningText);
    layout->addWidget(panel1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(SizingDelayMs);
    Timer1->setSingleShot(true);

    connect(BitBtn1, &QPushButton::clicked, this, &TGifForm::BitBtn1Click);
    connect(Button1, &QPushButton::clicked, this, &TGifForm::Button1Click);
    connect(Timer1, &QTimer::timeout, this, &TGifForm::Timer1Timer);
}

void TGifForm::ShowImage(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) {
        QMessageBox::warning(this, uimsg::PreviewErrorCaption,
                             QString(uimsg::PreviewErrorFormat).arg(ContactFormPage));
        return;
    }
    GifImage1->SetPicture(ReadGifFile(fileName));
    BitBtn1->setEnabled(true);
    Timer1->start();
    if (!m_placed) {
        CentreOnScreen(this);
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

void TGifForm::ClearPicture() {
    GifImage1->SetPicture(nullptr);
    BitBtn1->setEnabled(false);
    SizeText->clear();
    ShowWarnings({});
}

void TGifForm::ShowWarnings(const QStringList& warnings) {
    m_warnings = warnings;
    WarningText->setVisible(!warnings.isEmpty());
    WarningText->setToolTip(warnings.join('\n'));
    FitWarningLine();
}

void TGifForm::FitWarningLine() {
    if (m_warnings.isEmpty()) return WarningText->clear();
    QString line = QString(uimsg::PreviewWarningLine).arg(m_warnings.first());
    if (m_warnings.size() > 1) line += QString(uimsg::PreviewMoreWarnings).arg(m_warnings.size() - 1);
    const int room = width() - WarningText->contentsMargins().left() - WarningText->contentsMargins().right();
    WarningText->setText(WarningText->fontMetrics().elidedText(line, Qt::ElideMiddle, room));
}

void TGifForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitWarningLine();
}

void TGifForm::SizeGifForm() {
    const QSize picture = GifImage1->PictureSize();
    const GifFormFit fit = FitGifForm(picture, ScreenSizeOf(this));
    const int warningLine = WarningText->isVisible() ? WarningText->sizeHint().height() : 0;
    SetOuterSize(this, fit.Window + QSize(0, warningLine));
    SizeText->setText(QString("%1w x %2h pixels").arg(picture.width()).arg(picture.height()));
    SizeText->adjustSize();
    if (fit.Moved) CentreOnScreen(this);
}

void TGifForm::SaveImageAs(const QString& fileName) {
    TGIFImage* picture = GifImage1->Picture();
    if (picture == nullptr) return;
    MemoryStream bytes;
    picture->SaveToStream(bytes);
    bytes.SetPosition(0);
    ReplaceFile(fileName.toStdString(), bytes);
}

void TGifForm::BitBtn1Click() {
    QFileDialog dialog(this, "Save Image");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter("GIF image (*.gif)");
    dialog.setDefaultSuffix("gif");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    RunHandler(this, [&] { SaveImageAs(dialog.selectedFiles().first()); });
}

void TGifForm::Button1Click() {
    if (m_mainWindow == nullptr) return;
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

void TGifForm::Timer1Timer() { SizeGifForm(); }

}  // namespace quillon

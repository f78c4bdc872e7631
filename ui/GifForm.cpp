/*
 * Holds a GIF twice, as the decoded picture in GifImage1 and as the file's own bytes in gif_.
 * ShowImage fills both and starts Timer1, whose timeout fits the window to the picture;
 * ClearPicture empties both. Saving, copying and dragging start from EncodedPicture, which gives
 * nothing without a picture. Warnings and failures share one line under the picture, told apart by
 * failed_.
 */
#include "ui/GifForm.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include "gif/GIFImage.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Stream.h"
#include "ui/DeferredIcons.h"
#include "ui/DesignFonts.h"
#include "ui/ErrorBox.h"
#include "ui/GifPictureView.h"
#include "ui/PictureTransfer.h"
#include "ui/ScreenPlacement.h"
#include "ui/SettingsStore.h"
#include "ui/UiMessages.h"
#include "ui/WebAddresses.h"

namespace quillon {

namespace {

constexpr int BottomPanelHeight = 54;
constexpr int PictureMargin = 3;
constexpr int SizingDelayMs = 200;
constexpr const char* DraggedFileName = "Quillon picture.gif";

// The file's bytes, read through the platform's own stream (its errors are the program's).
QByteArray ReadWholeFile(const QString& fileName) {
    FileStream stream(fileName.toStdString(), FileMode::OpenRead);
    QByteArray bytes(static_cast<qsizetype>(stream.Size()), Qt::Uninitialized);
    stream.ReadBuffer(bytes.data(), static_cast<std::size_t>(bytes.size()));
    return bytes;
}

// Decodes the bytes already in memory, so that the shown picture and the saved bytes come from one
// reading of the file.
std::unique_ptr<TGIFImage> ReadGif(const QByteArray& gif) {
    auto image = std::make_unique<TGIFImage>();
    MemoryStream stream(std::vector<std::uint8_t>(gif.begin(), gif.end()));
    image->LoadFromStream(stream);
    return image;
}

constexpr const char* SaveFolderKey = "Software\\Holmvane\\Quillon\\Settings";
constexpr const char* SaveFolderName = "SV_SaveFolder";

// The folder of the last saved image; the home folder before the first, or when the store cannot
// be read (a damaged store is reported by the settings window).
QString RememberedSaveFolder() {
    try {
        const std::optional<QString> folder =
            WithUserStore([](SettingsStore& store) { return store.ReadText(SaveFolderKey, SaveFolderName); });
        // A remembered folder that has since been deleted or unmounted fails isDir and gives way
        // to the home folder.
        if (folder && QFileInfo(*folder).isDir()) return *folder;
    } catch (const std::exception&) {
    }
    return QDir::homePath();
}

// Raises the store's error: the image is saved, but the user learns the folder is not kept.
void RememberSaveFolder(const QString& folder) {
    WithUserStore([&](SettingsStore& store) { store.WriteText(SaveFolderKey, SaveFolderName, folder); });
}

}  // namespace

// The window has no Qt parent, so the main window neither deletes it nor has it kept above itself.
// mainWindow_ is a plain pointer that is not owned: it may be null, but otherwise must stay valid
// as long as this window uses it. The child widgets belong to their Qt parents, which the layouts
// and the scroll area set, so they are not deleted by hand.
TGifForm::TGifForm(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
    setWindowTitle(tr("Gif Preview"));
    setFont(DialogFont());
    setFixedSize(213, 264);

    ScrollBox1 = new QScrollArea;
    // Takes the focus, so that the keys scroll a picture larger than the window.
    ScrollBox1->setAccessibleName(tr("Preview picture"));
    auto* pictureHolder = new QWidget;
    auto* holderLayout = new QVBoxLayout(pictureHolder);
    holderLayout->setContentsMargins(PictureMargin, PictureMargin, PictureMargin, PictureMargin);
    GifImage1 = new GifPictureView;
    GifImage1->setAccessibleName(tr("Preview picture"));
    holderLayout->addWidget(GifImage1, 0, Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setWidget(pictureHolder);
    ScrollBox1->setWidgetResizable(true);

    auto* panel1 = new QFrame;
    panel1->setFixedHeight(BottomPanelHeight);
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    BitBtn1 = new QPushButton(tr("Save Image"), panel1);
    SetIconAfterFirstPaint(BitBtn1, QStyle::SP_DialogSaveButton);
    BitBtn1->setGeometry(6, 6, 88, 25);
    BitBtn1->setEnabled(false);
    Button1 = new QPushButton(tr("Show main window"), panel1);
    Button1->setGeometry(96, 6, 109, 25);
    SizeText = new QLabel(panel1);
    SizeText->move(6, 36);
    BTN_Copy = new QPushButton(tr("Copy"), panel1);
    BTN_Copy->setGeometry(145, 31, 60, 20);
    BTN_Copy->setToolTip(tr("Copy the picture (Ctrl+C); or drag it out of the window"));
    BTN_Copy->setEnabled(false);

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

    // Starting a running timer begins its wait anew, so pictures that follow each other within 200
    // ms cause a single sizing, for the last of them.
    Timer1 = new QTimer(this);
    Timer1->setInterval(SizingDelayMs);
    Timer1->setSingleShot(true);

    connect(BitBtn1, &QPushButton::clicked, this, &TGifForm::BitBtn1Click);
    connect(BTN_Copy, &QPushButton::clicked, this, &TGifForm::CopyToClipboard);
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &TGifForm::CopyToClipboard);
    // No WA_DeleteOnClose is set here, so closing only hides the window; the picture and placed_
    // are kept for the next ShowImage.
    for (const QKeySequence& closing : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(closing, this), &QShortcut::activated, this, &QWidget::close);
    GifImage1->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &TGifForm::Button1Click);
    connect(Timer1, &QTimer::timeout, this, &TGifForm::Timer1Timer);
}

// Defined here, where QTemporaryDir is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
TGifForm::~TGifForm() = default;

void TGifForm::ShowImage(const QString& fileName, bool bringToFront) {
    if (!QFileInfo::exists(fileName)) {
        QMessageBox::warning(this, uimsg::Text(uimsg::PreviewErrorCaption),
                             uimsg::Text(uimsg::PreviewErrorFormat).arg(ContactFormPage));
        return;
    }
    // The bytes stay as the job wrote them: Save Image writes these, not a new encoding of what
    // was read, so that the saved file is the one the command line makes.
    QByteArray gif = ReadWholeFile(fileName);
    // ReadGif runs before anything is replaced. If it raises an error, the view and gif_ both keep
    // what they held, so a caller that must not leave the old picture standing calls ClearPicture
    // first. gif is moved only after it has been decoded.
    GifImage1->SetPicture(ReadGif(gif));
    gif_ = std::move(gif);
    BitBtn1->setEnabled(true);
    BTN_Copy->setEnabled(true);
    Timer1->start();
    // Later pictures leave the window where the user has put it, unless SizeGifForm has to centre
    // it.
    if (!placed_) {
        // Beside the settings window, whose controls the user goes on changing.
        if (mainWindow_ != nullptr && mainWindow_->isVisible()) PlaceBeside(this, mainWindow_);
        else CentreOnScreen(this);
        placed_ = true;
    }
    show();
    if (!bringToFront) return;
    raise();
    activateWindow();
}

void TGifForm::ClearPicture() {
    GifImage1->SetPicture(nullptr);
    gif_.clear();
    BitBtn1->setEnabled(false);
    BTN_Copy->setEnabled(false);
    SizeText->clear();
    ShowWarnings({});
}

void TGifForm::ShowWarnings(const QStringList& warnings) {
    // The failed state ends only with an empty list, which ClearPicture passes; a list with
    // entries keeps it, as ShowFailure needs.
    if (warnings.isEmpty()) failed_ = false;
    warnings_ = warnings;
    WarningText->setVisible(!warnings.isEmpty());
    WarningText->setToolTip(warnings.join('\n'));
    FitWarningLine();
}

void TGifForm::ShowFailure(const QString& message) {
    ClearPicture();
    // The order matters: ClearPicture resets failed_ through ShowWarnings, so the flag is set
    // after it, and before the next ShowWarnings, which picks the line's wording by it.
    failed_ = true;
    ShowWarnings({message});
}

void TGifForm::FitWarningLine() {
    if (warnings_.isEmpty()) return WarningText->clear();
    // The first warning loses its end to the room; the count of the others stays whole.
    const QString line = uimsg::Text(failed_ ? uimsg::PreviewFailedLine : uimsg::PreviewWarningLine).arg(warnings_.first());
    const QString more =
        warnings_.size() > 1 ? uimsg::Text(uimsg::PreviewMoreWarnings).arg(warnings_.size() - 1) : QString();
    const QFontMetrics metrics = WarningText->fontMetrics();
    // With a width of 213 and margins of 6 on each side, 201 pixels remain; if the count takes 60
    // of them, the first warning is cut to 141. For three warnings the count says 2.
    const int room = width() - WarningText->contentsMargins().left() - WarningText->contentsMargins().right();
    WarningText->setText(metrics.elidedText(line, Qt::ElideRight, room - metrics.horizontalAdvance(more)) + more);
}

void TGifForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The line was cut for the old width, so it is cut again from warnings_, which keeps the full
    // texts.
    FitWarningLine();
}

void TGifForm::SizeGifForm() {
    const QSize picture = GifImage1->PictureSize();
    const GifFormFit fit = FitGifForm(picture, ScreenSizeOf(this));
    // The fit covers the picture without the warning line, whose height is added below. isVisible
    // is false for a child of a hidden window, so the line is counted only once the window is
    // shown, as it is when ShowImage's timer fires.
    const int warningLine = WarningText->isVisible() ? WarningText->sizeHint().height() : 0;
    SetOuterSize(this, fit.Window + QSize(0, warningLine));
    SizeText->setText(tr("%1w x %2h pixels").arg(picture.width()).arg(picture.height()));
    SizeText->adjustSize();
    if (fit.Moved) CentreOnScreen(this);
}

QByteArray TGifForm::EncodedPicture() const { return GifImage1->Picture() == nullptr ? QByteArray() : gif_; }

// Without a picture this does nothing, and no file is made. Errors from writing pass to the
// caller, which is why BitBtn1Click calls it inside RunHandler.
void TGifForm::SaveImageAs(const QString& fileName) {
    const QByteArray gif = EncodedPicture();
    if (gif.isEmpty()) return;
    MemoryStream bytes(std::vector<std::uint8_t>(gif.begin(), gif.end()));
    ReplaceFile(fileName.toStdString(), bytes);
}

void TGifForm::CopyToClipboard() {
    const QByteArray gif = EncodedPicture();
    if (gif.isEmpty()) return;
    // The clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(PictureMimeData(gif, GifImage1->ShownPixels()));
}

// Only observes the view's mouse events: each is passed on at the end, so the view still receives
// it.
bool TGifForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GifImage1 && event->type() == QEvent::MouseButtonPress) {
        pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    } else if (watched == GifImage1 && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // The distance is the sum of both axes. With a start distance of 10, a press at (5, 5) and
        // a move to (12, 9) give 7 + 4 = 11 and begin a drag; a smaller tremble during a click
        // does not.
        if ((move->buttons() & Qt::LeftButton) &&
            (move->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance())
            DragPicture();
    }
    return QWidget::eventFilter(watched, event);
}

void TGifForm::DragPicture() {
    const QByteArray gif = EncodedPicture();
    if (gif.isEmpty()) return;
    // A file manager takes a file: the picture waits in a private folder, replaced by each drag.
    if (dragFolder_ == nullptr) dragFolder_ = std::make_unique<QTemporaryDir>();
    QString file;
    // The folder may fail to be created; file then stays empty and the drag still offers the GIF
    // bytes and the pixels. The folder is removed with its content when the window is destroyed.
    if (dragFolder_->isValid()) {
        file = dragFolder_->filePath(DraggedFileName);
        MemoryStream bytes(std::vector<std::uint8_t>(gif.begin(), gif.end()));
        RunHandler(this, [&] { ReplaceFile(file.toStdString(), bytes); });
        if (!QFileInfo::exists(file)) file.clear();
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(PictureMimeData(gif, GifImage1->ShownPixels(), file));
    drag->setPixmap(QPixmap::fromImage(GifImage1->ShownPixels()).scaled(QSize(96, 96), Qt::KeepAspectRatio));
    // exec returns when the drag is over, and Qt deletes the QDrag itself afterwards.
    drag->exec(Qt::CopyAction);
}

void TGifForm::SetSuggestedName(const QString& fileName) { suggestedName_ = fileName; }

void TGifForm::BitBtn1Click() {
    QFileDialog dialog(this, tr("Save Image"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("GIF image (*.gif)"));
    dialog.setDefaultSuffix("gif");
    dialog.setDirectory(RememberedSaveFolder());
    if (!suggestedName_.isEmpty()) dialog.selectFile(suggestedName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString chosen = dialog.selectedFiles().first();
    RunHandler(this, [&] {
        // Saving comes first: if it raises an error, the remembered folder stays as it was.
        SaveImageAs(chosen);
        RememberSaveFolder(QFileInfo(chosen).absolutePath());
    });
}

void TGifForm::Button1Click() {
    if (mainWindow_ == nullptr) return;
    // Clears the minimized bit alone, so that a maximized main window comes back maximized.
    if (mainWindow_->isMinimized()) mainWindow_->setWindowState(mainWindow_->windowState() & ~Qt::WindowMinimized);
    mainWindow_->show();
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

void TGifForm::Timer1Timer() { SizeGifForm(); }

}  // namespace quillon

#pragma once
// The preview window: shows the GIF a preview produced, tells its size and saves it on request.

#include <QString>
#include <QStringList>
#include <memory>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QTemporaryDir;
class QTimer;

namespace quillon {

class GifPictureView;

class TGifForm : public QWidget {
    Q_OBJECT
public:
    // mainWindow is what "Show main window" brings to the front.
    explicit TGifForm(QWidget* mainWindow = nullptr);
    ~TGifForm() override;

    // Reads the GIF file into the window's own copy of the picture and shows the window; the file
    // may be deleted as soon as this returns. A missing file is reported in a message box; a
    // file that is not a readable GIF raises the reader's error, and the picture stays empty.
    // bringToFront false leaves the window where it is in the stack and the focus where it is,
    // for a picture that follows the user's typing.
    void ShowImage(const QString& fileName, bool bringToFront = true);
    // Empties the picture, its size line and its warnings, so that a failed preview never shows
    // the previous image as if it were the result.
    void ClearPicture();
    // What the job had to leave out or change, in a line under the picture (the first warning,
    // with the whole list in its tooltip); none hides the line.
    void ShowWarnings(const QStringList& warnings);
    // A preview that could not be made, in the line under the (now empty) picture.
    void ShowFailure(const QString& message);
    // Fits the window to the picture and shows the picture's size.
    void SizeGifForm();
    // Writes the picture's GIF bytes; the file appears only when complete.
    void SaveImageAs(const QString& fileName);
    // The shown GIF's bytes as its file held them, which Save Image writes; empty without a picture.
    QByteArray EncodedPicture() const;
    // The name Save Image offers, made from the picture's text.
    void SetSuggestedName(const QString& fileName);
    // Puts the picture on the clipboard as a GIF and as pixels.
    void CopyToClipboard();

    QPushButton* BitBtn1 = nullptr;  // "Save Image"
    QPushButton* Button1 = nullptr;  // "Show main window"
    QPushButton* BTN_Copy = nullptr;
    QLabel* SizeText = nullptr;
    QLabel* WarningText = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    GifPictureView* GifImage1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Dragging the picture out hands it over as a GIF file.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void BitBtn1Click();
    void Button1Click();
    void Timer1Timer();

private:
    void FitWarningLine();
    void DragPicture();

    QWidget* mainWindow_;
    QByteArray gif_;  // the shown picture's file
    QString suggestedName_;
    QStringList warnings_;
    bool failed_ = false;  // the line tells why there is no picture
    bool placed_ = false;
    QPoint pressedAt_;
    std::unique_ptr<QTemporaryDir> dragFolder_;  // holds the file a drag hands over, made on first drag
};

}  // namespace quillon

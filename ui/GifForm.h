#pragma once
// The preview window: shows the GIF a preview produced, tells its size and saves it on request.

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

namespace quillon {

class GifPictureView;

class TGifForm : public QWidget {
    Q_OBJECT
public:
    // mainWindow is what "Show main window" brings to the front.
    explicit TGifForm(QWidget* mainWindow = nullptr);

    // Reads the GIF file into the window's own copy of the picture and shows the window; the file
    // may be deleted as soon as this returns. A missing file is reported in a message box; a
    // file that is not a readable GIF raises the reader's error, and the picture stays empty.
    void ShowImage(const QString& fileName);
    // Empties the picture, its size line and its warnings, so that a failed preview never shows
    // the previous image as if it were the result.
    void ClearPicture();
    // What the job had to leave out or change, in a line under the picture (the first warning,
    // with the whole list in its tooltip); none hides the line.
    void ShowWarnings(const QStringList& warnings);
    // Fits the window to the picture and shows the picture's size.
    void SizeGifForm();
    // Writes the picture as a fresh GIF; the file appears only when complete.
    void SaveImageAs(const QString& fileName);

    QPushButton* BitBtn1 = nullptr;  // "Save Image"
    QPushButton* Button1 = nullptr;  // "Show main window"
    QLabel* SizeText = nullptr;
    QLabel* WarningText = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    GifPictureView* GifImage1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void BitBtn1Click();
    void Button1Click();
    void Timer1Timer();

private:
    void FitWarningLine();

    QWidget* m_mainWindow;
    QStringList m_warnings;
    bool m_placed = false;
};

}  // namespace quillon

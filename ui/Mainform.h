#pragma once
// The settings window: every setting of a conversion, remembered between runs, with the
// equivalent command line and an in-process preview. It wires its widgets to MainSettings, which
// holds the settings' defaults and meaning.

#include <cstdint>
#include <memory>
#include <optional>

#include <QWidget>

#include "ui/MainSettings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTemporaryDir;
class QTimer;
class QToolButton;

namespace quillon {

class ColourSwatch;
class TAboutBox;
class TColRedHelp;
class TCommandLineBox;
class TFontComboBox;
class TGauge;
class TGifForm;
class TSaveCheckBox;
class TSaveEdit;
class PreviewJobRunner;
struct PreviewOutcome;

// The windows the settings window opens, created after it.
struct MainformCompanions {
    TAboutBox* AboutBox = nullptr;
    TGifForm* GifForm = nullptr;
    TCommandLineBox* CommandLineBox = nullptr;
    TColRedHelp* ColRedHelp = nullptr;
};

class TMainform : public QWidget {
    Q_OBJECT
public:
    // Builds the window and restores the stored settings.
    explicit TMainform(QWidget* parent = nullptr);
    ~TMainform() override;

    void SetCompanions(const MainformCompanions& companions);

    // A preview job is running (its gauge and Cancel button show).
    bool PreviewRunning() const;
    // While the preview window is open, a change of a setting or of the text previews again
    // after this pause (a later change within it restarts the pause).
    static constexpr int FollowDelayMs = 40;
    // A running job's gauge and Cancel button appear after this long.
    static constexpr int GaugeDelayMs = 100;
    // Stores every setting in one write of the store; the one report naming the store and every
    // setting it could not store, or nullopt.
    std::optional<QString> StoreSettings();
    // Stops a running preview and removes the preview's private folder (made again when needed).
    void EndPreviews();

    QLabel* Image1 = nullptr;
    QPushButton* Button2 = nullptr;  // "Foreground :"
    QPushButton* Button3 = nullptr;  // "Background :"
    ColourSwatch* ForePanel = nullptr;
    ColourSwatch* BackPanel = nullptr;
    TSaveCheckBox* CK_Transparent = nullptr;
    TSaveCheckBox* CK_BackImage = nullptr;
    TSaveEdit* ED_ImageName = nullptr;
    QPushButton* BTN_Browse = nullptr;
    TSaveEdit* SV_Font = nullptr;
    TSaveEdit* SV_ColF = nullptr;
    TSaveEdit* SV_ColB = nullptr;
    TFontComboBox* FontBox = nullptr;
    QSpinBox* SP_Size = nullptr;
    QSpinBox* SP_Border = nullptr;
    TSaveCheckBox* CK_Bold = nullptr;
    TSaveCheckBox* CK_Italic = nullptr;
    TSaveCheckBox* CK_Underline = nullptr;
    TGauge* ProgBar1 = nullptr;
    TSaveEdit* SV_Size = nullptr;
    TSaveEdit* SV_Border = nullptr;
    TSaveEdit* SV_BBord = nullptr;
    // What the user typed and chose besides: the text, the justification, the method and whether
    // the picture's name box is enabled.
    TSaveEdit* SV_Text = nullptr;
    TSaveEdit* SV_Just = nullptr;
    TSaveEdit* SV_Meth = nullptr;
    TSaveEdit* SV_ImageChoice = nullptr;
    TSaveCheckBox* CK_Buttonize = nullptr;
    TSaveCheckBox* CK_Pressed = nullptr;
    QSpinBox* SP_BBord = nullptr;
    QLabel* ST_BBord = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // right
    QToolButton* SpeedButton3 = nullptr;  // centre
    QToolButton* SpeedButton2 = nullptr;  // left
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button4 = nullptr;  // "Help on colour reduction?"
    QPlainTextEdit* Text = nullptr;
    QPushButton* BTN_Preview = nullptr;
    QPushButton* Button1 = nullptr;  // "Command Line"
    QPushButton* BitBtn3 = nullptr;  // "&About..."
    QPushButton* BitBtn2 = nullptr;  // "&Close"
    QPushButton* BTN_Cancel = nullptr;  // stops a running preview, as Escape does
    // The animation row below the designed rows: kind, delay per frame, plays.
    QComboBox* CB_Animation = nullptr;
    QSpinBox* SP_Delay = nullptr;
    QSpinBox* SP_Loop = nullptr;
    TSaveEdit* SV_Anim = nullptr;
    TSaveEdit* SV_Dely = nullptr;
    TSaveEdit* SV_Loop = nullptr;

signals:
    // The window has closed and stored its settings: the program ends.
    void Closed();
    // A preview job has ended, its picture, warnings or error shown.
    void PreviewEnded();

public slots:
    void BTN_PreviewClick();
    void BTN_CancelClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BTN_BrowseClick();
    void Image1Click();

private slots:
    void CK_TransparentClick();
    void CK_BackImageClick();
    void CK_ButtonizeClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    void BuildBanner();
    void BuildColourRow(QWidget* row);
    void BuildFontRow(QWidget* row);
    void BuildEffectRow(QWidget* row);
    void BuildTextRow(QWidget* row);
    void BuildButtonRow(QWidget* row);
    void BuildAnimationRow(QWidget* row);
    void ConnectHandlers();
    void OrderTabStops();
    // A dragged file anywhere on the window comes here, also over the controls that take
    // dropped text themselves.
    void AcceptFileDrops();
    // A drag event of one local file, handled (true) or left to the target.
    bool FileDropEvent(QWidget* target, QEvent* event);
    // A picture becomes the background picture and is previewed; a text file dropped on the text
    // box gives its lines; anything else is refused with a message.
    void FileDropped(const QString& file, bool onTextBox);
    void FormCreate();
    // following: a run of the following preview, which keeps the old picture until the new
    // one is there, leaves the focus where the user types, and reports a failure under the
    // picture rather than in a box.
    void StartPreview(bool following = false);
    void FollowChanges();
    void SettingsChanged();
    void RunFollowingPreview();
    void PreviewFinished(const PreviewOutcome& outcome);
    // Locks what would start another job and shows the gauge soon, or the reverse.
    void ShowPreviewRunning(bool running);
    void ShowGauge(bool shown);
    // A check box's click: the settings' interlock rule for it, shown in the controls.
    void ApplyInterlock(void (*rule)(MainSettings&, bool), bool checked);
    // Runs the colour chooser for one swatch; the other swatch's colour is refused.
    void ChooseColour(ColourSwatch* target, const ColourSwatch* other);

    MainformCompanions companions_;
    QButtonGroup* justification_ = nullptr;
    std::unique_ptr<QTemporaryDir> scratch_;  // the preview's private folder, made on first use
    QString scratchFile_;
    // Declared after the folder: the job stops before its folder goes.
    std::unique_ptr<PreviewJobRunner> preview_;
    QTimer* followTimer_ = nullptr;
    QTimer* gaugeDelay_ = nullptr;
    bool following_ = false;  // the running job is a following one
    bool rerun_ = false;      // a change came while a job ran: preview again when it ends
};

}  // namespace quillon

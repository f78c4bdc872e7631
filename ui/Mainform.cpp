#include "ui/Mainform.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <climits>
#include <utility>

#include "engine/Job.h"
#include "engine/JobState.h"
#include "engine/Version.h"
#include "gif/GIFDefaults.h"
#include "ui/AboutBox.h"
#include "ui/BuiltInPictures.h"
#include "ui/ColRedHelp.h"
#include "ui/ColourSwatch.h"
#include "ui/CommandLineBox.h"
#include "ui/DesignFonts.h"
#include "ui/PlacedWidgets.h"
#include "ui/ErrorBox.h"
#include "ui/GifForm.h"
#include "ui/JustifyButton.h"
#include "ui/MainSettingsControls.h"
#include "ui/PreviewJob.h"
#include "ui/ScreenPlacement.h"
#include "ui/SettingsStore.h"
#include "ui/TFontComboBox.h"
#include "ui/TGauge.h"
#include "ui/TSaveCheckBox.h"
#include "ui/TSaveEdit.h"
#include "ui/TextBoxLines.h"
#include "ui/UiMessages.h"
#include "ui/WebAddresses.h"

namespace quillon {

namespace {

constexpr const char* PreviewFileName = "GifPreview.gif";
constexpr const char* SettingsKey = "\\Software\\Holmvane\\Quillon";
constexpr const char* SettingsSubKey = "Settings";

// The rows of the window, top to bottom: (top, height).
constexpr int WindowWidth = 453;
constexpr int BannerHeight = 64;
constexpr QRect ColourRow(0, 64, WindowWidth, 81);
constexpr QRect FontRow(0, 145, WindowWidth, 70);
constexpr QRect EffectRow(0, 215, WindowWidth, 70);
constexpr QRect TextRow(0, 285, WindowWidth, 125);
constexpr QRect ButtonRow(0, 410, WindowWidth, 33);
constexpr int WindowHeight = 443;

QWidget* MakeRow(QWidget* parent, const QRect& place) {
    auto* row = new QFrame(parent);
    row->setGeometry(place);
    row->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return row;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, const QRect& place) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(place);
    return button;
}

QSpinBox* MakeSpin(QWidget* parent, const QRect& place, int minimum, int maximum) {
    auto* spin = new QSpinBox(parent);
    spin->setGeometry(place);
    spin->setRange(minimum, maximum);
    return spin;
}

template <typename Control>
void StoreInSettings(Control* control, const QString& name) {
    control->setObjectName(name);
    control->Options.RegKey = SettingsKey;
    control->Options.RegSubKey = SettingsSubKey;
}

TSaveCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& text, QPoint place) {
    auto* check = new TSaveCheckBox(parent);
    StoreInSettings(check, name);
    check->setText(text);
    check->move(place);
    check->adjustSize();
    return check;
}

TSaveEdit* MakeStore(QWidget* parent, const QString& name) {
    auto* edit = new TSaveEdit(parent);
    StoreInSettings(edit, name);
    edit->hide();
    return edit;
}

}  // namespace

TMainform::TMainform(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setFont(DialogFont());
    setFixedSize(WindowWidth, WindowHeight);

    // Created in the order in which their settings are restored.
    BuildBanner();
    BuildEffectRow(MakeRow(this, EffectRow));
    BuildFontRow(MakeRow(this, FontRow));
    BuildColourRow(MakeRow(this, ColourRow));
    BuildTextRow(MakeRow(this, TextRow));
    BuildButtonRow(MakeRow(this, ButtonRow));
    ShowInControls(MainSettings{}, *this);
    preview_ = std::make_unique<PreviewJobRunner>(ProgBar1);
    gaugeDelay_ = new QTimer(this);
    gaugeDelay_->setSingleShot(true);
    gaugeDelay_->setInterval(GaugeDelayMs);
    connect(gaugeDelay_, &QTimer::timeout, this, [this] { ShowGauge(preview_->Running()); });
    ConnectHandlers();
    OrderTabStops();
    FormCreate();
    FollowChanges();
    CentreOnScreen(this);
}

TMainform::~TMainform() = default;

void TMainform::SetCompanions(const MainformCompanions& companions) { companions_ = companions; }

void TMainform::BuildBanner() {
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, WindowWidth, BannerHeight);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(BannerPicture()));
    Image1->setToolTip(tr("Visit the Ravensholt website"));
    Image1->setAccessibleName(tr("Ravensholt website"));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->installEventFilter(this);
}

void TMainform::BuildColourRow(QWidget* row) {
    PlaceLabel(row, tr("Choose colours :"), QPoint(6, 3));
    Button2 = MakeButton(row, tr("Foreground :"), QRect(9, 21, 75, 25));
    Button3 = MakeButton(row, tr("Background :"), QRect(9, 48, 75, 25));
    ForePanel = new ColourSwatch(row);
    ForePanel->setGeometry(93, 22, 43, 22);
    ForePanel->setAccessibleName(tr("Foreground colour"));
    BackPanel = new ColourSwatch(row);
    BackPanel->setGeometry(93, 49, 43, 22);
    BackPanel->setAccessibleName(tr("Background colour"));
    CK_Transparent = MakeCheck(row, "CK_Transparent", tr("Transparent background"), QPoint(153, 9));
    CK_BackImage = MakeCheck(row, "CK_BackImage", tr("Use background image"), QPoint(153, 30));
    ED_ImageName = new TSaveEdit(row);
    StoreInSettings(ED_ImageName, "ED_ImageName");
    ED_ImageName->setGeometry(162, 54, 181, 21);
    ED_ImageName->setAccessibleName(tr("Background image file"));
    BTN_Browse = MakeButton(row, tr("Browse..."), QRect(351, 48, 82, 25));
    BTN_Browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    SV_Font = MakeStore(row, "SV_Font");
    SV_ColF = MakeStore(row, "SV_ColF");
    SV_ColB = MakeStore(row, "SV_ColB");
}

void TMainform::BuildFontRow(QWidget* row) {
    FontBox = new TFontComboBox(row);
    FontBox->setGeometry(6, 6, 145, 22);
    FontBox->setAccessibleName(tr("Font"));
    SP_Size = MakeSpin(row, QRect(159, 6, 46, 22), INT_MIN, INT_MAX);
    PlaceLabel(row, tr("Size"), QPoint(210, 9))->setBuddy(SP_Size);
    const QString borderHint = tr("Amount of space around text");
    SP_Border = MakeSpin(row, QRect(159, 33, 46, 22), 1, 100);
    SP_Border->setToolTip(borderHint);
    QLabel* borderLabel = PlaceLabel(row, tr("Border Width"), QPoint(210, 36));
    borderLabel->setToolTip(borderHint);
    borderLabel->setBuddy(SP_Border);
    CK_Bold = MakeCheck(row, "CK_Bold", tr("Bold"), QPoint(6, 30));
    CK_Italic = MakeCheck(row, "CK_Italic", tr("Italic"), QPoint(54, 30));
    CK_Underline = MakeCheck(row, "CK_Underline", tr("Underline"), QPoint(6, 48));
    ProgBar1 = new TGauge(row);
    ProgBar1->setGeometry(372, 3, 55, 55);
    ProgBar1->setAccessibleName(tr("Progress"));
    ProgBar1->hide();
    BTN_Cancel = MakeButton(row, tr("Cancel"), QRect(292, 18, 75, 25));
    BTN_Cancel->setToolTip(tr("Stop the preview (Esc)"));
    BTN_Cancel->hide();
    SV_Size = MakeStore(row, "SV_Size");
    SV_Border = MakeStore(row, "SV_Border");
    SV_BBord = MakeStore(row, "SV_BBord");
}

void TMainform::BuildEffectRow(QWidget* row) {
    CK_Buttonize = MakeCheck(row, "CK_Buttonize", tr("Buttonize"), QPoint(6, 3));
    CK_Pressed = MakeCheck(row, "CK_Pressed", tr("Pressed (invert highlights)"), QPoint(12, 21));
    SP_BBord = MakeSpin(row, QRect(12, 42, 43, 22), INT_MIN, INT_MAX);
    ST_BBord = PlaceLabel(row, tr("buttonize border"), QPoint(63, 45));
    ST_BBord->setToolTip(tr("Width of button effect"));
    ST_BBord->setBuddy(SP_BBord);

    PlaceLabel(row, tr("Justification :"), QPoint(191, 3));
    SpeedButton1 = PlaceJustifyButton(row, "SpeedButton1", QPoint(194, 27), Qt::AlignRight, tr("Right"),
                                      tr("Justify text to the right"));
    SpeedButton3 = PlaceJustifyButton(row, "SpeedButton3", QPoint(221, 27), Qt::AlignHCenter, tr("Centre"),
                                      tr("Center text"));
    SpeedButton2 = PlaceJustifyButton(row, "SpeedButton2", QPoint(248, 27), Qt::AlignLeft, tr("Left"),
                                      tr("Justify text to the left"));
    justification_ = new QButtonGroup(this);
    justification_->setExclusive(true);
    for (QToolButton* button : {SpeedButton1, SpeedButton3, SpeedButton2}) justification_->addButton(button);

    QLabel* methodLabel = PlaceLabel(row, tr("Color Reduction Method :"), QPoint(293, 3));
    ComboBox1 = new QComboBox(row);
    ComboBox1->setGeometry(293, 21, 145, 21);
    methodLabel->setBuddy(ComboBox1);
    ComboBox1->setAccessibleName(tr("Color Reduction Method"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(ReductionMethodNames);
    ComboBox1->setCurrentIndex(-1);
    Button4 = MakeButton(row, tr("Help on colour reduction?"), QRect(293, 48, 148, 19));
}

void TMainform::BuildTextRow(QWidget* row) {
    QLabel* textLabel = PlaceLabel(row, tr("Text to convert :"), QPoint(9, 6));
    Text = new QPlainTextEdit(row);
    Text->setGeometry(6, 24, 436, 94);
    textLabel->setBuddy(Text);
    Text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text->setTabChangesFocus(true);
}

void TMainform::BuildButtonRow(QWidget* row) {
    BTN_Preview = MakeButton(row, tr("&Preview"), QRect(7, 4, 75, 25));
    BTN_Preview->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BTN_Preview->setToolTip(tr("Preview GIF image"));
    Button1 = MakeButton(row, tr("Command Line"), QRect(86, 4, 88, 25));
    Button1->setToolTip(tr("See the command line that is sent to %1").arg(ProgramName));
    BitBtn3 = MakeButton(row, tr("&About..."), QRect(295, 4, 75, 25));
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    BitBtn2 = MakeButton(row, tr("&Close"), QRect(373, 4, 75, 25));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
}

void TMainform::OrderTabStops() {
    // The rows are built in the order their settings are restored, not the order on screen.
    // Row by row, each row's columns left to right, each column top to bottom.
    const QList<QWidget*> order{Button2,      Button3,      CK_Transparent, CK_BackImage, ED_ImageName,
                                BTN_Browse,   FontBox,      CK_Bold,        CK_Underline, CK_Italic,
                                SP_Size,      SP_Border,    BTN_Cancel,     CK_Buttonize, CK_Pressed,
                                SP_BBord,     SpeedButton1, SpeedButton3,   SpeedButton2, ComboBox1,
                                Button4,      Text,         BTN_Preview,    Button1,      BitBtn3,
                                BitBtn2};
    for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    Text->setFocus();
}

void TMainform::ConnectHandlers() {
    connect(Button2, &QPushButton::clicked, this, &TMainform::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TMainform::Button3Click);
    // Setting a check mark in code runs these as a click does: the interlocks hold while the
    // settings are restored too.
    connect(CK_Transparent, &QCheckBox::toggled, this, &TMainform::CK_TransparentClick);
    connect(CK_BackImage, &QCheckBox::toggled, this, &TMainform::CK_BackImageClick);
    connect(CK_Buttonize, &QCheckBox::toggled, this, &TMainform::CK_ButtonizeClick);
    connect(BTN_Browse, &QPushButton::clicked, this, &TMainform::BTN_BrowseClick);
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TMainform::ComboBox1Change);
    connect(Button4, &QPushButton::clicked, this, &TMainform::Button4Click);
    connect(BTN_Preview, &QPushButton::clicked, this, &TMainform::BTN_PreviewClick);
    connect(BTN_Cancel, &QPushButton::clicked, this, &TMainform::BTN_CancelClick);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &TMainform::BTN_CancelClick);
    connect(preview_.get(), &PreviewJobRunner::Finished, this, &TMainform::PreviewFinished);
    connect(Button1, &QPushButton::clicked, this, &TMainform::Button1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TMainform::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TMainform::BitBtn2Click);
}

template <typename Visit>
void ForEachStoredControl(TMainform& form, Visit visit) {
    visit(form.CK_Buttonize);
    visit(form.CK_Pressed);
    visit(form.CK_Bold);
    visit(form.CK_Italic);
    visit(form.CK_Underline);
    visit(form.SV_Size);
    visit(form.SV_Border);
    visit(form.SV_BBord);
    visit(form.CK_Transparent);
    visit(form.CK_BackImage);
    visit(form.SV_Font);
    visit(form.SV_ColF);
    visit(form.SV_ColB);
    visit(form.ED_ImageName);
}

void TMainform::FormCreate() {
    const QString title = QString("Quillon v%1").arg(VersionText);
    setWindowTitle(title);
    SetApplicationTitle(title);

    // A setting that cannot be read is reported, and the others are still restored: closing the
    // window saves every control, so skipping them would overwrite the user's settings with defaults.
    QStringList unread;
    QString storePath;
    {
        const SettingsBatch batch;  // one reading of the store for all controls
        storePath = QDir::toNativeSeparators(SettingsBatch::Current()->Path());
        ForEachStoredControl(*this, [&unread](auto* control) {
            try {
                control->Restore();
            } catch (const std::exception&) {
                unread << control->objectName();
            }
        });
    }
    QStringList report;
    if (const std::optional<QString> damage = SettingsStore::TakeDamageReport()) report << *damage;
    if (!unread.isEmpty()) report << uimsg::Text(uimsg::SettingsNotRead).arg(storePath, unread.join(", "));
    // Shown once the event loop runs, over the window rather than before it appears.
    if (!report.isEmpty())
        QTimer::singleShot(0, this, [this, text = report.join("\n\n")] {
            QMessageBox::warning(this, uimsg::ProgramCaption, text);
        });

    // The check boxes have restored themselves, their interlocks included; the values kept as
    // text come from the hidden stores, where an empty store keeps the default.
    ShowInControls(WithStoredTexts(ReadControls(*this), ReadStores(*this)), *this);

    DefaultReductionMethod = ReductionMethodCode(ComboBox1->currentText());
}

std::optional<QString> TMainform::StoreSettings() {
    WriteStores(ToStoredTexts(ReadControls(*this)), *this);
    SettingsBatch batch;  // one locked, atomic write for all controls
    QStringList failed;
    ForEachStoredControl(*this, [&failed](auto* control) {
        try {
            control->Save();
        } catch (const std::exception&) {
            failed << control->objectName();
        }
    });
    try {
        batch.Commit();
    } catch (const std::exception&) {
        failed << batch.PendingNames();
    }
    if (failed.isEmpty()) return std::nullopt;
    return uimsg::Text(uimsg::SettingsNotStored).arg(QDir::toNativeSeparators(batch.Store().Path()), failed.join(", "));
}

void TMainform::EndPreviews() {
    preview_->Stop();
    ShowPreviewRunning(false);
    scratch_.reset();
}

void TMainform::closeEvent(QCloseEvent* event) {
    EndPreviews();
    if (const std::optional<QString> error = StoreSettings())
        QMessageBox::critical(this, uimsg::ProgramCaption, *error);
    event->accept();
    emit Closed();
}

bool TMainform::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) Image1Click();
    return QWidget::eventFilter(watched, event);
}

void TMainform::Button1Click() {
    companions_.CommandLineBox->SetLines(CommandLineLines(ReadControls(*this)));
    companions_.CommandLineBox->exec();
}

void TMainform::BTN_PreviewClick() { RunHandler(this, [this] { StartPreview(); }); }

void TMainform::BTN_CancelClick() { preview_->Cancel(); }

bool TMainform::PreviewRunning() const { return preview_->Running(); }

void TMainform::FollowChanges() {
    followTimer_ = new QTimer(this);
    followTimer_->setSingleShot(true);
    followTimer_->setInterval(FollowDelayMs);
    connect(followTimer_, &QTimer::timeout, this, &TMainform::RunFollowingPreview);
    for (QCheckBox* box : findChildren<QCheckBox*>()) connect(box, &QCheckBox::toggled, this, &TMainform::SettingsChanged);
    for (QSpinBox* spin : {SP_Size, SP_Border, SP_BBord})
        connect(spin, &QSpinBox::valueChanged, this, &TMainform::SettingsChanged);
    connect(ED_ImageName, &QLineEdit::textChanged, this, &TMainform::SettingsChanged);
    connect(FontBox, &QComboBox::currentIndexChanged, this, &TMainform::SettingsChanged);
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TMainform::SettingsChanged);
    connect(justification_, &QButtonGroup::buttonClicked, this, &TMainform::SettingsChanged);
    connect(ForePanel, &ColourSwatch::ColourChanged, this, &TMainform::SettingsChanged);
    connect(BackPanel, &ColourSwatch::ColourChanged, this, &TMainform::SettingsChanged);
    connect(Text, &QPlainTextEdit::textChanged, this, &TMainform::SettingsChanged);
}

void TMainform::SettingsChanged() {
    if (companions_.GifForm != nullptr && companions_.GifForm->isVisible()) followTimer_->start();
}

void TMainform::RunFollowingPreview() {
    if (preview_->Running()) {
        // The running job draws what is already out of date.
        rerun_ = true;
        preview_->Cancel();
        return;
    }
    RunHandler(this, [this] { StartPreview(true); });
}

void TMainform::StartPreview(bool following) {
    if (preview_->Running()) return;
    following_ = following;
    if (!following) companions_.GifForm->ClearPicture();
    if (scratch_ == nullptr) scratch_ = std::make_unique<QTemporaryDir>();
    if (!scratch_->isValid()) {
        scratch_.reset();
        throw std::runtime_error(uimsg::Text(uimsg::NoScratchFolder).toStdString());
    }
    scratchFile_ = scratch_->filePath(PreviewFileName);

    // The job reads the method when it writes the image; a change of the list while it runs
    // waits for the next job.
    DefaultReductionMethod = ReductionMethodCode(ComboBox1->currentText());
    const PreviewJobInput job = PreviewJob(ReadControls(*this), scratchFile_);
    ShowPreviewRunning(true);
    preview_->Start(PreviewRequest{job.Options, ScreenLines(Text), job.Settings});
}

void TMainform::PreviewFinished(const PreviewOutcome& outcome) {
    ShowPreviewRunning(false);
    TGifForm* gifForm = companions_.GifForm;
    // The scratch file goes on every way out, a failed job included.
    const struct ScratchRemoval {
        QString file;
        ~ScratchRemoval() { QFile::remove(file); }
    } removal{scratchFile_};
    if (outcome.Result == PreviewOutcome::Ending::Failed) {
        try {
            std::rethrow_exception(outcome.Error);
        } catch (const std::exception& error) {
            gifForm->ClearPicture();
            if (following_) gifForm->ShowFailure(ErrorBoxText(error));
            else ShowErrorBox(this, error);
        }
    } else if (outcome.Result == PreviewOutcome::Ending::Done) {
        RunHandler(this, [this, gifForm, &outcome] {
            gifForm->ShowImage(scratchFile_, !following_);
            gifForm->ShowWarnings(outcome.Warnings);
        });
    }
    emit PreviewEnded();
    if (std::exchange(rerun_, false)) RunFollowingPreview();
}

void TMainform::ShowPreviewRunning(bool running) {
    BTN_Preview->setEnabled(!running);
    // A job of a few milliseconds (a following preview while typing) does not flash the gauge.
    if (running) {
        gaugeDelay_->start();
        return;
    }
    gaugeDelay_->stop();
    ShowGauge(false);
    DefaultReductionMethod = ReductionMethodCode(ComboBox1->currentText());  // a choice made meanwhile
}

void TMainform::ShowGauge(bool shown) {
    ProgBar1->setVisible(shown);
    BTN_Cancel->setVisible(shown);
}

void TMainform::ChooseColour(ColourSwatch* target, const ColourSwatch* other) {
    const QColor chosen = QColorDialog::getColor(ToQColor(target->Colour()), this);
    if (!chosen.isValid()) return;
    if (FromQColor(chosen) == other->Colour()) {
        QMessageBox::warning(this, uimsg::ProgramCaption, uimsg::Text(uimsg::SameColour));
        return;
    }
    target->SetColour(FromQColor(chosen));
}

void TMainform::Button2Click() { ChooseColour(ForePanel, BackPanel); }

void TMainform::Button3Click() { ChooseColour(BackPanel, ForePanel); }

void TMainform::ApplyInterlock(void (*rule)(MainSettings&, bool), bool checked) {
    MainSettings settings = ReadControls(*this);
    rule(settings, checked);
    ShowChecks(settings, *this);
}

void TMainform::CK_TransparentClick() { ApplyInterlock(&SetTransparent, CK_Transparent->isChecked()); }

void TMainform::CK_BackImageClick() { ApplyInterlock(&SetBackImage, CK_BackImage->isChecked()); }

void TMainform::CK_ButtonizeClick() { ApplyInterlock(&SetButtonize, CK_Buttonize->isChecked()); }

void TMainform::BTN_BrowseClick() {
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Open"), QString(),
                                                        tr("Pictures (*.bmp *.png *.jpg *.jpeg);;Bitmaps (*.bmp);;"
                                                           "PNG images (*.png);;JPEG images (*.jpg *.jpeg)"));
    if (!chosen.isEmpty()) ED_ImageName->setText(QFileInfo(chosen).absoluteFilePath());
}

void TMainform::ComboBox1Change() {
    if (!preview_->Running()) DefaultReductionMethod = ReductionMethodCode(ComboBox1->currentText());
}

void TMainform::Button4Click() { companions_.ColRedHelp->ShowModeless(); }

void TMainform::BitBtn3Click() { companions_.AboutBox->ShowAbout(); }

void TMainform::Image1Click() { companions_.AboutBox->OpenWebPage(MakerWebSite); }

void TMainform::BitBtn2Click() { close(); }

}  // namespace quillon

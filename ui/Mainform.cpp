/*
 * Runs the settings window: it wires the controls, restores their values at the start, answers the
 * buttons and saves everything on close. The widgets hold the current settings; a handler that
 * needs them reads them into a MainSettings, then applies an interlock or builds a command from
 * that value. Start-up goes from controls with defaults, through the preview runner and the
 * handlers, to the restored values. SetCompanions has to be called before the command line, colour
 * help or about box is asked for, since those handlers go through companions_.
 */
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
#include <QTemporaryDir>
#include <QTimer>

#include <utility>

#include "engine/Job.h"
#include "engine/JobState.h"
#include "engine/Version.h"
#include "ui/AboutBox.h"
#include "ui/ColRedHelp.h"
#include "ui/ColourSwatch.h"
#include "ui/CommandLineBox.h"
#include "ui/DesignFonts.h"
#include "ui/ErrorBox.h"
#include "ui/GifForm.h"
#include "ui/MainSettingsControls.h"
#include "ui/PreviewJob.h"
#include "ui/ScreenPlacement.h"
#include "ui/SettingsStore.h"
#include "ui/ShellCommand.h"
#include "ui/TFontComboBox.h"
#include "ui/TGauge.h"
#include "ui/TSaveCheckBox.h"
#include "ui/TSaveEdit.h"
#include "ui/TextBoxLines.h"
#include "ui/UiMessages.h"
#include "ui/WebAddresses.h"

namespace quillon {

TMainform::TMainform(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setFont(DialogFont());
    BuildControls();
    // The defaults must be in the controls before FormCreate, which starts from what they show and
    // replaces only what the stores hold.
    ShowInControls(MainSettings{}, *this);
    // ConnectHandlers connects to this runner's Finished signal, so the runner has to exist first.
    preview_ = std::make_unique<PreviewJobRunner>(ProgBar1);
    gaugeDelay_ = new QTimer(this);
    gaugeDelay_->setSingleShot(true);
    gaugeDelay_->setInterval(GaugeDelayMs);
    // The preview may have ended before the delay runs out, so the runner is asked at that moment.
    connect(gaugeDelay_, &QTimer::timeout, this, [this] { ShowGauge(preview_->Running()); });
    ConnectHandlers();
    OrderTabStops();
    AcceptFileDrops();
    // This comes after ConnectHandlers so that the check boxes find their interlocks connected
    // when they are restored.
    FormCreate();
    FollowChanges();
    CentreOnScreen(this);
}

TMainform::~TMainform() = default;

void TMainform::SetCompanions(const MainformCompanions& companions) { companions_ = companions; }

void TMainform::ConnectHandlers() {
    connect(Button2, &QPushButton::clicked, this, &TMainform::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TMainform::Button3Click);
    // Setting a check mark in code runs these as a click does: the interlocks hold while the
    // settings are restored too.
    connect(CK_Transparent, &QCheckBox::toggled, this, &TMainform::CK_TransparentClick);
    connect(CK_BackImage, &QCheckBox::toggled, this, &TMainform::CK_BackImageClick);
    connect(CK_Buttonize, &QCheckBox::toggled, this, &TMainform::CK_ButtonizeClick);
    connect(BTN_Browse, &QPushButton::clicked, this, &TMainform::BTN_BrowseClick);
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

// The one list of the controls that are kept, shared by restoring and saving so that the two
// cannot differ. The order matters when restoring, because a mark that becomes checked runs its
// interlock and the later box wins: if CK_Buttonize and CK_Transparent were both stored as
// checked, CK_Transparent comes later and switches CK_Buttonize off.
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
    visit(form.SV_Text);
    visit(form.SV_Just);
    visit(form.SV_Meth);
    visit(form.SV_ImageChoice);
    visit(form.SV_Anim);
    visit(form.SV_Dely);
    visit(form.SV_Loop);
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
        // The path is fetched while the batch is open, because the report that names it is put
        // together after the batch has ended.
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
}

// Returns the message to show, or nullopt when nothing failed. The hidden edits are filled first,
// since ForEachStoredControl saves those and not the spin boxes and swatches behind them. A
// control whose Save throws is noted by name and the rest are still saved.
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
        // A failed commit concerns the controls still waiting in the batch, so their names join
        // those whose Save failed.
        failed << batch.PendingNames();
    }
    if (failed.isEmpty()) return std::nullopt;
    return uimsg::Text(uimsg::SettingsNotStored).arg(QDir::toNativeSeparators(batch.Store().Path()), failed.join(", "));
}

// The runner is stopped before scratch_ is released, so that the release does not come in the
// middle of a preview.
void TMainform::EndPreviews() {
    preview_->Stop();
    ShowPreviewRunning(false);
    scratch_.reset();
}

// A failed save is reported but does not keep the window open. The previews end first because the
// message box runs its own event loop, in which a finishing preview could otherwise still be
// handled. Closed is emitted last, after the user has dismissed the message.
void TMainform::closeEvent(QCloseEvent* event) {
    EndPreviews();
    if (const std::optional<QString> error = StoreSettings())
        QMessageBox::critical(this, uimsg::ProgramCaption, *error);
    event->accept();
    emit Closed();
}

// A mouse release on Image1 counts as a click and still goes on to the base class. Other watched
// widgets are offered to FileDropEvent, and only an event it takes is kept from them.
bool TMainform::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) Image1Click();
    if (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr && widget != Image1 &&
                                                          FileDropEvent(widget, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Settings and lines are read once, so the command and the check of what it cannot carry describe
// the same state.
void TMainform::Button1Click() {
    const MainSettings settings = ReadControls(*this);
    const StringList lines = TypedLines(Text->toPlainText());
    companions_.CommandLineBox->SetCommand(CommandLine(settings, lines),
                                           CommandCannotCarry(PreviewJobRequest(settings, {}, lines)));
    companions_.CommandLineBox->exec();
}


// Serves both swatches; other holds the colour that target may not take. With a black background,
// choosing black as the foreground brings the warning and leaves the old foreground. An invalid
// colour means that the dialog was cancelled.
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

// The toggled box already has its new mark when this reads the controls, and the rule changes the
// others. Checking CK_Transparent while CK_Buttonize is on clears Buttonize; ShowChecks then
// unchecks that box and disables the bevel controls. It does so with signals blocked, so one
// interlock does not set off the next.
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
    // An empty name means that the dialog was cancelled, and the old name stays. The absolute path
    // keeps the picture's name independent of the current directory.
    if (!chosen.isEmpty()) ED_ImageName->setText(QFileInfo(chosen).absoluteFilePath());
}

void TMainform::Button4Click() { companions_.ColRedHelp->ShowModeless(); }

void TMainform::BitBtn3Click() { companions_.AboutBox->ShowAbout(); }

void TMainform::Image1Click() { companions_.AboutBox->OpenWebPage(MakerWebSite); }

// Closing this way passes through closeEvent, so the previews end and the settings are saved here
// too.
void TMainform::BitBtn2Click() { close(); }

}  // namespace quillon

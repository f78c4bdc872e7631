#include "ui/Mainform.h"

// The settings window's preview: the job runs beside the event loop, one at a time, and while the
// preview window is open every change of a setting runs it again.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>
#include <utility>

#include "ui/ColourSwatch.h"
#include "ui/EngineMessageTexts.h"
#include "ui/ErrorBox.h"
#include "ui/GifForm.h"
#include "ui/MainSettingsControls.h"
#include "ui/PreviewJob.h"
#include "ui/TFontComboBox.h"
#include "ui/TGauge.h"
#include "ui/TSaveEdit.h"
#include "ui/SuggestedName.h"
#include "ui/TextBoxLines.h"
#include "ui/UiMessages.h"

namespace quillon {

namespace {

constexpr const char* PreviewFileName = "GifPreview.gif";

}  // namespace

void TMainform::BTN_PreviewClick() { RunHandler(this, [this] { StartPreview(); }); }

void TMainform::BTN_CancelClick() { preview_->Cancel(); }

bool TMainform::PreviewRunning() const { return preview_->Running(); }

void TMainform::FollowChanges() {
    followTimer_ = new QTimer(this);
    followTimer_->setSingleShot(true);
    followTimer_->setInterval(FollowDelayMs);
    connect(followTimer_, &QTimer::timeout, this, &TMainform::RunFollowingPreview);
    for (QCheckBox* box : findChildren<QCheckBox*>()) connect(box, &QCheckBox::toggled, this, &TMainform::SettingsChanged);
    for (QSpinBox* spin : {SP_Size, SP_Border, SP_BBord, SP_Delay, SP_Loop})
        connect(spin, &QSpinBox::valueChanged, this, &TMainform::SettingsChanged);
    connect(ED_ImageName, &QLineEdit::textChanged, this, &TMainform::SettingsChanged);
    connect(FontBox, &QComboBox::currentIndexChanged, this, &TMainform::SettingsChanged);
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TMainform::SettingsChanged);
    connect(CB_Animation, &QComboBox::currentIndexChanged, this, &TMainform::SettingsChanged);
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
    // This job reads the controls as they are now: a follow-up still counting down would only
    // cancel it as out of date and draw the same again.
    if (followTimer_ != nullptr) followTimer_->stop();
    following_ = following;
    if (!following) companions_.GifForm->ClearPicture();
    if (scratch_ == nullptr) scratch_ = std::make_unique<QTemporaryDir>();
    if (!scratch_->isValid()) {
        scratch_.reset();
        throw std::runtime_error(uimsg::Text(uimsg::NoScratchFolder).toStdString());
    }
    scratchFile_ = scratch_->filePath(PreviewFileName);

    // The request carries the list's method: a change of the list while the job runs waits for
    // the next job.
    ShowPreviewRunning(true);
    const StringList lines = TypedLines(Text->toPlainText());
    companions_.GifForm->SetSuggestedName(SuggestedFileName(lines));
    preview_->Start(PreviewJobRequest(ReadControls(*this), scratchFile_, lines));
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
            QStringList warnings;
            for (const QString& warning : outcome.Warnings) warnings << TranslatedEngineMessage(warning);
            gifForm->ShowWarnings(warnings);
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
}

void TMainform::ShowGauge(bool shown) {
    ProgBar1->setVisible(shown);
    BTN_Cancel->setVisible(shown);
}

}  // namespace quillon

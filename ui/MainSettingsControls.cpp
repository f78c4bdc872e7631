/*
 * Copies a settings value into the window's widgets and back, and moves the stored texts in and
 * out of the hidden SV_ edits. ReadControls builds a new MainSettings from the widgets alone, so
 * they are the only place the current settings live. ShowInControls goes the other way and leaves
 * the interlocked check marks to ShowChecks, which also serves alone after a click. ReadStores and
 * WriteStores carry texts without looking at them; WithStoredTexts and ToStoredTexts give them
 * their meaning.
 */
#include "ui/MainSettingsControls.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

#include "ui/ColourSwatch.h"
#include "ui/Mainform.h"
#include "ui/TFontComboBox.h"
#include "ui/TSaveCheckBox.h"
#include "ui/TSaveEdit.h"

namespace quillon {

namespace {

// The window's toggled handlers read all the controls and apply an interlock. With the signals
// blocked, that cannot happen while the settings are only half shown.
void SetCheckedQuietly(QAbstractButton* button, bool checked) {
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}

// Left is the answer when neither of the other two is down, so SpeedButton2 needs no test.
std::uint8_t ShownJustification(const TMainform& form) {
    if (form.SpeedButton1->isChecked()) return JustifyRight;
    if (form.SpeedButton3->isChecked()) return JustifyCentre;
    return JustifyLeft;
}

// The inverse of ShownJustification; a value that is neither right nor centre gives the left
// button.
QToolButton* JustificationButton(const TMainform& form, std::uint8_t justification) {
    switch (justification) {
    case JustifyRight: return form.SpeedButton1;
    case JustifyCentre: return form.SpeedButton3;
    default: return form.SpeedButton2;
    }
}

}  // namespace

MainSettings ReadControls(const TMainform& form) {
    MainSettings settings;
    settings.Foreground = form.ForePanel->Colour();
    settings.Background = form.BackPanel->Colour();
    settings.Transparent = form.CK_Transparent->isChecked();
    settings.BackImage = form.CK_BackImage->isChecked();
    settings.ImageName = form.ED_ImageName->text();
    // This cannot be worked out from the check boxes, because unchecking one leaves the name box
    // as it was.
    settings.ImageChoiceEnabled = form.ED_ImageName->isEnabled();
    // Index -1 means that the face is not in the list. ShowInControls has put its name in the
    // placeholder, so reading it from there keeps the face through a read and a save.
    settings.FontName =
        form.FontBox->currentIndex() >= 0 ? form.FontBox->currentText() : form.FontBox->placeholderText();
    settings.Size = form.SP_Size->value();
    settings.Border = form.SP_Border->value();
    settings.Bold = form.CK_Bold->isChecked();
    settings.Italic = form.CK_Italic->isChecked();
    settings.Underline = form.CK_Underline->isChecked();
    settings.Buttonize = form.CK_Buttonize->isChecked();
    settings.Pressed = form.CK_Pressed->isChecked();
    settings.BevelWidth = form.SP_BBord->value();
    settings.Justification = ShownJustification(form);
    settings.ReductionMethod = form.ComboBox1->currentText();
    settings.Text = form.Text->toPlainText();
    // A box without a selection has index -1, which is raised to 0; the list's order must be that
    // of AnimationKind.
    settings.Animation = static_cast<AnimationKind>(std::max(0, form.CB_Animation->currentIndex()));
    settings.AnimationDelay = form.SP_Delay->value();
    settings.AnimationLoop = form.SP_Loop->value();
    return settings;
}

void ShowChecks(const MainSettings& settings, TMainform& form) {
    SetCheckedQuietly(form.CK_Transparent, settings.Transparent);
    SetCheckedQuietly(form.CK_BackImage, settings.BackImage);
    SetCheckedQuietly(form.CK_Buttonize, settings.Buttonize);
    form.ED_ImageName->setEnabled(settings.ImageChoiceEnabled);
    form.BTN_Browse->setEnabled(settings.ImageChoiceEnabled);
    const bool bevel = BevelChoiceEnabled(settings);
    // Only the enabled state changes here: CK_Pressed keeps its mark while the button effect is
    // off.
    form.CK_Pressed->setEnabled(bevel);
    form.SP_BBord->setEnabled(bevel);
    form.ST_BBord->setEnabled(bevel);
}

void ShowInControls(const MainSettings& settings, TMainform& form) {
    form.ForePanel->SetColour(settings.Foreground);
    form.BackPanel->SetColour(settings.Background);
    ShowChecks(settings, form);
    form.ED_ImageName->setText(settings.ImageName);
    form.FontBox->setCurrentIndex(form.FontBox->findText(settings.FontName, Qt::MatchExactly));
    // A remembered face that is not installed is still the one the settings use: the box shows it.
    form.FontBox->setPlaceholderText(settings.FontName);
    form.SP_Size->setValue(settings.Size);
    form.SP_Border->setValue(settings.Border);
    form.CK_Bold->setChecked(settings.Bold);
    form.CK_Italic->setChecked(settings.Italic);
    form.CK_Underline->setChecked(settings.Underline);
    form.CK_Pressed->setChecked(settings.Pressed);
    form.SP_BBord->setValue(settings.BevelWidth);
    SetCheckedQuietly(JustificationButton(form, settings.Justification), true);
    form.ComboBox1->setEditText(settings.ReductionMethod);
    // Setting the same text again would move the cursor and run a following preview.
    if (form.Text->toPlainText() != settings.Text) form.Text->setPlainText(settings.Text);
    form.CB_Animation->setCurrentIndex(static_cast<int>(settings.Animation));
    form.SP_Delay->setValue(settings.AnimationDelay);
    form.SP_Loop->setValue(settings.AnimationLoop);
}

// The struct is filled by position and all its members are QString, so this order must match
// StoredTexts; two swapped entries would still compile.
StoredTexts ReadStores(const TMainform& form) {
    return {form.SV_Font->text(), form.SV_ColF->text(),   form.SV_ColB->text(),   form.SV_Size->text(),
            form.SV_Border->text(), form.SV_BBord->text(), form.SV_Text->text(), form.SV_Just->text(),
            form.SV_Meth->text(), form.SV_ImageChoice->text(), form.SV_Anim->text(), form.SV_Dely->text(),
            form.SV_Loop->text()};
}

// This only fills the edits. The values are kept once StoreSettings has saved the controls and
// committed the batch.
void WriteStores(const StoredTexts& stored, TMainform& form) {
    form.SV_Font->setText(stored.Font);
    form.SV_ColF->setText(stored.Foreground);
    form.SV_ColB->setText(stored.Background);
    form.SV_Size->setText(stored.Size);
    form.SV_Border->setText(stored.Border);
    form.SV_BBord->setText(stored.BevelWidth);
    form.SV_Text->setText(stored.Text);
    form.SV_Just->setText(stored.Justification);
    form.SV_Meth->setText(stored.Method);
    form.SV_ImageChoice->setText(stored.ImageChoice);
    form.SV_Anim->setText(stored.Animation);
    form.SV_Dely->setText(stored.AnimationDelay);
    form.SV_Loop->setText(stored.AnimationLoop);
}

}  // namespace quillon

#include "ui/MainSettings.h"

#include <algorithm>

#include "engine/OptionParser.h"
#include "engine/ReductionMethodNames.h"
#include "reduce/IndexedBitmap.h"
#include "ui/ShellCommand.h"
#include "ui/SuggestedName.h"

namespace quillon {

namespace {

// The stored number, or the value as it was when the store is empty or holds no number.
template <typename Number>
void ReadStoredNumber(const QString& text, Number& value) {
    bool ok = false;
    const int stored = text.toInt(&ok);
    if (ok) value = static_cast<Number>(stored);
}

}  // namespace

QStringList ReductionMethodList() {
    QStringList names;
    for (const char* name : ReductionMethodNames) names << name;
    return names;
}

std::uint8_t ReductionMethodCode(const QString& text) {
    // "none" has no place in the list: the window always reduces.
    const auto position = ReductionMethodList().indexOf(text);
    return position >= 0 ? static_cast<std::uint8_t>(position + 1) : reduction::Quantize;
}

void SetTransparent(MainSettings& settings, bool checked) {
    settings.Transparent = checked;
    if (!checked) return;
    settings.BackImage = false;
    settings.ImageChoiceEnabled = false;
    // A button is never transparent: the two exclude each other whichever comes second.
    settings.Buttonize = false;
}

void SetBackImage(MainSettings& settings, bool checked) {
    settings.BackImage = checked;
    if (!checked) return;
    settings.Transparent = false;
    settings.ImageChoiceEnabled = true;
}

void SetButtonize(MainSettings& settings, bool checked) {
    settings.Buttonize = checked;
    if (checked) settings.Transparent = false;
}

QString BoolText(bool value) { return value ? "true" : "false"; }

JobRequest PreviewJobRequest(const MainSettings& settings, const QString& outputPath, StringList lines) {
    JobRequest request;
    request.TextLines = std::move(lines);
    if (!settings.FontName.isEmpty()) request.TextFont.Name = settings.FontName.toStdString();
    request.TextFont.Size = settings.Size;
    request.Layout.SizeGiven = true;  // as the size key of the command line it shows
    // Only the low 24 bits have a text form: the command line's colours are these.
    request.TextFont.Color = settings.Foreground & 0xFFFFFF;
    request.TextFont.Style = FontStyle{settings.Bold, settings.Italic, settings.Underline};
    request.BackColour = settings.Background & 0xFFFFFF;
    request.BorderWidth = settings.Border;
    request.Transparent = settings.Transparent;
    if (settings.BackImage) request.BackgroundImageName = settings.ImageName.toStdString();
    request.ButtonEffect = settings.Buttonize;
    request.PressedLook = settings.Pressed;
    request.BevelWidth = settings.BevelWidth;
    request.Justification = settings.Justification;
    request.ReductionMethod = ReductionMethodCode(settings.ReductionMethod);
    request.Animation.Kind = settings.Animation;
    request.Animation.Delay = settings.AnimationDelay < 0 ? -1 : settings.AnimationDelay;
    // 0 plays without end, as every kind the window offers does by default: the request keeps its
    // own default then, so that the command line names no loop the program would not need.
    request.Animation.Loop = settings.AnimationLoop == 0 ? AnimationSettings{}.Loop : settings.AnimationLoop;
    request.OutputName = outputPath.toStdString();
    return request;
}

QString CommandLine(const MainSettings& settings, const StringList& lines) {
    return ShellCommand(PreviewJobRequest(settings, SuggestedFileName(lines), lines));
}

StoredTexts ToStoredTexts(const MainSettings& settings) {
    return {settings.FontName,
            QString::number(static_cast<std::int32_t>(settings.Foreground)),
            QString::number(static_cast<std::int32_t>(settings.Background)),
            QString::number(settings.Size),
            QString::number(settings.Border),
            QString::number(settings.BevelWidth),
            settings.Text,
            JustificationText(settings.Justification),
            settings.ReductionMethod,
            BoolText(settings.ImageChoiceEnabled),
            AnimationKindNames().at(static_cast<int>(settings.Animation)),
            QString::number(settings.AnimationDelay),
            QString::number(settings.AnimationLoop)};
}

MainSettings WithStoredTexts(MainSettings settings, const StoredTexts& stored) {
    if (!stored.Font.isEmpty()) settings.FontName = stored.Font;
    ReadStoredNumber(stored.Foreground, settings.Foreground);
    ReadStoredNumber(stored.Background, settings.Background);
    ReadStoredNumber(stored.Size, settings.Size);
    ReadStoredNumber(stored.Border, settings.Border);
    ReadStoredNumber(stored.BevelWidth, settings.BevelWidth);
    settings.Text = stored.Text;
    // The just key's words, each read back exactly; "left" is the only other one.
    if (stored.Justification == "left" || stored.Justification == JustificationText(JustifyRight) ||
        stored.Justification == JustificationText(JustifyCentre))
        settings.Justification = JustificationFromText(stored.Justification.toStdString());
    if (!stored.Method.isEmpty()) settings.ReductionMethod = stored.Method;
    if (stored.ImageChoice == "true" || stored.ImageChoice == "false")
        settings.ImageChoiceEnabled = stored.ImageChoice == "true";
    if (const auto kind = AnimationKindNames().indexOf(stored.Animation); kind >= 0)
        settings.Animation = static_cast<AnimationKind>(kind);
    // The GIF's fields are 16 bits; a negative delay is the kind's own.
    ReadStoredNumber(stored.AnimationDelay, settings.AnimationDelay);
    settings.AnimationDelay = std::clamp(settings.AnimationDelay, -1, 0xFFFF);
    ReadStoredNumber(stored.AnimationLoop, settings.AnimationLoop);
    settings.AnimationLoop = std::clamp(settings.AnimationLoop, 0, 0xFFFF);
    return settings;
}

}  // namespace quillon

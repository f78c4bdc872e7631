#pragma once
// The settings window's settings as a plain value: every control's value, with its default stated
// here once, and what the window makes of them: the option string of a preview, the lines of the
// command line window, the texts of the hidden stores, and the interlocks between the check boxes.
// Nothing here needs a window, so all of it is tested without one.

#include <cstdint>

#include <QString>
#include <QStringList>

#include "engine/Colours.h"
#include "engine/JobRequest.h"
#include "platform/core/StringList.h"

namespace quillon {

struct MainSettings {
    ColourValue Foreground = 0x008000;  // green
    ColourValue Background = 0x000000;  // black
    bool Transparent = true;
    bool BackImage = false;
    QString ImageName;
    // The name box and Browse: checking "Use background image" enables them, checking
    // "Transparent background" disables them, and unchecking either leaves them as they are.
    bool ImageChoiceEnabled = false;
    QString FontName = "Times New Roman";
    int Size = 10;
    int Border = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Buttonize = false;
    bool Pressed = false;
    int BevelWidth = 10;
    std::uint8_t Justification = JustifyLeft;
    // As the method list shows it; a text that names no method means Quantize.
    QString ReductionMethod = "Quantize";
    // The text box as typed, its lines ending where Enter was pressed.
    QString Text;
    // The animation row: the kind, the hundredths of a second per frame (negative: the kind's
    // default) and the number of plays (0: without end).
    AnimationKind Animation = AnimationKind::None;
    int AnimationDelay = -1;
    int AnimationLoop = 0;

    bool operator==(const MainSettings&) const = default;
};

// The method list's entries, in the order of their codes 1 to 8.
QStringList ReductionMethodList();
// The method code for a text of the method list: its position + 1, or 7 (Quantize) for any text
// that names no method.
std::uint8_t ReductionMethodCode(const QString& text);

// The pressed, bevel width and its label are usable exactly when the button effect is on.
inline bool BevelChoiceEnabled(const MainSettings& settings) { return settings.Buttonize; }

// A check box set by the user, with what it does to the others: a transparent background turns
// the background image and the button effect off, a background image turns transparency off, a
// button effect turns transparency off. Unchecking a box changes nothing else.
void SetTransparent(MainSettings& settings, bool checked);
void SetBackImage(MainSettings& settings, bool checked);
void SetButtonize(MainSettings& settings, bool checked);

// "true" or "false".
QString BoolText(bool value);

// What a preview asks its job for: the settings as the request's values (the same request the
// command line window's options give), the text box's lines and the output path. A picture name
// that finds no file still goes to the job, which draws without it and warns.
JobRequest PreviewJobRequest(const MainSettings& settings, const QString& outputPath, StringList lines);
// The command the command line window shows: the preview's request with the text box's lines,
// written to a file named after the text.
QString CommandLine(const MainSettings& settings, const StringList& lines);

// The hidden stores' texts: the face name; the colours as signed decimal numbers of the
// 0x00BBGGRR value; the size, border and bevel width in decimal; the text as typed; the
// justification as the just key writes it; the method as the list shows it; whether the picture's
// name box is enabled, "true" or "false".
struct StoredTexts {
    QString Font;
    QString Foreground;
    QString Background;
    QString Size;
    QString Border;
    QString BevelWidth;
    QString Text;
    QString Justification;
    QString Method;
    QString ImageChoice;
    QString Animation;  // as the anim key writes it
    QString AnimationDelay;
    QString AnimationLoop;
};
StoredTexts ToStoredTexts(const MainSettings& settings);
// settings with the stored values put in; an empty store, or one that holds no number or keyword
// where one belongs, leaves that value as it is in settings (an empty text box stays empty).
MainSettings WithStoredTexts(MainSettings settings, const StoredTexts& stored);

}  // namespace quillon

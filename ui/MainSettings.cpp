#include "ui/MainSettings.h"

#include <QCoreApplication>

#include "engine/Version.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {

namespace {

// What the command line window shows in place of the output file and the text; the option names
// around them are the command line's own and stay as they are.
constexpr const char* OutputPlaceholder =
    QT_TRANSLATE_NOOP("quillon::MainSettings", "whatever filename you choose when you click save");
constexpr const char* TextPlaceholder = QT_TRANSLATE_NOOP("quillon::MainSettings", "The text you have specified");

QString Translated(const char* text) { return QCoreApplication::translate("quillon::MainSettings", text); }

QString Hex(ColourValue colour) { return QString::fromStdString(ColourToHex(colour)); }

QString ColourGroup(const MainSettings& settings) {
    return QString("colr='%1' back='%2' tran='%3'")
        .arg(Hex(settings.Foreground), Hex(settings.Background), BoolText(settings.Transparent));
}

QString ColourFontGroup(const MainSettings& settings) {
    return QString("%1 font='%2'").arg(ColourGroup(settings), settings.FontName);
}

QString SizeStyleGroup(const MainSettings& settings) {
    return QString("size='%1' bold='%2' ital='%3' undr='%4' bord='%5'")
        .arg(settings.Size)
        .arg(BoolText(settings.Bold), BoolText(settings.Italic), BoolText(settings.Underline))
        .arg(settings.Border);
}

// The stored number, or the value as it was when the store is empty or holds no number.
template <typename Number>
void ReadStoredNumber(const QString& text, Number& value) {
    bool ok = false;
    const int stored = text.toInt(&ok);
    if (ok) value = static_cast<Number>(stored);
}

}  // namespace

const QStringList ReductionMethodNames{"Windows20", "Windows256", "WindowsGray", "Monochrome",
                                       "GrayScale", "Netscape",   "Quantize",    "QuantizeWindows"};

std::uint8_t ReductionMethodCode(const QString& text) {
    const auto position = ReductionMethodNames.indexOf(text);
    return position >= 0 ? static_cast<std::uint8_t>(position + 1) : reduction::Quantize;
}

void SetTransparent(MainSettings& settings, bool checked) {
    settings.Transparent = checked;
    if (!checked) return;
    settings.BackImage = false;
    settings.ImageChoiceEnabled = false;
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
    request.OutputName = outputPath.toStdString();
    return request;
}

QStringList CommandLineLines(const MainSettings& settings) {
    return {ProgramName,
            ColourFontGroup(settings),
            SizeStyleGroup(settings),
            QString("butn='%1' prsd='%2' bbrd='%3'")
                .arg(BoolText(settings.Buttonize), BoolText(settings.Pressed))
                .arg(settings.BevelWidth),
            QString("outp='<%1>'").arg(Translated(OutputPlaceholder)),
            QString("text='<%1>'").arg(Translated(TextPlaceholder))};
}

StoredTexts ToStoredTexts(const MainSettings& settings) {
    return {settings.FontName,
            QString::number(static_cast<std::int32_t>(settings.Foreground)),
            QString::number(static_cast<std::int32_t>(settings.Background)),
            QString::number(settings.Size),
            QString::number(settings.Border),
            QString::number(settings.BevelWidth)};
}

MainSettings WithStoredTexts(MainSettings settings, const StoredTexts& stored) {
    if (!stored.Font.isEmpty()) settings.FontName = stored.Font;
    ReadStoredNumber(stored.Foreground, settings.Foreground);
    ReadStoredNumber(stored.Background, settings.Background);
    ReadStoredNumber(stored.Size, settings.Size);
    ReadStoredNumber(stored.Border, settings.Border);
    ReadStoredNumber(stored.BevelWidth, settings.BevelWidth);
    return settings;
}

}  // namespace quillon

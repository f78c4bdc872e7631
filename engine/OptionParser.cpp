#include "engine/OptionParser.h"

#include <functional>
#include <map>

#include "engine/Colours.h"
#include "engine/EngineMessages.h"
#include "engine/JobState.h"
#include "engine/TextLayout.h"
#include "platform/core/IntegerText.h"
#include "platform/core/TextFile.h"

namespace quillon {

namespace {

bool BooleanFromText(const std::string& value) { return value == "true"; }

AnimationKind AnimationFromText(const std::string& value) {
    if (value == "none") return AnimationKind::None;
    if (value == "blink") return AnimationKind::Blink;
    if (value == "type") return AnimationKind::Type;
    if (value == "scroll") return AnimationKind::Scroll;
    RecordError(engmsg::BadAnimation + value);
    return AnimationKind::None;
}

// Delays and play counts are 16-bit fields of the GIF file.
std::int32_t AnimationNumberFromText(const std::string& key, const std::string& value) {
    const std::int32_t number = TextToInteger(value);
    if (number < 0 || number > 0xFFFF) {
        RecordError(engmsg::BadAnimationNumber + key + "='" + value + "'");
        return 0;
    }
    return number;
}

using OptionSetter = std::function<void(const std::string& value)>;

const std::map<std::string, OptionSetter>& OptionTable() {
    static const std::map<std::string, OptionSetter> table{
        {"size", [](const std::string& v) { Job.TextFont.Size = TextToInteger(v); }},
        {"outp", [](const std::string& v) { Job.OutputName = v; }},
        {"font", [](const std::string& v) { Job.TextFont.Name = v; }},
        {"colr", [](const std::string& v) { Job.TextFont.Color = ColourFromText(v); }},
        {"back", [](const std::string& v) { Job.BackColour = ColourFromText(v); }},
        {"tran", [](const std::string& v) { Job.WorkBitmap->SetTransparent(BooleanFromText(v)); }},
        // A line is at least a pixel high, so more lines than a GIF has rows can never fit.
        {"file", [](const std::string& v) { Job.TextLines = LoadTextFile(v, {.MaxLines = MaxImageSide}); }},
        {"bord", [](const std::string& v) { Job.BorderWidth = TextToInteger(v); }},
        {"bimg", [](const std::string& v) { Job.BackgroundImageName = v; }},
        {"butn", [](const std::string& v) { Job.ButtonEffect = BooleanFromText(v); }},
        {"prsd", [](const std::string& v) { Job.PressedLook = BooleanFromText(v); }},
        {"bbrd", [](const std::string& v) { Job.BevelWidth = TextToInteger(v); }},
        {"just", [](const std::string& v) { Job.Justification = JustificationFromText(v); }},
        // The style keys only ever add a style.
        {"bold", [](const std::string& v) { Job.TextFont.Style.Bold |= BooleanFromText(v); }},
        {"undr", [](const std::string& v) { Job.TextFont.Style.Underline |= BooleanFromText(v); }},
        {"ital", [](const std::string& v) { Job.TextFont.Style.Italic |= BooleanFromText(v); }},
        {"anim", [](const std::string& v) { Job.Animation.Kind = AnimationFromText(v); }},
        {"dely", [](const std::string& v) { Job.Animation.Delay = AnimationNumberFromText("dely", v); }},
        {"hold", [](const std::string& v) { Job.Animation.Hold = AnimationNumberFromText("hold", v); }},
        {"loop", [](const std::string& v) { Job.Animation.Loop = AnimationNumberFromText("loop", v); }},
    };
    return table;
}

}  // namespace

void NextToken(std::string& rest, std::string& token) {
    token.clear();
    // The blank command mode puts after the last argument ends the string quietly.
    if (rest == " ") {
        rest.clear();
        return;
    }
    // Only one blank separates tokens; a second one becomes part of the next token.
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (rest.size() < 4) {
        rest.clear();
        RecordError(engmsg::CantParse);
        return;
    }
    const std::size_t opening = rest.find('\'');
    const std::size_t closing = opening == std::string::npos ? std::string::npos : rest.find('\'', opening + 1);
    if (closing == std::string::npos) {
        RecordError(engmsg::CheckApostrophes);
        token = std::move(rest);
        rest.clear();
        return;
    }
    token = rest.substr(0, closing + 1);
    rest.erase(0, closing + 1);
}

bool TakeTextValue(std::string& token) {
    if (token.compare(0, 6, "text='") != 0) return false;
    token.erase(0, 6);
    if (!token.empty()) token.pop_back();
    return true;
}

void ApplyOption(const std::string& token) {
    const std::string key = token.substr(0, 4);
    const std::string value = token.size() > 7 ? token.substr(6, token.size() - 7) : std::string();
    if (token.size() < 5 || token[4] != '=') RecordError(engmsg::UnknownCommand + token);

    const auto& table = OptionTable();
    const auto entry = table.find(key);
    if (entry == table.end()) {
        RecordError(engmsg::UnknownParameter + key);
        return;
    }
    entry->second(value);
}

std::uint8_t JustificationFromText(const std::string& value) {
    if (value == "right") return JustifyRight;
    if (value == "center") return JustifyCentre;
    return JustifyLeft;
}

void ParseOptions(std::string& optionText) {
    std::string textValue;
    std::string token;
    while (!optionText.empty()) {
        NextToken(optionText, token);
        if (token.empty()) continue;
        if (TakeTextValue(token)) textValue = token;  // a later text token wins, even an empty one
        else ApplyOption(token);
    }
    if (!textValue.empty()) optionText = std::move(textValue);
    else if (Job.TextLines.Empty()) RecordError(engmsg::NoText);
}

void SplitLines(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t pair = text.find("\r\n", start);
        if (pair == std::string::npos) {
            Job.TextLines.Add(text.substr(start));
            return;
        }
        Job.TextLines.Add(text.substr(start, pair - start));
        start = pair + 2;
    }
}

}  // namespace quillon

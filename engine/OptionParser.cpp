#include "engine/OptionParser.h"

#include <functional>
#include <map>

#include "engine/Colours.h"
#include "engine/EngineMessages.h"
#include "engine/ReductionMethodNames.h"
#include "engine/TextLayout.h"
#include "platform/core/IntegerText.h"
#include "platform/core/TextFile.h"

namespace quillon {

namespace {

bool BooleanFromText(const std::string& value) { return value == "true"; }

AnimationKind AnimationFromText(const std::string& value, OptionErrors& errors) {
    if (value == "none") return AnimationKind::None;
    if (value == "blink") return AnimationKind::Blink;
    if (value == "type") return AnimationKind::Type;
    if (value == "scroll") return AnimationKind::Scroll;
    errors.Record(engmsg::BadAnimation + value);
    return AnimationKind::None;
}

std::uint8_t MethodFromText(const std::string& value, const JobRequest& request, OptionErrors& errors) {
    if (const std::optional<std::uint8_t> code = ReductionMethodFromName(value)) return *code;
    errors.Record(engmsg::BadMethod + value);
    return request.ReductionMethod;
}

// Delays and play counts are 16-bit fields of the GIF file.
std::int32_t AnimationNumberFromText(const std::string& key, const std::string& value, OptionErrors& errors) {
    const std::int32_t number = TextToInteger(value);
    if (number < 0 || number > 0xFFFF) {
        errors.Record(engmsg::BadAnimationNumber + key + "='" + value + "'");
        return 0;
    }
    return number;
}

using OptionSetter = std::function<void(const std::string& value, JobRequest& request, OptionErrors& errors)>;

const std::map<std::string, OptionSetter>& OptionTable() {
    static const std::map<std::string, OptionSetter> table{
        {"size", [](const auto& v, auto& r, auto&) { r.TextFont.Size = TextToInteger(v); }},
        {"outp", [](const auto& v, auto& r, auto&) { r.OutputName = v; }},
        {"font", [](const auto& v, auto& r, auto&) { r.TextFont.Name = v; }},
        {"colr", [](const auto& v, auto& r, auto& e) { r.TextFont.Color = ColourFromText(v, e); }},
        {"back", [](const auto& v, auto& r, auto& e) { r.BackColour = ColourFromText(v, e); }},
        {"tran", [](const auto& v, auto& r, auto&) { r.Transparent = BooleanFromText(v); }},
        // A line is at least a pixel high, so more lines than a GIF has rows can never fit.
        {"file", [](const auto& v, auto& r, auto&) { r.TextLines = LoadTextFile(v, {.MaxLines = MaxImageSide}); }},
        {"bord", [](const auto& v, auto& r, auto&) { r.BorderWidth = TextToInteger(v); }},
        {"bimg", [](const auto& v, auto& r, auto&) { r.BackgroundImageName = v; }},
        {"butn", [](const auto& v, auto& r, auto&) { r.ButtonEffect = BooleanFromText(v); }},
        {"prsd", [](const auto& v, auto& r, auto&) { r.PressedLook = BooleanFromText(v); }},
        {"bbrd", [](const auto& v, auto& r, auto&) { r.BevelWidth = TextToInteger(v); }},
        {"just", [](const auto& v, auto& r, auto&) { r.Justification = JustificationFromText(v); }},
        // The style keys only ever add a style.
        {"bold", [](const auto& v, auto& r, auto&) { r.TextFont.Style.Bold |= BooleanFromText(v); }},
        {"undr", [](const auto& v, auto& r, auto&) { r.TextFont.Style.Underline |= BooleanFromText(v); }},
        {"ital", [](const auto& v, auto& r, auto&) { r.TextFont.Style.Italic |= BooleanFromText(v); }},
        {"anim", [](const auto& v, auto& r, auto& e) { r.Animation.Kind = AnimationFromText(v, e); }},
        {"dely", [](const auto& v, auto& r, auto& e) { r.Animation.Delay = AnimationNumberFromText("dely", v, e); }},
        {"hold", [](const auto& v, auto& r, auto& e) { r.Animation.Hold = AnimationNumberFromText("hold", v, e); }},
        {"loop", [](const auto& v, auto& r, auto& e) { r.Animation.Loop = AnimationNumberFromText("loop", v, e); }},
        {"meth", [](const auto& v, auto& r, auto& e) { r.ReductionMethod = MethodFromText(v, r, e); }},
    };
    return table;
}

}  // namespace

void NextToken(std::string& rest, std::string& token, OptionErrors& errors) {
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
        errors.Record(engmsg::CantParse);
        return;
    }
    const std::size_t opening = rest.find('\'');
    const std::size_t closing = opening == std::string::npos ? std::string::npos : rest.find('\'', opening + 1);
    if (closing == std::string::npos) {
        errors.Record(engmsg::CheckApostrophes);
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

void ApplyOption(const std::string& token, JobRequest& request, OptionErrors& errors) {
    const std::string key = token.substr(0, 4);
    const std::string value = token.size() > 7 ? token.substr(6, token.size() - 7) : std::string();
    if (token.size() < 5 || token[4] != '=') errors.Record(engmsg::UnknownCommand + token);

    const auto& table = OptionTable();
    const auto entry = table.find(key);
    if (entry == table.end()) {
        errors.Record(engmsg::UnknownParameter + key);
        return;
    }
    entry->second(value, request, errors);
}

std::uint8_t JustificationFromText(const std::string& value) {
    if (value == "right") return JustifyRight;
    if (value == "center") return JustifyCentre;
    return JustifyLeft;
}

JobRequest RequestFromSettings(const JobSettings& settings) {
    JobRequest request;
    if (!settings.FontName.empty()) request.TextFont.Name = settings.FontName;
    request.BackgroundImageName = settings.BackgroundImage;
    request.ButtonEffect = settings.Buttonize;
    request.PressedLook = settings.Pressed;
    request.BevelWidth = settings.BevelWidth;
    request.Justification = settings.Justification;
    request.OutputName = settings.OutputName;
    request.ReductionMethod = settings.ReductionMethod;
    return request;
}

ParsedOptions ParseOptions(const std::string& options, const JobSettings& settings) {
    ParsedOptions parsed{RequestFromSettings(settings), {}, {}};
    std::string rest = options;
    std::string textValue;
    std::string token;
    while (!rest.empty()) {
        NextToken(rest, token, parsed.Errors);
        if (token.empty()) continue;
        if (TakeTextValue(token)) textValue = token;  // a later text token wins, even an empty one
        else ApplyOption(token, parsed.Request, parsed.Errors);
    }
    if (!textValue.empty()) parsed.TextValue = std::move(textValue);
    else if (parsed.Request.TextLines.Empty()) parsed.Errors.Record(engmsg::NoText);
    return parsed;
}

ParsedOptions ParseJobOptions(const std::string& options, const StringList* lines, const JobSettings& settings) {
    ParsedOptions parsed = ParseOptions(options, settings);
    StringList& textLines = parsed.Request.TextLines;
    if (textLines.Empty()) {
        if (lines != nullptr) {
            for (const std::string& line : *lines) textLines.Add(line);
        } else if (!parsed.Errors.Any) {
            SplitLines(Utf8OrWindows1252(parsed.TextValue), textLines);
        }
    }
    return parsed;
}

void SplitLines(const std::string& text, StringList& lines) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t pair = text.find("\r\n", start);
        if (pair == std::string::npos) {
            lines.Add(text.substr(start));
            return;
        }
        lines.Add(text.substr(start, pair - start));
        start = pair + 2;
    }
}

}  // namespace quillon

/*
 * Reads the option string token by token into a JobRequest that starts from the caller's settings.
 * ParseOptions has NextToken cut a token off the front, then keeps it as the text value or hands
 * it to ApplyOption, which finds a setter for its key in OptionTable. Readers that take an
 * OptionErrors record a bad value there and return a fallback, so parsing goes on to the end of
 * the string. Checks that depend on several options run after the last token, and ParseJobOptions
 * then settles which lines are drawn.
 */
#include "engine/OptionParser.h"

#include <functional>
#include <limits>
#include <optional>
#include <map>

#include "engine/Colours.h"
#include "engine/CountdownText.h"
#include "engine/EngineMessages.h"
#include "engine/ReductionMethodNames.h"
#include "engine/TextLayout.h"
#include "engine/TextOptionValues.h"
#include "platform/core/IntegerText.h"
#include "platform/core/TextFile.h"

namespace quillon {

namespace {

// The match is exact and has no error path: "TRUE", "1" and an empty value all count as false
// without a message.
bool BooleanFromText(const std::string& value) { return value == "true"; }

// An unknown name is recorded but still yields a usable kind, None, so the request stays valid for
// whatever options follow.
AnimationKind AnimationFromText(const std::string& value, OptionErrors& errors) {
    if (value == "none") return AnimationKind::None;
    if (value == "blink") return AnimationKind::Blink;
    if (value == "type") return AnimationKind::Type;
    if (value == "scroll") return AnimationKind::Scroll;
    if (value == "countdown") return AnimationKind::Countdown;
    errors.Record(engmsg::BadAnimation + value);
    return AnimationKind::None;
}

// Takes the request because its fallback is the method already in force, from the settings or an
// earlier meth token, and not a fixed default.
std::uint8_t MethodFromText(const std::string& value, const JobRequest& request, OptionErrors& errors) {
    if (const std::optional<std::uint8_t> code = ReductionMethodFromName(value)) return *code;
    errors.Record(engmsg::BadMethod + value);
    return request.ReductionMethod;
}

// Delays and play counts are 16-bit fields of the GIF file.
std::int32_t AnimationNumberFromText(const std::string& key, const std::string& value, OptionErrors& errors) {
    // TextToInteger reads the number first, so text it cannot read fails there; the test below
    // judges only the range. 65535 is kept, while 65536 or -1 is recorded and becomes 0.
    const std::int32_t number = TextToInteger(value);
    if (number < 0 || number > 0xFFFF) {
        errors.Record(engmsg::BadAnimationNumber + key + "='" + value + "'");
        return 0;
    }
    return number;
}

// Unlike BooleanFromText, this reports a value that is neither "true" nor "false"; packing stays
// off in that case.
bool PackFromText(const std::string& value, OptionErrors& errors) {
    if (value == "true") return true;
    if (value != "false") errors.Record(engmsg::BadPack + value);
    return false;
}

// Plain decimal digits only: a budget or a loss step in another form is a mistake in the options,
// not a number for the platform's integer syntax to turn down.
std::optional<std::uint64_t> DecimalFromText(const std::string& value, std::uint64_t largest) {
    // Nineteen digits make at most 10^19 - 1, which fits in 64 unsigned bits (about 1.8 * 10^19),
    // so the loop cannot overflow and the range can be tested once at the end. Leading zeros count
    // towards the nineteen.
    if (value.empty() || value.size() > 19) return std::nullopt;
    std::uint64_t number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (number > largest) return std::nullopt;
    return number;
}

// The bound passed to DecimalFromText keeps the narrowing cast exact. A refused value becomes 0,
// the same as loss='0', and only the recorded error tells them apart.
std::int32_t LossFromText(const std::string& value, OptionErrors& errors) {
    const std::optional<std::uint64_t> loss = DecimalFromText(value, MaxLoss);
    if (!loss) errors.Record(engmsg::BadLoss + std::string("loss='") + value + "'");
    return loss ? static_cast<std::int32_t>(*loss) : 0;
}

// A written 0 is an error here because PackSearch takes a MaxBytes of 0 to mean that there is no
// budget. A refused value also returns 0, so it leaves the request without one.
std::uint64_t MaxBytesFromText(const std::string& value, OptionErrors& errors) {
    const std::optional<std::uint64_t> bytes = DecimalFromText(value, std::numeric_limits<std::int64_t>::max());
    if (!bytes || *bytes == 0) errors.Record(engmsg::BadMaxBytes + std::string("maxb='") + value + "'");
    return bytes.value_or(0);
}

// On failure the empty result leaves Countdown.Until unset. CheckTextAndDeadline sees the error
// recorded here and does not replace it with the one for a missing deadline.
std::optional<std::int64_t> DeadlineFromOption(const std::string& value, OptionErrors& errors) {
    const std::optional<std::int64_t> deadline = DeadlineFromText(value);
    if (!deadline) errors.Record(engmsg::BadDeadline + std::string("untl='") + value + "'");
    return deadline;
}

// The format is checked while parsing, so the request holds either one that IsCountdownFormat
// accepts or the default.
std::string CountdownFormatFromText(const std::string& value, OptionErrors& errors) {
    if (IsCountdownFormat(value)) return value;
    errors.Record(engmsg::BadCountdownFormat + std::string("cfmt='") + value + "'");
    return DefaultCountdownFormat;
}

std::int32_t CountdownFramesFromText(const std::string& value, OptionErrors& errors) {
    const std::optional<std::uint64_t> frames = DecimalFromText(value, MaxCountdownFrames);
    // Zero passes DecimalFromText, which has only an upper bound, so it is refused separately; a
    // countdown thus gets at least one frame.
    if (!frames || *frames == 0) {
        errors.Record(engmsg::BadCountdownFrames + std::string("cfrm='") + value + "'");
        return DefaultCountdownFrames;
    }
    return static_cast<std::int32_t>(*frames);
}

using OptionSetter = std::function<void(const std::string& value, JobRequest& request, OptionErrors& errors)>;

// The table is built on the first call and shared by later ones; its setters capture nothing and
// work only on the request and errors they are given. A repeated key overwrites the earlier value,
// except for the style keys, which are ORed in. "text" has no entry, so such a token must be taken
// out before ApplyOption. A new option needs an entry here and a key of exactly four characters.
const std::map<std::string, OptionSetter>& OptionTable() {
    static const std::map<std::string, OptionSetter> table{
        {"size", [](const auto& v, auto& r, auto&) {
             r.TextFont.Size = TextToInteger(v);
             r.Layout.SizeGiven = true;
         }},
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
        {"pack", [](const auto& v, auto& r, auto& e) { r.Packing.Pack = PackFromText(v, e); }},
        {"loss", [](const auto& v, auto& r, auto& e) { r.Packing.Loss = LossFromText(v, e); }},
        {"maxb", [](const auto& v, auto& r, auto& e) { r.Packing.MaxBytes = MaxBytesFromText(v, e); }},
        {"wrap", [](const auto& v, auto& r, auto& e) { r.Layout.WrapWidth = WrapWidthFromText(v, e); }},
        {"fitb", [](const auto& v, auto& r, auto& e) { FitBoxFromText(v, r.Layout, e); }},
        {"lnsp", [](const auto& v, auto& r, auto& e) { r.Layout.LineSpacing = LineSpacingFromText(v, e); }},
        {"outl", [](const auto& v, auto& r, auto& e) { r.Decoration.OutlineWidth = OutlineWidthFromText(v, e); }},
        {"ocol", [](const auto& v, auto& r, auto& e) { r.Decoration.OutlineColour = ColourFromText(v, e) & 0xFFFFFF; }},
        {"shdw", [](const auto& v, auto& r, auto& e) { ShadowFromText(v, r.Decoration, e); }},
        {"scol", [](const auto& v, auto& r, auto& e) { r.Decoration.ShadowColour = ColourFromText(v, e) & 0xFFFFFF; }},
        {"mtte", [](const auto& v, auto& r, auto& e) { MatteFromText(v, r.Decoration, e); }},
        {"untl", [](const auto& v, auto& r, auto& e) { r.Countdown.Until = DeadlineFromOption(v, e); }},
        {"cfmt", [](const auto& v, auto& r, auto& e) { r.Countdown.Format = CountdownFormatFromText(v, e); }},
        {"cfrm", [](const auto& v, auto& r, auto& e) { r.Countdown.Frames = CountdownFramesFromText(v, e); }},
        {"cend", [](const auto& v, auto& r, auto&) { r.Countdown.Expired = v; }},
        {"meth", [](const auto& v, auto& r, auto& e) { r.ReductionMethod = MethodFromText(v, r, e); }},
    };
    return table;
}

}  // namespace

// From "colr='red' text='Hello'" the first call takes "colr='red'" and leaves " text='Hello'",
// whose leading blank the next call drops. Every path empties or shortens a rest that is not
// empty, which is what ends the loop in ParseOptions. An empty token means there is nothing to
// apply.
void NextToken(std::string& rest, std::string& token, OptionErrors& errors) {
    token.clear();
    // The blank command mode puts after the last argument ends the string quietly.
    if (rest == " ") {
        rest.clear();
        return;
    }
    // Only one blank separates tokens; a second one becomes part of the next token.
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    // Fewer than four characters cannot hold even a key, so the remainder is dropped and parsing
    // ends.
    if (rest.size() < 4) {
        rest.clear();
        errors.Record(engmsg::CantParse);
        return;
    }
    // The token ends at the second apostrophe, whatever stands between the two. A value may
    // therefore contain blanks and equals signs, but no apostrophe.
    const std::size_t opening = rest.find('\'');
    const std::size_t closing = opening == std::string::npos ? std::string::npos : rest.find('\'', opening + 1);
    if (closing == std::string::npos) {
        errors.Record(engmsg::CheckApostrophes);
        token = std::move(rest);
        // A moved-from string has no guaranteed content, so it is cleared explicitly; otherwise
        // the caller's loop might not end.
        rest.clear();
        return;
    }
    token = rest.substr(0, closing + 1);
    rest.erase(0, closing + 1);
}

// Removes the six characters of the prefix and then the closing apostrophe, so "text='Hello'"
// becomes "Hello" and "text=''" becomes empty. A token of another kind is left unchanged for
// ApplyOption.
bool TakeTextValue(std::string& token) {
    if (token.compare(0, 6, "text='") != 0) return false;
    token.erase(0, 6);
    if (!token.empty()) token.pop_back();
    return true;
}

void ApplyOption(const std::string& token, JobRequest& request, OptionErrors& errors) {
    const std::string key = token.substr(0, 4);
    // The value starts after the key, "=" and an apostrophe, and ends before the last character:
    // "colr='red'" has 10 characters, so 3 are taken from position 6. The size test keeps the
    // unsigned subtraction from wrapping and substr from starting past the end.
    const std::string value = token.size() > 7 ? token.substr(6, token.size() - 7) : std::string();
    // The size is tested first, so that token[4] is read only where it exists. The key is looked
    // up even after this error.
    if (token.size() < 5 || token[4] != '=') errors.Record(engmsg::UnknownCommand + token);

    const auto& table = OptionTable();
    const auto entry = table.find(key);
    if (entry == table.end()) {
        errors.Record(engmsg::UnknownParameter + key);
        return;
    }
    entry->second(value, request, errors);
}

// Values match exactly and nothing is recorded: "left", an empty value and a misspelt one all give
// left.
std::uint8_t JustificationFromText(const std::string& value) {
    if (value == "right") return JustifyRight;
    if (value == "center") return JustifyCentre;
    return JustifyLeft;
}

JobRequest RequestFromSettings(const JobSettings& settings) {
    JobRequest request;
    // An empty font name keeps the request's own default, whereas the fields below are copied even
    // when empty. Fields not set here keep the defaults of JobRequest.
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

// Tokens apply in order over the settings, so an option overrides the setting for the same field.
ParsedOptions ParseOptions(const std::string& options, const JobSettings& settings, bool callerLines) {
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
    // This waits until all tokens are applied because they may come in any order: untl= may follow
    // anim='countdown'. An empty text value counts as no text given.
    CheckTextAndDeadline(parsed.Request, !textValue.empty(), callerLines, parsed.Errors);
    if (!textValue.empty()) parsed.TextValue = std::move(textValue);
    return parsed;
}

void CheckTextAndDeadline(const JobRequest& request, bool textGiven, bool callerLines, OptionErrors& errors) {
    if (request.Animation.Kind == AnimationKind::Countdown) {
        // Its text is the time left: a text of the caller's own would be lost without a word.
        if (textGiven || !request.TextLines.Empty()) errors.Record(engmsg::CountdownWithText);
        else if (!request.Countdown.Until && !errors.Any) errors.Record(engmsg::NoDeadline);
    } else if (!textGiven && request.TextLines.Empty() && !callerLines) {
        errors.Record(engmsg::NoText);
    }
}

ParsedOptions ParseJobOptions(const std::string& options, const StringList* lines, const JobSettings& settings) {
    // An empty list counts the same as no list here, so it does not excuse a string without a
    // text.
    ParsedOptions parsed = ParseOptions(options, settings, lines != nullptr && !lines->Empty());
    StringList& textLines = parsed.Request.TextLines;
    // Lines already present came from a file= option and win over both the caller's lines and the
    // text value.
    if (textLines.Empty()) {
        if (lines != nullptr) {
            for (const std::string& line : *lines) textLines.Add(line);
        } else if (!parsed.Errors.Any) {
            // The text goes through Utf8OrWindows1252 as a whole before it is cut into lines.
            SplitLines(Utf8OrWindows1252(parsed.TextValue), textLines);
        }
    }
    return parsed;
}

// "a\r\n\r\nb" gives "a", an empty line and "b". A pair at the very end adds no further line, so
// "a\r\n" gives just "a", and empty text gives none. A lone CR or LF stays inside its line.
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

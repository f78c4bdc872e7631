/*
 * Reads a deadline as seconds since 1970 in UTC, checks countdown formats, and writes the
 * remaining time as one text per frame. CutFormat is the shared base: it splits a format into
 * literals and units, and both the check and the formatting walk its parts. CountdownTexts takes
 * the difference between deadline and now, then formats one second less for each further frame
 * until the time runs out. Formatting relies on the rules IsCountdownFormat enforces, so a format
 * should pass that check first.
 */
#include "engine/CountdownText.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace quillon {

namespace {

// Ordered from largest to smallest, and used as the index into both tables below. FormatTimeLeft
// depends on the order: a lower number is a larger unit, and index - 1 is the next larger one.
enum Unit { Days, Hours, Minutes, Seconds, UnitCount };

constexpr std::array<const char*, UnitCount> UnitWords{"days", "hours", "minutes", "seconds"};
constexpr std::array<std::int64_t, UnitCount> UnitSeconds{86400, 3600, 60, 1};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A format cut into what it shows as written and the units between.
struct FormatPart {
    std::string Literal;
    int UnitIndex = -1;  // a unit, or -1 for the literal
};

// "hours:minutes" gives three parts: the unit hours, the literal ":" and the unit minutes.
// Neighbouring literal characters are gathered into one part, and empty literals are left out.
std::vector<FormatPart> CutFormat(const std::string& format, bool& dangling) {
    std::vector<FormatPart> parts;
    dangling = false;
    std::string literal;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] == '\\') {
            if (i + 1 == format.size()) {
                // Text gathered before a lone final backslash is still added as a part after the
                // loop. IsCountdownFormat refuses such a format by this flag.
                dangling = true;
                break;
            }
            // The escaped character skips the unit search, so "\days" shows the word days: the
            // remaining "ays" matches no unit.
            literal += format[i + 1];
            i += 2;
            continue;
        }
        int found = -1;
        // Units count only as whole words, so "holidays" stays literal. The check looks at the raw
        // previous character, even an escaped one.
        const bool wordStart = i == 0 || !IsLetter(format[i - 1]);
        for (int u = 0; u < UnitCount && wordStart && found < 0; ++u) {
            const std::string word = UnitWords[u];
            const std::size_t end = i + word.size();
            if (format.compare(i, word.size(), word) == 0 && (end == format.size() || !IsLetter(format[end]))) found = u;
        }
        if (found < 0) {
            literal += format[i++];
            continue;
        }
        if (!literal.empty()) parts.push_back({std::move(literal), -1});
        // A moved-from string has an unspecified value, so it is cleared before it gathers the
        // next literal.
        literal.clear();
        parts.push_back({"", found});
        i += std::string(UnitWords[found]).size();
    }
    if (!literal.empty()) parts.push_back({std::move(literal), -1});
    return parts;
}

// Two digits from a fixed offset: "07".
int Digits(const std::string& text, std::size_t at, std::size_t count, bool& ok) {
    // ok is only ever set to false, so one flag can collect the result of several calls. Running
    // past the end of the text counts as a failure.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool CharAt(const std::string& text, std::size_t at, char c) { return at < text.size() && text[at] == c; }

}  // namespace

std::optional<std::int64_t> DeadlineFromText(const std::string& text) {
    using namespace std::chrono;
    bool ok = true;
    const int y = Digits(text, 0, 4, ok), mo = Digits(text, 5, 2, ok), d = Digits(text, 8, 2, ok);
    const int h = Digits(text, 11, 2, ok), mi = Digits(text, 14, 2, ok);
    if (!ok || !CharAt(text, 4, '-') || !CharAt(text, 7, '-') || !CharAt(text, 10, 'T') || !CharAt(text, 13, ':'))
        return std::nullopt;
    // The seconds are optional: position 16 holds either their colon or the start of the zone.
    std::size_t at = 16;
    int s = 0;
    if (CharAt(text, at, ':')) {
        s = Digits(text, at + 1, 2, ok);
        at += 3;
    }
    int offset = 0;
    if (CharAt(text, at, 'Z')) {
        ++at;
    } else if (CharAt(text, at, '+') || CharAt(text, at, '-')) {
        const int oh = Digits(text, at + 1, 2, ok), om = Digits(text, at + 4, 2, ok);
        if (!CharAt(text, at + 3, ':') || oh > 23 || om > 59) return std::nullopt;
        offset = (text[at] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
        at += 6;
    } else {
        // A time without Z or an offset is refused, since it names no single moment.
        return std::nullopt;
    }
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Checks what was put off until here: seconds or offset digits that failed to read, leftover
    // text, impossible dates such as 30 February, and times out of range.
    if (!ok || at != text.size() || !date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    // The offset is subtracted to reach UTC: "1970-01-02T01:00+01:00" is 86400 + 3600 - 3600 =
    // 86400.
    return days * 86400 + h * 3600 + mi * 60 + s - offset;
}

// The units used must be neighbours in size, each used once, though their order in the text is
// free. With "days minutes", 7260 seconds would show 0 days and 01 minutes, losing two hours.
// Smaller units may be left off the end.
bool IsCountdownFormat(const std::string& format) {
    bool dangling = false;
    std::array<int, UnitCount> uses{};
    for (const FormatPart& part : CutFormat(format, dangling))
        if (part.UnitIndex >= 0) ++uses[part.UnitIndex];
    if (dangling) return false;
    int first = -1, last = -1;
    for (int u = 0; u < UnitCount; ++u) {
        if (uses[u] > 1) return false;
        if (uses[u] == 0) continue;
        if (first < 0) first = u;
        else if (last != u - 1) return false;  // a unit left out between two used ones
        last = u;
    }
    return first >= 0;
}

// The largest unit used takes the whole amount and the others only their remainder: 93784 seconds
// is "26:03:04" as "hours:minutes:seconds", and "1 02:03:04" with days in front.
std::string FormatTimeLeft(const std::string& format, std::int64_t seconds) {
    bool dangling = false;
    const std::vector<FormatPart> parts = CutFormat(format, dangling);
    int largest = UnitCount;
    for (const FormatPart& part : parts)
        if (part.UnitIndex >= 0 && part.UnitIndex < largest) largest = part.UnitIndex;
    std::string text;
    for (const FormatPart& part : parts) {
        if (part.UnitIndex < 0) {
            text += part.Literal;
            continue;
        }
        std::int64_t value = seconds / UnitSeconds[part.UnitIndex];
        // The index - 1 stays in range: days has index 0, so wherever it is used it is the largest
        // and never gets here.
        if (part.UnitIndex != largest) value %= UnitSeconds[part.UnitIndex - 1] / UnitSeconds[part.UnitIndex];
        const std::string digits = std::to_string(value);
        if (part.UnitIndex != Days && digits.size() < 2) text += '0';
        text += digits;
    }
    return text;
}

// With 2 seconds left and 5 frames the texts show 2, 1 and then the expired text, three in all. A
// missing or past deadline gives the expired text alone, and DrawCountdown draws a single text as
// a still image.
std::vector<std::string> CountdownTexts(const CountdownSettings& settings, std::int64_t now) {
    std::vector<std::string> texts;
    const std::int64_t left = settings.Until.value_or(now) - now;
    // A request made without the parser may hold any count: every countdown has a frame.
    const std::int32_t frames = std::clamp(settings.Frames, 1, MaxCountdownFrames);
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        // Keeps FormatTimeLeft to positive amounts, and the break makes the expired text the last
        // one.
        if (left - frame <= 0) {
            texts.push_back(settings.Expired);
            break;
        }
        texts.push_back(FormatTimeLeft(settings.Format, left - frame));
    }
    return texts;
}

}  // namespace quillon

#pragma once
// What Floyd-Steinberg error diffusion onto the web palette does with one channel of one pixel,
// worked out beforehand for every corrected value the diffusion can reach. The web palette treats
// its channels apart, so a channel's chosen level, its error and the error's share for the next
// pixel depend on the corrected value alone: one table read replaces the clamp, the level look-up
// and the arithmetic that each pixel otherwise waits for before the next one can start.

#include <algorithm>
#include <array>
#include <cstdint>

#include "reduce/ColorLookup.h"
#include "reduce/DitherEngine.h"

namespace quillon::webdither {

// The ranges every quantity of the diffusion stays in, from the errors the web levels leave. Each
// quantity starts at 0 and is only ever written from the ones before it, so the ranges hold for
// any row of any image; a state set from outside them is checked for and mapped the long way.
struct Bounds {
    std::int32_t Min = 0, Max = 0;
    constexpr bool Holds(std::int32_t value) const { return value >= Min && value <= Max; }
};

constexpr Bounds ErrorBounds() {
    constexpr std::array<std::uint8_t, 256> levelValues = WebLevelTable(51);
    Bounds bounds;
    for (int value = 0; value < 256; ++value) {
        bounds.Min = std::min(bounds.Min, value - levelValues[value]);
        bounds.Max = std::max(bounds.Max, value - levelValues[value]);
    }
    return bounds;
}

// Sums of the error shares: n e1 + m e2 + ... over errors in ErrorBounds, with 0 among them.
constexpr Bounds Scaled(Bounds b, std::int32_t factor) { return {factor * b.Min, factor * b.Max}; }
constexpr Bounds Plus(Bounds a, Bounds b) { return {a.Min + b.Min, a.Max + b.Max}; }

inline constexpr Bounds Error = ErrorBounds();
inline constexpr Bounds Below = Error;                                  // e
inline constexpr Bounds BelowBehind = Plus(Below, Scaled(Error, 5));   // below + 5 e
inline constexpr Bounds Slot = Plus(BelowBehind, Scaled(Error, 3));    // belowBehind + 3 e, or belowBehind
inline constexpr Bounds Ahead = Scaled(Error, 7);                      // 7 e
// The sum that corrects a channel, slot + ahead + 8, in sixteenths, truncated toward zero.
inline constexpr Bounds Correction = {(Slot.Min + Ahead.Min + 8) / 16, (Slot.Max + Ahead.Max + 8) / 16};
inline constexpr Bounds Corrected = {Correction.Min, 255 + Correction.Max};

static_assert(Error.Min <= 0 && Error.Max >= 0 && Slot.Min <= BelowBehind.Min && Slot.Max >= BelowBehind.Max);

// The errors waiting for the next row, one slot back and under the current pixel, in one word:
// belowBehind + HistoryBias in the low 16 bits, below above them. One register a channel instead
// of two leaves a row's loop room to keep all of its state in registers.
inline constexpr std::int32_t HistoryBias = 1 << 15;
static_assert(BelowBehind.Min + HistoryBias >= 0 && BelowBehind.Max + HistoryBias < (1 << 16));

constexpr std::int32_t History(std::int32_t below, std::int32_t belowBehind) {
    return below * (1 << 16) + belowBehind + HistoryBias;
}

// One channel's outcome for a corrected value (before clamping), sixteen bytes, so that the
// correction in sixteenths, cleared of its low four bits, is the byte offset of its step. An exact
// channel (e = 0) leaves its slot and its history as they are: its step shifts the history by
// nothing, adds nothing, and sends the slot write to the column's spare slot.
struct alignas(16) Step {
    std::int16_t Ahead8;          // the share for the next pixel, 7 e, plus the 8 that rounds the next sum
    std::uint8_t IndexPart;       // the level's part of the palette index: 36, 6 or 1 times the level
    std::uint8_t HistoryShift;    // 16, or 0 for an exact channel
    std::int32_t SlotWrite;       // bytes from the channel's slot to where the new slot value goes
    std::int32_t SlotPart;        // added to the low half of the history for the new slot: 3 e
    std::int32_t HistoryPart;     // added to the shifted history: 5 e, and e below
};
static_assert(sizeof(Step) == 16);

using ChannelSteps = std::array<Step, Corrected.Max - Corrected.Min + 1>;

constexpr ChannelSteps MakeSteps(int channel) {
    constexpr std::array<std::uint8_t, 256> levels = WebLevelTable(1), levelValues = WebLevelTable(51);
    constexpr std::array<int, 3> indexWeights = {36, 6, 1};
    ChannelSteps steps{};
    for (std::int32_t corrected = Corrected.Min; corrected <= Corrected.Max; ++corrected) {
        const std::int32_t value = std::clamp(corrected, 0, 255);
        const std::int32_t error = value - levelValues[static_cast<std::size_t>(value)];
        const bool exact = error == 0;
        steps[static_cast<std::size_t>(corrected - Corrected.Min)] = {
            static_cast<std::int16_t>(7 * error + 8),
            static_cast<std::uint8_t>(indexWeights[static_cast<std::size_t>(channel)] * levels[static_cast<std::size_t>(value)]),
            static_cast<std::uint8_t>(exact ? 0 : 16),
            exact ? static_cast<std::int32_t>(sizeof(std::int32_t) * (TFloydSteinbergDitherer::SlotsPerColumn - 1 - static_cast<std::size_t>(channel))) : 0,
            3 * error - HistoryBias,
            exact ? 0 : History(error, 5 * error)};
    }
    return steps;
}

// Per channel, indexed by the corrected value less Corrected.Min.
inline constexpr std::array<ChannelSteps, 3> Steps = {MakeSteps(0), MakeSteps(1), MakeSteps(2)};

}  // namespace quillon::webdither

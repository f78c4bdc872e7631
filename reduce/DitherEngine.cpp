#include "reduce/DitherEngine.h"

#include <algorithm>

namespace quillon {

TDitherEngine::TDitherEngine(std::int32_t rowWidth, TColorLookup& search) : ColorSearch(search), RowWidth(rowWidth) {}

std::uint8_t TDitherEngine::MapPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                                     std::uint8_t& outGreen, std::uint8_t& outBlue) {
    const std::uint8_t index = ColorSearch.MapColor(red, green, blue, outRed, outGreen, outBlue);
    Column += Step;
    return index;
}

void TDitherEngine::AdvanceRow() {
    Step = -Step;
    Column = Step == 1 ? 0 : RowWidth - 1;
}

TFloydSteinbergDitherer::TFloydSteinbergDitherer(std::int32_t rowWidth, TColorLookup& search)
    : TDitherEngine(rowWidth, search) {
    for (ChannelState& c : Channels) c.ErrorRow.assign(static_cast<std::size_t>(rowWidth) + 2, 0);
}

namespace {

// A channel value with the errors that reach it: from the slot of the row above and carried
// along the row, in sixteenths rounded by truncation toward zero; clamped to a byte.
std::int32_t Corrected(std::uint8_t value, std::int32_t slot, std::int32_t ahead) {
    return std::clamp<std::int32_t>(value + (slot + ahead + 8) / 16, 0, 255);
}

// Passes a pixel's error e on: 7/16 along the row, 3/16, 5/16 and 1/16 to the next row. An
// exact channel leaves its slot and the errors waiting for the next row as they are.
void Spread(std::int32_t e, std::int32_t& slot, std::int32_t& ahead, std::int32_t& below, std::int32_t& belowBehind) {
    ahead = 7 * e;
    if (e == 0) return;
    slot = belowBehind + 3 * e;
    belowBehind = below + 5 * e;
    below = e;
}

}  // namespace

std::uint8_t TFloydSteinbergDitherer::MapPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                               std::uint8_t& outRed, std::uint8_t& outGreen, std::uint8_t& outBlue) {
    const std::array<std::uint8_t, 3> in = {red, green, blue};
    std::array<std::int32_t, 3> corrected{};
    for (int i = 0; i < 3; ++i) corrected[i] = Corrected(in[i], Channels[i].ErrorRow[Channels[i].SlotPos], Channels[i].Ahead);
    const std::uint8_t index =
        TDitherEngine::MapPixel(static_cast<std::uint8_t>(corrected[0]), static_cast<std::uint8_t>(corrected[1]),
                                static_cast<std::uint8_t>(corrected[2]), outRed, outGreen, outBlue);
    const std::array<std::uint8_t, 3> chosen = {outRed, outGreen, outBlue};
    for (int i = 0; i < 3; ++i) {
        ChannelState& c = Channels[i];
        Spread(corrected[i] - chosen[i], c.ErrorRow[c.SlotPos], c.Ahead, c.Below, c.BelowBehind);
        c.SlotPos += Step;
    }
    return index;
}

namespace {

// One channel's state while a row runs, in locals the compiler can keep in registers.
struct ChannelRun {
    explicit ChannelRun(TFloydSteinbergDitherer::ChannelState& state)
        : row(state.ErrorRow.data()), ahead(state.Ahead), below(state.Below), belowBehind(state.BelowBehind) {}

    void Store(TFloydSteinbergDitherer::ChannelState& state, std::int32_t slot) const {
        state.SlotPos = slot;
        state.Ahead = ahead;
        state.Below = below;
        state.BelowBehind = belowBehind;
    }

    std::int32_t* row;
    std::int32_t ahead, below, belowBehind;
};

}  // namespace

template <class Lookup>
void TFloydSteinbergDitherer::MapRowWith(Lookup& lookup, const std::uint8_t* rgb, const std::uint8_t* skip,
                                         std::uint8_t* out) {
    ChannelRun red(Channels[0]), green(Channels[1]), blue(Channels[2]);
    std::int32_t slot = Channels[0].SlotPos;  // the three channels' slots move together
    const std::int32_t step = Step;
    std::int32_t x = Column;
    for (; x >= 0 && x < RowWidth; x += step) {
        if (skip && skip[x]) continue;
        const std::uint8_t* in = rgb + 3 * static_cast<std::size_t>(x);
        const std::int32_t r = Corrected(in[0], red.row[slot], red.ahead);
        const std::int32_t g = Corrected(in[1], green.row[slot], green.ahead);
        const std::int32_t b = Corrected(in[2], blue.row[slot], blue.ahead);
        std::uint8_t chosenRed, chosenGreen, chosenBlue;
        out[x] = lookup.MapColor(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                 static_cast<std::uint8_t>(b), chosenRed, chosenGreen, chosenBlue);
        Spread(r - chosenRed, red.row[slot], red.ahead, red.below, red.belowBehind);
        Spread(g - chosenGreen, green.row[slot], green.ahead, green.below, green.belowBehind);
        Spread(b - chosenBlue, blue.row[slot], blue.ahead, blue.below, blue.belowBehind);
        slot += step;
    }
    Column = x;
    red.Store(Channels[0], slot);
    green.Store(Channels[1], slot);
    blue.Store(Channels[2], slot);
    AdvanceRow();
}

void TFloydSteinbergDitherer::MapRow(const std::uint8_t* rgb, const std::uint8_t* skip, std::uint8_t* out) {
    // Drawing in the web palette dithers every pixel of a frame: its search is inlined.
    if (auto* web = dynamic_cast<TNetscapeColorLookup*>(&ColorSearch)) {
        MapRowWith(*web, rgb, skip, out);
    } else {
        MapRowWith(ColorSearch, rgb, skip, out);
    }
}

void TFloydSteinbergDitherer::AdvanceRow() {
    for (ChannelState& c : Channels) {
        c.ErrorRow[c.SlotPos] = c.BelowBehind;
        c.Ahead = c.Below = c.BelowBehind = 0;
    }
    TDitherEngine::AdvanceRow();
    for (ChannelState& c : Channels) c.SlotPos = Step == 1 ? 0 : RowWidth + 1;
}

}  // namespace quillon

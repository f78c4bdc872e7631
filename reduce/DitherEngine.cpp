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
    errorSlots_.assign(SlotsPerColumn * (static_cast<std::size_t>(rowWidth) + 2), 0);
    for (std::size_t i = 0; i < Channels.size(); ++i) Channels[i].ErrorRow = SlotRow(errorSlots_.data() + i);
    if (dynamic_cast<TNetscapeColorLookup*>(&search)) webIndices_.resize(indexColours_.size());
    SetIndexColours(indexColours_);
}

namespace {

// A channel value with the errors that reach it: from the slot of the row above and carried
// along the row, in sixteenths rounded by truncation toward zero; clamped to a byte. Written for
// the usual case, in which the sum is not negative and the result needs no clamping.
std::int32_t Corrected(std::uint8_t value, std::int32_t slot, std::int32_t ahead) {
    const std::int32_t sum = slot + ahead + 8;
    std::int32_t corrected = value + (sum >> 4);
    if (sum < 0) [[unlikely]]
        corrected = value + sum / 16;
    if (static_cast<std::uint32_t>(corrected) > 255u) [[unlikely]]
        corrected = corrected < 0 ? 0 : 255;
    return corrected;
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
    for (std::size_t i = 0; i < 3; ++i) corrected[i] = Corrected(in[i], SlotOf(i), Channels[i].Ahead);
    const std::uint8_t index =
        TDitherEngine::MapPixel(static_cast<std::uint8_t>(corrected[0]), static_cast<std::uint8_t>(corrected[1]),
                                static_cast<std::uint8_t>(corrected[2]), outRed, outGreen, outBlue);
    const std::array<std::uint8_t, 3> chosen = {outRed, outGreen, outBlue};
    for (std::size_t i = 0; i < 3; ++i) {
        ChannelState& c = Channels[i];
        Spread(corrected[i] - chosen[i], SlotOf(i), c.Ahead, c.Below, c.BelowBehind);
        c.SlotPos += Step;
    }
    return index;
}

namespace {

// One channel's state while a row runs, in locals the compiler can keep in registers.
struct ChannelRun {
    explicit ChannelRun(TFloydSteinbergDitherer::ChannelState& state)
        : ahead(state.Ahead), below(state.Below), belowBehind(state.BelowBehind) {}

    void Store(TFloydSteinbergDitherer::ChannelState& state, std::int32_t slot) const {
        state.SlotPos = slot;
        state.Ahead = ahead;
        state.Below = below;
        state.BelowBehind = belowBehind;
    }

    std::int32_t ahead, below, belowBehind;
};

}  // namespace

template <std::int32_t Step>
void TFloydSteinbergDitherer::MapRowWithSearch(std::uint8_t* row) {
    ChannelRun red(Channels[0]), green(Channels[1]), blue(Channels[2]);
    // The three channels' slots move together: red, green and blue of the current slot.
    std::int32_t* slots = SlotsAtPos();
    const std::int32_t width = RowWidth;
    std::int32_t x = Column;
    for (; x >= 0 && x < width; x += Step) {
        const IndexColour& colour = indexColours_[row[x]];
        if (colour.Skip) continue;
        const std::int32_t r = Corrected(colour.Red, slots[0], red.ahead);
        const std::int32_t g = Corrected(colour.Green, slots[1], green.ahead);
        const std::int32_t b = Corrected(colour.Blue, slots[2], blue.ahead);
        std::uint8_t chosenRed, chosenGreen, chosenBlue;
        row[x] = ColorSearch.MapColor(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                      static_cast<std::uint8_t>(b), chosenRed, chosenGreen, chosenBlue);
        Spread(r - chosenRed, slots[0], red.ahead, red.below, red.belowBehind);
        Spread(g - chosenGreen, slots[1], green.ahead, green.below, green.belowBehind);
        Spread(b - chosenBlue, slots[2], blue.ahead, blue.below, blue.belowBehind);
        slots += static_cast<std::ptrdiff_t>(SlotsPerColumn) * Step;
    }
    EndRow(x, slots, red, green, blue);
}

void TFloydSteinbergDitherer::MapRow(std::uint8_t* row) {
    // Drawing in the web palette dithers every pixel of a frame: it has a row of its own. A
    // constant direction leaves either loop one register more.
    const bool web = !webIndices_.empty() && WebStateInBounds();
    if (web && Step == 1) {
        MapWebRow<1>(row);
    } else if (web) {
        MapWebRow<-1>(row);
    } else if (Step == 1) {
        MapRowWithSearch<1>(row);
    } else {
        MapRowWithSearch<-1>(row);
    }
}

void TFloydSteinbergDitherer::SetErrorSlot(std::size_t channel, std::size_t slot, std::int32_t value) {
    errorSlots_.at(SlotsPerColumn * slot + channel) = value;
    slotsSetFromOutside_ = true;
}

void TFloydSteinbergDitherer::AdvanceRow() {
    for (std::size_t i = 0; i < Channels.size(); ++i) {
        ChannelState& c = Channels[i];
        SlotOf(i) = c.BelowBehind;
        c.Ahead = c.Below = c.BelowBehind = 0;
    }
    TDitherEngine::AdvanceRow();
    for (ChannelState& c : Channels) c.SlotPos = Step == 1 ? 0 : RowWidth + 1;
}

}  // namespace quillon

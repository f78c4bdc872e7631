// Floyd-Steinberg error diffusion of a row onto the web palette, each channel of each pixel one
// read of the precomputed steps. It gives what MapPixel gives through TNetscapeColorLookup.
#include <algorithm>

#include "reduce/DitherEngine.h"
#include "reduce/WebDitherSteps.h"

namespace quillon {

namespace {

// The offset of a negative sum's step: the sum in sixteenths truncated toward zero, times 16.
// Rare, and kept out of line: inline, the compiler would compute it for every pixel and make the
// common sum wait for a select.
[[gnu::noinline]] std::int64_t NegativeStepOffset(std::int64_t sum) { return sum / 16 * 16; }

// One channel's state while a row runs, in locals the compiler can keep in registers.
class WebChannelRun {
public:
    explicit WebChannelRun(const TFloydSteinbergDitherer::ChannelState& state)
        : ahead8_(state.Ahead + 8), history_(webdither::History(state.Below, state.BelowBehind)) {}

    // Corrects a value by the errors that reach it, passes the new error on and returns the chosen
    // level's part of the palette index; steps are the value's own (Steps at the value less
    // Corrected.Min), so that the correction alone picks the step.
    std::int32_t Map(const webdither::Step* steps, std::int32_t& slot) {
        const std::int64_t sum = std::int64_t{slot} + ahead8_;
        std::int64_t offset = sum & -16;  // bytes: the correction (sum >> 4) times sizeof(Step)
        if (offset < 0) [[unlikely]]      // the sum is negative, and the mask's own flags say so
            offset = NegativeStepOffset(sum);
        const auto& step = *reinterpret_cast<const webdither::Step*>(reinterpret_cast<const char*>(steps) + offset);
        ahead8_ = step.Ahead8;
        // Exact channels come at no pattern a branch could learn (about one in ten of a
        // photograph's): an exact channel's step makes the same instructions keep what it has.
        *reinterpret_cast<std::int32_t*>(reinterpret_cast<char*>(&slot) + step.SlotWrite) =
            static_cast<std::int32_t>(history_ & 0xFFFF) + step.SlotPart;
        history_ = (history_ >> step.HistoryShift) + step.HistoryPart;
        return step.IndexPart;
    }

    void Store(TFloydSteinbergDitherer::ChannelState& state, std::int32_t slot) const {
        state.SlotPos = slot;
        state.Ahead = static_cast<std::int32_t>(ahead8_ - 8);
        state.Below = history_ >> 16;
        state.BelowBehind = (history_ & 0xFFFF) - webdither::HistoryBias;
    }

private:
    std::int64_t ahead8_;
    std::int32_t history_;
};

}  // namespace

void TFloydSteinbergDitherer::SetIndexColours(const IndexColours& colours) {
    indexColours_ = colours;
    for (std::size_t i = 0; i < webIndices_.size(); ++i) {
        const IndexColour& colour = colours[i];
        const auto stepsOf = [](int channel, std::uint8_t value) {
            return &webdither::Steps[static_cast<std::size_t>(channel)][static_cast<std::size_t>(value - webdither::Corrected.Min)];
        };
        webIndices_[i].Channel = colour.Skip ? std::array<const webdither::Step*, 3>{}
                                             : std::array{stepsOf(0, colour.Red), stepsOf(1, colour.Green), stepsOf(2, colour.Blue)};
    }
}

bool TFloydSteinbergDitherer::WebStateInBounds() {
    for (const ChannelState& c : Channels)
        if (!webdither::Ahead.Holds(c.Ahead) || !webdither::Below.Holds(c.Below) ||
            !webdither::BelowBehind.Holds(c.BelowBehind))
            return false;
    // The ditherer's own writes keep every slot in bounds, the spares too (they receive what the
    // history held one slot back); only slots set from outside are checked.
    if (slotsSetFromOutside_)
        slotsSetFromOutside_ = !std::all_of(errorSlots_.begin(), errorSlots_.end(), [](std::int32_t slot) { return webdither::Slot.Holds(slot); });
    return !slotsSetFromOutside_;
}

template <std::int32_t Step>
void TFloydSteinbergDitherer::MapWebRow(std::uint8_t* row) {
    WebChannelRun red(Channels[0]), green(Channels[1]), blue(Channels[2]);
    std::int32_t* slots = SlotsAtPos();
    const WebIndex* colours = webIndices_.data();
    const std::int32_t width = RowWidth;
    std::int32_t x = Column;
    for (; x >= 0 && x < width; x += Step) {
        const WebIndex& colour = colours[row[x]];
        if (!colour.Channel[0]) continue;
        row[x] = static_cast<std::uint8_t>(red.Map(colour.Channel[0], slots[0]) + green.Map(colour.Channel[1], slots[1]) +
                                           blue.Map(colour.Channel[2], slots[2]));
        slots += static_cast<std::ptrdiff_t>(SlotsPerColumn) * Step;
    }
    EndRow(x, slots, red, green, blue);
}

template void TFloydSteinbergDitherer::MapWebRow<1>(std::uint8_t*);
template void TFloydSteinbergDitherer::MapWebRow<-1>(std::uint8_t*);

}  // namespace quillon

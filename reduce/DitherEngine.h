#pragma once
// Engines that walk the pixels of a bitmap row by row in serpentine order (left to right, then
// right to left, ...) and ask a nearest-colour search for each. The base engine passes the colours
// through; TFloydSteinbergDitherer spreads each pixel's error over its neighbours.

#include <array>
#include <cstdint>
#include <vector>

#include "reduce/ColorLookup.h"

namespace quillon {

namespace webdither {
struct Step;
}

class TDitherEngine {
public:
    // The search is not owned.
    TDitherEngine(std::int32_t rowWidth, TColorLookup& search);
    TDitherEngine(const TDitherEngine&) = delete;
    TDitherEngine& operator=(const TDitherEngine&) = delete;
    virtual ~TDitherEngine() = default;

    // Maps the pixel at Column and moves Column one step in the row's direction.
    virtual std::uint8_t MapPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                                  std::uint8_t& outGreen, std::uint8_t& outBlue);
    // Turns round for the next row.
    virtual void AdvanceRow();
    // Steps over a pixel without mapping it.
    void SkipPixel() { Column += Step; }

    std::int32_t Step = 1;
    std::int32_t Column = 0;
    TColorLookup& ColorSearch;
    const std::int32_t RowWidth;
};

class TFloydSteinbergDitherer final : public TDitherEngine {
public:
    TFloydSteinbergDitherer(std::int32_t rowWidth, TColorLookup& search);

    std::uint8_t MapPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                          std::uint8_t& outGreen, std::uint8_t& outBlue) override;
    void AdvanceRow() override;
    // The colour of each of a frame's 256 indices, and whether its pixels are stepped over.
    struct IndexColour {
        std::uint8_t Red = 0, Green = 0, Blue = 0;
        bool Skip = false;
    };
    using IndexColours = std::array<IndexColour, 256>;

    // The colours that the indices of the rows to come stand for.
    void SetIndexColours(const IndexColours& colours);
    // Maps the rest of a row of colour indices as MapPixel would map their colours, pixel by pixel
    // from Column on, each index replaced by the palette index chosen for it, then turns round
    // (AdvanceRow). Columns whose colour is to be skipped are stepped over (SkipPixel) and keep
    // their index.
    void MapRow(std::uint8_t* row);

    // The error slots of a column side by side, so that a pixel finds them at one address: red,
    // green, blue and a spare that nothing reads, where the web palette's rows send the writes of
    // exact channels, so that keeping a slot takes no branch.
    static constexpr std::size_t SlotsPerColumn = 4;
    // One channel's slots in the row of errors. Read-only: SetErrorSlot writes.
    class SlotRow {
    public:
        SlotRow() = default;
        explicit SlotRow(const std::int32_t* first) : first_(first) {}
        std::int32_t operator[](std::size_t slot) const { return first_[SlotsPerColumn * slot]; }

    private:
        const std::int32_t* first_ = nullptr;
    };
    // Sets what a previous row left in a channel's slot.
    void SetErrorSlot(std::size_t channel, std::size_t slot, std::int32_t value);

    // Errors in sixteenths, per channel (red, green, blue).
    struct ChannelState {
        SlotRow ErrorRow;  // RowWidth + 2 slots
        std::int32_t SlotPos = 0;
        std::int32_t Ahead = 0;        // for the next pixel of the row
        std::int32_t Below = 0;        // waiting for the next row
        std::int32_t BelowBehind = 0;  // waiting for the next row, one slot back
    };
    std::array<ChannelState, 3> Channels;

private:
    std::int32_t& SlotOf(std::size_t channel) {
        return errorSlots_[SlotsPerColumn * static_cast<std::size_t>(Channels[channel].SlotPos) + channel];
    }
    // Where a row's loop finds the slots of SlotPos.
    std::int32_t* SlotsAtPos() { return errorSlots_.data() + SlotsPerColumn * static_cast<std::size_t>(Channels[0].SlotPos); }
    // Ends a row whose loop stopped at column x with its slots at slots: the channels' runs (the
    // loop's locals) store their state, and the ditherer turns round.
    template <class Run>
    void EndRow(std::int32_t x, const std::int32_t* slots, const Run& red, const Run& green, const Run& blue) {
        Column = x;
        const auto slot = static_cast<std::int32_t>((slots - errorSlots_.data()) / static_cast<std::ptrdiff_t>(SlotsPerColumn));
        red.Store(Channels[0], slot);
        green.Store(Channels[1], slot);
        blue.Store(Channels[2], slot);
        AdvanceRow();
    }

    std::vector<std::int32_t> errorSlots_;  // SlotsPerColumn x (RowWidth + 2)
    // Slots set from outside may lie beyond what the web palette's errors reach.
    bool slotsSetFromOutside_ = false;
    IndexColours indexColours_{};
    // For the web palette: where each channel's steps start for an index's colour, so that a
    // channel's correction finds its step at one address; null for a skipped index.
    struct alignas(4 * sizeof(void*)) WebIndex {  // a power of two in size: one shift finds an entry
        std::array<const webdither::Step*, 3> Channel{};
    };
    std::vector<WebIndex> webIndices_;  // 256 when the search is the web palette's, else empty

    template <std::int32_t Step>
    void MapRowWithSearch(std::uint8_t* row);
    template <std::int32_t Step>
    void MapWebRow(std::uint8_t* row);
    bool WebStateInBounds();
};

}  // namespace quillon

#pragma once
// Engines that walk the pixels of a bitmap row by row in serpentine order (left to right, then
// right to left, ...) and ask a nearest-colour search for each. The base engine passes the colours
// through; TFloydSteinbergDitherer spreads each pixel's error over its neighbours.

#include <array>
#include <cstdint>
#include <vector>

#include "reduce/ColorLookup.h"

namespace quillon {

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
    // Maps the rest of the row as MapPixel would, pixel by pixel from Column on, then turns round
    // (AdvanceRow). pixels holds four bytes per column: red, green, blue, and a skip byte; out[x]
    // receives the index of column x. Columns whose skip byte is not 0 are stepped over
    // (SkipPixel) and their out entries left alone.
    void MapRow(const std::uint8_t* pixels, std::uint8_t* out);

    // One channel's slots in the row of errors, which holds the red, green and blue of a slot side
    // by side, so that a pixel finds its three slots at one address.
    class SlotRow {
    public:
        SlotRow() = default;
        explicit SlotRow(std::int32_t* first) : first_(first) {}
        std::int32_t& operator[](std::size_t slot) const { return first_[3 * slot]; }

    private:
        std::int32_t* first_ = nullptr;
    };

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
    std::vector<std::int32_t> errorSlots_;  // 3 x (RowWidth + 2): red, green, blue of slot 0, of slot 1, ...
    template <class Lookup>
    void MapRowWith(Lookup& lookup, const std::uint8_t* pixels, std::uint8_t* out);
    template <std::int32_t Step, class Lookup>
    void MapRowWith(Lookup& lookup, const std::uint8_t* pixels, std::uint8_t* out);
};

}  // namespace quillon

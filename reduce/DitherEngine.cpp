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

std::uint8_t TFloydSteinbergDitherer::MapPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                               std::uint8_t& outRed, std::uint8_t& outGreen, std::uint8_t& outBlue) {
    const std::array<std::uint8_t, 3> in = {red, green, blue};
    std::array<std::uint8_t, 3> corrected{};
    for (int i = 0; i < 3; ++i) {
        ChannelState& c = Channels[i];
        const std::int32_t s = (c.ErrorRow[c.SlotPos] + c.Ahead + 8) / 16;  // truncates toward zero
        c.Ahead = std::clamp<std::int32_t>(in[i] + s, 0, 255);
        corrected[i] = static_cast<std::uint8_t>(c.Ahead);
    }
    const std::uint8_t index =
        TDitherEngine::MapPixel(corrected[0], corrected[1], corrected[2], outRed, outGreen, outBlue);
    const std::array<std::uint8_t, 3> chosen = {outRed, outGreen, outBlue};
    for (int i = 0; i < 3; ++i) {
        ChannelState& c = Channels[i];
        const std::int32_t e = c.Ahead - chosen[i];
        if (e == 0) {
            c.Ahead = 0;
        } else {
            c.ErrorRow[c.SlotPos] = c.BelowBehind + 3 * e;
            c.BelowBehind = c.Below + 5 * e;
            c.Below = e;
            c.Ahead = 7 * e;
        }
        c.SlotPos += Step;
    }
    return index;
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

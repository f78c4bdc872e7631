/*
 * Drops unused colours from the tables and renumbers the rest, judging by counts taken from the
 * pixels. A frame's own table is simply sorted by use. The shared table has two candidate orders;
 * when they differ, the whole image is encoded with each and the smaller result decides. Frame
 * tables are done first, so both trials already see them in their final form.
 */
#include "gif/PackTables.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gif/GIFSubImage.h"
#include "platform/core/Stream.h"

namespace quillon {

// Frames are matched by the address of their active map, so a frame with an equal but separate
// table is not counted. Pixel values beyond the table are skipped.
EntryUse CountEntryUse(TGIFImage& image, TGIFColorMap& map) {
    EntryUse use{std::vector<std::int64_t>(static_cast<std::size_t>(map.ColorCount())),
                 std::vector<std::int64_t>(static_cast<std::size_t>(map.ColorCount()))};
    for (int f = 0; f < image.Frames.Count(); ++f) {
        TGIFSubImage& frame = *image.Frames.Frame(f);
        if (frame.IsEmpty() || &frame.ActiveColorMap() != &map) continue;
        // Fresh for each frame, so an entry adds at most one to Frames per frame, however many
        // pixels use it.
        std::vector<bool> seen(use.Pixels.size());
        for (std::size_t p = 0; p < frame.PixelDataSize; ++p) {
            const std::size_t v = frame.PixelData[p];
            if (v >= seen.size()) continue;
            ++use.Pixels[v];
            if (!seen[v]) seen[v] = true, ++use.Frames[v];
        }
    }
    return use;
}

namespace {

// Reorders the map: new entry k is old entry order[k]; entries not in order are dropped (no
// pixel may use them).
void Reorder(TGIFColorMap& map, const std::vector<int>& order) {
    // The colours are copied out first, since Clear empties the map they are read from. With order
    // {5, 2}, old entry 5 becomes 0 and old entry 2 becomes 1.
    std::vector<TColor> colours;
    TIndexMap remap{};
    for (std::size_t k = 0; k < order.size(); ++k) {
        colours.push_back(map.ColorAt(order[k]));
        remap[static_cast<std::size_t>(order[k])] = static_cast<std::uint8_t>(k);
    }
    map.RemapPixels(remap);
    map.Clear();
    for (const TColor c : colours) map.Append(c);
}

// The entries some pixel uses, ordered by the key (larger first), ties in table order.
template <typename Key>
std::vector<int> UsedEntriesBy(const EntryUse& use, Key key) {
    std::vector<int> order;
    for (std::size_t i = 0; i < use.Pixels.size(); ++i)
        if (use.Pixels[i] > 0) order.push_back(static_cast<int>(i));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) > key(b); });
    return order;
}

std::vector<int> ByPixels(const EntryUse& use) {
    return UsedEntriesBy(use, [&](int i) { return use.Pixels[static_cast<std::size_t>(i)]; });
}

std::vector<int> ByFramesThenPixels(const EntryUse& use) {
    return UsedEntriesBy(use, [&](int i) {
        const auto s = static_cast<std::size_t>(i);
        // Pairs compare frames first: an entry with 10 pixels in 3 frames precedes one with 500
        // pixels in 2.
        return std::pair{use.Frames[s], use.Pixels[s]};
    });
}

void PackSharedTable(TGIFImage& image) {
    TGIFColorMap& map = image.Header.GlobalColorMap;
    const EntryUse use = CountEntryUse(image, map);
    const std::vector<int> byPixels = ByPixels(use), byFrames = ByFramesThenPixels(use);
    Reorder(map, byPixels);
    if (byFrames == byPixels) return;
    const std::int64_t sizeByPixels = EncodedImageSize(image);
    // Entry k now holds what was entry byPixels[k]: the second order in those terms.
    std::vector<int> now(use.Pixels.size());
    for (std::size_t k = 0; k < byPixels.size(); ++k) now[static_cast<std::size_t>(byPixels[k])] = static_cast<int>(k);
    // With byPixels {4, 1, 7} and byFrames {7, 4, 1}, now maps 4 to 0, 1 to 1 and 7 to 2, which
    // gives second {2, 0, 1}.
    std::vector<int> second;
    for (const int old : byFrames) second.push_back(now[static_cast<std::size_t>(old)]);
    Reorder(map, second);
    // On a tie the order by pixels is restored.
    if (EncodedImageSize(image) < sizeByPixels) return;
    // The inverse permutation undoes the second order: {2, 0, 1} gives back {1, 2, 0}.
    std::vector<int> back(second.size());
    for (std::size_t k = 0; k < second.size(); ++k) back[static_cast<std::size_t>(second[k])] = static_cast<int>(k);
    Reorder(map, back);
}

}  // namespace

std::int64_t EncodedImageSize(TGIFImage& image) {
    MemoryStream bytes;
    image.SaveToStream(bytes);
    return bytes.Size();
}

void PackColourTables(TGIFImage& image) {
    for (int f = 0; f < image.Frames.Count(); ++f) {
        TGIFSubImage& frame = *image.Frames.Frame(f);
        if (frame.LocalColorMap.ColorCount() > 0) Reorder(frame.LocalColorMap, ByPixels(CountEntryUse(image, frame.LocalColorMap)));
    }
    if (image.Header.GlobalColorMap.ColorCount() > 0) PackSharedTable(image);
}

}  // namespace quillon

/*
 * Reduces the global table and each frame's own table separately, by greedy pairwise clustering.
 * MergeMap turns table entries into clusters weighted by pixel counts, folds the cheapest
 * permitted pair together on each round and records the link in Into. Once the rounds are over it
 * follows those links to build a single remap, so a table's pixels are rewritten once, however
 * many merges took place. The pixel counts and the neighbour matrix are read from the pixels
 * before the first round and from then on are only added together.
 */
#include "gif/MergeColours.h"

#include <cmath>
#include <limits>

#include "gif/BitmapImport.h"
#include "gif/GIFExtension.h"
#include "gif/GIFSubImage.h"
#include "gif/PackTables.h"

namespace quillon {

namespace {

// Channels are doubles so that repeated averaging does not pile up rounding errors; they are
// rounded once, when the table is rebuilt. Cluster i stands for table entry i throughout, which
// lets Into hold a plain index.
struct Cluster {
    double Red = 0, Green = 0, Blue = 0;
    double Weight = 0;
    bool Exact = false;   // keeps its colour
    bool Fixed = false;   // a transparent index: merges with nothing
    int Into = -1;        // the cluster it was merged into, or -1
};

// Clusters of 3 and 1 pixels whose reds differ by 4 cost 3 * 1 / 4 * 16 = 12; with 100 pixels
// each, the same distance costs 800. Rare colours thus merge early even when they lie further
// apart.
double Cost(const Cluster& a, const Cluster& b) {
    const double dr = a.Red - b.Red, dg = a.Green - b.Green, db = a.Blue - b.Blue;
    const double weight = a.Weight + b.Weight;
    // Ward's criterion: the squared error the merge adds over all the pixels of both.
    return weight == 0 ? 0 : a.Weight * b.Weight / weight * (dr * dr + dg * dg + db * db);
}

// Folds b into a, which survives. An exact side imposes its colour whatever the weights; otherwise
// the result is the weighted mean. The weight is stored last because the means need a's old one.
// Two exact clusters must not be passed: a's colour would win and b's would be lost.
void MergeInto(Cluster& a, Cluster& b) {
    const double weight = a.Weight + b.Weight;
    if (!a.Exact && weight > 0) {
        if (b.Exact) {
            a.Red = b.Red, a.Green = b.Green, a.Blue = b.Blue;
        } else {
            a.Red = (a.Red * a.Weight + b.Red * b.Weight) / weight;
            a.Green = (a.Green * a.Weight + b.Green * b.Weight) / weight;
            a.Blue = (a.Blue * a.Weight + b.Blue * b.Weight) / weight;
        }
    }
    a.Exact = a.Exact || b.Exact;
    a.Weight = weight;
}

// One frame that uses the map and has the index transparent is enough to fix the entry for the
// whole table, even if other frames draw it as a colour.
std::vector<bool> TransparentEntries(TGIFImage& image, TGIFColorMap& map) {
    std::vector<bool> fixed(static_cast<std::size_t>(map.ColorCount()));
    for (int f = 0; f < image.Frames.Count(); ++f) {
        TGIFSubImage& frame = *image.Frames.Frame(f);
        if (frame.IsEmpty() || &frame.ActiveColorMap() != &map || !frame.HasTransparency || !frame.ControlExtension) continue;
        const int t = frame.ControlExtension->TransparentIndex();
        if (t < map.ColorCount()) fixed[static_cast<std::size_t>(t)] = true;
    }
    return fixed;
}

// How often each pair of entries stands next to each other, in a row or one above the other, in
// the frames that use the map: entry a's row b (both ways round).
std::vector<double> Neighbours(TGIFImage& image, TGIFColorMap& map) {
    const auto n = static_cast<std::size_t>(map.ColorCount());
    std::vector<double> pairs(n * n);
    const auto count = [&](std::size_t a, std::size_t b) {
        // Equal indices are already one run, so there is nothing to join. Indices beyond the table
        // have no cell in the n by n matrix.
        if (a == b || a >= n || b >= n) return;
        pairs[a * n + b] += 1;
        pairs[b * n + a] += 1;
    };
    for (int f = 0; f < image.Frames.Count(); ++f) {
        TGIFSubImage& frame = *image.Frames.Frame(f);
        if (frame.IsEmpty() || &frame.ActiveColorMap() != &map) continue;
        for (int y = 0; y < frame.Height(); ++y) {
            const std::uint8_t* row = frame.RowPointer(y);
            for (int x = 1; x < frame.Width(); ++x) count(row[x - 1], row[x]);
            if (y == 0) continue;
            const std::uint8_t* above = frame.RowPointer(y - 1);
            for (int x = 0; x < frame.Width(); ++x) count(above[x], row[x]);
        }
    }
    return pairs;
}

bool MergeMap(TGIFImage& image, TGIFColorMap& map, int count, const std::vector<PaletteEntry>& exact, MergeOrder order) {
    const EntryUse use = CountEntryUse(image, map);
    const std::vector<bool> fixed = TransparentEntries(image, map);
    std::vector<Cluster> clusters;
    std::vector<int> live;
    for (int i = 0; i < map.ColorCount(); ++i) {
        const TColor c = map.ColorAt(i);
        const auto s = static_cast<std::size_t>(i);
        clusters.push_back(Cluster{static_cast<double>(c & 0xFF), static_cast<double>((c >> 8) & 0xFF),
                                   static_cast<double>((c >> 16) & 0xFF), static_cast<double>(use.Pixels[s]),
                                   IsOneOf(c, exact), fixed[s], -1});
        // Unused entries stay out of live, so they neither count towards the limit nor take part
        // in a merge. Fixed entries do count, though they cannot be merged away.
        if (use.Pixels[s] > 0) live.push_back(i);
    }
    if (static_cast<int>(live.size()) <= count) return false;
    const auto n = clusters.size();
    const bool byRuns = order == MergeOrder::LeastErrorPerJoinedRun;
    // Left empty for LeastError, so every access has to stay behind byRuns.
    std::vector<double> neighbours = byRuns ? Neighbours(image, map) : std::vector<double>();
    while (static_cast<int>(live.size()) > count) {
        double cheapest = std::numeric_limits<double>::infinity();
        std::size_t keep = 0, gone = 0;
        for (std::size_t a = 0; a < live.size(); ++a) {
            const Cluster& ca = clusters[static_cast<std::size_t>(live[a])];
            if (ca.Fixed) continue;
            // Starting after a visits each pair once and makes keep smaller than gone, which the
            // erase below relies on.
            for (std::size_t b = a + 1; b < live.size(); ++b) {
                const Cluster& cb = clusters[static_cast<std::size_t>(live[b])];
                if (cb.Fixed || (ca.Exact && cb.Exact)) continue;
                double cost = Cost(ca, cb);
                // The added 1 keeps pairs that never touch at their plain cost. A cost of 12 with
                // 3 contacts becomes 3 and goes before a cost of 5 with none.
                if (byRuns) cost /= 1 + neighbours[static_cast<std::size_t>(live[a]) * n + static_cast<std::size_t>(live[b])];
                if (cost < cheapest) cheapest = cost, keep = a, gone = b;
            }
        }
        // No permitted pair is left: what remains is fixed or exact. The table then ends with more
        // than count entries.
        if (cheapest == std::numeric_limits<double>::infinity()) break;
        Cluster& into = clusters[static_cast<std::size_t>(live[keep])];
        Cluster& from = clusters[static_cast<std::size_t>(live[gone])];
        MergeInto(into, from);
        const auto k = static_cast<std::size_t>(live[keep]), g = static_cast<std::size_t>(live[gone]);
        // The survivor takes over the contacts of the merged entry, in its row and its column
        // alike, so that the matrix stays symmetric. The row and column of g go stale, but g
        // leaves live and they are not read as a pair again.
        for (std::size_t i = 0; byRuns && i < n; ++i) {
            neighbours[k * n + i] += neighbours[g * n + i];
            neighbours[i * n + k] += neighbours[i * n + g];
        }
        from.Into = live[keep];
        // Erasing rather than swapping keeps live in ascending order, hence the old table order of
        // the survivors.
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(gone));
    }

    // The surviving clusters become the table, in their old order; every entry goes to its own.
    TIndexMap remap{};
    std::vector<TColor> colours;
    for (std::size_t k = 0; k < live.size(); ++k) {
        const Cluster& c = clusters[static_cast<std::size_t>(live[k])];
        const auto channel = [](double v) { return static_cast<TColor>(std::lround(v)); };
        colours.push_back(channel(c.Red) | (channel(c.Green) << 8) | (channel(c.Blue) << 16));
        remap[static_cast<std::size_t>(live[k])] = static_cast<std::uint8_t>(k);
    }
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        // Links can chain: if 5 went into 3 and 3 later into 1, entry 5 has to walk through 3 to
        // reach 1. The walk ends because a cluster only ever merges into one of a lower index.
        int root = static_cast<int>(i);
        while (clusters[static_cast<std::size_t>(root)].Into >= 0) root = clusters[static_cast<std::size_t>(root)].Into;
        if (root != static_cast<int>(i)) remap[i] = remap[static_cast<std::size_t>(root)];
    }
    map.RemapPixels(remap);
    map.Clear();
    for (const TColor c : colours) map.Append(c);
    return true;
}

}  // namespace

bool MergeColours(TGIFImage& image, int count, const std::vector<PaletteEntry>& exact, MergeOrder order) {
    bool merged = false;
    // The call stands to the right of |=, which does not short-circuit, so later tables are still
    // reduced after an earlier one has changed.
    if (image.Header.GlobalColorMap.ColorCount() > 0) merged |= MergeMap(image, image.Header.GlobalColorMap, count, exact, order);
    for (int f = 0; f < image.Frames.Count(); ++f) {
        TGIFSubImage& frame = *image.Frames.Frame(f);
        if (frame.LocalColorMap.ColorCount() > 0) merged |= MergeMap(image, frame.LocalColorMap, count, exact, order);
    }
    return merged;
}

}  // namespace quillon

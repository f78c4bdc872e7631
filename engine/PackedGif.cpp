#include "engine/PackedGif.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

#include "engine/CoverageLevels.h"
#include "engine/Job.h"
#include "gif/ColorMap.h"
#include "gif/ComposedFrames.h"
#include "gif/GIFImage.h"
#include "gif/PackTables.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {

namespace {

// Fills the image with the job's pictures, their coverage quantised to the levels (0: as drawn),
// and gives the number of colours the pictures show.
using ImageMaker = std::function<std::size_t(TGIFImage& image, int levels)>;

void CountColours(const Bitmap& bitmap, std::unordered_set<std::uint32_t>& colours) {
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        for (int x = 0; x < bitmap.GetWidth(); ++x) colours.insert(bitmap.GetPixel(x, y) & 0xFFFFFF);
}

// The colour reductions whose table the reduction bit count sizes.
bool SizesItsTable(std::uint8_t method) { return method == reduction::Quantize; }

class PackSearch {
public:
    PackSearch(JobState& job, const BlendPair& pair, ImageMaker make) : job_(job), pair_(pair), make_(std::move(make)) {}

    std::vector<std::uint8_t> Run() {
        TGIFImage reference;
        Make(reference, 0, DefaultReductionBitCount);
        const std::vector<ComposedScreen> shown = ComposeFrames(reference);
        const int levels = job_.Packing.Pack ? ChooseCoverageLevels(shown, pair_, PackedPsnrBound) : 0;

        std::optional<std::vector<std::uint8_t>> best;
        // A table that holds every colour keeps them all; only a picture of more colours than a
        // table holds may lose more of them, as long as it stays within the bound.
        int fewestBits = DefaultReductionBitCount;
        for (int bits = DefaultReductionBitCount; job_.Packing.Pack && bits >= fewestBits; --bits) {
            TGIFImage trial;
            const std::size_t colours = Make(trial, levels, bits);
            if (bits == DefaultReductionBitCount && colours > static_cast<std::size_t>(MaxColors) &&
                SizesItsTable(job_.ReductionMethod))
                fewestBits = 1;
            PackColourTables(trial);
            if (WorstFramePsnr(shown, ComposeFrames(trial)) < PackedPsnrBound) break;
            Keep(best, EncodeGif(trial));
        }
        // The plain image's own pixels, its table trimmed: the same as it shows, whatever the levels do.
        if (job_.Packing.Pack) PackColourTables(reference);
        Keep(best, EncodeGif(reference));
        return std::move(*best);
    }

private:
    static void Keep(std::optional<std::vector<std::uint8_t>>& best, std::vector<std::uint8_t> bytes) {
        if (!best || bytes.size() < best->size()) best = std::move(bytes);
    }
    std::size_t Make(TGIFImage& image, int levels, int bits) {
        image.ReductionMethod = job_.ReductionMethod;
        image.ReductionBitCount = bits;
        image.ExactColors = NamedColours(job_);
        StopWhenCancelled(image, job_);
        return make_(image, levels);
    }

    JobState& job_;
    const BlendPair pair_;
    ImageMaker make_;
};

std::unique_ptr<Bitmap> CopyOf(const Bitmap& bitmap) {
    auto copy = std::make_unique<Bitmap>();
    copy->Assign(bitmap);
    copy->SetTransparent(bitmap.GetTransparent());
    return copy;
}

BlendPair JobPair(const JobState& job) {
    const std::vector<PaletteEntry> named = NamedColours(job);
    const auto colour = [](const PaletteEntry& e) {
        return e.Red | (static_cast<std::uint32_t>(e.Green) << 8) | (static_cast<std::uint32_t>(e.Blue) << 16);
    };
    return BlendPair{colour(named.at(0)), colour(named.at(1))};
}

}  // namespace

std::vector<std::uint8_t> PackStill(JobState& job) {
    const std::unique_ptr<Bitmap> drawn = std::move(job.WorkBitmap);
    const BlendPair pair = JobPair(job);
    return PackSearch(job, pair, [&](TGIFImage& image, int levels) {
               const std::unique_ptr<Bitmap> picture = CopyOf(*drawn);
               if (levels > 0) QuantiseCoverage(*picture, pair, levels);
               std::unordered_set<std::uint32_t> colours;
               CountColours(*picture, colours);
               image.Assign(*picture);
               return colours.size();
           }).Run();
}

std::vector<std::uint8_t> PackAnimation(JobState& job, std::vector<AnimationPicture>& pictures, std::uint16_t plays) {
    const BlendPair pair = JobPair(job);
    return PackSearch(job, pair, [&](TGIFImage& image, int levels) {
               std::vector<AnimationPicture> copies;
               std::unordered_set<std::uint32_t> colours;
               for (const AnimationPicture& p : pictures) {
                   copies.push_back(AnimationPicture{CopyOf(*p.Picture), p.Delay, p.Left, p.Top});
                   if (levels > 0) QuantiseCoverage(*copies.back().Picture, pair, levels);
                   CountColours(*copies.back().Picture, colours);
               }
               AssignAnimation(image, copies, plays);
               return colours.size();
           }).Run();
}

}  // namespace quillon

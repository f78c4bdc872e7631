#include "engine/PackedGif.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "engine/CoverageLevels.h"
#include "engine/Job.h"
#include "gif/ComposedFrames.h"
#include "gif/GIFImage.h"
#include "gif/MergeColours.h"
#include "gif/PackTables.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {

namespace {

// Fills the image with the job's pictures, their coverage quantised to the levels (0: as drawn).
using ImageMaker = std::function<void(TGIFImage& image, int levels)>;

class PackSearch {
public:
    PackSearch(JobState& job, const BlendPair& pair, ImageMaker make) : job_(job), pair_(pair), make_(std::move(make)) {}

    std::vector<std::uint8_t> Run() {
        TGIFImage reference;
        Make(reference, 0);
        const std::vector<ComposedScreen> shown = ComposeFrames(reference);
        std::optional<std::vector<std::uint8_t>> best;
        if (job_.Packing.Pack) {
            // The bound is shared by the coverage levels and the merging of colours: the fewest
            // levels leave the merging no room, the most leave it some, and without levels it
            // may choose which shades of the text go.
            const int fewest = ChooseCoverageLevels(shown, pair_, PackedPsnrBound);
            const std::set<int> levels{0, fewest, MaxCoverageLevels};
            for (const int l : levels) TryFewerColours(shown, l, best);
        }
        // The plain image's own pixels, its table trimmed: the same as it shows, whatever the levels do.
        if (job_.Packing.Pack) PackColourTables(reference);
        Keep(best, EncodeGif(reference));
        return std::move(*best);
    }

private:
    // The image at these levels, then with fewer and fewer colours (each time a table size of
    // half as many), as long as it stays within the bound.
    void TryFewerColours(const std::vector<ComposedScreen>& shown, int levels, std::optional<std::vector<std::uint8_t>>& best) {
        TGIFImage trial;
        Make(trial, levels);
        for (int count = MaxColors; count >= 2; count /= 2) {
            if (count < MaxColors && !MergeColours(trial, count, trial.ExactColors)) continue;
            PackColourTables(trial);
            if (WorstFramePsnr(shown, ComposeFrames(trial)) < PackedPsnrBound) return;
            Keep(best, EncodeGif(trial));
        }
    }
    static void Keep(std::optional<std::vector<std::uint8_t>>& best, std::vector<std::uint8_t> bytes) {
        if (!best || bytes.size() < best->size()) best = std::move(bytes);
    }
    void Make(TGIFImage& image, int levels) {
        image.ReductionMethod = job_.ReductionMethod;
        image.ExactColors = NamedColours(job_);
        StopWhenCancelled(image, job_);
        make_(image, levels);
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
               image.Assign(*picture);
           }).Run();
}

std::vector<std::uint8_t> PackAnimation(JobState& job, std::vector<AnimationPicture>& pictures, std::uint16_t plays) {
    const BlendPair pair = JobPair(job);
    return PackSearch(job, pair, [&](TGIFImage& image, int levels) {
               std::vector<AnimationPicture> copies;
               for (const AnimationPicture& p : pictures) {
                   copies.push_back(AnimationPicture{CopyOf(*p.Picture), p.Delay, p.Left, p.Top});
                   if (levels > 0) QuantiseCoverage(*copies.back().Picture, pair, levels);
               }
               AssignAnimation(image, copies, plays);
           }).Run();
}

}  // namespace quillon

#include "engine/PackedGif.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "engine/CoverageLevels.h"
#include "engine/EngineMessages.h"
#include "engine/Job.h"
#include "gif/ComposedFrames.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "gif/MergeColours.h"
#include "gif/PackTables.h"

namespace quillon {

namespace {

// Fills the image with the job's pictures, their coverage quantised to the levels (0: as drawn).
using ImageMaker = std::function<void(TGIFImage& image, int levels)>;

// The largest table of an image: the colours its frames may show at once.
int LargestTable(TGIFImage& image) {
    int colours = image.Header.GlobalColorMap.ColorCount();
    for (int f = 0; f < image.Frames.Count(); ++f) colours = std::max(colours, image.Frames.Frame(f)->LocalColorMap.ColorCount());
    return colours;
}

int PowerOfTwoBelow(int n) {
    int p = 1;
    while (p * 2 < n) p *= 2;
    return p;
}

// One image the search made: its bytes, the coverage levels it was made at (0: none), the
// colours of its largest table and the order its colours were merged in.
struct Candidate {
    std::vector<std::uint8_t> Bytes;
    int Levels = 0;
    int Colours = 0;
    MergeOrder Order = MergeOrder::LeastError;
};

class PackSearch {
public:
    PackSearch(JobState& job, const BlendPair& pair, ImageMaker make) : job_(job), pair_(pair), make_(std::move(make)) {}

    std::vector<std::uint8_t> Run() {
        TGIFImage reference;
        Make(reference, 0);
        const PackSettings& packing = job_.Packing;
        // A byte budget starts from the smallest image that looks the same.
        const bool pack = packing.Pack || packing.MaxBytes > 0;
        std::optional<Candidate> best;
        if (pack) {
            // The levels take the image only part of the way to the bound, and without levels
            // the merging of colours alone chooses which shades of the text go.
            const int fewest = ChooseCoverageLevels(reference, pair_, CoverageLevelsPsnrBound);
            const std::set<int> levels{0, fewest};
            for (const int l : levels) TryFewerColours(reference, l, MergeOrder::LeastError, best);
            // Colours that stand next to each other merged first: more error for the same
            // colours, but shorter codes where the shades of text or emoji crowd together.
            TryFewerColours(reference, 0, MergeOrder::LeastErrorPerJoinedRun, best);
        }
        // The plain image's own pixels, its table trimmed: the same as it shows, whatever the levels do.
        if (pack) PackColourTables(reference);
        Keep(best, Candidate{EncodeGif(reference), 0, LargestTable(reference)});
        if (packing.MaxBytes == 0 || best->Bytes.size() <= packing.MaxBytes) return std::move(best->Bytes);
        return FitBudget(*best);
    }

private:
    // The image at these levels, then with fewer and fewer colours (each time a table size of
    // half as many), as long as it stays within the bound; between the last table size within
    // it and the first beyond, the fewest colours within it (fewer colours code shorter in the
    // same table too).
    void TryFewerColours(TGIFImage& shown, int levels, MergeOrder order, std::optional<Candidate>& best) {
        TGIFImage trial;
        Make(trial, levels);
        // The image at the last table size within the bound: merging goes the same way from it
        // as from the start, and copying it costs less than making the image again.
        TGIFImage within;
        int withinColours = 0;
        for (int count = MaxColors; count >= 2; count /= 2) {
            if (count < MaxColors && !MergeColours(trial, count, trial.ExactColors, order)) continue;
            if (!TryImage(trial, shown, Candidate{{}, levels, 0, order}, best)) {
                for (int beyond = count; withinColours - beyond > std::max(1, withinColours / 8);) {
                    const int middle = (withinColours + beyond) / 2;
                    TGIFImage fewer;
                    CopyTrial(fewer, within);
                    MergeColours(fewer, middle, fewer.ExactColors, order);
                    (TryImage(fewer, shown, Candidate{{}, levels, 0, order}, best) ? withinColours : beyond) = middle;
                }
                return;
            }
            CopyTrial(within, trial);
            withinColours = LargestTable(trial);
        }
    }
    void CopyTrial(TGIFImage& copy, TGIFImage& trial) {
        copy.Assign(trial);
        copy.LossStep = trial.LossStep;
        StopWhenCancelled(copy, job_);
    }
    // Packs the image's tables and keeps it when it stays within the bound; whether it does.
    // made: how the image was made.
    bool TryImage(TGIFImage& image, TGIFImage& shown, Candidate made, std::optional<Candidate>& best) {
        PackColourTables(image);
        if (WorstFramePsnr(shown, image) < PackedPsnrBound) return false;
        made.Bytes = EncodeGif(image);
        made.Colours = LargestTable(image);
        Keep(best, std::move(made));
        return true;
    }

    // Halves the colours and raises the loss by turns, from the packed image on, until the file
    // fits the budget; what that gave up is told as warnings. Fails with ByteBudgetUnmet when
    // two colours at the most loss do not fit either.
    std::vector<std::uint8_t> FitBudget(const Candidate& packed) {
        const std::uint64_t budget = job_.Packing.MaxBytes;
        std::size_t smallest = packed.Bytes.size();
        int colours = packed.Colours, loss = job_.Packing.Loss;
        bool fewerColours = true;
        while (colours > 2 || loss < MaxLoss) {
            if ((fewerColours && colours > 2) || loss >= MaxLoss) colours = PowerOfTwoBelow(colours);
            else loss = std::min(MaxLoss, loss + LossStepForBudget);
            fewerColours = !fewerColours;
            TGIFImage trial;
            Make(trial, packed.Levels, loss);
            MergeColours(trial, colours, trial.ExactColors, packed.Order);
            PackColourTables(trial);
            std::vector<std::uint8_t> bytes = EncodeGif(trial);
            smallest = std::min(smallest, bytes.size());
            if (bytes.size() > budget) continue;
            if (colours < packed.Colours)
                job_.ReportWarning(engmsg::BudgetColours + std::to_string(colours) + " instead of " + std::to_string(packed.Colours));
            if (loss > job_.Packing.Loss) job_.ReportWarning(engmsg::BudgetLoss + std::to_string(loss));
            return bytes;
        }
        throw ByteBudgetUnmet(engmsg::BudgetUnreachable + std::to_string(smallest) + " bytes, the limit " +
                              std::to_string(budget));
    }

    static void Keep(std::optional<Candidate>& best, Candidate candidate) {
        if (!best || candidate.Bytes.size() < best->Bytes.size()) best = std::move(candidate);
    }
    void Make(TGIFImage& image, int levels) { Make(image, levels, job_.Packing.Loss); }
    void Make(TGIFImage& image, int levels, int loss) {
        image.ReductionMethod = job_.ReductionMethod;
        image.ExactColors = NamedColours(job_);
        image.LossStep = loss;
        StopWhenCancelled(image, job_);
        make_(image, levels);
    }

    // How much the loss rises at each of its steps towards a byte budget.
    static constexpr int LossStepForBudget = 10;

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

ByteBudgetUnmet::ByteBudgetUnmet(const std::string& message) : PlatformError(message) {}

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

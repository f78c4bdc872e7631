#include "engine/Job.h"

#include "engine/Animation.h"
#include "engine/Effects.h"
#include "engine/EngineMessages.h"
#include "engine/JobState.h"
#include "engine/OptionParser.h"
#include "engine/PackedGif.h"
#include "engine/TextLayout.h"
#include "engine/Version.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "platform/core/Errors.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Stream.h"
#include "platform/core/TextFile.h"
#include "platform/text/CombiningMarkLimit.h"
#include "reduce/GIFException.h"

namespace quillon {

namespace {

constexpr ColourValue Lime = 0x00FF00;

// Before anything is measured: the shaper's time grows with the square of a run of marks.
void LimitMarksOfEachCharacter(JobState& job) {
    for (std::size_t i = 0; i < job.TextLines.Count(); ++i) {
        for (const DroppedMarks& cut : LimitCombiningMarks(job.TextLines[i])) {
            job.ReportWarning(engmsg::CombiningMarksDropped + ("line " + std::to_string(i + 1)) + ", characters " +
                              std::to_string(cut.position) + " to " + std::to_string(cut.position + cut.count - 1));
        }
    }
}

void MakeErrorImage(JobState& job) {
    job.TextFont.Name = "courier";
    job.TextFont.Size = 10;
    job.TextFont.Color = Lime;
    job.BackColour = 0;
    job.Layout = {};  // the usage lines as they are, however the text was to be laid out
    job.Decoration = {};
    job.WorkBitmap->SetTransparent(false);
    for (const std::string& line : UsageLines()) job.TextLines.Add(line);
    job.TextLines.Add(job.ErrorMessage);
}

std::vector<std::uint8_t> Draw(JobState& job) {
    // The error image is always a still one.
    if (job.Animation.Kind != AnimationKind::None && !job.ErrorFlag) return DrawAnimation(job);
    DrawTextLines(job);
    ApplyEffects(job);
    // A file without pixels would pass for a result while showing nothing.
    if (job.WorkBitmap->GetEmpty()) throw InvalidGraphic(engmsg::NoPixels);
    return EncodeStill(job);
}

}  // namespace

StringList UsageLines() {
    const std::string indent(22, ' ');
    return {
        std::string("Usage : ") + ProgramName + " colr='acolour' back='acolour' tran='true/false' font='afont'",
        indent + "size='asize' bimg='afilename' bold='true/false'",
        indent + "ital='true/false' undr='true/false' bord='avalue' text='sometext'",
        indent + "outp='afilename'",
        std::string("Quillon v") + VersionText + " - text to GIF converter",
    };
}

std::vector<std::uint8_t> EncodeStill(JobState& job) {
    // The error image is the same whatever the options asked of the file's size.
    if (job.Packing.Any() && !job.ErrorFlag) return PackStill(job);
    TGIFImage image;
    image.ReductionMethod = job.ReductionMethod;
    image.ExactColors = NamedColours(job);
    StopWhenCancelled(image, job);
    image.AssignUsingUp(*job.WorkBitmap);
    job.WorkBitmap.reset();
    return EncodeGif(image);
}

std::vector<PaletteEntry> NamedColours(const JobState& job) {
    std::vector<PaletteEntry> colours;
    // As drawn: a background of 0x1000000 (white text on white) is black. An outline and a shadow
    // are named colours too.
    std::vector<ColourValue> named{job.TextFont.Color, job.BackColour};
    if (job.Decoration.OutlineWidth > 0) named.push_back(job.Decoration.OutlineColour);
    if (job.Decoration.Shadow) named.push_back(job.Decoration.ShadowColour);
    for (const ColourValue colour : named) {
        const ColourChannels c = SplitColour(colour & 0xFFFFFF);
        colours.push_back(PaletteEntry{static_cast<std::uint8_t>(c.Red), static_cast<std::uint8_t>(c.Green),
                                       static_cast<std::uint8_t>(c.Blue), 0});
    }
    return colours;
}

void StopWhenCancelled(TGIFImage& image, const JobState& job) {
    // Reduction and encoding are the long steps of a large image: they move the gauge too. The
    // ends of a step are left alone: they are reported while a failed step unwinds.
    image.OnProgress = [&job](const Object*, ProgressStage stage, int percent, bool, const Rect&,
                              const std::string& message) {
        if (stage == ProgressStage::Ending) return;
        job.ReportProgress(message == gifmsg::Saving ? JobStep::Encoding : JobStep::Reduction, percent, 100);
    };
}

std::vector<std::uint8_t> EncodeGif(TGIFImage& image) {
    MemoryStream bytes;
    image.SaveToStream(bytes);
    return std::move(bytes.Bytes());
}

void WriteGif(JobResult& result) {
    // The stream borrows the bytes for the write: a copy would double the largest block of a job.
    MemoryStream bytes(std::move(result.Gif));
    const struct GiveBack {
        JobResult& result;
        MemoryStream& bytes;
        ~GiveBack() { result.Gif = std::move(bytes.Bytes()); }
    } giveBack{result, bytes};
    ReplaceFile(result.OutputName, bytes);
}

JobResult MakeGif(const JobRequest& request, const JobContext& context, const OptionErrors& errors) {
    JobState job(request, context, errors);
    LimitMarksOfEachCharacter(job);
    // Any picture name turns the switch off, also one of a file that does not exist.
    if (job.Transparent && !job.BackgroundImageName.empty() && !job.ErrorFlag)
        job.ReportWarning(engmsg::NoTransparencyWithPicture);
    // The background never takes the text's colour; white text gets 0x1000000, drawn as black.
    if (job.TextFont.Color == job.BackColour) job.BackColour = job.TextFont.Color + 1;
    if (job.ErrorFlag) MakeErrorImage(job);
    JobResult result;
    result.Errors = errors;
    // A relative name: the default lands in the current folder. The program's own folder
    // (/usr/bin once installed) belongs to the system and is not the user's to write in.
    result.OutputName = job.OutputName.empty() ? DefaultOutputName : job.OutputName;
    try {
        result.Gif = Draw(job);
    } catch (const GIFException& error) {
        if (!job.ErrorFlag) throw;
        throw ErrorImageUnavailable(job.ErrorMessage, error.what());
    }
    result.Warnings = std::move(job.Warnings);
    return result;
}

JobResult MakeGifFile(const std::string& options, const StringList* lines, const JobSettings& settings,
                      const JobContext& context) {
    const ParsedOptions parsed = ParseJobOptions(options, lines, settings);
    JobResult result = MakeGif(parsed.Request, context, parsed.Errors);
    WriteGif(result);
    return result;
}

}  // namespace quillon

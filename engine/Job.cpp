#include "engine/Job.h"

#include "engine/Animation.h"
#include "engine/Effects.h"
#include "engine/EngineMessages.h"
#include "engine/JobState.h"
#include "engine/OptionParser.h"
#include "engine/TextLayout.h"
#include "engine/Version.h"
#include "gif/GIFImage.h"
#include "platform/core/Errors.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Stream.h"
#include "platform/core/TextFile.h"
#include "reduce/GIFException.h"

namespace quillon {

namespace {

constexpr ColourValue Lime = 0x00FF00;

// Releases the job's bitmap and lines on every way out of the job.
struct JobRelease {
    ~JobRelease() { ReleaseJob(); }
};

void MakeErrorImage() {
    Job.TextFont.Name = "courier";
    Job.TextFont.Size = 10;
    Job.TextFont.Color = Lime;
    Job.BackColour = 0;
    Job.WorkBitmap->SetTransparent(false);
    for (const std::string& line : UsageLines()) Job.TextLines.Add(line);
    Job.TextLines.Add(Job.ErrorMessage);
}

void DrawAndSave() {
    // The error image is always a still one.
    if (Job.Animation.Kind != AnimationKind::None && !Job.ErrorFlag) return DrawAnimationAndSave();
    DrawTextLines();
    ApplyEffects();
    // A file without pixels would pass for a result while showing nothing.
    if (Job.WorkBitmap->GetEmpty()) throw InvalidGraphic(engmsg::NoPixels);
    SaveAsGif(std::move(Job.WorkBitmap), Job.OutputName, NamedColours());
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

void SaveAsGif(std::unique_ptr<Bitmap> bitmap, const std::string& path, const std::vector<PaletteEntry>& exactColours) {
    TGIFImage image;
    image.ExactColors = exactColours;
    // Reduction and encoding are the long steps of a large image. The ends of a step are left
    // alone: they are reported while a failed step unwinds.
    image.OnProgress = [](const Object*, ProgressStage stage, int, bool, const Rect&, const std::string&) {
        if (stage != ProgressStage::Ending) StopIfCancelled();
    };
    image.Assign(*bitmap);
    bitmap.reset();
    SaveGifImage(image, path);
}

std::vector<PaletteEntry> NamedColours() {
    std::vector<PaletteEntry> colours;
    // As drawn: a background of 0x1000000 (white text on white) is black.
    for (const ColourValue colour : {Job.TextFont.Color, Job.BackColour}) {
        const ColourChannels c = SplitColour(colour & 0xFFFFFF);
        colours.push_back(PaletteEntry{static_cast<std::uint8_t>(c.Red), static_cast<std::uint8_t>(c.Green),
                                       static_cast<std::uint8_t>(c.Blue), 0});
    }
    return colours;
}

void SaveGifImage(TGIFImage& image, const std::string& path) {
    MemoryStream bytes;
    image.SaveToStream(bytes);
    bytes.SetPosition(0);
    ReplaceFile(path, bytes);
}

void MakeGif(const std::string& options, const StringList* lines, const std::string& backgroundImage, bool buttonize,
             bool pressed, std::int32_t bevelWidth, std::uint8_t justification) {
    MakeGif(options, lines, JobSettings{backgroundImage, buttonize, pressed, bevelWidth, justification, {}, {}});
}

void MakeGif(const std::string& options, const StringList* lines, const JobSettings& settings) {
    const ParsedOptions parsed = ParseJobOptions(options, lines, settings);
    const JobRelease release;
    ResetJob(parsed.Request, parsed.Errors);

    // The background never takes the text's colour; white text gets 0x1000000, drawn as black.
    if (Job.TextFont.Color == Job.BackColour) Job.BackColour = Job.TextFont.Color + 1;
    if (Job.ErrorFlag) MakeErrorImage();
    // A relative name: the default lands in the current folder. The program's own folder
    // (/usr/bin once installed) belongs to the system and is not the user's to write in.
    if (Job.OutputName.empty()) Job.OutputName = DefaultOutputName;

    if (!Job.ErrorFlag) return DrawAndSave();
    try {
        DrawAndSave();
    } catch (const GIFException& error) {
        throw ErrorImageUnavailable(Job.ErrorMessage, error.what());
    }
}

}  // namespace quillon

// gifdump: shows what our reader makes of a GIF file, or writes its frames as raw indices and
// palettes so that they can be compared with another decoder.
//
//   gifdump FILE             version, logical screen, global colour count, then per frame its
//                            rectangle, interlace flag, colour count, extensions and warnings
//   gifdump --raw FILE DIR   DIR/frame-N.idx (width x height indices, rows top to bottom) and
//                            DIR/frame-N.pal (the active colour map as red, green, blue bytes)
//   gifdump --png FILE OUT.png [--frame N]
//                            the logical screen composed up to frame N (default 0) as an 8-bit
//                            RGBA PNG; transparent pixels have alpha 0
//
// Frames are read one at a time: only the screen and the frame being read are held. All frames'
// pixels together may number at most the program's output pixel limit (QUILLON_MAX_PIXELS), and
// the refusal says so. A GIFException prints its message on stderr and exits with 1.
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/EngineMessages.h"
#include "engine/OutputPixelLimit.h"
#include "gif/FrameByFrameReader.h"
#include "gif/FrameSequencer.h"
#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/GIFSubImage.h"
#include "gif/GIFUnknownExtension.h"
#include "platform/core/Errors.h"
#include "platform/core/Stream.h"
#include "reduce/GIFException.h"
#include "tools/support/PngFile.h"

namespace {

using namespace quillon;

struct Warning {
    int frame;  // the frame being read when it came, or -1 for the image as a whole
    std::string message;
};

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    FileStream file(path, FileMode::OpenRead);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    file.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

// The three version characters after the signature, which the reader accepts without keeping.
std::string VersionText(const std::vector<std::uint8_t>& bytes) {
    const auto isSignatureAt = [&](std::size_t at) {
        return bytes.size() >= at + 6 && std::toupper(bytes[at]) == 'G' && std::toupper(bytes[at + 1]) == 'I' &&
               std::toupper(bytes[at + 2]) == 'F';
    };
    const std::size_t at = isSignatureAt(0) ? 0 : 4;
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at + 3),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 6));
}

// Reads the image's frames one by one, handing each (and its number) to look while its pixels
// are held.
template <class Look>
void ReadFrames(TGIFImage& image, const std::vector<std::uint8_t>& bytes, std::vector<Warning>& warnings, Look&& look) {
    image.WarningHandler = [&](const Object* sender, std::uint8_t, const std::string& message) {
        const bool aboutFrame =
            dynamic_cast<const TGIFSubImage*>(sender) || dynamic_cast<const TGIFExtension*>(sender) ||
            dynamic_cast<const TGIFExtensionList*>(sender);
        warnings.push_back({aboutFrame ? image.Frames.Count() : -1, message});
    };
    image.PixelMemoryLimit = OutputPixelLimitSetting::FromEnvironment().Value();
    MemoryStream stream(bytes);
    FrameByFrameReader reader(image, stream);
    try {
        for (int i = 0; TGIFSubImage* frame = reader.Next(); ++i) look(*frame, i);
    } catch (const GIFException& error) {
        // The limit is the program's own: say how to lift it for a file that is larger but sound.
        const std::string message = error.what();
        if (message.starts_with(gifmsg::PixelMemoryLimit)) throw GIFException(message + engmsg::RaisePixelLimit);
        throw;
    }
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (std::isprint(c) && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

void PrintLines(const char* kind, const StringList& lines) {
    std::cout << "  " << kind << ": " << lines.Count() << (lines.Count() == 1 ? " line" : " lines") << '\n';
    for (const std::string& line : lines) std::cout << "    \"" << Escaped(line) << "\"\n";
}

std::string SubBlockSummary(const TGIFBlocks& blocks) {
    std::size_t bytes = 0;
    for (const auto& block : blocks) bytes += block->BlockBytes.size();
    return std::to_string(blocks.size()) + " sub-blocks, " + std::to_string(bytes) + " bytes";
}

void PrintExtension(const TGIFExtension& extension) {
    if (const auto* control = dynamic_cast<const TGIFGraphicControlExtension*>(&extension)) {
        std::cout << "  graphic control: disposal " << int(control->DisposalCode()) << ", delay "
                  << control->FrameDelay() << ", transparent ";
        if (control->TransparentFlag()) {
            std::cout << int(control->TransparentIndex());
        } else {
            std::cout << "none";
        }
        std::cout << ", user input " << (control->WaitsForInput() ? "yes" : "no") << '\n';
    } else if (const auto* comment = dynamic_cast<const TGIFCommentExtension*>(&extension)) {
        PrintLines("comment", comment->CommentLines);
    } else if (const auto* text = dynamic_cast<const TGIFPlainTextExtension*>(&extension)) {
        const auto& b = text->TextBlock;
        std::cout << "  plain text grid " << GetWord(&b[1]) << ',' << GetWord(&b[3]) << ' ' << GetWord(&b[5]) << 'x'
                  << GetWord(&b[7]) << ", cell " << int(b[9]) << 'x' << int(b[10]) << ", colours " << int(b[11])
                  << " on " << int(b[12]) << '\n';
        PrintLines("  text", text->PlainTextLines);
    } else if (const auto* application = dynamic_cast<const TGIFApplicationExtension*>(&extension)) {
        const std::string identity(application->Identity.begin(), application->Identity.end());
        std::cout << "  application \"" << Escaped(identity) << "\": ";
        if (const auto* loop = dynamic_cast<const TGIFAppExtNSLoop*>(application)) {
            std::cout << "loop count " << loop->LoopCount;
            if (loop->BufferSizeHint > 0) std::cout << ", buffer size " << loop->BufferSizeHint;
        } else if (const auto* unknown = dynamic_cast<const TGIFUnknownAppExtension*>(application)) {
            std::cout << SubBlockSummary(unknown->DataBlocks);
        }
        std::cout << '\n';
    } else if (const auto* unknown = dynamic_cast<const TGIFUnknownExtension*>(&extension)) {
        std::cout << "  unknown extension " << int(unknown->Label) << ": " << SubBlockSummary(unknown->DataBlocks) << '\n';
    }
}

void PrintWarnings(const std::vector<Warning>& warnings, int frame, const char* indent) {
    for (const Warning& warning : warnings)
        if (warning.frame == frame) std::cout << indent << "warning: " << warning.message << '\n';
}

void Dump(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    TGIFImage image;
    std::vector<Warning> warnings;
    bool headerShown = false;
    const auto showHeader = [&] {
        const TGIFHeader& header = image.Header;
        std::cout << "version " << Escaped(VersionText(bytes)) << '\n'
                  << "screen " << header.Width() << 'x' << header.Height() << ", background "
                  << int(header.BackgroundIndex()) << ", aspect " << int(header.AspectRatio()) << '\n'
                  << "global colours " << header.GlobalColorMap.ColorCount() << '\n';
        headerShown = true;
    };
    ReadFrames(image, bytes, warnings, [&](TGIFSubImage& frame, int i) {
        if (!headerShown) showHeader();
        std::cout << "frame " << i << ": ";
        if (frame.IsEmpty()) {
            std::cout << "no image";
        } else {
            const bool local = frame.LocalColorMap.ColorCount() > 0;
            std::cout << frame.Left() << ',' << frame.Top() << ' ' << frame.Width() << 'x' << frame.Height()
                      << ", interlaced " << (frame.IsInterlaced() ? "yes" : "no") << ", colours "
                      << frame.ActiveColorMap().ColorCount() << (local ? " local" : " global");
        }
        std::cout << '\n';
        for (int e = 0; e < frame.ExtensionList.Count(); ++e) PrintExtension(*frame.ExtensionList.Extension(e));
        PrintWarnings(warnings, i, "  ");
    });
    if (!headerShown) showHeader();
    PrintWarnings(warnings, -1, "");
}

void WriteBytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    FileStream file(path.string(), FileMode::Create);
    file.WriteBuffer(data, size);
}

void DumpRaw(const std::string& path, const std::filesystem::path& directory) {
    TGIFImage image;
    std::vector<Warning> warnings;
    std::filesystem::create_directories(directory);
    ReadFrames(image, ReadFileBytes(path), warnings, [&](TGIFSubImage& frame, int i) {
        const std::string stem = "frame-" + std::to_string(i);
        WriteBytes(directory / (stem + ".idx"), frame.PixelData.get(), frame.PixelDataSize);
        const TGIFColorMap& map = frame.ActiveColorMap();
        WriteBytes(directory / (stem + ".pal"), map.Triples(), static_cast<std::size_t>(map.ColorCount()) * 3);
    });
}

void DumpPng(const std::string& path, const std::string& pngPath, int frameIndex) {
    TGIFImage image;
    std::vector<Warning> warnings;
    // Made at the first frame, which holds the looping extension, and fed each frame as it comes.
    std::unique_ptr<FrameSequencer> player;
    ReadFrames(image, ReadFileBytes(path), warnings, [&](TGIFSubImage& frame, int i) {
        if (i > frameIndex) return;
        if (image.GetWidth() == 0 || image.GetHeight() == 0) throw std::runtime_error("the logical screen is empty");
        if (!player) {
            // The screen is held whole however small the frames on it are: a file of a few bytes
            // can name one of 65535 x 65535, so the pixel limit bounds it as well.
            CheckOutputPixels(image.GetWidth(), image.GetHeight(), image.PixelMemoryLimit, true);
            player = std::make_unique<FrameSequencer>(image);
        }
        if (!frame.IsEmpty()) player->Advance();
    });
    if (frameIndex >= image.Frames.Count())
        throw std::runtime_error("frame " + std::to_string(frameIndex) + " does not exist; the image has " +
                                 std::to_string(image.Frames.Count()));
    WritePngFile(pngPath, player->Screen());
}

// A frame number: decimal digits only.
bool ParseFrameIndex(const std::string& text, int& index) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    index = std::stoi(text);
    return true;
}

const char* const UsageText =
    "usage: gifdump FILE                            what the reader finds: version, screen, frames,\n"
    "                                               extensions, warnings\n"
    "       gifdump --raw FILE DIR                  each frame's colour indices and palette into DIR\n"
    "       gifdump --png FILE OUT.png [--frame N]  the screen after frame N (default 0) as a PNG\n"
    "       gifdump --help                          print this help\n";

int Usage() {
    std::cerr << UsageText;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        int frameIndex = 0;
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
            std::cout << UsageText;
        } else if (args.size() == 1 && args[0] != "--raw" && args[0] != "--png") {
            Dump(args[0]);
        } else if (args.size() == 3 && args[0] == "--raw") {
            DumpRaw(args[1], args[2]);
        } else if (args.size() == 3 && args[0] == "--png") {
            DumpPng(args[1], args[2], frameIndex);
        } else if (args.size() == 5 && args[0] == "--png" && args[3] == "--frame" && ParseFrameIndex(args[4], frameIndex)) {
            DumpPng(args[1], args[2], frameIndex);
        } else {
            return Usage();
        }
    } catch (const GIFException& error) {
        std::cerr << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "gifdump: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

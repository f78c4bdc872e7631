/*
 * Feeds a GIF held in memory to giflib and copies the decoded result into plain values that
 * outlive giflib's own structures. DGifOpen pulls bytes through a read callback, DGifSlurp decodes
 * the whole file, and the helpers then convert colour tables and extensions for the screen and for
 * each frame. An error from giflib becomes an exception.
 */
#include "tests/support/GiflibDecode.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace quillon::test {

namespace {

// Refers to the caller's bytes without copying them, so they must stay alive while giflib reads.
struct MemorySource {
    const std::vector<std::uint8_t>& bytes;
    std::size_t position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
    auto* source = static_cast<MemorySource*>(gif->UserData);
    // Near the end this gives fewer bytes than asked, and 0 once all are read; giflib sees the
    // short count as a failed read.
    const std::size_t n = std::min(static_cast<std::size_t>(count), source->bytes.size() - source->position);
    std::memcpy(buffer, source->bytes.data() + source->position, n);
    source->position += n;
    return static_cast<int>(n);
}

struct CloseGif {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

[[noreturn]] void Fail(int error) {
    const char* text = GifErrorString(error);
    throw std::runtime_error(std::string("giflib: ") + (text ? text : "unknown error"));
}

// A missing table stays distinct from an empty one: a frame without a local table gives nullopt.
std::optional<GiflibColorTable> TableOf(const ColorMapObject* map) {
    if (map == nullptr) return std::nullopt;
    GiflibColorTable table;
    table.bitsPerPixel = map->BitsPerPixel;
    table.sorted = map->SortFlag;
    for (int i = 0; i < map->ColorCount; ++i)
        table.colors.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return table;
}

// giflib stores an extension as its first sub-block followed by continuation blocks.
std::vector<GiflibExtension> ExtensionsOf(int count, const ExtensionBlock* blocks) {
    std::vector<GiflibExtension> extensions;
    for (int i = 0; i < count; ++i) {
        const ExtensionBlock& block = blocks[i];
        std::vector<std::uint8_t> bytes(block.Bytes, block.Bytes + block.ByteCount);
        // A continuation belongs to the extension before it, so a labelled block followed by two
        // continuations becomes one extension with three blocks.
        if (block.Function == CONTINUE_EXT_FUNC_CODE && !extensions.empty()) {
            extensions.back().blocks.push_back(std::move(bytes));
        } else {
            extensions.push_back({block.Function, {std::move(bytes)}});
        }
    }
    return extensions;
}

}  // namespace

GiflibGif DecodeWithGiflib(const std::vector<std::uint8_t>& bytes) {
    MemorySource source{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, CloseGif> gif(DGifOpen(&source, ReadFromMemory, &error));
    if (!gif) Fail(error);
    // The error code is passed by value before the exception unwinds and the handle is closed.
    if (DGifSlurp(gif.get()) != GIF_OK) Fail(gif->Error);

    GiflibGif result;
    // The signature is six bytes, such as GIF89a, and bytes 3 to 5 are the version. DGifOpen has
    // already accepted it, so they exist.
    result.version.assign(bytes.begin() + 3, bytes.begin() + 6);
    result.screenWidth = gif->SWidth;
    result.screenHeight = gif->SHeight;
    result.colorResolution = gif->SColorResolution;
    result.backgroundIndex = gif->SBackGroundColor;
    result.aspectByte = gif->AspectByte;
    result.globalTable = TableOf(gif->SColorMap);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& desc = image.ImageDesc;
        GiflibFrame frame;
        frame.left = desc.Left;
        frame.top = desc.Top;
        frame.width = desc.Width;
        frame.height = desc.Height;
        frame.interlaced = desc.Interlace;
        frame.localTable = TableOf(desc.ColorMap);
        // One byte for each pixel; the cast widens the product before it can overflow an int.
        frame.pixels.assign(image.RasterBits, image.RasterBits + static_cast<std::size_t>(desc.Width) * desc.Height);
        frame.extensions = ExtensionsOf(image.ExtensionBlockCount, image.ExtensionBlocks);
        result.frames.push_back(std::move(frame));
    }
    result.trailingExtensions = ExtensionsOf(gif->ExtensionBlockCount, gif->ExtensionBlocks);
    return result;
}

}  // namespace quillon::test

#pragma once
// Raw data sub-blocks (GIF89a section 15) of extensions whose content we do not interpret.

#include <memory>
#include <vector>

#include "gif/GIFExtension.h"
#include "platform/core/Stream.h"

namespace quillon {

using TGIFBlocks = std::vector<std::unique_ptr<TGIFBlock>>;

// Replaces blocks by the sub-blocks up to the terminator (or the end of the stream).
void ReadDataBlocks(Stream& stream, TGIFBlocks& blocks);
// Writes the non-empty blocks and the terminator.
void WriteDataBlocks(Stream& stream, const TGIFBlocks& blocks);
// Independent copies of the blocks.
TGIFBlocks CopyDataBlocks(const TGIFBlocks& blocks);

}  // namespace quillon

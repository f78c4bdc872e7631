/*
 * Reads, writes and copies the length-prefixed sub-blocks of a GIF extension, a list closed by a
 * zero length byte.
 */
#include "gif/DataBlocks.h"

#include "gif/GIFStreamIO.h"

namespace quillon {

void ReadDataBlocks(Stream& stream, TGIFBlocks& blocks) {
    blocks.clear();
    std::uint8_t length = 0;
    while (TryReadByte(stream, length) && length != 0) {
        auto block = std::make_unique<TGIFBlock>(length);
        ReadExact(stream, block->BlockBytes.data(), length);
        blocks.push_back(std::move(block));
    }
}

void WriteDataBlocks(Stream& stream, const TGIFBlocks& blocks) {
    for (const auto& block : blocks) {
        if (block->BlockBytes.empty()) continue;  // a zero length would end the extension early
        stream.WriteByte(block->BlockLength());
        stream.WriteBuffer(block->BlockBytes.data(), block->BlockBytes.size());
    }
    // Written for an empty list too; otherwise a reader would take the next byte of the stream for
    // a length.
    stream.WriteByte(0x00);
}

// The list holds unique_ptrs and cannot be copied as a whole, so each block is rebuilt.
TGIFBlocks CopyDataBlocks(const TGIFBlocks& blocks) {
    TGIFBlocks copies;
    for (const std::unique_ptr<TGIFBlock>& block : blocks) {
        copies.push_back(std::make_unique<TGIFBlock>(block->BlockLength()));
        copies.back()->BlockBytes = block->BlockBytes;
    }
    return copies;
}

}  // namespace quillon

#include "gif/LZWDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gif/GIFExtension.h"
#include "gif/GIFMessages.h"
#include "gif/GIFSubImage.h"
#include "reduce/GIFException.h"

namespace quillon {

namespace {

constexpr int MaxCodeWidth = 12;
constexpr int TableSize = 1 << MaxCodeWidth;
constexpr int StackSize = 8192;  // room for any string of a sound table, with margin

enum class DecodeStop { AllPixels, EndCode, DataEnded, CircularEntry };

// The bits of ByteBuffer in use: the next code starts at CurBit, valid bits end at LastBit.
struct BitWindow {
    unsigned CurBit = 0;
    unsigned LastBit = 0;
};

// Every pixel value, with room behind the last for a 16-byte read: where literal codes copy from.
constexpr std::array<std::uint8_t, 256 + 16> LiteralStrings = [] {
    std::array<std::uint8_t, 256 + 16> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint8_t>(i);
    return values;
}();

// One run over one frame's image data. Pixels are written in stream order into a flat buffer.
//
// Every table entry is a prefix code plus one suffix pixel. Beside that an entry records where
// its whole string can be copied from (earlier output; for a literal, LiteralStrings) and how
// long it is, so that every usual code is one copy instead of a walk along the prefix chain.
// Only entries whose chain is sound (each prefix an earlier entry or a literal) get a length;
// the others, which only damaged data makes, take the walk, which also catches tables that loop.
class LzwDecoder {
public:
    LzwDecoder(Stream& stream, const TGIFSubImage& frame, int codeSize)
        : stream_(stream), frame_(frame), CodeSize(codeSize), ClearCode(1 << codeSize), EndCode(ClearCode + 1) {
        for (int i = 0; i < ClearCode; ++i) {
            PrefixTable[i] = 0;
            SuffixTable[i] = static_cast<std::uint8_t>(i);
            StringLength[i] = 1;
            StringStart[i] = static_cast<std::uint32_t>(i & 0xFF);  // in LiteralStrings; a pixel is a byte
        }
    }

    // Fills out[0, count) as far as the data reaches; written tells how far that was.
    DecodeStop Decode(std::uint8_t* out, std::size_t count, std::size_t& written);
    // Reads the rest of the data sub-blocks up to and including the terminator.
    void SkipRemainingData();

private:
    // Forgets the entries from ClearCode up to usedUpTo, the only ones that may hold values.
    void ResetTable(int usedUpTo);
    // Reads sub-blocks until the window holds width bits from CurBit, or the data has ended, in
    // which case it holds fewer.
    BitWindow FetchSubBlocks(BitWindow window, int width);
    // Expands code by walking its prefix chain onto OutputStack, last pixel first: the way for
    // codes whose string the tables cannot vouch for. Returns how many pixels it pushed, or 0
    // when the chain loops.
    int ExpandOnStack(int code, int OldCode, int NextFree, std::uint8_t FirstCode);

    Stream& stream_;
    const TGIFSubImage& frame_;

    const int CodeSize;
    const int ClearCode;
    const int EndCode;

    std::uint16_t PrefixTable[TableSize];
    std::uint8_t SuffixTable[TableSize];
    std::uint16_t StringLength[TableSize];  // 0: the entry's string is not known to be in the output
    std::uint32_t StringStart[TableSize];  // in the output, or for a literal in LiteralStrings
    std::uint8_t OutputStack[StackSize];

    // Two bytes carried over from the previous sub-block, up to 255 data bytes, and spare bytes
    // so that gathering a code may always read four.
    std::uint8_t ByteBuffer[260] = {};
    int BufferCount = 2;
    bool DataEnded = false;
    bool TerminatorRead = false;
};

void LzwDecoder::ResetTable(int usedUpTo) {
    const auto from = static_cast<std::size_t>(ClearCode);
    const auto to = static_cast<std::size_t>(usedUpTo);
    std::fill(PrefixTable + from, PrefixTable + to, std::uint16_t{0});
    std::fill(SuffixTable + from, SuffixTable + to, std::uint8_t{0});
    std::fill(StringLength + from, StringLength + to, std::uint16_t{0});
}

BitWindow LzwDecoder::FetchSubBlocks(BitWindow window, int width) {
    // A code has at most 12 bits, so the bits left over always fit in the two carried bytes;
    // a run of one-byte sub-blocks may take several fetches to complete one code.
    while (window.CurBit + static_cast<unsigned>(width) > window.LastBit) {
        if (DataEnded) {
            // The terminator came while pixels were still missing: the encoder stopped short.
            if (TerminatorRead) frame_.ReportWarning(WarningSeverity, gifmsg::DecoderUnderrun);
            break;
        }
        ByteBuffer[0] = ByteBuffer[BufferCount - 2];
        ByteBuffer[1] = ByteBuffer[BufferCount - 1];
        std::uint8_t length = 0;
        if (stream_.Read(&length, 1) != 1) {
            DataEnded = true;
            break;
        }
        std::size_t arrived = 0;
        if (length == 0) {
            DataEnded = true;
            TerminatorRead = true;
        } else {
            arrived = stream_.Read(ByteBuffer + 2, length);
            if (arrived < length) frame_.ReportWarning(WarningSeverity, gifmsg::PrematureEnd);
        }
        BufferCount = static_cast<int>(arrived) + 2;
        window.CurBit = window.CurBit - window.LastBit + 16;
        window.LastBit = static_cast<unsigned>(BufferCount) * 8;
    }
    return window;
}

void LzwDecoder::SkipRemainingData() {
    if (DataEnded) return;
    std::uint8_t length = 0;
    while (stream_.Read(&length, 1) == 1 && length != 0) {
        if (stream_.Read(ByteBuffer + 2, length) < length) break;
    }
    DataEnded = true;
    TerminatorRead = length == 0;
}

int LzwDecoder::ExpandOnStack(int code, int OldCode, int NextFree, std::uint8_t FirstCode) {
    int top = 0;
    if (code >= NextFree) {
        // Not defined yet: the previous string followed by its own first pixel.
        OutputStack[top++] = FirstCode;
        code = OldCode;
    }
    while (code >= ClearCode) {
        // A sound chain is shorter than the table; one that fills the stack must loop.
        if (top == StackSize - 1) return 0;
        OutputStack[top++] = SuffixTable[code];
        if (PrefixTable[code] == code) return 0;
        code = PrefixTable[code];
    }
    OutputStack[top++] = SuffixTable[code];
    return top;
}

// Copies length bytes from `from` (earlier output, which ends at or before out[at], or
// LiteralStrings) to out[at]. Strings move in 16-byte blocks where the buffer has room, and the
// bytes a block writes past the string are overwritten by later output or by the fill value. No
// library call: a call in the decode loop would push its state out of registers.
inline std::size_t CopyString(std::uint8_t* out, std::size_t at, std::size_t limit, const std::uint8_t* from,
                              std::size_t length) {
    if (length + 16 <= limit - at) {
        std::size_t done = 0;
        do {
            std::uint8_t block[16];
            std::memcpy(block, from + done, 16);
            std::memcpy(out + at + done, block, 16);
            done += 16;
        } while (done < length);
        return at + length;
    }
    const std::size_t n = std::min(length, limit - at);
    for (std::size_t i = 0; i < n; ++i) out[at + i] = from[i];
    return at + n;
}

// The code at bit of the buffer, whose bits run least significant first.
inline int GatherCode(const std::uint8_t* buffer, unsigned bit, unsigned mask) {
    const std::uint8_t* at = buffer + (bit >> 3);
    std::uint32_t bits;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bits, at, sizeof bits);
    } else {
        bits = at[0] | (at[1] << 8) | (at[2] << 16);
    }
    return static_cast<int>((bits >> (bit & 7)) & mask);
}

DecodeStop LzwDecoder::Decode(std::uint8_t* const out, const std::size_t count, std::size_t& written) {
    // What the loop touches for every code lives in locals: stores into out, a byte buffer, may
    // alias members, which would keep them in memory.
    std::size_t cur = 0;
    BitWindow window;
    const int clearCode = ClearCode, endCode = EndCode;
    // The width grows once NextFree passes the largest code the width can carry (WidthLimit - 1).
    int CodeWidth = CodeSize + 1;
    unsigned mask = (1u << CodeWidth) - 1;
    int NextFree = clearCode + 2;
    const auto widenIfFull = [&] {
        if (NextFree > static_cast<int>(mask) && CodeWidth < MaxCodeWidth) mask = (1u << ++CodeWidth) - 1;
    };
    // The previous code and its string, which begins at out[oldStart]; that first pixel is the
    // FirstCode of the string being decoded after it.
    int OldCode = -1;          // -1: the next code is the first after a clear
    std::size_t oldStart = 0;
    unsigned oldLength = 0;    // the string's length when the tables vouch for it, else 0
    // Every frame starts with fresh tables, whether or not its data begins with a clear code.
    ResetTable(TableSize);
    DecodeStop stop = DecodeStop::AllPixels;
    while (cur < count) {
        if (window.CurBit + static_cast<unsigned>(CodeWidth) > window.LastBit) [[unlikely]] {
            window = FetchSubBlocks(window, CodeWidth);
            if (window.CurBit + static_cast<unsigned>(CodeWidth) > window.LastBit) {
                stop = DecodeStop::DataEnded;
                break;
            }
        }
        const int code = GatherCode(ByteBuffer, window.CurBit, mask);
        window.CurBit += static_cast<unsigned>(CodeWidth);

        if (code == clearCode) [[unlikely]] {
            ResetTable(NextFree);
            CodeWidth = CodeSize + 1;
            mask = (1u << CodeWidth) - 1;
            NextFree = clearCode + 2;
            OldCode = -1;
            continue;
        }
        if (code == endCode) [[unlikely]] {
            SkipRemainingData();
            stop = DecodeStop::EndCode;
            break;
        }
        const std::size_t start = cur;
        if (OldCode < 0) [[unlikely]] {
            // The first code after a clear stands for itself and defines nothing.
            out[cur++] = static_cast<std::uint8_t>(code);
            OldCode = code;
            oldStart = start;
            oldLength = code < clearCode ? 1 : 0;
            widenIfFull();  // only code sizes below 2 start with a full width
            continue;
        }
        // The string's first pixel is taken from where it is copied from rather than read back
        // from out: a byte of a store still in flight would wait for the store.
        std::uint8_t first;
        if (code < NextFree && StringLength[code] != 0) {
            // A select rather than a branch: literals and strings mix unpredictably.
            const std::uint8_t* from = (code < clearCode ? LiteralStrings.data() : out) + StringStart[code];
            first = *from;
            cur = CopyString(out, cur, count, from, StringLength[code]);
        } else if (code >= NextFree && oldLength != 0) {
            // The entry being defined right now: the previous string plus its first pixel.
            first = out[oldStart];
            cur = CopyString(out, cur, count, out + oldStart, oldLength);
            if (cur < count) out[cur++] = first;
        } else {
            int top = ExpandOnStack(code, OldCode, NextFree, out[oldStart]);
            if (top == 0) {
                stop = DecodeStop::CircularEntry;
                break;
            }
            first = OutputStack[top - 1];
            while (top > 0 && cur < count) out[cur++] = OutputStack[--top];
        }
        // A full table stays as it is until the next clear code. The new entry is the previous
        // string plus the first pixel of this one.
        if (NextFree < TableSize) {
            PrefixTable[NextFree] = static_cast<std::uint16_t>(OldCode);
            SuffixTable[NextFree] = first;
            StringLength[NextFree] = static_cast<std::uint16_t>(oldLength == 0 ? 0 : oldLength + 1);
            StringStart[NextFree] = static_cast<std::uint32_t>(oldStart);
            ++NextFree;
            widenIfFull();
        }
        oldLength = StringLength[code];
        OldCode = code;
        oldStart = start;
    }
    written = cur;
    return stop;
}

// Interlaced data arrives in four passes: every 8th row from 0, every 8th from 4, every 4th
// from 2, every 2nd from 1 (GIF89a appendix E). Moves the rows of a buffer filled in that
// order to their places, following each cycle of the permutation with one spare row.
void DeinterlaceRows(std::uint8_t* pixels, std::size_t width, std::size_t height) {
    // sourceOf[y]: the position in arrival order of image row y.
    std::vector<std::uint32_t> sourceOf(height);
    constexpr std::size_t passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    std::uint32_t arrival = 0;
    for (const auto& [first, step] : passes)
        for (std::size_t y = first; y < height; y += step) sourceOf[y] = arrival++;

    std::vector<std::uint8_t> spare(width);
    for (std::size_t start = 0; start < height; ++start) {
        if (sourceOf[start] == start) continue;
        std::memcpy(spare.data(), pixels + start * width, width);
        std::size_t y = start;
        while (sourceOf[y] != start) {
            const std::size_t from = sourceOf[y];
            std::memcpy(pixels + y * width, pixels + from * width, width);
            sourceOf[y] = static_cast<std::uint32_t>(y);
            y = from;
        }
        std::memcpy(pixels + y * width, spare.data(), width);
        sourceOf[y] = static_cast<std::uint32_t>(y);
    }
}

}  // namespace

void DecodeFrame(TGIFSubImage& frame, Stream& stream) {
    frame.AllocatePixels(false);  // every pixel is written below, decoded or filled
    std::uint8_t* const pixels = frame.PixelData.get();
    const std::size_t count = frame.PixelDataSize;
    const std::uint8_t fill =
        frame.HasTransparency && frame.ControlExtension ? frame.ControlExtension->TransparentIndex() : 0;

    std::uint8_t codeSize = 0;
    if (stream.Read(&codeSize, 1) != 1) {
        std::fill(pixels, pixels + count, fill);
        return;
    }
    if (codeSize > MaxLZWCodeSize) throw GIFException(gifmsg::UnsupportedCodeSize);

    LzwDecoder decoder(stream, frame, codeSize);
    std::size_t written = 0;
    const DecodeStop stop = decoder.Decode(pixels, count, written);
    if (stop == DecodeStop::CircularEntry) throw GIFException(gifmsg::CircularTableEntry);
    std::fill(pixels + written, pixels + count, fill);
    // Codes beyond the last pixel are dropped, so that the stream moves on to the next block.
    if (stop == DecodeStop::AllPixels) decoder.SkipRemainingData();
    if (frame.IsInterlaced() && count > 0) DeinterlaceRows(pixels, frame.Width(), frame.Height());
}

}  // namespace quillon

/*
 * Checks how data is cut into GIF sub-blocks, each a length byte followed by up to 255 data bytes.
 * Full blocks go to the target during the write, while a shorter rest waits in the writer until a
 * flush or its destructor. The tests therefore close the writer's scope before they read the whole
 * output. The last test covers the stream operations that are refused.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "gif/GIFMessages.h"
#include "gif/SubBlockWriter.h"
#include "platform/core/Errors.h"
#include "reduce/GIFException.h"

namespace quillon {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The values wrap at 256 while blocks hold 255, so the second block starts with 0 and not 1. A
// block repeated or left out would show in the joined data.
Bytes Count(std::size_t n) {
    Bytes bytes(n);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    return bytes;
}

// The sub-block lengths found in what the writer produced.
std::vector<std::size_t> Lengths(const Bytes& written) {
    std::vector<std::size_t> lengths;
    // Steps from one length byte to the next. A terminator would appear as an extra length of 0,
    // so the expected lists also show that the writer adds none.
    for (std::size_t at = 0; at < written.size(); at += 1 + written[at]) lengths.push_back(written[at]);
    return lengths;
}

TEST(TGIFWriter, CutsDataIntoSubBlocksOf255) {
    struct Case {
        std::size_t bytes;
        std::vector<std::size_t> lengths;
        bool dirtyAfterWrite;
    };
    // 600 bytes give 255 + 255 + 90, with the 90 still pending after the write; 510 leaves nothing
    // pending.
    for (const Case& c : {Case{1, {1}, true}, Case{254, {254}, true}, Case{255, {255}, false},
                          Case{256, {255, 1}, true}, Case{510, {255, 255}, false}, Case{600, {255, 255, 90}, true}}) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes");
        const Bytes data = Count(c.bytes);
        MemoryStream target;
        {
            // The inner scope ends the writer's life, which sends the pending rest before the
            // target is read.
            TGIFWriter writer(target);
            writer.Write(data.data(), data.size());
            EXPECT_EQ(writer.Dirty(), c.dirtyAfterWrite);
        }
        EXPECT_EQ(Lengths(target.Bytes()), c.lengths);
        Bytes joined;
        for (std::size_t at = 0; at < target.Bytes().size(); at += 1 + target.Bytes()[at])
            joined.insert(joined.end(), target.Bytes().begin() + at + 1, target.Bytes().begin() + at + 1 + target.Bytes()[at]);
        EXPECT_EQ(joined, data);
    }
}

TEST(TGIFWriter, ByteWritesFlushAFullBlockAtOnce) {
    MemoryStream target;
    TGIFWriter writer(target);
    for (int i = 0; i < 254; ++i) writer.WriteByte(7);
    EXPECT_TRUE(target.Bytes().empty());
    writer.WriteByte(7);
    // One length byte and 255 data bytes, sent with the write that filled the block.
    EXPECT_EQ(target.Bytes().size(), 256u);
    EXPECT_EQ(target.Bytes()[0], 255);
    EXPECT_FALSE(writer.Dirty());
}

TEST(TGIFWriter, NothingWrittenMeansNothingFlushed) {
    MemoryStream target;
    {
        TGIFWriter writer(target);
        writer.Write(nullptr, 0);
    }
    // Even an empty block would be wrong here, because a length of 0 ends a sub-block chain.
    EXPECT_TRUE(target.Bytes().empty());
}

TEST(TGIFWriter, FailingTargetOnDestructionIsSwallowed) {
    struct RefusingStream : Stream {
        std::size_t Read(void*, std::size_t) override { return 0; }
        // Zero bytes accepted is how a stream reports failure here.
        std::size_t Write(const void*, std::size_t) override { return 0; }
        std::int64_t Seek(std::int64_t, SeekOrigin) override { return 0; }
    } target;
    auto writeAndDrop = [&] {
        TGIFWriter writer(target);
        writer.WriteByte(1);
    };
    // The destructor has a pending byte it cannot deliver and must keep the error to itself, since
    // an exception leaving a destructor ends the program.
    EXPECT_NO_THROW(writeAndDrop());
    TGIFWriter writer(target);
    writer.WriteByte(1);
    EXPECT_THROW(writer.Flush(), WriteError);
    // A failed flush still drops the pending byte, so the destructor has nothing left to try
    // again.
    EXPECT_FALSE(writer.Dirty());
}

TEST(TGIFStream, GenericOperationsAreRefused) {
    MemoryStream target;
    TGIFStream plain(target);
    TGIFWriter writer(target);
    char byte = 0;
    for (Stream* stream : {static_cast<Stream*>(&plain), static_cast<Stream*>(&writer)}) {
        SCOPED_TRACE(stream->ClassName());
        try {
            stream->Read(&byte, 1);
            FAIL() << "read succeeded";
        } catch (const PlatformError& error) {
            EXPECT_STREQ(error.what(), gifmsg::InvalidStreamOperation);
            EXPECT_STREQ(error.Kind(), "Exception");
        }
        EXPECT_THROW(stream->Seek(0, SeekOrigin::Begin), PlatformError);
    }
    // Only the plain stream is tested for writing, as the writer supports it.
    EXPECT_THROW(plain.Write(&byte, 1), PlatformError);
    EXPECT_TRUE(target.Bytes().empty());
}

}  // namespace
}  // namespace quillon

/*
 * Checks how a header's list of entity tags is matched against one quoted tag, and that SHA-256
 * digests come out as lower-case hex.
 */
#include "serve/EntityTag.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(NoneMatchTest, ComparesWeaklyAgainstEachListedTag) {
    const std::string tag = "\"0123abcd\"";
    struct Case {
        const char* header;
        bool names;
    } cases[] = {
        {"\"0123abcd\"", true},
        {"W/\"0123abcd\"", true},
        {"\"x\", \"0123abcd\"", true},
        {"\"x\",\"0123abcd\" ", true},
        {"*", true},
        {"\"0123abce\"", false},
        {"0123abcd", false},  // a tag is quoted
        {"\"0123abcd", false},
        {"", false},
    };
    // A W/ prefix makes no difference and a lone * matches too, while an unclosed quote or an
    // empty header matches nothing.
    for (const Case& c : cases) EXPECT_EQ(NoneMatchNames(c.header, tag), c.names) << c.header;
}

TEST(Sha256Test, GivesTheKnownDigests) {
    // FIPS 180-2's examples.
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

}  // namespace
}  // namespace quillon

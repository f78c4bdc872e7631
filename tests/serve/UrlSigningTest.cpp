/*
 * Checks URL signing against values computed elsewhere: published vectors pin the bare HMAC, and
 * two precomputed signatures pin what is hashed for a request. The matching table and the signing
 * test share one two-key list, so a signature by either key must be accepted, while a new one is
 * made with the key passed in.
 */
#include "serve/UrlSigning.h"

#include <gtest/gtest.h>

#include "platform/core/Errors.h"

namespace quillon {
namespace {

SigningKey Bytes(const std::string& text) { return SigningKey(text.begin(), text.end()); }

// RFC 4231, test cases 1 and 2.
TEST(HmacSha256Test, GivesTheRfcTestVectors) {
    EXPECT_EQ(ToHex(HmacSha256(SigningKey(20, 0x0b), "Hi There")),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(ToHex(HmacSha256(Bytes("Jefe"), "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

// The two entries differ in letter case and the second follows a space, so parsing has to accept
// both forms; each is 32 digits, or 16 bytes.
const std::vector<SigningKey> Keys = ParseSigningKeys("000102030405060708090a0b0c0d0e0f, F0E1D2C3B4A5968778695A4B3C2D1E0F");

// The signatures, from Python's hmac module over salt + path + "?" + canonical query.
constexpr const char* SecondKeyHelloRed = "3040793f1e3ff11d66b169a65e5bf51c7f874a071d2858d6582b8187c5435ed2";
constexpr const char* FirstKeyPepperHi = "5abd2283f1a7d4e296437dc0365c8af0024e7154429b7fa1caf578a185319162";

struct SignatureCase {
    const char* name;
    std::vector<QueryParameter> parameters;
    std::string salt;
    bool matches;
};

// Each row expected to fail differs in one respect from a row that matches. Where the signature
// stands in the list does not matter, but the order of the other parameters does.
const SignatureCase SignatureCases[] = {
    {"second key", {{"text", "Hello World"}, {"colr", "red"}, {"sig", SecondKeyHelloRed}}, "", true},
    {"signature first", {{"sig", SecondKeyHelloRed}, {"text", "Hello World"}, {"colr", "red"}}, "", true},
    {"salted", {{"text", "Hi"}, {"sig", FirstKeyPepperHi}}, "pepper", true},
    {"upper-case digits", {{"text", "Hi"}, {"sig", "5ABD2283F1A7D4E296437DC0365C8AF0024E7154429B7FA1CAF578A185319162"}}, "pepper", true},
    {"another salt", {{"text", "Hi"}, {"sig", FirstKeyPepperHi}}, "salt", false},
    {"replayed on another query", {{"text", "Hello World"}, {"colr", "blue"}, {"sig", SecondKeyHelloRed}}, "", false},
    {"parameters reordered", {{"colr", "red"}, {"text", "Hello World"}, {"sig", SecondKeyHelloRed}}, "", false},
    {"one digit changed", {{"text", "Hi"}, {"sig", "5abd2283f1a7d4e296437dc0365c8af0024e7154429b7fa1caf578a185319163"}}, "pepper", false},
    {"cut short", {{"text", "Hi"}, {"sig", "5abd2283f1a7d4e296437dc0365c8af0"}}, "pepper", false},
    {"not hexadecimal", {{"text", "Hi"}, {"sig", "zz"}}, "pepper", false},
    {"two signatures", {{"text", "Hi"}, {"sig", FirstKeyPepperHi}, {"sig", FirstKeyPepperHi}}, "pepper", false},
    {"none", {{"text", "Hi"}}, "pepper", false},
};

class SignatureTest : public testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, MatchesOnlyItsOwnQuery) {
    const SignatureCase& c = GetParam();
    EXPECT_EQ(SignatureMatches(Keys, c.salt, "/gif", c.parameters), c.matches) << c.name;
    // No signature in the table was made for this path, so even the rows that match above must
    // fail here: the path is signed too.
    EXPECT_FALSE(SignatureMatches(Keys, c.salt, "/p/other", c.parameters)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SignatureTest, testing::ValuesIn(SignatureCases));

TEST(SignTargetTest, SignsTheCanonicalQueryWithTheFirstKey) {
    const std::vector<SigningKey> second{Keys[1]};
    // The old signature is neither signed nor kept, and the space is signed as %20, which gives
    // the same value the table expects.
    EXPECT_EQ(SignTarget(Keys[1], "", "/gif", {{"text", "Hello World"}, {"colr", "red"}, {"sig", "old"}}),
              std::string("/gif?text=Hello%20World&colr=red&sig=") + SecondKeyHelloRed);
}

TEST(SigningKeysTest, RefusesShortAndMalformedKeys) {
    EXPECT_EQ(Keys.size(), 2u);
    EXPECT_EQ(Keys[1].front(), 0xF0);
    EXPECT_TRUE(ParseSigningKeys(" ").empty());
    // In turn: only 4 bytes, an odd 31 digits, a digit outside hexadecimal, an empty entry after a
    // good key, and a malformed second entry. One bad entry refuses the whole list.
    for (const char* bad : {"00010203", "000102030405060708090a0b0c0d0e0", "000102030405060708090a0b0c0d0e0g",
                            "000102030405060708090a0b0c0d0e0f,,", "000102030405060708090a0b0c0d0e0f,xyz"}) {
        EXPECT_THROW(ParseSigningKeys(bad), ConvertError) << bad;
    }
}

}  // namespace
}  // namespace quillon

/*
 * Signs request targets with HMAC-SHA256 and checks such signatures. SignTarget and
 * SignatureMatches both build their message with SignedText, from the salt, the path and the
 * canonical query without its signature, so a change there invalidates the URLs already handed
 * out. Keys come from ParseSigningKeys as raw bytes, and signatures travel as hexadecimal text.
 */
#include "serve/UrlSigning.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "platform/core/Errors.h"
#include "serve/ServeMessages.h"

namespace quillon {

namespace {

// The bytes of a hexadecimal text; empty when it is none (odd length, other characters).
std::vector<std::uint8_t> FromHex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    if (text.size() % 2 != 0) return {};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigitValue(text[i]), low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) return {};
        // The digits "a7" give 10 * 16 + 7 = 167.
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

// The result is a view into the caller's text, which has to outlive it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A signature cannot cover itself, so it is taken out both when signing and when checking.
std::vector<QueryParameter> WithoutSignature(const std::vector<QueryParameter>& parameters) {
    std::vector<QueryParameter> rest;
    for (const QueryParameter& parameter : parameters) {
        if (parameter.Key != SignatureKey) rest.push_back(parameter);
    }
    return rest;
}

}  // namespace

std::vector<std::uint8_t> HmacSha256(const SigningKey& key, std::string_view message) {
    // Room for the largest digest OpenSSL makes; the resize below cuts it to the 32 bytes of
    // SHA-256.
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    const unsigned char* made =
        HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
             message.size(), digest.data(), &length);
    if (made == nullptr) throw OutOfResources("HMAC-SHA256 failed");
    digest.resize(length);
    return digest;
}

std::string SignedText(const std::string& salt, std::string_view path, const std::vector<QueryParameter>& parameters) {
    return salt + std::string(path) + "?" + CanonicalQuery(WithoutSignature(parameters));
}

std::string SignTarget(const SigningKey& key, const std::string& salt, std::string_view path,
                       const std::vector<QueryParameter>& parameters) {
    const std::string query = CanonicalQuery(WithoutSignature(parameters));
    const std::string signature = ToHex(HmacSha256(key, SignedText(salt, path, parameters)));
    // Without other parameters the result is "/gif?sig=...", with no "&" after the question mark.
    return std::string(path) + "?" + query + (query.empty() ? "" : "&") + SignatureKey + "=" + signature;
}

bool SignatureMatches(const std::vector<SigningKey>& keys, const std::string& salt, std::string_view path,
                      const std::vector<QueryParameter>& parameters) {
    const QueryParameter* signature = nullptr;
    for (const QueryParameter& parameter : parameters) {
        if (parameter.Key != SignatureKey) continue;
        if (signature != nullptr) return false;  // two signatures: which one was meant is unclear
        signature = &parameter;
    }
    if (signature == nullptr) return false;
    const std::vector<std::uint8_t> given = FromHex(signature->Value);
    // FromHex gives an empty vector for bad text, so this refuses it too. The comparison below
    // reads given.size() bytes from both sides and relies on the lengths being equal.
    if (given.size() != 32) return false;
    const std::string text = SignedText(salt, path, parameters);
    bool matched = false;
    // Any key may match, so URLs signed with an older key stay valid while it is still listed. The
    // loop does not stop at a match, and CRYPTO_memcmp takes the same time wherever the bytes
    // differ, so timing does not tell how close a guess came.
    for (const SigningKey& key : keys) {
        const std::vector<std::uint8_t> expected = HmacSha256(key, text);
        matched |= CRYPTO_memcmp(expected.data(), given.data(), given.size()) == 0;
    }
    return matched;
}

std::vector<SigningKey> ParseSigningKeys(std::string_view text) {
    std::vector<SigningKey> keys;
    // A comma at the end is harmless, as nothing but blanks remains. An empty piece in the middle,
    // as in "KEY1,,KEY2", gives a key of 0 bytes and fails as key 2.
    while (!Trimmed(text).empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = Trimmed(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        SigningKey key = FromHex(piece);
        // The key itself is never repeated in a message: it is a secret.
        if (key.size() < 16) throw ConvertError(std::string(servemsg::BadKey) + "key " + std::to_string(keys.size() + 1));
        keys.push_back(std::move(key));
    }
    return keys;
}

std::string ToHex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        // The high half comes first: 167 gives 10 and 7, written "a7", which FromHex reads back.
        text += Hex[byte >> 4];
        text += Hex[byte & 15];
    }
    return text;
}

}  // namespace quillon

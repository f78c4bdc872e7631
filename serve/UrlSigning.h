#pragma once
// Signed URLs: HMAC-SHA256 over the salt, the path and the canonical query (without sig=), in
// lower-case hexadecimal as the query's last parameter sig=. Several keys may be active at once,
// so that a new one can be rolled out before the old one is dropped; the first one signs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "serve/QueryString.h"

namespace quillon {

using SigningKey = std::vector<std::uint8_t>;

// The query parameter that carries the signature.
inline constexpr const char* SignatureKey = "sig";

// HMAC-SHA256 of the message under the key, 32 bytes.
std::vector<std::uint8_t> HmacSha256(const SigningKey& key, std::string_view message);

// What is signed: the salt, the path, "?" and the canonical query of every parameter but sig.
std::string SignedText(const std::string& salt, std::string_view path, const std::vector<QueryParameter>& parameters);

// PATH?CANONICAL-QUERY&sig=HEX for the parameters (any sig among them left out).
std::string SignTarget(const SigningKey& key, const std::string& salt, std::string_view path,
                       const std::vector<QueryParameter>& parameters);

// Whether the parameters hold exactly one sig whose value is the signature of the rest under one
// of the keys; each comparison takes the same time whatever the bytes.
bool SignatureMatches(const std::vector<SigningKey>& keys, const std::string& salt, std::string_view path,
                      const std::vector<QueryParameter>& parameters);

// Keys written as hexadecimal, separated by commas (blanks around them ignored). Each needs at
// least 32 digits; anything else fails with ConvertError (servemsg::BadKey).
std::vector<SigningKey> ParseSigningKeys(std::string_view text);

std::string ToHex(const std::vector<std::uint8_t>& bytes);

}  // namespace quillon

/*
 * Cuts a request target into path and query, decodes the query into parameters and writes
 * parameters back in a canonical spelling. ParseQuery splits first and decodes each part
 * afterwards, so an encoded "&" or "=" stays data. Bad input leaves as a Refusal with status 400.
 * CanonicalQuery works on decoded parameters, which is why "+" and "%20" come out alike.
 */
#include "serve/QueryString.h"

#include "platform/core/Utf8.h"
#include "serve/Refusal.h"
#include "serve/ServeMessages.h"

namespace quillon {

namespace {

std::string Decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c != '%') {
            decoded += c;
        } else {
            // Both digits must lie inside the text: "%41" gives 4 and 1, hence 65, an "A", while
            // "%4" at the end gives -1 and is refused.
            const int high = i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
            if (high < 0 || low < 0) throw Refusal(400, "bad_query", servemsg::BadPercentEncoding);
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    // Checked on the whole result, since one character may be spread over several escapes, as in
    // "%C3%A9".
    if (!IsValidUtf8(decoded)) throw Refusal(400, "bad_query", servemsg::BadUtf8);
    return decoded;
}

void CheckControls(const std::string& text, bool lineBreaksAllowed) {
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would compare as negative and be refused
        // as controls.
        const auto byte = static_cast<unsigned char>(c);
        const bool allowed = lineBreaksAllowed && (c == '\r' || c == '\n' || c == '\t');
        if ((byte < 0x20 || byte == 0x7F) && !allowed) throw Refusal(400, "bad_query", servemsg::ControlCharacter);
    }
}

}  // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<QueryParameter> ParseQuery(std::string_view query) {
    std::vector<QueryParameter> parameters;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view piece = query.substr(0, amp);
        // Without the npos case amp + 1 would wrap to 0 and the same query would be parsed
        // forever.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (piece.empty()) continue;
        // Only the first "=" divides: "a=b=c" is the key "a" with the value "b=c".
        const std::size_t equals = piece.find('=');
        QueryParameter parameter{Decode(piece.substr(0, equals)),
                                 equals == std::string_view::npos ? std::string() : Decode(piece.substr(equals + 1))};
        CheckControls(parameter.Key, false);
        CheckControls(parameter.Value, true);
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

std::string PercentEncode(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 15];
        }
    }
    return encoded;
}

// The order is kept, so a=1&b=2 and b=2&a=1 have different forms.
std::string CanonicalQuery(const std::vector<QueryParameter>& parameters) {
    std::string canonical;
    for (const QueryParameter& parameter : parameters) {
        if (!canonical.empty()) canonical += '&';
        canonical += PercentEncode(parameter.Key);
        canonical += '=';
        canonical += PercentEncode(parameter.Value);
    }
    return canonical;
}

// Both views point into the target's characters, which must outlive them.
RequestTarget SplitTarget(std::string_view target) {
    const std::size_t question = target.find('?');
    if (question == std::string_view::npos) return {target, {}};
    return {target.substr(0, question), target.substr(question + 1)};
}

}  // namespace quillon

#pragma once
// The query of a URL: KEY=VALUE pairs joined by "&", percent-encoded, "+" for a blank, and its
// canonical form, which is what a signature and an entity tag are computed over.

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

struct QueryParameter {
    std::string Key;
    std::string Value;
    bool operator==(const QueryParameter&) const = default;
};

// The parameters in their order, decoded. Fails with a Refusal (400) on a "%" without two
// hexadecimal digits after it, a key or value that is not UTF-8 once decoded, and a control
// character other than CR, LF and TAB in a value (none at all in a key). Empty pieces ("a&&b")
// are skipped; a piece without "=" is a key with an empty value.
std::vector<QueryParameter> ParseQuery(std::string_view query);

// The value of a hexadecimal digit (either case); -1 for any other character.
int HexDigitValue(char c);

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX, upper case.
std::string PercentEncode(std::string_view text);

// The parameters in their order, each encoded by PercentEncode, as KEY=VALUE joined by "&": two
// spellings of the same request have one canonical form.
std::string CanonicalQuery(const std::vector<QueryParameter>& parameters);

// A request target cut at its first "?"; the query is empty without one.
struct RequestTarget {
    std::string_view Path;
    std::string_view Query;
};
RequestTarget SplitTarget(std::string_view target);

}  // namespace quillon

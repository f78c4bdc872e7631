#include "serve/RequestHead.h"

#include <algorithm>
#include <cstdint>

#include "serve/ServeMessages.h"

namespace quillon {

namespace http = boost::beast::http;

void LimitRequestParser(RequestParser& parser, const RequestLimits& limits) {
    parser.header_limit(static_cast<std::uint32_t>(std::min<std::size_t>(limits.HeaderBytes, UINT32_MAX)));
    parser.body_limit(0);
}

std::optional<Refusal> RefusalOfHead(const RequestParser& parser) {
    const auto& request = parser.get();
    // No request here has a body; one that comes with a coding or a length is refused whole,
    // never half read, so that no second request can hide in it.
    if (!parser.is_done() || request.count(http::field::transfer_encoding) != 0)
        return Refusal(400, "body", servemsg::BodyRefused);
    if (request.method() != http::verb::get && request.method() != http::verb::head)
        return Refusal(405, "method", servemsg::MethodNotAllowed);
    return std::nullopt;
}

}  // namespace quillon

#pragma once
// How the service reads a request's head with Beast's parser, shared by the server and its fuzz
// target: the header limit, no body at all.

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <optional>

#include "serve/Refusal.h"
#include "serve/ServeConfig.h"

namespace quillon {

using RequestParser = boost::beast::http::request_parser<boost::beast::http::empty_body>;

// Sets the parser's limits: the header's size, and no body.
void LimitRequestParser(RequestParser& parser, const RequestLimits& limits);

// The refusal of a parsed head: a method other than GET and HEAD (405), a body or a
// Transfer-Encoding (400); none for a head the service answers.
std::optional<Refusal> RefusalOfHead(const RequestParser& parser);

}  // namespace quillon

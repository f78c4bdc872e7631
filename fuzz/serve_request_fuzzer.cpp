// Feeds arbitrary bytes to the service as a client would send them: Beast's parser with the
// service's limits reads the head, and an image target goes through the mapping from query to
// job request, signed and unsigned, plain and through presets. Every refusal is a Refusal;
// anything else escaping, or a sanitizer report, is a fault.

#include <boost/asio/buffer.hpp>
#include <cstdint>
#include <string>

#include "serve/ImageQuery.h"
#include "serve/RequestHead.h"
#include "serve/UrlSigning.h"

namespace {

using namespace quillon;

const ServeConfig& Config() {
    static const ServeConfig config = [] {
        ServeConfig made;
        made.Keys = ParseSigningKeys("000102030405060708090a0b0c0d0e0f");
        made.Limits.HeaderBytes = 8192;
        made.Limits.QueryBytes = 4096;
        // No picture folder: a fuzzer touches no file.
        made.Presets["badge"] = Preset{{{"back", "navy"}, {"colr", "white"}}, {"text", "size"}, true};
        made.Presets["closed"] = Preset{{{"butn", "true"}}, {"text"}, false};
        return made;
    }();
    return config;
}

void MapTarget(std::string_view target) {
    for (const bool allowUnsigned : {false, true}) {
        try {
            const ImageJob job = ReadImageRequest(target, Config(), allowUnsigned);
            // What reaches a job is bounded by the limits.
            std::size_t textBytes = 0;
            for (const std::string& line : job.Request.TextLines) textBytes += line.size();
            if (textBytes > Config().Limits.TextBytes || job.Request.OutputPixelLimit != OutputPixelLimitSetting(Config().Limits.Pixels) ||
                !job.Request.OutputName.empty() || !job.Request.BackgroundImageName.empty())
                __builtin_trap();
        } catch (const Refusal& refusal) {
            if (refusal.Status() < 400 || refusal.Status() > 499) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RequestParser parser;
    LimitRequestParser(parser, Config().Limits);
    parser.eager(true);
    boost::beast::error_code error;
    std::size_t used = 0;
    while (used < bytes.size() && !parser.is_header_done()) {
        const std::size_t n = parser.put(boost::asio::buffer(bytes.data() + used, bytes.size() - used), error);
        if (error || n == 0) break;
        used += n;
    }
    if (!error && parser.is_header_done()) {
        if (!RefusalOfHead(parser)) MapTarget(parser.get().target());
    }
    // The target alone, as if it had come in a well-formed request line.
    MapTarget(bytes);
    return 0;
}

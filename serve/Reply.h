#pragma once
// What the service answers, before it becomes an HTTP response: made by the render threads and
// the request handler alike.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "serve/ImageQuery.h"
#include "serve/Refusal.h"

namespace quillon {

class EntityTagMaker;
class TextRenderer;

// The lifetimes an image may be cached for.
inline constexpr const char* CacheImage = "public, max-age=31536000, immutable";
inline constexpr const char* CacheImageWithWarnings = "public, max-age=3600";
inline constexpr const char* CacheErrorImage = "public, max-age=60";
inline constexpr const char* CacheNothing = "no-store";
// A countdown shows the time left when it is drawn: a cache keeps it this long at most.
inline constexpr std::int64_t CountdownMaxAge = 60;

struct Reply {
    int Status = 200;
    std::string ContentType = "text/plain; charset=utf-8";
    std::vector<std::uint8_t> Body;
    std::string CacheControl = CacheNothing;
    std::string EntityTag;     // none for an answer that is not an image of the request
    std::string RefusalCode;   // the refusal's name in the metrics and header; empty for an image
    std::vector<std::pair<std::string, std::string>> Headers;  // besides those above
};

// A text answer: the reason as the body and in the X-Quillon-Refusal header.
Reply RefusalReply(const Refusal& refusal);
Reply TextReply(int status, const std::string& text);

// The Cache-Control of a countdown drawn at now (Unix seconds): CountdownMaxAge, or less so that
// no cache keeps the count past the deadline's second; CountdownMaxAge once it has passed.
std::string CountdownCacheControl(std::optional<std::int64_t> until, std::int64_t now);

// Makes the job's image with the renderer, stopping at the cancel flag: 200 with the GIF and its
// entity tag (a countdown: drawn at the clock's moment now, without a tag, cached briefly); 400 with the error image for an option error; a refusal for an image the limits or
// the engine refuse (400), a job cancelled at its deadline (503), anything else (500).
Reply RenderReply(const ImageJob& job, TextRenderer& renderer, const std::atomic<bool>& cancel, EntityTagMaker& tags);

}  // namespace quillon

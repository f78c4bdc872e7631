#pragma once
// The service's configuration: an INI file (read with Boost.PropertyTree) of three kinds of
// section, [server], [limits] and one [preset NAME] per preset. Every setting has a default, so an
// empty file (or none) is a working configuration; an unknown section or setting is an error, so
// that a typo never leaves a limit at its default unnoticed. docs/serve.md lists them all.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "serve/QueryString.h"
#include "serve/UrlSigning.h"

namespace quillon {

struct ListenAddress {
    std::string Address;  // numeric IPv4 or IPv6
    std::uint16_t Port = 0;
    bool operator==(const ListenAddress&) const = default;
};

// A named set of options; a request may give only the keys in Allowed. Public presets are served
// without a signature: the safe way to offer images to anyone.
struct Preset {
    std::vector<QueryParameter> Options;
    std::set<std::string> Allowed;
    bool Public = false;
};

// What one request may ask for. Much smaller than the command line's: a service must not let
// one request take the machine.
struct RequestLimits {
    std::uint64_t Pixels = 4'000'000;        // of the output image
    std::uint64_t FramePixels = 40'000'000;  // frames x area of an animation
    std::size_t TextBytes = 2000;
    std::size_t QueryBytes = 8192;
    std::size_t HeaderBytes = 16384;  // the request line and the header fields together
};

using Seconds = std::chrono::duration<double>;

struct ServeConfig {
    std::vector<ListenAddress> Listen;    // none: 127.0.0.1:8080
    std::size_t Workers = 0;              // rendering threads; 0 for the CPUs the process may use
    std::size_t Queue = 64;               // jobs waiting for a thread; more are refused (429)
    std::size_t Connections = 512;        // open at once; more wait in the listen queue
    Seconds ReadTimeout{10};              // for a request to arrive, and for its answer to leave
    Seconds IdleTimeout{30};              // a kept-alive connection waits this long for its next request
    Seconds RenderTimeout{10};            // from the request's arrival to its image; then 503
    Seconds Grace{20};                    // SIGTERM: for the requests in flight to finish
    std::optional<std::filesystem::path> Pictures;  // the folder bimg=NAME picks NAME.png from
    std::vector<SigningKey> Keys;
    std::string Salt;
    RequestLimits Limits;
    std::map<std::string, Preset> Presets;
};

// Reads the file; fails with ConvertError (a line's setting and why) or FileOpenError. The keys
// come from QUILLON_SERVE_KEYS instead of the file's keys= whenever the variable is set.
ServeConfig LoadServeConfig(const std::optional<std::filesystem::path>& file);

// A name of a preset or a picture: 1 to 64 letters, digits, "-" and "_", so that it can never
// reach outside its folder or its section.
bool IsPlainName(std::string_view name);

// "127.0.0.1:8080", "[::1]:8080"; fails with ConvertError (servemsg::BadListenAddress).
ListenAddress ParseListenAddress(const std::string& text);

}  // namespace quillon

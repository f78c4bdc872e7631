#pragma once
// The HTTP/1.1 service on Boost.Beast: one thread runs every connection's reads, writes and
// timers, so that a slow client costs a socket and a timer, never a thread; the images are made
// on the render pool. SIGTERM drains it, SIGHUP reloads its configuration.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "serve/ServeConfig.h"

namespace quillon {

struct ServeOptions {
    std::vector<ListenAddress> Listen;  // replaces the configuration's when given
    std::optional<std::filesystem::path> ConfigFile;
    bool AllowUnsigned = false;
    std::size_t Cpus = 1;  // the render threads when the configuration names no number
};

class HttpServer {
public:
    // Opens the listening sockets (those systemd passed, else the addresses); fails with
    // FileOpenError when one cannot be opened.
    HttpServer(ServeConfig config, const ServeOptions& options);
    ~HttpServer();
    // Serves until SIGTERM or SIGINT and the drain after it; 0 then.
    int Run();

    struct Impl;  // its connections see it too

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace quillon

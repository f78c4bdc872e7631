/*
 * Defines the structs behind the C API's pointers: a configuration's settings go into a renderer's
 * pool, and the outcome of a rendering is kept in a separate result.
 */
#pragma once
// What the C API's opaque handles are.

#include <quillon/quillon.h>

#include <cstdint>
#include <string>
#include <vector>

#include "libquillon/RendererPool.h"

struct quillon_config {
    quillon::RendererSettings Settings;
};

struct quillon_renderer {
    explicit quillon_renderer(const quillon::RendererSettings& settings) : Pool(settings) {}
    quillon::RendererPool Pool;
};

struct quillon_result {
    quillon_status Status = QUILLON_OK;
    std::string Message;
    std::vector<std::uint8_t> Gif;
    std::vector<std::string> Warnings;
};

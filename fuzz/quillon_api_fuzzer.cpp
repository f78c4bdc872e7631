// Feeds arbitrary bytes through the library's C API as a program would call it: the input is
// the option string, then after a NUL byte the lines, cut at LF, which need be neither UTF-8 nor
// sensible. The first byte chooses the entry (memory or file) and a configuration. The keys that
// name files (outp=, file=, bimg=) are disarmed, so that no run reads or writes outside the
// fuzzer's scratch folder; the option string fuzzer covers them.

#include <quillon/quillon.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/ScratchFiles.h"

namespace {

std::string Disarmed(std::string text) {
    for (const char* key : {"outp", "file", "bimg"}) {
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) text[at] = 'X';
    }
    return text;
}

quillon_renderer* Renderer(unsigned which) {
    // Made once each and kept, as a program keeps its renderer.
    static quillon_renderer* const renderers[2] = {
        [] {
            quillon_renderer* renderer = nullptr;
            quillon_renderer_new(nullptr, &renderer, nullptr);
            return renderer;
        }(),
        [] {
            quillon_config* config = quillon_config_new();
            quillon_config_set_pixel_limit(config, 65536);
            quillon_config_set_method(config, QUILLON_METHOD_NETSCAPE);
            quillon_renderer* renderer = nullptr;
            quillon_renderer_new(config, &renderer, nullptr);
            quillon_config_free(config);
            return renderer;
        }(),
    };
    return renderers[which % 2];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Keep the images small: the limit is checked before any pixel memory is taken.
    setenv("QUILLON_MAX_PIXELS", "4194304", 1);
    if (size == 0) return 0;
    const unsigned choice = data[0];
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t nul = input.find('\0');
    const std::string options = Disarmed(input.substr(0, nul));
    std::vector<std::string> lines;
    if (nul != std::string::npos) {
        const std::string rest = Disarmed(input.substr(nul + 1));
        for (std::size_t start = 0;;) {
            const std::size_t end = rest.find('\n', start);
            lines.push_back(rest.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    std::vector<const char*> pointers;
    for (const std::string& line : lines) pointers.push_back(line.c_str());

    quillon_renderer* renderer = Renderer(choice >> 1);
    quillon_result* result = nullptr;
    quillon_status status;
    if (choice & 1) {
        const std::string path = (quillon::fuzzing::ScratchFolder() / "out.gif").string();
        status = quillon_render_file(renderer, options.c_str(), pointers.data(), pointers.size(), path.c_str(), &result);
    } else {
        status = quillon_render(renderer, options.c_str(), pointers.data(), pointers.size(), &result);
    }
    // Every outcome is a result that tells it, with a message on failure and bytes on success.
    if (!result || quillon_result_status(result) != status) std::abort();
    std::size_t bytes = 0;
    const unsigned char* gif = quillon_result_data(result, &bytes);
    if (status == QUILLON_OK && (gif == nullptr || bytes < 6)) std::abort();
    if (status != QUILLON_OK && status != QUILLON_ERROR_OPTION && quillon_result_message(result)[0] == '\0') std::abort();
    for (std::size_t i = 0; i < quillon_result_warning_count(result); ++i) {
        if (quillon_result_warning(result, i) == nullptr) std::abort();
    }
    quillon_result_free(result);
    return 0;
}

#pragma once
// A renderer of the library: one configuration, used by many threads at once. Each job borrows a
// text renderer of its own from the pool, so that the faces a job loads are there for the next.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/JobContext.h"
#include "platform/core/StringList.h"
#include "platform/text/FontMatcher.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {

class TextRenderer;

struct RendererSettings {
    FontFolders Fonts;
    std::uint64_t PixelLimit = 0;  // 0: QUILLON_MAX_PIXELS or its default
    std::uint8_t ReductionMethod = reduction::Quantize;
};

class RendererPool {
public:
    // Reads the font folders' configuration at once, when there are folders.
    explicit RendererPool(const RendererSettings& settings);
    ~RendererPool();
    RendererPool(const RendererPool&) = delete;
    RendererPool& operator=(const RendererPool&) = delete;

    // Parses the options over the lines (none when lines is null) and makes the GIF in memory, as
    // the command does; an outp= option names no file here. Platform errors pass to the caller.
    JobResult Render(const std::string& options, const StringList* lines);

private:
    std::unique_ptr<TextRenderer> Borrow();
    void GiveBack(std::unique_ptr<TextRenderer> renderer) noexcept;

    RendererSettings settings_;
    std::unique_ptr<FontMatcher> matcher_;  // none: the process's
    std::mutex lock_;
    std::vector<std::unique_ptr<TextRenderer>> idle_;
};

}  // namespace quillon

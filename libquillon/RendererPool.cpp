#include "libquillon/RendererPool.h"

#include "engine/Job.h"
#include "engine/OptionParser.h"
#include "platform/text/TextRenderer.h"

namespace quillon {

RendererPool::RendererPool(const RendererSettings& settings) : settings_(settings) {
    // Without folders of its own the renderer sees the faces the quillon command sees, through the
    // process's matcher and its cache.
    if (!settings_.Fonts.Folders.empty() || !settings_.Fonts.SystemFonts)
        matcher_ = std::make_unique<FontMatcher>(settings_.Fonts);
}

RendererPool::~RendererPool() = default;

std::unique_ptr<TextRenderer> RendererPool::Borrow() {
    {
        const std::lock_guard<std::mutex> lock(lock_);
        if (!idle_.empty()) {
            std::unique_ptr<TextRenderer> renderer = std::move(idle_.back());
            idle_.pop_back();
            return renderer;
        }
    }
    return matcher_ ? std::make_unique<TextRenderer>(*matcher_) : std::make_unique<TextRenderer>();
}

void RendererPool::GiveBack(std::unique_ptr<TextRenderer> renderer) noexcept {
    try {
        const std::lock_guard<std::mutex> lock(lock_);
        idle_.push_back(std::move(renderer));
    } catch (...) {
        // No room to keep it: the next job makes another.
    }
}

JobResult RendererPool::Render(const std::string& options, const StringList* lines) {
    JobSettings settings;
    settings.ReductionMethod = settings_.ReductionMethod;
    ParsedOptions parsed = ParseJobOptions(options, lines, settings);
    if (settings_.PixelLimit != 0) parsed.Request.OutputPixelLimit = OutputPixelLimitSetting(settings_.PixelLimit);

    // Borrowed for the job and given back also when it fails: a renderer holds nothing of a job
    // once it ends.
    struct Loan {
        RendererPool& pool;
        std::unique_ptr<TextRenderer> renderer;
        ~Loan() { pool.GiveBack(std::move(renderer)); }
    } loan{*this, Borrow()};
    JobContext context;
    context.Renderer = loan.renderer.get();
    return MakeGif(parsed.Request, context, parsed.Errors);
}

}  // namespace quillon

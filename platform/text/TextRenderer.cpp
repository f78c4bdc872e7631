#include "platform/text/TextRenderer.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "platform/core/Errors.h"
#include "platform/core/Utf8.h"
#include "platform/text/RendererState.h"
#include "platform/text/TextBoundaries.h"
#include "platform/text/TextMessages.h"

namespace quillon {

namespace {

// More fonts than one job uses; past it the kept fonts are dropped all at once.
constexpr std::size_t KeptFonts = 16;

// A line longer than this many bytes is shaped piece by piece, so that its cost in memory stays
// bounded however long it is.
constexpr std::size_t PieceBytes = 1 << 16;

}  // namespace

namespace {

FreeTypeLibrary NewLibrary() {
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) throw OutOfResources(platmsg::NoGlyphEngine);
    // FreeType's default TrueType hinting rounds each advance to whole pixels from the linear
    // advance, which is what the platform measures with for the metric-compatible faces (the
    // classic interpreter narrows Liberation Serif's "l" and "H" by a pixel at 12 points).
    return FreeTypeLibrary(raw);
}

}  // namespace

TextRenderer::Impl::Impl(FontMatcher& source) : library(NewLibrary()), matcher(source), shared(library.get()) {}

TextRenderer::Impl::~Impl() {
    current = nullptr;
    fonts.clear();
    shared.Clear();  // the faces go before the library
}

void TextRenderer::Impl::Select(const Font& wanted, int pixelSize) {
    colour = wanted.Color & 0xFFFFFF;
    SizedFontKey key{wanted.Name, wanted.Style.Bold, wanted.Style.Italic, pixelSize};
    if (const auto kept = fonts.find(key); kept != fonts.end()) {
        current = kept->second.get();
        return;
    }
    current = nullptr;
    if (fonts.size() >= KeptFonts) {
        fonts.clear();
        shared.Clear();
    }
    auto sized = std::make_unique<SizedFont>(shared, matcher, key);
    current = sized.get();
    fonts.emplace(std::move(key), std::move(sized));
}

namespace {

// The last boundary between grapheme clusters at or before end (and after start), so that a
// letter and its marks, or an emoji sequence, are shaped in one piece; end itself when no
// boundary lies in the stretch before it that is looked at.
std::size_t ClusterBoundaryBefore(const std::string& line, std::size_t start, std::size_t end) {
    constexpr std::size_t Looked = 1024;  // far more than any cluster a reader would write
    const std::size_t from = std::max(start, end > Looked ? end - Looked : 0);
    const std::size_t to = std::min(line.size(), end + 64);
    std::size_t boundary = end;
    for (const std::size_t e : GraphemeClusterEnds(std::string_view(line).substr(from, to - from))) {
        if (from + e > end) break;
        if (from + e > start) boundary = from + e;
    }
    return boundary;
}

}  // namespace

void ForEachPiece(const std::string& line, const std::function<bool(const std::u32string&)>& visit) {
    for (std::size_t start = 0;;) {
        std::size_t end = line.size();
        if (line.size() - start > PieceBytes) {
            end = start + PieceBytes;
            while (end > start && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;  // not inside a character
            const std::size_t blank = line.rfind(' ', end - 1);
            if (blank != std::string::npos && blank > start + PieceBytes / 2) end = blank + 1;
            else end = ClusterBoundaryBefore(line, start, end);
        }
        if (!visit(DecodeUtf8(std::string_view(line).substr(start, end - start)))) return;
        if (end == line.size()) return;
        start = end;
    }
}

TextRenderer::TextRenderer() : TextRenderer(FontMatcher::Instance()) {}
TextRenderer::TextRenderer(FontMatcher& matcher) : impl_(std::make_unique<Impl>(matcher)) {}
TextRenderer::~TextRenderer() = default;

int TextRenderer::PixelSize(int points) {
    std::int64_t magnitude = points == 0 ? 12 : points < 0 ? -static_cast<std::int64_t>(points) : points;
    return static_cast<int>(std::min<std::int64_t>((magnitude * 96 * 2 + 72) / 144, INT32_MAX));
}

void TextRenderer::SetFont(const Font& font) {
    const int pixelSize = PixelSize(font.Size);
    if (pixelSize > MaxPixelSize) {
        throw InvalidGraphic(platmsg::FontSizeTooLarge(font.Size));
    }
    impl_->Select(font, pixelSize);
    impl_->metMissing.clear();
    font_ = font;
}

void TextRenderer::SetDecoration(const TextDecoration& decoration) { impl_->decoration = decoration; }

int TextRenderer::TextWidth(const std::string& line, int limit) {
    std::int64_t width = 0;
    ForEachPiece(line, [&](const std::u32string& piece) {
        width += impl_->Shape(piece).width;
        return width <= limit;  // beyond the limit the rest need not be measured
    });
    return static_cast<int>(std::min<std::int64_t>(width, std::int64_t{limit} + 1));
}

std::size_t TextRenderer::LoadedFaceCount() const { return impl_->shared.Count(); }

std::vector<char32_t> TextRenderer::MissingCharacters() const {
    return {impl_->metMissing.begin(), impl_->metMissing.end()};
}

int TextRenderer::TextHeight() const { return impl_->current->Ascent() + impl_->current->Descent(); }

int TextRenderer::Ascent() const { return impl_->current->Ascent(); }

}  // namespace quillon

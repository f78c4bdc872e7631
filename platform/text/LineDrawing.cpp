/*
 * Plans a line of text as a list of painting steps, then paints, measures or compares that list
 * without shaping the line again. PlanTextOut fixes the cells, glyphs and underlines at their
 * pixel places; Draw, Reach and Difference walk the resulting pieces, and TextOut and MeasureLine
 * are a plan followed by one of these. A plan keeps the background fill but not the text colour,
 * decoration or current font, which are read from the renderer at the time of use. Its glyphs
 * point to loaded faces, so it must not be used once those faces are dropped.
 */
#include "platform/text/TextRenderer.h"

#include <algorithm>

#include "platform/text/GlyphBlending.h"
#include "platform/text/GlyphOutline.h"
#include "platform/text/GlyphRendering.h"
#include "platform/text/MissingGlyphBox.h"
#include "platform/text/RendererState.h"

namespace quillon {

namespace {

// An empty box counts as nothing rather than as a point: joining Rect{} with a box at 50 to 60
// gives 50 to 60, not 0 to 60. Callers can therefore start from an empty box and add to it.
Rect Union(const Rect& a, const Rect& b) {
    if (a.Width() <= 0 || a.Height() <= 0) return b;
    if (b.Width() <= 0 || b.Height() <= 0) return a;
    return Rect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

Rect Moved(const Rect& r, int dx, int dy) { return Rect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

// The pixel origin of a glyph of the line drawn from originX on the baseline.
std::pair<int, int> Origin(const PlacedGlyph& placed, int originX, int baseline) {
    // Glyph offsets are 26.6 and count upwards while bitmap rows count downwards, hence the
    // subtraction: y = 128 (2 pixels) on baseline 20 gives row 18.
    return {originX + RoundPixels(placed.x), baseline - RoundPixels(placed.y)};
}

}  // namespace

Rect TextRenderer::Impl::GlyphBox(const PlacedGlyph& placed, int originX, int baseline) {
    if (placed.missing) return MissingBox(placed, originX, baseline, current->Ascent());
    auto known = placed.face->inkBoxes.find(placed.glyph);
    // The ink box is kept in the face relative to the glyph's own origin, so one rendering serves
    // every later position. The face is loaded for one pixel size, so the glyph index is enough as
    // the key.
    if (known == placed.face->inkBoxes.end()) known = placed.face->inkBoxes.emplace(placed.glyph, InkOf(Render(placed))).first;
    const auto [x, y] = Origin(placed, originX, baseline);
    Rect box = Moved(known->second, x, y);
    // A glyph without ink, such as a blank, stays empty here; growing it for the outline would
    // turn it into a box that seems to paint.
    if (box.Width() <= 0 || box.Height() <= 0) return box;
    // The stroke reaches its width past the ink, and a pixel more where it is smoothed.
    if (const int grow = decoration.OutlineWidth > 0 ? decoration.OutlineWidth + 1 : 0; grow > 0) {
        // With an outline of 2 the box grows by 3 on each side: ink from 0 to 10 becomes -3 to 13.
        box = Rect{box.Left - grow, box.Top - grow, box.Right + grow, box.Bottom + grow};
    }
    // The shadow is cast by the outlined shape, so the box is moved after it has grown. Both
    // places are kept, since the glyph is still painted at the first.
    if (decoration.Shadow) box = Union(box, Moved(box, decoration.ShadowX, decoration.ShadowY));
    return box;
}

namespace {

EdgeRule EdgesOf(const TextDecoration& decoration) {
    return EdgeRule{decoration.Edges, decoration.MatteColour, decoration.MatteKey};
}

}  // namespace

void TextRenderer::Impl::DrawOutline(Bitmap& bitmap, const PlacedGlyph& placed, int originX, int baseline, const Rect& clip) {
    const OutlinedGlyph outlined(placed, decoration.OutlineWidth);
    // Only a coverage mask can be painted in the outline colour; with any other kind of image
    // there is nothing to blend.
    if (outlined.Image().Kind != GlyphKind::Coverage) return;
    const auto [x, y] = Origin(placed, originX, baseline);
    BlendCoverage(bitmap, outlined.Image(), x, y, decoration.OutlineColour, EdgesOf(decoration), clip);
}

void TextRenderer::Impl::DrawShadow(Bitmap& bitmap, const PlacedGlyph& placed, int originX, int baseline, const Rect& clip) {
    const int dx = decoration.ShadowX, dy = decoration.ShadowY;
    // The shadow offset goes into the origin and baseline, so everything below draws at the
    // shifted place without adding it again.
    const auto [x, y] = Origin(placed, originX + dx, baseline + dy);
    if (placed.missing) {
        return DrawMissingBox(bitmap, MissingBox(placed, originX + dx, baseline + dy, current->Ascent()), current->PixelSize(),
                              decoration.ShadowColour, clip);
    }
    const OutlinedGlyph outlined(placed, decoration.OutlineWidth);
    // The shadow of the outline holds the glyph's; without an outline it is the glyph's own shape.
    const GlyphImage image = outlined.Image().Kind == GlyphKind::Coverage ? outlined.Image() : Render(placed);
    // A glyph that renders as a picture has no mask to tint, so it casts a shadow only when its
    // outline supplied one.
    if (image.Kind == GlyphKind::Coverage) BlendCoverage(bitmap, image, x, y, decoration.ShadowColour, EdgesOf(decoration), clip);
}

// Paints a missing character as a box, a coverage mask in the text colour, and a picture in its
// own colours, for which the text colour is not passed on. An image of neither kind paints
// nothing.
void TextRenderer::Impl::DrawGlyph(Bitmap& bitmap, const PlacedGlyph& placed, int originX, int baseline, const Rect& clip) {
    if (placed.missing) {
        return DrawMissingBox(bitmap, MissingBox(placed, originX, baseline, current->Ascent()), current->PixelSize(), colour, clip);
    }
    const GlyphImage image = Render(placed);
    const auto [x, y] = Origin(placed, originX, baseline);
    if (image.Kind == GlyphKind::Coverage) BlendCoverage(bitmap, image, x, y, colour, EdgesOf(decoration), clip);
    if (image.Kind == GlyphKind::Picture) BlendPicture(bitmap, image, x, y, EdgesOf(decoration), clip);
}

// Defaulted here, where Steps is a complete type, because destroying or replacing the owned steps
// needs its definition. A default-made or moved-from drawing has no steps, which is why the
// methods below test for that first.
LineDrawing::LineDrawing() = default;
LineDrawing::~LineDrawing() = default;
LineDrawing::LineDrawing(LineDrawing&&) noexcept = default;
LineDrawing& LineDrawing::operator=(LineDrawing&&) noexcept = default;

namespace {


// The pixels that one of two fills of the same colour paints and the other does not, as a box.
Rect FillDifference(const Rect& a, const Rect& b) {
    if (a == b) return Rect{};
    if (a.Top == b.Top && a.Bottom == b.Bottom) {
        // Cells that differ only at the right end differ in a strip: right edges 10 and 14 give 10
        // to 14. This keeps the repainted area small when text grows or shrinks at its end.
        if (a.Left == b.Left) return Rect{std::min(a.Right, b.Right), a.Top, std::max(a.Right, b.Right), a.Bottom};
        if (a.Right == b.Right) return Rect{std::min(a.Left, b.Left), a.Top, std::max(a.Left, b.Left), a.Bottom};
    }
    return Union(a, b);
}

// Compares places after rounding to whole pixels, as Origin does, so a shift too small to move the
// glyph does not count. The advance matters only for a missing glyph, whose box takes its right
// edge from it. The baselines are left to the caller.
bool SameGlyph(const PlacedGlyph& a, int aOrigin, const PlacedGlyph& b, int bOrigin) {
    return a.face == b.face && a.glyph == b.glyph && a.missing == b.missing &&
           aOrigin + RoundPixels(a.x) == bOrigin + RoundPixels(b.x) && RoundPixels(a.y) == RoundPixels(b.y) &&
           (!a.missing || aOrigin + RoundPixels(a.x + a.advance) == bOrigin + RoundPixels(b.x + b.advance));
}

}  // namespace

// Shapes the line piece by piece, each piece starting where the rounded width of the one before
// ended. Shaping also records missing characters in metMissing, so planning alone, even just to
// measure, can add to that set.
LineDrawing TextRenderer::PlanTextOut(int bitmapWidth, int x, int y, const std::string& line, std::uint32_t fillColour) {
    Impl& impl = *impl_;
    const SizedFont& sized = *impl.current;
    LineDrawing drawing;
    drawing.steps_ = std::make_unique<LineDrawing::Steps>();
    drawing.steps_->fill = fillColour;
    const int baseline = y + sized.Ascent();
    ForEachPiece(line, [&](const std::u32string& piece) {
        ShapedLine shaped = impl.Shape(piece);
        // A piece with neither width nor glyphs adds no step, but returning true lets the pieces
        // after it still be planned.
        if (shaped.width == 0 && shaped.glyphs.empty()) return true;
        LinePiece steps{Rect{x, y, x + shaped.width, y + TextHeight()}, x, baseline, std::move(shaped.glyphs), std::nullopt};
        if (font_.Style.Underline) {
            // Keeps the underline inside the cell: with y 0, height 24, thickness 2 and a wanted
            // top of 24, it starts at 22. Otherwise it would lie below the background fill.
            const int top = std::min(baseline + sized.UnderlineOffset(), y + TextHeight() - sized.UnderlineThickness());
            steps.underline = Rect{x, top, x + shaped.width, top + sized.UnderlineThickness()};
        }
        drawing.steps_->pieces.push_back(std::move(steps));
        x += shaped.width;
        return x < bitmapWidth;  // the rest would be clipped away
    });
    return drawing;
}

void TextRenderer::Draw(Bitmap& bitmap, const LineDrawing& drawing, const Rect& clip) {
    if (!drawing.steps_) return;
    Impl& impl = *impl_;
    // The clip is cut down to the bitmap first, so every later step is held to pixels that exist.
    const Rect within{std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, bitmap.GetWidth()),
                      std::min(clip.Bottom, bitmap.GetHeight())};
    if (within.Width() <= 0 || within.Height() <= 0) return;
    const Rect whole{0, 0, bitmap.GetWidth(), bitmap.GetHeight()};
    const auto clipped = [&within](const Rect& r) {
        return Rect{std::max(r.Left, within.Left), std::max(r.Top, within.Top), std::min(r.Right, within.Right),
                    std::min(r.Bottom, within.Bottom)};
    };
    // Each piece is finished before the next begins, so a filled cell covers whatever an earlier
    // piece let hang over into it.
    for (const LinePiece& piece : drawing.steps_->pieces) {
        if (drawing.steps_->fill != KeepCell) bitmap.FillRect(clipped(piece.cell), drawing.steps_->fill);
        // Within part of the bitmap, a glyph that cannot reach it is not even rendered.
        const auto reaches = [&](const PlacedGlyph& glyph) {
            // When the whole bitmap is open, the box test is skipped, and with it the extra
            // rendering GlyphBox may need for a glyph it has not seen.
            if (within == whole) return true;
            const Rect box = clipped(impl.GlyphBox(glyph, piece.originX, piece.baseline));
            return box.Width() > 0 && box.Height() > 0;
        };
        // The shadows under the outlines, the outlines under the glyphs.
        using Layer = void (Impl::*)(Bitmap&, const PlacedGlyph&, int, int, const Rect&);
        const bool shadow = impl.decoration.Shadow, outline = impl.decoration.OutlineWidth > 0;
        // The layers run over all glyphs in turn, not glyph by glyph; otherwise the shadow or
        // outline of one glyph would cover the neighbour drawn before it.
        for (const Layer layer : {shadow ? &Impl::DrawShadow : nullptr, outline ? &Impl::DrawOutline : nullptr, &Impl::DrawGlyph}) {
            if (layer == nullptr) continue;
            for (const PlacedGlyph& glyph : piece.glyphs) {
                if (reaches(glyph)) (impl.*layer)(bitmap, glyph, piece.originX, piece.baseline, within);
            }
        }
        if (piece.underline) bitmap.FillRect(clipped(*piece.underline), impl.colour);
    }
}

// Cells count even when the fill is KeepCell and leaves them unpainted. Glyph boxes are added
// because ink, outlines and shadows can reach beyond the cell.
Rect TextRenderer::Reach(const LineDrawing& drawing) {
    Rect reach;
    if (!drawing.steps_) return reach;
    for (const LinePiece& piece : drawing.steps_->pieces) {
        reach = Union(reach, piece.cell);
        for (const PlacedGlyph& glyph : piece.glyphs) reach = Union(reach, impl_->GlyphBox(glyph, piece.originX, piece.baseline));
        if (piece.underline) reach = Union(reach, *piece.underline);
    }
    return reach;
}

Rect TextRenderer::Difference(const LineDrawing& a, const LineDrawing& b) {
    // With different fills every cell pixel may change, so both drawings count in full. The same
    // holds if either has no steps, whose reach is then empty.
    if (!a.steps_ || !b.steps_ || a.steps_->fill != b.steps_->fill) return Union(Reach(a), Reach(b));
    // Both paint their pieces in order, each a cell, glyphs and an underline. Where each step of
    // one paints a pixel as the same step of the other does, the pixel comes out the same.
    Rect difference;
    const auto& pa = a.steps_->pieces;
    const auto& pb = b.steps_->pieces;
    for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        if (i >= pa.size() || i >= pb.size()) {
            // A piece with no counterpart counts in full. Wrapping it in a drawing of its own lets
            // Reach do the sum; the fill can stay unset, as Reach does not read it.
            LineDrawing single;
            single.steps_ = std::make_unique<LineDrawing::Steps>();
            single.steps_->pieces.push_back(i < pa.size() ? pa[i] : pb[i]);
            difference = Union(difference, Reach(single));
            continue;
        }
        const LinePiece& x = pa[i];
        const LinePiece& y = pb[i];
        difference = Union(difference, FillDifference(x.cell, y.cell));
        for (std::size_t g = 0; g < std::max(x.glyphs.size(), y.glyphs.size()); ++g) {
            const bool inX = g < x.glyphs.size(), inY = g < y.glyphs.size();
            // Glyphs are paired by index, so one inserted glyph makes those after it differ too. A
            // changed glyph adds both its boxes: the old place must be cleared and the new one
            // painted.
            if (inX && inY && SameGlyph(x.glyphs[g], x.originX, y.glyphs[g], y.originX) && x.baseline == y.baseline) continue;
            if (inX) difference = Union(difference, impl_->GlyphBox(x.glyphs[g], x.originX, x.baseline));
            if (inY) difference = Union(difference, impl_->GlyphBox(y.glyphs[g], y.originX, y.baseline));
        }
        if (x.underline && y.underline) difference = Union(difference, FillDifference(*x.underline, *y.underline));
        else if (x.underline || y.underline) difference = Union(difference, x.underline ? *x.underline : *y.underline);
    }
    return difference;
}

TextRenderer::LineExtent TextRenderer::MeasureLine(const std::string& line, int limit) {
    // Planning stops once the pen reaches the given width, so limit + 1 lets a line of exactly
    // limit pixels be planned to its end. For a longer line the advance is only known to exceed
    // the limit: with 100, planning ends at 101 or more.
    const LineDrawing drawing = PlanTextOut(limit + 1, 0, 0, line, KeepCell);
    LineExtent extent{0, Reach(drawing)};
    if (drawing.steps_) {
        for (const LinePiece& piece : drawing.steps_->pieces) extent.Advance = std::max(extent.Advance, piece.cell.Right);
    }
    return extent;
}

void TextRenderer::TextOut(Bitmap& bitmap, int x, int y, const std::string& line, std::uint32_t fillColour) {
    // Passing the full bitmap as the clip takes Draw's short path, where no glyph boxes are worked
    // out.
    Draw(bitmap, PlanTextOut(bitmap.GetWidth(), x, y, line, fillColour), Rect{0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
}

}  // namespace quillon

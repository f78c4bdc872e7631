/*
 * Holds one font name, style and pixel size as a list of faces that are fetched from SharedFaces
 * only when first needed. The constructor matches the list, makes room for its faces and then
 * measures, which loads the first face alone.
 */
#include "platform/text/SizedFont.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>

namespace quillon {

namespace {

int CeilDiv(std::int64_t numerator, std::int64_t denominator) {
    return static_cast<int>((numerator + denominator - 1) / denominator);
}

}  // namespace

SizedFont::SizedFont(SharedFaces& shared, FontMatcher& matcher, SizedFontKey key)
    : shared_(shared), matcher_(matcher), key_(std::move(key)) {
    const auto& [family, bold, italic, pixelSize] = key_;
    faces_.emplace(matcher_.Match(family, bold, italic));
    loaded_.resize(faces_->Count());
    Measure();
}

LoadedFace& SizedFont::Face(std::size_t i) {
    // Indexes from ColourFaceBase up mean colour faces, so one number can name a face of either
    // list.
    if (i >= ColourFaceBase) return ColourFace(i - ColourFaceBase);
    if (!loaded_[i]) loaded_[i] = &shared_.Outline((*faces_)[i], PixelSize());
    return *loaded_[i];
}

LoadedFace& SizedFont::ColourFace(std::size_t j) {
    if (colourLoaded_.size() <= j) colourLoaded_.resize(j + 1);
    if (!colourLoaded_[j]) colourLoaded_[j] = &shared_.Colour(matcher_.ColourFaces()[j], PixelSize());
    return *colourLoaded_[j];
}

// A face list remembered from an earlier run names the face alone; the fallbacks are looked up
// the first time a character needs one.
const FaceList& SizedFont::Fallbacks() {
    if (!faces_->Complete()) {
        const auto& [family, bold, italic, pixelSize] = key_;
        FaceList all = matcher_.MatchAll(family, bold, italic);
        // The first face is kept only if the full list starts with the same file; the other slots
        // start empty because their indexes may now mean other files.
        LoadedFace* first = (all[0] == (*faces_)[0]) ? loaded_[0] : nullptr;
        faces_.emplace(std::move(all));
        loaded_.clear();
        loaded_.resize(faces_->Count());
        loaded_[0] = first;
    }
    return *faces_;
}

void SizedFont::Measure() {
    FT_Face face = Face(0).face.get();
    const int pixelSize = PixelSize();
    const std::int64_t em = face->units_per_EM;
    std::int64_t ascender = face->ascender;
    // FreeType's descender is negative below the baseline, while usWinDescent counts downwards as
    // positive.
    std::int64_t descender = -face->descender;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
    }
    // Rounded up so that no part row is lost: 1901 units of 2048 at 13 pixels is 12.07, giving 13.
    ascent_ = std::max(0, CeilDiv(ascender * pixelSize, em));
    descent_ = std::max(0, CeilDiv(descender * pixelSize, em));
    // FreeType gives the underline's centre line and thickness in font units.
    underlineThickness_ = std::max(1, static_cast<int>((face->underline_thickness * pixelSize + em / 2) / em));
    const auto centre = static_cast<int>((-face->underline_position * pixelSize + em / 2) / em);
    // Turns the centre line into a top edge: a centre 3 pixels below the baseline with thickness 2
    // gives 2.
    underlineOffset_ = centre - underlineThickness_ / 2;
}

}  // namespace quillon

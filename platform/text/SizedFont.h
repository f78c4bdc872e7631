#pragma once
// The faces of one font (family, style, size): the face itself, its fallbacks and the installed
// colour faces, each loaded the first time a character needs it, with the font's metrics.

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/text/FontMatcher.h"
#include "platform/text/LoadedFace.h"
#include "platform/text/SharedFaces.h"

namespace quillon {

using SizedFontKey = std::tuple<std::string, bool, bool, int>;  // family, bold, italic, pixel size

// Face numbers from here on stand for the installed colour faces, in FontMatcher's order.
inline constexpr std::size_t ColourFaceBase = std::size_t{1} << 20;

class SizedFont {
public:
    // Matches the family and style with the matcher and measures the face, taking it from the
    // shared faces; fails as LoadOutlineFace does. Both must outlive the font.
    SizedFont(SharedFaces& shared, FontMatcher& matcher, SizedFontKey key);

    // Face i of the list (0 the face itself), or colour face i - ColourFaceBase.
    LoadedFace& Face(std::size_t i);
    // The face and its fallbacks, all of them (looked up the first time they are needed).
    const FaceList& Fallbacks();
    // The installed colour faces, in the matcher's order.
    const FaceList& ColourFaces() const { return matcher_.ColourFaces(); }

    int PixelSize() const { return std::get<3>(key_); }
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int UnderlineOffset() const { return underlineOffset_; }  // from the baseline down to its top
    int UnderlineThickness() const { return underlineThickness_; }

    // What the face choice has found out so far, kept with the font.
    std::unordered_map<char32_t, std::size_t> fallbackFor;
    std::unordered_map<char32_t, std::optional<std::size_t>> colourFaceFor;
    std::set<char32_t> missing;  // visible characters no face has, drawn as boxes

private:
    LoadedFace& ColourFace(std::size_t j);
    void Measure();

    SharedFaces& shared_;
    FontMatcher& matcher_;
    SizedFontKey key_;
    std::optional<FaceList> faces_;
    std::vector<LoadedFace*> loaded_;  // parallel to faces_, loaded on first use; the shared faces'
    std::vector<LoadedFace*> colourLoaded_;
    int ascent_ = 0;
    int descent_ = 0;
    int underlineOffset_ = 0;
    int underlineThickness_ = 1;
};

}  // namespace quillon

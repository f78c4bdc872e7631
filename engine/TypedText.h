#pragma once
// The pictures of a typed text (anim='type'): the text written out one character at a time, each
// picture after the first only the rectangle that changes. The lines are laid out once and each
// character is drawn with what it overlaps, so that a picture costs what its character adds,
// whatever the length of the text.

#include <cstdint>
#include <vector>

#include "engine/JobState.h"
#include "gif/AnimationBuilder.h"
#include "platform/image/Bitmap.h"

namespace quillon {

// The pictures of the job's text from one character shown to all of them, the last held for
// hold, the others for delay: each as DrawTextLines with that many characters and ApplyEffects
// with the background picture (for the whole image, null for none) would make it, with the
// transparent switch and colour given.
std::vector<AnimationPicture> TypedPictures(JobState& job, const Bitmap* background, bool transparent, std::uint32_t transparentColour,
                                            std::uint16_t delay, std::uint16_t hold);

}  // namespace quillon

/*
 * Passes a picture's change and progress reports to whichever handlers are set; with none set, a
 * report is dropped.
 */
#include "platform/image/Graphic.h"

namespace quillon {

void Graphic::Changed() {
    if (OnChange) OnChange(this);
}

void Graphic::Progress(const Object* sender, ProgressStage stage, int percent, bool redraw, const Rect& rect,
                       const std::string& message) const {
    if (OnProgress) OnProgress(sender, stage, percent, redraw, rect, message);
}

}  // namespace quillon

#pragma once
// The style's standard icons are made from pictures the style loads and scales, which costs a
// window's start-up a noticeable share of its time to the first paint. A button gets its icon
// once it has been painted for the first time: the main window's right after its first picture,
// a hidden window's when it is first shown.

#include <QAbstractButton>
#include <QStyle>

namespace quillon {

void SetIconAfterFirstPaint(QAbstractButton* button, QStyle::StandardPixmap icon);

}  // namespace quillon

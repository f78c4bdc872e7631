#pragma once
// Where windows go on the screen. Sizes are outer sizes: frame and caption included.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace quillon {

// The top-left corner that centres a window of this size, each division truncating toward zero.
QPoint CentredPosition(QSize window, QSize screen);

struct GifFormFit {
    QSize Window;
    bool Moved = false;  // the size was capped to the screen, so the window must be centred again
};

// The preview window's outer size for a picture: 26 wider and 100 higher than the picture, at
// least 220 wide, and at most the screen less 100 in each direction.
GifFormFit FitGifForm(QSize picture, QSize screen);

// Where a window of this size goes beside another's frame on the screen: to its right, else to
// its left, with their tops level (kept on the screen); centred when neither side has the room.
QPoint BesidePosition(QRect other, QSize window, QRect screen);
// Moves the window beside other, as BesidePosition says.
void PlaceBeside(QWidget* window, const QWidget* other);

// Moves the window so that its outer frame is centred on its screen.
void CentreOnScreen(QWidget* window);
// Centres the window on the screen the first time it is shown (a dialog would otherwise be put
// over its parent); later showings keep the place it was left at.
void CentreOnScreenWhenFirstShown(QWidget* window);
// Gives the window this outer size (a fixed size: the frame is not resizable).
void SetOuterSize(QWidget* window, QSize outer);
// The size of the screen the window is on.
QSize ScreenSizeOf(const QWidget* window);

}  // namespace quillon

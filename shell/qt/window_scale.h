// The size the main window opens with, and the conversion between the window's own (logical)
// coordinates and the device pixels that the laboratories draw in.
//
// At a device pixel ratio above 1 (a scaled screen) the back buffer has the client area's
// size in device pixels, so that texts and lines are drawn at the screen's own resolution,
// and the laboratories, which scale from the client size, see that size.
#pragma once

#include <QRect>
#include <QSize>

class QScreen;

namespace lab {

// Room that the title bar and the menu bar take above the client area. The window manager's
// frame is not known before the window is shown, so a typical one is reserved.
constexpr int WINDOW_CHROME_HEIGHT = 64;

// The designed client size when it fits into `available` with the window's chrome, else the
// largest size of the same shape that does (never smaller than 1 x 1). All sizes logical.
QSize fitClientSize(QSize designed, QSize available);

// fitClientSize() for the available area of `screen` (the primary screen if none).
QSize defaultClientSize(QSize designed, const QScreen* screen);

// The rest works in a window's coordinates, whose origin is a whole pixel in both.

// Device pixels of a logical coordinate or length at `ratio`, as Qt rounds them.
int toDevice(int logical, double ratio);

// The logical rectangle whose edges lie nearest to those of a rectangle of device pixels:
// where a control that a laboratory places at device pixels goes in the window.
QRect toLogical(const QRect& device, double ratio);

// The logical rectangle that covers every device pixel of `device`, also once Qt has rounded
// it back to device pixels: what to repaint when those pixels changed.
QRect logicalCover(const QRect& device, double ratio);

// The device pixels that a logical rectangle covers in part or whole: what to paint.
QRect deviceCover(const QRect& logical, double ratio);

} // namespace lab

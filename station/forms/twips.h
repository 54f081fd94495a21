#pragma once
// Form designs and layout rules are in twips; the screen works in pixels.
// Twips per pixel come from the screen's logical dots per inch (15 at 96 dpi).
#include <QRect>

namespace twips {
int perPixelX();
int perPixelY();
// Twips to pixels, rounded to the nearest pixel.
int toPixelsX(int twips);
int toPixelsY(int twips);
int fromPixelsX(int pixels);
int fromPixelsY(int pixels);
// A design rectangle in twips as a pixel rectangle.
QRect rect(int left, int top, int width, int height);
}  // namespace twips

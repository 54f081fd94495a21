/*
 * Converts between twips and pixels through a twips-per-pixel factor that is read from the primary
 * screen on every call.
 */
#include "station/forms/twips.h"
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace twips {
namespace {
int factor(bool horizontal)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    // The factor is 1440 twips per inch over the dpi, rounded: 15 at 96 dpi, 10 at 144 dpi, and 15
    // when the dpi is not positive.
    return dpi > 0 ? int(std::lround(1440.0 / dpi)) : 15;
}
// Rounds to the nearest pixel: 100 twips at 15 per pixel give 7.
int divide(int twips, int per) { return int(std::lround(double(twips) / per)); }
}  // namespace

int perPixelX() { return factor(true); }
int perPixelY() { return factor(false); }
int toPixelsX(int t) { return divide(t, perPixelX()); }
int toPixelsY(int t) { return divide(t, perPixelY()); }
int fromPixelsX(int p) { return p * perPixelX(); }
int fromPixelsY(int p) { return p * perPixelY(); }
QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
}
}  // namespace twips

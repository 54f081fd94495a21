#pragma once
// The forms' pictures, drawn as SVG in the resources and rendered at the
// exact pixel size of their design.
#include <QPixmap>
#include <QSize>
#include <QString>

namespace pictures {
// Renders the resource (":/images/station/alert.svg") at `size` pixels; an
// empty pixmap of that size when the picture is missing.
QPixmap render(const QString& resource, QSize size);
// Paints the picture at `size` pixels from the top-left corner of the
// painter's device, for a picture whose rows repeat every `period` pixels
// from the top: only one period of it is rendered and kept, and drawn
// again and again (a background of 2000 x 2000 pixels would keep 16 MB).
// The rows of the striped background (rack_stripes.svg) repeat every 5 pixels.
inline constexpr int StripesPeriod = 5;
void paintRepeatingRows(class QPainter& painter, const QString& resource, QSize size, int period);
// Centres `window` on the primary screen (or on `owner` when it is shown).
void centre(class QWidget* window, const class QWidget* owner = nullptr);
}  // namespace pictures

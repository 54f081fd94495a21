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
// Centres `window` on the primary screen (or on `owner` when it is shown).
void centre(class QWidget* window, const class QWidget* owner = nullptr);
}  // namespace pictures

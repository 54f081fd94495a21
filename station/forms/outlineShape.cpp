/*
 * Draws a rectangular outline, optionally filled, that ignores the mouse so clicks reach the
 * widgets beneath. placeAt widens the widget by half the border so the border centres on the given
 * rectangle.
 */
#include "station/forms/outlineShape.h"
#include "station/forms/formatLabel.h"
#include <QPainter>

OutlineShape::OutlineShape(QWidget* parent, const QString& name, int borderWidthPx)
    : QWidget(parent), BorderWidth(borderWidthPx)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OutlineShape::placeAt(const QRect& outline)
{
    // A wide border lies on the outline, half inside and half outside it.
    const int out = BorderWidth / 2;
    setGeometry(outline.adjusted(-out, -out, out, out));
}

void OutlineShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int out = BorderWidth / 2;
    // For BorderWidth 4, out is 2: a 100-pixel-wide outline gives a 104-pixel widget, the fill
    // covers the middle 100, and each 4-pixel strip straddles the outline's edge by 2.
    const QRect outline = rect().adjusted(out, out, -out, -out);
    if (Opaque)
        painter.fillRect(outline, commonModule::toQColor(BackColor));
    if (BorderWidth > 0) {
        const int w = BorderWidth;
        const QColor border = commonModule::toQColor(BorderColor);
        painter.fillRect(0, 0, width(), w, border);
        painter.fillRect(0, height() - w, width(), w, border);
        painter.fillRect(0, 0, w, height(), border);
        painter.fillRect(width() - w, 0, w, height(), border);
    }
}

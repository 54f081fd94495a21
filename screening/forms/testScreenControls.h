#pragma once
// What the test screen's parts share: image controls that remember the
// resource of their picture, Tags, and the places of the controls in twips
// (the unit the layout rules are written in), put on the screen in pixels.
#include "racks/rackDrawing.h"
#include <QHash>
#include <QSize>
#include <QString>

class ClickLabel;
class QWidget;

namespace testScreenControls {

// An image control of `size` pixels; it shows the picture it is given,
// stretched to that size.
ClickLabel* image(QWidget* parent, const QString& name, QSize size);
// The picture resource of the test screen's area (":/images/screening/<file>").
QString resource(const QString& file);
// Gives the image the picture; an empty resource clears it.
void setPicture(ClickLabel* image, const QString& resource);
QString picture(const QWidget* image);
QString tag(const QWidget* control);
void setTag(QWidget* control, const QString& tag);

// Places of controls in twips, relative to their parent; apply() moves every
// control there (rounded to whole pixels).
class TwipsPlaces {
public:
    using Rect = rackDrawing::TwipsRect;
    void design(QWidget* control, double left, double top, double width, double height);
    Rect& of(const QWidget* control);
    Rect at(const QWidget* control) const;
    void apply() const;
    // Moves one control to its place.
    void apply(const QWidget* control) const;

private:
    QHash<const QWidget*, Rect> places_;
};

}  // namespace testScreenControls

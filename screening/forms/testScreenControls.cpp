/*
 * Helpers the test screen's parts share: image labels that keep their picture's resource and
 * drawing size in dynamic properties, Tags kept the same way, and a table of twips places. Places
 * are read and edited in twips through of and at, and they reach the widgets only through apply.
 */
#include "screening/forms/testScreenControls.h"
#include "station/forms/clickLabel.h"
#include "station/forms/pictures.h"
#include "station/forms/twips.h"
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace testScreenControls {

ClickLabel* image(QWidget* parent, const QString& name, QSize size)
{
    auto* label = new ClickLabel(parent, name);
    // setPicture renders at this remembered size, not at the label's current size.
    label->setProperty("PictureSize", size);
    label->resize(size);
    label->setScaledContents(true);
    return label;
}

QString resource(const QString& file) { return QStringLiteral(":/images/screening/") + file; }

void setPicture(ClickLabel* image, const QString& resource)
{
    image->setProperty("Picture", resource);
    if (resource.isEmpty()) {
        image->clear();
        return;
    }
    QSize size = image->property("PictureSize").toSize();
    if (!size.isValid())
        size = image->size();
    image->setPixmap(pictures::render(resource, size));
}

QString picture(const QWidget* image) { return image->property("Picture").toString(); }

QString tag(const QWidget* control) { return control->property("Tag").toString(); }

void setTag(QWidget* control, const QString& tag) { control->setProperty("Tag", tag); }

void TwipsPlaces::design(QWidget* control, double left, double top, double width, double height)
{
    places_.insert(control, Rect{left, top, width, height});
}

// QHash's operator[] adds a default Rect for a control with no place and returns that.
TwipsPlaces::Rect& TwipsPlaces::of(const QWidget* control) { return places_[control]; }

// A control with no place gives a default Rect and nothing is added.
TwipsPlaces::Rect TwipsPlaces::at(const QWidget* control) const { return places_.value(control); }

namespace {
void place(const QWidget* control, const TwipsPlaces::Rect& r)
{
    const double px = twips::perPixelX(), py = twips::perPixelY();
    // Each edge is rounded on its own and the size is taken as the difference, so neighbours meet
    // without gaps; at 15 twips a pixel, a 480 by 390 place at 90, 180 becomes 32 by 26 pixels at
    // 6, 12.
    const int left = int(std::lround(r.left / px)), top = int(std::lround(r.top / py));
    const int right = int(std::lround(r.right() / px)), bottom = int(std::lround(r.bottom() / py));
    const_cast<QWidget*>(control)->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}
}  // namespace

void TwipsPlaces::apply() const
{
    for (auto it = places_.cbegin(); it != places_.cend(); ++it)
        place(it.key(), it.value());
}

void TwipsPlaces::apply(const QWidget* control) const
{
    const auto it = places_.constFind(control);
    // A control with no place is left where it is.
    if (it != places_.cend())
        place(it.key(), it.value());
}

}  // namespace testScreenControls

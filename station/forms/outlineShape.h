#pragma once
// The forms' shape control: a rectangle with a border of its own width and
// colour and a back colour that fills it only while the back is opaque (the
// rack panel and its cells, the header bar's panel).
#include "station/commonModule.h"
#include <QRect>
#include <QString>
#include <QWidget>

class OutlineShape : public QWidget {
    Q_OBJECT
public:
    OutlineShape(QWidget* parent, const QString& name, int borderWidthPx);
    RgbColor BackColor;
    RgbColor BorderColor;
    int BorderWidth;        // pixels
    bool Opaque = false;    // the back colour fills the shape
    QString Tag;
    void changed() { update(); }
    // Places the shape's outline (pixels); a wide border straddles it.
    void placeAt(const QRect& outline);

protected:
    void paintEvent(QPaintEvent* event) override;
};

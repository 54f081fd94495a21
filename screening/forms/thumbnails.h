#pragma once
// The two thumbnails of the current sample's pictures, the colour view and
// the bottom view, read from the picture folder and stretched to 240 x 180
// pixels; a sample that needs pictures and has none opens the picture dialog
// first, and a click on a thumbnail takes the pictures again.
#include "screening/forms/testScreenControls.h"
#include <QString>

class ClickLabel;
class Form_Test;
class QWidget;

// The picture dialog as the test screen uses it; the camera side installs
// the real one.
class PictureTaker {
public:
    virtual ~PictureTaker() = default;
    // Shows the dialog modally, owned by `owner`; returns its outcome,
    // "CANCEL" when the technician cancelled.
    virtual QString showModal(QWidget* owner) = 0;
    // Sets the outcome back to empty.
    virtual void clearAction() = 0;
};

namespace pictureTaker {
// The installed dialog; null until one is installed.
PictureTaker* current();
// Installs `taker` (not owned); nullptr removes it.
void install(PictureTaker* taker);
}  // namespace pictureTaker

class Thumbnails {
public:
    Thumbnails(Form_Test& form, testScreenControls::TwipsPlaces& places);

    ClickLabel* img_color = nullptr;
    ClickLabel* img_bottom = nullptr;

    // "COLOR" or "BOTTOM" (exactly) with a lab number: the view's picture
    // file; any other word gives an empty string.
    static QString get_picture_fileName(const QString& sType, const QString& sLabNumber);

    void hide();
    void Load_Pictures();
    void Retake_Pictures();

private:
    // Both thumbnails take their files (a missing or unreadable one stays
    // empty) and show.
    void showFiles();

    Form_Test& form_;
};

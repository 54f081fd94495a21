#pragma once
// The picture dialog on the test screen: loaded hidden with the test screen
// (at the visual station it prepares the cameras then), and shown when the
// thumbnails ask for pictures.  The converter writes the pictures on its
// own: those not there yet when the dialog closes leave their thumbnails
// empty until the sample is shown again or a thumbnail is clicked.
#include <QString>

namespace testScreenPictures {

// Loads the picture dialog and makes it the test screen's picture taker,
// unless one is installed already.
void Load_Picture_Dialog();
// The picture file of a view ("COLOR" or "BOTTOM") of a lab number; empty
// unless the lab number is eight digits, so no other text becomes a path.
QString pictureFile(const QString& view, const QString& labNumber);

}  // namespace testScreenPictures

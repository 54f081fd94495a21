#pragma once
// The test screen's picture side: the thumbnails of the current sample's two
// pictures, the picture dialog opened when the bottom picture is missing or
// a thumbnail is clicked, and the marking of the pictures as done on both
// screens.  The test screen's own operations hand their work to these.
#include <QString>

class QLabel;
class QWidget;

namespace testPictures {

// The picture file of a view ("COLOR" or "BOTTOM", written so) of a lab
// number; empty for any other view, and for a lab number that is not eight
// digits, so that no other text ever becomes part of a path.
QString get_picture_fileName(const QString& sType, const QString& sLabNumber);

// Loads both thumbnails of the current position (`owner` owns the picture
// dialog while it is shown).  A missing bottom picture of a sample that
// needs pictures opens the picture dialog first; when it is cancelled the
// rack screen gives the position up and no position stays current.
void Load_Pictures(QWidget* owner, QLabel* img_color, QLabel* img_bottom);
// Shows the picture dialog for the current position and, unless it was
// cancelled, loads both thumbnails again.
void Retake_Pictures(QWidget* owner, QLabel* img_color, QLabel* img_bottom);
// Marks the current position's pictures done: the rack screen's picture
// icon and the test screen's picture mark show the done picture, and the
// record's status_Image becomes 0.
void Mark_Pictures_Done();
// The take-picture label's agreement: always given.
bool Confirm_Capture();

}  // namespace testPictures

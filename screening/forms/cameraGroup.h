#pragma once
// The camera group of the test screen: the camera panel's two option
// pictures ("swap view", "take picture") and the labels over them.  It lies
// in the frame Frame2, which stays hidden: the pictures are taken through the
// picture dialog, but the group still follows the panel's states.
#include "screening/forms/testScreenControls.h"
#include <QString>
#include <array>

class ClickLabel;
class Form_Test;
class QFrame;

class CameraGroup {
public:
    CameraGroup(Form_Test& form, QFrame* frame2, testScreenControls::TwipsPlaces& places);

    // Item 0 swap view, item 1 take picture.
    std::array<ClickLabel*, 2> img_picOpt{};
    ClickLabel* lbl_Capture = nullptr;
    ClickLabel* lbl_SwapView = nullptr;

    // Item 0 disabled, 1 selectable, 2 selected.
    static QString takePicture(int item);
    static QString swapPicture(int item);
    void setState(int item);
};

#pragma once
// Where the test screen's controls stand and which of them show: the
// arrangement of the test screen, the rack screen and the header bar on the
// screen (once, while the rack screen starts), the panel's layout by station
// kind, and the rack screen's save and exit controls lined up with it.
// Places are kept in twips, the unit the layout rules are written in.
#include "screening/forms/testScreenControls.h"

class Form_Test;

class TestScreenLayout {
public:
    explicit TestScreenLayout(Form_Test& form) : form_(form) {}

    testScreenControls::TwipsPlaces& places() { return places_; }
    const testScreenControls::TwipsPlaces& places() const { return places_; }

    void Resize_Interface();
    // Lays the panel out for `position` (0-based, -1 for none): its
    // component and its picture requirement decide what shows.
    void Layout_Panel(int position);
    void Align_With_Rack();

private:
    Form_Test& form_;
    testScreenControls::TwipsPlaces places_;
};

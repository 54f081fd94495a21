#pragma once
// Where the test screen's controls stand and which of them show: the
// arrangement of the test screen, the rack screen and the header bar on the
// screen (once, while the rack screen starts), the panel's layout by station
// kind, and the rack screen's save and exit controls lined up with it.
// Places are kept in twips, the unit the layout rules are written in.
#include "screening/forms/testControls.h"

class Form_Test;

class TestLayout {
public:
    explicit TestLayout(Form_Test& form) : form_(form) {}

    testControls::TwipsPlaces& places() { return places_; }
    const testControls::TwipsPlaces& places() const { return places_; }

    void Resize_Interface();
    // Lays the panel out for `position` (0-based, -1 for none): its
    // component and its picture requirement decide what shows.
    void Layout_Panel(int position);
    void Align_With_Rack();

private:
    Form_Test& form_;
    testControls::TwipsPlaces places_;
};

#pragma once
// The three status marks of the test screen, one for the screening group,
// one for the water group, one for the pictures.  A mark's state, "ready" or
// "done", is the Tag of its click label; the rack screen shows the same
// marks on every position and follows each switch made here.
#include "screening/forms/testScreenControls.h"
#include <QString>
#include <array>

class ClickLabel;
class Form_Test;
class QWidget;

class StatusMarks {
public:
    // Marks 0 and 1 stand on the form, mark 2 and its label in `pictureFrame`.
    StatusMarks(Form_Test& form, QWidget* pictureFrame, testScreenControls::TwipsPlaces& places);

    std::array<ClickLabel*, 3> img_status{};
    std::array<ClickLabel*, 3> lbl_Status{};

    // The picture of mark `Index` for a state: "done" the grey item 0,
    // anything else the green item 1.
    static QString markPicture(int Index, const QString& state);

    // Switches mark `Index` between "ready" and "done" on both screens; no
    // current position, or an index outside 0 to 2, changes nothing.
    void img_status_update(qint16 Index);
    // The marks' share of a panel state.
    void setPanelState(const QString& sState);
    // The marks take the pictures of the rack screen's icons of `position`.
    void copyFromRack(int position);
    // Both picture marks show done; the record's picture status is complete.
    void markPicturesDone();

private:
    Form_Test& form_;
};

#pragma once
// The arithmetic of the rack screen, kept apart from the widgets so that it
// can be checked on its own: the colour rule of a position cell, the caption
// font size, the cut of a long rack name, and the layout of the rack panel
// and its 20 cells in twips.
#include "station/commonModule.h"
#include <QString>
#include <QVariant>
#include <array>
#include <stdexcept>

namespace rackDrawing {

// Rounds to a whole number, halves to the even neighbour (12.5 -> 12,
// 13.5 -> 14), as the layout rules and the caption font size want it.
double roundHalfEven(double value);

// A run number that does not convert to a 16-bit integer.
class RunNumberError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The run number as a 16-bit integer: a number or numeric text, rounded
// halves to even; anything else (or out of range) throws RunNumberError.
qint16 runNumber(const QVariant& value);

// The colour of a cell by its shown status.  `bFill` asks for the back
// colour, otherwise the frame colour.  `doneUnchangedWhileOpen` is only read
// for a "DONE" frame: some position is open and this one still has the status
// it was loaded with.  Texts compare exactly, case counting.
RgbColor positionColor(bool bFill, const QString& sStatus, const QString& sPriority,
                       const QVariant& vRunNo, bool doneUnchangedWhileOpen);

// The caption font size for a cell `cellWidthTwips` wide: the width in
// pixels divided by 10, halves to even (115 px -> 12, 125 -> 12, 135 -> 14).
int captionFontSize(int cellWidthTwips, double twipsPerPixelX);

// The rack name as the screen shows it: names longer than 15 characters
// (blanks at either end not counted) keep their first 15 characters
// followed by "...".
QString shownRackName(const QString& name);

// A control's place and size in twips.
struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

inline constexpr int CellCount = 20;

// Every placed control of the rack screen, in twips.
struct RackLayout {
    TwipsRect rackPanel;                     // shp_rackPanel
    TwipsRect holder;                        // shp_holder(0)
    int holderBorderPx = 2;
    int sampleBorderPx = 10;
    std::array<TwipsRect, CellCount> sample;  // shp_sample
    std::array<TwipsRect, CellCount> label;   // lbl_sample
    std::array<TwipsRect, CellCount> info;    // lbl_Info
    std::array<TwipsRect, CellCount> result;  // lbl_Result
    std::array<TwipsRect, CellCount> iconScreen, iconWater, iconPicture;
    std::array<TwipsRect, 3> nav;            // bttn_Nav
    TwipsRect priority;                      // img_Priority
    TwipsRect retest, rush, urgent, critical;
    TwipsRect save, exit, exitLabel;         // img_save, img_Exit, lbl_exit
    TwipsRect rackDesc, rackDate, rackStatus;
    TwipsRect ptr;                           // img_ptr
    TwipsRect activeWoShape, activeWoLabel;  // shp_ActiveWO, lbl_ActiveWo

    // Where the form's design puts every control.
    static RackLayout design(double twipsPerPixelX, double twipsPerPixelY);
};

// One layout pass of the rack panel and its cells (the screen's Resize_Rack):
// `cellW` and `cellH` are the cell size in twips, `iOffsetX` is added to the
// left edge of every cell, `iOffsetY` is the top edge of the rack panel.
// Returns where the test screen starts (Test_Panel_Left), in twips.
int resizeRack(RackLayout& layout, int iOffsetX, int iOffsetY, int cellW, int cellH,
               double twipsPerPixelX, double twipsPerPixelY);

}  // namespace rackDrawing

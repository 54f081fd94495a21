// The test screen's layout: the places of the panel's controls after the
// start at each station, which of them show, and the three forms fitted on
// the screen.
#include "station/forms/Form_Header.h"
#include "station/forms/formatLabel.h"
#include "station/forms/twips.h"
#include "testScreenFixture.h"
#include <QGuiApplication>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>

using namespace commonModule;

namespace {

// One expected place: the station to start, a lambda that reaches the control through the started
// form, and the control's left and top in twips as the panel layout records them.
struct PlaceCase {
    const char* name;
    const char* station;
    std::function<QWidget*(Form_Test&)> control;
    double left, top;
};

// Lets gtest print a failing case as its station and name instead of the raw bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.station << ' ' << c.name; }

// Shortcuts into the rating panel's arrays; indexes 0 to 7 are the screening rows and 8 and 9 the
// water rows, as PanelShown checks further down.
QWidget* row(Form_Test& t, int i) { return t.rating().img_opt[i]; }
QWidget* value(Form_Test& t, int i) { return t.rating().lbl_Scrn_Value[i]; }

// The places after the start, in twips, at 15 twips per pixel.
const PlaceCase Places[] = {
    {"screening_panel", "VISUAL", [](Form_Test& t) { return t.img_win_opt[0]; }, 90, 1260},
    {"row_0", "VISUAL", [](Form_Test& t) { return row(t, 0); }, 180, 1730},
    {"row_4", "VISUAL", [](Form_Test& t) { return row(t, 4); }, 2235, 1730},
    {"row_3", "VISUAL", [](Form_Test& t) { return row(t, 3); }, 180, 4700},
    {"row_7", "VISUAL", [](Form_Test& t) { return row(t, 7); }, 2235, 4700},
    {"value_0", "VISUAL", [](Form_Test& t) { return value(t, 0); }, 180, 2315},
    {"value_4", "VISUAL", [](Form_Test& t) { return value(t, 4); }, 2235, 2315},
    {"screening_mark", "VISUAL", [](Form_Test& t) { return t.marks().img_status[0]; }, 3720, 1335},
    {"screening_mark_label", "VISUAL", [](Form_Test& t) { return t.marks().lbl_Status[0]; }, 3600, 1140},
    {"all_normal_visual", "VISUAL", [](Form_Test& t) { return t.rating().img_setNormal[0]; }, 90, 180},
    {"camera_panel", "VISUAL", [](Form_Test& t) { return t.img_win_opt[2]; }, 90, 5820},
    {"swap_view", "VISUAL", [](Form_Test& t) { return t.camera().img_picOpt[0]; }, 165, 6120},
    {"take_picture_label", "VISUAL", [](Form_Test& t) { return t.camera().lbl_Capture; }, 2205, 6120},
    {"picture_mark", "VISUAL", [](Form_Test& t) { return t.marks().img_status[2]; }, 3720, 5715},
    {"picture_mark_label", "VISUAL", [](Form_Test& t) { return t.marks().lbl_Status[2]; }, 3600, 5520},
    {"water_panel", "SPAT", [](Form_Test& t) { return t.img_win_opt[1]; }, 90, 1260},
    {"row_8", "SPAT", [](Form_Test& t) { return row(t, 8); }, 180, 1740},
    {"row_9", "SPAT", [](Form_Test& t) { return row(t, 9); }, 2235, 1740},
    {"value_8", "SPAT", [](Form_Test& t) { return value(t, 8); }, 180, 2310},
    {"value_9", "SPAT", [](Form_Test& t) { return value(t, 9); }, 2235, 2310},
    {"water_mark", "SPAT", [](Form_Test& t) { return t.marks().img_status[1]; }, 3720, 1335},
    {"water_mark_label", "SPAT", [](Form_Test& t) { return t.marks().lbl_Status[1]; }, 3600, 1140},
    {"all_normal_water", "SPAT", [](Form_Test& t) { return t.rating().img_setNormal[1]; }, 90, 180},
    {"add_visual", "SPAT", [](Form_Test& t) { return t.cmd_AddVisual; }, 90, 2893.5},
    {"all_normal_visual", "SCREENING", [](Form_Test& t) { return t.rating().img_setNormal[0]; }, 165, 180},
    {"all_normal_water", "SCREENING", [](Form_Test& t) { return t.rating().img_setNormal[1]; }, 2205, 180},
    {"water_panel", "SCREENING", [](Form_Test& t) { return t.img_win_opt[1]; }, 90, 5820},
    {"row_8", "SCREENING", [](Form_Test& t) { return row(t, 8); }, 180, 6290},
};

// Parameterised by PlaceCase; TestScreenTest supplies addSample, start, open and shows, and the
// globals the tests read.
class PanelPlaces : public TestScreenTest, public ::testing::WithParamInterface<PlaceCase> {};

}  // namespace

TEST_P(PanelPlaces, StandWhereTheStationPutsThem)
{
    // The expected pixels below are the twips divided by 15, so on a screen with another ratio the
    // case stops here instead of failing on every coordinate.
    ASSERT_EQ(twips::perPixelX(), 15);
    const PlaceCase& c = GetParam();
    // One sample of the case's station is added before start, so the layout runs with a filled
    // rack.
    addSample(1, c.station);
    Form_Test& test = start(c.station);
    QWidget* control = c.control(test);
    // The layout's own record is compared exactly in twips, so fractions such as add_visual's
    // 2893.5 are checked before any rounding.
    const auto place = test.panelLayout().places().at(control);
    EXPECT_DOUBLE_EQ(place.left, c.left);
    EXPECT_DOUBLE_EQ(place.top, c.top);
    // On the screen, in whole pixels.
    EXPECT_EQ(control->x(), qRound(c.left / 15));
    EXPECT_EQ(control->y(), qRound(c.top / 15));
}

INSTANTIATE_TEST_SUITE_P(Start, PanelPlaces, ::testing::ValuesIn(Places),
                         [](const auto& info) {
                             // Names are station_name, e.g. VISUAL_row_0, because the same name
                             // (all_normal_visual, water_panel, row_8) appears under two stations
                             // and gtest needs each instance name to be unique.
                             return std::string(info.param.station) + "_" + info.param.name;
                         });

namespace {

// What shows once a position is open.
struct ShownCase {
    const char* name;
    const char* station;
    bool pictureRequired;
    // Each flag says whether one group shows: the eight screening rows with their values, the two
    // water rows with theirs, the screening and water panels each with its mark, the two
    // all-normal buttons and the add-visual command.
    bool screeningRows, waterRows, screeningPanel, waterPanel, allNormalVisual, allNormalWater, addVisual;
};

// The names in Shown are unique on their own, so the station is left out of the printout.
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

// Only the water station whose sample needs no pictures shows the add-visual command; the
// screening station shows both row groups and both panels.
const ShownCase Shown[] = {
    {"visual", "VISUAL", false, true, false, true, false, true, false, false},
    {"visual_with_pictures", "VISUAL", true, true, false, true, false, true, false, false},
    {"water_without_pictures", "SPAT", false, false, true, false, true, false, true, true},
    {"water_needing_pictures", "SPAT", true, false, true, false, true, false, true, false},
    {"screening", "SCREENING", false, true, true, true, true, true, true, false},
};

class PanelShown : public TestScreenTest, public ::testing::WithParamInterface<ShownCase> {};

}  // namespace

TEST_P(PanelShown, OnlyTheStationsPartsShowForAnOpenPosition)
{
    const ShownCase& c = GetParam();
    // The sample carries the case's picture requirement, so the same station is tried with and
    // without pictures.
    addSample(1, c.station, "HYD", c.pictureRequired);
    // Pre-sets the answer the fixture's dialog returns, in case opening a sample that needs
    // pictures asks.
    dialog.answer = "PICTURE";
    Form_Test& test = start(c.station);
    open(0);
    // Asserted rather than expected: if the position did not open, every visibility check below
    // would describe a closed rack.
    ASSERT_EQ(Curr_Pos, 0);
    RatingPanel& r = test.rating();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(shows(r.img_opt[i]), c.screeningRows) << "row " << i;
        EXPECT_EQ(shows(r.lbl_Scrn_Value[i]), c.screeningRows) << "value " << i;
    }
    for (int i = 8; i < 10; ++i) {
        EXPECT_EQ(shows(r.img_opt[i]), c.waterRows) << "row " << i;
        EXPECT_EQ(shows(r.lbl_Scrn_Value[i]), c.waterRows) << "value " << i;
    }
    EXPECT_EQ(shows(test.img_win_opt[0]), c.screeningPanel);
    EXPECT_EQ(shows(test.marks().img_status[0]), c.screeningPanel);
    EXPECT_EQ(shows(test.img_win_opt[1]), c.waterPanel);
    EXPECT_EQ(shows(test.marks().img_status[1]), c.waterPanel);
    EXPECT_EQ(shows(r.img_setNormal[0]), c.allNormalVisual);
    EXPECT_EQ(shows(r.img_setNormal[1]), c.allNormalWater);
    EXPECT_EQ(shows(test.cmd_AddVisual), c.addVisual);
    // The rating frame stays hidden in every case right after a position opens.
    EXPECT_FALSE(shows(r.frame_rating));
    // The camera group never reaches the screen.
    EXPECT_FALSE(test.camera().img_picOpt[1]->isVisibleTo(&test));
    EXPECT_FALSE(test.marks().img_status[2]->isVisibleTo(&test));
}

INSTANTIATE_TEST_SUITE_P(Stations, PanelShown, ::testing::ValuesIn(Shown),
                         [](const auto& info) { return std::string(info.param.name); });

// After Nav_End, Curr_Pos is -1 and every row, value, panel, the water mark with its label, and
// the water all-normal button are hidden, while cmd_AddVisual stays shown.
TEST_F(TestScreenTest, LeavingTheRackEmptiesThePanelButKeepsAddVisual)
{
    addSample(1, "SPAT");
    Form_Test& test = start("SPAT");
    open(0);
    ASSERT_TRUE(shows(test.cmd_AddVisual));
    test.Nav_End();
    EXPECT_EQ(Curr_Pos, -1);
    RatingPanel& r = test.rating();
    for (int i = 0; i < RatingPanel::Rows; ++i) {
        EXPECT_FALSE(shows(r.img_opt[i])) << "row " << i;
        EXPECT_FALSE(shows(r.lbl_Scrn_Value[i])) << "value " << i;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(shows(test.img_win_opt[i])) << "panel " << i;
    EXPECT_FALSE(shows(test.marks().img_status[1]));
    EXPECT_FALSE(shows(test.marks().lbl_Status[1]));
    EXPECT_FALSE(shows(r.img_setNormal[1]));
    EXPECT_FALSE(shows(r.frame_rating));
    EXPECT_TRUE(shows(test.cmd_AddVisual));
}

namespace {

// A layout that runs after a row's choice list has been open.
struct LaterLayoutCase {
    const char* name;
    // The step run after a row's choice list was opened, given the form so a case can call into
    // it.
    std::function<void(Form_Test&)> layout;
};

void PrintTo(const LaterLayoutCase& c, std::ostream* os) { *os << c.name; }

// Positions are opened as a click on their cell opens them.
const LaterLayoutCase LaterLayouts[] = {
    {"another_position_opened", [](Form_Test&) {
         // Cell 1 holds the second sample the test adds, so this opens a different position
         // through the rack's click handler.
         qint16 cell = 1;
         Form_Rack::instance().lbl_sample_Click(cell);
     }},
    {"the_same_position_opened_again", [](Form_Test&) {
         // Cell 0 is the position already open, so this opens it again.
         qint16 cell = 0;
         Form_Rack::instance().lbl_sample_Click(cell);
     }},
    {"the_rack_left", [](Form_Test& test) { test.Nav_End(); }},
};

class ChoiceLabelsAfterARowOpened : public TestScreenTest,
                                    public ::testing::WithParamInterface<LaterLayoutCase> {};

}  // namespace

TEST_P(ChoiceLabelsAfterARowOpened, StandOverTheirBoxesAtTheNextLayout)
{
    ASSERT_EQ(twips::perPixelX(), 15);
    addSample(1, "VISUAL");
    addSample(2, "VISUAL");
    Form_Test& test = start("VISUAL");
    open(0);
    test.img_opt_Click(3);   // the boxes move to 110 twips
    // Runs the case's later layout; the checks below must hold whichever of the three it is.
    GetParam().layout(test);
    RatingPanel& r = test.rating();
    const auto& places = test.panelLayout().places();
    // Every choice label must keep its box's left and width, both in the recorded twips and in the
    // widgets' pixels.
    for (int i = 0; i < RatingPanel::Choices; ++i) {
        EXPECT_DOUBLE_EQ(places.at(r.img_rating[i]).left, 110) << "box " << i;
        // 110 twips at 15 twips per pixel is 7.33 px, which rounds to 7.
        EXPECT_EQ(r.img_rating[i]->x(), 7) << "box " << i;
        EXPECT_DOUBLE_EQ(places.at(r.lbl_rating_desc[i]).left, 110) << "label " << i;
        EXPECT_DOUBLE_EQ(places.at(r.lbl_rating_desc[i]).width, places.at(r.img_rating[i]).width) << "label " << i;
        EXPECT_EQ(r.lbl_rating_desc[i]->x(), r.img_rating[i]->x()) << "label " << i;
        EXPECT_EQ(r.lbl_rating_desc[i]->width(), r.img_rating[i]->width()) << "label " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChoiceLabelsAfterARowOpened, ::testing::ValuesIn(LaterLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// The engine sample at position 0 hides the camera's second picture option and the camera panel
// while its rating row and all-normal button still show; opening the sample at position 1 brings
// both camera parts back.
TEST_F(TestScreenTest, AnEngineSampleTurnsOnlyTheHiddenCameraGroupOff)
{
    addSample(1, "VISUAL", "MENG");
    addSample(2, "VISUAL", "HYD");
    Form_Test& test = start("VISUAL");
    open(0);
    EXPECT_FALSE(shows(test.camera().img_picOpt[1]));
    EXPECT_FALSE(shows(test.img_win_opt[2]));
    EXPECT_TRUE(shows(test.rating().img_opt[0]));
    EXPECT_TRUE(shows(test.rating().img_setNormal[0]));
    open(1);
    EXPECT_TRUE(shows(test.camera().img_picOpt[1]));
    EXPECT_TRUE(shows(test.img_win_opt[2]));
    // Frame2 is still hidden after the second sample opens.
    EXPECT_TRUE(Form_Test::instance().Frame2->isHidden());
}

TEST_F(TestScreenTest, AnUnknownStationShowsNoPanelMarkOrRow)
{
    addSample(1, "VISUAL");
    // The lower-case station name does not match VISUAL, so the form starts with a station it does
    // not know.
    Form_Test& test = start("visual");
    test.bFull_Layout = false;
    // Reruns the panel layout with bFull_Layout cleared; afterwards none of the three panels,
    // their marks or the rows may show.
    test.Layout_Panel();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(shows(test.img_win_opt[i])) << "panel " << i;
        EXPECT_FALSE(shows(test.marks().img_status[i])) << "mark " << i;
    }
    for (int i = 0; i < RatingPanel::Rows; ++i)
        EXPECT_FALSE(shows(test.rating().img_opt[i])) << "row " << i;
}

TEST_F(TestScreenTest, TheScreensFitTheScreenBesideEachOther)
{
    addSample(1, "VISUAL");
    Form_Test& test = start("VISUAL");
    Form_Rack& rack = Form_Rack::instance();
    Form_Header& header = Form_Header::instance();
    // Expected edges are taken from the primary screen, so the test holds at any screen size.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    // Both working screens start under the header bar and end at the
    // screen's bottom.
    EXPECT_EQ(test.y(), header.y() + header.height());
    EXPECT_EQ(rack.y(), test.y());
    EXPECT_EQ(test.geometry().bottom(), screen.bottom());
    EXPECT_EQ(rack.geometry().bottom(), screen.bottom());
    // The test screen starts 10 px right of the rack panel, and is as wide
    // as the screen right of the rack screen's first left.
    const auto& l = rack.layout();
    // The rack panel's right edge is kept in twips and converted here, then the 10 px gap is
    // added.
    EXPECT_EQ(test.x(), rack.x() + twips::toPixelsX(int(l.rackPanel.right())) + 10);
    EXPECT_EQ(test.width(), screen.width() - twips::toPixelsX(Test_Panel_Left));
    // The save image: level with the all-normal buttons, flush with the rack
    // panel's right edge.  The exit label covers the exit image, 10 px under
    // the rack panel.
    EXPECT_EQ(rack.img_save->y() + rack.y(), test.rating().img_setNormal[1]->y() + test.y());
    EXPECT_DOUBLE_EQ(l.save.right(), l.rackPanel.right());
    EXPECT_EQ(rack.lbl_exit->geometry(), rack.img_Exit->geometry());
    // 150 twips is the 10 px gap at 15 twips per pixel.
    EXPECT_DOUBLE_EQ(l.exitLabel.top, l.rackPanel.bottom() + 150);
    EXPECT_TRUE(shows(rack.lbl_exit));
    // The save image shows once a position is open.
    EXPECT_FALSE(shows(rack.img_save));
    open(0);
    EXPECT_TRUE(shows(rack.img_save));
    // The header's panel keeps the same margin on both sides.
    EXPECT_EQ(header.shp_mainPanel->width(), screen.width() - 2 * header.shp_mainPanel->x());
}

// cmd_AddVisual follows the picture requirement of the sample now open: the one needing pictures
// hides it, the other shows it, and going back hides it again.
TEST_F(TestScreenTest, AddVisualFollowsTheSampleOpenedNotTheOneLeft)
{
    addSample(1, "SPAT", "HYD", true);
    addSample(2, "SPAT", "HYD", false);
    Form_Test& test = start("SPAT");
    open(0);
    EXPECT_FALSE(shows(test.cmd_AddVisual));
    open(1);
    EXPECT_EQ(Curr_Pos, 1);
    EXPECT_TRUE(shows(test.cmd_AddVisual));
    open(0);
    EXPECT_FALSE(shows(test.cmd_AddVisual));
}

TEST_F(TestScreenTest, StartTakesTheChosenStationLeavesDebugOffAndTheValuesEmpty)
{
    addSample(1, "SPAT");
    // Set before start so the check below shows that start turns it off.
    Debug_Mode = true;
    Form_Test& test = start("SPAT");
    EXPECT_EQ(Curr_Employee().Station, "SPAT");
    EXPECT_FALSE(Debug_Mode);
    EXPECT_FALSE(test.bClearing_Panel);
    EXPECT_FALSE(test.bFull_Layout);
    // The rack screen started inside the load and took the rack.
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-A");
    // Every value label starts empty in bold 10-point Eurostile and amber text.
    for (ClickLabel* value : test.rating().lbl_Scrn_Value) {
        EXPECT_TRUE(value->text().isEmpty());
        EXPECT_EQ(value->font().family(), "Eurostile");
        EXPECT_EQ(value->font().pointSize(), 10);
        EXPECT_TRUE(value->font().bold());
        EXPECT_EQ(value->palette().color(QPalette::WindowText), QColor(toQColor(Color_Amber)));
    }
    EXPECT_DOUBLE_EQ(test.vPicOpt_Offset, 300);
    EXPECT_DOUBLE_EQ(test.vStatus_Offset, -105);
    EXPECT_EQ(test.iCamera_Offset, 300);
}

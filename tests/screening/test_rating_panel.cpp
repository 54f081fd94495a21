// The rating panel of the test screen: the choice lists of each row, what a
// choice stores, the row pictures, the panel's states and the all-normal
// buttons.
#include "station/forms/formatLabel.h"
#include "station/guard.h"
#include "testScreenFixture.h"
#include <gtest/gtest.h>

using namespace commonModule;
using testScreenControls::picture;
using testScreenControls::tag;

namespace {

// One row of the choice-list table: the sample is added for station, the row is opened, choice
// chosen is clicked, and the record field behind that row must then hold stored.
struct ChoiceCase {
    const char* name;
    const char* station;
    int row;
    int choices;           // how many the list shows
    QString background;    // the list's background picture
    int chosen;            // the choice clicked
    QString stored;        // the code the record keeps
};

// Google Test uses this overload to name a failing parameter, so a case prints as its name rather
// than as the raw bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

// Maps a panel row index to the record field that row writes, so a test can read the stored code
// by row number; row must be 0 to 9 because the array is indexed without a check.
QString field(Screen& rec, int row)
{
    // The order is the order of the panel's rows: row 0 is White_Metal, row 3 Silt, row 6
    // Appearance, row 7 Odor, rows 8 and 9 the free and emulsified water; a swap here would check
    // the wrong field.
    QString* fields[] = {&rec.White_Metal, &rec.Babbitt, &rec.Precipitate, &rec.Silt, &rec.Debris,
                         &rec.Dirt, &rec.Appearance, &rec.Odor, &rec.H2O_Free, &rec.H2O_Emul};
    return *fields[row];
}

// In this table the size of a row's scale goes with its background index: the seven-choice rows
// use 0, odor's six use 1 and appearance's five use 2. The water rows are only exercised on a SPAT
// sample.
const ChoiceCase Choices[] = {
    {"silt_very_light", "VISUAL", 3, 7, RatingPanel::choicesBackground(0), 1, "VLITE"},
    {"white_metal_heavy", "VISUAL", 0, 7, RatingPanel::choicesBackground(0), 6, "HEAVY"},
    {"appearance_glycol", "VISUAL", 6, 5, RatingPanel::choicesBackground(2), 4, "GLYCL"},
    {"odor_burnt", "VISUAL", 7, 6, RatingPanel::choicesBackground(1), 2, "BURNT"},
    {"water_emulsified_over_ten", "SPAT", 9, 7, RatingPanel::choicesBackground(0), 6, ">10%"},
    {"water_free_point_five", "SPAT", 8, 7, RatingPanel::choicesBackground(0), 3, ".5%"},
};

// Each test of this fixture runs once per entry of Choices; GetParam returns that entry.
class ChoiceList : public TestScreenTest, public ::testing::WithParamInterface<ChoiceCase> {};

}  // namespace

TEST_P(ChoiceList, ShowsTheRowsScaleAndStoresTheCodeOfTheChoice)
{
    const ChoiceCase& c = GetParam();
    addSample(1, c.station);
    Form_Test& test = start(c.station);
    // The first added sample becomes the current record that current() returns.
    open(0);
    Screen& rec = *current();
    RatingPanel& r = test.rating();

    // Clicking a row opens the choice frame for that row; the frame must match the background
    // picture's size.
    test.img_opt_Click(qint16(c.row));
    EXPECT_TRUE(shows(r.frame_rating));
    EXPECT_EQ(picture(r.img_rating_panel), c.background);
    EXPECT_EQ(r.frame_rating->size(), r.img_rating_panel->size());
    // The texts come from the row's tag, so the labels shown must equal the scale that tag names,
    // in order.
    const QStringList texts = RatingPanel::displayChoices(tag(r.img_opt[c.row]));
    // Every one of the Choices slots is checked: slots below c.choices are shown, the rest hidden;
    // for appearance, slots 0 to 4 show and the others do not.
    for (int i = 0; i < RatingPanel::Choices; ++i) {
        EXPECT_EQ(shows(r.lbl_rating_desc[i]), i < c.choices) << "choice " << i;
        EXPECT_EQ(shows(r.img_rating[i]), i < c.choices) << "box " << i;
        if (i < c.choices) {
            EXPECT_EQ(r.lbl_rating_desc[i]->text(), texts[i]);
        }
    }
    // Opening a blank row stores the scale's first code and marks it.
    EXPECT_EQ(picture(r.img_rating[0]), RatingPanel::boxPicture(true));
    EXPECT_TRUE(rec.Edited);

    // The click gets the choice index; the code is written to both the record and the row's value
    // label.
    test.lbl_rating_desc_Click(qint16(c.chosen));
    EXPECT_EQ(field(rec, c.row), c.stored);
    EXPECT_EQ(r.lbl_Scrn_Value[c.row]->text(), c.stored);
    // Only the clicked choice gets the checked box and amber text; every other visible choice is
    // unchecked and white.
    for (int i = 0; i < c.choices; ++i) {
        EXPECT_EQ(picture(r.img_rating[i]), RatingPanel::boxPicture(i == c.chosen)) << "box " << i;
        const QColor colour = r.lbl_rating_desc[i]->palette().color(QPalette::WindowText);
        EXPECT_EQ(colour, toQColor(i == c.chosen ? Color_Amber : Color_White)) << "choice " << i;
    }
    // Nothing reaches the database before the rack is saved.
    EXPECT_EQ(statementKinds().count("save"), 0);
}

// The generator names each instance after its case, which is why the case names use underscores
// and no spaces.
INSTANTIATE_TEST_SUITE_P(Rows, ChoiceList, ::testing::ValuesIn(Choices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestScreenTest, OpeningABlankRowStoresItsNormalCode)
{
    addSample(1, "VISUAL");
    Form_Test& test = start("VISUAL");
    open(0);
    Screen& rec = *current();
    ASSERT_FALSE(rec.Edited);
    // Row 5 is Dirt; opening it blank stores NONE, marks the record edited and sets
    // Curr_Rating_Field to DIRT.
    test.img_opt_Click(5);
    EXPECT_EQ(rec.Dirt, "NONE");
    EXPECT_TRUE(rec.Edited);
    EXPECT_EQ(test.rating().lbl_Scrn_Value[5]->text(), "NONE");
    EXPECT_EQ(Curr_Rating_Field, "DIRT");
}

TEST_F(TestScreenTest, OpeningARowMarksItsStoredChoice)
{
    addSample(1, "VISUAL");
    Form_Test& test = start("VISUAL");
    open(0);
    // A stored value is kept on opening: FREON sits at box 3 of the odor scale, so box 3 is marked
    // and box 0 is not.
    current()->Odor = "FREON";
    test.img_opt_Click(7);
    EXPECT_EQ(picture(test.rating().img_rating[3]), RatingPanel::boxPicture(true));
    EXPECT_EQ(picture(test.rating().img_rating[0]), RatingPanel::boxPicture(false));
    EXPECT_EQ(current()->Odor, "FREON");
}

// Opening a row gives it the on picture and returns the row opened before to idle; Prev_Rating_Row
// follows the last row opened.
TEST_F(TestScreenTest, TheRowOpenedTakesTheSelectedPictureAndTheOneBeforeTheSelectable)
{
    addSample(1, "SCREENING");
    Form_Test& test = start("SCREENING");
    open(0);
    RatingPanel& r = test.rating();
    test.img_opt_Click(2);
    EXPECT_EQ(picture(r.img_opt[2]), RatingPanel::rowPicture(2, "on"));
    test.img_opt_Click(9);
    EXPECT_EQ(picture(r.img_opt[2]), RatingPanel::rowPicture(2, "idle"));
    EXPECT_EQ(picture(r.img_opt[9]), RatingPanel::rowPicture(9, "on"));
    EXPECT_EQ(Prev_Rating_Row, 9);
}

TEST_F(TestScreenTest, WithNoPositionOpenRowsAndChoicesChangeNothing)
{
    addSample(1, "VISUAL");
    Form_Test& test = start("VISUAL");
    open(0);
    test.img_opt_Click(3);
    Screen& rec = *current();
    const QString silt = rec.Silt;
    test.Nav_End();
    // Prev_Rating_Row is set to 4 so that the reset to 0 by a row click with no open position can
    // be seen.
    Prev_Rating_Row = 4;
    test.img_opt_Click(1);
    EXPECT_EQ(Prev_Rating_Row, 0);
    EXPECT_TRUE(rec.Babbitt.isEmpty());
    // With no position open, neither a choice label nor a choice box may change the record.
    test.lbl_rating_desc_Click(5);
    test.img_rating_Click(5);
    EXPECT_EQ(rec.Silt, silt);
}

TEST_F(TestScreenTest, ProcessSampleRefusesAPositionWithoutStatus)
{
    addSample(1, "VISUAL");
    Form_Test& test = start("VISUAL");
    Form_Rack& rack = Form_Rack::instance();
    ASSERT_TRUE(rack.img_save->isHidden());
    // An empty status makes Process_Sample return false and leaves Curr_Pos at -1, the save button
    // hidden and the rows unshown.
    EXPECT_FALSE(test.Process_Sample(0, "00000101", QString()));
    EXPECT_TRUE(rack.img_save->isHidden());
    EXPECT_FALSE(shows(test.rating().img_opt[0]));
    EXPECT_EQ(Curr_Pos, -1);
}

TEST_F(TestScreenTest, RatingEveryVisualFieldTurnsTheOpenCellDone)
{
    addSample(1, "VISUAL");
    Form_Test& test = start("VISUAL");
    open(0);
    Form_Rack& rack = Form_Rack::instance();
    const RgbColor before = rack.shp_sample[0]->BorderColor;
    // Opening a blank row stores its normal code, so opening rows 0 to 7 rates every visual field;
    // the cell border must stay until the eighth row is opened.
    for (qint16 row = 0; row < 8; ++row) {
        EXPECT_EQ(rack.shp_sample[0]->BorderColor, before) << "after " << row << " rows";
        test.img_opt_Click(row);
    }
    EXPECT_TRUE(current()->isProcessed);
    EXPECT_NE(rack.shp_sample[0]->BorderColor, before);
}

namespace {

// A null text or -1 means that control must keep the starting mark after Set_Panel_State.
struct StateCase {
    const char* name;
    const char* station;
    const char* state;
    const char* rowLook;          // null: rows untouched
    int allNormalItem;            // -1: untouched
    const char* markTag;          // null: untouched
    bool cameraFollows;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

// Only the VISUAL cases expect the camera options to follow the state. The word open is not a
// state, so every control keeps its mark.
const StateCase States[] = {
    {"visual_off", "VISUAL", "off", "idle", 1, "ready", true},
    {"visual_idle", "VISUAL", "idle", "off", 0, "done", true},
    {"visual_on", "VISUAL", "on", "on", 0, "ready", true},
    {"water_off", "SPAT", "off", "idle", 1, "ready", false},
    {"water_idle", "SPAT", "idle", "off", 0, "done", false},
    {"unknown_word", "VISUAL", "open", nullptr, -1, nullptr, false},
};

class PanelState : public TestScreenTest, public ::testing::WithParamInterface<StateCase> {};

}  // namespace

TEST_P(PanelState, SetsTheRowsButtonsMarksAndCameraOptions)
{
    const StateCase& c = GetParam();
    addSample(1, c.station);
    Form_Test& test = start(c.station);
    RatingPanel& r = test.rating();
    // Start from pictures no state gives.
    const QString mark = "start";
    for (int i = 0; i < RatingPanel::Rows; ++i)
        testScreenControls::setPicture(r.img_opt[i], mark);
    for (ClickLabel* button : r.img_setNormal)
        testScreenControls::setPicture(button, mark);
    for (ClickLabel* option : test.camera().img_picOpt)
        testScreenControls::setPicture(option, mark);
    for (ClickLabel* label : test.marks().lbl_Status)
        testScreenControls::setTag(label, mark);

    test.Set_Panel_State(c.state);

    for (int i = 0; i < RatingPanel::Rows; ++i)
        EXPECT_EQ(picture(r.img_opt[i]), c.rowLook ? RatingPanel::rowPicture(i, c.rowLook) : mark) << "row " << i;
    // The visual all-normal button, item 0, changes only on a VISUAL station; the water button,
    // item 1, changes on both.
    const bool visualButtons = QString(c.station) == "VISUAL";
    EXPECT_EQ(picture(r.img_setNormal[0]),
              visualButtons && c.allNormalItem >= 0 ? RatingPanel::allNormalVisual(c.allNormalItem) : mark);
    EXPECT_EQ(picture(r.img_setNormal[1]),
              c.allNormalItem >= 0 ? RatingPanel::allNormalSpat(c.allNormalItem) : mark);
    // Camera pictures take an item per state: off gives 1, idle gives 0 and any other state gives
    // 2.
    const int cameraItem = QString(c.state) == "off" ? 1 : QString(c.state) == "idle" ? 0 : 2;
    EXPECT_EQ(picture(test.camera().img_picOpt[1]), c.cameraFollows ? CameraGroup::takePicture(cameraItem) : mark);
    EXPECT_EQ(picture(test.camera().img_picOpt[0]), c.cameraFollows ? CameraGroup::swapPicture(cameraItem) : mark);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tag(test.marks().lbl_Status[i]), c.markTag ? c.markTag : mark) << "mark " << i;
        if (c.markTag) {
            // A panel state pairs "done" with the ready picture.
            const QString shown = QString(c.markTag) == "done" ? "ready" : "done";
            EXPECT_EQ(picture(test.marks().img_status[i]), StatusMarks::markPicture(i, shown)) << "mark " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(States, PanelState, ::testing::ValuesIn(States),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestScreenTest, AllNormalForTheWaterFieldsSetsBothNegativeAndSwitchesTheWaterMark)
{
    addSample(1, "SPAT");
    Form_Test& test = start("SPAT");
    open(0);
    Form_Rack& rack = Form_Rack::instance();
    ASSERT_EQ(tag(rack.img_sample_status_water[0]), "ready");
    // Button 1 sets both water fields to NEG and turns the water mark of the first place from
    // ready to done.
    test.img_setNormal_Click(1);
    Screen& rec = *current();
    EXPECT_EQ(rec.H2O_Free, "NEG");
    EXPECT_EQ(rec.H2O_Emul, "NEG");
    EXPECT_TRUE(rec.Edited);
    EXPECT_EQ(test.rating().lbl_Scrn_Value[8]->text(), "NEG");
    EXPECT_EQ(test.rating().lbl_Scrn_Value[9]->text(), "NEG");
    EXPECT_EQ(tag(rack.img_sample_status_water[0]), "done");
    EXPECT_EQ(Form_Rack::picture(rack.img_sample_status_water[0]), StatusMarks::markPicture(1, "done"));
}

TEST_F(TestScreenTest, AllNormalForTheVisualFieldsKeepsTheNormalCodesOfASampleWithoutStoredValues)
{
    addSample(1, "VISUAL");
    Form_Test& test = start("VISUAL");
    open(0);
    // Button 0 on a sample without stored values sets the six debris fields to NONE and appearance
    // and odor to NORML, and leaves the water fields empty.
    test.img_setNormal_Click(0);
    Screen& rec = *current();
    for (const QString& value : {rec.White_Metal, rec.Babbitt, rec.Precipitate, rec.Silt, rec.Debris, rec.Dirt})
        EXPECT_EQ(value, "NONE");
    EXPECT_EQ(rec.Appearance, "NORML");
    EXPECT_EQ(rec.Odor, "NORML");
    EXPECT_TRUE(rec.H2O_Free.isEmpty());
    EXPECT_EQ(test.rating().lbl_Scrn_Value[6]->text(), "NORML");
    EXPECT_EQ(tag(Form_Rack::instance().img_sample_status_screen[0]), "done");
}

TEST_F(TestScreenTest, AllNormalWithoutAnOpenPositionOrForAnotherButtonDoesNothing)
{
    addSample(1, "VISUAL");
    Form_Test& test = start("VISUAL");
    open(0);
    Screen& rec = *current();
    // Only buttons 0 and 1 change anything; button 2 changes nothing, and neither does button 0
    // once Nav_End leaves no position open.
    test.img_setNormal_Click(2);
    EXPECT_TRUE(rec.White_Metal.isEmpty());
    test.Nav_End();
    test.img_setNormal_Click(0);
    EXPECT_TRUE(rec.White_Metal.isEmpty());
    EXPECT_FALSE(rec.Edited);
}

TEST_F(TestScreenTest, AnUnreachableDatabaseWhileShowingIsToldOnceAndTheRatingsStayShown)
{
    addSample(1, "VISUAL");
    addSample(2, "VISUAL");
    Form_Test& test = start("VISUAL");
    open(0);
    test.img_setNormal_Click(0);
    test.img_opt_Click(3);
    // Choice 4 of the silt scale stores MODER.
    test.lbl_rating_desc_Click(4);
    Screen& rec = *current();
    ASSERT_TRUE(rec.isProcessed);
    ASSERT_EQ(rec.Silt, "MODER");
    // Saved and shown again, the sample's stored results are read.
    open(1);
    Form_Rack::instance().img_save_Click();
    ASSERT_FALSE(rec.Edited);
    open(0);
    screen.alerts.clear();

    // The next database open fails once, so the stored-results read in Quick_Show cannot connect;
    // guard::run reports that with false, and one alert is raised.
    labdb::Faults::failNextOpen(1);
    qint16 position = 0;
    EXPECT_FALSE(guard::run([&] { test.Quick_Show(position); }));
    EXPECT_EQ(screen.alerts.size(), 1);
    EXPECT_EQ(Curr_Pos, 0);
    EXPECT_EQ(rec.Silt, "MODER");
    EXPECT_EQ(test.rating().lbl_Scrn_Value[3]->text(), "MODER");
    EXPECT_EQ(test.rating().lbl_Scrn_Value[0]->text(), "NONE");
    // The panel goes on working.
    test.img_opt_Click(3);
    // Choice 6 of the silt scale stores HEAVY, so the panel still writes to the record after the
    // failed read.
    test.lbl_rating_desc_Click(6);
    EXPECT_EQ(rec.Silt, "HEAVY");
}

TEST_F(TestScreenTest, EachPositionShowsItsOwnRatingsAndAnUnfinishedOneIsShownFromMemory)
{
    addSample(1, "VISUAL");
    addSample(2, "VISUAL");
    Form_Test& test = start("VISUAL");
    open(0);
    test.img_opt_Click(3);
    test.lbl_rating_desc_Click(4);
    open(1);
    EXPECT_EQ(Curr_Pos, 1);
    EXPECT_TRUE(test.rating().lbl_Scrn_Value[3]->text().isEmpty());
    labdb::clearStatementLog();
    // An unsaved, edited record is shown from memory: no tgrp_query statement is sent when it is
    // opened again.
    open(0);
    EXPECT_EQ(test.rating().lbl_Scrn_Value[3]->text(), "MODER");
    EXPECT_TRUE(test.rating().lbl_Scrn_Value[0]->text().isEmpty());
    for (const QString& statement : labdb::statementLog())
        EXPECT_FALSE(statement.contains("tgrp_query")) << statement.toStdString();
}

// A saved sample reads its stored results when it is opened again; ratings
// changed after that are the technician's and are never read over, neither
// when the sample is left and opened again nor by an all-normal button.
TEST_F(TestScreenTest, RatingsChangedSinceTheSaveSurviveReopeningAndAllNormal)
{
    addSample(1, "VISUAL");
    addSample(2, "VISUAL");
    Form_Test& test = start("VISUAL");
    RatingPanel& r = test.rating();
    open(0);
    Screen& rec = *current();
    test.img_setNormal_Click(0);
    test.img_opt_Click(7);
    test.lbl_rating_desc_Click(2);
    open(1);
    Form_Rack::instance().img_save_Click();
    ASSERT_FALSE(rec.Edited);
    // The record's odor is changed after the save so that the read on reopening can be seen to
    // write BURNT back.
    rec.Odor = "NORML";  // stored BURNT, the read must bring it back

    labdb::clearStatementLog();
    open(0);
    ASSERT_TRUE(labdb::statementLog().join("\n").contains("tgrp_query"));
    ASSERT_EQ(rec.Odor, "BURNT");
    // Choice 3 of the odor scale stores FREON; this edit happens after the save, so the record is
    // edited again.
    test.img_opt_Click(7);
    test.lbl_rating_desc_Click(3);
    ASSERT_EQ(rec.Odor, "FREON");

    open(1);
    labdb::clearStatementLog();
    // Opening it again sends no tgrp_query, so FREON is kept and shown.
    open(0);
    EXPECT_EQ(rec.Odor, "FREON");
    EXPECT_EQ(r.lbl_Scrn_Value[7]->text(), "FREON");
    EXPECT_TRUE(rec.Edited);
    EXPECT_TRUE(rec.isChanged());
    EXPECT_FALSE(labdb::statementLog().join("\n").contains("tgrp_query"));

    // The all-normal button still sets odor to NORML over FREON, both in the record and on row 7's
    // label.
    test.img_setNormal_Click(0);
    EXPECT_EQ(rec.Odor, "NORML");
    EXPECT_EQ(r.lbl_Scrn_Value[7]->text(), "NORML");
}

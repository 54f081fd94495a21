// The status marks of the test screen with the rack screen's icons, the
// thumbnails with the picture dialog, the picture file names and the engine
// component check.
#include "testScreenFixture.h"
#include <QImage>
#include <gtest/gtest.h>

using namespace commonModule;
using testScreenControls::picture;
using testScreenControls::tag;

namespace {
// Maps mark 0 to the rack's screen icons and mark 1 to its water icons; every other value falls to
// the picture icons. position is the rack slot, and these tests use slot 0.
ClickLabel* rackIcon(int mark, int position)
{
    Form_Rack& rack = Form_Rack::instance();
    return mark == 0 ? rack.img_sample_status_screen[position]
                     : mark == 1 ? rack.img_sample_status_water[position] : rack.img_sample_status_picture[position];
}
}  // namespace

// For each of the three marks, a click flips ready and done, and the label tag, the mark picture
// and the rack icon must all agree. A second click restores the state read before the first one.
TEST_F(TestScreenTest, SwitchingAMarkTwiceGivesBackItsStateOnBothScreens)
{
    addSample(1, "VISUAL", "HYD", true);
    Form_Test& test = start("VISUAL");
    open(0);
    for (qint16 mark = 0; mark < 3; ++mark) {
        const QString before = tag(test.marks().lbl_Status[mark]);
        const QString after = before == "ready" ? "done" : "ready";
        test.lbl_Status_Click(mark);
        EXPECT_EQ(tag(test.marks().lbl_Status[mark]), after) << "mark " << mark;
        EXPECT_EQ(tag(rackIcon(mark, 0)), after) << "mark " << mark;
        EXPECT_EQ(picture(test.marks().img_status[mark]), StatusMarks::markPicture(mark, after));
        EXPECT_EQ(Form_Rack::picture(rackIcon(mark, 0)), StatusMarks::markPicture(mark, after));
        test.lbl_Status_Click(mark);
        EXPECT_EQ(tag(test.marks().lbl_Status[mark]), before) << "mark " << mark;
        EXPECT_EQ(tag(rackIcon(mark, 0)), before) << "mark " << mark;
        EXPECT_EQ(Form_Rack::picture(rackIcon(mark, 0)), StatusMarks::markPicture(mark, before));
    }
}

// A mark with an empty tag counts as not ready, so updating it sets "ready" and shows the screen
// picture with index 1.
TEST_F(TestScreenTest, AMarkWithoutStateSwitchesToReady)
{
    addSample(1, "VISUAL");
    Form_Test& test = start("VISUAL");
    open(0);
    testScreenControls::setTag(test.marks().lbl_Status[0], QString());
    test.img_status_update(0);
    EXPECT_EQ(tag(test.marks().lbl_Status[0]), "ready");
    EXPECT_EQ(picture(test.marks().img_status[0]), Form_Test::statusPicture("screen", 1));
}

// Mark indexes 3 and -1 lie outside 0..2 and change nothing. After Nav_End leaves no position, a
// click on mark 0 changes neither the test screen nor the rack icon.
TEST_F(TestScreenTest, MarksDoNotSwitchWithoutAPositionOrOutsideTheThree)
{
    addSample(1, "VISUAL");
    Form_Test& test = start("VISUAL");
    open(0);
    const QString icon = Form_Rack::picture(rackIcon(0, 0));
    test.img_status_update(3);
    test.lbl_Status_Click(-1);
    for (int mark = 0; mark < 3; ++mark)
        EXPECT_EQ(tag(test.marks().lbl_Status[mark]), "ready");
    test.Nav_End();
    test.lbl_Status_Click(0);
    EXPECT_EQ(tag(test.marks().lbl_Status[0]), "ready");
    EXPECT_EQ(Form_Rack::picture(rackIcon(0, 0)), icon);
}

// Mark_Pictures_Done sets mark 2 to done on both screens and resets status_Image from -1 to 0.
TEST_F(TestScreenTest, MarkingThePicturesDoneLeavesDoneOnBothScreens)
{
    addSample(1, "VISUAL", "HYD", true);
    Form_Test& test = start("VISUAL");
    open(0);
    current()->status_Image = -1;
    ASSERT_EQ(tag(test.marks().lbl_Status[2]), "ready");
    test.Mark_Pictures_Done();
    EXPECT_EQ(tag(test.marks().lbl_Status[2]), "done");
    EXPECT_EQ(tag(rackIcon(2, 0)), "done");
    EXPECT_EQ(Form_Rack::picture(rackIcon(2, 0)), Form_Test::statusPicture("capture", 0));
    EXPECT_EQ(picture(test.marks().img_status[2]), Form_Test::statusPicture("capture", 0));
    EXPECT_EQ(current()->status_Image, 0);
}

namespace {

// doPicture says whether the sample needs pictures, answer is the dialog's reply, dialogShown is
// how often the dialog opened, and positionKept says whether Curr_Pos stays 0 rather than -1.
struct PictureCase {
    const char* name;
    bool doPicture;
    bool bottomThere, colourThere;
    QString answer;
    int dialogShown;
    bool positionKept;
    bool colourShown, bottomShown;  // a picture in the thumbnail
};

// Gives the case name to gtest's failure messages in place of a byte dump.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// Only a missing bottom picture opens the dialog. Cancelling it drops the position and hides both
// thumbnails, while a missing colour picture is simply left blank.
const PictureCase Pictures[] = {
    {"both_files_there", true, true, true, "PICTURE", 0, true, true, true},
    {"bottom_missing_pictures_taken", true, false, true, "PICTURE", 1, true, true, false},
    {"bottom_missing_dialog_cancelled", true, false, false, "CANCEL", 1, false, false, false},
    {"colour_missing_opens_no_dialog", true, true, false, "PICTURE", 0, true, false, true},
    {"no_pictures_needed", false, false, false, "CANCEL", 0, true, false, false},
};

class Thumbnail : public TestScreenTest, public ::testing::WithParamInterface<PictureCase> {
protected:
    // Writes a real 64x48 JPEG named prefix + "00000101_01.jpg" into dir and returns its path,
    // which the caller adds to files.present.
    QString writePicture(const QString& prefix)
    {
        const QString path = dir.filePath(prefix + "00000101_01.jpg");
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    RecordingFiles files;
};

}  // namespace

// Picture_Folder points at dir, so the thumbnails load the written JPEGs. A 64x48 picture is
// scaled to 240x180, which keeps the same 4:3 ratio.
TEST_P(Thumbnail, ShowsTheFilesThereAndAsksForMissingPicturesOnce)
{
    const PictureCase& c = GetParam();
    ASSERT_TRUE(testsupport::useSettings(dir, "[Settings]\nDefault_Lab_Code=LAB1\nPicture_Folder=" +
                                                  dir.path().toUtf8() + "/\n"));
    if (c.bottomThere)
        files.present << writePicture("BTM_");
    if (c.colourThere)
        files.present << writePicture("CLR_");
    seams.pictures(&files);
    addSample(1, "VISUAL", "HYD", c.doPicture);
    dialog.answer = c.answer;
    Form_Test& test = start("VISUAL");
    open(0);

    EXPECT_EQ(dialog.shown, c.dialogShown);
    EXPECT_EQ(Curr_Pos, c.positionKept ? 0 : -1);
    Thumbnails& t = test.thumbnails();
    const bool colour = !t.img_color->pixmap().isNull(), bottom = !t.img_bottom->pixmap().isNull();
    EXPECT_EQ(colour, c.colourShown);
    EXPECT_EQ(bottom, c.bottomShown);
    if (colour) {
        EXPECT_EQ(t.img_color->pixmap().size(), QSize(240, 180));
    }
    // The thumbnails show with the sample, empty or not; a cancelled dialog
    // leaves them hidden.
    EXPECT_EQ(shows(t.img_color), c.positionKept);
    EXPECT_EQ(shows(t.img_bottom), c.positionKept);
}

INSTANTIATE_TEST_SUITE_P(Files, Thumbnail, ::testing::ValuesIn(Pictures),
                         [](const auto& info) { return std::string(info.param.name); });

// Each thumbnail click opens the dialog again. A cancel here keeps position 0, unlike a cancel
// while the sample opens.
TEST_F(TestScreenTest, ClickingAThumbnailTakesThePicturesAgainUnlessCancelled)
{
    addSample(1, "VISUAL");
    Form_Test& test = start("VISUAL");
    open(0);
    ASSERT_EQ(dialog.shown, 0);
    dialog.answer = "CANCEL";
    test.img_color_Click();
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(Curr_Pos, 0);
    dialog.answer = "PICTURE";
    test.img_bottom_Click();
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_TRUE(shows(test.thumbnails().img_bottom));
}

namespace {
struct FileNameCase {
    const char* name;
    QString type, labNumber, expected;
};
void PrintTo(const FileNameCase& c, std::ostream* os) { *os << c.name; }
// "COLOR" maps to CLR_ and "BOTTOM" to BTM_, with the lab number trimmed and "_01.jpg" appended.
// Any other word, lower case included, gives an empty name.
const FileNameCase FileNames[] = {
    {"colour", "COLOR", " 00000101 ", "/share/pictures/CLR_00000101_01.jpg"},
    {"bottom", "BOTTOM", "00000101", "/share/pictures/BTM_00000101_01.jpg"},
    {"lower_case_word", "color", "00000101", ""},
    {"other_word", "SIDE", "00000101", ""},
};
class PictureFileName : public BenchTest, public ::testing::WithParamInterface<FileNameCase> {};
}  // namespace

TEST_P(PictureFileName, FollowsTheViewWordExactly)
{
    const FileNameCase& c = GetParam();
    EXPECT_EQ(Thumbnails::get_picture_fileName(c.type, c.labNumber), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Words, PictureFileName, ::testing::ValuesIn(FileNames),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct ComponentCase {
    const char* name;
    QString code;
    int item;
    QString expected;
};
void PrintTo(const ComponentCase& c, std::ostream* os) { *os << c.name; }
// Only the exact code "MENG" yields "ENG"; lower case, "ENG" itself and "HYD" give empty text.
// Items 0 and 21 give empty text even for MENG, with the sample placed at item 1.
const ComponentCase Components[] = {
    {"engine_code", "MENG", 1, "ENG"},
    {"engine_code_lower_case", "meng", 1, ""},
    {"the_word_eng", "ENG", 1, ""},
    {"hydraulic", "HYD", 1, ""},
    {"item_zero", "MENG", 0, ""},
    {"past_the_rack", "MENG", 21, ""},
};
class ComponentKind : public TestScreenTest, public ::testing::WithParamInterface<ComponentCase> {};
}  // namespace

TEST_P(ComponentKind, IsEngineOnlyForTheEngineCodesAsWritten)
{
    const ComponentCase& c = GetParam();
    addSample(1, "VISUAL", c.code);
    Form_Test& test = start("VISUAL");
    EXPECT_EQ(test.Sample_Component_String(c.item), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, ComponentKind, ::testing::ValuesIn(Components),
                         [](const auto& info) { return std::string(info.param.name); });

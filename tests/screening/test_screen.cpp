// The screening record: scales, field names, completeness and the picture check.
#include "support/benchFixture.h"
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The ten field names in the exact spelling, spaces included, that Get_Rating_String and
// Field_Value_Get take; the first test walks all of them.
const char* const Row_Tags[] = {"WHITE METAL", "BABBITT", "PRECIPITATE", "SILT", "DEBRIS",
                                "DIRT", "APPEARANCE", "ODOR", "H2O FREE", "H2O EMUL"};

// Each test loads the lab settings and routes picture checks to files, which records every path
// asked in asked and answers from its present list.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(seams.settings(testsupport::LabSettings));
        seams.pictures(&files);
        // The station starts as VISUAL; the station test overrides it per case through
        // Curr_Employee().
        seams.employee().Station = "VISUAL";
    }
    TestSeams seams;
    // A reference into seams, so the fixture and seams name the same temporary directory; the
    // real-file-system test writes its settings file there.
    QTemporaryDir& dir = seams.dir;
    RecordingFiles files;
};

// A new Screen reads every one of the ten fields as empty text and index 0, with both groups
// unprocessed and all three status values 0; only Insert_Code has a non-empty default.
TEST_F(ScreenTest, NewRecordIsUnratedUnchangedAndComplete)
{
    Screen s;
    for (const char* tag : Row_Tags) {
        EXPECT_EQ(s.Get_Rating_String(tag), "") << tag;
        EXPECT_EQ(s.Field_Value_Get(tag), 0) << tag;
    }
    EXPECT_FALSE(s.wasVisualProcessed());
    EXPECT_FALSE(s.wasSpatProcessed());
    EXPECT_FALSE(s.isChanged());
    EXPECT_FALSE(s.isProcessed);
    EXPECT_FALSE(s.Edited);
    EXPECT_EQ(s.status_Visual, 0);
    EXPECT_EQ(s.status_Spat, 0);
    EXPECT_EQ(s.status_Image, 0);
    EXPECT_EQ(s.Insert_Code, "Default test package");
}

// SetValues("VISUAL", true) fills the eight visual fields with their normal codes and sets
// isProcessed and Edited, but leaves H2O_Free and H2O_Emul alone. isChanged() turns true because
// the dflt_ copies stay empty. With false it clears the same eight fields and both flags, and the
// water fields are still untouched.
TEST_F(ScreenTest, SetValuesVisualToNormalLeavesTheWaterFields)
{
    Screen s;
    s.H2O_Free = ".5%";
    s.SetValues("VISUAL", true);
    EXPECT_EQ(s.Get_Rating_String("APPEARANCE"), "NORML");
    EXPECT_EQ(s.Get_Rating_String("ODOR"), "NORML");
    for (const char* tag : {"WHITE METAL", "BABBITT", "PRECIPITATE", "SILT", "DEBRIS", "DIRT"})
        EXPECT_EQ(s.Get_Rating_String(tag), "NONE") << tag;
    EXPECT_TRUE(s.isProcessed);
    EXPECT_TRUE(s.Edited);
    EXPECT_EQ(s.H2O_Free, ".5%");
    EXPECT_EQ(s.H2O_Emul, "");
    EXPECT_TRUE(s.isChanged());

    s.SetValues("VISUAL", false);
    EXPECT_EQ(s.Appearance, "");
    EXPECT_EQ(s.Dirt, "");
    EXPECT_FALSE(s.isProcessed);
    EXPECT_FALSE(s.Edited);
    EXPECT_EQ(s.H2O_Free, ".5%");
}

// The type is compared exactly and case-sensitively, so lower-case "visual", "SPAT", "WATER" and
// the empty string all take the water branch: both H2O fields become "NEG" and the visual fields
// stay empty.
TEST_F(ScreenTest, AnyTypeButExactlyVisualSetsTheWaterGroup)
{
    for (const char* type : {"SPAT", "visual", "WATER", ""}) {
        Screen s;
        s.SetValues(type, true);
        EXPECT_EQ(s.H2O_Free, "NEG") << type;
        EXPECT_EQ(s.H2O_Emul, "NEG") << type;
        EXPECT_EQ(s.Appearance, "") << type;
        EXPECT_TRUE(s.isProcessed) << type;
    }
}

// Field_Value_Set matches names in any case, with a space, an underscore or nothing between words,
// and "yellowmetal" writes Babbitt. Worked values: H2O EMUL index 6 gives ">10%", ODOR 5 gives
// "OTHER" and APPEARANCE 4 gives "GLYCL", the last code of each of those scales. Setting a value
// by index marks nothing.
TEST_F(ScreenTest, FieldValueSetByAliasAndLastCodes)
{
    Screen s;
    s.Field_Value_Set("h2o emul", 6);
    EXPECT_EQ(s.H2O_Emul, ">10%");
    EXPECT_EQ(s.Field_Value_Get("H2O_EMUL"), 6);
    EXPECT_EQ(s.Get_Rating_String("H2O EMUL"), ">10%");

    s.Field_Value_Set("ODOR", 5);
    EXPECT_EQ(s.Odor, "OTHER");
    s.Field_Value_Set("APPEARANCE", 4);
    EXPECT_EQ(s.Appearance, "GLYCL");
    s.Field_Value_Set("yellowmetal", 2);
    EXPECT_EQ(s.Babbitt, "LIGHT");
    s.Field_Value_Set("White_Metal", 6);
    EXPECT_EQ(s.White_Metal, "HEAVY");
    s.Field_Value_Set("h2ofree", 1);
    EXPECT_EQ(s.H2O_Free, ".1%");
    // A choice changes neither the marks nor the copies.
    EXPECT_FALSE(s.Edited);
    EXPECT_FALSE(s.isProcessed);
    EXPECT_EQ(s.dflt_Appearance, "");
}

// Each index is one past the end of its scale (APPEARANCE has 0..4, ODOR 0..5, water and solids
// 0..6), negative, or the qint16 maximum. In every case the field keeps the code SetValues gave
// it.
TEST_F(ScreenTest, IndexOutsideTheScaleChangesNothing)
{
    struct Case {
        const char* field;
        qint16 index;
    };
    const Case cases[] = {{"APPEARANCE", 5}, {"ODOR", 6}, {"H2O FREE", 7}, {"DIRT", 7},
                          {"SILT", -1}, {"DEBRIS", 32767}};
    for (const auto& c : cases) {
        Screen s;
        s.SetValues("VISUAL", true);
        s.SetValues("WATER", true);
        const QString before = s.Get_Rating_String(c.field);
        s.Field_Value_Set(c.field, c.index);
        EXPECT_EQ(s.Get_Rating_String(c.field), before) << c.field << " " << c.index;
    }
}

// Matching a stored code ignores case, so "norml" reads as index 0 and shows as "NORML". A padded
// " HEAVY " matches no code and shows the index-0 code "NONE", yet wasVisualProcessed() still
// counts that field as filled.
TEST_F(ScreenTest, CodeInOtherCaseCountsAsFilledAndShowsTheNormalCode)
{
    Screen s;
    s.Appearance = "norml";
    EXPECT_EQ(s.Field_Value_Get("APPEARANCE"), 0);
    EXPECT_EQ(s.Get_Rating_String("APPEARANCE"), "NORML");
    s.Odor = "SOLVT";
    s.White_Metal = s.Babbitt = s.Precipitate = s.Silt = s.Debris = "NONE";
    s.Dirt = " HEAVY ";
    EXPECT_TRUE(s.wasVisualProcessed());
    EXPECT_EQ(s.Get_Rating_String("DIRT"), "NONE");
}

// Unlike Field_Value_Set, Rating_Strings needs the exact upper-case name. "H2O_FREE", "appearance"
// and the empty string all fall back to Default_Scale.
TEST_F(ScreenTest, RatingStringsTakesTheNameExactly)
{
    struct Case {
        const char* type;
        QString scale;
    };
    const Case cases[] = {
        {"WATER", Screen::Water_Scale},       {"H2O FREE", Screen::Water_Scale},
        {"H2O EMUL", Screen::Water_Scale},    {"APPEARANCE", Screen::Appearance_Scale},
        {"ODOR", Screen::Odor_Scale},         {"H2O_FREE", Screen::Default_Scale},
        {"appearance", Screen::Default_Scale}, {"", Screen::Default_Scale},
    };
    Screen s;
    for (const auto& c : cases)
        EXPECT_EQ(s.Rating_Strings(c.type), c.scale) << c.type;
}

// Names that differ only by a hyphen or a doubled space count as unknown. Each one reads as index
// 0 and "NONE", and setting it to 3 writes no field, as the checks after the loop confirm.
TEST_F(ScreenTest, UnknownFieldNames)
{
    Screen s;
    s.SetValues("VISUAL", true);
    s.SetValues("WATER", true);
    for (const char* name : {"COLOUR", "", "H2O-FREE", "WHITE  METAL"}) {
        EXPECT_EQ(s.Field_Value_Get(name), 0) << name;
        EXPECT_EQ(s.Get_Rating_String(name), "NONE") << name;
        s.Field_Value_Set(name, 3);
    }
    EXPECT_EQ(s.Appearance, "NORML");
    EXPECT_EQ(s.Odor, "NORML");
    EXPECT_EQ(s.White_Metal, "NONE");
    EXPECT_EQ(s.Dirt, "NONE");
    EXPECT_EQ(s.H2O_Free, "NEG");
    EXPECT_EQ(s.H2O_Emul, "NEG");
}

// isChanged() compares each rating with its dflt_ copy. Once Silt's copy matches, a new H2O_Emul
// of "NEG" against its empty copy makes the record changed again.
TEST_F(ScreenTest, IsChangedComparesEachRatingWithItsCopy)
{
    Screen s;
    s.Silt = "LIGHT";
    EXPECT_TRUE(s.isChanged());
    s.dflt_Silt = "LIGHT";
    EXPECT_FALSE(s.isChanged());
    s.H2O_Emul = "NEG";
    EXPECT_TRUE(s.isChanged());
}

// wasProcessed() picks the group by station. SPAT needs water, VISUAL needs visual, an empty
// station needs both, and any other station, lower-case "spat" included, gives false. It also
// writes the answer into isProcessed, so each case first sets isProcessed to the opposite value.
TEST_F(ScreenTest, WasProcessedFollowsTheStation)
{
    struct Case {
        const char* station;
        bool water, visual, expected;
    };
    const Case cases[] = {
        {"SPAT", true, false, true},       {"SPAT", false, true, false},
        {"VISUAL", false, true, true},     {"VISUAL", true, false, false},
        {"", true, false, false},          {"", true, true, true},
        {"SCREENING", true, true, false},  {"spat", true, true, false},
    };
    for (const auto& c : cases) {
        Curr_Employee().Station = c.station;
        Screen s;
        if (c.water)
            s.SetValues("SPAT", true);
        if (c.visual)
            s.SetValues("VISUAL", true);
        s.isProcessed = !c.expected;
        EXPECT_EQ(s.wasProcessed(), c.expected) << c.station;
        EXPECT_EQ(s.isProcessed, c.expected) << c.station;
    }
}

TEST_F(ScreenTest, PicturesTakenOnlyWhenBothFilesExist)
{
    Screen s;
    // The lab number is trimmed before the names are built. Both files are asked, colour first,
    // even when the colour file is absent, and every call asks again, so two calls give four asks.
    s.Lab_Number = " 00012345 ";
    const QString colour = "/share/pictures/CLR_00012345_01.jpg";
    const QString bottom = "/share/pictures/BTM_00012345_01.jpg";

    EXPECT_FALSE(s.Are_Pictures_Taken());
    EXPECT_EQ(files.asked, QStringList({colour, bottom}));  // both asked, colour first

    files.present = {colour};
    EXPECT_FALSE(s.Are_Pictures_Taken());
    files.present = {bottom};
    EXPECT_FALSE(s.Are_Pictures_Taken());
    files.present = {colour, bottom};
    files.asked.clear();
    EXPECT_TRUE(s.Are_Pictures_Taken());
    EXPECT_TRUE(s.Are_Pictures_Taken());
    EXPECT_EQ(files.asked.size(), 4);  // nothing cached
}

// A lab number containing ".." finds no pictures and no path is asked at all, even though both
// matching names are listed as present.
TEST_F(ScreenTest, LabNumberThatLeavesThePictureFolderFindsNoPictures)
{
    Screen s;
    files.present = {"/share/pictures/CLR_../x_01.jpg", "/share/pictures/BTM_../x_01.jpg"};
    s.Lab_Number = "../x";
    EXPECT_FALSE(s.Are_Pictures_Taken());
    EXPECT_TRUE(files.asked.isEmpty());
}

// With no checker installed, the real folder named by Picture_Folder is consulted. Opening a QFile
// for writing creates an empty file, and that file counts as present once both names exist.
TEST_F(ScreenTest, RealFileSystemIsAskedWhenNoCheckerIsInstalled)
{
    seams.pictures(nullptr);
    QTemporaryDir pictures;
    ASSERT_TRUE(testsupport::useSettings(dir, ("[Settings]\nDefault_Lab_Code=LAB1\nPicture_Folder=" + pictures.path() + "/\n").toUtf8()));

    Screen s;
    s.Lab_Number = "00000077";
    QFile(pictures.filePath("CLR_00000077_01.jpg")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(s.Are_Pictures_Taken());
    QFile(pictures.filePath("BTM_00000077_01.jpg")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(s.Are_Pictures_Taken());
}

}  // namespace

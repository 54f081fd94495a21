/*
 * Checks the shared helpers used by the station: how SQL_Value quotes, trims and falls back to a
 * default, how the header status and alerts reach a recording user interface, the colour table,
 * which global Reset_Globals clears, and the pieces statements are built from, namely the
 * whole-number test, blank trimming and quote doubling.
 */
#include "station/commonModule.h"
#include "station/userInterface.h"
#include "support/testSeams.h"
#include <gtest/gtest.h>

using namespace commonModule;

struct SqlValueCase {
    QVariant value;
    const char* expected;
};

TEST(SqlValue, QuotesTrimsAndFallsBackToTheDefault)
{
    // A quoted value carries a trailing space, e.g. " ab " becomes "'ab' ", while null, empty and
    // all-blank values give the default bare.
    const SqlValueCase cases[] = {
        {QVariant(), "null"},
        {QString(""), "null"},
        {QString("   "), "null"},
        {QString(" ab "), "'ab' "},
        {QString("O'Brien"), "'O''Brien' "},
        {QString("''"), "'''''' "},
        {QString("a ' b"), "'a '' b' "},
        {42, "'42' "},
        // Only blanks are cut: a tab or a line break belongs to the value.
        {QString(" a\tb\n "), "'a\tb\n' "},
        {QString("\t"), "'\t' "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SQL_Value(c.value, "null"), QString::fromUtf8(c.expected)) << c.value.toString().toStdString();
}

class WithRecorder : public ::testing::Test {
protected:
    TestSeams seams;
    // The recorder takes the user-interface calls so the tests can read the status and the alerts
    // afterwards.
    RecordingUserInterface& screen = seams.recordScreen();
};

TEST_F(WithRecorder, HeaderStatusIsLowerCaseAndReturnsThePreviousText)
{
    EXPECT_EQ(Set_Header_Status("RETRIEVING RACK INFORMATION"), "");
    EXPECT_EQ(screen.status, "retrieving rack information");
    // Each call returns the status that was showing before it, already in lower case.
    EXPECT_EQ(Set_Header_Status("SAVING RESULTS"), "retrieving rack information");
}

TEST_F(WithRecorder, BlankAlertsAreNotShownOthersUnchanged)
{
    Show_Alert("   ");
    Show_Alert("");
    EXPECT_TRUE(screen.alerts.isEmpty());
    // A non-blank alert is passed on as given, leading blanks and line break included.
    Show_Alert("  two\r\nlines ");
    ASSERT_EQ(screen.alerts.size(), 1);
    EXPECT_EQ(screen.alerts[0], "  two\r\nlines ");
}

TEST(Colors, TableHoldsTheTenColours)
{
    Init_Colors();
    EXPECT_EQ(Color_Navy, (RgbColor{23, 49, 74}));
    EXPECT_EQ(Color_Amber, (RgbColor{233, 176, 25}));
    EXPECT_EQ(Color_Dark, (RgbColor{44, 61, 77}));
    EXPECT_EQ(Color_Slate_2, Color_Slate);
}

TEST(ResetGlobals, EmptiesTheStationKindOnly)
{
    TestSeams seams;
    Station_Kind = "VISUAL";
    Priority_Filter = "RUSH";
    Reset_Globals();
    EXPECT_TRUE(Station_Kind.isEmpty());
    EXPECT_EQ(Priority_Filter, "RUSH");
}

TEST(StatementPieces, OnlyWholeNumbersMayGoIntoAStatementBare)
{
    const struct {
        const char* text;
        bool whole;
    } cases[] = {
        {"77", true}, {"-1", true}, {"0", true}, {"123456789012345678", true},
        {"", false}, {" 77", false}, {"77 ", false}, {"1.5", false}, {"1e3", false},
        {"77; drop table rack", false}, {"77 OR 1=1", false}, {"--1", false},
        {"1234567890123456789", false}, {"\xd9\xa3", false},
        {"77\n", false}, {"77\r\n", false}, {"\n77", false}, {"77\n88", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Is_Whole_Number(QString::fromUtf8(c.text)), c.whole)
            << QString::fromUtf8(c.text).toUtf8().toPercentEncoding().toStdString();
}

TEST(StatementPieces, BlanksAreTrimmedAndQuotesDoubled)
{
    // Only spaces are cut, so the tab inside stays and ends the result.
    EXPECT_EQ(Trim_Blanks("  a b \t "), "a b \t");
    EXPECT_EQ(Trim_Blanks("   "), "");
    EXPECT_EQ(Double_Quotes("it's ''"), "it''s ''''");
}

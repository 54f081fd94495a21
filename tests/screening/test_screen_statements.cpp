// The screening record against the embedded laboratory database: loading the
// stored results, the save statements exactly as the database receives them,
// the completion flag, the status the save leaves, and saves that must not
// lose ratings.
#include "support/benchFixture.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

// Lab ids of the fixture's samples.
constexpr qint64 VisualReady = 123456;    // VISUAL run 1 READY
constexpr qint64 VisualPending = 123457;  // VISUAL run 1 PENDING
constexpr qint64 SpatReady = 123458;      // SPAT run 1 READY

// Each SetUp builds an empty laboratory database with rack 77 and three samples, then clears the
// statement log so that the seeding inserts never show up in the checks.
class ScreenStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Sends user-interface alerts to screen, whose alerts list the tests expect to stay empty.
        seams.recordScreen();
        file = testsupport::useEmptyLab(seams);
        labdb::addRack(file, {77, "RACK-0042", "LAB1", false});
        labdb::addSample(file, {VisualReady, "00012345", "LAB1", 77, 1, "RUSH", "HYD", "HYDRAULIC", {}, {},
                                {{"VISUAL", 1, "READY", false}}});
        labdb::addSample(file, {VisualPending, "00012346", "LAB1", 77, 2, "NORMAL", "HYD", "HYDRAULIC", {}, {},
                                {{"VISUAL", 1, "PENDING", false}}});
        labdb::addSample(file, {SpatReady, "00012347", "LAB1", 77, 3, "URGENT", "GEAR", "GEARBOX", {}, {},
                                {{"SPAT", 1, "READY", false}}});
        labdb::clearStatementLog();
        seams.employee().Station = "VISUAL";
    }
    // Also what a table of cases calls to start each case afresh.
    void TearDown() override { seams.restore(); }

    // Builds a record for run 1 with status READY and priority NORMAL, so a test can see a save
    // move Status to DONE and take Priority from the database.
    static Screen sample(qint64 labId, const QString& labCode = "LAB1")
    {
        Screen s;
        s.Lab_Id = QString::number(labId);
        s.Lab_Code = labCode;
        s.Run_no = 1;
        s.Status = "READY";
        s.Priority = "NORMAL";
        return s;
    }

    // Rates all eight visual fields. Saved with status_Image left at 0, these ratings make the
    // visual statement carry @completed = 'Y'.
    static void rateVisual(Screen& s)
    {
        s.White_Metal = "NONE";
        s.Babbitt = "NONE";
        s.Precipitate = "VLITE";
        s.Silt = "NONE";
        s.Debris = "NONE";
        s.Dirt = "NONE";
        s.Appearance = "NORML";
        s.Odor = "NORML";
    }

    TestSeams seams;
    QTemporaryDir& dir = seams.dir;
    QString file;
    RecordingUserInterface& screen = seams.screen;
};

// One save and what it must send and leave.
struct SaveCase {
    const char* name;
    const char* station;
    qint64 labId;
    std::function<void(Screen&)> rate;
    const char* statement;
    const char* status;  // Status after the save
};

// The statement must match character for character: a space before each comma that follows a
// quoted rating, bare null for an empty rating, and for SPAT @empnum placed before @testgroup.
// @completed is 'Y' only when the station's group is fully rated and, for visual, status_Image is
// 0. DONE comes from a complete group at the VISUAL or SPAT station, or from PENDING in the
// database. At the SCREENING station a complete group with READY from the database stays READY.
TEST_F(ScreenStatements, SaveSendsTheStationsStatementAndSettlesTheStatus)
{
    const auto none = [](Screen&) {};
    const SaveCase cases[] = {
        {"visual, all eight rated, pictures done", "VISUAL", VisualReady, rateVisual,
         "exec lab.dbo.tgrp_Visual_upd @labid = 123456, @saveaction = 'UPDATE', @testgroup = 'VISUAL', "
         "@empnum = 1234, @white_metal = 'NONE' , @babbitt = 'NONE' , @precipitate = 'VLITE' , "
         "@silt = 'NONE' , @debris = 'NONE' , @dirt = 'NONE' , @appearance = 'NORML' , @odor = 'NORML' , "
         "@completed = 'Y', @runno = 1, @status_image = 0",
         "DONE"},
        {"visual, never rated: bare nulls", "VISUAL", VisualReady, none,
         "exec lab.dbo.tgrp_Visual_upd @labid = 123456, @saveaction = 'UPDATE', @testgroup = 'VISUAL', "
         "@empnum = 1234, @white_metal = null, @babbitt = null, @precipitate = null, @silt = null, "
         "@debris = null, @dirt = null, @appearance = null, @odor = null, @completed = 'N', @runno = 1, "
         "@status_image = 0",
         "READY"},
        // The database keeps the test open (pictures outstanding) and says
        // READY; the complete visual group finishes the sample all the same.
        {"visual, all rated, pictures outstanding", "VISUAL", VisualReady,
         [](Screen& s) { rateVisual(s); s.status_Image = -1; },
         "exec lab.dbo.tgrp_Visual_upd @labid = 123456, @saveaction = 'UPDATE', @testgroup = 'VISUAL', "
         "@empnum = 1234, @white_metal = 'NONE' , @babbitt = 'NONE' , @precipitate = 'VLITE' , "
         "@silt = 'NONE' , @debris = 'NONE' , @dirt = 'NONE' , @appearance = 'NORML' , @odor = 'NORML' , "
         "@completed = 'N', @runno = 1, @status_image = -1",
         "DONE"},
        // Another station sends the visual statement, but only PENDING or
        // DONE from the database finishes its sample.
        {"screening station, database says READY", "SCREENING", VisualReady,
         [](Screen& s) { rateVisual(s); s.status_Image = -1; },
         "exec lab.dbo.tgrp_Visual_upd @labid = 123456, @saveaction = 'UPDATE', @testgroup = 'VISUAL', "
         "@empnum = 1234, @white_metal = 'NONE' , @babbitt = 'NONE' , @precipitate = 'VLITE' , "
         "@silt = 'NONE' , @debris = 'NONE' , @dirt = 'NONE' , @appearance = 'NORML' , @odor = 'NORML' , "
         "@completed = 'N', @runno = 1, @status_image = -1",
         "READY"},
        {"pending from the database is held as done", "VISUAL", VisualPending, none,
         "exec lab.dbo.tgrp_Visual_upd @labid = 123457, @saveaction = 'UPDATE', @testgroup = 'VISUAL', "
         "@empnum = 1234, @white_metal = null, @babbitt = null, @precipitate = null, @silt = null, "
         "@debris = null, @dirt = null, @appearance = null, @odor = null, @completed = 'N', @runno = 1, "
         "@status_image = 0",
         "DONE"},
        {"water, both rated", "SPAT", SpatReady,
         [](Screen& s) { s.H2O_Emul = "NEG"; s.H2O_Free = ".1%"; },
         "exec lab.dbo.tgrp_Spat_upd @labid = 123458, @saveaction = 'UPDATE', @empnum = 1234, "
         "@testgroup = 'SPAT', @h2o_emul = 'NEG' , @h2o_free = '.1%' , @completed = 'Y', @runno = 1",
         "DONE"},
        {"water, free water not rated", "SPAT", SpatReady, [](Screen& s) { s.H2O_Emul = "NEG"; },
         "exec lab.dbo.tgrp_Spat_upd @labid = 123458, @saveaction = 'UPDATE', @empnum = 1234, "
         "@testgroup = 'SPAT', @h2o_emul = 'NEG' , @h2o_free = null, @completed = 'N', @runno = 1",
         "READY"},
        // No water test for this sample: the database answers READY, the
        // complete water group finishes the sample.
        {"water complete, database says READY", "SPAT", VisualReady,
         [](Screen& s) { s.H2O_Emul = "NEG"; s.H2O_Free = "NEG"; },
         "exec lab.dbo.tgrp_Spat_upd @labid = 123456, @saveaction = 'UPDATE', @empnum = 1234, "
         "@testgroup = 'SPAT', @h2o_emul = 'NEG' , @h2o_free = 'NEG' , @completed = 'Y', @runno = 1",
         "DONE"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a fresh database.
        TearDown();
        SetUp();
        Screen s = sample(c.labId);
        c.rate(s);
        s.Edited = true;
        // The employee number arrives as a qint16 QVariant and appears unquoted as @empnum = 1234.
        ASSERT_TRUE(s.Save_Screen(QVariant(qint16(1234)), c.station));
        EXPECT_EQ(labdb::statementLog(), QStringList{c.statement});
        EXPECT_EQ(s.Status, c.status);
        EXPECT_FALSE(s.Edited);
        // A successful save copies the ratings into the dflt_ fields, so isChanged() turns false.
        EXPECT_FALSE(s.isChanged());
        EXPECT_TRUE(screen.alerts.isEmpty());
    }
}

// The database holds the priority as 'CRITICAL ' with a trailing space, and the save reads it back
// trimmed. A save also clears wasViewed, fills the dflt_ copies and leaves one screen_result row
// holding the ratings.
TEST_F(ScreenStatements, SaveTakesPriorityAndStoresTheRatings)
{
    labdb::query(file, "UPDATE sample SET priority = 'CRITICAL ' WHERE lab_id = ?1", {VisualReady});
    Screen s = sample(VisualReady);
    s.SetValues("VISUAL", true);
    s.wasViewed = true;
    ASSERT_TRUE(s.Save_Screen(1234, "VISUAL"));
    EXPECT_EQ(s.Priority, "CRITICAL");
    EXPECT_FALSE(s.wasViewed);
    EXPECT_EQ(s.dflt_Appearance, "NORML");
    EXPECT_EQ(s.dflt_Dirt, "NONE");
    const auto rows = labdb::query(file, "SELECT appearance, dirt FROM screen_result WHERE lab_id = ?1", {VisualReady});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("appearance").toString(), "NORML");
    EXPECT_EQ(rows.first().value("dirt").toString(), "NONE");
}

// Lab code " O'LAB " and odor " IT'S " are trimmed and their quotes doubled in both the load query
// and the save. The log holds exactly those two statements; the save's result is not checked.
TEST_F(ScreenStatements, QuotesInValuesAreDoubled)
{
    Screen s = sample(VisualReady, " O'LAB ");
    s.Get_Current_Results();
    s.Odor = " IT'S ";
    s.Save_Screen(1234, "VISUAL");
    const QStringList log = labdb::statementLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], "exec lab.dbo.tgrp_query @testgroup = 'SCREEN', @labid = 123456, @labcode = 'O''LAB', "
                      "@status = 'READY', @histories = 'N'");
    EXPECT_TRUE(log[1].contains("@odor = 'IT''S' , @completed = 'N'")) << log[1].toStdString();
}

// A non-blank Test_Action replaces the rating update with labtrack_testaction. The trimmed lab id
// is quoted there, and the employee number given as padded text is trimmed.
TEST_F(ScreenStatements, TestActionIsSentInsteadOfTheRatings)
{
    Screen s = sample(VisualReady);
    s.Test_Action = " RETEST ";
    s.Lab_Id = " 123456 ";
    EXPECT_TRUE(s.Save_Screen(QString(" 1234 "), "VISUAL"));
    EXPECT_EQ(labdb::statementLog(),
              QStringList{"exec lab.dbo.labtrack_testaction @empnum = 1234, @labId = '123456', "
                          "@testgrp = 'VISUAL', @testAction = 'RETEST'"});
}

// Lab_Id "0" with an empty Status makes the save return false and send nothing. Unlike a failed
// save, it still clears Edited and wasViewed, while leaving Status empty and the dflt_ copies
// unfilled.
TEST_F(ScreenStatements, EmptyPositionSendsNothing)
{
    Screen s = sample(VisualReady);
    s.Lab_Id = "0";
    s.Status = "";
    s.SetValues("VISUAL", true);
    s.wasViewed = true;
    EXPECT_FALSE(s.Save_Screen(1234, "VISUAL"));
    EXPECT_TRUE(labdb::statementLog().isEmpty());
    EXPECT_FALSE(s.Edited);
    EXPECT_FALSE(s.wasViewed);
    EXPECT_EQ(s.Status, "");
    EXPECT_EQ(s.dflt_Appearance, "");
}

// A save that did not go through leaves the record exactly as it was: the
// technician's ratings stay rated, edited and unsaved.
TEST_F(ScreenStatements, FailedSaveKeepsEverything)
{
    struct Failure {
        const char* name;
        QString labId;
        QVariant empNum;
        bool injectFailure;
        bool sent;
    };
    // The lab id and the employee number must both be whole numbers before anything is sent. A
    // trailing line break, a decimal point, extra text or a missing value each stop the save with
    // an empty log. The injected failure matches the update by its "@labid = 123456," text.
    const Failure failures[] = {
        {"statement failed", "123456", 1234, true, true},
        {"lab id not a whole number", "123456; drop table sample", 1234, false, false},
        {"lab id with a decimal point", "123456.5", 1234, false, false},
        {"lab id with a line break after it", "123456\n", 1234, false, false},
        {"employee number not a whole number", "123456", QString("1234 OR 1=1"), false, false},
        {"no employee number", "123456", QVariant(), false, false},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        labdb::clearStatementLog();
        if (f.injectFailure)
            labdb::Faults::failNext("@labid = 123456,");
        Screen s = sample(VisualReady);
        s.Lab_Id = f.labId;
        s.SetValues("VISUAL", true);
        EXPECT_FALSE(s.Save_Screen(f.empNum, "VISUAL"));
        EXPECT_EQ(labdb::statementLog().size(), f.sent ? 1 : 0);
        EXPECT_TRUE(s.Edited);
        EXPECT_TRUE(s.isChanged());
        EXPECT_EQ(s.Appearance, "NORML");
        EXPECT_EQ(s.dflt_Appearance, "");
        // Status and Priority keep the values sample gave them whenever the save fails.
        EXPECT_EQ(s.Status, "READY");
        EXPECT_EQ(s.Priority, "NORMAL");
    }
    // Nothing reached the database.
    EXPECT_TRUE(labdb::query(file, "SELECT lab_id FROM screen_result").isEmpty());
}

// The database ran the save and listed messages after it.  An error means
// the save is not known to have gone through: the record stays edited and
// unsaved.  A message numbered 0 is only information.
TEST_F(ScreenStatements, ErrorListedAfterTheSaveFailsItAndInformationDoesNot)
{
    // listAfterNext attaches a message to the answer of the matching statement. Number 50000 makes
    // Save_Screen return false, while number 0 lets the save succeed and lets DONE settle.
    const struct {
        const char* name;
        long number;
        bool saved;
    } cases[] = {
        {"error raised after the answer", 50000, false},
        {"informational message", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.alerts.clear();
        labdb::Faults::listAfterNext("@labid = 123456,", {{c.number, "42000", "Odor code refused"}});
        Screen s = sample(VisualReady);
        s.SetValues("VISUAL", true);
        s.Odor = "BURNT";

        EXPECT_EQ(s.Save_Screen(1234, "VISUAL"), c.saved);

        EXPECT_EQ(s.Edited, !c.saved);
        EXPECT_EQ(s.isChanged(), !c.saved);
        EXPECT_EQ(s.dflt_Odor, c.saved ? "BURNT" : "");
        EXPECT_EQ(s.Status, c.saved ? "DONE" : "READY");
        EXPECT_EQ(s.Odor, "BURNT");
        // The error is kept for the rack screen's one alert, not shown
        // here; information is neither kept nor shown.
        EXPECT_TRUE(screen.alerts.isEmpty());
        EXPECT_EQ(s.Save_Errors.contains("Odor code refused"), !c.saved);
    }
}

// Only the four stored columns overwrite fields, so White_Metal keeps HEAVY because its column is
// null. status_Visual becomes -1 while the visual test is READY, and status_Spat stays 0 for this
// sample, which has no SPAT test.
TEST_F(ScreenStatements, LoadFillsRatingsAndStatusesAndKeepsWhatIsNull)
{
    labdb::setScreenResult(file, VisualReady,
                           {{"appearance", "HAZY"}, {"odor", "BURNT"}, {"h2o_free", ".5%"}, {"status_image", -1}});
    Screen s = sample(VisualReady);
    s.White_Metal = "HEAVY";
    s.Get_Current_Results();
    EXPECT_EQ(s.Appearance, "HAZY");
    EXPECT_EQ(s.Odor, "BURNT");
    EXPECT_EQ(s.H2O_Free, ".5%");
    EXPECT_EQ(s.White_Metal, "HEAVY");  // Null in the database
    EXPECT_EQ(s.status_Image, -1);
    EXPECT_EQ(s.status_Visual, -1);     // the visual test is still READY
    EXPECT_EQ(s.status_Spat, 0);
    // A load marks nothing.
    EXPECT_FALSE(s.Edited);
    EXPECT_EQ(s.dflt_Appearance, "");
}

// An empty or non-numeric Lab_Id sends no query. A failed query and a query that returns no row
// (LAB2) each send one statement, but neither changes Appearance or status_Visual.
TEST_F(ScreenStatements, LoadWithoutANumericLabIdOrAnAnswerChangesNothing)
{
    Screen s = sample(VisualReady);
    s.Lab_Id = "";
    s.Get_Current_Results();
    s.Lab_Id = "12x";
    s.Get_Current_Results();
    EXPECT_TRUE(labdb::statementLog().isEmpty());

    s.Lab_Id = "123456";
    s.Appearance = "MILKY";
    labdb::Faults::failNext("tgrp_query");
    s.Get_Current_Results();
    s.Lab_Code = "LAB2";  // no sample of this laboratory: no row
    s.Get_Current_Results();
    EXPECT_EQ(labdb::statementLog().size(), 2);
    EXPECT_EQ(s.Appearance, "MILKY");
    EXPECT_EQ(s.status_Visual, 0);
}

// Get_Field_Status answers with text. IMAGE mirrors status_Image; VISUAL and SPAT give "-1" until
// their group is complete and "0" once it is. SPAT needs both water fields, and lower-case
// "visual" gives "-1" even when the visual group is complete.
TEST_F(ScreenStatements, FieldStatus)
{
    Screen s;
    EXPECT_EQ(s.Get_Field_Status("IMAGE"), "0");
    EXPECT_EQ(s.Get_Field_Status("VISUAL"), "-1");
    EXPECT_EQ(s.Get_Field_Status("SPAT"), "-1");
    s.status_Image = -1;
    s.SetValues("VISUAL", true);
    EXPECT_EQ(s.Get_Field_Status("IMAGE"), "-1");
    EXPECT_EQ(s.Get_Field_Status("VISUAL"), "0");
    s.H2O_Free = "NEG";
    EXPECT_EQ(s.Get_Field_Status("SPAT"), "-1");
    s.H2O_Emul = "1%";
    EXPECT_EQ(s.Get_Field_Status("SPAT"), "0");
    EXPECT_EQ(s.Get_Field_Status("visual"), "-1");
}

}  // namespace

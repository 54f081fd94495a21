// The rack model against the embedded laboratory database: the statements
// exactly as the database receives them, and what it answers.
#include "support/benchFixture.h"
#include <gtest/gtest.h>

namespace {

// Fixed receive time. Sample 123458 is given the day before, and the load test expects Rack_Date
// to equal that earlier day rather than this one.
const QDateTime Received(QDate(2024, 3, 1), QTime(8, 30));

class RackOnLabDb : public LabBenchTest {
protected:
    // Builds rack 77 "RACK-0042" in LAB1 with samples at positions 1, 2 and 5, each holding one
    // VISUAL test in a different state. The log is cleared last so each test sees only the
    // statements its own calls send.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LabBenchTest::SetUp());
        // Technician 1234; every acquisition statement below expects @emp_num = 1234.
        labdb::addEmployee(file, {1234, "LAB1", "pw1234", "Jane", "Doe", false, "Screening", "Technician", {}, false});
        // Second technician, used only as the rack holder in the refusal test.
        labdb::addEmployee(file, {55, "LAB1", "pw55", "Sam", "Reed", false, "Screening", "Technician", {}, false});
        labdb::addRack(file, {77, "RACK-0042", "LAB1", false});
        // Position 1: RUSH priority, target weight 12.5, run 1 READY with the last flag true,
        // which the load test reads back as doPicture and Picture_Required.
        labdb::addSample(file, {123456, "00012345", "LAB1", 77, 1, "RUSH", "HYD", "HYDRAULIC", "12.5",
                                Received, {{"VISUAL", 1, "READY", true}}});
        // Position 2: no weight and no receive time, run 1 already DONE, flag false.
        labdb::addSample(file, {123457, "00012346", "LAB1", 77, 2, "NORMAL", "MENG", "ENGINE", {}, {},
                                {{"VISUAL", 1, "DONE", false}}});
        // Position 5: run 2 still PENDING; loading turns this into DONE for both Status and
        // Init_Status.
        labdb::addSample(file, {123458, "00012347", "LAB1", 77, 5, "RETEST", "GEAR", "GEARBOX", {},
                                Received.addDays(-1), {{"VISUAL", 2, "PENDING", false}}});
        labdb::clearStatementLog();
    }
};

// Seven calls but six statements, so Initialize_pos and the Rack_Desc assignments send nothing.
// The strings are compared character for character, doubled blanks and the trailing blank
// included, so any change to how a statement is built breaks this test.
TEST_F(RackOnLabDb, StatementsReachTheDatabaseExactlyAsWritten)
{
    Rack& rack = Curr_Rack();
    rack.Get_Samples("VISUAL", "");
    rack.Initialize_pos();
    rack.Rack_Desc = "RACK-0042";
    rack.Rack_Load(rack.Rack_Desc, "VISUAL");
    EXPECT_TRUE(rack.Rack_Status_Update("GET"));
    rack.Get_Rack_Priority("LAB1", "VISUAL");
    EXPECT_EQ(rack.Sample_Found("00012345", "VISUAL"), "RACK-0042");
    EXPECT_TRUE(rack.Rack_Status_Update("PUT"));

    const QStringList expected = {
        "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'VISUAL' , @priority = null, "
        "@spat = null, @visual = -1 , @test = 'N'",
        "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'VISUAL'",
        "exec labrack.dbo.rack_acquisition_upd @rack_id = 77, @emp_num = 1234, @station = 'VISUAL', "
        "@action = 'GET'",
        "labrack.dbo.get_rack_priority 'LAB1' , 'VISUAL' , 0, 0, 0",
        "exec labrack.dbo.Get_RackSample  @lab_number = '00012345', @lab_code = 'LAB1', @lab_id = null, "
        "@test_group = 'VISUAL', @weight_required = 0, @showWeighed = 0, @status = 'READY', @test = 'n' ",
        "exec labrack.dbo.rack_acquisition_upd @rack_id = 77, @emp_num = 1234, @station = 'VISUAL', "
        "@action = 'PUT'",
    };
    EXPECT_EQ(labdb::statementLog(), expected);
    // The alerts are joined into the failure message so an unexpected dialog shows its text.
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join("\n").toStdString();
}

TEST_F(RackOnLabDb, LoadBuildsThePositionsTheDatabaseHolds)
{
    Rack& rack = Curr_Rack();
    rack.Rack_Desc = "RACK-0042";
    rack.Rack_Load(rack.Rack_Desc, "VISUAL");
    EXPECT_EQ(rack.Rack_id, "77");
    // The rack always has 20 positions though only three are occupied.
    ASSERT_EQ(rack.Pos.Count(), 20);
    EXPECT_EQ(rack.Pos(1).Lab_Id, "123456");
    EXPECT_EQ(rack.Pos(1).Sample_Desc, "00012345");
    EXPECT_EQ(rack.Pos(1).Status, "READY");
    EXPECT_EQ(rack.Pos(1).Priority, "RUSH");
    EXPECT_EQ(rack.Pos(1).TargetWeight, "12.5");
    EXPECT_TRUE(rack.Pos(1).doPicture);
    EXPECT_TRUE(rack.Pos(1).Picture_Required);
    EXPECT_EQ(rack.Pos(2).Status, "DONE");
    EXPECT_FALSE(rack.Pos(2).doPicture);
    // Positions 3 and 4 lie between occupied ones and must stay empty, marked by Lab_Id "0".
    for (int k : {3, 4})
        EXPECT_EQ(rack.Pos(k).Lab_Id, "0") << k;
    EXPECT_EQ(rack.Pos(5).Lab_Id, "123458");
    EXPECT_EQ(rack.Pos(5).Status, "DONE");  // pending counts as done
    EXPECT_EQ(rack.Pos(5).Init_Status, "DONE");
    EXPECT_EQ(rack.Pos(5).Run_no, 2);
    EXPECT_EQ(rack.Rack_Date, Received.addDays(-1));
    // Each position owns a screen object whose emptiness follows Lab_Id "0" and whose lab number
    // mirrors Sample_Desc.
    for (const auto& p : rack.Pos) {
        ASSERT_NE(p->screen(), nullptr);
        EXPECT_EQ(p->screen()->isEmpty, p->Lab_Id == "0");
        EXPECT_EQ(p->screen()->Lab_Number, p->Sample_Desc);
    }
    EXPECT_EQ(rack.Pos(1).screen()->Lab_Code, "LAB1");
}

TEST_F(RackOnLabDb, AcquisitionRefusedWhileAnotherStationHoldsTheRack)
{
    // Technician 55 at station SPAT already holds rack 77, so GET must be refused and report who
    // holds it.
    labdb::setRackHolder(file, 77, 55, "SPAT");
    Rack& rack = Curr_Rack();
    rack.Rack_Desc = "RACK-0042";
    rack.Rack_Load(rack.Rack_Desc, "VISUAL");
    EXPECT_FALSE(rack.Rack_Status_Update("GET"));
    EXPECT_EQ(rack.Curr_User.toInt(), 55);
    EXPECT_EQ(rack.Curr_Station, "SPAT");
    EXPECT_FALSE(rack.Rack_Status.isEmpty());
}

TEST_F(RackOnLabDb, FailedLoadIsATypedErrorAndTimeoutsAreRetried)
{
    Rack& rack = Curr_Rack();
    // A failed load throws RackLoadError, leaves Rack_id empty and keeps the 20 positions.
    labdb::Faults::failNext("outstanding_rackTests");
    EXPECT_THROW(rack.Rack_Load("RACK-0042", "VISUAL"), RackLoadError);
    EXPECT_EQ(rack.Rack_id, "");
    EXPECT_EQ(rack.Pos.Count(), 20);

    labdb::clearStatementLog();
    // Two timeouts followed by success: the log holds 2 timed-out attempts + 1 answered attempt =
    // 3 statements.
    labdb::Faults::timeoutNext("outstanding_rackTests", 2);
    rack.Rack_Load("RACK-0042", "VISUAL");
    EXPECT_EQ(rack.Rack_id, "77");
    EXPECT_EQ(labdb::statementLog().size(), 3);
}

TEST_F(RackOnLabDb, FailedReleaseIsATypedError)
{
    Rack& rack = Curr_Rack();
    rack.Rack_Load("RACK-0042", "VISUAL");
    labdb::Faults::failNext("rack_acquisition_upd");
    EXPECT_THROW(rack.Rack_Status_Update("PUT"), RackStatusError);
}

// A taking or giving back that fails says what happened: the database's own
// words when it answered with an error, silence only when it timed out.
struct StatusFailure {
    // Used as the test name through PrintTo and the INSTANTIATE lambda.
    const char* name;
    const char* action;
    bool timesOut;            // every execution times out instead of an error
    const char* expected;     // in the failure's text
};

// gtest prints only the name when reporting a failing parameter.
void PrintTo(const StatusFailure& c, std::ostream* os) { *os << c.name; }

// Both actions, each with an error answer and a timeout. An error's text carries the database
// message after a blank line (CRLF CRLF).
const StatusFailure statusFailures[] = {
    {"AcquisitionRefused", "GET", false,
     "could not be acquired: the laboratory database answered with an error.\r\n\r\n"
     "Transaction was deadlocked on lock resources"},
    {"ReleaseRefused", "PUT", false,
     "could not be released: the laboratory database answered with an error.\r\n\r\n"
     "Transaction was deadlocked on lock resources"},
    {"AcquisitionTimedOut", "GET", true, "could not be acquired: the laboratory database did not answer."},
    {"ReleaseTimedOut", "PUT", true, "could not be released: the laboratory database did not answer."},
};

class RackStatusFailure : public RackOnLabDb, public ::testing::WithParamInterface<StatusFailure> {};

TEST_P(RackStatusFailure, SaysWhatTheDatabaseAnswered)
{
    const StatusFailure& c = GetParam();
    Rack& rack = Curr_Rack();
    rack.Rack_Desc = "RACK-0042";
    rack.Rack_Load(rack.Rack_Desc, "VISUAL");
    // Max_Retries timeouts, so no retry can succeed; otherwise a single command error carrying the
    // deadlock message.
    if (c.timesOut) {
        labdb::Faults::timeoutNext("rack_acquisition_upd", dbModule::Max_Retries);
    } else {
        labdb::Faults::failNext("rack_acquisition_upd", 1, labdb::CommandErrorNumber,
                                "Transaction was deadlocked on lock resources");
    }
    QString text;
    // If nothing is thrown, text stays empty and the check below fails.
    try {
        rack.Rack_Status_Update(c.action);
    } catch (const RackStatusError& e) {
        text = e.text;
    }
    EXPECT_TRUE(text.contains(QLatin1String(c.expected))) << text.toStdString();
    // The wording of the other failure kind must be absent: "answered" on a timeout, "did not
    // answer" on an error.
    EXPECT_FALSE(text.contains(QLatin1String(c.timesOut ? "answered" : "did not answer"))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(AcquisitionAndRelease, RackStatusFailure, ::testing::ValuesIn(statusFailures),
                         [](const ::testing::TestParamInfo<StatusFailure>& info) { return std::string(info.param.name); });

TEST_F(RackOnLabDb, EveryDemoRackLoadsAndIsTakenAndGivenBack)
{
    // Switches the connection to a freshly built demo database, so everything below runs against
    // its racks instead of the fixture's.
    dbModule::Connection_String = labdb::createDemoDatabase(dir.filePath("demo.sqlite"));
    for (const char* station : {"VISUAL", "SPAT"}) {
        SCOPED_TRACE(station);
        // The employee's station is set per pass, so each station's outstanding list is fetched
        // and loaded for that station.
        Curr_Employee().Station = station;
        Rack& rack = Curr_Rack();
        QStringList names;
        Recordset list = rack.Get_Samples(station, "");
        ASSERT_TRUE(list.isOpen());
        for (; !list.eof(); list.moveNext())
            names << list.field("RACK_DESC").toString().trimmed();
        // At least five racks per station, so the loop exercises more than a single rack.
        ASSERT_GE(names.size(), 5);
        int refused = 0;
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            rack.Initialize_pos();
            rack.Rack_Desc = name;
            rack.Rack_Load(rack.Rack_Desc, station);
            EXPECT_FALSE(rack.Rack_id.isEmpty());
            EXPECT_EQ(rack.Pos.Count(), 20);
            int occupied = 0;
            for (const auto& p : rack.Pos) {
                ASSERT_NE(p->screen(), nullptr);
                // A PENDING test is never left on a position after loading.
                EXPECT_NE(p->Status, "PENDING");
                if (p->Lab_Id != "0") {
                    ++occupied;
                    // Occupied positions carry eight-character lab numbers.
                    EXPECT_EQ(p->Sample_Desc.size(), 8);
                }
            }
            EXPECT_GT(occupied, 0);
            if (!rack.Rack_Status_Update("GET"))
                ++refused;
            // Given back even after a refused GET.
            rack.Rack_Status_Update("PUT");
            // The lab-number search finds each rack by one of its samples.
            for (const auto& p : rack.Pos) {
                if (p->Lab_Id != "0" && p->Status == "READY") {
                    // Rack_Desc is overwritten so the equality proves Sample_Found returned the
                    // database's rack name, not the field's old value.
                    rack.Rack_Desc = "another";
                    EXPECT_EQ(rack.Sample_Found(p->Sample_Desc, station), name);
                    // Only the first READY sample per rack is searched.
                    break;
                }
            }
        }
        EXPECT_EQ(refused, QString(station) == "VISUAL" ? 1 : 0);  // one rack is held elsewhere
    }
    // No alert may be raised across both stations.
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join("\n").toStdString();
}

}  // namespace

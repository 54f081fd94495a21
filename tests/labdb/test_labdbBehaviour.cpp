// What the embedded database does over several statements: rack acquisition
// between benches, saves and loads, refused texts, and the test hooks as
// dbModule sees them.
#include "labFixture.h"
#include <QDir>

namespace {

struct Acquisition {
    int error;
    QVariant user;
    QVariant station;
    QString message;
};

Acquisition acquire(int empNum, const QString& station, const QString& action, int rackId = 77)
{
    Recordset rs = dbModule::Get_Recordset(
        QString("exec labrack.dbo.rack_acquisition_upd @rack_id = %1, @emp_num = %2, @station = '%3', @action = '%4'")
            .arg(rackId).arg(empNum).arg(station, action),
        true);
    EXPECT_EQ(rs.rowCount(), 1);
    return {rs.field("ERROR").toInt(), rs.field("CURR_USER"), rs.field("CURR_STATION"), rs.field("MESSAGE").toString()};
}

TEST_F(LabFixture, AcquisitionAndReleaseBetweenTwoTechniciansAndTwoStations)
{
    struct Step {
        int empNum;
        const char* station;
        const char* action;
        int error;
        QVariant holder;         // CURR_USER after the step
        const char* holderStation;
    };
    const Step steps[] = {
        {1234, "VISUAL", "GET", 0, 1234, "VISUAL"},
        {1234, "VISUAL", "GET", 0, 1234, "VISUAL"},   // already held: still 0
        {55, "SPAT", "GET", 1, 1234, "VISUAL"},       // another bench is refused
        {55, "VISUAL", "GET", 1, 1234, "VISUAL"},     // another technician at the same kind of bench too
        {55, "SPAT", "PUT", 1, 1234, "VISUAL"},       // nor may another bench release it
        {55, "VISUAL", "PUT", 0, QVariant(), nullptr},// after a lock and another login the rack is freed
        {55, "SPAT", "GET", 0, 55, "SPAT"},
        {1234, "VISUAL", "GET", 1, 55, "SPAT"},
        {55, "SPAT", "PUT", 0, QVariant(), nullptr},
        {55, "SPAT", "PUT", 0, QVariant(), nullptr},  // releasing a free rack is harmless
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        const Acquisition a = acquire(s.empNum, s.station, s.action);
        EXPECT_EQ(a.error, s.error);
        EXPECT_EQ(a.user.isNull(), s.holder.isNull());
        if (!s.holder.isNull()) {
            EXPECT_EQ(a.user.toInt(), s.holder.toInt());
        }
        if (s.holderStation) {
            EXPECT_EQ(a.station.toString(), s.holderStation);
        }
        if (s.error != 0) {
            EXPECT_TRUE(a.message.contains(a.user.toString())) << a.message.toStdString();
        }
    }
    // The rack contents show the holder the acquisition stored.
    acquire(1234, "VISUAL", "GET");
    Recordset rs = dbModule::Get_Recordset(
        "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'VISUAL'", true);
    EXPECT_EQ(rs.field("CURR_USER").toInt(), 1234);
    EXPECT_EQ(rs.field("CURR_STATION").toString(), "VISUAL");
    EXPECT_EQ(rs.field("CURRENT_RACK_STATUS").toString(), "IN USE");
}

QString visualSave(int labId, const QStringList& eight, const QString& completed, int statusImage, int runNo = 1)
{
    static const char* names[] = {"white_metal", "babbitt", "precipitate", "silt", "debris", "dirt", "appearance", "odor"};
    QString text = QString("exec lab.dbo.tgrp_Visual_upd @labid = %1, @saveaction = 'UPDATE', @testgroup = 'VISUAL', @empnum = 1234")
                       .arg(labId);
    for (int i = 0; i < 8; ++i) {
        const QString v = eight.value(i);
        text += QString(", @%1 = %2").arg(names[i], v.isEmpty() ? "null" : "'" + QString(v).replace("'", "''") + "' ");
    }
    return text + QString(", @completed = %1, @runno = %2, @status_image = %3").arg(completed).arg(runNo).arg(statusImage);
}

QString tgrpQuery(int labId)
{
    return QString("exec lab.dbo.tgrp_query @testgroup = 'SCREEN', @labid = %1, @labcode = 'LAB1', @status = 'READY', @histories = 'N'")
        .arg(labId);
}

QString rackStatusOf(int position)
{
    Recordset rs = dbModule::Get_Recordset(
        "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'VISUAL'", true);
    for (; !rs.eof(); rs.moveNext())
        if (rs.field("POSITION").toInt() == position)
            return rs.field("STATUS").toString();
    return {};
}

TEST_F(LabFixture, SaveThenLoadGivesTheSavedRatingsAndTheFinishedStatus)
{
    const QStringList ratings = {"NONE", "LIGHT", "VLITE", "NONE", "MODER", "NONE", "HAZY", "BURNT"};
    Recordset answer = dbModule::Get_Recordset(visualSave(123456, ratings, "'Y'", 0), true);
    EXPECT_EQ(answer.field("LAB_STATUS").toString(), "DONE");

    Recordset rs = dbModule::Get_Recordset(tgrpQuery(123456), true);
    ASSERT_EQ(rs.rowCount(), 1);
    const char* columns[] = {"WHITE_METAL", "BABBITT", "PRECIPITATE", "SILT", "DEBRIS", "DIRT", "APPEARANCE", "ODOR"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rs.field(columns[i]).toString(), ratings[i]) << columns[i];
    EXPECT_EQ(rs.field("STATUS_VISUAL").toInt(), 0);
    EXPECT_EQ(rs.field("STATUS_IMAGE").toInt(), 0);
    EXPECT_EQ(rs.field("STATUS_SPAT").toInt(), -1);   // the water test is still outstanding
    EXPECT_EQ(rackStatusOf(1), "DONE");

    // The rack is still outstanding at the water station, no longer listed for
    // the visual one once its last visual sample is done.
    EXPECT_EQ(dbModule::Get_Recordset("labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'VISUAL' , @priority = 'RUSH', @spat = null, @visual = -1 , @test = 'N'", true).rowCount(), 0);
}

TEST_F(LabFixture, SaveWithNullsKeepsStoredRatingsAndNeverReopensAFinishedTest)
{
    const QStringList first = {"NONE", "NONE", "VLITE", "", "", "", "NORML", ""};
    EXPECT_EQ(dbModule::Get_Recordset(visualSave(123456, first, "'N'", -1), true).field("LAB_STATUS").toString(), "READY");

    // A rack save sends the never-opened position with nulls.
    dbModule::Get_Recordset(visualSave(123456, {}, "'N'", 0), true);
    Recordset rs = dbModule::Get_Recordset(tgrpQuery(123456), true);
    EXPECT_EQ(rs.field("PRECIPITATE").toString(), "VLITE");
    EXPECT_EQ(rs.field("APPEARANCE").toString(), "NORML");
    EXPECT_TRUE(rs.field("SILT").isNull());
    EXPECT_EQ(rs.field("STATUS_IMAGE").toInt(), -1);   // a null save does not clear the picture mark
    EXPECT_EQ(rs.field("STATUS_VISUAL").toInt(), -1);

    // The rest of the group later, the first part not sent again: complete,
    // pictures taken, so the test is done.
    const QStringList rest = {"", "", "", "NONE", "LIGHT", "NONE", "", "NORML"};
    EXPECT_EQ(dbModule::Get_Recordset(visualSave(123456, rest, "'N'", 0), true).field("LAB_STATUS").toString(), "DONE");

    // Saving the finished sample again unopened keeps everything.
    Recordset again = dbModule::Get_Recordset(visualSave(123456, {}, "'N'", 0), true);
    EXPECT_EQ(again.field("LAB_STATUS").toString(), "DONE");
    EXPECT_EQ(stored("SELECT status FROM lab_tracking WHERE lab_id = 123456 AND test_group = 'VISUAL'").toString(), "DONE");
    EXPECT_EQ(stored("SELECT precipitate FROM screen_result WHERE lab_id = 123456").toString(), "VLITE");

    // Water: 'N' on a done test never reopens it either.
    dbModule::Get_Recordset("exec lab.dbo.tgrp_Spat_upd @labid = 123456, @saveaction = 'UPDATE', @empnum = 1234, @testgroup = 'SPAT', @h2o_emul = 'NEG' , @h2o_free = 'NEG' , @completed = 'Y', @runno = 1", true);
    Recordset water = dbModule::Get_Recordset("exec lab.dbo.tgrp_Spat_upd @labid = 123456, @saveaction = 'UPDATE', @empnum = 1234, @testgroup = 'SPAT', @h2o_emul = '.5%' , @h2o_free = null, @completed = 'N', @runno = 1", true);
    EXPECT_EQ(water.field("LAB_STATUS").toString(), "DONE");
    EXPECT_EQ(stored("SELECT h2o_free || '/' || h2o_emul FROM screen_result WHERE lab_id = 123456").toString(), "NEG/.5%");
}

TEST_F(LabFixture, QuotesInValuesRoundTripUnchanged)
{
    labdb::addRack(file, {90, "O'BRIEN RACK", "LAB1", false});
    labdb::addSample(file, {123470, "00012360", "LAB1", 90, 3, "NORMAL", "HYD", "HYDRAULIC", {}, {},
                            {{"VISUAL", 1, "READY", false}}});
    Recordset rack = dbModule::Get_Recordset(
        "exec labrack.dbo.outstanding_rackTests @rack_desc = 'O''BRIEN RACK', @test_group = 'VISUAL'", true);
    ASSERT_EQ(rack.rowCount(), 1);
    EXPECT_EQ(rack.field("RACK_DESC").toString(), "O'BRIEN RACK");

    Recordset list = dbModule::Get_Recordset("labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'VISUAL' , @priority = null, @spat = null, @visual = -1 , @test = 'N'", true);
    QStringList names;
    for (; !list.eof(); list.moveNext())
        names << list.field("RACK_DESC").toString();
    EXPECT_TRUE(names.contains("O'BRIEN RACK"));

    // A rating holding quotes (and what would end the statement) is stored as sent.
    const QString odd = "x'); delete from sample; --'";
    dbModule::Get_Recordset(visualSave(123470, {"", "", "", "", "", "", odd, ""}, "'N'", 0), true);
    EXPECT_EQ(dbModule::Get_Recordset(tgrpQuery(123470), true).field("APPEARANCE").toString(), odd);
    EXPECT_EQ(stored("SELECT count(*) FROM sample").toInt(), 8);

    // The password with its doubled quote is among the statement cases; a
    // leading blank counts, a different case does not match.
    labdb::addEmployee(file, {77, "LAB1", " it's", "Pat", "Quinn", false, "Screening", "Technician", {}, false});
    EXPECT_EQ(dbModule::Get_Recordset("exec lab.dbo.validate_password @source = 'Zub', @UserPassword = ' it''s', @labcode = 'LAB1'", true)
                  .field("EMP_NUM").toInt(), 77);
    EXPECT_EQ(dbModule::Get_Recordset("exec lab.dbo.validate_password @source = 'Zub', @UserPassword = 'it''s', @labcode = 'LAB1'", true)
                  .rowCount(), 0);
    // Stored only as a salted hash.
    EXPECT_FALSE(stored("SELECT password_hash FROM employee WHERE emp_num = 77").toString().contains("it's"));
    EXPECT_THROW(labdb::addEmployee(file, {78, "LAB1", " it's", "Dup", "Licate", false, "", "", {}, false}), labdb::FixtureError);
}

TEST_F(LabFixture, RefusedTextsFailLikeTheServerAndLeaveTheDatabaseWorking)
{
    const char* texts[] = {
        "exec lab.dbo.no_such_procedure @a = 1",
        "exec sop.dbo.validate_password @source = 'Zub', @UserPassword = 'x', @labcode = 'LAB1'",
        "exec lab.dbo.tgrp_query @testgroup = 'SCREEN', @labid = 123456, @bogus = 1",
        "exec lab.dbo.tgrp_query @testgroup = 'SCREEN'",
        "exec labrack.dbo.rack_acquisition_upd @rack_id = 'abc', @emp_num = 1234, @station = 'VISUAL', @action = 'GET'",
        "labrack.dbo.get_rack_priority 'LAB1' , 'VISUAL' , 0, 0, 0, 0, 0, 0",
        "exec lab.dbo.validate_password @source = 'Zub', @UserPassword = 'unclosed",
        "exec lab.dbo.validate_password @source = 'Zub' @UserPassword = 'x'",
        "labrack.dbo.outstanding_racks @lab_code = 'LAB1', 'VISUAL'",
        "select * from employee",
        "select password_hash from mordt.dbo.view_employees",
        "select * from sop.dbo.documents; delete from sample",
        "select * from sop.dbo.documents -- comment",
        "delete from lab.dbo.lab_tracking",
        "update sop.dbo.documents set DOC_ID = 'x'",
        "select * from lab.dbo.documents",
        "select * from sop.dbo.documents where load_extension('x') = 1",
        "pragma table_info(sample)",
        "",
        "   ",
        "exec",
        "exec lab",
        "\"select\" 1",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Recordset rs = dbModule::Get_Recordset(text, true);
        EXPECT_FALSE(rs.isOpen());
        EXPECT_THROW(rs.eof(), RecordsetError);
        EXPECT_FALSE(dbModule::Execute_SQL(text, true));

        // The connection lists one error with a number and a message.
        auto connection = db::createConnection(dbModule::Connection_String);
        connection->open(dbModule::Connection_String);
        EXPECT_FALSE(connection->execute(text).ok);
        ASSERT_EQ(connection->errors().size(), 1);
        EXPECT_EQ(connection->errors()[0].number, labdb::CommandErrorNumber);
        EXPECT_FALSE(connection->errors()[0].description.isEmpty());
    }
    EXPECT_TRUE(screen.alerts.isEmpty());   // failures show nothing
    EXPECT_EQ(stored("SELECT count(*) FROM sample").toInt(), 7);
    EXPECT_EQ(stored("SELECT count(*) FROM lab_tracking").toInt(), 11);
    EXPECT_EQ(dbModule::Get_Recordset(tgrpQuery(123456), true).rowCount(), 1);
}

// A number too long for the server, or a decimal whose whole part an integer
// parameter cannot hold, is refused with the server's error; a decimal that
// fits loses its fraction.
TEST_F(LabFixture, NumbersOutOfRangeAreRefusedAndDecimalsInRangeCut)
{
    const QString many = "1" + QString(60, '7') + ".";
    const QString beyond64 = "1" + QString(29, '7') + ".";
    const QString delete_ = "exec labrack.dbo.set_Batch_Sample_del @batch_id = %1, @position = %2";
    struct Case {
        const char* name;
        QString text;
        QString error;   // the end of the one error; empty when the statement runs
    };
    const Case cases[] = {
        {"decimal of many digits", delete_.arg(many, "3"),
         "The number '" + many + "' is out of the range for numeric representation (maximum precision 38)."},
        {"whole number of 39 digits", delete_.arg("17", QString(39, '9')),
         "The number '" + QString(39, '9') + "' is out of the range for numeric representation (maximum precision 38)."},
        {"decimal beyond 64 bits", delete_.arg(beyond64, "3"),
         "Error converting data type numeric to int (parameter @batch_id of set_Batch_Sample_del)."},
        {"negative decimal beyond 64 bits", delete_.arg("17", "-" + beyond64),
         "Error converting data type numeric to int (parameter @position of set_Batch_Sample_del)."},
        {"2 to the 63rd as a decimal", delete_.arg("9223372036854775808.0", "3"),
         "Error converting data type numeric to int (parameter @batch_id of set_Batch_Sample_del)."},
        // Digits of another script are no number the server reads.
        {"decimal in Arabic-Indic digits", delete_.arg(QString::fromUtf8("\u0661\u0667."), "3"),
         QString::fromUtf8("Incorrect syntax near '\u0661\u0667.'.")},
        {"decimal within range", delete_.arg("17.9", "3.2"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto connection = db::createConnection(dbModule::Connection_String);
        connection->open(dbModule::Connection_String);
        const bool ok = connection->execute(c.text).ok;
        if (c.error.isEmpty()) {
            EXPECT_TRUE(ok);
            continue;
        }
        EXPECT_FALSE(ok);
        const auto errors = connection->errors();
        EXPECT_EQ(errors.size(), 1);
        if (errors.isEmpty())
            continue;
        EXPECT_EQ(errors[0].number, labdb::CommandErrorNumber);
        EXPECT_TRUE(errors[0].description.endsWith(c.error)) << errors[0].description.toStdString();
    }
    // Only the decimals within range took a row: position 3 of batch 17.
    EXPECT_EQ(stored("SELECT group_concat(position) FROM instrument_batch_sample WHERE batch_id = 17").toString(), "1");
}

TEST_F(LabFixture, AProcedureErrorRollsBackWhatItChanged)
{
    // Inserting a test that is already outstanding raises an error.
    const QString text = "exec lab.dbo.labtrack_insertTest @labId = 123456, @testgrp = 'Visual', @Comments = 'again'";
    EXPECT_FALSE(dbModule::Execute_SQL(text, false));
    EXPECT_EQ(stored("SELECT count(*) FROM lab_tracking WHERE lab_id = 123456 AND test_group = 'VISUAL'").toInt(), 1);
    // The new test of a water sample is stored as VISUAL with pictures, and the
    // sample then needs pictures at the water station.
    EXPECT_TRUE(dbModule::Execute_SQL("exec lab.dbo.labtrack_insertTest @labId = 123459, @testgrp = 'Visual', @Comments = 'Inserted by Spat station.  Metal/Debris present in sample.'", false));
    Recordset rs = dbModule::Get_Recordset(
        "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'SPAT'", true);
    rs.moveNext();
    EXPECT_EQ(rs.field("POSITION").toInt(), 6);
    EXPECT_GT(rs.field("PICTURE_REQUIRED").toInt(), 0);
}

// ---- the test hooks, seen through dbModule ----

const QString Query = "exec lab.dbo.tgrp_query @testgroup = 'SCREEN', @labid = 123456, @labcode = 'LAB1', @status = 'READY', @histories = 'N'";

TEST_F(LabFixture, TimeoutsAreRetriedUpToFiveExecutions)
{
    labdb::Faults::timeoutNext("tgrp_query", 2);
    Recordset rs = dbModule::Get_Recordset(Query, true);
    EXPECT_TRUE(rs.isOpen());
    EXPECT_EQ(labdb::statementLog(), QStringList(3, Query));

    labdb::clearStatementLog();
    labdb::Faults::timeoutNext("TGRP_QUERY", 7);   // the pattern ignores case
    EXPECT_FALSE(dbModule::Get_Recordset(Query, true).isOpen());
    EXPECT_EQ(labdb::statementLog().size(), 5);
    EXPECT_TRUE(screen.alerts.isEmpty());

    // Two of the seven are left; other statements are not touched.
    labdb::clearStatementLog();
    EXPECT_TRUE(dbModule::Execute_SQL("update lab.dbo.testgroup_kf set    weight =  null  where  lab_id = 123460 and    run_no = 1 and    date_completed is null ", true));
    EXPECT_EQ(labdb::statementLog().size(), 1);
    EXPECT_TRUE(dbModule::Get_Recordset(Query, true).isOpen());
    EXPECT_EQ(labdb::statementLog().size(), 4);
}

TEST_F(LabFixture, InjectedFailuresWarningsAndInformation)
{
    struct Case {
        const char* name;
        std::function<void()> arm;
        bool opened;        // Get_Recordset gives an opened recordset
        bool executeOk;     // Execute_SQL's answer for the same fault
        QString alert;      // what Get_Recordset shows (errors asked for)
    };
    const Case cases[] = {
        {"failure", [] { labdb::Faults::failNext("", 2, 208, "Invalid object name 'x'."); }, false, false, ""},
        {"warning", [] { labdb::Faults::warnNext("tgrp", "Rack data is stale", 50001, 2); }, true, false,
         "Error[50001]\r\n\r\nRack data is stale\r\n\r\n\r\n"},
        {"information", [] { labdb::Faults::infoNext("tgrp", "Changed database context to 'lab'.", 2); }, true, true, ""},
        {"two listed", [] {
             labdb::Faults::listAfterNext("tgrp", {{0, "01000", "note"}, {3621, "01000", "The statement has been terminated."},
                                                   {-2147217900L, "42000", "Second"}}, 2);
         }, true, false, "Error[3621]\r\n\r\nThe statement has been terminated.\r\n\r\n\r\nError[-2147217900]\r\n\r\nSecond\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.alerts.clear();
        labdb::clearStatementLog();
        c.arm();
        Recordset rs = dbModule::Get_Recordset(Query, true);
        EXPECT_EQ(rs.isOpen(), c.opened);
        if (c.opened) {
            EXPECT_EQ(rs.rowCount(), 1);
        }
        EXPECT_EQ(screen.alerts, c.alert.isEmpty() ? QStringList() : QStringList{c.alert});
        EXPECT_EQ(dbModule::Execute_SQL(Query, false), c.executeOk);
        EXPECT_EQ(labdb::statementLog().size(), 2);   // neither is retried
        labdb::Faults::clear();
    }
}

TEST_F(LabFixture, OpeningFailuresReachTheCaller)
{
    labdb::Faults::failNextOpen(1, "Login failed for user 'bench'.");
    try {
        dbModule::Get_Recordset(Query, true);
        FAIL() << "no ConnectionError";
    } catch (const db::ConnectionError& e) {
        EXPECT_TRUE(e.message.contains("Login failed"));
    }
    EXPECT_TRUE(labdb::statementLog().isEmpty());
    EXPECT_TRUE(dbModule::Get_Recordset(Query, true).isOpen());   // only the next opening failed

    const QString missing = labdb::connectionString(dir.filePath("absent.sqlite"));
    dbModule::Connection_String = missing;
    EXPECT_THROW(dbModule::Execute_SQL(Query, true), db::ConnectionError);
    EXPECT_FALSE(QFile::exists(dir.filePath("absent.sqlite")));   // never created by a connection
}

// A fixture's copy must hold what an open handle wrote (still in the
// write-ahead log) and must replace a copy left from before, not add to it.
TEST_F(LabFixture, ACopyHoldsWhatOpenHandlesWroteAndReplacesTheOldCopy)
{
    auto held = db::createConnection(dbModule::Connection_String);   // keeps a handle open
    const QString copy = dir.filePath("copy.sqlite");
    labdb::copyDatabase(file, copy);
    labdb::addRack(copy, {90, "ONLY-IN-THE-OLD-COPY", "LAB1", false});
    labdb::addRack(file, {91, "RACK-AFTER", "LAB1", false});

    const QString connection = labdb::copyDatabase(file, copy);
    EXPECT_EQ(connection, labdb::connectionString(copy));
    const auto racks = labdb::query(copy, "SELECT rack_desc FROM rack ORDER BY rack_id");
    QStringList names;
    for (const auto& row : racks)
        names << row.value("rack_desc").toString();
    EXPECT_EQ(names, (QStringList{"RACK-0042", "RACK-0043", "RACK-TEST", "RACK-OTHER", "RACK-AFTER"}));
    EXPECT_EQ(labdb::query(copy, "SELECT password_hash FROM employee WHERE emp_num = 1234").first().value("password_hash"),
              stored("SELECT password_hash FROM employee WHERE emp_num = 1234"));
}

TEST(LabDemo, DemoDatabaseServesBothStations)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("demo.sqlite");
    dbModule::Connection_String = labdb::createDemoDatabase(file);
    for (const QString& station : QStringList{"VISUAL", "SPAT"}) {
        SCOPED_TRACE(station.toStdString());
        Recordset racks = dbModule::Get_Recordset(
            QString("labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = '%1' , @priority = null, %2, @test = 'N'")
                .arg(station, station == "VISUAL" ? "@spat = null, @visual = -1 " : "@spat = -1, @visual = null "),
            true);
        EXPECT_GE(racks.rowCount(), 6);
        // The finished racks of both stations are listed at neither: the
        // README tells a new user that R008 is finished.
        QStringList listed;
        for (racks.moveFirst(); !racks.eof(); racks.moveNext())
            listed << racks.field("RACK_DESC").toString().trimmed();
        EXPECT_FALSE(listed.contains("VIS-R008")) << listed.join(", ").toStdString();
        EXPECT_FALSE(listed.contains("SPT-R008")) << listed.join(", ").toStdString();
        racks.moveFirst();
        Recordset priorities = dbModule::Get_Recordset(QString("labrack.dbo.get_rack_priority 'LAB1' , '%1' , 0, 0, 0").arg(station), true);
        EXPECT_EQ(priorities.rowCount(), 4);
        Recordset rack = dbModule::Get_Recordset(
            QString("exec labrack.dbo.outstanding_rackTests @rack_desc = '%1', @test_group = '%2'")
                .arg(racks.field("RACK_DESC").toString(), station),
            true);
        EXPECT_GE(rack.rowCount(), 10);
        EXPECT_LE(rack.rowCount(), 20);
    }
    for (const labdb::DemoLogin& login : labdb::demoPasswords()) {
        Recordset rs = dbModule::Get_Recordset(
            QString("exec lab.dbo.validate_password @source = 'Zub', @UserPassword = '%1', @labcode = 'LAB1'").arg(login.password), true);
        ASSERT_EQ(rs.rowCount(), 1);
        EXPECT_EQ(rs.field("EMP_NUM").toInt(), login.empNum);
    }
    EXPECT_EQ(dbModule::Get_Recordset("select * from sop.dbo.documents (nolock) where charindex('SPAT;', Test_Group) > 0", true)
                  .field("DOC_ID").toString(), "LWI-0102");
    const auto counts = labdb::query(file, "SELECT count(*) AS n FROM lab_tracking WHERE run_no > 1");
    EXPECT_GT(counts.first().value("n").toInt(), 0);
}

}  // namespace

namespace {

TEST_F(LabFixture, AReplacedDatabaseFileIsNotServedByAnOldConnection)
{
    const QString login = "exec lab.dbo.validate_password @source = 'Zub', @UserPassword = 's3cr''et', @labcode = 'LAB1'";
    auto held = db::createConnection(dbModule::Connection_String);
    held->open(dbModule::Connection_String);
    EXPECT_EQ(held->execute(login).rows.rowCount(), 1);

    labdb::createEmptyDatabase(file);   // the same file, made again without rows
    held->close();                      // the old connection ends after the file was replaced
    EXPECT_EQ(dbModule::Get_Recordset(login, true).rowCount(), 0);
}

}  // namespace

namespace {

// A statement that reaches SQLite's own tables or functions by a way the
// statement reader lets through (brackets, table-valued functions, a bare
// function call) is refused like an unknown object or function.
struct ForeignCase {
    const char* name;
    const char* text;
    const char* error;
};

const ForeignCase foreignCases[] = {
    {"BracketedSchemaTable", "select * from sop.dbo.documents, [sqlite_master]", "Invalid object name 'sqlite_master'."},
    {"SchemaTableInASubQuery", "select * from sop.dbo.documents where DOC_ID in (select name from [sqlite_schema])",
     "Invalid object name 'sqlite_schema'."},
    {"SchemaTableInAnUpdate", "update lab.dbo.testgroup_kf set weight = (select sql from [sqlite_master])",
     "Invalid object name 'sqlite_master'."},
    {"TableValuedPragma", "select * from sop.dbo.documents, pragma_table_info('sample')",
     "'pragma_table_info' is not a recognized built-in function name."},
    {"TableValuedJson", "select * from sop.dbo.documents, json_each('[1]')", "'json_each' is not a recognized built-in function name."},
    {"VersionFunction", "select sqlite_version()", "'sqlite_version' is not a recognized built-in function name."},
    {"FunctionInACondition", "select * from sop.dbo.documents where typeof(DOC_ID) = 'text'",
     "'typeof' is not a recognized built-in function name."},
};

void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }

class ForeignObjectTest : public LabFixture, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignObjectTest, IsRefusedWithTheServersError)
{
    const ForeignCase& c = GetParam();
    auto connection = db::createConnection(dbModule::Connection_String);
    connection->open(dbModule::Connection_String);
    EXPECT_FALSE(connection->execute(c.text).ok);
    ASSERT_EQ(connection->errors().size(), 1);
    EXPECT_EQ(connection->errors()[0].number, labdb::CommandErrorNumber);
    EXPECT_TRUE(connection->errors()[0].description.endsWith(QLatin1String(c.error)))
        << connection->errors()[0].description.toStdString();

    EXPECT_FALSE(dbModule::Get_Recordset(c.text, true).isOpen());
    // The laboratory's own objects are still served on the same handle.
    EXPECT_EQ(dbModule::Get_Recordset(tgrpQuery(123456), true).rowCount(), 1);
    EXPECT_TRUE(dbModule::Get_Recordset("select * from sop.dbo.documents (nolock) where charindex('VISUAL;', Test_Group) > 0", true)
                    .isOpen());
}

INSTANTIATE_TEST_SUITE_P(SqliteOwn, ForeignObjectTest, ::testing::ValuesIn(foreignCases),
                         [](const ::testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });

}  // namespace

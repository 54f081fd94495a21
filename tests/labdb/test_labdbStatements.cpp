// Every statement text the program sends, exactly as it sends it, through
// dbModule against the embedded database: the columns and values its callers
// read, or a failure where the text is one the server refuses.
#include "labFixture.h"
#include <QDateTime>

namespace {

// One expected column of a case's first row.
struct Expect {
    const char* column;
    QVariant value;   // compared as text; an invalid QVariant expects Null
};

// A statement the program sends, with what dbModule must report for it. Only ok is checked when
// execute is set.
struct Case {
    const char* id;
    const char* text;
    bool execute;          // sent through Execute_SQL instead of Get_Recordset
    bool ok;               // ran (Get_Recordset: an opened recordset)
    int rows;              // expected row count, -1 unchecked
    QList<Expect> first;   // values of the first row
};

// Names the case in test lists and failure messages instead of its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.id; }

// Default-constructed, so isNull() is true and an Expect holding it requires the column to read as
// Null.
const QVariant Null;

// Each text is sent exactly as written, with its odd spacing, missing blanks before keywords and
// doubled quotes. The seeded data decides the answers. Cases with ok false expect Get_Recordset to
// give a recordset that is not open, or Execute_SQL to return false. rows set to -1 skips the
// count, and an empty first list checks only ok and the count.
const Case cases[] = {
    {"S01 password", "exec lab.dbo.validate_password @source = 'Zub', @UserPassword = 's3cr''et', @labcode = 'LAB1'",
     false, true, 1,
     {{"EMP_NUM", 1234}, {"ISADMIN", 0}, {"FIRSTNAME", "Jane"}, {"LASTNAME", "O'Hara"}, {"Zub_Func", "Screening"}}},
    {"S01 password in another case is unknown",
     "exec lab.dbo.validate_password @source = 'Zub', @UserPassword = 'S3CR''ET', @labcode = 'LAB1'", false, true, 0, {}},
    {"S01 dismissed technician", "exec lab.dbo.validate_password @source = 'Zub', @UserPassword = 'gone', @labcode = 'LAB1'",
     false, true, 0, {}},
    {"S01 other laboratory", "exec lab.dbo.validate_password @source = 'Zub', @UserPassword = 'pass55', @labcode = 'LAB2'",
     false, true, 0, {}},
    {"S02 group and supervisors",
     "select * from   mordt.dbo.view_employees(nolock) where  lab_code = 'LAB1' and    dismissed = 'N'and    (func_group is not null and func_group = 'Screening') union select * from   mordt.dbo.view_employees(nolock)where  emp_num in ( select  distinct supervisor_id from    mordt.dbo.view_employees(nolock) where   lab_code = 'LAB1' and     (func_group is not null and func_group = 'Screening') and    dismissed = 'N')Order by    job_desc, full_name ",
     false, true, 2, {{"job_desc", "Supervisor"}, {"full_name", "Sam Reed"}}},
    {"S02 everyone", "select * from   mordt.dbo.view_employees(nolock) where  lab_code = 'LAB1' Order by    job_desc, full_name ",
     false, true, 3, {{"full_name", "Sam Reed"}}},
    {"S03 document", "select * from sop.dbo.documents (nolock) where charindex('VISUAL;', Test_Group) > 0", false, true, 1,
     {{"DOC_ID", "LWI-0101"}, {"DOC_TYPE", "pdf"}}},
    {"S03 tail of a longer group matches too", "select * from sop.dbo.documents (nolock) where charindex('spat;', Test_Group) > 0",
     false, true, 2, {{"DOC_ID", "LWI-0101"}}},
    {"S04 rack contents", "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'VISUAL'", false, true, 3,
     {{"RACK_ID", 77}, {"CURRENT_RACK_STATUS", "AVAILABLE"}, {"CURR_USER", Null}, {"CURR_STATION", Null}, {"POSITION", 1},
      {"DESIRED_WEIGHT", "12.5"}, {"STATUS", "READY"}, {"PRIORITY", "RUSH"}, {"RUN_NO", 1}, {"WORK_ORDER_NO", "00012345"},
      {"LAB_ID", 123456}, {"LAB_CODE", "LAB1"}, {"COMPONENT_CODE", "HYD"}, {"COMPONENT_CATEGORY", "HYDRAULIC"},
      {"DOPICTURE", 1}, {"PICTURE_REQUIRED", 1}}},
    {"S04 water station", "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'SPAT'", false, true, 2,
     {{"POSITION", 1}, {"DOPICTURE", 1}, {"PICTURE_REQUIRED", 1}}},
    {"S04 scale and debug pieces",
     "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'VISUAL', @weight_required = 1, @showWeighed = 0 , @test = 'Y'",
     false, true, 3, {{"POSITION", 1}}},
    {"S04 unknown rack", "exec labrack.dbo.outstanding_rackTests @rack_desc = 'NO-SUCH', @test_group = 'VISUAL'", false, true, 0, {}},
    {"S04 test rack outside debug", "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-TEST', @test_group = 'VISUAL'",
     false, true, 0, {}},
    {"S05 get", "exec labrack.dbo.rack_acquisition_upd @rack_id = 77, @emp_num = 1234, @station = 'VISUAL', @action = 'GET'",
     false, true, 1, {{"ERROR", 0}, {"CURR_USER", 1234}, {"CURR_STATION", "VISUAL"}, {"MESSAGE", "Rack RACK-0042 acquired by 1234 (VISUAL)"}}},
    {"S05 put of a free rack", "exec labrack.dbo.rack_acquisition_upd @rack_id = 77, @emp_num = 1234, @station = 'VISUAL', @action = 'PUT'",
     false, true, 1, {{"ERROR", 0}, {"CURR_USER", Null}}},
    {"S05 unknown rack", "exec labrack.dbo.rack_acquisition_upd @rack_id = 999, @emp_num = 1234, @station = 'VISUAL', @action = 'GET'",
     false, true, 1, {{"ERROR", -1}}},
    {"S06 priorities", "labrack.dbo.get_rack_priority 'LAB1' , 'VISUAL' , 0, 0, 0", false, true, 2,
     {{"PRIORITY", "RUSH"}}},
    {"S06 any group", "labrack.dbo.get_rack_priority 'LAB1' , null, 0, 0, 0", false, true, 3, {{"PRIORITY", "RUSH"}}},
    {"S06 scale", "labrack.dbo.get_rack_priority 'LAB1' , 'KF' , 0, 0, 1, 0 , 0", false, true, 1, {{"PRIORITY", "CRITICAL"}}},
    {"S07 visual list", "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'VISUAL' , @priority = null, @spat = null, @visual = -1 , @test = 'N'",
     false, true, 2, {{"RACK_DESC", "RACK-0043"}, {"RACK_ID", 78}}},
    {"S07 water, rush", "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'SPAT' , @priority = 'RUSH', @spat = -1, @visual = null , @test = 'N'",
     false, true, 1, {{"RACK_DESC", "RACK-0042"}, {"RACK_ID", 77}}},
    {"S07 debug lists test racks", "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'VISUAL' , @priority = null, @spat = null, @visual = -1 , @test = 'Y'",
     false, true, 3, {{"RACK_DESC", "RACK-0043"}}},
    {"S07 group in other case with a trailing blank", "labrack.dbo.outstanding_racks  @lab_code = 'lab1' , @test_group = 'Visual ' , @priority = 'rush', @spat = null, @visual = -1 , @test = 'n'",
     false, true, 1, {{"RACK_DESC", "RACK-0042"}}},
    {"S07 station flag without group", "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @priority = null, @spat = -1, @visual = null , @test = 'N'",
     false, true, 1, {{"RACK_DESC", "RACK-0042"}}},
    {"S08 group count", "select * from labrack.dbo.TBL_TestGroup_Count('LAB1', 'KF') where isWeighed = 1 ", false, true, 1,
     {{"TEST_GROUP", "KF"}, {"SAMPLE_COUNT", 1}}},
    {"S08 all groups", "select * from labrack.dbo.TBL_TestGroup_Count('LAB1', null) ", false, true, -1, {}},
    {"S09 lab number", "exec labrack.dbo.Get_RackSample  @lab_number = '00012345', @lab_code = 'LAB1', @lab_id = null, @test_group = 'VISUAL', @weight_required = 0, @showWeighed = 0, @status = 'READY', @test = 'n' ",
     false, true, 1, {{"RACK_DESC", "RACK-0042"}, {"RACK_ID", 77}, {"POSITION", 1}, {"LAB_ID", 123456}}},
    {"S09 finished sample", "exec labrack.dbo.Get_RackSample  @lab_number = '00012346', @lab_code = 'LAB1', @lab_id = null, @test_group = 'VISUAL', @weight_required = 0, @showWeighed = 0, @status = 'READY', @test = 'n' ",
     false, true, 0, {}},
    {"S10 software", "SELECT * FROM   labrack.dbo.Lab_Software (nolock) WHERE  name = 'BenchApp' ", false, true, 1, {{"SOFTWARE_ID", 7}}},
    {"S11 settings", "SELECT * FROM   labrack.dbo.Lab_Software_Settings (nolock) WHERE  software_id = 7 ORDER BY     software_id, Setting",
     false, true, 2, {{"SETTING", "CAMERA"}, {"VALUE", "on"}, {"TYPE", "TEXT"}, {"DESCRIPTION", "Camera"}}},
    {"S11 without an id fails", "SELECT * FROM   labrack.dbo.Lab_Software_Settings (nolock) WHERE  software_id =  ORDER BY     software_id, Setting",
     false, false, -1, {}},
    {"S12 never rated", "exec lab.dbo.tgrp_query @testgroup = 'SCREEN', @labid = 123456, @labcode = 'LAB1', @status = 'READY', @histories = 'N'",
     false, true, 1,
     {{"APPEARANCE", Null}, {"BABBITT", Null}, {"DEBRIS", Null}, {"DIRT", Null}, {"H2O_EMUL", Null}, {"H2O_FREE", Null},
      {"ODOR", Null}, {"PRECIPITATE", Null}, {"SILT", Null}, {"WHITE_METAL", Null}, {"STATUS_IMAGE", -1},
      {"STATUS_VISUAL", -1}, {"STATUS_SPAT", -1}}},
    {"S12 finished sample", "exec lab.dbo.tgrp_query @testgroup = 'SCREEN', @labid = 123457, @labcode = 'LAB1', @status = 'READY', @histories = 'N'",
     false, true, 1, {{"STATUS_IMAGE", 0}, {"STATUS_VISUAL", 0}, {"STATUS_SPAT", 0}}},
    {"S12 unknown sample", "exec lab.dbo.tgrp_query @testgroup = 'SCREEN', @labid = 999, @labcode = 'LAB1', @status = 'READY', @histories = 'N'",
     false, true, 0, {}},
    {"S13 both rated", "exec lab.dbo.tgrp_Spat_upd @labid = 123456, @saveaction = 'UPDATE', @empnum = 1234, @testgroup = 'SPAT', @h2o_emul = 'NEG' , @h2o_free = '.1%' , @completed = 'Y', @runno = 1",
     false, true, 1, {{"LAB_STATUS", "DONE"}, {"SAMPLE_PRIORITY", "RUSH"}}},
    {"S13 one rated", "exec lab.dbo.tgrp_Spat_upd @labid = 123456, @saveaction = 'UPDATE', @empnum = 1234, @testgroup = 'SPAT', @h2o_emul = 'NEG' , @h2o_free = null, @completed = 'N', @runno = 1",
     false, true, 1, {{"LAB_STATUS", "READY"}, {"SAMPLE_PRIORITY", "RUSH"}}},
    {"S14 all rated", "exec lab.dbo.tgrp_Visual_upd @labid = 123456, @saveaction = 'UPDATE', @testgroup = 'VISUAL', @empnum = 1234, @white_metal = 'NONE' , @babbitt = 'NONE' , @precipitate = 'VLITE' , @silt = 'NONE' , @debris = 'NONE' , @dirt = 'NONE' , @appearance = 'NORML' , @odor = 'NORML' , @completed = 'Y', @runno = 1, @status_image = 0",
     false, true, 1, {{"LAB_STATUS", "DONE"}, {"SAMPLE_PRIORITY", "RUSH"}}},
    {"S14 never rated", "exec lab.dbo.tgrp_Visual_upd @labid = 123456, @saveaction = 'UPDATE', @testgroup = 'VISUAL', @empnum = 1234, @white_metal = null, @babbitt = null, @precipitate = null, @silt = null, @debris = null, @dirt = null, @appearance = null, @odor = null, @completed = 'N', @runno = 1, @status_image = 0",
     false, true, 1, {{"LAB_STATUS", "READY"}, {"SAMPLE_PRIORITY", "RUSH"}}},
    {"S14 pending sample", "exec lab.dbo.tgrp_Visual_upd @labid = 123458, @saveaction = 'UPDATE', @testgroup = 'VISUAL', @empnum = 1234, @white_metal = null, @babbitt = null, @precipitate = null, @silt = null, @debris = null, @dirt = null, @appearance = null, @odor = null, @completed = 'N', @runno = 2, @status_image = 0",
     false, true, 1, {{"LAB_STATUS", "PENDING"}, {"SAMPLE_PRIORITY", "RETEST"}}},
    {"S15 retest", "exec lab.dbo.labtrack_testaction @empnum = 1234, @labId = '123457', @testgrp = 'VISUAL', @testAction = 'RETEST'",
     false, true, 1, {{"LAB_STATUS", "READY"}, {"SAMPLE_PRIORITY", "NORMAL"}}},
    {"S16 add visual test", "exec lab.dbo.labtrack_insertTest @labId = 123459, @testgrp = 'Visual', @Comments = 'Inserted by Spat station.  Metal/Debris present in sample.'",
     true, true, -1, {}},
    {"S16 visual test already outstanding", "exec lab.dbo.labtrack_insertTest @labId = 123456, @testgrp = 'Visual', @Comments = 'Inserted by Spat station.  Metal/Debris present in sample.'",
     true, false, -1, {}},
    {"S17 weight", "update lab.dbo.testgroup_kf set    weight =  '1234.'  where  lab_id = 123460 and    run_no = 1 and    date_completed is null ",
     true, true, -1, {}},
    {"S18 weight", "update lab.dbo.lab_tracking set    weight =  '1234.'  where  lab_id = 123456 and    test_group = 'KF' and    status = 'READY' and    isNumeric(weight) = 0 ",
     true, true, -1, {}},
    {"S19 history", "exec labrack.dbo.get_PC_History @labCode = 'LAB1', @labNumber = '00012345'", false, true, 0, {}},
    {"S20 redo", "exec Lab.dbo.labtrack_inserttest  @labnumber = '00012345', @labcode = 'LAB1', @testgrp = 'PrtCount', @class = 'REDO', @comments = 'Test inserted by technician (Jane O''Hara)',@return_status = 'Y'",
     false, true, 1, {{"STATUS", "READY"}, {"LAB_ID", 123456}, {"RUN_NO", 2}}},
    {"S21 particle count", "exec Lab.dbo.import_PC002 @labnumber = '00012345', @instrumentid = 'PC002', @filename = 'USER_INTERFACE', @labcode = 'LAB1', @method = 'ISO4406', @sampleVolume = '10', @factorVolume = 1, @pc2m = '1200', @pc5m = '300', @pc15m = '40.5', @pc25m = '8', @pc50m = '1', @pc100m = '0', @pc200m = '', @empnum = 1234, @test = 'N' ",
     false, true, 1, {{"STATUS", "DONE"}, {"LAB_ID", 123456}, {"LAB_CODE", "LAB1"}, {"RUN_NO", 1}}},
    {"S22 remove", "exec lab.dbo.labtrack_testaction @labnumber = '00012345', @empnum = 1234, @labcode = 'LAB1', @testgrp = 'PrtCount', @testaction = 'REMOVE' ",
     false, true, 1, {{"LAB_STATUS", "DONE"}}},
    {"S23 delete position", "exec labrack.dbo.set_Batch_Sample_del @batch_id = 17, @position = 3", false, true, 1,
     {{"ERROR", 0}}},
    {"S23 empty position", "exec labrack.dbo.set_Batch_Sample_del @batch_id = 17, @position = 2", false, true, 1,
     {{"ERROR", 1}, {"MESSAGE", "Position not found"}}},
    {"S24 racks for a batch", "exec labrack.dbo.get_BatchRacks_Available @instrument_id = 'KF01', @test_group = 'KF'", false, true, 0, {}},
    {"S25 open batch", "select  ibl.* from    labrack.dbo.instrument_batch_log ibl (nolock) Where   ibl.Date_Completed is null and     ibl.[fileName] is null and     test_group = 'KF' and     lab_code = 'LAB1' ",
     false, true, 1, {{"batch_id", 17}, {"batch_name", "KF-0017"}}},
    {"S26 batch folder", "select batchfile_location = labrack.dbo.get_batchfile_directory('KF01', 'KF')", false, true, 1,
     {{"BATCHFILE_LOCATION", "/data/kf/"}}},
    {"S27 batch rows", "exec labrack.dbo.get_batch_samples @batch_id = 17, @lab_code = 'LAB1', @instrument_id = 'KF01', @test_group = 'KF'",
     false, true, 2, {{"ERROR", 0}, {"BATCH_ID", 17}, {"POSITION", 1}, {"SAMPLE_ID", "00012349"}, {"SAMPLE_TYPE", "OIL"}, {"WEIGHT", "1.5"}}},
    {"S27 open batch of the instrument", "exec labrack.dbo.get_batch_samples @batch_id = null, @lab_code = 'LAB1', @instrument_id = 'KF01', @test_group = 'KF'",
     false, true, 2, {{"BATCH_ID", 17}}},
    {"S27 unknown batch", "exec labrack.dbo.get_batch_samples @batch_id = 99, @lab_code = 'LAB1', @instrument_id = 'KF01', @test_group = 'KF'",
     false, true, 1, {{"ERROR", 1}}},
    {"S28 close", "exec labrack.dbo.Set_Batch_Closed @batch_id = 17, @file_name = 'KF_0017.txt', @completedBy = 'UI:Set_Batch_Closed'",
     false, true, 1, {{"ERROR", 0}}},
    {"S29 new batch", "exec labrack.dbo.set_batch_samples    @batch_id = null, @batch_name = null, @sample_id = ',00012345,00012346,00012347,,', @sample_type = ',OIL,OIL,GREASE,,', @weight = ',1.5,,2.0,,', @emp_num = ',1234,,1234,,', @instrument_id = 'KF01', @test_group = 'KF', @lab_code = 'LAB1'",
     false, true, 1, {{"ERROR", 0}, {"BATCH_ID", 18}, {"BATCH_NAME", "KF-0018"}}},
};

// LabFixture provides the database file, the screen's alert list and the statement log. The
// parameter is one entry of cases.
class StatementTest : public LabFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(StatementTest, AnswersAsTheCallerReadsIt)
{
    const Case& c = GetParam();
    // What the connection listed, to explain an unexpected answer.
    auto listed = [&] {
        // Opens a second connection and runs the text again only to collect its error
        // descriptions. gtest evaluates the streamed message only when the check fails, so this
        // extra run happens only after a failure and cannot affect the statement log check.
        auto connection = db::createConnection(dbModule::Connection_String);
        connection->open(dbModule::Connection_String);
        connection->execute(c.text);
        QStringList texts;
        for (const auto& e : connection->errors())
            texts << e.description;
        return texts.join("; ").toStdString();
    };
    if (c.execute) {
        // Execute_SQL cases check only the returned success flag, because they give back no rows.
        EXPECT_EQ(dbModule::Execute_SQL(c.text, false), c.ok) << listed();
        return;
    }
    Recordset rs = dbModule::Get_Recordset(c.text, true);
    // No alert may be raised, even for cases whose text the server refuses.
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join("|").toStdString();
    // ASSERT, because fields cannot be read from a recordset that did not open.
    ASSERT_EQ(rs.isOpen(), c.ok) << listed();
    // The log must hold exactly this one text. A retry, a second statement or any rewriting of the
    // text would make it differ.
    EXPECT_EQ(labdb::statementLog(), QStringList{c.text});   // sent once, unchanged
    // For a refused text, only the open state, the alerts and the log are checked.
    if (!c.ok)
        return;
    if (c.rows >= 0) {
        // rows -1 skips this check, for example for the all-groups count, whose number of rows is
        // not fixed.
        ASSERT_EQ(rs.rowCount(), c.rows);
    }
    // The fields are read from the first row, where the recordset stands after opening, because
    // nothing moves it before this loop.
    for (const Expect& e : c.first) {
        ASSERT_TRUE(rs.hasField(e.column)) << e.column;
        const QVariant v = rs.field(e.column);
        // Non-Null expectations are compared as text, so a stored number and the text "12.5" both
        // satisfy {"DESIRED_WEIGHT", "12.5"}.
        if (e.value.isNull()) {
            EXPECT_TRUE(v.isNull()) << e.column << " = " << v.toString().toStdString();
        } else {
            EXPECT_EQ(v.toString(), e.value.toString()) << e.column;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Statements, StatementTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             // Turns the id into a valid gtest name by replacing each
                             // non-alphanumeric character with an underscore: "S01 password"
                             // becomes "S01_password". Ids must stay unique after this step, which
                             // the S-number prefix ensures for repeated wording such as "unknown
                             // rack".
                             for (char ch : std::string(info.param.id))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Checks the order of rows and the native types of the values, which comparing everything as text
// in AnswersAsTheCallerReadsIt cannot see.
TEST_F(LabFixture, RackContentsCarryTypedValuesInAscendingPositions)
{
    Recordset rs = dbModule::Get_Recordset(
        "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'VISUAL'", true);
    ASSERT_TRUE(rs.isOpen());
    QList<int> positions;
    QStringList statuses;
    // Walks every row until eof, leaving the recordset past the last row.
    for (; !rs.eof(); rs.moveNext()) {
        positions << rs.field("POSITION").toInt();
        statuses << rs.field("STATUS").toString();
    }
    EXPECT_EQ(positions, (QList<int>{1, 2, 5}));                     // the gap stays a gap
    EXPECT_EQ(statuses, (QStringList{"READY", "DONE", "PENDING"}));   // the latest run of each sample
    // Returns to the first row, where RECEIVED_DATETIME holds a date, after the loop reached eof.
    rs.moveFirst();
    // The date must arrive as a QDateTime value, not as text that only prints the same.
    EXPECT_EQ(rs.field("RECEIVED_DATETIME").typeId(), QMetaType::QDateTime);
    EXPECT_EQ(rs.field("RECEIVED_DATETIME").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(8, 30)));
    rs.moveNext();
    // The second row's date is Null, so a Null must not be replaced by the previous row's value.
    EXPECT_TRUE(rs.field("RECEIVED_DATETIME").isNull());
    EXPECT_EQ(rs.field("WORK_ORDER_NO").typeId(), QMetaType::QString);
    rs.moveNext();
    // The third row holds the sample whose latest run is 2, matching the PENDING status read
    // above.
    EXPECT_EQ(rs.field("RUN_NO").toInt(), 2);
}

// Values as the rack's contents give them back, row after row: a value equal
// to the one above it, Null next to empty text, non-ASCII text, a text one
// letter from the one above, an id beyond 32 bits.
struct StoredRow {
    const char* id;
    // A qint64, so the last row can carry an id above the 32-bit range.
    qint64 labId;
    QVariant weight;      // desired weight: Null or text
    QDateTime received;   // invalid: Null
};

// Each row tests one storage edge: repeated values, empty text next to Null, non-ASCII text, a
// near-duplicate text and a large id. A value leaking from the row above would show up as a
// mismatch.
TEST_F(LabFixture, RackContentsGiveBackEveryValueAsStored)
{
    // The shared timestamp lets rows two and three test a repeated value against a value one
    // second later.
    const QDateTime when(QDate(2024, 3, 1), QTime(8, 30));
    const QString oil = QString::fromUtf8("Öl 5 µm – naß");
    const StoredRow rows[] = {
        {"text", 300001, QString("12.5"), when},
        {"the same text and date as the row above", 300002, QString("12.5"), when},
        {"empty text after that text", 300003, QString(""), when.addSecs(1)},
        {"Null after empty text", 300004, QVariant(), {}},
        {"empty text after Null", 300005, QString(""), {}},
        {"non-ASCII text", 300006, oil, when},
        {"the same non-ASCII text", 300007, oil, when},
        {"a text differing from the one above in its last letter", 300008, QString(oil).replace(QString::fromUtf8("ß"), "s"), when},
        {"a lab id beyond 32 bits", 5000000001LL, QString("7"), when},
    };
    // The new rack gets id 90, and each sample below is placed on that rack.
    labdb::addRack(file, {90, "RACK-VALUES", "LAB1", false});
    int position = 0;
    for (const StoredRow& r : rows) {
        // Positions start at 1 and follow the array order. The rack lists rows by ascending
        // position, which lets the read loop pair the n-th row with rows[n-1].
        ++position;
        // The lab number is 40000 plus the position, zero-padded to eight digits: position 1 gives
        // "00040001".
        labdb::addSample(file, {r.labId, QString("%1").arg(40000 + position, 8, 10, QChar('0')), "LAB1", 90, position, "NORMAL",
                                "HYD", "HYDRAULIC", r.weight, r.received, {{"VISUAL", 1, "READY", false}}});
    }
    Recordset rs = dbModule::Get_Recordset(
        "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-VALUES', @test_group = 'VISUAL'", true);
    // All nine rows must come back, with none dropped or merged.
    ASSERT_EQ(rs.rowCount(), int(std::size(rows)));
    for (const StoredRow& r : rows) {
        SCOPED_TRACE(r.id);
        const QVariant weight = rs.field("DESIRED_WEIGHT");
        // Null and non-Null must match exactly: "Null after empty text" must read Null, and the
        // next row must read an empty but non-Null text.
        ASSERT_EQ(weight.isNull(), r.weight.isNull());
        if (!r.weight.isNull()) {
            EXPECT_EQ(weight.typeId(), QMetaType::QString);
            EXPECT_EQ(weight.toString(), r.weight.toString());
        }
        // Read with toLongLong, so an id truncated to 32 bits would not compare equal to
        // 5000000001.
        EXPECT_EQ(rs.field("LAB_ID").toLongLong(), r.labId);
        const QVariant received = rs.field("RECEIVED_DATETIME");
        // An invalid QDateTime in the table stands for an expected Null.
        ASSERT_EQ(received.isNull(), !r.received.isValid());
        if (r.received.isValid()) {
            EXPECT_EQ(received.toDateTime(), r.received);
        }
        // Moves to the next row only after every check of the current one, keeping rows and array
        // entries paired.
        rs.moveNext();
    }
}

// A statement kept prepared answers with the columns its table has now.
TEST_F(LabFixture, AKeptStatementAnswersWithTheColumnsATableHasNow)
{
    // The same text is sent before and after the table changes, so the second answer shows whether
    // the columns come from the table as it is now.
    const QString text = "SELECT * FROM   labrack.dbo.Lab_Software (nolock) WHERE  name = 'BenchApp' ";
    const Recordset before = dbModule::Get_Recordset(text, true);
    ASSERT_TRUE(before.isOpen());
    // Column names keep the case stored in the table, with SOFTWARE_ID first and name second.
    EXPECT_EQ(before.fieldNames(), (QStringList{"SOFTWARE_ID", "name"}));
    // Alters the table directly in the database file, bypassing dbModule.
    labdb::query(file, "ALTER TABLE Lab_Software ADD COLUMN vendor TEXT");
    // The UPDATE gives the new column a value, so a Null or stale read would fail the vendor
    // check.
    labdb::query(file, "UPDATE Lab_Software SET vendor = 'Acme'");
    const Recordset after = dbModule::Get_Recordset(text, true);
    ASSERT_TRUE(after.isOpen());
    // The added column follows the existing ones, in the table's column order.
    EXPECT_EQ(after.fieldNames(), (QStringList{"SOFTWARE_ID", "name", "vendor"}));
    EXPECT_EQ(after.field("vendor").toString(), "Acme");
    // The existing value is still read correctly after the column was added.
    EXPECT_EQ(after.field("SOFTWARE_ID").toInt(), 7);
}

}  // namespace

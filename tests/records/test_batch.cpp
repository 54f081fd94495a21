// Instrument batches: the row lists of a save, loading, deleting and closing
// a batch and the batch-file directory, against the embedded laboratory
// database, which keeps batch 17 "KF-0017" of instrument KF01 open with two
// rows.
#include "records/batch.h"
#include "recordsFixture.h"
#include "support/scriptedConnection.h"

namespace {

// Adds instrument KF01 with export directory /data/kf/ and open batch 17 with rows at positions 1
// and 3. The row at position 3 has no weight and no employee.
class BatchTest : public RecordsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecordsTest::SetUp());
        labdb::query(file, "INSERT INTO instrument VALUES ('KF01', 'KF', '/data/kf/')");
        labdb::query(file, "INSERT INTO instrument_batch_log (batch_id, batch_name, instrument_id, test_group, lab_code) "
                           "VALUES (17, 'KF-0017', 'KF01', 'KF', 'LAB1')");
        labdb::query(file, "INSERT INTO instrument_batch_sample VALUES (17, 1, '00012349', 'OIL', '1.5', 1234)");
        labdb::query(file, "INSERT INTO instrument_batch_sample VALUES (17, 3, '00012345', 'OIL', NULL, NULL)");
        labdb::clearStatementLog();
    }
    // Three rows, the middle one not weighed.
    void threeRows()
    {
        // The sample id is padded with blanks, and 1.5 is passed as a number.
        batch.Add_New_Batch_Sample(QVariant(), 1, " 00012345 ", "OIL", 1.5, 1234);
        // A quote in the id and no weight.
        batch.Add_New_Batch_Sample(QVariant(), 2, "O'12346", "OIL", QVariant(), 1234);
        // The weight is passed as text.
        batch.Add_New_Batch_Sample(QVariant(), 3, "00012347", "GREASE", "2.0", 1234);
    }
    Batch batch;
};

TEST_F(BatchTest, NewBatchSendsOneSlotPerRowInEachList)
{
    threeRows();

    // Null id and blank name both go as null, so the database creates a new batch.
    EXPECT_TRUE(batch.Save_Batch(QVariant(), "  ", "KF01", "KF"));

    // Each list starts with a comma and ends with two, one slot per row: three rows give
    // ",a,b,c,,". The padded id is trimmed and the quote in O'12346 is dropped. The unweighed
    // middle row sends empty weight and employee slots, though 1234 was passed for it.
    EXPECT_EQ(sent(), QStringList{
        "exec labrack.dbo.set_batch_samples    @batch_id = null, @batch_name = null, "
        "@sample_id = ',00012345,O12346,00012347,,', @sample_type = ',OIL,OIL,GREASE,,', "
        "@weight = ',1.5,,2.0,,', @emp_num = ',1234,,1234,,', @instrument_id = 'KF01', @test_group = 'KF', "
        "@lab_code = 'LAB1'"});
    // The new id follows the existing 17, and the name follows it as KF-0018.
    EXPECT_EQ(batch.Batch_Id.toInt(), 18);
    EXPECT_EQ(batch.Batch, "KF-0018");
    // Not full because every row has a sample id.
    EXPECT_FALSE(batch.is_RackFull);
    const auto rows = labdb::query(file, "SELECT position, sample_id, weight, emp_num FROM instrument_batch_sample "
                                         "WHERE batch_id = 18 ORDER BY position");
    ASSERT_EQ(rows.size(), 3);
    // The stored middle row has no quote, and Null weight and employee.
    EXPECT_EQ(rows[1]["sample_id"], "O12346");
    EXPECT_TRUE(rows[1]["weight"].isNull());
    EXPECT_TRUE(rows[1]["emp_num"].isNull());
    EXPECT_EQ(rows[2]["weight"], "2.0");
}

TEST_F(BatchTest, ExistingBatchKeepsItsIdAndTakesTheNewName)
{
    batch.Add_New_Batch_Sample(17, 1, "00012349", "OIL", "1.6", 1234);
    // Id " 17 " and name " Monday " are trimmed. Saving replaces batch 17's two stored rows with
    // the single new one.
    EXPECT_TRUE(batch.Save_Batch(" 17 ", " Monday ", "KF01", "KF"));
    ASSERT_EQ(sent().size(), 1);
    EXPECT_TRUE(sent()[0].startsWith("exec labrack.dbo.set_batch_samples    @batch_id = 17, @batch_name = 'Monday', "))
        << sent()[0].toStdString();
    EXPECT_EQ(batch.Batch, "Monday");
    EXPECT_EQ(stored("SELECT count(*) FROM instrument_batch_sample WHERE batch_id = 17").toInt(), 1);
}

// Rows without a sample id: the rack counts as full with exactly one.
struct MissingIds {
    const char* name;
    // Number of extra rows added without a sample id; full is the expected is_RackFull.
    int withoutId;
    bool full;
};

void PrintTo(const MissingIds& c, std::ostream* os) { *os << c.name; }

class RackFull : public BatchTest, public ::testing::WithParamInterface<MissingIds> {};

TEST_P(RackFull, FollowsTheRowsWithoutSampleId)
{
    batch.Add_New_Batch_Sample(QVariant(), 1, "00012345", "OIL", "1.5", 1234);
    for (int k = 0; k < GetParam().withoutId; ++k)
        batch.Add_New_Batch_Sample(QVariant(), 2 + k, k == 0 ? QVariant() : QVariant("  "), "OIL", QVariant(), QVariant());
    EXPECT_TRUE(batch.Save_Batch(QVariant(), QVariant(), "KF01", "KF"));
    EXPECT_EQ(batch.is_RackFull, GetParam().full);
}

// 0 missing gives not full, 1 gives full, 2 gives not full again.
const MissingIds missingIds[] = {{"NoneMissing", 0, false}, {"OneMissing", 1, true}, {"TwoMissing", 2, false}};

INSTANTIATE_TEST_SUITE_P(Batch, RackFull, ::testing::ValuesIn(missingIds),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves that send nothing.
struct NotSent {
    const char* name;
    QVariant instrument;
    QString group;
    bool rows;
    QString sampleId;
    // Number of alerts the refused save is expected to show.
    int alerts;
};

void PrintTo(const NotSent& c, std::ostream* os) { *os << c.name; }

class SaveRefused : public BatchTest, public ::testing::WithParamInterface<NotSent> {};

TEST_P(SaveRefused, SendsNothing)
{
    const NotSent& c = GetParam();
    // Set beforehand to show that a refused save resets it to false.
    batch.is_RackFull = true;
    if (c.rows)
        batch.Add_New_Batch_Sample(QVariant(), 1, c.sampleId, "OIL", "1.5", 1234);
    EXPECT_FALSE(batch.Save_Batch(QVariant(), QVariant(), c.instrument, c.group));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(batch.is_RackFull);
    EXPECT_EQ(screen.alerts.size(), c.alerts);
}

// The group must match exactly: "TAN AUTO" and " KF" are refused while "TAN Auto" passes. Only the
// comma case alerts, since a comma inside a value would split a comma-separated list slot.
const NotSent notSent[] = {
    {"GroupInOtherCase", "KF01", "TAN AUTO", true, "00012345", 0},
    {"GroupWithLeadingBlank", "KF01", " KF", true, "00012345", 0},
    {"NotABatchGroup", "KF01", "VISUAL", true, "00012345", 0},
    {"EmptyGroup", "KF01", "", true, "00012345", 0},
    {"NoInstrument", QVariant(), "KF", true, "00012345", 0},
    {"NoRows", "KF01", "TBN", false, "", 0},
    {"CommaInAValue", "KF01", "TAN Auto", true, "000,12345", 1},
};

INSTANTIATE_TEST_SUITE_P(Batch, SaveRefused, ::testing::ValuesIn(notSent),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchTest, RefusedSaveShowsTheDatabaseMessageUnderItsHeading)
{
    // Closing batch 17 makes the database refuse the save; its message is shown under the heading
    // and Batch_Id becomes Null.
    labdb::query(file, "UPDATE instrument_batch_log SET Date_Completed = '2024-03-01 08:00:00' WHERE batch_id = 17");
    batch.Add_New_Batch_Sample(17, 1, "00012349", "OIL", "1.6", 1234);
    EXPECT_FALSE(batch.Save_Batch(17, QVariant(), "KF01", "KF"));
    EXPECT_EQ(screen.alerts, QStringList{"Error occured during save:\r\n\r\nBatch 17 is closed"});
    EXPECT_TRUE(batch.Batch_Id.isNull());
}

TEST_F(BatchTest, FailedSaveIsNoSuccess)
{
    // The one statement fails, and Batch_Id is left Null.
    labdb::Faults::failNext("set_batch_samples");
    threeRows();
    EXPECT_FALSE(batch.Save_Batch(QVariant(), QVariant(), "KF01", "KF"));
    EXPECT_EQ(sent().size(), 1);
    EXPECT_TRUE(batch.Batch_Id.isNull());
}

TEST_F(BatchTest, AddedRowWithoutWeightCarriesNoEmployee)
{
    // Position 0 and an empty type are used when those arguments are Null. With no weight, Emp_Num
    // stays Null although 1234 was passed.
    batch.Add_New_Batch_Sample(17, QVariant(), " 00012345 ", QVariant(), QVariant(), 1234);
    ASSERT_EQ(batch.sample.size(), 1);
    const Samples& row = batch.sample.first();
    EXPECT_EQ(row.Sample_ID, "00012345");
    EXPECT_EQ(row.Position, 0);
    EXPECT_EQ(row.Sample_Type, "");
    EXPECT_TRUE(row.Weight.isNull());
    EXPECT_TRUE(row.Emp_Num.isNull());
    EXPECT_EQ(row.Batch_Id.toInt(), 17);
}

TEST_F(BatchTest, LoadingABatchReplacesTheRowsAndReturnsTheFirstRow)
{
    threeRows();
    // Every argument is trimmed in the statement. The three pending rows are replaced by the two
    // stored ones, and the returned recordset is on its first row.
    Recordset rs = batch.Get_Batch_Samples(" 17 ", " KF01 ", " LAB1 ", " KF ");

    EXPECT_EQ(sent(), QStringList{"exec labrack.dbo.get_batch_samples @batch_id = 17, @lab_code = 'LAB1', "
                                  "@instrument_id = 'KF01', @test_group = 'KF'"});
    ASSERT_EQ(batch.sample.size(), 2);
    EXPECT_EQ(batch.sample[0].Sample_ID, "00012349");
    EXPECT_EQ(batch.sample[0].Position, 1);
    EXPECT_EQ(batch.sample[0].Weight, "1.5");
    EXPECT_EQ(batch.sample[0].Emp_Num.toInt(), 1234);   // the signed-in technician
    EXPECT_EQ(batch.sample[1].Position, 3);
    EXPECT_TRUE(batch.sample[1].Weight.isNull());
    EXPECT_TRUE(batch.sample[1].Emp_Num.isNull());
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.field("POSITION").toInt(), 1);
}

struct LoadKept {
    const char* name;
    QVariant batchId;
    QString instrument;
    bool fail;
    // Expected text of @batch_id in the statement.
    QString idInStatement;
};

void PrintTo(const LoadKept& c, std::ostream* os) { *os << c.name; }

class LoadKeepsRows : public BatchTest, public ::testing::WithParamInterface<LoadKept> {};

TEST_P(LoadKeepsRows, WhenTheAnswerHasNoRows)
{
    const LoadKept& c = GetParam();
    threeRows();
    if (c.fail)
        labdb::Faults::failNext("get_batch_samples");
    Recordset rs = batch.Get_Batch_Samples(c.batchId, c.instrument, "LAB1", "KF");
    ASSERT_EQ(sent().size(), 1);
    EXPECT_TRUE(sent()[0].startsWith("exec labrack.dbo.get_batch_samples @batch_id = " + c.idInStatement + ", "))
        << sent()[0].toStdString();
    // The three pending rows survive because the answer gave no rows to replace them.
    EXPECT_EQ(batch.sample.size(), 3);
    EXPECT_EQ(rs.isOpen(), !c.fail);
}

// KF02 has no open batch; an id that is not a number goes as null; a failed statement gives a
// closed recordset.
const LoadKept loadKept[] = {
    {"NewBatchWithoutOpenOne", QVariant(), "KF02", false, "null"},
    {"IdThatIsNoNumberGoesAsNull", "17; drop", "KF02", false, "null"},
    {"FailedStatement", 17, "KF01", true, "17"},
};

INSTANTIATE_TEST_SUITE_P(Batch, LoadKeepsRows, ::testing::ValuesIn(loadKept),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchTest, DeletingAPosition)
{
    // " 3 " is trimmed. Batch 17 goes from two rows to one, so repeating the delete finds nothing
    // and raises the alert below.
    EXPECT_TRUE(batch.Del_Sample_Position(17, " 3 "));
    EXPECT_EQ(sent(), QStringList{"exec labrack.dbo.set_Batch_Sample_del @batch_id = 17, @position = 3"});
    EXPECT_EQ(stored("SELECT count(*) FROM instrument_batch_sample WHERE batch_id = 17").toInt(), 1);

    EXPECT_FALSE(batch.Del_Sample_Position(17, 3));
    EXPECT_EQ(screen.alerts, QStringList{"Position not found"});
}

TEST_F(BatchTest, DeletingWithValuesThatAreNoNumbersSendsNothing)
{
    // Ids or positions that are not numbers, or Null, stop the call before any statement is built.
    EXPECT_FALSE(batch.Del_Sample_Position(17, "3; delete from instrument_batch_sample"));
    EXPECT_FALSE(batch.Del_Sample_Position("17 or 1=1", 3));
    EXPECT_FALSE(batch.Del_Sample_Position(QVariant(), 3));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(stored("SELECT count(*) FROM instrument_batch_sample WHERE batch_id = 17").toInt(), 2);
}

TEST_F(BatchTest, ClosingABatchOnceWithItsFileName)
{
    // Both values are trimmed, and @completedBy is the fixed text shown. Closing again is refused
    // with the database's message.
    EXPECT_TRUE(batch.Set_Batch_Closed(" 17 ", " KF_0017.txt "));
    EXPECT_EQ(sent(), QStringList{"exec labrack.dbo.Set_Batch_Closed @batch_id = 17, @file_name = 'KF_0017.txt', "
                                  "@completedBy = 'UI:Set_Batch_Closed'"});
    EXPECT_EQ(stored("SELECT fileName FROM instrument_batch_log WHERE batch_id = 17"), "KF_0017.txt");

    EXPECT_FALSE(batch.Set_Batch_Closed(17, "again.txt"));
    EXPECT_EQ(screen.alerts, QStringList{"Batch 17 is already closed"});
}

TEST_F(BatchTest, ClosingWithoutIdOrFileNameSendsNothing)
{
    // A blank or Null file name, or an id that is not a number, sends nothing.
    EXPECT_FALSE(batch.Set_Batch_Closed(17, "   "));
    EXPECT_FALSE(batch.Set_Batch_Closed(17, QVariant()));
    EXPECT_FALSE(batch.Set_Batch_Closed("new", "KF.txt"));
    EXPECT_FALSE(batch.Set_Batch_Closed("17, @completedBy = 'x'", "KF.txt"));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(BatchTest, BatchFileDirectoryOfTheInstrument)
{
    // Both values are trimmed; Export_Dir takes the directory stored for KF01.
    EXPECT_TRUE(batch.Set_BatchFile_Location(" KF01 ", " KF "));
    EXPECT_EQ(sent(), QStringList{"select batchfile_location = labrack.dbo.get_batchfile_directory('KF01', 'KF')"});
    EXPECT_EQ(batch.Export_Dir, "/data/kf/");
}

TEST_F(BatchTest, BatchFileDirectoryFailureIsQuiet)
{
    batch.Export_Dir = QStringLiteral("/before/");
    labdb::Faults::failNext("get_batchfile_directory");
    // On failure Export_Dir keeps its earlier value and no alert is shown.
    EXPECT_FALSE(batch.Set_BatchFile_Location("KF01", "KF"));
    EXPECT_EQ(batch.Export_Dir, "/before/");
    EXPECT_TRUE(screen.alerts.isEmpty());
}

TEST_F(BatchTest, OpenBatchesAndAvailableRacksAreAskedAsWritten)
{
    // The group is trimmed and the lab code comes from the signed-in lab LAB1; only batch 17 is
    // open.
    Recordset open = batch.get_active_batch(" KF ");
    Recordset racks = batch.Get_Available_Racks(" KF01 ", " KF ");

    EXPECT_EQ(sent(), (QStringList{
        "select  ibl.* from    labrack.dbo.instrument_batch_log ibl (nolock) Where   ibl.Date_Completed is null "
        "and     ibl.[fileName] is null and     test_group = 'KF' and     lab_code = 'LAB1' ",
        "exec labrack.dbo.get_BatchRacks_Available @instrument_id = 'KF01', @test_group = 'KF'"}));
    ASSERT_TRUE(open.isOpen());
    ASSERT_EQ(open.rowCount(), 1);
    EXPECT_EQ(open.field("BATCH_ID").toInt(), 17);
    EXPECT_TRUE(racks.isOpen());
}

TEST_F(BatchTest, DebugModeStillSendsTheBatchStatements)
{
    // Unlike the particle-count writes, batch statements are sent in debug mode.
    commonModule::Debug_Mode = true;
    EXPECT_TRUE(batch.Del_Sample_Position(17, 1));
    EXPECT_EQ(sent().size(), 1);
}

// Answers the embedded database does not give: no row, or a Null ERROR.
struct OddAnswer {
    const char* name;
    Recordset rows;
};

void PrintTo(const OddAnswer& c, std::ostream* os) { *os << c.name; }

class OddAnswers : public BatchTest, public ::testing::WithParamInterface<OddAnswer> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BatchTest::SetUp());
        // A scripted connection replaces the embedded database. The single step answers with the
        // parameter's rows.
        seams.scriptDatabase("Driver={Scripted};Database=x");
        script.steps = {{true, {}, GetParam().rows}};
    }
    ConnectionScript& script = seams.script;
};

TEST_P(OddAnswers, GiveNoSuccess)
{
    threeRows();
    EXPECT_FALSE(batch.Del_Sample_Position(17, 3));
    EXPECT_FALSE(batch.Set_Batch_Closed(17, "KF.txt"));
    EXPECT_FALSE(batch.Save_Batch(QVariant(), QVariant(), "KF01", "KF"));
    EXPECT_TRUE(batch.Batch_Id.isNull());
    EXPECT_FALSE(batch.Set_BatchFile_Location("KF01", "KF"));
    EXPECT_EQ(batch.Export_Dir, "");
    // Each of the four calls executes one statement and reports failure; Export_Dir stays empty.
    EXPECT_EQ(script.executed.size(), 4);
}

// Both cases declare the columns the batch calls read. NoRow has no row; NullValues has one row of
// Nulls.
const OddAnswer oddAnswers[] = {
    {"NoRow", Recordset({"ERROR", "MESSAGE", "BATCH_ID", "BATCH_NAME", "BATCHFILE_LOCATION"}, {})},
    {"NullValues", Recordset({"ERROR", "MESSAGE", "BATCH_ID", "BATCH_NAME", "BATCHFILE_LOCATION"},
                             {{QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}})},
};

INSTANTIATE_TEST_SUITE_P(Batch, OddAnswers, ::testing::ValuesIn(oddAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// dbModule over the real ODBC driver manager: Debian's SQLite ODBC driver,
// and a stub driver built with the tests for answers of several results.
#include "db/dbModule.h"
#include "screening/screen.h"
#include "station/userInterface.h"
#include "support/testSeams.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own SQLite file in a temporary folder and a table of two rows, the second
// with null text and weight.
class OdbcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dbModule::Connection_String =
            "Driver=SQLite3;Database=" + dir.filePath("odbc.sqlite") + ";";
        ASSERT_TRUE(dbModule::Execute_SQL(
            "create table rack (RACK_ID integer, Rack_Desc text, weight real)", true));
        ASSERT_TRUE(dbModule::Execute_SQL(
            "insert into rack values (1, 'R-1', 1.5), (2, null, null)", true));
    }

    TestSeams seams;
    QTemporaryDir& dir = seams.dir;
    RecordingUserInterface& screen = seams.recordScreen();
};

// Names match in any case, a null stays a null QVariant, and moveFirst returns to the first row
// after eof.
TEST_F(OdbcTest, RowsAreReadByColumnNameInAnyCaseWithNullKept)
{
    Recordset rs = dbModule::Get_Recordset("select * from rack order by RACK_ID", true);
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.fieldCount(), 3);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field("rack_id").toInt(), 1);
    EXPECT_EQ(rs.field("RACK_DESC").toString(), "R-1");
    EXPECT_DOUBLE_EQ(rs.field("Weight").toDouble(), 1.5);
    rs.moveNext();
    EXPECT_TRUE(rs.field("RACK_DESC").isNull());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    EXPECT_EQ(rs.field("RACK_ID").toInt(), 1);
    EXPECT_TRUE(screen.alerts.isEmpty());
}

TEST_F(OdbcTest, SyntaxErrorGivesANeverOpenedRecordsetWithoutAnAlert)
{
    Recordset rs = dbModule::Get_Recordset("selec nonsense from", true);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_THROW(rs.eof(), RecordsetError);
    EXPECT_FALSE(dbModule::Execute_SQL("update nowhere set x = 1", true));
    EXPECT_TRUE(screen.alerts.isEmpty());
}

// ODBC answers SQL_NO_DATA for a searched update that changes no rows; Execute_SQL must still
// report success.
TEST_F(OdbcTest, AnUpdateOfNoRowsSucceeds)
{
    EXPECT_TRUE(dbModule::Execute_SQL("update rack set weight = 2 where RACK_ID = 99", true));
}

// The connection is used directly, with no retry. Its error list must carry a native number, a
// five-character SQLSTATE and the driver's text.
TEST_F(OdbcTest, TheErrorListComesFromTheDriversDiagnostics)
{
    auto connection = db::createConnection(dbModule::Connection_String);
    connection->open(dbModule::Connection_String);
    const auto result = connection->execute("select * from no_such_table");
    EXPECT_FALSE(result.ok);
    const auto errors = connection->errors();
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_NE(errors[0].number, 0);
    EXPECT_EQ(errors[0].sqlState.size(), 5);
    EXPECT_TRUE(errors[0].description.contains("no_such_table"));
}

// A statement's answer of several results, from the stub driver (see
// stubOdbcDriver.cpp for how a statement text describes its results): the
// rows of the first result with columns are kept, and what every result
// listed reaches the error report, in order.
struct ResultsCase {
    const char* name;
    const char* answer;
    bool opened;        // Get_Recordset's recordset was opened
    int rows;           // ... with this many rows (VALUE 1..rows)
    QStringList shown;  // listed errors shown in the one alert, in order
    bool executed;      // Execute_SQL's result
};

// gtest prints a case by its name instead of its bytes.
void PrintTo(const ResultsCase& c, std::ostream* os) { *os << c.name; }

// Trace of "OnlyTheFirstSetsRowsAreKept": the first result has no columns and only information;
// rows=3 is the first with columns and is kept; rows=5 is read but dropped, and its numbered
// warning is shown, so Execute_SQL returns false. In the stuck case the driver repeats its error,
// so the answer must end there: rows=2 is never reached and the error is shown once.
const ResultsCase resultsCases[] = {
    {"RowsThenAnError", "rows=2|error=The sample is held by another bench.", true, 2,
     {"The sample is held by another bench."}, false},
    {"NoRowsChangedThenAnError", "nodata|error=The rating was refused.", false, 0, {"The rating was refused."},
     false},
    {"OnlyTheFirstSetsRowsAreKept", "count&info=Changed database context.|rows=3|rows=5&warn=Late warning.", true,
     3, {"Late warning."}, false},
    {"ErrorsOfSeveralLaterResultsInOrder", "rows=1|error=First refusal.|count|error=Second refusal.", true, 1,
     {"First refusal.", "Second refusal."}, false},
    {"InformationalMessagesAreNotErrors", "rows=2|info=Hello from the procedure.|count", true, 2, {}, true},
    {"AnExecutionThatFailsShowsNothing", "error=The procedure failed.|rows=1", false, 0, {}, false},
    {"ADriverRepeatingItsErrorEndsTheAnswer", "rows=1|stuck=Cannot go on.|rows=2", true, 1, {"Cannot go on."},
     false},
};

class OdbcResults : public ::testing::TestWithParam<ResultsCase> {
protected:
    void SetUp() override { dbModule::Connection_String = QStringLiteral("DRIVER=" STUB_ODBC_DRIVER ";"); }
    TestSeams seams;
    RecordingUserInterface& screen = seams.recordScreen();
};

// The same text runs through both operations, and the alerts are cleared between them so each is
// judged alone.
TEST_P(OdbcResults, EveryResultIsReadAndWhatItListedIsReported)
{
    const ResultsCase& c = GetParam();
    Recordset rs = dbModule::Get_Recordset(c.answer, true);
    ASSERT_EQ(rs.isOpen(), c.opened);
    if (c.opened) {
        for (int row = 1; row <= c.rows; ++row) {
            ASSERT_FALSE(rs.eof()) << "row " << row;
            EXPECT_EQ(rs.field("VALUE").toInt(), row);
            rs.moveNext();
        }
        EXPECT_TRUE(rs.eof());
    }
    // The alert must hold exactly as many "Error[" as texts expected. Each text must be found at
    // or after the position of the one before, which checks their order.
    auto expectShown = [&](const char* call) {
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(screen.alerts.isEmpty()) << call;
            return;
        }
        ASSERT_EQ(screen.alerts.size(), 1) << call;
        const QString alert = screen.alerts.takeFirst();
        EXPECT_EQ(alert.count("Error["), c.shown.size()) << call << ": " << alert.toStdString();
        qsizetype at = 0;
        for (const QString& text : c.shown) {
            const qsizetype found = alert.indexOf(text, at);
            EXPECT_GT(found, at - 1) << call << ": " << text.toStdString() << " in " << alert.toStdString();
            // After a miss the position stays put, so the later texts are still checked.
            at = found < 0 ? at : found;
        }
    };
    expectShown("Get_Recordset");
    screen.alerts.clear();
    EXPECT_EQ(dbModule::Execute_SQL(c.answer, true), c.executed);
    expectShown("Execute_SQL");
}

INSTANTIATE_TEST_SUITE_P(Odbc, OdbcResults, ::testing::ValuesIn(resultsCases),
                         [](const ::testing::TestParamInfo<ResultsCase>& info) { return std::string(info.param.name); });

// A save whose answer lists an error in a later result is not taken as
// saved: the ratings stay, edited, and the error is kept for the report.
TEST(OdbcSave, AnErrorAfterTheSavesAnswerKeepsTheRatingsUnsaved)
{
    // ANSWER replaces every statement the save sends. The answer cannot contain ';', because the
    // driver splits the connection string on ';'.
    const struct {
        const char* name;
        const char* answer;
        bool saved;
    } cases[] = {
        {"answer alone", "row=LAB_STATUS:PENDING,SAMPLE_PRIORITY:RUSH", true},
        {"error after the answer", "row=LAB_STATUS:PENDING,SAMPLE_PRIORITY:RUSH|error=The rack is held elsewhere.",
         false},
    };
    // Each case gets fresh seams. In the second case the save returns false, Edited stays true,
    // Status stays READY and the error text is kept in Save_Errors.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSeams seams;
        seams.recordScreen();
        dbModule::Connection_String = QStringLiteral("DRIVER=" STUB_ODBC_DRIVER ";ANSWER=%1;").arg(c.answer);
        Screen s;
        s.Lab_Id = "123456";
        s.Lab_Code = "LAB1";
        s.Run_no = 1;
        s.Status = "READY";
        s.Priority = "NORMAL";
        s.SetValues("VISUAL", true);
        EXPECT_EQ(s.Save_Screen(1234, "VISUAL"), c.saved);
        EXPECT_EQ(s.Edited, !c.saved);
        EXPECT_EQ(s.Status, QString(c.saved ? "DONE" : "READY"));
        EXPECT_EQ(s.Save_Errors.contains("The rack is held elsewhere."), !c.saved) << s.Save_Errors.toStdString();
    }
}

// Connection handles outlive their connections and are connected again: each
// new connection must still hand the driver its own time-outs, not rely on
// what an earlier connection of the same handle was given.
TEST(OdbcOpen, EveryConnectionGivesTheDriverItsTimeouts)
{
    dbModule::Connection_String = QStringLiteral("DRIVER=" STUB_ODBC_DRIVER ";");
    // Statements through dbModule are expected to hand the driver this value for both the login
    // and the connection time-out.
    const QString program = QString::number(dbModule::Connection_Timeout);
    const struct {
        const char* name;
        int ownTimeout;   // 0: a statement through dbModule
    } cases[] = {
        {"first statement", 0},
        {"second statement", 0},
        {"a connection with time-outs of its own", 7},
        {"a statement after it", 0},
    };
    // The cases run in order on purpose: the last one checks that a dbModule statement after the
    // connection of its own gets dbModule's value again, not 7. The test also expects
    // setConnectionTimeout(7) to reach the driver as both time-outs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recordset rs;
        if (c.ownTimeout == 0) {
            rs = dbModule::Get_Recordset("timeouts", true);
        } else {
            auto connection = db::createConnection(dbModule::Connection_String);
            connection->setConnectionTimeout(c.ownTimeout);
            connection->open(dbModule::Connection_String);
            rs = connection->execute("timeouts").rows;
        }
        ASSERT_TRUE(rs.isOpen());
        const std::string expected = (c.ownTimeout == 0 ? program : QString::number(c.ownTimeout)).toStdString();
        EXPECT_EQ(rs.field("LOGIN").toString().toStdString(), expected);
        EXPECT_EQ(rs.field("CONNECTION").toString().toStdString(), expected);
    }
}

// The driver manager cannot find the data source, and the ConnectionError passes out of
// Get_Recordset to the caller.
TEST(OdbcOpen, AMissingDataSourceThrowsAConnectionError)
{
    dbModule::Connection_String = "DSN=no_such_data_source_here;UID=x;PWD=secret";
    EXPECT_THROW(dbModule::Get_Recordset("select 1", true), db::ConnectionError);
}

}  // namespace

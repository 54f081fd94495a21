// dbModule over the real ODBC driver manager and Debian's SQLite ODBC driver.
#include "db/dbModule.h"
#include "station/userInterface.h"
#include "support/testSeams.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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

TEST_F(OdbcTest, AnUpdateOfNoRowsSucceeds)
{
    EXPECT_TRUE(dbModule::Execute_SQL("update rack set weight = 2 where RACK_ID = 99", true));
}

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

TEST(OdbcOpen, AMissingDataSourceThrowsAConnectionError)
{
    dbModule::Connection_String = "DSN=no_such_data_source_here;UID=x;PWD=secret";
    EXPECT_THROW(dbModule::Get_Recordset("select 1", true), db::ConnectionError);
}

}  // namespace

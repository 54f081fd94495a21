// The rack's loader of the settings of a named software, against the
// embedded laboratory database.
#include "racks/rack.h"
#include "support/benchFixture.h"

namespace {

// Exact text of the lookup, with the doubled blanks and the trailing blank it is compared against.
const QString Find_BenchApp =
    "SELECT * FROM   labrack.dbo.Lab_Software (nolock) WHERE  name = 'BenchApp' ";
// The settings query for software 7, ordered by software_id and then Setting.
const QString Settings_Of_7 =
    "SELECT * FROM   labrack.dbo.Lab_Software_Settings (nolock) WHERE  software_id = 7 ORDER BY     software_id, Setting";

class SoftwareSettingsTest : public LabBenchTest {
protected:
    // Software 7 has a RACK_SIZE row padded in every column, an all-NULL CAMERA row and a row
    // without a name. Software 8 has a quote in its name.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LabBenchTest::SetUp());
        labdb::query(file, "INSERT INTO Lab_Software VALUES (7, 'BenchApp')");
        labdb::query(file, "INSERT INTO Lab_Software_Settings VALUES (7, ' RACK_SIZE ', ' Positions ', ' 20 ', ' INTEGER ')");
        labdb::query(file, "INSERT INTO Lab_Software_Settings VALUES (7, 'CAMERA', NULL, NULL, NULL)");
        // A row with a NULL setting name yields no entry.
        labdb::query(file, "INSERT INTO Lab_Software_Settings VALUES (7, NULL, 'no name', 'x', 'TEXT')");
        // '' is the SQL escape for one quote, so the stored name is O'Brien Tool.
        labdb::query(file, "INSERT INTO Lab_Software VALUES (8, 'O''Brien Tool')");
        labdb::query(file, "INSERT INTO Lab_Software_Settings VALUES (8, 'PORT', 'Serial port', 'COM3', 'TEXT')");
        labdb::clearStatementLog();
    }
    Rack& rack() { return Curr_Rack(); }
};

TEST_F(SoftwareSettingsTest, LoadsTheRowsKeyedByTrimmedName)
{
    // Padded name, yet the lookup statement carries 'BenchApp', so the name is trimmed before it
    // is sent.
    rack().softWare_Name = QStringLiteral(" BenchApp ");
    rack().Load_Software_settings();

    EXPECT_EQ(labdb::statementLog(), (QStringList{Find_BenchApp, Settings_Of_7}));
    EXPECT_EQ(rack().softWare_id.toInt(), 7);
    ASSERT_EQ(rack().Settings.keys(), (QStringList{"CAMERA", "RACK_SIZE"}));
    const Settings& size = rack().Settings["RACK_SIZE"];
    EXPECT_EQ(size.Setting, "RACK_SIZE");
    EXPECT_EQ(size.Value.toString(), "20");
    EXPECT_EQ(size.Description, "Positions");
    EXPECT_EQ(size.Type_, "INTEGER");
    const Settings& camera = rack().Settings["CAMERA"];
    // A NULL column becomes an empty string, not a Null value.
    EXPECT_FALSE(camera.Value.isNull());
    EXPECT_EQ(camera.Value.toString(), "");
    EXPECT_EQ(camera.Description, "");
    EXPECT_EQ(camera.Type_, "");
    EXPECT_TRUE(screen.alerts.isEmpty());
}

TEST_F(SoftwareSettingsTest, SecondLoadReplacesTheFirst)
{
    rack().softWare_Name = QStringLiteral("BenchApp");
    rack().Load_Software_settings();
    ASSERT_EQ(rack().Settings.size(), 2);

    // Loading a second software drops software 7's entries; the quote in the name is doubled in
    // the statement.
    rack().softWare_Name = QStringLiteral("O'Brien Tool");
    rack().Load_Software_settings();

    EXPECT_TRUE(labdb::statementLog().contains(
        "SELECT * FROM   labrack.dbo.Lab_Software (nolock) WHERE  name = 'O''Brien Tool' "));
    EXPECT_EQ(rack().softWare_id.toInt(), 8);
    ASSERT_EQ(rack().Settings.keys(), QStringList{"PORT"});
    EXPECT_EQ(rack().Settings["PORT"].Value.toString(), "COM3");
}

TEST_F(SoftwareSettingsTest, EmptyNameOnlyEmptiesTheSettings)
{
    rack().softWare_Name = QStringLiteral("BenchApp");
    rack().Load_Software_settings();
    labdb::clearStatementLog();

    // With an empty name, neither Load_Software_settings nor Get_SoftwareId sends anything; the
    // settings are emptied and the id is Null.
    rack().softWare_Name.clear();
    rack().Load_Software_settings();
    EXPECT_TRUE(rack().Settings.isEmpty());
    rack().Get_SoftwareId();
    EXPECT_TRUE(rack().softWare_id.isNull());
    EXPECT_TRUE(labdb::statementLog().isEmpty());
}

TEST_F(SoftwareSettingsTest, UnknownNameSendsNoSettingsQuery)
{
    rack().softWare_Name = QStringLiteral("Nobody");
    rack().Load_Software_settings();

    // Unknown name: only the lookup goes out, and Software_GetSettings answers with a closed
    // recordset.
    EXPECT_EQ(labdb::statementLog(), QStringList{
        "SELECT * FROM   labrack.dbo.Lab_Software (nolock) WHERE  name = 'Nobody' "});
    EXPECT_TRUE(rack().softWare_id.isNull());
    EXPECT_TRUE(rack().Settings.isEmpty());
    EXPECT_FALSE(rack().Software_GetSettings().isOpen());
}

TEST_F(SoftwareSettingsTest, RepeatedNameKeepsTheFirstRow)
{
    // 'PORT ' trims to the same key as 'PORT'. Under the ORDER BY, 'PORT' (COM3) sorts first and
    // is the row kept.
    labdb::query(file, "INSERT INTO Lab_Software_Settings VALUES (8, 'PORT ', 'Second', 'COM4', 'TEXT')");
    rack().softWare_Name = QStringLiteral("O'Brien Tool");
    rack().Load_Software_settings();
    ASSERT_EQ(rack().Settings.keys(), QStringList{"PORT"});
    EXPECT_EQ(rack().Settings["PORT"].Value.toString(), "COM3");
}

TEST_F(SoftwareSettingsTest, FailedLookupLeavesNoSettings)
{
    // Only the failed lookup is sent; no settings query follows it.
    labdb::Faults::failNext("Lab_Software");
    rack().softWare_Name = QStringLiteral("BenchApp");
    rack().Load_Software_settings();
    EXPECT_EQ(labdb::statementLog().size(), 1);
    EXPECT_TRUE(rack().softWare_id.isNull());
    EXPECT_TRUE(rack().Settings.isEmpty());
}

}  // namespace

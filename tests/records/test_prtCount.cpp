// The particle-count record: history, redo, the import of one measurement's
// counts and a test action, against the embedded laboratory database.
#include "records/prtCount.h"
#include "recordsFixture.h"
#include "support/scriptedConnection.h"
#include <QLocale>

namespace {

// Common start of every import statement: trimmed lab number, instrument PC002, file name
// USER_INTERFACE, lab LAB1, method ISO4406.
const QString Import_Start =
    "exec Lab.dbo.import_PC002 @labnumber = '00012345', @instrumentid = 'PC002', @filename = 'USER_INTERFACE', "
    "@labcode = 'LAB1', @method = 'ISO4406', ";

// The workstation writes numbers with a decimal comma while a test runs.
class DecimalCommaLocale {
public:
    // The previous default is captured in saved before the German default is set, and restored on
    // destruction so later tests see their usual locale.
    DecimalCommaLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~DecimalCommaLocale() { QLocale::setDefault(saved); }

private:
    QLocale saved;
};

class PrtCountTest : public RecordsTest {
protected:
    void save(const QVariant& pc15)
    {
        // Employee 1234, sample volume 10 and counts 1200, 300, pc15, 8, 1, 0 and Null, for 2 up
        // to 200 micrometres. The last argument does not appear in the statement.
        record.Save_Results(" 00012345 ", 1234, 10, 1200, 300, pc15, 8, 1, 0, QVariant(), "not sent");
    }
    PrtCount record;
};

TEST_F(PrtCountTest, HistoryOfALabNumber)
{
    save(12.5);
    labdb::clearStatementLog();

    Recordset rs = record.Get_PC_History(" 00012345 ");

    EXPECT_EQ(sent(), QStringList{"exec labrack.dbo.get_PC_History @labCode = 'LAB1', @labNumber = '00012345'"});
    ASSERT_TRUE(rs.isOpen());
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.field("PC15M").toDouble(), 12.5);
}

TEST_F(PrtCountTest, ImportWritesCountsWithAPointWhateverTheLocale)
{
    DecimalCommaLocale comma;

    save(12.5);

    // Under the comma locale the count still reads '12.5'. The Null 200 µm count goes as '' and is
    // stored as NULL.
    EXPECT_EQ(sent(), QStringList{Import_Start +
                                  "@sampleVolume = '10', @factorVolume = 1, @pc2m = '1200', @pc5m = '300', "
                                  "@pc15m = '12.5', @pc25m = '8', @pc50m = '1', @pc100m = '0', @pc200m = '', "
                                  "@empnum = 1234, @test = 'N' "});
    // The fields are taken from the import's answer.
    EXPECT_TRUE(record.saveOk);
    EXPECT_EQ(record.Status, "DONE");
    EXPECT_EQ(record.Lab_Id, "123456");
    EXPECT_EQ(record.Lab_Code, "LAB1");
    EXPECT_EQ(record.Run_no, 1);
    EXPECT_EQ(stored("SELECT pc15m FROM pc_result WHERE lab_id = 123456").toDouble(), 12.5);
    EXPECT_TRUE(stored("SELECT pc200m FROM pc_result WHERE lab_id = 123456").isNull());
    EXPECT_EQ(stored("SELECT status FROM lab_tracking WHERE lab_id = 123456 AND test_group = 'PrtCount'"), "DONE");
}

struct CountForm {
    const char* name;
    QVariant value;
    QString inStatement;   // empty with refused: nothing is sent
    bool refused = false;
};

void PrintTo(const CountForm& c, std::ostream* os) { *os << c.name; }

class CountForms : public PrtCountTest, public ::testing::WithParamInterface<CountForm> {};

TEST_P(CountForms, GoIntoTheImportAsNumbers)
{
    DecimalCommaLocale comma;
    const CountForm& c = GetParam();

    save(c.value);

    if (c.refused) {
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_FALSE(record.saveOk);
        EXPECT_EQ(screen.alerts.size(), 1);
        return;
    }
    ASSERT_EQ(sent().size(), 1);
    EXPECT_TRUE(sent()[0].contains("@pc15m = '" + c.inStatement + "', @pc25m")) << sent()[0].toStdString();
    EXPECT_TRUE(record.saveOk);
}

// Null gives '' but empty text gives '0'. 12000000.0 is written without an exponent, and padded
// text is trimmed. Text with a comma, statement text or a word is refused with one alert.
const CountForm countForms[] = {
    {"Null", QVariant(), ""},
    {"EmptyText", QString(""), "0"},
    {"Fraction", 12.5, "12.5"},
    {"Whole", 40, "40"},
    {"LargeWithoutExponent", 12000000.0, "12000000"},
    {"TextWithPoint", QString(" 40.5 "), "40.5"},
    {"TextWithCommaRefused", QString("12,5"), "", true},
    {"StatementTextRefused", QString("1', @test = 'Y"), "", true},
    {"WordRefused", QString("many"), "", true},
};

INSTANTIATE_TEST_SUITE_P(PrtCount, CountForms, ::testing::ValuesIn(countForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrtCountTest, RedoInsertsANewRunNamingTheTechnician)
{
    EXPECT_TRUE(record.Redo_Sample("00012345", "not used"));

    // The comment names the signed-in technician, with the quote in O'Hara doubled; the second
    // argument does not appear.
    EXPECT_EQ(sent(), QStringList{
        "exec Lab.dbo.labtrack_inserttest  @labnumber = '00012345', @labcode = 'LAB1', @testgrp = 'PrtCount', "
        "@class = 'REDO', @comments = 'Test inserted by technician (Jane O''Hara)',@return_status = 'Y'"});
    // The redo adds run 2 in READY state.
    EXPECT_EQ(stored("SELECT status FROM lab_tracking WHERE lab_id = 123456 AND test_group = 'PrtCount' AND run_no = 2"),
              "READY");
}

TEST_F(PrtCountTest, RemoveAppliesTheActionForTheTechnician)
{
    EXPECT_TRUE(record.Remove_Sample("00012345", "REMOVE"));

    EXPECT_EQ(sent(), QStringList{
        "exec lab.dbo.labtrack_testaction @labnumber = '00012345', @empnum = 1234, @labcode = 'LAB1', "
        "@testgrp = 'PrtCount', @testaction = 'REMOVE' "});
    // The action leaves the PPrtCount test DONE.
    EXPECT_EQ(stored("SELECT status FROM lab_tracking WHERE lab_id = 123456 AND test_group = 'PrtCount'"), "DONE");
}

TEST_F(PrtCountTest, QuotesInValuesAreDoubled)
{
    // Fails because the embedded database knows no such lab number.
    EXPECT_FALSE(record.Remove_Sample("0001'2345", "RE'MOVE"));
    ASSERT_EQ(sent().size(), 1);
    EXPECT_TRUE(sent()[0].contains("@labnumber = '0001''2345', ")) << sent()[0].toStdString();
    EXPECT_TRUE(sent()[0].endsWith("@testaction = 'RE''MOVE' ")) << sent()[0].toStdString();
}

TEST_F(PrtCountTest, DebugModeSkipsTheWritesButNotTheHistory)
{
    // The redo, removal and import send nothing yet report success, with Status set to DONE and
    // Lab_Code to LAB1. The history query is still sent.
    commonModule::Debug_Mode = true;
    record.Status = QStringLiteral("READY");

    EXPECT_TRUE(record.Redo_Sample("00012345", ""));
    EXPECT_TRUE(record.Remove_Sample("00012345", "REMOVE"));
    save(12.5);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(record.Status, "DONE");
    EXPECT_EQ(record.Lab_Code, "LAB1");
    EXPECT_TRUE(record.saveOk);

    record.Get_PC_History("00012345");
    EXPECT_EQ(sent().size(), 1);
}

TEST_F(PrtCountTest, FailedStatementsReportFailureAndKeepTheFields)
{
    // Three failures are queued, one for each of the three calls below.
    labdb::Faults::failNext("", 3);
    record.Status = QStringLiteral("READY");
    record.Lab_Id = QStringLiteral("123456");
    record.saveOk = true;

    EXPECT_FALSE(record.Redo_Sample("00012345", ""));
    EXPECT_FALSE(record.Remove_Sample("00012345", "REMOVE"));
    save(12.5);

    EXPECT_EQ(sent().size(), 3);
    EXPECT_FALSE(record.saveOk);
    // The fields keep the values set before the failed calls.
    EXPECT_EQ(record.Status, "READY");
    EXPECT_EQ(record.Lab_Id, "123456");
}

// Answers the database may give that the embedded one does not: a status
// other than the expected one, and no row at all.
class PrtCountAnswers : public PrtCountTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrtCountTest::SetUp());
        // A scripted connection gives answers the embedded database cannot.
        seams.scriptDatabase("Driver={Scripted};Database=x");
    }
    void answer(const Recordset& rows) { script.steps = {{true, {}, rows}}; }
    ConnectionScript& script = seams.script;
};

TEST_F(PrtCountAnswers, ImportAnsweredReadyIsNoSuccessButItsValuesAreTaken)
{
    // " READY " is trimmed. Anything but DONE is no success, yet Status, Lab_Id, Lab_Code and
    // Run_no are still copied from the answer.
    answer(Recordset({"STATUS", "LAB_ID", "LAB_CODE", "RUN_NO"}, {{" READY ", 123456, "LAB1", 2}}));
    record.saveOk = true;
    save(12.5);
    EXPECT_FALSE(record.saveOk);
    EXPECT_EQ(record.Status, "READY");
    EXPECT_EQ(record.Lab_Id, "123456");
    EXPECT_EQ(record.Lab_Code, "LAB1");
    EXPECT_EQ(record.Run_no, 2);
}

TEST_F(PrtCountAnswers, AnswerWithoutARowIsNoSuccess)
{
    // With no row, every call fails and Status keeps its earlier value.
    answer(Recordset({"STATUS", "LAB_STATUS", "LAB_ID", "LAB_CODE", "RUN_NO"}, {}));
    record.Status = QStringLiteral("READY");
    record.saveOk = true;
    EXPECT_FALSE(record.Redo_Sample("00012345", ""));
    EXPECT_FALSE(record.Remove_Sample("00012345", "REMOVE"));
    save(12.5);
    EXPECT_FALSE(record.saveOk);
    EXPECT_EQ(record.Status, "READY");
}

TEST_F(PrtCountAnswers, NullStatusIsNoSuccess)
{
    // A Null status counts as no success for both the redo and the test action.
    answer(Recordset({"STATUS", "LAB_STATUS"}, {{QVariant(), QVariant()}}));
    EXPECT_FALSE(record.Redo_Sample("00012345", ""));
    EXPECT_FALSE(record.Remove_Sample("00012345", "REMOVE"));
}

}  // namespace

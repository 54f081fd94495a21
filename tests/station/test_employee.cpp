// The technician's record: the password check's statement and what each kind
// of answer does to the record.
#include "support/settingsFile.h"
#include "db/dbModule.h"
#include "station/employee.h"
#include "station/installSettings.h"
#include "station/userInterface.h"
#include "support/scriptedConnection.h"
#include "support/testSeams.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The columns the password check's answer is read from, in the order loginRow fills them.
const QStringList LoginColumns{"EMP_NUM", "ISADMIN", "FIRSTNAME", "LASTNAME", "Zub_Func"};

Recordset loginRow(QVariant num, QVariant admin, QVariant first, QVariant last, QVariant func)
{
    return Recordset(LoginColumns, {{num, admin, first, last, func}});
}

class EmployeeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lab code from settings goes into the statements and is what a reset record takes
        // back.
        ASSERT_TRUE(seams.settings("Default_Lab_Code=LAB1\n"));
    }
    // Replaces the script with this single step, so each Login reads exactly this answer.
    void answer(ScriptedStep step) { script.steps.assign({step}); }
    // A record that a previous login filled.
    Employee loggedIn()
    {
        Employee e;
        e.Station = "SPAT";
        // Names and function group are padded, so the tests can see which fields are trimmed.
        answer({true, {}, loginRow(12, 1, " Ann ", " Lee ", " QC ")});
        EXPECT_TRUE(e.Login("pw"));
        // Clears the log so a test counts only the statements it causes itself.
        script.executed.clear();
        return e;
    }

    TestSeams seams;
    QTemporaryDir& dir = seams.dir;
    ConnectionScript& script = seams.scriptDatabase();
    RecordingUserInterface& screen = seams.recordScreen();
};

TEST_F(EmployeeTest, PasswordStatementCutsTrailingBlanksKeepsLeadingOnesAndDoublesQuotes)
{
    struct Case {
        QString typed;
        QString sent;
    };
    const Case cases[] = {
        {"secret   ", "secret"},
        {"  secret", "  secret"},
        {"s3cr'et", "s3cr''et"},
        {" it's ", " it''s"},
    };
    for (const Case& c : cases) {
        Employee e;
        // An empty answer is an unknown password; only the statement sent matters here.
        answer({true, {}, Recordset(LoginColumns, {})});
        e.Login(c.typed);
        ASSERT_EQ(script.executed.size(), 1);
        // takeFirst also empties the log for the next case; e.g. " it's " is sent as " it''s".
        EXPECT_EQ(script.executed.takeFirst(),
                  "exec lab.dbo.validate_password @source = 'Zub', @UserPassword = '" + c.sent +
                      "', @labcode = 'LAB1'")
            << c.typed.toStdString();
    }
}

TEST_F(EmployeeTest, KnownPasswordFillsTheRecordAndLeavesTheStation)
{
    Employee e;
    e.Station = "VISUAL";
    answer({true, {}, loginRow(4711, 1, " Ann ", " Lee ", " QC ")});
    ASSERT_TRUE(e.Login("pw"));
    EXPECT_EQ(e.Emp_Num, 4711);
    EXPECT_TRUE(e.isAdmin);
    // Full_name joins the trimmed names with one space while First_Name and Last_Name keep their
    // blanks; Department is trimmed too.
    EXPECT_EQ(e.Full_name, "Ann Lee");
    EXPECT_EQ(e.First_Name, " Ann ");
    EXPECT_EQ(e.Last_Name, " Lee ");
    EXPECT_EQ(e.Department, "QC");
    EXPECT_EQ(e.Lab_Code, "LAB1");
    EXPECT_EQ(e.Station, "VISUAL");
}

TEST_F(EmployeeTest, UnknownPasswordResetsTheRecord)
{
    Employee e = loggedIn();
    e.Lab_Code = "OTHER";
    answer({true, {}, Recordset(LoginColumns, {})});
    EXPECT_FALSE(e.Login("wrong"));
    EXPECT_EQ(e.Emp_Num, -1);
    EXPECT_EQ(e.Full_name, "");
    EXPECT_EQ(e.Department, "");
    EXPECT_FALSE(e.isAdmin);
    // The lab code set by hand above goes back to LAB1 from the settings.
    EXPECT_EQ(e.Lab_Code, "LAB1");   // back to the setting
    EXPECT_EQ(e.Station, "SPAT");    // never touched
}

TEST_F(EmployeeTest, AnswersThatDoNotFitTheRecordAreRefusedAndChangeNothing)
{
    struct Case {
        const char* what;
        ScriptedStep step;
    };
    // The employee number must be a whole number within 16 bits, so 40000, -40000, 12.5 and text
    // are refused, as is a failed statement or any null column.
    const Case cases[] = {
        {"failed statement", {false, {{102, "42000", "Incorrect syntax"}}, {}}},
        {"null number", {true, {}, loginRow(QVariant(), 0, "Bo", "Ek", "QC")}},
        {"number beyond 16 bits", {true, {}, loginRow(40000, 0, "Bo", "Ek", "QC")}},
        {"negative beyond 16 bits", {true, {}, loginRow(-40000, 0, "Bo", "Ek", "QC")}},
        {"huge number", {true, {}, loginRow(1e30, 0, "Bo", "Ek", "QC")}},
        {"huge number as text", {true, {}, loginRow("1e30", 0, "Bo", "Ek", "QC")}},
        {"fraction", {true, {}, loginRow(12.5, 0, "Bo", "Ek", "QC")}},
        {"not a number", {true, {}, loginRow("abc", 0, "Bo", "Ek", "QC")}},
        {"null admin mark", {true, {}, loginRow(7, QVariant(), "Bo", "Ek", "QC")}},
        {"null first name", {true, {}, loginRow(7, 0, QVariant(), "Ek", "QC")}},
        {"null last name", {true, {}, loginRow(7, 0, "Bo", QVariant(), "QC")}},
        {"null function group", {true, {}, loginRow(7, 0, "Bo", "Ek", QVariant())}},
    };
    for (const Case& c : cases) {
        Employee e = loggedIn();
        answer(c.step);
        EXPECT_FALSE(e.Login("pw")) << c.what;
        // The record from loggedIn stays: number 12, Ann Lee, admin.
        EXPECT_EQ(e.Emp_Num, 12) << c.what;
        EXPECT_EQ(e.Full_name, "Ann Lee") << c.what;
        EXPECT_TRUE(e.isAdmin) << c.what;
    }
}

// A password check the database never answered (every execution timed out)
// is told apart from a refused one: the password was not checked, so the
// record stays as it was.  Time-outs followed by an answer are an answer.
TEST_F(EmployeeTest, PasswordCheckWithoutAnAnswerIsToldApartAndChangesNothing)
{
    // A failed execution whose error number is db::QueryTimeoutNumber.
    const ScriptedStep timedOut{false, {{db::QueryTimeoutNumber, "HYT00", "Query timeout expired"}}, {}};
    const ScriptedStep unknown{true, {}, Recordset(LoginColumns, {})};
    const struct {
        const char* name;
        std::vector<ScriptedStep> steps;
        Employee::LoginAnswer answer;
        int executions;
        bool reset;  // the record was reset by an unknown password
    } cases[] = {
        {"every execution timed out", {timedOut}, Employee::LoginAnswer::NoAnswer, dbModule::Max_Retries, false},
        {"four time-outs, then an unknown password", {timedOut, timedOut, timedOut, timedOut, unknown},
         Employee::LoginAnswer::Refused, dbModule::Max_Retries, true},
        {"a failed statement", {{false, {{102, "42000", "Incorrect syntax"}}, {}}}, Employee::LoginAnswer::Refused,
         1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Employee e = loggedIn();
        script.steps.assign(c.steps.begin(), c.steps.end());
        EXPECT_EQ(e.Check_Login("pw"), c.answer);
        EXPECT_EQ(script.executed.size(), c.executions);
        EXPECT_EQ(e.Emp_Num, c.reset ? -1 : 12);
        EXPECT_EQ(e.Full_name, c.reset ? "" : "Ann Lee");
    }
    // No case, the unanswered one included, raises an alert.
    EXPECT_TRUE(screen.alerts.isEmpty());
}

TEST_F(EmployeeTest, WholeNumbersAtTheEndsOfTheRangeAreTaken)
{
    // Both 16-bit ends are taken, and 7.0 and "41" count as whole numbers.
    for (const QVariant& num : {QVariant(-32768), QVariant(32767), QVariant(7.0), QVariant("41")}) {
        Employee e;
        answer({true, {}, loginRow(num, 0, "Bo", "Ek", "QC")});
        ASSERT_TRUE(e.Login("pw")) << num.toString().toStdString();
        EXPECT_EQ(e.Emp_Num, num.toInt()) << num.toString().toStdString();
    }
}

TEST_F(EmployeeTest, FirstUseOfTheSharedRecordIsAResetRecord)
{
    Employee& e = Curr_Employee();
    // Every call returns the same object, and its first use finds it reset with the settings' lab
    // code.
    EXPECT_EQ(&e, &Curr_Employee());
    EXPECT_EQ(e.Emp_Num, -1);
    EXPECT_EQ(e.Lab_Code, "LAB1");
}

TEST_F(EmployeeTest, EmployeeListStatements)
{
    struct Case {
        QString group;
        bool includeDismissed;
        QString sent;
    };
    // An empty group drops the function filter, dismissed staff are left out only when
    // includeDismissed is false, and a quote in the group is doubled in both places it appears.
    const Case cases[] = {
        {"QC", false,
         "select * from   mordt.dbo.view_employees(nolock) where  lab_code = 'LAB1' and    dismissed = 'N'and    "
         "(func_group is not null and func_group = 'QC') union select * from   mordt.dbo.view_employees(nolock)where  "
         "emp_num in ( select  distinct supervisor_id from    mordt.dbo.view_employees(nolock) where   lab_code = "
         "'LAB1' and     (func_group is not null and func_group = 'QC') and    dismissed = 'N')Order by    job_desc, "
         "full_name "},
        {"", true, "select * from   mordt.dbo.view_employees(nolock) where  lab_code = 'LAB1' Order by    job_desc, full_name "},
        {"Q'C", true,
         "select * from   mordt.dbo.view_employees(nolock) where  lab_code = 'LAB1' and    (func_group is not null "
         "and func_group = 'Q''C') union select * from   mordt.dbo.view_employees(nolock)where  emp_num in ( select  "
         "distinct supervisor_id from    mordt.dbo.view_employees(nolock) where   lab_code = 'LAB1' and     "
         "(func_group is not null and func_group = 'Q''C') )Order by    job_desc, full_name "},
    };
    for (const Case& c : cases) {
        Employee e;
        answer({true, {}, Recordset({"EMP_NUM"}, {})});
        e.Employee_List(99, c.group, c.includeDismissed);
        ASSERT_EQ(script.executed.size(), 1);
        EXPECT_EQ(script.executed.takeFirst(), c.sent) << c.group.toStdString();
    }
}

}  // namespace

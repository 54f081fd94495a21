// dbModule's retry and error-report rules, against a scripted connection.
#include "db/dbModule.h"
#include "station/guard.h"
#include "station/userInterface.h"
#include "support/scriptedConnection.h"
#include "support/testSeams.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

// The number comes first, then the state, then the text. The tests below show dbModule retrying
// this error.
db::ListedError timeout() { return {db::QueryTimeoutNumber, "HYT00", "Query timeout expired"}; }
// A listed error that is not a time-out, which the tests show is run only once.
db::ListedError syntax() { return {102, "42000", "Incorrect syntax near 'x'."}; }

Recordset oneRow(const QString& value)
{
    return Recordset({"VALUE"}, {{value}});
}

// seams sends dbModule's connections to script and records alerts in screen. script counts
// connections in opened and statements in executed.
class DbModuleTest : public ::testing::Test {
protected:
    // From the way the tests use it, a step holds whether the execution ran, the errors it listed
    // and its rows. A single step answers every execution, as the counts of 5, 10 and 15 below
    // show.
    void steps(std::initializer_list<ScriptedStep> list) { script.steps.assign(list); }

    TestSeams seams;
    ConnectionScript& script = seams.scriptDatabase("Driver={Scripted};Database=x");
    RecordingUserInterface& screen = seams.recordScreen();
};

// Each attempt opens its own connection: 3 executions and 3 connections, and only the third step's
// rows reach the caller.
TEST_F(DbModuleTest, TwoTimeoutsThenSuccessRunsThreeTimesAndReturnsTheThirdResult)
{
    steps({{false, {timeout()}, {}}, {false, {timeout()}, {}}, {true, {}, oneRow("third")}});
    Recordset rs = dbModule::Get_Recordset("exec x", true);
    EXPECT_EQ(script.executed.size(), 3);
    EXPECT_EQ(script.opened, 3);  // a fresh connection for every execution
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.field("value").toString(), "third");
    EXPECT_TRUE(screen.alerts.isEmpty());
}

// Each call allows five attempts, and the count starts again with every call: 5, then 10, then 15
// executions. A recordset that was never opened has no fields and throws on eof().
TEST_F(DbModuleTest, TimeoutEveryTimeStopsAfterFiveAndTheNextCallAgainAllowsFive)
{
    steps({{false, {timeout()}, {}}});
    Recordset rs = dbModule::Get_Recordset("exec x", true);
    EXPECT_EQ(script.executed.size(), 5);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(rs.fieldCount(), 0);
    EXPECT_THROW(rs.eof(), RecordsetError);

    EXPECT_FALSE(dbModule::Execute_SQL("update x", true));
    EXPECT_EQ(script.executed.size(), 10);
    EXPECT_FALSE(dbModule::Execute_SQL("update x", true));
    EXPECT_EQ(script.executed.size(), 15);
    EXPECT_TRUE(screen.alerts.isEmpty());
}

// Both operations run the statement once, and no alert is shown even with the flag set.
TEST_F(DbModuleTest, SyntaxErrorRunsOnceAndShowsNothing)
{
    steps({{false, {syntax()}, {}}});
    EXPECT_FALSE(dbModule::Get_Recordset("exec x", true).isOpen());
    EXPECT_FALSE(dbModule::Execute_SQL("exec x", true));
    EXPECT_EQ(script.executed.size(), 2);
    EXPECT_TRUE(screen.alerts.isEmpty());
}

// Records with native 0 are left out of the alert, while the numbered ones follow in list order,
// each as "Error[n]", a blank line, the text and two more line ends. Execute_SQL returns false for
// listed errors even though the run succeeded, and it shows a second alert without running the
// statement again.
TEST_F(DbModuleTest, ListedErrorsAfterARunAreShownInOneAlertInListOrder)
{
    const db::ListedError first{50001, "01000", "first problem"};
    const db::ListedError second{-7, "01000", "second problem"};
    steps({{true, {first, {0, "01000", "just information"}, second}, oneRow("kept")}});

    Recordset rs = dbModule::Get_Recordset("exec x", true);
    ASSERT_EQ(screen.alerts.size(), 1);
    EXPECT_EQ(screen.alerts[0],
              "Error[50001]\r\n\r\nfirst problem\r\n\r\n\r\nError[-7]\r\n\r\nsecond problem\r\n\r\n\r\n");
    EXPECT_EQ(rs.field("VALUE").toString(), "kept");

    EXPECT_FALSE(dbModule::Execute_SQL("exec x", true));
    EXPECT_EQ(screen.alerts.size(), 2);
    EXPECT_EQ(script.executed.size(), 2);
}

// With the flag clear nothing is shown, but the listed error still makes Execute_SQL return false.
TEST_F(DbModuleTest, ListedErrorsWithTheFlagClearShowNothingButStillCount)
{
    steps({{true, {{50001, "01000", "first"}}, oneRow("kept")}});
    EXPECT_TRUE(dbModule::Get_Recordset("exec x", false).isOpen());
    EXPECT_FALSE(dbModule::Execute_SQL("exec x", false));
    EXPECT_TRUE(screen.alerts.isEmpty());
}

TEST_F(DbModuleTest, InformationalMessagesAloneAreNeitherShownNorCounted)
{
    steps({{true, {{0, "01000", "Changed database context"}}, {}}});
    EXPECT_TRUE(dbModule::Execute_SQL("update x", true));
    EXPECT_TRUE(screen.alerts.isEmpty());
}

// A time-out listed after a run that succeeded is still retried, so the statement runs twice.
TEST_F(DbModuleTest, ExecuteRetriesAListedTimeoutAfterARun)
{
    steps({{true, {timeout()}, {}}, {true, {}, {}}});
    EXPECT_TRUE(dbModule::Execute_SQL("update x", false));
    EXPECT_EQ(script.executed.size(), 2);
}

// The test expects 20 for the command time-out and 300 for the connection time-out.
TEST_F(DbModuleTest, EveryConnectionGetsTheTimeouts)
{
    steps({{true, {}, {}}});
    dbModule::Get_Recordset("exec x", true);
    EXPECT_EQ(script.commandTimeout, 20);
    EXPECT_EQ(script.connectionTimeout, 300);
}

// Whether a call gave up on its time-outs is told apart from every other
// end, for both operations, without changing what the call returns.
TEST_F(DbModuleTest, GivingUpOnTimeoutsIsToldApartFromEveryOtherEnd)
{
    // Each case runs for both operations. executions counts the statements of that one call, so a
    // refused connection gives 0 and four time-outs followed by any other answer give 5.
    const struct {
        const char* name;
        std::vector<ScriptedStep> script;
        bool refuseOpen;
        bool gaveUp;
        int executions;  // of each operation
    } cases[] = {
        {"every execution timed out", {{false, {timeout()}, {}}}, false, true, 5},
        {"four time-outs, then an answer",
         {{false, {timeout()}, {}}, {false, {timeout()}, {}}, {false, {timeout()}, {}}, {false, {timeout()}, {}},
          {true, {}, oneRow("late")}},
         false, false, 5},
        {"four time-outs, then a syntax error",
         {{false, {timeout()}, {}}, {false, {timeout()}, {}}, {false, {timeout()}, {}}, {false, {timeout()}, {}},
          {false, {syntax()}, {}}},
         false, false, 5},
        {"a syntax error", {{false, {syntax()}, {}}}, false, false, 1},
        {"the connection cannot be opened", {{true, {}, {}}}, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool execute : {false, true}) {
            SCOPED_TRACE(execute ? "Execute_SQL" : "Get_Recordset");
            // The call before left the opposite answer behind.
            script.refuseOpen = false;
            // A case expecting true is preceded by a call that succeeds; the other cases are
            // preceded by a call that gives up on a lone time-out. The call under test must then
            // change the flag itself to pass.
            steps({c.gaveUp ? ScriptedStep{true, {}, oneRow("x")} : ScriptedStep{false, {timeout()}, {}}});
            dbModule::Get_Recordset("exec before", false);
            ASSERT_EQ(dbModule::Gave_Up_On_Timeouts(), !c.gaveUp);

            script.steps.assign(c.script.begin(), c.script.end());
            script.refuseOpen = c.refuseOpen;
            script.executed.clear();
            // Only a connection that cannot be opened is expected to throw out of either
            // operation.
            try {
                if (execute)
                    dbModule::Execute_SQL("update x", false);
                else
                    dbModule::Get_Recordset("exec x", false);
            } catch (const db::ConnectionError&) {
                EXPECT_TRUE(c.refuseOpen);
            }
            EXPECT_EQ(script.executed.size(), c.executions);
            EXPECT_EQ(dbModule::Gave_Up_On_Timeouts(), c.gaveUp);
        }
    }
    EXPECT_TRUE(screen.alerts.isEmpty());
}

// guard::run catches the connection failure, shows exactly one alert and reports that the work did
// not complete; the alert holds the error text but not the connection string.
TEST_F(DbModuleTest, AnUnreachableDatabaseReachesTheGuardAsOnePlainAlert)
{
    script.refuseOpen = true;
    const bool completed = guard::run([] { dbModule::Get_Recordset("exec x", true); });
    EXPECT_FALSE(completed);
    ASSERT_EQ(screen.alerts.size(), 1);
    EXPECT_TRUE(screen.alerts[0].startsWith("The laboratory database cannot be reached."));
    EXPECT_TRUE(screen.alerts[0].contains("Server does not exist or access denied."));
    EXPECT_FALSE(screen.alerts[0].contains("Scripted"));  // no connection string shown
}

}  // namespace

namespace {

// A name written in the code is found as a QString name is: the exact
// spelling first, then ignoring case, the first of two equal names winning.
struct LookupCase {
    const char* name;
    const char* asked;
    QVariant expected;   // an invalid QVariant: Null
    bool missing = false;
};

class RecordsetLookup : public ::testing::TestWithParam<LookupCase> {};

// The row has five values for six columns. Every case is checked through the char pointer
// overload, operator[] and the QString overload.
TEST_P(RecordsetLookup, NameInCodeAndQStringFindTheSameValue)
{
    // "Value" and "VALUE" both present: the exact spelling wins over the first
    // column of another case; "dup" twice: the first wins; the row is one value
    // short, so the last column reads as Null.
    const Recordset rs({"Value", "VALUE", "dup", "dup", "Größe", "SHORT"}, {{1, 2, 3, 4, 5}});
    const LookupCase& c = GetParam();
    if (c.missing) {
        EXPECT_THROW(rs.field(c.asked), RecordsetError);
        EXPECT_THROW(rs.field(QString::fromUtf8(c.asked)), RecordsetError);
        return;
    }
    EXPECT_EQ(rs.field(c.asked), c.expected);
    EXPECT_EQ(rs[c.asked], c.expected);
    EXPECT_EQ(rs.field(QString::fromUtf8(c.asked)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RecordsetLookup,
    ::testing::Values(LookupCase{"ExactSpellingFirst", "VALUE", 2}, LookupCase{"OtherExactSpelling", "Value", 1},
                      LookupCase{"OtherCaseGivesFirstColumn", "value", 1}, LookupCase{"FirstOfTwoEqualNames", "dup", 3},
                      LookupCase{"FirstOfTwoEqualNamesOtherCase", "DUP", 3},
                      LookupCase{"NonAsciiName", "Größe", 5}, LookupCase{"ShortRowReadsNull", "short", QVariant()},
                      LookupCase{"UnknownNameThrows", "NOPE", {}, true}, LookupCase{"EmptyNameThrows", "", {}, true}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// Reading after moveNext has passed the only row throws, and so does reading a recordset that was
// never opened.
TEST(RecordsetLookupEnds, NameInCodeThrowsAtTheEndAndWhenNeverOpened)
{
    Recordset rs({"A"}, {{1}});
    rs.moveNext();
    EXPECT_THROW(rs.field("A"), RecordsetError);
    EXPECT_THROW(Recordset().field("A"), RecordsetError);
}

// Names written in the code are remembered by their address: one buffer
// reused for other names still finds each name's own column.
TEST(RecordsetLookupEnds, ABufferReusedForOtherNamesFindsEachNamesColumn)
{
    const Recordset rs({"AB", "ABC", "Value", "VALUE"}, {{1, 2, 3, 4}});
    struct Step {
        const char* name;
        QVariant expected;
        bool missing = false;
    };
    const Step steps[] = {{"ABC", 2}, {"AB", 1}, {"ABC", 2}, {"ABCD", {}, true}, {"A", {}, true},
                          {"value", 3}, {"VALUE", 4}, {"Value", 3}, {"ab", 1}, {"AB", 1}};
    char buffer[8];
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::strcpy(buffer, step.name);
        const char* name = buffer;
        if (step.missing) {
            EXPECT_THROW(rs.field(name), RecordsetError);
        } else {
            EXPECT_EQ(rs.field(name), step.expected);
        }
    }
}

}  // namespace

// Saving a rack's results without any screen, against the embedded
// laboratory database: what is sent, what comes back into the positions, what
// is counted as not saved, and the two questions about a rack's state.
#include "screening/rackSave.h"
#include "support/benchFixture.h"
#include <gtest/gtest.h>

namespace {

class RackSaveCore : public LabBenchTest {
protected:
    // RACK-A with samples at the given positions (lab id 100 + position,
    // VISUAL run 1 with the given status); the other places are empty.
    void loadRack(const QList<int>& positions, const QString& status = QStringLiteral("READY"))
    {
        labdb::addRack(file, {1, "RACK-A", "LAB1", false});
        for (int p : positions)
            labdb::addSample(file, {100 + p, QString("%1").arg(100 + p, 8, 10, QChar('0')), "LAB1", 1, p,
                                    "NORMAL", "HYD", "HYDRAULIC", {}, {}, {{"VISUAL", 1, status, false}}});
        Rack& rack = Curr_Rack();
        rack.Rack_Desc = "RACK-A";
        rack.Rack_Load(rack.Rack_Desc, "VISUAL");
        ASSERT_EQ(rack.Pos.Count(), 20);
        labdb::clearStatementLog();
    }

    static Screen& record(int item) { return *Curr_Rack().Pos(item).screen(); }

    static QStringList saves()
    {
        QStringList out;
        for (const QString& s : labdb::statementLog())
            if (s.contains("tgrp_"))
                out << s;
        return out;
    }
};

TEST_F(RackSaveCore, OneRatedAndNineteenEmptyPositionsSendOneStatement)
{
    ASSERT_NO_FATAL_FAILURE(loadRack({7}));
    record(7).SetValues("VISUAL", true);
    QList<qint16> redrawn;

    const RackSaveOutcome outcome =
        saveRackResults(Curr_Rack(), Curr_Employee(), [&](qint16 place) { redrawn << place; });

    EXPECT_EQ(outcome.failures, 0);
    EXPECT_TRUE(outcome.failedLabNumbers.isEmpty());
    EXPECT_FALSE(outcome.unreachable);
    ASSERT_EQ(saves().size(), 1);
    EXPECT_TRUE(saves().first().startsWith("exec lab.dbo.tgrp_Visual_upd @labid = 107,"));
    // Every place is handed back for its redraw, in order.
    ASSERT_EQ(redrawn.size(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(redrawn[i], i);
    // The answer came back into the position and the record.
    EXPECT_EQ(Curr_Rack().Pos(7).Status, "DONE");
    EXPECT_FALSE(record(7).Edited);
    EXPECT_FALSE(record(7).isChanged());
    EXPECT_TRUE(allPositionsFinished(Curr_Rack()));
    EXPECT_FALSE(rackHoldsUnsavedRatings(Curr_Rack()));
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join("\n").toStdString();
}

// One position cannot be saved: the others still are, the count names only
// that one, and its record keeps the technician's ratings, unsaved.
TEST_F(RackSaveCore, OnePositionNotSavedIsCountedAndKeepsItsRatings)
{
    enum class Spoil { StatementFails, ErrorListedAfterTheSave, LabIdNotAWholeNumber };
    const struct {
        const char* name;
        Spoil spoil;
        int statementsSent;
    } cases[] = {
        {"statement fails", Spoil::StatementFails, 3},
        {"answer lists an error", Spoil::ErrorListedAfterTheSave, 3},
        {"lab id not a whole number", Spoil::LabIdNotAWholeNumber, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(loadRack({1, 3, 4}));
        for (int k : {1, 3, 4})
            record(k).SetValues("VISUAL", true);
        switch (c.spoil) {
        case Spoil::StatementFails:
            labdb::Faults::failNext("@labid = 103,");
            break;
        case Spoil::ErrorListedAfterTheSave:
            labdb::Faults::listAfterNext("@labid = 103,", {{50000, "42000", "Rating refused by the laboratory"}});
            break;
        case Spoil::LabIdNotAWholeNumber:
            Curr_Rack().Pos(3).Lab_Id = "103\n";
            record(3).Lab_Id = "103\n";
            break;
        }

        const RackSaveOutcome outcome = saveRackResults(Curr_Rack(), Curr_Employee());

        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.failedLabNumbers, QStringList{"00000103"});
        EXPECT_EQ(outcome.listedErrors.contains("Rating refused by the laboratory"),
                  c.spoil == Spoil::ErrorListedAfterTheSave);
        EXPECT_EQ(saves().size(), c.statementsSent);
        EXPECT_EQ(record(3).Appearance, "NORML");
        EXPECT_TRUE(record(3).Edited);
        EXPECT_TRUE(record(3).isChanged());
        EXPECT_EQ(Curr_Rack().Pos(3).Status, "READY");
        for (int k : {1, 4}) {
            EXPECT_EQ(Curr_Rack().Pos(k).Status, "DONE") << k;
            EXPECT_FALSE(record(k).Edited) << k;
        }
        EXPECT_FALSE(allPositionsFinished(Curr_Rack()));
        EXPECT_TRUE(rackHoldsUnsavedRatings(Curr_Rack()));
    }
}

// Samples 101, 103 and 105 rated, 102 and 106 only loaded.  A statement that
// gave up on its time-outs, or a database that cannot be reached, stops the
// save there; the alert says why and names only the samples whose ratings
// were not saved.  A statement that times out and then answers stops nothing.
TEST_F(RackSaveCore, SaveStopsWhereTheDatabaseFailsAndNamesOnlyRatedSamples)
{
    enum class Fault { NoAnswerAtTheThird, UnreachableAtTheFirst, FourTimeoutsAtTheThird, UnratedSampleRefused };
    const struct {
        const char* name;
        Fault fault;
        QStringList sent;  // lab ids of the save statements, in order
        int failures;
        QStringList named;
        const char* alert;
    } cases[] = {
        {"no answer at the third sample", Fault::NoAnswerAtTheThird,
         {"101", "102", "103", "103", "103", "103", "103"}, 3, {"00000103", "00000105"},
         "The laboratory database did not answer, so the save was stopped.\r\n\r\n"
         "The results of these samples were not saved: 00000103, 00000105"},
        {"unreachable at the first sample", Fault::UnreachableAtTheFirst, {}, 5,
         {"00000101", "00000103", "00000105"},
         "The laboratory database cannot be reached, so the save was stopped.\r\n\r\nLogin failed.\r\n\r\n"
         "The results of these samples were not saved: 00000101, 00000103, 00000105"},
        {"four time-outs at the third sample, then an answer", Fault::FourTimeoutsAtTheThird,
         {"101", "102", "103", "103", "103", "103", "103", "105", "106"}, 0, {}, ""},
        {"an unrated sample refused", Fault::UnratedSampleRefused, {"101", "102", "103", "105", "106"}, 1, {},
         "1 sample without new ratings could not be saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(loadRack({1, 2, 3, 5, 6}));
        for (int k : {1, 3, 5})
            record(k).SetValues("VISUAL", true);
        switch (c.fault) {
        case Fault::NoAnswerAtTheThird: labdb::Faults::timeoutNext("@labid = 103,", dbModule::Max_Retries); break;
        case Fault::UnreachableAtTheFirst: labdb::Faults::failNextOpen(1); break;
        case Fault::FourTimeoutsAtTheThird:
            labdb::Faults::timeoutNext("@labid = 103,", dbModule::Max_Retries - 1);
            break;
        case Fault::UnratedSampleRefused: labdb::Faults::failNext("@labid = 102,"); break;
        }

        const RackSaveOutcome outcome = saveRackResults(Curr_Rack(), Curr_Employee());

        QStringList sent;
        for (const QString& s : saves())
            sent << s.section("@labid = ", 1).section(',', 0, 0);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(outcome.unanswered, c.fault == Fault::NoAnswerAtTheThird);
        EXPECT_EQ(outcome.unreachable, c.fault == Fault::UnreachableAtTheFirst);
        EXPECT_EQ(outcome.failures, c.failures);
        EXPECT_EQ(outcome.failedLabNumbers, c.named);
        EXPECT_EQ(unsavedResultsMessage(outcome), QString(c.alert));
        // Whatever was not saved is still held, edited, and asks the save
        // question before the rack is left.
        for (int k : {1, 3, 5}) {
            const bool saved = !c.named.contains(QString("%1").arg(100 + k, 8, 10, QChar('0')));
            EXPECT_EQ(record(k).Edited, !saved) << k;
            EXPECT_EQ(record(k).Appearance, "NORML") << k;
            EXPECT_EQ(Curr_Rack().Pos(k).Status, saved ? "DONE" : "READY") << k;
        }
        EXPECT_EQ(rackHoldsUnsavedRatings(Curr_Rack()), !c.named.isEmpty());
    }
}

// Sample 105 was refused by the database in an earlier save.  The alert after
// the next save tells only what that save's statements were told: a save
// that stopped before 105 was sent again does not report the old refusal.
TEST_F(RackSaveCore, AlertTellsOnlyWhatThisSaveWasTold)
{
    enum class Next { StopsBeforeTheRefusedSample, RefusedAgain, Accepted };
    const struct {
        const char* name;
        Next next;
        bool refusalTold;
        QStringList named;
    } cases[] = {
        {"stopped before the refused sample", Next::StopsBeforeTheRefusedSample, false, {"00000103", "00000105"}},
        {"the refused sample refused again", Next::RefusedAgain, true, {"00000105"}},
        {"the refused sample accepted", Next::Accepted, false, {}},
    };
    const QString refusal = "Rating refused by the laboratory";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(loadRack({1, 3, 5}));
        record(5).SetValues("VISUAL", true);
        labdb::Faults::listAfterNext("@labid = 105,", {{50000, "42000", refusal}});
        const RackSaveOutcome first = saveRackResults(Curr_Rack(), Curr_Employee());
        ASSERT_TRUE(unsavedResultsMessage(first).contains(refusal));

        record(3).SetValues("VISUAL", true);
        switch (c.next) {
        case Next::StopsBeforeTheRefusedSample:
            labdb::Faults::timeoutNext("@labid = 103,", dbModule::Max_Retries);
            break;
        case Next::RefusedAgain:
            labdb::Faults::listAfterNext("@labid = 105,", {{50000, "42000", refusal}});
            break;
        case Next::Accepted:
            break;
        }
        const QString alert = unsavedResultsMessage(saveRackResults(Curr_Rack(), Curr_Employee()));

        EXPECT_EQ(alert.count(refusal), c.refusalTold ? 1 : 0) << alert.toStdString();
        for (const QString& labNumber : c.named)
            EXPECT_TRUE(alert.contains(labNumber)) << labNumber.toStdString();
        EXPECT_EQ(alert.isEmpty(), c.named.isEmpty()) << alert.toStdString();
    }
}

TEST_F(RackSaveCore, EveryPositionFinishedOnlyWhenNoneIsOutstanding)
{
    const struct {
        const char* name;
        QList<int> positions;
        const char* status;
        bool finished;
    } cases[] = {
        {"only empty positions", {}, "READY", true},
        {"a ready sample", {4}, "READY", false},
        {"a done sample", {4}, "DONE", true},
        {"a pending sample", {4, 9}, "PENDING", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(loadRack(c.positions, c.status));
        EXPECT_EQ(allPositionsFinished(Curr_Rack()), c.finished);
    }
    Curr_Rack().Initialize_pos();
    EXPECT_TRUE(allPositionsFinished(Curr_Rack())) << "a rack without positions";
}

}  // namespace

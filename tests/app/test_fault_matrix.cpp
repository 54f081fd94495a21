// Every step of the road against every way the laboratory database can let
// the bench down.  Two samples are rated before the step; whatever the fault,
// the program stays up, shows at most one alert, keeps both ratings, stores
// them once the fault has cleared, and leaves no rack held when the
// technician has gone.
#include "roadFixture.h"
#include "station/isoModule.h"
#include <ostream>

using namespace road;
using commonModule::Curr_Pos;

namespace {

enum class Step {
    Login, RackList, RackLoad, Acquisition, Release, OpenProcessed, SaveVisual, SaveWater, DocumentQuery,
    LabNumberSearch
};
enum class Fault { TimeoutOnce, TimeoutFiveTimes, StatementFails, ListedErrors, CannotOpen };

struct Cell {
    Step step;
    Fault fault;
};

const char* nameOf(Step s)
{
    switch (s) {
    case Step::Login: return "Login";
    case Step::RackList: return "RackList";
    case Step::RackLoad: return "RackLoad";
    case Step::Acquisition: return "Acquisition";
    case Step::Release: return "Release";
    case Step::OpenProcessed: return "OpenProcessedSample";
    case Step::SaveVisual: return "SaveVisual";
    case Step::SaveWater: return "SaveWater";
    case Step::DocumentQuery: return "DocumentQuery";
    case Step::LabNumberSearch: return "LabNumberSearch";
    }
    return "?";
}

const char* nameOf(Fault f)
{
    switch (f) {
    case Fault::TimeoutOnce: return "TimeoutOnce";
    case Fault::TimeoutFiveTimes: return "TimeoutFiveTimes";
    case Fault::StatementFails: return "StatementFails";
    case Fault::ListedErrors: return "ListedErrors";
    case Fault::CannotOpen: return "CannotOpen";
    }
    return "?";
}

// The statement each step sends, as the database sees it.
QString statementOf(Step s)
{
    switch (s) {
    case Step::Login: return "validate_password";
    case Step::RackList: return "outstanding_racks";
    case Step::RackLoad: return "outstanding_rackTests";
    case Step::Acquisition: return "@action = 'GET'";
    case Step::Release: return "@action = 'PUT'";
    case Step::OpenProcessed: return "tgrp_query";
    case Step::SaveVisual: return "tgrp_Visual_upd";
    case Step::SaveWater: return "tgrp_Spat_upd";
    case Step::DocumentQuery: return "sop.dbo.documents";
    case Step::LabNumberSearch: return "Get_RackSample";
    }
    return {};
}

void PrintTo(const Cell& c, std::ostream* os) { *os << nameOf(c.step) << "_" << nameOf(c.fault); }

// How the one alert of a cell begins, where it must say what became of the
// step: a statement that gave up on its time-outs is told as no answer, a
// save that stopped says why, a failed load or acquisition of a rack speaks
// in its own words.
// Empty where any plain alert, or none, will do.
QString alertStartOf(const Cell& c)
{
    const bool save = c.step == Step::SaveVisual || c.step == Step::SaveWater;
    if (c.step == Step::Login && c.fault == Fault::TimeoutFiveTimes)
        return "The laboratory database did not answer, so the password could not be checked.";
    if (save && c.fault == Fault::TimeoutFiveTimes)
        return "The laboratory database did not answer, so the save was stopped.";
    if (save && c.fault == Fault::CannotOpen)
        return "The laboratory database cannot be reached, so the save was stopped.";
    const bool rackStep = c.step == Step::RackLoad || c.step == Step::Acquisition;
    if (rackStep && (c.fault == Fault::TimeoutFiveTimes || c.fault == Fault::StatementFails))
        return "The rack \"";
    return {};
}

// The database going away just as one statement is sent: that statement's
// connection fails, and so does every connection after it until the fault
// clears.
struct Outage {
    static inline QString at;
    static inline bool down = false;
    static void clear()
    {
        at.clear();
        down = false;
    }
};

constexpr const char* OutageDriver = "Road Lab Database";

class OutageConnection : public db::Connection {
public:
    explicit OutageConnection(QString embedded)
        : embedded_(std::move(embedded)), inner_(db::createConnection(embedded_)) {}
    void setConnectionTimeout(int seconds) override { inner_->setConnectionTimeout(seconds); }
    void setCommandTimeout(int seconds) override { inner_->setCommandTimeout(seconds); }
    void open(const QString&) override
    {
        if (Outage::down)
            throw db::ConnectionError("[Embedded Lab Database] Login timeout expired");
        inner_->open(embedded_);
    }
    db::ExecuteResult execute(const QString& statement) override
    {
        if (!Outage::at.isEmpty() && statement.contains(Outage::at, Qt::CaseInsensitive)) {
            Outage::down = true;
            Outage::at.clear();
            throw db::ConnectionError("[Embedded Lab Database] Communication link failure");
        }
        return inner_->execute(statement);
    }
    QList<db::ListedError> errors() const override { return inner_->errors(); }
    void close() override { inner_->close(); }

private:
    QString embedded_;
    std::unique_ptr<db::Connection> inner_;
};

// A rating made before the step: the sample, its column and code.
struct Rating {
    QString labId, column, code;
    int item;        // rack item (1-based) while its rack is loaded
    QString field;   // the record's field name
};

QString fieldOf(const Screen& rec, const QString& field)
{
    return rec.Get_Rating_String(field);
}

}  // namespace

class FaultMatrix : public RoadTest, public ::testing::WithParamInterface<Cell> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoadTest::SetUp());
        Outage::clear();
        const QString embedded = connection;
        seams.driver(OutageDriver, [embedded] { return std::make_unique<OutageConnection>(embedded); });
        seams.onEnd([] { Outage::clear(); });
        connection = QStringLiteral("Driver={%1};Database=%2").arg(OutageDriver, file);
        ASSERT_NO_FATAL_FAILURE(writeSettings());
        seams.programStarter([this](const QString& program, const QStringList& args) {
            started << program + " " + args.join(' ');
            return true;
        });
    }

    void arm(const Cell& c)
    {
        const QString statement = statementOf(c.step);
        switch (c.fault) {
        case Fault::TimeoutOnce: labdb::Faults::timeoutNext(statement, 1); break;
        case Fault::TimeoutFiveTimes: labdb::Faults::timeoutNext(statement, 5); break;
        case Fault::StatementFails: labdb::Faults::failNext(statement, 1); break;
        case Fault::ListedErrors:
            labdb::Faults::listAfterNext(statement, {{50000, "42000", "Deadlock victim, rerun the transaction"},
                                                     {0, "01000", "Changed database context"}});
            break;
        case Fault::CannotOpen: Outage::at = statement; break;
        }
    }
    static void clearFaults()
    {
        labdb::Faults::clear();
        Outage::clear();
    }

    // Rates two ready samples of the first rack: one in full, one in part.
    void rateTwo(bool water)
    {
        const QList<int> ready = readyCells();
        ASSERT_GE(ready.size(), 2);
        const int a = ready[0], b = ready[1];
        openCell(a);
        ratedRack = Curr_Rack().Rack_Desc;
        if (water) {
            rate(a, "H2O FREE", "h2o_free", 1, ".1%");
            rate(a, "H2O EMUL", "h2o_emul", 2, ".2%");
            openCell(b);
            rate(b, "H2O FREE", "h2o_free", 5, "5%");
        } else {
            for (const char* f : {"WHITE METAL", "BABBITT", "PRECIPITATE", "SILT", "DEBRIS", "DIRT"})
                rate(a, f, QString(f).toLower().replace(' ', '_'), 1, "VLITE");
            rate(a, "APPEARANCE", "appearance", 3, "HAZY");
            rate(a, "ODOR", "odor", 1, "AMMON");
            openCell(b);
            rate(b, "DEBRIS", "debris", 4, "MODER");
        }
        ASSERT_EQ(Curr_Pos, b);
    }
    // Saves both ratings, then rates the sample still current once more:
    // the sample rated in full is now a saved processed one, whose stored
    // results are read when it is opened again, and one rating is held in
    // memory only.
    void saveThenRateAgain()
    {
        const int b = Curr_Pos;
        click(rackScreen().img_save);
        for (const Rating& r : ratings)
            ASSERT_TRUE(isStored(r)) << r.labId.toStdString() << " " << r.column.toStdString();
        ASSERT_EQ(Curr_Pos, b);
        ASSERT_FALSE(record(ratings.first().item).Edited);
        rate(b, "SILT", "silt", 2, "LIGHT");
    }
    void rate(int cell, const QString& field, const QString& column, qint16 level, const QString& code)
    {
        record(cell + 1).Field_Value_Set(field, level);
        record(cell + 1).Edited = true;
        ratings << Rating{labIdOfCell(cell), column, code, cell + 1, field};
    }

    bool isStored(const Rating& r) const
    {
        return stored(QStringLiteral("SELECT %1 FROM screen_result WHERE lab_id = ?1").arg(r.column),
                      {r.labId.toLongLong()})
                   .toString() == r.code;
    }
    bool inMemory(const Rating& r) const
    {
        if (Curr_Rack().Rack_Desc != ratedRack || Curr_Rack().Pos.Count() < r.item)
            return false;
        const Screen* rec = Curr_Rack().Pos(r.item).screen();
        return rec && Curr_Rack().Pos(r.item).Lab_Id.trimmed() == r.labId && fieldOf(*rec, r.field) == r.code;
    }

    // The step, as the technician takes it.
    void take(Step step)
    {
        Form_Rack& rack = rackScreen();
        switch (step) {
        case Step::Login:
            lock();
            ASSERT_NO_FATAL_FAILURE(logIn("1357"));
            break;
        case Step::RackList:
        case Step::RackLoad:
        case Step::Acquisition:
        case Step::Release:
            ASSERT_FALSE(rack.bttn_Nav[1]->isHidden());
            answerQuestion("lbl_Yes");
            leaveChooserIfShown();
            click(rack.bttn_Nav[1]);
            break;
        case Step::OpenProcessed:
            // The sample rated in full is processed and saved: opening it
            // again reads its stored results.
            openCell(ratings.first().item - 1);
            break;
        case Step::SaveVisual:
        case Step::SaveWater:
            click(rack.img_save);
            break;
        case Step::DocumentQuery:
            click(Form_Header::instance().img_iso);
            break;
        case Step::LabNumberSearch: {
            const auto rows = labdb::query(
                file,
                "SELECT s.lab_number FROM sample s JOIN rack r ON r.rack_id = s.rack_id JOIN lab_tracking t "
                "ON t.lab_id = s.lab_id AND t.test_group = 'VISUAL' AND t.status = 'READY' "
                "WHERE r.rack_desc <> ?1 AND r.curr_user IS NULL AND r.is_test = 0 AND r.lab_code = 'LAB1' "
                "ORDER BY s.lab_number DESC LIMIT 1",
                {Curr_Rack().Rack_Desc});
            ASSERT_FALSE(rows.isEmpty());
            ASSERT_FALSE(rack.bttn_Nav[2]->isHidden());
            answerQuestion("lbl_Yes");
            searchLabNumber(rows.first().value("lab_number").toString());
            click(rack.bttn_Nav[2]);
            break;
        }
        }
    }

    QString ratedRack;
    QList<Rating> ratings;
    QStringList started;
};

TEST_P(FaultMatrix, NoCrashAtMostOneAlertNoRatingLostNoRackLeftHeld)
{
    const Cell cell = GetParam();
    const bool water = cell.step == Step::SaveWater;
    ASSERT_NO_FATAL_FAILURE(chooseStation(water ? 1 : 0));
    ASSERT_NO_FATAL_FAILURE(logIn("2468"));
    ASSERT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(rateTwo(water));
    if (cell.step == Step::OpenProcessed) {
        ASSERT_NO_FATAL_FAILURE(saveThenRateAgain());
    }

    // The step under the fault, which must reach its statement.
    labdb::clearStatementLog();
    arm(cell);
    ASSERT_NO_FATAL_FAILURE(take(cell.step));
    dropPendingAnswers();
    bool reached = Outage::down;
    for (const QString& sent : labdb::statementLog())
        reached = reached || sent.contains(statementOf(cell.step), Qt::CaseInsensitive);
    EXPECT_TRUE(reached) << "the step never sent " << statementOf(cell.step).toStdString();
    EXPECT_LE(screen.alerts.size(), 1) << screen.alerts.join(" | ").toStdString();
    const QString alertStart = alertStartOf(cell);
    if (!alertStart.isEmpty()) {
        EXPECT_EQ(screen.alerts.size(), 1);
        EXPECT_TRUE(!screen.alerts.isEmpty() && screen.alerts.first().startsWith(alertStart))
            << screen.alerts.join(" | ").toStdString();
    }
    // A save that gave up on its first statement's time-outs sends nothing
    // more: each further sample would wait as long again.
    if ((cell.step == Step::SaveVisual || cell.step == Step::SaveWater) && cell.fault == Fault::TimeoutFiveTimes) {
        EXPECT_EQ(labdb::statementLog().filter(statementOf(cell.step)).size(), dbModule::Max_Retries);
    }
    for (const Rating& r : ratings)
        EXPECT_TRUE(inMemory(r) || isStored(r)) << "lost: " << r.labId.toStdString() << " " << r.column.toStdString();

    // The fault clears.  A login that did not go through is tried again; the
    // ratings still only in memory are saved.
    clearFaults();
    if (login().isVisible()) {
        ASSERT_NO_FATAL_FAILURE(logIn("1357"));
    }
    bool allStored = true;
    for (const Rating& r : ratings)
        allStored = allStored && isStored(r);
    if (!allStored) {
        ASSERT_EQ(Curr_Rack().Rack_Desc, ratedRack);
        if (Curr_Pos == -1)
            openCell(ratings.last().item - 1);
        click(rackScreen().img_save);
    }
    for (const Rating& r : ratings)
        EXPECT_TRUE(isStored(r)) << "not stored: " << r.labId.toStdString() << " " << r.column.toStdString();

    // The technician leaves: no rack stays held for this bench.
    answerQuestion("lbl_Yes");
    click(rackScreen().lbl_exit);
    dropPendingAnswers();
    EXPECT_EQ(stored("SELECT count(*) FROM rack WHERE curr_user IN (1001, 1002)").toInt(), 0)
        << stored("SELECT group_concat(rack_desc) FROM rack WHERE curr_user IN (1001, 1002)").toString().toStdString();
    EXPECT_EQ(exits, QList<int>{0});
}

namespace {
std::vector<Cell> everyCell()
{
    std::vector<Cell> cells;
    for (Step s : {Step::Login, Step::RackList, Step::RackLoad, Step::Acquisition, Step::Release, Step::OpenProcessed,
                   Step::SaveVisual, Step::SaveWater, Step::DocumentQuery, Step::LabNumberSearch})
        for (Fault f : {Fault::TimeoutOnce, Fault::TimeoutFiveTimes, Fault::StatementFails, Fault::ListedErrors,
                        Fault::CannotOpen})
            cells.push_back({s, f});
    return cells;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(StepsTimesFaults, FaultMatrix, ::testing::ValuesIn(everyCell()),
                         [](const ::testing::TestParamInfo<Cell>& info) {
                             return std::string(nameOf(info.param.step)) + "_" + nameOf(info.param.fault);
                         });

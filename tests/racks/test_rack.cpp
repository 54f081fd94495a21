// The rack model: loading positions, the per-sample records, acquisition and
// the rack queries, against a scripted database.
#include "racks/rack.h"
#include "records/prtCount.h"
#include "records/recordFactory.h"
#include "records/weights.h"
#include "rackFixture.h"

namespace {

using RackTest = RackFixture;

// This is the load statement expected for RACK-0042 with group VISUAL when debug mode is off and
// the station adds no clause.
const QString Load_Visual =
    "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'VISUAL'";

// Lab ids of the positions in order, "0" for an empty one.
QStringList labIds(const Rack& rack)
{
    // Empty positions carry Lab_Id "0", so this list shows at a glance which places are occupied.
    QStringList ids;
    for (const auto& p : rack.Pos)
        ids << p->Lab_Id;
    return ids;
}

// The result has `count` entries, with "0" wherever the map has no lab id. For example,
// expectedIds(3, {{1, "501"}}) gives "0", "501", "0".
QStringList expectedIds(int count, const QMap<int, QString>& samples)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << samples.value(i, "0");
    return ids;
}

// `number` is the zero-based Pos value. The position is checked, and so is its Screen record,
// because even empty places carry one.
void expectEmptyPosition(const RackPositions& p, int number)
{
    SCOPED_TRACE(number);
    EXPECT_EQ(p.Pos, number);
    EXPECT_EQ(p.Lab_Id, "0");
    EXPECT_EQ(p.Status, "");
    EXPECT_EQ(p.Init_Status, "");
    EXPECT_EQ(p.Sample_Desc, "");
    EXPECT_EQ(p.Priority, "");
    EXPECT_EQ(p.Run_no, 0);
    EXPECT_FALSE(p.Active);
    EXPECT_FALSE(p.doPicture);
    Screen* rec = p.screen();
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->isEmpty);
    EXPECT_EQ(rec->Lab_Id, "0");
    EXPECT_EQ(rec->Lab_Number, "");
    EXPECT_EQ(rec->Status, "");
}

TEST_F(RackTest, NewRackIsEmptyWithTheDefaultLabCode)
{
    Rack& rack = Curr_Rack();
    // Curr_Rack is expected to return the same object on every call.
    EXPECT_EQ(&rack, &Curr_Rack());
    EXPECT_EQ(rack.Lab_Code, "LAB1");
    EXPECT_EQ(rack.Rack_id, "");
    EXPECT_EQ(rack.Rack_Desc, "");
    EXPECT_EQ(rack.Pos.Count(), 0);
}

TEST_F(RackTest, LoadWithoutRowsGivesTwentyEmptyPositionsAndNoRack)
{
    answer(rackContents({}));
    Rack& rack = Curr_Rack();
    // These values are set beforehand so the test can see that a load without rows clears them.
    rack.Rack_id = "5";
    rack.Rack_Status = "old";
    rack.Curr_Station = "SPAT";
    const QDateTime before = QDateTime::currentDateTime();
    // The group is given with surrounding spaces, but the statement expected sends it trimmed.
    rack.Rack_Load("RACK-0042", " VISUAL ");
    EXPECT_EQ(script.executed, QStringList({Load_Visual}));
    EXPECT_EQ(rack.Rack_id, "");
    EXPECT_EQ(rack.Rack_Status, "");
    EXPECT_EQ(rack.Curr_Station, "");
    EXPECT_EQ(rack.Curr_User.toString(), "");
    // Pos(k) counts from 1, while the Pos field inside counts from 0, so Pos(1).Pos is 0.
    ASSERT_EQ(rack.Pos.Count(), 20);
    for (int k = 1; k <= 20; ++k)
        expectEmptyPosition(rack.Pos(k), k - 1);
    // With no receipt rows, the rack date is expected to fall within the load itself.
    EXPECT_GE(rack.Rack_Date, before);
    EXPECT_LE(rack.Rack_Date, QDateTime::currentDateTime());
}

TEST_F(RackTest, RowsLandOnTheirPlacesOrTheNextFreeOne)
{
    struct Case {
        const char* name;
        QList<int> positions;       // POSITION of each row, in the answer's order
        int count;                  // positions built
        QMap<int, QString> places;  // place -> lab id of the row there
        QStringList moved;          // "POSITION>position shown at" of each row put elsewhere
    };
    // In the duplicate case, the fourth row asks for position 3, which is already taken, so it
    // moves to the next free place and is shown at 4. In the negative case, -3 lands after the row
    // at 4 and is shown at 5. Three rows can reach 20 + 3 = 23, so position 23 fits and 24 does
    // not. A row at 22 builds 22 positions.
    const Case cases[] = {
        {"gap", {1, 2, 5}, 20, {{0, "500"}, {1, "501"}, {4, "502"}}, {}},
        {"duplicate", {1, 2, 3, 3}, 20, {{0, "500"}, {1, "501"}, {2, "502"}, {3, "503"}}, {"3>4"}},
        {"zero", {0}, 20, {{0, "500"}}, {"0>1"}},
        {"zero after others", {1, 2, 0}, 20, {{0, "500"}, {1, "501"}, {2, "502"}}, {"0>3"}},
        {"negative", {4, -3}, 20, {{3, "500"}, {4, "501"}}, {"-3>5"}},
        {"descending", {5, 3}, 20, {{4, "500"}, {5, "501"}}, {"3>6"}},
        // The first row, put at the first place, pushes the row whose place
        // that is to the next one.
        {"first row below the rack", {-1, 1}, 20, {{0, "500"}, {1, "501"}}, {"-1>1", "1>2"}},
        {"beyond twenty", {1, 22}, 22, {{0, "500"}, {21, "501"}}, {}},
        {"duplicate of twenty", {1, 20, 20}, 21, {{0, "500"}, {19, "501"}, {20, "502"}}, {"20>21"}},
        // A place no answer of this size could reach (20 and one per row)
        // builds no empty positions up to it, and its row stands nowhere.
        {"just within reach", {1, 2, 23}, 23, {{0, "500"}, {1, "501"}, {22, "502"}}, {}},
        {"just beyond reach", {1, 2, 24}, 20, {{0, "500"}, {1, "501"}}, {}},
        {"far beyond the rack", {1, 32000}, 20, {{0, "500"}}, {}},
        {"first row far beyond the rack", {32000, 3}, 20, {{2, "501"}}, {}},
        // One below the lowest place does not wrap to the highest; its
        // POSITION counts as unreadable.
        {"lowest 16-bit position", {1, -32768}, 20, {{0, "500"}, {1, "501"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<ContentRow> rows;
        for (int i = 0; i < c.positions.size(); ++i) {
            // sampleAt comes from the fixture. Each lab id is replaced by 500 + row number, so the
            // expected maps can name rows by their order in the answer.
            ContentRow row = sampleAt(c.positions[i]);
            row.labId = 500 + i;
            rows << row;
        }
        answer(rackContents(rows));
        Rack& rack = Curr_Rack();
        rack.Rack_Load("RACK-0042", "VISUAL");
        EXPECT_EQ(labIds(rack), expectedIds(c.count, c.places));
        // Every built position, including those past twenty, is numbered in order and carries a
        // record.
        for (int k = 1; k <= rack.Pos.Count(); ++k) {
            EXPECT_EQ(rack.Pos(k).Pos, k - 1);
            ASSERT_NE(rack.Pos(k).screen(), nullptr);
        }
        QStringList moved;
        // `position` is the POSITION column as it was answered, and `shownAt` is the one-based
        // place where the row is shown.
        for (const Rack::MovedRow& row : rack.Moved_Rows)
            moved << QStringLiteral("%1>%2").arg(row.position).arg(row.shownAt);
        EXPECT_EQ(moved, c.moved);
    }
}

TEST_F(RackTest, ColumnsBecomeThePositionAndItsRecord)
{
    ContentRow row = sampleAt(1);
    row.status = " PENDING ";
    row.priority = " RUSH ";
    row.runNo = 2;
    row.weight = "  12.5 ";
    row.componentCode = " AENG ";
    row.componentCategory = " ENGINE ";
    row.doPicture = 1;
    row.pictureRequired = 3;
    row.workOrder = "00001001";
    row.labCode = "LAB2";
    // From the expectations below, the extra arguments supply the rack id, rack status, current
    // user and current station columns.
    answer(rackContents({row}, 77, "IN USE", 55, "SPAT"));
    RecordingFiles files;
    // Picture paths combine a prefix, the lab number and a suffix. With both pictures present, the
    // record is expected to report Picture_Taken.
    files.present = {"/share/pictures/CLR_00001001_01.jpg", "/share/pictures/BTM_00001001_01.jpg"};
    // The picture lookups go to the recording fake, which answers from `present` and logs every
    // path it was asked about in `asked`.
    seams.pictures(&files);
    Rack& rack = Curr_Rack();
    rack.Rack_Load("RACK-0042", "VISUAL");

    // The padded text columns are expected to come out trimmed.
    EXPECT_EQ(rack.Rack_id, "77");
    EXPECT_EQ(rack.Rack_Status, "IN USE");
    EXPECT_EQ(rack.Curr_User.toInt(), 55);
    EXPECT_EQ(rack.Curr_Station, "SPAT");
    const RackPositions& p = rack.Pos(1);
    EXPECT_EQ(p.Status, "DONE");
    EXPECT_EQ(p.Init_Status, "DONE");
    EXPECT_TRUE(p.Active);
    EXPECT_EQ(p.Priority, "RUSH");
    EXPECT_EQ(p.Run_no, 2);
    EXPECT_EQ(p.TargetWeight, "12.5");
    EXPECT_EQ(p.Component_Code, "AENG");
    EXPECT_EQ(p.Component_Category, "ENGINE");
    EXPECT_TRUE(p.doPicture);
    EXPECT_TRUE(p.Picture_Required);
    EXPECT_EQ(p.Sample_Desc, "00001001");
    // Lab_Id comes from the lab id column, and Sample_Desc and the record's Lab_Number come from
    // the work order.
    EXPECT_EQ(p.Lab_Id, "1001");
    EXPECT_FALSE(p.isSaved);
    Screen* rec = p.screen();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->Lab_Number, "00001001");
    EXPECT_TRUE(rec->Picture_Taken);
    EXPECT_EQ(rec->Lab_Id, "1001");
    EXPECT_EQ(rec->Lab_Code, "LAB2");
    EXPECT_EQ(rec->Run_no, 2);
    EXPECT_EQ(rec->Priority, "RUSH");
    EXPECT_EQ(rec->Status, "DONE");
    EXPECT_FALSE(rec->isEmpty);
    // Empty positions still look for their (nameless) pictures.
    EXPECT_TRUE(files.asked.contains("/share/pictures/CLR__01.jpg"));
}

TEST_F(RackTest, WeightAndPictureColumns)
{
    struct Case {
        QVariant weight;
        QVariant doPicture, pictureRequired;
        const char* targetWeight;
        bool doPic, required;
    };
    // Weight: null and "" give "", " 7 " is trimmed to "7", and "abc" is kept as text. doPicture
    // is true for 1 and "1" but false for 2 and 0. pictureRequired is true for 3 and "1" and false
    // for 0 and -1.
    const Case cases[] = {
        {QVariant(), 1, 3, "", true, true},
        {" 7 ", 2, 0, "7", false, false},
        {"", 0, -1, "", false, false},
        {"abc", "1", "1", "abc", true, true},
    };
    QList<ContentRow> rows;
    // The rows stand on positions 1 to 4, so row i is read back from Pos(i + 1).
    for (int i = 0; i < 4; ++i) {
        ContentRow row = sampleAt(i + 1);
        row.weight = cases[i].weight;
        row.doPicture = cases[i].doPicture;
        row.pictureRequired = cases[i].pictureRequired;
        rows << row;
    }
    answer(rackContents(rows));
    Curr_Rack().Rack_Load("RACK-0042", "VISUAL");
    for (int i = 0; i < 4; ++i) {
        const RackPositions& p = Curr_Rack().Pos(i + 1);
        EXPECT_EQ(p.TargetWeight, cases[i].targetWeight) << i;
        EXPECT_EQ(p.doPicture, cases[i].doPic) << i;
        EXPECT_EQ(p.Picture_Required, cases[i].required) << i;
    }
}

TEST_F(RackTest, RackDateIsTheEarliestReceiptButNeverLaterThanTheLoad)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* name;
        QVariant first, second;
        QVariant expected;  // null: the load time
    };
    // Null receipts are ignored. When every receipt is later than the load, or none is set, the
    // load time is used instead.
    const Case cases[] = {
        {"two days ago wins", now.addDays(-1), now.addDays(-2), now.addDays(-2)},
        {"all later", now.addDays(1), now.addDays(2), QVariant()},
        {"all null", QVariant(), QVariant(), QVariant()},
        {"one null", QVariant(), now.addDays(-3), now.addDays(-3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentRow a = sampleAt(1), b = sampleAt(2);
        a.received = c.first;
        b.received = c.second;
        answer(rackContents({a, b}));
        const QDateTime before = QDateTime::currentDateTime();
        Curr_Rack().Rack_Load("RACK-0042", "VISUAL");
        const QDateTime after = QDateTime::currentDateTime();
        // A null expectation stands for the load time, which can only be bounded by the clock
        // readings taken around the load.
        if (c.expected.isNull()) {
            EXPECT_GE(Curr_Rack().Rack_Date, before);
            EXPECT_LE(Curr_Rack().Rack_Date, after);
        } else {
            EXPECT_EQ(Curr_Rack().Rack_Date, c.expected.toDateTime());
        }
    }
}

TEST_F(RackTest, StatementPiecesForStationDebugAndQuotes)
{
    struct Case {
        const char* station;
        bool debug;
        const char* rackName;
        const char* group;
        const char* expected;
    };
    // The rack name keeps its spaces and has each single quote doubled, while the group is
    // trimmed. Debug mode appends @test = 'Y'. The SCALE station adds the weight clauses, and
    // these come before the debug clause when both apply.
    const Case cases[] = {
        {"VISUAL", false, "RACK-0042", "VISUAL",
         "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'VISUAL'"},
        {"SPAT", false, " O'Hara's rack ", " SPAT ",
         "exec labrack.dbo.outstanding_rackTests @rack_desc = ' O''Hara''s rack ', @test_group = 'SPAT'"},
        {"VISUAL", true, "RACK-0042", "VISUAL",
         "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'VISUAL', @test = 'Y'"},
        {"SCALE", true, "RACK-0042", "VISUAL",
         "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'VISUAL', "
         "@weight_required = 1, @showWeighed = 0 , @test = 'Y'"},
        {"SCALE", false, "RACK-0042", "KF",
         "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'KF', "
         "@weight_required = 1, @showWeighed = 0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Curr_Employee().Station = c.station;
        commonModule::Debug_Mode = c.debug;
        // Each case expects exactly one statement, so the log is cleared first.
        script.executed.clear();
        answer(rackContents({sampleAt(1)}));
        Curr_Rack().Rack_Load(c.rackName, c.group);
        EXPECT_EQ(script.executed, QStringList({c.expected}));
    }
}

// In debug mode, every occupied position reads READY, whether its row said DONE, PENDING or null,
// and so does its record. The empty fourth place keeps an empty status.
TEST_F(RackTest, DebugModeMakesEveryOccupiedPositionReady)
{
    commonModule::Debug_Mode = true;
    ContentRow done = sampleAt(1), pending = sampleAt(2), nullStatus = sampleAt(3);
    done.status = "DONE";
    pending.status = "PENDING";
    nullStatus.status = QVariant();
    answer(rackContents({done, pending, nullStatus}));
    Curr_Rack().Rack_Load("RACK-0042", "VISUAL");
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(Curr_Rack().Pos(k).Status, "READY") << k;
        EXPECT_EQ(Curr_Rack().Pos(k).screen()->Status, "READY") << k;
    }
    EXPECT_EQ(Curr_Rack().Pos(4).Status, "");
}

TEST_F(RackTest, RecordClassFollowsTheStationExactly)
{
    struct Case {
        const char* station;
        const char* kind;  // "screen", "weights", "count" or "none"
    };
    // Station codes are matched exactly and case-sensitively. "visual" and "" get no record at
    // all.
    const Case cases[] = {
        {"VISUAL", "screen"}, {"SPAT", "screen"}, {"SCREEN", "screen"}, {"SCREENING", "screen"},
        {"SCALE", "weights"}, {"WEIGH", "weights"}, {"PC", "count"}, {"PARTICLE COUNT", "count"},
        {"visual", "none"},   {"", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        Curr_Employee().Station = c.station;
        answer(rackContents({sampleAt(2)}));
        Curr_Rack().Rack_Load("RACK-0042", "VISUAL");
        // Twenty positions are built even when the station gives them no record.
        ASSERT_EQ(Curr_Rack().Pos.Count(), 20);
        // The only row stands at position 2, so place 1 is empty and place 2 holds lab id 1002.
        for (int k : {1, 2}) {
            SampleRecord* rec = Curr_Rack().Pos(k).Rec.get();
            const QString kind = !rec                             ? "none"
                                 : dynamic_cast<Screen*>(rec)     ? "screen"
                                 : dynamic_cast<Weights*>(rec)    ? "weights"
                                 : dynamic_cast<PrtCount*>(rec)   ? "count"
                                                                  : "other";
            EXPECT_EQ(kind, c.kind) << k;
            if (rec) {
                EXPECT_EQ(rec->isEmpty, k == 1);
                EXPECT_EQ(rec->Lab_Id, k == 1 ? "0" : "1002");
                EXPECT_EQ(rec->Lab_Code, k == 1 ? "" : "LAB1");
            }
        }
    }
}

// A start that forgot the screening stations' records must not pass for
// positions without them; the other stations do not need them.
TEST_F(RackTest, ScreeningRecordIsRefusedWhileNoneIsRegistered)
{
    // Clearing the screening maker makes screening stations throw, while the weights and
    // particle-count records are still built.
    records::setScreeningRecordMaker({});
    EXPECT_THROW(records::recordForStation(StationKind::Visual, "00001001"), std::logic_error);
    EXPECT_NE(dynamic_cast<Weights*>(records::recordForStation(StationKind::Scale, "00001001").get()), nullptr);
    EXPECT_NE(dynamic_cast<PrtCount*>(records::recordForStation(StationKind::ParticleCount, "").get()), nullptr);
}

TEST_F(RackTest, FailedStatementIsATypedErrorWithNoRackLoaded)
{
    answer(rackContents({sampleAt(1)}));
    // A first, successful load puts rack 77 in place, so the failed load below can be seen to
    // clear it.
    Curr_Rack().Rack_Load("RACK-0001", "VISUAL");
    ASSERT_EQ(Curr_Rack().Rack_id, "77");

    // fail() makes the next statement fail.
    fail();
    EXPECT_THROW(Curr_Rack().Rack_Load("RACK-0042", "VISUAL"), RackLoadError);
    // The failed load leaves no trace of the previous rack: its id and status are cleared, and
    // twenty empty positions remain.
    EXPECT_EQ(Curr_Rack().Rack_id, "");
    EXPECT_EQ(Curr_Rack().Rack_Status, "");
    ASSERT_EQ(Curr_Rack().Pos.Count(), 20);
    for (int k = 1; k <= 20; ++k)
        expectEmptyPosition(Curr_Rack().Pos(k), k - 1);
}

TEST_F(RackTest, UnreadableFirstRowIsATypedError)
{
    struct Case {
        const char* name;
        std::function<void(ContentRow&)> spoil;
        QVariant rackId = 77;
    };
    // Every spoiled first row fails the whole load, even though the second row is fine. The first
    // case spoils the rack id instead of the row.
    const Case cases[] = {
        {"null rack id", [](ContentRow&) {}, QVariant()},
        {"null component code", [](ContentRow& r) { r.componentCode = QVariant(); }},
        {"null status", [](ContentRow& r) { r.status = QVariant(); }},
        {"run number not a number", [](ContentRow& r) { r.runNo = "x"; }},
        {"run number beyond 16 bits", [](ContentRow& r) { r.runNo = 40000; }},
        {"position not a number", [](ContentRow& r) { r.position = "first"; }},
        {"receipt not a date", [](ContentRow& r) { r.received = "soon"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentRow first = sampleAt(3);
        c.spoil(first);
        answer(rackContents({first, sampleAt(4)}, c.rackId));
        try {
            Curr_Rack().Rack_Load("RACK-0042", "VISUAL");
            ADD_FAILURE() << "no error";
        } catch (const RackLoadError& e) {
            // The error text is expected to name the rack that was being loaded.
            EXPECT_TRUE(e.text.contains("RACK-0042"));
        }
        EXPECT_EQ(Curr_Rack().Rack_id, "");
        EXPECT_EQ(labIds(Curr_Rack()), expectedIds(20, {}));
    }
}

TEST_F(RackTest, LaterRowThatFailsLeavesAProperEmptyPlace)
{
    struct Case {
        const char* name;
        std::function<void(ContentRow&)> spoil;
        QStringList expected;
    };
    const QStringList fine = expectedIds(20, {{0, "1001"}, {1, "1002"}, {2, "1003"}});
    // A later row whose content cannot be read leaves its own place empty, while the rack itself
    // still loads.
    const Case cases[] = {
        {"null component code", [](ContentRow& r) { r.componentCode = QVariant(); },
         expectedIds(20, {{0, "1001"}, {2, "1003"}})},
        {"null lab id", [](ContentRow& r) { r.labId = QVariant(); },
         expectedIds(20, {{0, "1001"}, {2, "1003"}})},
        {"run number not a number", [](ContentRow& r) { r.runNo = "x"; },
         expectedIds(20, {{0, "1001"}, {2, "1003"}})},
        // A row whose place cannot be read goes to the next free place.
        {"null position", [](ContentRow& r) { r.position = QVariant(); }, fine},
        {"receipt not a date", [](ContentRow& r) { r.received = "soon"; }, fine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentRow bad = sampleAt(2);
        c.spoil(bad);
        answer(rackContents({sampleAt(1), bad, sampleAt(3)}));
        Curr_Rack().Rack_Load("RACK-0042", "VISUAL");
        EXPECT_EQ(Curr_Rack().Rack_id, "77");
        EXPECT_EQ(labIds(Curr_Rack()), c.expected);
        // Every place, occupied or not, keeps a Screen record. An emptied place looks exactly like
        // one that never had a row.
        for (int k = 1; k <= Curr_Rack().Pos.Count(); ++k) {
            const RackPositions& p = Curr_Rack().Pos(k);
            ASSERT_NE(p.screen(), nullptr) << k;
            if (p.Lab_Id == "0")
                expectEmptyPosition(p, k - 1);
        }
    }
}

// Every later row that could not be read whole is named with what became of
// it, so that the rack screen can tell the technician.
TEST_F(RackTest, UnreadableLaterRowsAreNamed)
{
    struct Case {
        const char* name;
        QList<ContentRow> rows;
        QStringList named;   // "sample@position", position 0 when not on the rack
    };
    ContentRow bigRun = sampleAt(2);
    bigRun.runNo = 70000;
    ContentRow nullPlace = sampleAt(5);
    nullPlace.position = QVariant();
    ContentRow nothingToName = sampleAt(3);
    nothingToName.status = QVariant();
    nothingToName.workOrder = QVariant();
    nothingToName.labId = QVariant();
    // A row with a run number beyond 16 bits is dropped and reported at 0. A null position moves
    // the row to the next free place, which is 2 here. A row with neither lab number nor lab id is
    // named by its one-based row in the answer.
    const Case cases[] = {
        {"every row readable", {sampleAt(1), sampleAt(2)}, {}},
        {"run number beyond 16 bits", {sampleAt(1), bigRun, sampleAt(3)}, {"00001002@0"}},
        {"null position after the first row", {sampleAt(1), nullPlace, sampleAt(6)}, {"00001005@2"}},
        {"neither lab number nor lab id", {sampleAt(1), nothingToName}, {"row 2@0"}},
        {"two bad rows", {sampleAt(1), bigRun, nullPlace}, {"00001002@0", "00001005@2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer(rackContents(c.rows));
        Curr_Rack().Rack_Load("RACK-0042", "VISUAL");
        QStringList named;
        for (const Rack::UnreadRow& row : Curr_Rack().Unread_Rows)
            named << QStringLiteral("%1@%2").arg(row.sample).arg(row.shownAt);
        EXPECT_EQ(named, c.named);
    }
}

// The load's one alert names every sample the screen does not show on its
// own place; its text is the rack's, so the screen only shows it.
TEST_F(RackTest, LoadAlertNamesEverySampleNotOnItsOwnPlace)
{
    // This prefix opens the part of the alert that lists samples placed past the screen's twenty
    // positions.
    const QString beyond = "These samples stand beyond position 20 of rack RACK-0042 and are not shown: ";
    ContentRow bigRun = sampleAt(2);
    bigRun.runNo = 70000;
    ContentRow nullPlace = sampleAt(5);
    nullPlace.position = QVariant();
    // The blank work order and null lab id leave nothing to name this sample by except its row
    // number in the answer.
    ContentRow farUnnamed = sampleAt(9000);
    farUnnamed.workOrder = "  ";
    farUnnamed.labId = QVariant();
    // With no work order, the sample is named by its lab id, 1021.
    ContentRow further = sampleAt(21);
    further.workOrder = "";
    ContentRow furtherUnnamed = sampleAt(21);
    furtherUnnamed.workOrder = "  ";
    furtherUnnamed.labId = " ";
    // A second sample on a position already taken.
    auto secondAt = [](int position) {
        ContentRow row = sampleAt(position);
        row.workOrder = "00012345";
        row.labId = 12345;
        return row;
    };
    // This prefix opens the part of the alert that lists samples shown somewhere other than their
    // own position.
    const QString moved =
        "These samples of rack RACK-0042 are not shown at their own position but at the next free place: ";
    struct Case {
        const char* name;
        QList<ContentRow> rows;
        QString alert;
    };
    // A second sample on position 20 has its next free place at 21, beyond the screen, so it is
    // named once as not shown. Beyond-screen samples are ordered by place, so 21 comes before
    // 32000. The full alert joins its parts with blank CR LF lines, in this order: unreadable,
    // unplaced, moved, beyond.
    const Case cases[] = {
        {"far row in a rack of few rows", {sampleAt(1), sampleAt(32000)}, beyond + "00033000"},
        {"first row far", {sampleAt(32000), sampleAt(3)}, beyond + "00033000"},
        {"far row named by its number in the answer", {sampleAt(1), farUnnamed}, beyond + "row 2"},
        {"further position named by its lab id", {sampleAt(1), further}, beyond + "1021"},
        {"further position named by its number in the answer", {sampleAt(1), furtherUnnamed},
         beyond + "row 2"},
        {"second sample on a position", {sampleAt(1), sampleAt(3), secondAt(3)},
         moved + "00012345 (position 3, shown at 4)"},
        {"position zero", {sampleAt(1), sampleAt(0)}, moved + "00001000 (position 0, shown at 2)"},
        {"negative position", {sampleAt(4), sampleAt(-3)}, moved + "00000997 (position -3, shown at 5)"},
        {"first row at position zero", {sampleAt(0), sampleAt(2)}, moved + "00001000 (position 0, shown at 1)"},
        // Named in the order of the answer.
        {"descending positions", {sampleAt(5), sampleAt(3), sampleAt(0)},
         moved + "00001003 (position 3, shown at 6), 00001000 (position 0, shown at 7)"},
        // Put at the next free place, which is beyond the screen: named once, as not shown.
        {"unplaced row after a further position", {sampleAt(1), sampleAt(22), nullPlace},
         beyond + "00001022, 00001005"},
        {"second sample on position twenty", {sampleAt(1), sampleAt(20), secondAt(20)},
         beyond + "00012345"},
        // Further positions and far rows are named together, by place.
        {"further position and far row", {sampleAt(1), sampleAt(32000), sampleAt(21)},
         beyond + "00001021, 00033000"},
        {"every kind at once", {sampleAt(1), bigRun, nullPlace, sampleAt(32000), secondAt(1), sampleAt(22)},
         "These samples of rack RACK-0042 could not be read and are not shown: 00001002\r\n\r\n"
         "The position of these samples of rack RACK-0042 could not be read; they are shown at the next "
         "free place: 00001005 (at position 2)\r\n\r\n" +
             moved + "00012345 (position 1, shown at 3)\r\n\r\n" + beyond + "00001022, 00033000"},
        // After the cases above: nothing of an earlier load is named again.
        {"every sample on its place", {sampleAt(1), sampleAt(2)}, ""},
    };
    Rack& rack = Curr_Rack();
    // The padded description is reused for every load, and the alert is expected to show it
    // trimmed.
    rack.Rack_Desc = " RACK-0042 ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer(rackContents(c.rows));
        // Reloading the same rack on each pass lets the final case show that nothing from an
        // earlier load stays in the alert.
        rack.Rack_Load(rack.Rack_Desc, "VISUAL");
        EXPECT_EQ(rack.Load_Alert(), c.alert);
        EXPECT_EQ(rack.Rack_id, "77");
    }
}

TEST_F(RackTest, LastRowFailingIsFilledUpAndTheDateStillSet)
{
    // A null status on the last row empties its place, position 20, but the rack date still comes
    // from the earlier row.
    ContentRow bad = sampleAt(20);
    bad.status = QVariant();
    ContentRow early = sampleAt(1);
    early.received = QDateTime(QDate(2026, 1, 2), QTime(8, 0));
    answer(rackContents({early, bad}));
    Curr_Rack().Rack_Load("RACK-0042", "VISUAL");
    EXPECT_EQ(labIds(Curr_Rack()), expectedIds(20, {{0, "1001"}}));
    EXPECT_EQ(Curr_Rack().Rack_Date, QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
}

TEST_F(RackTest, InitializeEmptiesTheRack)
{
    answer(rackContents({sampleAt(1)}));
    Rack& rack = Curr_Rack();
    rack.Rack_Desc = "RACK-0042";
    rack.Rack_Load(rack.Rack_Desc, "VISUAL");
    rack.Initialize_pos();
    EXPECT_EQ(rack.Rack_id, "");
    EXPECT_EQ(rack.Rack_Desc, "");
    EXPECT_EQ(rack.Pos.Count(), 0);
    // Once initialised, the rack has no positions, so Pos(1) throws out_of_range.
    EXPECT_THROW(rack.Pos(1), std::out_of_range);
}

// ---------------------------------------------------------------- acquisition

Recordset acquisitionAnswer(QVariant error, QVariant user, QVariant station, QVariant message)
{
    // A single-row answer with the four columns that the acquisition reads.
    return Recordset({"ERROR", "CURR_USER", "CURR_STATION", "MESSAGE"},
                     {{error, user, station, message}});
}

TEST_F(RackTest, AcquisitionHeldByThisStation)
{
    Rack& rack = Curr_Rack();
    rack.Rack_id = "77";
    answer(acquisitionAnswer(0, 1234, "VISUAL", "Rack RACK-0042 acquired by 1234 (VISUAL)"));
    // GET sends the rack id unquoted, together with the employee number 1234 and the station. The
    // answer's holder and station are stored, and MESSAGE becomes Rack_Status.
    EXPECT_TRUE(rack.Rack_Status_Update("GET"));
    EXPECT_EQ(script.executed,
              QStringList({"exec labrack.dbo.rack_acquisition_upd @rack_id = 77, @emp_num = 1234, "
                           "@station = 'VISUAL', @action = 'GET'"}));
    EXPECT_EQ(rack.Curr_User.toInt(), 1234);
    EXPECT_EQ(rack.Curr_Station, "VISUAL");
    EXPECT_EQ(rack.Rack_Status, "Rack RACK-0042 acquired by 1234 (VISUAL)");

    script.executed.clear();
    // The release answer has a null holder, yet the PUT statement still names the employee and
    // station already recorded.
    answer(acquisitionAnswer(0, QVariant(), QVariant(), "Rack RACK-0042 released"));
    EXPECT_TRUE(rack.Rack_Status_Update("PUT"));
    EXPECT_EQ(script.executed,
              QStringList({"exec labrack.dbo.rack_acquisition_upd @rack_id = 77, @emp_num = 1234, "
                           "@station = 'VISUAL', @action = 'PUT'"}));
}

TEST_F(RackTest, AcquisitionRefusedNamesTheHolder)
{
    Curr_Employee().Station = " SPAT ";
    Rack& rack = Curr_Rack();
    rack.Rack_id = "77";
    rack.Rack_Status = "AVAILABLE";
    // ERROR 1 means the rack is held elsewhere. The holder is stored with the station trimmed, and
    // the null MESSAGE leaves Rack_Status empty.
    answer(acquisitionAnswer(1, 55, "  VISUAL  ", QVariant()));
    EXPECT_FALSE(rack.Rack_Status_Update("GET"));
    // The employee's padded station is sent trimmed.
    EXPECT_EQ(script.executed.value(0),
              "exec labrack.dbo.rack_acquisition_upd @rack_id = 77, @emp_num = 1234, "
              "@station = 'SPAT', @action = 'GET'");
    EXPECT_EQ(rack.Curr_User.toInt(), 55);
    EXPECT_EQ(rack.Curr_Station, "VISUAL");
    EXPECT_EQ(rack.Rack_Status, "");
}

TEST_F(RackTest, AcquisitionWithoutRowsChangesNothing)
{
    Rack& rack = Curr_Rack();
    rack.Rack_id = "77";
    rack.Curr_User = 9;
    rack.Curr_Station = "SPAT";
    rack.Rack_Status = "IN USE";
    // An answer without rows returns false, sends one statement and leaves the holder, station and
    // status untouched.
    answer(Recordset({"ERROR", "CURR_USER", "CURR_STATION", "MESSAGE"}, {}));
    EXPECT_FALSE(rack.Rack_Status_Update("GET"));
    EXPECT_EQ(script.executed.size(), 1);
    EXPECT_EQ(rack.Curr_User.toInt(), 9);
    EXPECT_EQ(rack.Curr_Station, "SPAT");
    EXPECT_EQ(rack.Rack_Status, "IN USE");
}

TEST_F(RackTest, ActionOtherThanGetOrPutSendsNothing)
{
    Curr_Rack().Rack_id = "77";
    // Only exact GET and PUT are accepted. Lowercase, empty or trailing-space actions are refused
    // without any statement.
    for (const char* action : {"get", "put", "", "GET "})
        EXPECT_FALSE(Curr_Rack().Rack_Status_Update(action)) << action;
    EXPECT_TRUE(script.executed.isEmpty());
}

TEST_F(RackTest, DebugModeHoldsTheRackWithoutAStatement)
{
    commonModule::Debug_Mode = true;
    Curr_Employee().Station = "SPAT";
    Rack& rack = Curr_Rack();
    rack.Rack_id = "77";
    rack.Rack_Status = "AVAILABLE";
    // In debug mode, both GET and PUT succeed without a statement. The rack takes the employee and
    // station as its holder, and the status stays as it was.
    EXPECT_TRUE(rack.Rack_Status_Update("GET"));
    EXPECT_TRUE(rack.Rack_Status_Update("PUT"));
    EXPECT_TRUE(script.executed.isEmpty());
    EXPECT_EQ(rack.Curr_User.toInt(), 1234);
    EXPECT_EQ(rack.Curr_Station, "SPAT");
    EXPECT_EQ(rack.Rack_Status, "AVAILABLE");
}

TEST_F(RackTest, RackIdThatIsNoNumberIsRefusedWithAnAlert)
{
    // Each id that is not plain digits gives false and exactly one alert. That includes a trailing
    // space, an empty id, a decimal and a hex form. No statement is sent for any of them.
    for (const char* id : {"77; exec lab.dbo.drop_all", "77 ", "", "7.5", "0x4D"}) {
        SCOPED_TRACE(id);
        screen.alerts.clear();
        Curr_Rack().Rack_id = id;
        EXPECT_FALSE(Curr_Rack().Rack_Status_Update("PUT"));
        EXPECT_EQ(screen.alerts.size(), 1);
    }
    EXPECT_TRUE(script.executed.isEmpty());
}

TEST_F(RackTest, FailedAcquisitionIsATypedErrorAndChangesNothing)
{
    Rack& rack = Curr_Rack();
    rack.Rack_id = "77";
    rack.Rack_Status = "AVAILABLE";
    fail();
    // A failing statement throws RackStatusError and leaves the status unchanged.
    EXPECT_THROW(rack.Rack_Status_Update("GET"), RackStatusError);
    EXPECT_EQ(rack.Rack_Status, "AVAILABLE");
}

// ---------------------------------------------------------------- queries

TEST_F(RackTest, PriorityQueryTexts)
{
    struct Case {
        const char* station;
        const char* labCode;
        const char* group;
        const char* expected;
    };
    // The lab code is trimmed and has its quotes doubled. The group keeps its spaces but becomes
    // null when empty. Only SCALE appends two more arguments and sets the fifth one to 1.
    const Case cases[] = {
        {"VISUAL", "LAB1", "VISUAL", "labrack.dbo.get_rack_priority 'LAB1' , 'VISUAL' , 0, 0, 0"},
        {"VISUAL", " LAB1 ", "", "labrack.dbo.get_rack_priority 'LAB1' , null, 0, 0, 0"},
        {"SCALE", "LAB1", "KF", "labrack.dbo.get_rack_priority 'LAB1' , 'KF' , 0, 0, 1, 0 , 0"},
        {"SPAT", "L'1", " SPAT", "labrack.dbo.get_rack_priority 'L''1' , ' SPAT' , 0, 0, 0"},
        // Only "SCALE" asks for weighed racks; the other weighing code does not.
        {"WEIGH", "LAB1", "KF", "labrack.dbo.get_rack_priority 'LAB1' , 'KF' , 0, 0, 0"},
    };
    // This answer is set once before the loop, and every case's query is expected to return its
    // RUSH value.
    answer(Recordset({"PRIORITY"}, {{"RUSH"}}));
    for (const Case& c : cases) {
        Curr_Employee().Station = c.station;
        script.executed.clear();
        Recordset rs = Curr_Rack().Get_Rack_Priority(c.labCode, c.group);
        EXPECT_EQ(script.executed, QStringList({c.expected}));
        EXPECT_EQ(rs.field("PRIORITY").toString(), "RUSH");
    }
}

TEST_F(RackTest, OutstandingRackQueryTexts)
{
    struct Case {
        const char* station;
        bool debug;
        const char* group;
        const char* priority;
        const char* expected;
    };
    // The priority is trimmed, quoted, or null when empty. An empty group drops the @test_group
    // clause. VISUAL sends @visual = -1 and SPAT sends @spat = -1. SCALE adds the weight clauses,
    // PC adds nothing, and debug mode turns @test to 'Y'.
    const Case cases[] = {
        {"VISUAL", false, "VISUAL", "",
         "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'VISUAL' , @priority = null, "
         "@spat = null, @visual = -1 , @test = 'N'"},
        {"SPAT", false, "SPAT", " RUSH ",
         "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'SPAT' , @priority = 'RUSH', "
         "@spat = -1, @visual = null , @test = 'N'"},
        {"VISUAL", true, "VISUAL", "",
         "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'VISUAL' , @priority = null, "
         "@spat = null, @visual = -1 , @test = 'Y'"},
        {"VISUAL", false, "", "URGENT",
         "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @priority = 'URGENT', @spat = null, "
         "@visual = -1 , @test = 'N'"},
        {"SCALE", false, "KF", "",
         "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'KF' , @priority = null, "
         "@weight_required = 1, @isWeighed = 0 , @test = 'N'"},
        {"PC", false, "PrtCount", "it's",
         "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'PrtCount' , "
         "@priority = 'it''s', @test = 'N'"},
        // Neither the second weighing code nor the general screening codes
        // add a clause of their own.
        {"WEIGH", false, "KF", "",
         "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'KF' , @priority = null, @test = 'N'"},
        {"SCREENING", false, "VISUAL", "",
         "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'VISUAL' , @priority = null, @test = 'N'"},
        {"visual", false, "VISUAL", "",
         "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'VISUAL' , @priority = null, @test = 'N'"},
    };
    // An empty answer is enough, because only the statement text is checked.
    answer(Recordset({"RACK_DESC", "RACK_ID"}, {}));
    for (const Case& c : cases) {
        Curr_Employee().Station = c.station;
        commonModule::Debug_Mode = c.debug;
        script.executed.clear();
        Curr_Rack().Get_Samples(c.group, c.priority);
        EXPECT_EQ(script.executed, QStringList({c.expected}));
    }
}

TEST_F(RackTest, OutstandingTestCountTexts)
{
    answer(Recordset({"TEST_GROUP", "ISWEIGHED", "SAMPLE_COUNT"}, {}));
    // The group is trimmed and a blank one becomes null. Passing true adds the isWeighed filter.
    Curr_Rack().Rack_Outstanding_Tests(true, " KF ");
    Curr_Rack().Rack_Outstanding_Tests(false, "  ");
    EXPECT_EQ(script.executed,
              QStringList({"select * from labrack.dbo.TBL_TestGroup_Count('LAB1', 'KF') where isWeighed = 1 ",
                           "select * from labrack.dbo.TBL_TestGroup_Count('LAB1', null) "}));
}

TEST_F(RackTest, LabNumberSearch)
{
    const QString expected =
        "exec labrack.dbo.Get_RackSample  @lab_number = '00012345', @lab_code = 'LAB1', @lab_id = null, "
        "@test_group = 'VISUAL', @weight_required = 0, @showWeighed = 0, @status = 'READY', @test = 'n' ";
    Rack& rack = Curr_Rack();
    commonModule::Debug_Mode = true;  // the search never asks for test racks

    answer(Recordset({"RACK_DESC", "RACK_ID"}, {{"  RACK-0007 ", 7}}));
    // The found rack's description comes back trimmed, and the lab number and group are sent
    // trimmed.
    EXPECT_EQ(rack.Sample_Found(" 00012345 ", " VISUAL "), "RACK-0007");
    EXPECT_EQ(script.executed, QStringList({expected}));

    rack.Rack_Desc = "RACK-0042";
    answer(Recordset({"RACK_DESC", "RACK_ID"}, {}));
    // When no rack holds the number, or the statement fails, the loaded rack's description is
    // returned. With no rack loaded, the result is "".
    EXPECT_EQ(rack.Sample_Found("00012345", "VISUAL"), "RACK-0042");
    fail();
    EXPECT_EQ(rack.Sample_Found("00012345", "VISUAL"), "RACK-0042");
    rack.Rack_Desc.clear();
    EXPECT_EQ(rack.Sample_Found("00012345", "VISUAL"), "");

    script.executed.clear();
    answer(Recordset({"RACK_DESC", "RACK_ID"}, {}));
    // Single quotes in the lab number are doubled inside the statement.
    rack.Sample_Found("1' or '1'='1", "VISUAL");
    EXPECT_TRUE(script.executed.value(0).contains("@lab_number = '1'' or ''1''=''1', "));
}

TEST_F(RackTest, RackIsAlwaysLoggedOut)
{
    // The answer is true for either argument, and no statement is sent.
    EXPECT_TRUE(Curr_Rack().isRackLoggedOut(true));
    EXPECT_TRUE(Curr_Rack().isRackLoggedOut(false));
    EXPECT_TRUE(script.executed.isEmpty());
}

}  // namespace

// The weighing record: checking a typed weight, and writing it to the test
// group's table and the tracking table of the laboratory database.
#include "records/weights.h"
#include "recordsFixture.h"

namespace {

// Only the start of the refusal alert is compared (with startsWith), and the same start is
// expected for zero as for negative weights, so the rest of the message may vary.
const QString Negative = QStringLiteral("A negative weight value is not a valid");

// ---------------------------------------------------------------- typed weights

struct TypedWeight {
    // Gives the case its test name through PrintTo and the generator at INSTANTIATE_TEST_SUITE_P,
    // so each name must be unique and a valid identifier.
    const char* name;
    // Passed as is to Weight_Assigned; a null QVariant is a case of its own, refused, unlike an
    // empty string, which clears the weight.
    QVariant typed;
    // The return value expected from Weight_Assigned.
    bool accepted;
    QString weightAfter;   // Weight starts as "7"
    QString alertStart;    // empty: no alert
};

// Lets gtest print a failing parameter by its case name rather than as raw bytes.
void PrintTo(const TypedWeight& c, std::ostream* os) { *os << c.name; }

// The base fixture supplies screen.alerts and sent(), which every case checks after the
// assignment.
class WeightAssigned : public RecordsTest, public ::testing::WithParamInterface<TypedWeight> {};

TEST_P(WeightAssigned, AcceptsOrRefusesTheTypedWeight)
{
    const TypedWeight& c = GetParam();
    // A fresh record per case, so no alert or change carries over from another case.
    Weights record;
    // The preset "7" shows a refusal: any case that is refused must leave Weight at "7".
    record.Weight = QStringLiteral("7");
    EXPECT_EQ(record.Weight_Assigned(c.typed), c.accepted);
    EXPECT_EQ(record.Weight, c.weightAfter);
    if (c.alertStart.isEmpty()) {
        // The joined alerts are printed so an unexpected alert shows its text.
        EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join('|').toStdString();
    } else {
        // Exactly one alert is allowed when one is expected; a second would fail here.
        ASSERT_EQ(screen.alerts.size(), 1);
        EXPECT_TRUE(screen.alerts.first().startsWith(c.alertStart)) << screen.alerts.first().toStdString();
    }
    // Assigning a weight never sends a statement; only Save_Weight does.
    EXPECT_TRUE(sent().isEmpty());
}

// Traced examples: "  12.5  " is trimmed to "12.5"; "1.5g2" keeps the number before the unit,
// "1.5"; "12.50" keeps its trailing zero, so the typed text is stored, not a reformatted number;
// "00123456g" loses its leading zeros, giving 123456, whose six-digit whole part is too large,
// while "12345.678" has five and fits.
const TypedWeight typedWeights[] = {
    {"Null", QVariant(), false, "7", ""},
    {"EmptyClears", QString(""), true, "", ""},
    {"Plain", QString("12.5"), true, "12.5", ""},
    {"TrailingZeroKept", QString("12.50"), true, "12.50", ""},
    {"Blanks", QString("  12.5  "), true, "12.5", ""},
    {"UnitG", QString("12.5g"), true, "12.5", ""},
    {"UnitWithBlanks", QString(" 12 g "), true, "12", ""},
    {"TextAfterUnitDropped", QString("1.5g2"), true, "1.5", ""},
    {"UpperCaseUnitRefused", QString("12.5G"), false, "7", ""},
    {"LoneUnit", QString("g"), false, "7", ""},
    {"Word", QString("abc"), false, "7", ""},
    {"BlanksOnly", QString("   "), false, "7", ""},
    {"DecimalComma", QString("12,5"), false, "7", ""},
    {"Zero", QString("0"), false, "7", Negative},
    {"Negative", QString("-3"), false, "7", Negative},
    {"NegativeWithUnit", QString("-3g"), false, "7", Negative},
    {"WholePartTooLong", QString("123456"), false, "7", "The weight 123456 is too large"},
    {"FiveDigitWholePartFits", QString("12345.678"), true, "12345.678", ""},
    // A line break is no blank: it is never cut, and no number ends with one.
    {"LineBreakAfterTheNumber", QString("12\n"), false, "7", ""},
    {"LineBreakBeforeTheUnit", QString("12\ng"), false, "7", ""},
    // Zeros before the whole part and a plus sign carry no value.
    {"LeadingZerosReadAsTheNumber", QString("00000012"), true, "12", ""},
    {"LeadingZerosBeforeThePoint", QString("000.50"), true, "0.50", ""},
    {"PlusSignDropped", QString("+12345"), true, "12345", ""},
    {"LeadingZerosOfAWeightTooLarge", QString("00123456g"), false, "7", "The weight 123456 is too large"},
};

// Names each instance after its case name, e.g.
// Weights/WeightAssigned.AcceptsOrRefusesTheTypedWeight/UnitG.
INSTANTIATE_TEST_SUITE_P(Weights, WeightAssigned, ::testing::ValuesIn(typedWeights),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- saving

class SaveWeight : public RecordsTest {
protected:
    // Station kind KF selects the testgroup_kf table and test_group 'KF'; Status READY matches the
    // tracking statement's status filter.
    void SetUp() override
    {
        // Stops this SetUp if the base fixture's SetUp already failed fatally.
        ASSERT_NO_FATAL_FAILURE(RecordsTest::SetUp());
        commonModule::Station_Kind = QStringLiteral("KF");
        record.Lab_Id = QStringLiteral("123456");
        record.Run_no = 1;
        record.Status = QStringLiteral("READY");
    }
    // Unchanged until a test assigns or sets a weight; SaveWeight.UnchangedWeightSendsNothing
    // relies on that.
    Weights record;
};

TEST_F(SaveWeight, WritesBothTablesAndCountsAsSaved)
{
    // "12.5g" becomes "12.5", the value both statements must carry.
    ASSERT_TRUE(record.Weight_Assigned(QStringLiteral("12.5g")));
    // Save_Weight only writes a changed record, so this precondition must hold first.
    ASSERT_TRUE(record.isChanged());

    EXPECT_TRUE(record.Save_Weight(1234));

    // Exactly two statements, in this order: the group table for the open run, then the tracking
    // row, written only while its weight is not numeric (isNumeric(weight) = 0).
    EXPECT_EQ(sent(), (QStringList{
        "update lab.dbo.testgroup_kf set    weight =  '12.5'  where  lab_id = 123456 and    run_no = 1 "
        "and    date_completed is null ",
        "update lab.dbo.lab_tracking set    weight =  '12.5'  where  lab_id = 123456 and    test_group = 'KF' "
        "and    status = 'READY' and    isNumeric(weight) = 0 "}));
    // Reading back from the embedded database proves the statements ran, not just that they were
    // sent.
    EXPECT_EQ(stored("SELECT weight FROM testgroup_kf WHERE lab_id = 123456"), "12.5");
    EXPECT_EQ(stored("SELECT weight FROM lab_tracking WHERE lab_id = 123456 AND test_group = 'KF'"), "12.5");
    // A successful save moves the record from READY to DONE and clears its changed state.
    EXPECT_EQ(record.Status, "DONE");
    EXPECT_EQ(record.Weight, "12.5");
    EXPECT_FALSE(record.isChanged());
    EXPECT_TRUE(screen.alerts.isEmpty());
}

TEST_F(SaveWeight, ClearedWeightWritesNullAndMakesTheSampleReadyAgain)
{
    // The loaded weight is "1.5", so assigning an empty string is a change that must be saved.
    record.dflt_Weight = QStringLiteral("1.5");
    // The row holds '1.5' too, so the null written by the save can be seen in the table.
    labdb::query(file, "UPDATE testgroup_kf SET weight = '1.5'");
    ASSERT_TRUE(record.Weight_Assigned(QString("")));

    EXPECT_TRUE(record.Save_Weight(1234));

    ASSERT_EQ(sent().size(), 2);
    // An empty weight is written as an unquoted null in both statements.
    EXPECT_TRUE(sent()[0].contains("set    weight =  null  where  lab_id = 123456 ")) << sent()[0].toStdString();
    EXPECT_TRUE(sent()[1].contains("set    weight =  null  where  lab_id = 123456 ")) << sent()[1].toStdString();
    EXPECT_TRUE(stored("SELECT weight FROM testgroup_kf WHERE lab_id = 123456").isNull());
    // Clearing the weight leaves the sample READY instead of DONE.
    EXPECT_EQ(record.Status, "READY");
    EXPECT_FALSE(record.isChanged());
}

// The statements carry five characters of the weight: decimals may be cut,
// the whole part never, and a quote is doubled after the cut.
struct StoredValue {
    const char* name;
    QString weight;
    // The quoted literal expected in both statements, quotes included.
    QString inStatement;
};

void PrintTo(const StoredValue& c, std::ostream* os) { *os << c.name; }

class StoredWeightValue : public SaveWeight, public ::testing::WithParamInterface<StoredValue> {};

TEST_P(StoredWeightValue, GoesIntoBothStatements)
{
    // Set directly, bypassing Weight_Assigned's checks, so Save_Weight's own trimming, cut and
    // quoting are what is tested.
    record.Weight = GetParam().weight;   // as a weighing screen may set it
    // A null QVariant as the first argument still lets the save send both statements.
    EXPECT_TRUE(record.Save_Weight(QVariant()));
    ASSERT_EQ(sent().size(), 2);
    // The piece includes the statements' exact spacing, so any change of spacing fails the match.
    const QString piece = "set    weight =  " + GetParam().inStatement + "  where";
    EXPECT_TRUE(sent()[0].contains(piece)) << sent()[0].toStdString();
    EXPECT_TRUE(sent()[1].contains(piece)) << sent()[1].toStdString();
}

// Traced: "1234.56" keeps its first five characters, "1234."; "  12.345678  " is trimmed to
// "12.345678", then cut to "12.34"; "12.3'x" is cut to "12.3'", then its quote is doubled;
// "00000012.5" loses its zeros first, else the cut would leave "00000".
const StoredValue storedValues[] = {
    {"DecimalsCut", "1234.56", "'1234.'"},
    {"ShortUnchanged", "2.5", "'2.5'"},
    {"BlanksTrimmedBeforeTheCut", "  12.345678  ", "'12.34'"},
    {"QuoteDoubledAfterTheCut", "12.3'x", "'12.3'''"},
    {"LeadingZerosDroppedBeforeTheCut", "00000012.5", "'12.5'"},
};

INSTANTIATE_TEST_SUITE_P(Weights, StoredWeightValue, ::testing::ValuesIn(storedValues),
                         [](const auto& info) { return std::string(info.param.name); });

struct StationTable {
    const char* name;
    // Set as given, case included; the expected test_group keeps that case.
    QString stationKind;
    QString firstStart;   // empty: nothing is sent
    // The test_group condition expected in the tracking statement.
    QString groupPiece;
};

void PrintTo(const StationTable& c, std::ostream* os) { *os << c.name; }

class WeighingTable : public SaveWeight, public ::testing::WithParamInterface<StationTable> {};

TEST_P(WeighingTable, FollowsTheStationKind)
{
    const StationTable& c = GetParam();
    // Overrides the KF set by SetUp before the save.
    commonModule::Station_Kind = c.stationKind;
    // "3" differs from the record's unset weight, so the record counts as changed.
    record.Weight = QStringLiteral("3");

    const bool saved = record.Save_Weight(1234);

    if (c.firstStart.isEmpty()) {
        // A kind with no table returns false, sends nothing and keeps the record changed for a
        // later save.
        EXPECT_FALSE(saved);
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_TRUE(record.isChanged());
        return;
    }
    EXPECT_TRUE(saved);
    ASSERT_EQ(sent().size(), 2);
    // The table name follows the kind: "tan Man" and "TAN AUTO" give lower-case names without
    // blanks, while "SpecGravity" keeps its case.
    EXPECT_TRUE(sent()[0].startsWith(c.firstStart + " set    weight =  '3'  ")) << sent()[0].toStdString();
    EXPECT_TRUE(sent()[1].contains(c.groupPiece)) << sent()[1].toStdString();
}

const StationTable stationTables[] = {
    {"KF", "KF", "update lab.dbo.testgroup_kf", "and    test_group = 'KF' "},
    {"TanManInItsOwnCase", "tan Man", "update lab.dbo.testgroup_tanman", "and    test_group = 'tan Man' "},
    {"TanAuto", "TAN AUTO", "update lab.dbo.testgroup_tanauto", "and    test_group = 'TAN AUTO' "},
    {"Tbn", "tbn", "update lab.dbo.testgroup_tbn", "and    test_group = 'tbn' "},
    {"SpecGravity", "SpecGravity", "update lab.dbo.testgroup_SpecGravity", "and    test_group = 'SpecGravity' "},
    {"ScaleHasNoTable", "SCALE", "", ""},
    {"WeighHasNoTable", "WEIGH", "", ""},
    {"VisualHasNoTable", "VISUAL", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Weights, WeighingTable, ::testing::ValuesIn(stationTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveWeight, UnchangedWeightSendsNothing)
{
    // A record never assigned a weight is unchanged, so the save reports false and sends nothing.
    EXPECT_FALSE(record.Save_Weight(1234));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(SaveWeight, DebugModeReportsSavedButSendsNothingAndStaysChanged)
{
    // Debug_Mode makes the save report success without sending anything or marking the record
    // saved.
    commonModule::Debug_Mode = true;
    ASSERT_TRUE(record.Weight_Assigned(QStringLiteral("12.5")));
    EXPECT_TRUE(record.Save_Weight(1234));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(record.isChanged());
    EXPECT_EQ(record.Status, "READY");
}

TEST_F(SaveWeight, WholePartTooLongIsRefusedNotCut)
{
    // A six-digit whole part is refused with an alert naming the value, never cut to five
    // characters.
    record.Weight = QStringLiteral("123456");
    EXPECT_FALSE(record.Save_Weight(1234));
    EXPECT_TRUE(sent().isEmpty());
    ASSERT_EQ(screen.alerts.size(), 1);
    EXPECT_TRUE(screen.alerts.first().contains("123456"));
    EXPECT_TRUE(record.isChanged());
}

TEST_F(SaveWeight, LabIdThatIsNoNumberSendsNothing)
{
    // A lab id with text after the digits stops the save before any statement, with one alert.
    record.Lab_Id = QStringLiteral("123456 or 1=1");
    record.Weight = QStringLiteral("3");
    EXPECT_FALSE(record.Save_Weight(1234));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(screen.alerts.size(), 1);
    EXPECT_TRUE(record.isChanged());
}

TEST_F(SaveWeight, FailedFirstStatementStopsBeforeTheSecond)
{
    // Makes the next statement on testgroup_kf fail, so the tracking statement must not be sent.
    labdb::Faults::failNext("testgroup_kf");
    record.Weight = QStringLiteral("3");
    EXPECT_FALSE(record.Save_Weight(1234));
    EXPECT_EQ(sent().size(), 1);
    EXPECT_TRUE(record.isChanged());
    EXPECT_EQ(record.Status, "READY");
}

TEST_F(SaveWeight, FailedSecondStatementKeepsTheRecordChangedAndTheFirstWrite)
{
    // The second statement fails after the first has run: the group row keeps "3", and the record
    // stays changed and READY, so a retry sends both again.
    labdb::Faults::failNext("lab_tracking");
    record.Weight = QStringLiteral("3");
    EXPECT_FALSE(record.Save_Weight(1234));
    EXPECT_EQ(sent().size(), 2);
    EXPECT_EQ(stored("SELECT weight FROM testgroup_kf WHERE lab_id = 123456"), "3");
    EXPECT_TRUE(record.isChanged());
    EXPECT_EQ(record.Status, "READY");
}

// ---------------------------------------------------------------- from the rack

TEST_F(RecordsTest, RackLoadAtTheScaleGivesWeighingRecords)
{
    // Rack 90, labelled KF-R001, whose positions Rack_Load fills.
    labdb::addRack(file, {90, "KF-R001", "LAB1", false});
    // The sample sits at position 2 with a KF run 3; its target weight " 2.5 " is padded.
    labdb::addSample(file, {200001, "00020001", "LAB1", 90, 2, "RUSH", "HYD", "HYDRAULIC", " 2.5 ", {},
                            {{"KF", 3, "READY", false}}});
    // The group row for run 3, which the save at the end updates.
    labdb::query(file, "INSERT INTO testgroup_kf (lab_id, run_no) VALUES (200001, 3)");
    // At the SCALE station the rack loads weighing records.
    Curr_Employee().Station = QStringLiteral("SCALE");
    commonModule::Station_Kind = QStringLiteral("KF");

    Curr_Rack().Rack_Load("KF-R001", "KF");

    // All 20 positions hold a Weights record, empty ones included.
    ASSERT_EQ(Curr_Rack().Pos.Count(), 20);
    for (int k = 1; k <= 20; ++k)
        ASSERT_NE(dynamic_cast<Weights*>(Curr_Rack().Pos(k).Rec.get()), nullptr) << k;
    auto* empty = dynamic_cast<Weights*>(Curr_Rack().Pos(1).Rec.get());
    // An empty position has isEmpty set and Lab_Id "0".
    EXPECT_TRUE(empty->isEmpty);
    EXPECT_EQ(empty->Lab_Id, "0");
    auto* weighed = dynamic_cast<Weights*>(Curr_Rack().Pos(2).Rec.get());
    EXPECT_FALSE(weighed->isEmpty);
    EXPECT_EQ(weighed->Lab_Id, "200001");
    EXPECT_EQ(weighed->Lab_Code, "LAB1");
    EXPECT_EQ(weighed->Run_no, 3);
    EXPECT_EQ(weighed->Priority, "RUSH");
    EXPECT_EQ(weighed->Status, "READY");
    EXPECT_FALSE(weighed->isChanged());
    // The padded target weight is trimmed to "2.5".
    EXPECT_EQ(Curr_Rack().Pos(2).TargetWeight, "2.5");

    // The loaded record saves its weight for its own run.
    ASSERT_TRUE(weighed->Weight_Assigned(QStringLiteral("2.4g")));
    EXPECT_TRUE(weighed->Save_Weight(1234));
    // The update uses run 3 from the loaded record, not the fixture's run 1.
    EXPECT_EQ(stored("SELECT weight FROM testgroup_kf WHERE lab_id = 200001 AND run_no = 3"), "2.4");
    EXPECT_EQ(weighed->Status, "DONE");
}

}  // namespace

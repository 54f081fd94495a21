// Station codes: which kind each names, and which record class each kind keeps.
#include "station/stationKind.h"
#include <gtest/gtest.h>

namespace {

// One row of the code table: the text given to stationKindOf, the kind it must return, and what
// each of the three record-class checks must answer for that kind; no row sets more than one of
// the three flags.
struct CodeCase {
    const char* name;
    QString code;
    StationKind kind;
    bool screening;
    bool weighing;
    bool particleCount;
};

// gtest prints a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const CodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class StationCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(StationCodeTest, NamesItsKindAndRecordClass)
{
    const CodeCase& c = GetParam();
    // All three record-class checks are asked of the returned kind, so an unknown code must answer
    // false to every one.
    const StationKind kind = stationKindOf(c.code);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(isScreening(kind), c.screening);
    EXPECT_EQ(isWeighing(kind), c.weighing);
    EXPECT_EQ(isParticleCount(kind), c.particleCount);
}

// The last argument names each test after its row, so row names must stay unique and use only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Codes, StationCodeTest,
    ::testing::Values(
        CodeCase{"Visual", "VISUAL", StationKind::Visual, true, false, false},
        CodeCase{"Spat", "SPAT", StationKind::Spat, true, false, false},
        CodeCase{"Screening", "SCREENING", StationKind::Screening, true, false, false},
        CodeCase{"Screen", "SCREEN", StationKind::Screen, true, false, false},
        CodeCase{"Scale", "SCALE", StationKind::Scale, false, true, false},
        CodeCase{"Weigh", "WEIGH", StationKind::Weigh, false, true, false},
        CodeCase{"Pc", "PC", StationKind::ParticleCount, false, false, true},
        CodeCase{"ParticleCount", "PARTICLE COUNT", StationKind::ParticleCount, false, false, true},
        // Codes match as written: neither case nor blanks are forgiven.
        CodeCase{"LowerCaseVisual", "visual", StationKind::Unknown, false, false, false},
        CodeCase{"SpatWithTrailingBlank", "SPAT ", StationKind::Unknown, false, false, false},
        CodeCase{"ExitIsNoStation", "EXIT", StationKind::Unknown, false, false, false},
        CodeCase{"Empty", "", StationKind::Unknown, false, false, false}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// Round trip from kind to code and back. PC and PARTICLE COUNT both name ParticleCount, so the
// code stationCode returns for it may be either.
TEST(StationCodeText, EveryKnownKindGivesBackACodeThatNamesIt)
{
    for (StationKind kind : {StationKind::Visual, StationKind::Spat, StationKind::Screening, StationKind::Screen,
                             StationKind::Scale, StationKind::Weigh, StationKind::ParticleCount})
        EXPECT_EQ(stationKindOf(stationCode(kind)), kind) << stationCode(kind).toStdString();
    // Unknown has no code; the Empty row checks the other direction, where empty text gives
    // Unknown.
    EXPECT_TRUE(stationCode(StationKind::Unknown).isEmpty());
}

}  // namespace

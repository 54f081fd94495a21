// The rack screen's arithmetic: colour rule, caption font size, name cut and
// the twips layout of the panel and its cells.
#include "racks/rackDrawing.h"
#include "station/commonModule.h"
#include <gtest/gtest.h>

using namespace rackDrawing;

namespace {
const RgbColor Dark{44, 61, 77}, Green{65, 203, 81}, Pink{250, 79, 176}, Orange{255, 165, 0},
    Red{230, 0, 0}, Yellow{249, 254, 101}, LightGrey{187, 187, 187};

struct ColorCase {
    const char* what;
    bool fill;
    QString status, priority;
    QVariant run;
    bool unchangedWhileOpen;
    RgbColor expected;
};
}  // namespace

TEST(RackDrawing, ColourRuleTable)
{
    commonModule::Init_Colors();
    const RgbColor navy = commonModule::Color_Navy, grey = commonModule::Color_Grey;
    const ColorCase cases[] = {
        {"ready normal run 1 frame", false, "READY", "NORMAL", 1, false, Green},
        {"ready normal run 1 fill", true, "READY", "NORMAL", 1, false, Dark},
        {"ready normal run 2: yellow", false, "READY", "NORMAL", 2, false, Yellow},
        {"rush goes before the run number", false, "READY", "RUSH", 3, false, Pink},
        {"critical", false, "READY", "CRITICAL", 1, false, Orange},
        {"urgent", false, "READY", "URGENT", 1, false, Red},
        {"retest run 1: dark", false, "READY", "RETEST", 1, false, Dark},
        {"lower-case normal is not green", false, "READY", "normal", 1, false, Dark},
        {"run number as text", false, "READY", "OTHER", QStringLiteral("2"), false, Yellow},
        {"run 2.5 rounds to even 2", false, "READY", "NORMAL", 2.5, false, Yellow},
        {"run 1.5 rounds to even 2", false, "READY", "NORMAL", 1.5, false, Yellow},
        {"done, nothing open", false, "DONE", "RUSH", 1, false, LightGrey},
        {"done, unchanged while open", false, "DONE", "RUSH", 1, true, navy},
        {"done fill", true, "DONE", "", 0, true, Dark},
        {"other status frame", false, "PENDING", "RUSH", 1, false, Dark},
        {"other status fill", true, "LOGGED", "", 1, false, grey},
        {"lower-case ready is another status", true, "ready", "NORMAL", 1, false, grey},
        {"empty position frame", false, "", "", QVariant(), false, Dark},
        {"empty position fill", true, "", "", QVariant(), false, grey},
        {"debug: empty position drawn ready", false, "READY", "", 0, false, Dark},
    };
    for (const auto& c : cases)
        EXPECT_EQ(positionColor(c.fill, c.status, c.priority, c.run, c.unchangedWhileOpen),
                  c.expected)
            << c.what;
}

TEST(RackDrawing, ReadyFrameWithRunNumberThatDoesNotConvertIsAnError)
{
    EXPECT_THROW(positionColor(false, "READY", "RUSH", QStringLiteral("x"), false), RunNumberError);
    EXPECT_THROW(positionColor(false, "READY", "NORMAL", 40000, false), RunNumberError);
    // The back colour of a ready cell does not need the run number.
    EXPECT_NO_THROW(positionColor(true, "READY", "RUSH", QStringLiteral("x"), false));
}

TEST(RackDrawing, CaptionFontSizeFromCellWidth)
{
    EXPECT_EQ(captionFontSize(115 * 15, 15), 12);
    EXPECT_EQ(captionFontSize(125 * 15, 15), 12);  // 12.5 goes to the even 12
    EXPECT_EQ(captionFontSize(135 * 15, 15), 14);  // 13.5 goes to the even 14
}

TEST(RackDrawing, RackNameCutAfterFifteenCharacters)
{
    EXPECT_EQ(shownRackName("ABCDEFGHIJKLMNO"), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(shownRackName("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLMNO...");
    EXPECT_EQ(shownRackName("  ABCDEFGHIJKLMNO"), "  ABCDEFGHIJKLMNO");
    EXPECT_EQ(shownRackName("  ABCDEFGHIJKLMNOP"), "  ABCDEFGHIJKLM...");
}

TEST(RackDrawing, LayoutAtFifteenTwipsPerPixel)
{
    RackLayout l = RackLayout::design(15, 15);
    int testPanelLeft = 0;
    for (int pass = 0; pass < 3; ++pass)
        testPanelLeft = resizeRack(l, 0, 0, 1725, 1350, 15, 15);
    EXPECT_EQ(l.holder.width, 8025);
    EXPECT_EQ(l.holder.height, 8100);
    EXPECT_EQ(l.rackPanel.width, 8175);
    EXPECT_EQ(l.rackPanel.height, 9345);
    EXPECT_EQ(testPanelLeft, 8970);
    // Holder 5 px inside the panel and 52 px below its top; the first cell
    // 15 px into the holder; cells 130 px across and 105 px down.
    EXPECT_EQ(l.holder.left - l.rackPanel.left, 75);
    EXPECT_EQ(l.holder.top - l.rackPanel.top, 52 * 15);
    EXPECT_EQ(l.sample[0].left - l.holder.left, 225);
    EXPECT_EQ(l.sample[0].top - l.holder.top, 225);
    EXPECT_EQ(l.sample[1].left - l.sample[0].left, 130 * 15);
    EXPECT_EQ(l.sample[4].top - l.sample[0].top, 105 * 15);
    EXPECT_EQ(l.sample[19].left, l.sample[3].left);
    EXPECT_EQ(l.sample[19].top, l.sample[16].top);
    // INFO just inside the top border, RESULT just inside the bottom border.
    EXPECT_EQ(l.info[5].top, l.sample[5].top + 8 * 15);
    EXPECT_EQ(l.result[5].top, l.sample[5].bottom() - 150 - 375);
    // Icons: 7 px in from the bottom left corner, 2 px apart.
    EXPECT_EQ(l.iconScreen[5].left, l.sample[5].left + 105);
    EXPECT_EQ(l.iconScreen[5].bottom(), l.sample[5].bottom() - 105);
    EXPECT_EQ(l.iconWater[5].left, l.iconScreen[5].right() + 30);
    EXPECT_EQ(l.iconPicture[5].left, l.iconWater[5].right() + 30);
    // Navigation 5 px below the panel's top, FIND flush in the holder.
    EXPECT_EQ(l.nav[2].top, 75);
    EXPECT_EQ(l.nav[2].right(), l.holder.right() - 30);
    EXPECT_EQ(l.nav[1].right(), l.nav[2].left - 75);
    // The priority row 52.5 px above the panel, the date on its bottom edge.
    EXPECT_EQ(l.priority.top, -787.5);
    EXPECT_EQ(l.rush.top, l.priority.top);
    EXPECT_EQ(l.rackDate.bottom(), l.rackPanel.bottom());
    EXPECT_EQ(l.rackDate.right(), l.rackPanel.right() - 75);
}

TEST(RackDrawing, HorizontalOffsetShiftsCellsAndGrowsTheHolderAtTheNextPass)
{
    RackLayout l = RackLayout::design(15, 15);
    resizeRack(l, 0, 0, 1725, 1350, 15, 15);
    const double holderWidth = l.holder.width, panelWidth = l.rackPanel.width;
    const double cell0 = l.sample[0].left;
    resizeRack(l, 150, 0, 1725, 1350, 15, 15);
    EXPECT_EQ(l.sample[0].left, cell0 + 150);
    EXPECT_EQ(l.holder.width, holderWidth);
    EXPECT_EQ(l.rackPanel.width, panelWidth);
    resizeRack(l, 0, 0, 1725, 1350, 15, 15);
    EXPECT_EQ(l.holder.width, holderWidth + 300);
}

TEST(RackDrawing, FirstPassReadsTheDesignPlaces)
{
    RackLayout l = RackLayout::design(15, 15);
    l.sample[3].left += 300;  // a design with the last column further out
    resizeRack(l, 0, 600, 1725, 1350, 15, 15);
    EXPECT_EQ(l.holder.width, 8325);
    EXPECT_EQ(l.rackPanel.top, 600);
    resizeRack(l, 0, 600, 1725, 1350, 15, 15);
    EXPECT_EQ(l.holder.width, 8025);
}

TEST(RackDrawing, RoundingHalvesToEven)
{
    EXPECT_EQ(roundHalfEven(544.5), 544);
    EXPECT_EQ(roundHalfEven(545.5), 546);
    EXPECT_EQ(roundHalfEven(-787.5), -788);
}

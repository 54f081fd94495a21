/*
 * Computes the rack screen's cell colours, caption size, shown rack name and twip layout as plain
 * functions with no widgets. `design` gives the form's starting rectangles and `resizeRack` moves
 * them in place for a new cell size, reading some of their current values as it goes.
 * `positionColor` is the only caller here of `runNumber`, and only for a READY frame.
 */
#include "racks/rackDrawing.h"
#include <cmath>
#include <limits>

namespace rackDrawing {

double roundHalfEven(double value)
{
    // The result depends on the floating-point rounding mode, so code elsewhere that changes it
    // would change every layout value and font size.
    return std::nearbyint(value);  // the default rounding mode ties to even
}

qint16 runNumber(const QVariant& value)
{
    if (value.isNull())
        throw RunNumberError("run number is missing");
    bool ok = false;
    // Text is trimmed before conversion, so " 2 " is read as 2.
    const double number = value.typeId() == QMetaType::QString
                              ? value.toString().trimmed().toDouble(&ok)
                              : value.toDouble(&ok);
    // Infinity and NaN are refused here because converting them, or any value beyond the 16-bit
    // range, to qint16 would be undefined; 32767.5 rounds to 32768 and throws.
    if (!ok || !std::isfinite(number))
        throw RunNumberError("run number is not a number");
    const double rounded = roundHalfEven(number);
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        throw RunNumberError("run number is out of range");
    return qint16(rounded);
}

RgbColor positionColor(bool bFill, const QString& sStatus, const QString& sPriority,
                       const QVariant& vRunNo, bool doneUnchangedWhileOpen)
{
    using namespace commonModule;
    const RgbColor dark{44, 61, 77};
    if (sStatus == QLatin1String("READY")) {
        // A fill returns before the run number is read, so a bad run number throws only when a
        // READY frame is asked for.
        if (bFill)
            return dark;
        const qint16 run = runNumber(vRunNo);
        // Priority is tested before run count: NORMAL at run 2 is yellow, RUSH at run 3 stays
        // pink, and NORMAL at run 0 or below falls through to dark.
        if (sPriority == QLatin1String("NORMAL") && run == 1)
            return {65, 203, 81};
        if (sPriority == QLatin1String("RUSH"))
            return {250, 79, 176};
        if (sPriority == QLatin1String("CRITICAL"))
            return {255, 165, 0};
        if (sPriority == QLatin1String("URGENT"))
            return {230, 0, 0};
        if (run >= 2)
            return {249, 254, 101};
        return dark;
    }
    if (sStatus == QLatin1String("DONE")) {
        if (bFill)
            return dark;
        return doneUnchangedWhileOpen ? Color_Navy : RgbColor{187, 187, 187};
    }
    // Any status other than READY or DONE, the empty one included, gets a grey fill and a dark
    // frame.
    return bFill ? Color_Grey : dark;
}

int captionFontSize(int cellWidthTwips, double twipsPerPixelX)
{
    // 1725 twips at 15 twips per pixel is 115 px, 11.5 after the division, and rounds to 12.
    return int(roundHalfEven(cellWidthTwips / twipsPerPixelX / 10.0));
}

QString shownRackName(const QString& name)
{
    // The length test ignores end blanks, but the cut keeps them, so leading blanks use up some of
    // the 15 kept characters.
    if (name.trimmed().size() > 15)
        return name.left(15) + QLatin1String("...");
    return name;
}

RackLayout RackLayout::design(double px, double py)
{
    RackLayout d;
    // The panel and the holder as the design draws them around a grid of
    // 115 x 90 px cells with 15 px gaps.
    d.rackPanel = {120, 0, 8175, 9345};
    d.holder = {195, 780, 8025, 8100};
    for (int i = 0; i < CellCount; ++i) {
        const int r = i / 4, c = i % 4;
        // Cell i sits at row i/4 and column i%4; cell 5 is at left 2370 and top 2580. The 1950 and
        // 1575 steps are the 1725 by 1350 cell plus a 225-twip gap.
        const double left = 420 + c * 1950, top = 1005 + r * 1575;
        d.sample[i] = {left, top, 1725, 1350};
        d.label[i] = d.sample[i];
        d.info[i] = {left, top, 1725, 375};
        d.result[i] = {left, top + 975, 1725, 375};
        d.iconScreen[i] = {left, top, 32 * px, 26 * py};
        d.iconWater[i] = d.iconScreen[i];
        d.iconPicture[i] = d.iconScreen[i];
    }
    for (auto& b : d.nav)
        b = {0, 0, 42 * px, 42 * py};
    d.priority = {240, 0, 42 * px, 42 * py};
    d.retest = {1080, 0, 42 * px, 42 * py};
    d.rush = {1920, 0, 42 * px, 42 * py};
    d.urgent = {2760, 0, 42 * px, 42 * py};
    d.critical = {3600, 0, 42 * px, 42 * py};
    d.save = {0, 0, 80 * px, 60 * py};
    d.exit = {300, 9800, 66 * px, 42 * py};
    d.exitLabel = d.exit;
    d.rackDesc = {360, 0, 4455, 495};
    d.rackDate = {0, 0, 3375, 375};
    d.rackStatus = {0, 0, 4215, 375};
    d.ptr = {0, 0, 14 * px, 13 * py};
    d.activeWoShape = {0, 120, 2175, 615};
    d.activeWoLabel = d.activeWoShape;
    return d;
}

int resizeRack(RackLayout& l, int iOffsetX, int iOffsetY, int cellW, int cellH, double px,
               double py)
{
    const auto rx = [](double v) { return roundHalfEven(v); };
    const double foot = rx(40 * py);
    TwipsRect& panel = l.rackPanel;
    TwipsRect& holder = l.holder;

    panel.top = iOffsetY;
    // Five cells and six 15 px gaps; at 15 twips per pixel with cellH 1350 this gives 225 + 6750 +
    // 1125 = 8100, the design height.
    holder.height = rx(15 * py + 5.0 * cellH + 5 * 15 * py);
    // The cells as they stand before this pass places them.
    holder.width = (l.sample[0].left - holder.left) + (l.sample[3].right() - holder.left);
    holder.top = iOffsetY + 10 * py + l.nav[0].height;
    holder.left = panel.left + 5 * px;
    panel.width = holder.width + 10 * px;
    panel.height = holder.height + 43 * py + foot;
    l.ptr.top = panel.top + 60;
    l.ptr.left = panel.left + 45;

    const double base = rx(holder.top);
    for (int r = 1; r <= 5; ++r) {
        // Row r starts r gaps and r - 1 cells below the holder top: with base 1000, py 15 and
        // cellH 1350, row 2 starts at 2800.
        const double y = rx(base + r * 15 * py + (r - 1) * double(cellH));
        for (int c = 1; c <= 4; ++c) {
            const int i = (r - 1) * 4 + (c - 1);
            const double border = l.sampleBorderPx;
            l.sample[i].top = y;
            // The result label is aligned to the label height from before this pass, so the new
            // cellH only takes effect in the next pass.
            const double labelHeightBefore = l.label[i].height;
            l.label[i].top = y;
            l.info[i].top = y + (border - 2) * py;
            l.result[i].top = y + labelHeightBefore - border * py - l.result[i].height;
            l.sample[i].width = l.label[i].width = cellW;
            l.sample[i].height = l.label[i].height = cellH;
            l.result[i].width = cellW;
            l.info[i].width = cellW;
            const double x = rx(holder.left + 15 * px + (c - 1) * (15 * px + cellW) + iOffsetX);
            l.sample[i].left = l.label[i].left = l.info[i].left = l.result[i].left = x;
            TwipsRect& screen = l.iconScreen[i];
            screen.top = l.label[i].bottom() - screen.height - 7 * py;
            screen.left = x + 7 * px;
            l.iconWater[i].top = screen.top;
            l.iconWater[i].left = screen.right() + 2 * px;
            l.iconPicture[i].top = screen.top;
            l.iconPicture[i].left = l.iconWater[i].left + l.iconWater[i].width + 2 * px;
        }
    }

    l.rackDate.left = panel.right() - l.rackDate.width - 5 * px;
    l.rackDate.top = panel.bottom() - l.rackDate.height;
    l.rackStatus.left = panel.left + 5 * px;
    l.rackStatus.top = l.rackDate.top;
    l.rackDesc.top = holder.top - 1.1 * l.rackDesc.height;

    const double rightMargin = rx(panel.right() + 15 * px);
    TwipsRect& find = l.nav[2];
    // The find button stands inside the holder's right border, centred between the panel top and
    // the holder top. The other two buttons follow to its left with 5 px gaps.
    find.left = holder.right() - l.holderBorderPx * px - find.width;
    find.top = panel.top + (holder.top - panel.top) / 2 - find.height / 2;
    l.nav[1].left = find.left - 5 * px - l.nav[1].width;
    l.nav[0].left = l.nav[1].left - 5 * px - l.nav[0].width;
    l.nav[1].top = l.nav[0].top = find.top;

    l.priority.top = panel.top - 1.25 * l.priority.height;
    l.critical.top = l.retest.top = l.urgent.top = l.rush.top = l.priority.top;

    // The test screen starts 30 px past a margin that is already 15 px right of the panel, with
    // each step rounded.
    const int testPanelLeft = int(rx(rightMargin + 30 * px));
    l.save.left = rightMargin - 1.2 * l.save.width;
    l.save.top = panel.bottom() + 20 * py;
    l.exitLabel.top = rx(l.exit.top + l.exit.height / 2 - l.exitLabel.height / 2);
    l.activeWoShape.left = panel.right() - l.activeWoShape.width;
    l.activeWoLabel.left = l.activeWoShape.left;
    return testPanelLeft;
}

}  // namespace rackDrawing

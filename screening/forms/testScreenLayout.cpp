/*
 * Places the test screen, the rack screen and the header bar on the screen, and decides by station
 * kind and sample which of the test screen's controls show. Resize_Interface runs the whole
 * arrangement in a fixed order, calling Layout_Panel for the current position and Align_With_Rack
 * last. Layout_Panel edits the shared twips places only on a full layout and applies them then,
 * but sets visibility on every call. Align_With_Rack puts the rack screen's save and exit controls
 * in line with the test screen's panel.
 */
#include "screening/forms/testScreenLayout.h"
#include "racks/forms/Form_Rack.h"
#include "racks/rack.h"
#include "screening/forms/Form_Test.h"
#include "screening/forms/cameraGroup.h"
#include "screening/forms/ratingPanel.h"
#include "screening/forms/statusMarks.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include "station/forms/Form_Header.h"
#include "station/forms/clickLabel.h"
#include "station/forms/formatLabel.h"
#include "station/forms/twips.h"
#include "station/stationKind.h"
#include <QGuiApplication>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

using namespace commonModule;

namespace {
QRect screenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1280 by 1024 area is assumed.
    return screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
}
}  // namespace

void TestScreenLayout::Resize_Interface()
{
    Form_Test& test = form_;
    Form_Rack& rack = Form_Rack::instance();
    Form_Header& header = Form_Header::instance();
    const int py = twips::perPixelY(), px = twips::perPixelX();
    const QRect screen = screenGeometry();
    const int headerTop = twips::fromPixelsY(header.y());
    const int headerHeight = twips::fromPixelsY(header.height());
    const int mainPanelLeft = header.shp_mainPanel ? twips::fromPixelsX(header.shp_mainPanel->x()) : 0;
    // at returns a copy, so this is the screening panel's place before Layout_Panel below changes
    // it.
    const auto& screeningPanel = places_.at(test.img_win_opt[0]);

    // The rating choice list is shut, forced, before anything moves.
    test.Show_Rating_Choices(false, true);
    test.move(test.x(), 0);
    // The rack screen's top goes one pixel above the header bar's bottom.
    rack.setTwipsTop(headerHeight - py);
    // The second argument is the twips distance from the rack panel's top on the screen down to
    // the screening panel's design top.
    rack.Resize_Rack(0, int(std::lround(screeningPanel.top - (rack.layout().rackPanel.top + rack.twipsTop()))));
    test.move(twips::toPixelsX(Test_Panel_Left), test.y());
    // For now the test screen runs from its new left to the screen's right edge, at the full
    // screen height.
    test.setGeometry(test.x(), test.y(), screen.width() - test.x(), screen.height());
    // A first header width: from the header's main panel to the screening panel's right edge as it
    // stands on the test screen.
    header.Resize_Panel(int(std::lround(twips::fromPixelsX(test.x()) + screeningPanel.width - mainPanelLeft)));
    rackDrawing::RackLayout& l = rack.layout();
    // The exit button goes two exit-label heights under the rack panel, with its label ten pixels
    // up and left of it; Align_With_Rack places both again later.
    l.exit.top = l.rackPanel.bottom() + 2 * l.exitLabel.height;
    l.exit.left = l.rackPanel.left;
    l.exitLabel.top = l.exit.top - 10 * py;
    l.exitLabel.left = l.exit.left - 10 * px;
    rack.applyLayout();
    rack.setTwipsHeight(twips::fromPixelsY(screen.height()));
    // Layout_Panel runs before Align_With_Rack, which reads the place of the water all-normal
    // button that a full layout sets.
    Layout_Panel(Curr_Pos);
    test.move(test.x(), twips::toPixelsY(headerTop + headerHeight));
    // The test screen now starts under the header bar: it ends at the
    // screen's bottom, and so does the rack screen that takes its height.
    test.resize(test.width(), screen.bottom() + 1 - test.y());
    // The test screen moves to ten pixels right of the rack panel's right edge, counted from the
    // rack screen's left.
    test.move(twips::toPixelsX(twips::fromPixelsX(rack.x()) + int(l.rackPanel.right()) + 10 * px), test.y());
    rack.Resize_Rack(0, 2 * int(l.priority.height));
    rack.resize(rack.width(), test.height());
    Align_With_Rack();
    // The header bar finally spans the screen, less the main panel's left margin on each side.
    header.Resize_Panel(twips::fromPixelsX(screen.width()) - 2 * mainPanelLeft);
}

void TestScreenLayout::Align_With_Rack()
{
    Form_Rack& rack = Form_Rack::instance();
    rackDrawing::RackLayout& l = rack.layout();
    // The rack screen's top follows the test screen's, so the two tops meet.
    rack.setTwipsTop(twips::fromPixelsY(form_.y()));
    // The save button lines up with the water all-normal button's top and ends at the rack panel's
    // right edge.
    l.save.top = places_.at(form_.rating().img_setNormal[1]).top;
    l.save.left = l.rackPanel.right() - l.save.width;
    rack.img_save->show();
    // The exit label goes ten pixels under the rack panel with the exit button's size, and the
    // button is then put exactly on it; this replaces the exit places set in Resize_Interface.
    l.exitLabel.top = l.rackPanel.bottom() + 10 * twips::perPixelY();
    l.exitLabel.width = l.exit.width;
    l.exitLabel.height = l.exit.height;
    l.exitLabel.left = l.exit.left;
    rack.lbl_exit->show();
    l.exit.left = l.exitLabel.left;
    l.exit.top = l.exitLabel.top;
    rack.img_Exit->show();
    // Only this call puts the edited places on the rack screen.
    rack.applyLayout();
}

void TestScreenLayout::Layout_Panel(int position)
{
    Form_Test& f = form_;
    RatingPanel& r = f.rating();
    StatusMarks& m = f.marks();
    CameraGroup& c = f.camera();
    auto& P = places_;
    const double px = twips::perPixelX(), py = twips::perPixelY();
    // Design places change only on a full layout; visibility is set on every call.
    const bool full = f.bFull_Layout;
    // S: what a station shows is visible unless the panel is being cleared.
    const bool S = !f.bClearing_Panel;

    // The panels' design places; everything hides until the station below
    // shows its own; the choice labels stand over their boxes.
    const bool engine = f.Sample_Component_String(position + 1) == QLatin1String("ENG");
    // The component is looked up by 1-based position; an engine-oil sample keeps the camera group
    // hidden at the visual station.
    const bool SnotEng = S && !engine;
    // Design tops and lefts, in twips, of the two all-normal buttons and the three panels:
    // screening, water and camera.
    if (full) {
        P.of(r.img_setNormal[0]).top = 180;
        P.of(r.img_setNormal[0]).left = 90;
        P.of(r.img_setNormal[1]).top = 180;
        P.of(r.img_setNormal[1]).left = 2130;
        P.of(f.img_win_opt[0]).top = 1260;
        P.of(f.img_win_opt[0]).left = 90;
        P.of(f.img_win_opt[1]).top = 5820;
        P.of(f.img_win_opt[1]).left = 90;
        P.of(f.img_win_opt[2]).top = 7500;
        P.of(f.img_win_opt[2]).left = 90;
    }
    for (ClickLabel* panel : f.img_win_opt)
        panel->hide();
    for (ClickLabel* mark : m.img_status)
        mark->hide();
    for (int i = 0; i < RatingPanel::Rows; ++i) {
        r.img_opt[i]->hide();
        r.lbl_Scrn_Value[i]->hide();
    }
    for (int i = 0; i < RatingPanel::Choices; ++i) {
        ClickLabel* desc = r.lbl_rating_desc[i];
        P.of(desc).width = P.at(r.img_rating[i]).width;
        P.of(desc).left = P.at(r.img_rating[i]).left;
        desc->setTransparent(true);
        desc->setAlignment(Qt::AlignCenter);
        Format_Label(desc, QString(), QStringLiteral("Eurostile"), 14, true, Color_White);
        // At every layout, not only the full one: the boxes move when a
        // row's choices open, and their labels follow them here.
        P.apply(desc);
    }

    auto row = [&](int i) -> rackDrawing::TwipsRect& { return P.of(r.img_opt[i]); };
    auto value = [&](int i) -> rackDrawing::TwipsRect& { return P.of(r.lbl_Scrn_Value[i]); };
    // A value label's bottom sits two pixels above its row's bottom: its top is the row's bottom
    // minus the label's height and 2 pixels.
    auto placeValueFromRow = [&](int i) {
        value(i).left = row(i).left;
        value(i).top = row(i).top + row(i).height - (value(i).height + 2 * py);
    };
    // The swap-view and capture buttons stand side by side, five pixels in from the screening
    // panel's left and five apart, each label over its button.
    auto cameraButtons = [&] {
        P.of(c.img_picOpt[0]).left = P.at(f.img_win_opt[0]).left + 5 * px;
        P.of(c.lbl_SwapView).left = P.at(c.img_picOpt[0]).left;
        P.of(c.img_picOpt[1]).left = P.at(c.img_picOpt[0]).left + P.at(c.img_picOpt[0]).width + 5 * px;
        P.of(c.lbl_Capture).left = P.at(c.img_picOpt[1]).left;
    };

    // The rating rows: two columns of four in the visual panel, the two
    // water rows side by side in theirs; the marks at each panel's top
    // right.
    if (full) {
        const auto screening = P.at(f.img_win_opt[0]);
        for (int i = 0; i < RatingPanel::Rows; ++i) {
            // Rows 0 to 3 stack down the left column from 470 twips under the panel's top, 6
            // pixels apart; with rows 600 twips high at 15 twips a pixel, row 2 starts at 1260 +
            // 470 + 2 × 690 = 3110.
            if (i <= 3) {
                row(i).left = screening.left + 6 * px;
                row(i).top = screening.top + 470 + i * (row(i).height + 6 * py);
            } else if (i >= 8) {
                row(i).top = P.at(f.img_win_opt[1]).top + 470;
                row(i).left = screening.left + 6 * px;
                if (i == 9)
                    row(i).left = row(4).left;
            } else {
                // Rows 4 to 7 take the tops of rows 0 to 3, already set, in a column 6 pixels
                // right of row 0.
                if (i == 4)
                    row(4).left = row(0).left + row(0).width + 6 * px;
                row(i).top = row(i - 4).top;
                row(i).left = row(4).left;
            }
        }
        // Every mark stands 5 pixels in from the screening panel's right and 5 pixels below its
        // own panel's top, with its label 8 pixels to the left of it.
        const double x = screening.left + screening.width - P.at(m.img_status[0]).width - 5 * px;
        for (int i = 0; i < 3; ++i) {
            P.of(m.img_status[i]).left = x;
            P.of(m.img_status[i]).top = P.at(f.img_win_opt[i]).top + 5 * py;
            P.of(m.lbl_Status[i]).left = P.at(m.img_status[0]).left - 8 * px;
        }
        cameraButtons();
    }

    // What each station shows: at the water station the water panel takes
    // the visual panel's place; at the visual station the camera group
    // takes the water panel's, for samples other than engine oil.
    const StationKind station = stationKindOf(Curr_Employee().Station);
    // The screening station shows all three panels, every row and every mark, and moves both
    // all-normal buttons into the camera panel.
    if (station == StationKind::Screening) {
        if (full) {
            cameraButtons();
            P.of(r.img_setNormal[0]).left = P.at(f.img_win_opt[2]).left + 5 * px;
            P.of(r.img_setNormal[1]).left = P.at(r.img_setNormal[0]).left + P.at(r.img_setNormal[0]).width + 5 * px;
            for (int i = 0; i < RatingPanel::Rows; ++i)
                placeValueFromRow(i);
        }
        for (int i = 0; i < RatingPanel::Rows; ++i) {
            r.img_opt[i]->setVisible(S);
            r.lbl_Scrn_Value[i]->setVisible(S);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{
                 f.img_win_opt[2], c.lbl_Capture, c.lbl_SwapView, c.img_picOpt[1], c.img_picOpt[0], f.img_win_opt[0],
                 m.lbl_Status[0], m.img_status[0], r.img_setNormal[0], r.img_setNormal[1], m.img_status[2],
                 m.lbl_Status[2], f.img_win_opt[1], r.img_opt[8], r.img_opt[9], r.lbl_Scrn_Value[8],
                 r.lbl_Scrn_Value[9], m.img_status[1], m.lbl_Status[1]})
            w->setVisible(S);
    } else if (station == StationKind::Spat) {
        // The water panel moves up to the visual panel's top, and rows 8 and 9, their values and
        // mark 1 follow it; the add-visual button goes under it, a tenth of its height below.
        if (full) {
            auto& water = P.of(f.img_win_opt[1]);
            water.top = P.at(f.img_win_opt[0]).top;
            row(8).top = water.top + 480;
            row(9).top = row(8).top;
            P.of(m.img_status[1]).top = water.top + 75;
            P.of(m.lbl_Status[1]).top = water.top - 120;
            P.of(r.img_setNormal[1]).left = P.at(r.img_setNormal[0]).left;
            value(8).top = row(8).top + 600;
            value(9).top = value(8).top;
            P.of(f.cmd_AddVisual).top = water.top + 1.1 * water.height;
            P.of(f.cmd_AddVisual).left = water.left;
        }
        for (QWidget* w : std::initializer_list<QWidget*>{f.img_win_opt[1], m.lbl_Status[1], m.img_status[1]})
            w->setVisible(S);
        // With no position the add-visual button keeps its last visibility; otherwise it shows
        // only for a sample that needs no picture.
        if (position != -1)
            f.cmd_AddVisual->setVisible(!Curr_Rack().Pos(position + 1).Picture_Required);
        for (QWidget* w : std::initializer_list<QWidget*>{f.img_win_opt[2], c.lbl_Capture, c.lbl_SwapView,
                                                          c.img_picOpt[1], c.img_picOpt[0], f.img_win_opt[0],
                                                          m.lbl_Status[0], m.img_status[0]})
            w->hide();
        r.img_setNormal[1]->setVisible(S);
        for (QWidget* w : std::initializer_list<QWidget*>{r.img_setNormal[0], m.img_status[2], m.lbl_Status[2]})
            w->hide();
        // Every row hides first, and then only the two water rows show.
        for (int i = 0; i < RatingPanel::Rows; ++i) {
            r.img_opt[i]->hide();
            r.lbl_Scrn_Value[i]->hide();
            if (i >= 8) {
                r.img_opt[i]->setVisible(S);
                r.lbl_Scrn_Value[i]->setVisible(S);
            }
        }
    } else if (station == StationKind::Visual) {
        // The camera panel takes the water panel's top, and its buttons, label and mark follow it
        // by the form's offsets.
        if (full) {
            auto& camera = P.of(f.img_win_opt[2]);
            camera.top = P.at(f.img_win_opt[1]).top;
            P.of(c.img_picOpt[1]).top = camera.top + f.vPicOpt_Offset;
            P.of(c.lbl_Capture).top = P.at(c.img_picOpt[1]).top;
            P.of(c.img_picOpt[0]).top = P.at(c.img_picOpt[1]).top;
            P.of(c.lbl_SwapView).top = P.at(c.img_picOpt[0]).top;
            P.of(m.lbl_Status[2]).top = camera.top - f.iCamera_Offset;
            P.of(m.img_status[2]).top = camera.top + f.vStatus_Offset;
            for (int i = 0; i < 8; ++i)
                placeValueFromRow(i);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{m.lbl_Status[0], m.img_status[0], f.img_win_opt[0]})
            w->setVisible(S);
        // The camera group shows only for samples other than engine oil.
        for (QWidget* w : std::initializer_list<QWidget*>{c.lbl_SwapView, c.lbl_Capture, c.img_picOpt[0],
                                                          c.img_picOpt[1], f.img_win_opt[2], m.lbl_Status[2],
                                                          m.img_status[2]})
            w->setVisible(SnotEng);
        for (int i = 0; i < 8; ++i) {
            r.img_opt[i]->setVisible(S);
            r.lbl_Scrn_Value[i]->setVisible(S);
        }
        r.img_setNormal[0]->setVisible(S);
        r.img_setNormal[1]->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{f.img_win_opt[1], r.img_opt[8], r.img_opt[9],
                                                          r.lbl_Scrn_Value[8], r.lbl_Scrn_Value[9],
                                                          m.img_status[1], m.lbl_Status[1]})
            w->hide();
    }

    // The value labels a little above their rows' bottoms, and every place
    // put on the screen.
    r.frame_rating->hide();
    if (full) {
        // Each value label moves to its row's left and two pixels above where the station's step
        // left it.
        for (int i = 0; i < RatingPanel::Rows; ++i) {
            value(i).left = row(i).left;
            value(i).top -= 2 * py;
        }
        // Only a full layout moves widgets; on other calls only the choice labels above have been
        // put on the screen.
        P.apply();
    }
    // The value labels stand over their rows.
    for (ClickLabel* label : r.lbl_Scrn_Value)
        label->raise();
}

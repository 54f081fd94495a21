// The rack screen against the embedded laboratory database: its start, the
// drawing of the cells, navigation with the save question, the exits, the
// opening of a position and the priority filter.
#include "racks/forms/Form_Priority.h"
#include "screening/forms/ratingPanel.h"
#include "rackFixture.h"
#include "rackScreenFixture.h"
#include "station/forms/clickLabel.h"
#include "station/forms/formatLabel.h"
#include "station/forms/twips.h"
#include "support/modal.h"
#include <QLabel>
#include <gtest/gtest.h>

using namespace commonModule;

namespace {

QString holderOf(const QString& file, int rackId)
{
    const auto rows = labdb::query(file, "SELECT curr_station FROM rack WHERE rack_id = ?1", {rackId});
    return rows.isEmpty() ? QString() : rows.first().value("curr_station").toString();
}

QString caption(const QLabel* label) { return label->property("Caption").toString(); }

}  // namespace

class RackScreen : public RackScreenTest {
protected:
    // Racks RACK-A, RACK-B, ... (ids 1, 2, ...), listed in that order, each
    // with a ready sample at position 1.
    void addRacks(int count)
    {
        for (int r = 1; r <= count; ++r) {
            const QString name = QString("RACK-%1").arg(QChar('A' + r - 1));
            labdb::addRack(file, {r, name, "LAB1", false});
            labdb::addSample(file, {r * 100, QString("%1").arg(r * 100, 8, 10, QChar('0')), "LAB1", r, 1,
                                    "NORMAL", "HYD", "HYDRAULIC", "12.5", received.addDays(r),
                                    {{"VISUAL", 1, "READY", false}}});
        }
    }

    // Rack RACK-A (id 1) with a ready sample at each position; the sample's
    // lab id is `firstId` plus its position.
    void addRackA(std::initializer_list<int> positions, int firstId = 0)
    {
        labdb::addRack(file, {1, "RACK-A", "LAB1", false});
        for (int p : positions)
            labdb::addSample(file, {firstId + p, QString("%1").arg(firstId + p, 8, 10, QChar('0')), "LAB1", 1, p,
                                    "NORMAL", "HYD", "HYDRAULIC", {}, received, {{"VISUAL", 1, "READY", false}}});
    }

    Form_Rack& start()
    {
        labdb::clearStatementLog();
        Form_Rack& rack = Form_Rack::instance();
        return rack;
    }

    // Starts the rack screen and opens position 1.
    Form_Rack& startOnFirst()
    {
        Form_Rack& rack = start();
        qint16 first = 0;
        rack.lbl_sample_Click(first);
        return rack;
    }

    void navigate(Form_Rack& rack, qint16 index)
    {
        labdb::clearStatementLog();
        rack.bttn_Nav_Click(index);
    }

    const QDateTime received{QDate(2024, 3, 1), QTime(8, 30)};
};

TEST_F(RackScreen, StartTakesTheFirstRackWithoutQuestionOrRelease)
{
    addRacks(2);
    Form_Rack& rack = start();
    EXPECT_EQ(statementKinds(), QStringList({"list", "load", "acquire", "priority"}));
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-A");
    EXPECT_EQ(holderOf(file, 1), "VISUAL");
    EXPECT_EQ(rack.lbl_rackDesc->text(), "RACK-A");
    EXPECT_TRUE(screen.alerts.isEmpty());
    EXPECT_EQ(screen.status, "");
    EXPECT_EQ(Curr_Pos, -1);
    EXPECT_FALSE(rack.img_ptr->isHidden());
    // The rack status label holds the status but stays hidden.
    EXPECT_TRUE(rack.lbl_RackStatus->isHidden());
    EXPECT_EQ(Test_Panel_Left, 8970);
}

TEST_F(RackScreen, CellsShowStatusPriorityWeightAndIcons)
{
    labdb::addRack(file, {1, "RACK-A", "LAB1", false});
    labdb::addSample(file, {101, "00000101", "LAB1", 1, 1, "NORMAL", "HYD", "HYDRAULIC", " 12.5 ", received,
                            {{"VISUAL", 1, "READY", true}}});
    labdb::addSample(file, {102, "00000102", "LAB1", 1, 2, "RUSH", "MENG", "ENGINE", {}, received,
                            {{"VISUAL", 3, "READY", false}}});
    labdb::addSample(file, {103, "00000103", "LAB1", 1, 3, "NORMAL", "HYD", "HYDRAULIC", "9", received,
                            {{"VISUAL", 1, "DONE", false}}});
    Form_Rack& rack = start();

    const RgbColor green{65, 203, 81}, pink{250, 79, 176}, dark{44, 61, 77}, grey{187, 187, 187};
    EXPECT_EQ(caption(rack.lbl_sample[0]), "\r\n00000101");
    EXPECT_EQ(rack.lbl_sample[0]->font().pointSize(), 12);
    EXPECT_EQ(rack.shp_sample[0]->BorderColor, green);
    EXPECT_EQ(rack.shp_sample[0]->BackColor, dark);
    EXPECT_EQ(rack.lbl_Info[0]->text(), "12.5");
    EXPECT_EQ(rack.shp_sample[1]->BorderColor, pink);
    // Ready at the visual station: screening icon unless an engine
    // component, picture icon when the sample needs pictures.
    EXPECT_FALSE(rack.img_sample_status_screen[0]->isHidden());
    EXPECT_FALSE(rack.img_sample_status_picture[0]->isHidden());
    EXPECT_TRUE(rack.img_sample_status_water[0]->isHidden());
    EXPECT_EQ(rack.img_sample_status_screen[0]->property("Tag"), "ready");
    EXPECT_TRUE(rack.img_sample_status_screen[1]->isHidden());
    EXPECT_TRUE(rack.img_sample_status_picture[1]->isHidden());
    // Done, nothing open: light grey frame and text, icons done.
    EXPECT_EQ(rack.shp_sample[2]->BorderColor, grey);
    EXPECT_EQ(rack.lbl_sample[2]->palette().color(QPalette::WindowText), QColor(187, 187, 187));
    EXPECT_EQ(rack.img_sample_status_screen[2]->property("Tag"), "done");
    EXPECT_EQ(Form_Rack::picture(rack.img_sample_status_screen[2]), Form_Test::statusPicture("screen", 0));
    // Empty position: no caption, grey fill, no icons.
    EXPECT_TRUE(rack.lbl_sample[3]->isHidden());
    EXPECT_EQ(rack.shp_sample[3]->BackColor, Color_Grey);
    EXPECT_EQ(rack.shp_sample[3]->BorderColor, dark);
    EXPECT_TRUE(rack.img_sample_status_screen[3]->isHidden());

    // While another position is open, an unchanged done cell is drawn navy.
    // (Position 1 needs pictures: its picture dialog is closed untaken.)
    modal::whenShown([](QWidget* pictureDialog) { pictureDialog->close(); });
    qint16 first = 0;
    rack.lbl_sample_Click(first);
    rack.Init_Rack_Position(2);
    EXPECT_EQ(rack.shp_sample[2]->BorderColor, Color_Navy);

    // At the water station only the water icon shows.
    Curr_Employee().Station = "SPAT";
    rack.Init_Rack_Position(0);
    EXPECT_TRUE(rack.img_sample_status_screen[0]->isHidden());
    EXPECT_TRUE(rack.img_sample_status_picture[0]->isHidden());
    EXPECT_FALSE(rack.img_sample_status_water[0]->isHidden());

    // Debug mode draws every position ready, the empty one with its caption.
    Debug_Mode = true;
    rack.Init_Rack_Position(3);
    EXPECT_FALSE(rack.lbl_sample[3]->isHidden());
    EXPECT_EQ(rack.shp_sample[3]->BackColor, dark);
    EXPECT_TRUE(rack.img_sample_status_water[3]->isHidden());
    // Positions outside the grid draw nothing: no cell changes.
    auto cells = [&] {
        QStringList drawn;
        for (int i = 0; i < 20; ++i)
            drawn << QString("%1|%2|%3|%4|%5")
                         .arg(caption(rack.lbl_sample[i]), rack.lbl_Info[i]->text())
                         .arg(rack.shp_sample[i]->BackColor.r * 65536 + rack.shp_sample[i]->BackColor.g * 256 +
                              rack.shp_sample[i]->BackColor.b)
                         .arg(rack.shp_sample[i]->BorderColor.r * 65536 + rack.shp_sample[i]->BorderColor.g * 256 +
                              rack.shp_sample[i]->BorderColor.b)
                         .arg(rack.lbl_sample[i]->isHidden());
        return drawn;
    };
    const QStringList before = cells();
    for (qint16 outside : {qint16(20), qint16(-1), qint16(32767)})
        rack.Init_Rack_Position(outside);
    EXPECT_EQ(cells(), before);
}

// A done position draws no INFO line of its own; the old rack's weight at
// that place must not show on it.
TEST_F(RackScreen, DonePositionShowsNoWeightOfTheRackBefore)
{
    labdb::addRack(file, {1, "RACK-A", "LAB1", false});
    labdb::addSample(file, {101, "00000101", "LAB1", 1, 1, "NORMAL", "HYD", "HYDRAULIC", "12.5", received,
                            {{"VISUAL", 1, "READY", false}}});
    labdb::addRack(file, {2, "RACK-B", "LAB1", false});
    labdb::addSample(file, {201, "00000201", "LAB1", 2, 1, "NORMAL", "HYD", "HYDRAULIC", {}, received.addDays(1),
                            {{"VISUAL", 1, "DONE", false}}});
    labdb::addSample(file, {202, "00000202", "LAB1", 2, 2, "NORMAL", "HYD", "HYDRAULIC", {}, received.addDays(1),
                            {{"VISUAL", 1, "READY", false}}});
    Form_Rack& rack = start();
    ASSERT_EQ(rack.lbl_Info[0]->text(), "12.5");
    navigate(rack, 1);
    ASSERT_EQ(Curr_Rack().Rack_Desc, "RACK-B");
    EXPECT_EQ(caption(rack.lbl_sample[0]), "\r\n00000201");
    EXPECT_EQ(rack.lbl_Info[0]->text(), "");
}

TEST_F(RackScreen, LongRackNameIsCutWithItsToolTipWhole)
{
    labdb::addRack(file, {1, "RACK-0123456789AB", "LAB1", false});
    labdb::addSample(file, {101, "00000101", "LAB1", 1, 1, "NORMAL", "HYD", "HYDRAULIC", {}, received,
                            {{"VISUAL", 1, "READY", false}}});
    Form_Rack& rack = start();
    EXPECT_EQ(rack.lbl_rackDesc->text(), "RACK-0123456789...");
    EXPECT_EQ(rack.lbl_rackDesc->toolTip(), "RACK-0123456789AB");
}

TEST_F(RackScreen, NavigationButtonsFollowThePlaceInTheList)
{
    addRacks(3);
    Form_Rack& rack = start();
    auto shown = [&rack] {
        return QList<bool>{!rack.bttn_Nav[0]->isHidden(), !rack.bttn_Nav[1]->isHidden(),
                           !rack.bttn_Nav[2]->isHidden()};
    };
    EXPECT_EQ(shown(), QList<bool>({false, true, true}));  // first listed
    navigate(rack, 1);
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-B");
    EXPECT_EQ(shown(), QList<bool>({true, true, true}));
    navigate(rack, 1);
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-C");
    EXPECT_EQ(shown(), QList<bool>({true, false, true}));  // the last
    // The old rack was released before the new one was listed.
    EXPECT_EQ(statementKinds(), QStringList({"release", "list", "load", "acquire"}));
    EXPECT_EQ(holderOf(file, 2), "");
    EXPECT_EQ(holderOf(file, 3), "VISUAL");
}

TEST_F(RackScreen, ASingleOutstandingRackHidesAllNavigation)
{
    addRacks(1);
    Form_Rack& rack = start();
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-A");
    for (ClickLabel* nav : rack.bttn_Nav)
        EXPECT_TRUE(nav->isHidden());
}

TEST_F(RackScreen, NoOutstandingRackLeavesTheGridEmpty)
{
    Form_Rack& rack = start();
    EXPECT_EQ(statementKinds(), QStringList({"list", "priority"}));
    EXPECT_TRUE(Curr_Rack().Rack_id.isEmpty());
    for (ClickLabel* nav : rack.bttn_Nav)
        EXPECT_TRUE(nav->isHidden());
    EXPECT_FALSE(rack.img_Priority->isHidden());
}

// Leaving a rack after a position was opened: the release, then the
// question, then (for "Yes") the save, then the next rack.
struct LeaveCase {
    const char* answer;
    const char* shown;  // the rack on screen afterwards
    QStringList before, after;
};

TEST_F(RackScreen, LeavingAnOpenedRackAsksTheSaveQuestion)
{
    const LeaveCase cases[] = {
        {"lbl_Exit", "RACK-A", {"release"}, {"acquire"}},
        // Unsaved: the rack after the loaded one.
        {"lbl_No", "RACK-B", {"release"}, {"list", "load", "acquire"}},
        // Saved: the chooser starts from the first listed rack again.
        {"lbl_Yes", "RACK-A", {"release"}, {"save", "list", "load", "acquire"}},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.answer);
        TearDown();
        SetUp();
        addRacks(2);
        Form_Rack& rack = startOnFirst();
        ASSERT_EQ(Curr_Pos, 0);
        ASSERT_EQ(Curr_Lab_Number, "00000100");
        screen.statusHistory.clear();

        qsizetype questionAt = -1;
        const QString answer = c.answer;
        modal::whenShown([&questionAt, answer](QWidget* box) {
            questionAt = labdb::statementLog().size();
            modal::click(box, answer.toLatin1().constData());
        });
        navigate(rack, 1);
        const QStringList kinds = statementKinds();
        ASSERT_GE(questionAt, 0);
        EXPECT_EQ(kinds.mid(0, questionAt), c.before);
        EXPECT_EQ(kinds.mid(questionAt), c.after);
        EXPECT_EQ(Curr_Rack().Rack_Desc, c.shown);
        EXPECT_TRUE(screen.alerts.isEmpty());
        // Whatever was answered, the rack on screen is held and only it.
        const bool onB = QString(c.shown) == "RACK-B";
        EXPECT_EQ(holderOf(file, onB ? 2 : 1), "VISUAL");
        EXPECT_EQ(holderOf(file, onB ? 1 : 2), "");
        EXPECT_TRUE(screen.statusHistory.contains("save edited results?"));
        EXPECT_EQ(screen.statusHistory.contains("saving results"), QString(c.answer) == "lbl_Yes");
        EXPECT_EQ(screen.status, "");
        EXPECT_EQ(Curr_Pos, -1);
    }
}

TEST_F(RackScreen, NavigationAfterASaveAsksNothing)
{
    addRacks(2);
    Form_Rack& rack = startOnFirst();
    rack.img_save_Click();
    EXPECT_TRUE(Results_Saved);
    navigate(rack, 1);
    EXPECT_EQ(statementKinds(), QStringList({"release", "list", "load", "acquire"}));
    EXPECT_FALSE(screen.statusHistory.contains("save edited results?"));
}

TEST_F(RackScreen, SaveImageWithNoPositionCurrentDoesNothing)
{
    addRacks(1);
    Form_Rack& rack = start();
    labdb::clearStatementLog();
    screen.statusHistory.clear();
    rack.img_save_Click();
    EXPECT_TRUE(screen.statusHistory.isEmpty());
    EXPECT_TRUE(labdb::statementLog().isEmpty());
    EXPECT_FALSE(Results_Saved);
}

TEST_F(RackScreen, OpeningPositionsMovesTheHighlight)
{
    addRackA({6, 10});
    Form_Rack& rack = start();
    rack.show();
    const RgbColor back5 = rack.shp_sample[5]->BackColor;
    // A click on the INFO line opens the position as the caption does.
    QTest::mouseClick(rack.lbl_Info[5], Qt::LeftButton);
    EXPECT_EQ(Curr_Pos, 5);
    EXPECT_EQ(rack.shp_sample[5]->BackColor, Color_White);
    EXPECT_EQ(Form_Rack::picture(rack.img_save), Form_Rack::picture(rack.img_save_on));
    EXPECT_TRUE(screen.statusHistory.contains("retrieving screen images"));
    qint16 nine = 9;
    rack.lbl_sample_Click(nine);
    EXPECT_EQ(Curr_Pos, 9);
    EXPECT_EQ(Curr_Lab_Number, "00000010");
    EXPECT_EQ(rack.shp_sample[5]->BackColor, back5);
    EXPECT_EQ(rack.lbl_Info[5]->palette().color(QPalette::WindowText), toQColor(Color_Amber));
    EXPECT_EQ(rack.lbl_sample[9]->palette().color(QPalette::WindowText), toQColor(Color_Slate_2));
    EXPECT_FALSE(Results_Saved);
    // An empty position is ignored.
    qint16 empty = 0;
    rack.lbl_sample_Click(empty);
    EXPECT_EQ(Curr_Pos, 9);
}

// While a position's sample is fetched the header's status line says what
// the station fetches, in lower case, and then shows again what it showed.
TEST_F(RackScreen, OpeningAPositionTellsWhatTheStationFetches)
{
    const struct {
        const char* station;
        const char* told;
    } cases[] = {
        {"VISUAL", "retrieving screen images"},
        {"SPAT", "retrieving sample testing details"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        TearDown();
        SetUp();
        Form_Login::instance().UserStation = c.station;
        Station_Kind = c.station;
        labdb::addRack(file, {1, "RACK-A", "LAB1", false});
        labdb::addSample(file, {101, "00000101", "LAB1", 1, 1, "NORMAL", "HYD", "HYDRAULIC", {}, received,
                                {{c.station, 1, "READY", false}}});
        Form_Rack& rack = start();
        ASSERT_EQ(Curr_Employee().Station, c.station);
        Set_Header_Status("RACK-A");
        screen.statusHistory.clear();
        qint16 first = 0;
        rack.lbl_sample_Click(first);
        EXPECT_EQ(Curr_Pos, 0);
        EXPECT_EQ(screen.statusHistory.value(0), c.told) << screen.statusHistory.join(" | ").toStdString();
        EXPECT_EQ(screen.status, "rack-a");
    }
}

// Started as the program starts it (the test screen first, whose start
// loads the rack screen and then switches the save image off), the save
// image shows only once a position has been opened; switched off and on
// again, it keeps the picture it had.
TEST_F(RackScreen, SaveImageIsShownAndHiddenWithThePictureItHad)
{
    addRacks(1);
    labdb::clearStatementLog();
    Form_Test::instance();
    ASSERT_TRUE(Form_Rack::isLoaded());
    Form_Rack& rack = Form_Rack::instance();
    EXPECT_TRUE(rack.img_save->isHidden()) << "nothing opened yet";
    EXPECT_EQ(Form_Rack::picture(rack.img_save), Form_Rack::picture(rack.img_save_idle));
    qint16 first = 0;
    rack.lbl_sample_Click(first);
    EXPECT_FALSE(rack.img_save->isHidden());
    EXPECT_EQ(Form_Rack::picture(rack.img_save), Form_Rack::picture(rack.img_save_on));
    rack.Save_bttn_toggle(false);
    EXPECT_TRUE(rack.img_save->isHidden());
    EXPECT_EQ(Form_Rack::picture(rack.img_save), Form_Rack::picture(rack.img_save_on));
    rack.Save_bttn_toggle(true);
    EXPECT_FALSE(rack.img_save->isHidden());
    EXPECT_EQ(Form_Rack::picture(rack.img_save), Form_Rack::picture(rack.img_save_on));
    // Idle: the same switch, the idle picture kept.
    Form_Rack::setPicture(rack.img_save, Form_Rack::picture(rack.img_save_idle));
    rack.Save_bttn_toggle(false);
    rack.Save_bttn_toggle(true);
    EXPECT_EQ(Form_Rack::picture(rack.img_save), Form_Rack::picture(rack.img_save_idle));
}

// A click on the position already open opens it again: still highlighted,
// its ratings kept, the results unsaved again; and the next cell opened
// gives it back its own colour, not the highlight's.
TEST_F(RackScreen, ClickOnTheOpenPositionOpensItAgain)
{
    addRackA({6, 10});
    Form_Rack& rack = start();
    const RgbColor back5 = rack.shp_sample[5]->BackColor;
    qint16 five = 5;
    rack.lbl_sample_Click(five);
    Screen* rec = Curr_Rack().Pos(6).screen();
    ASSERT_NE(rec, nullptr);
    rec->Appearance = "MILKY";
    rec->Edited = true;
    Results_Saved = true;   // as after a save
    rack.lbl_sample_Click(five);
    EXPECT_EQ(Curr_Pos, 5);
    EXPECT_EQ(Curr_Lab_Number, "00000006");
    EXPECT_FALSE(Results_Saved);
    EXPECT_EQ(rack.shp_sample[5]->BackColor, Color_White);
    EXPECT_EQ(rack.lbl_sample[5]->palette().color(QPalette::WindowText), toQColor(Color_Slate_2));
    EXPECT_EQ(Curr_Rack().Pos(6).screen()->Appearance, "MILKY") << "the ratings not yet saved are kept";
    EXPECT_TRUE(Curr_Rack().Pos(6).screen()->Edited);
    qint16 nine = 9;
    rack.lbl_sample_Click(nine);
    EXPECT_EQ(rack.shp_sample[5]->BackColor, back5);
    EXPECT_EQ(rack.lbl_sample[5]->palette().color(QPalette::WindowText), toQColor(Color_White));
}

// One lab number on two positions (the rack's answer names the same lab
// number twice): opening it by lab number opens the lower position, and a
// click on the other opens that one, with its own record.
TEST_F(RackScreen, OneLabNumberOnTwoPositions)
{
    addRackA({3, 7}, 200);
    Form_Rack& rack = start();
    Curr_Rack().Pos(7).Sample_Desc = "00000203";
    rack.Init_Rack_Position(6);
    ASSERT_EQ(caption(rack.lbl_sample[6]), "\r\n00000203");

    rack.Select_Lab_Number("00000203");
    EXPECT_EQ(Curr_Pos, 2);
    EXPECT_EQ(rack.shp_sample[2]->BackColor, Color_White);
    EXPECT_NE(rack.shp_sample[6]->BackColor, Color_White);

    qint16 seventh = 6;
    rack.lbl_sample_Click(seventh);
    EXPECT_EQ(Curr_Pos, 6);
    EXPECT_EQ(Curr_Lab_Number, "00000203");
    EXPECT_EQ(rack.shp_sample[6]->BackColor, Color_White);
    EXPECT_NE(rack.shp_sample[2]->BackColor, Color_White);
    // Ratings given now belong to the seventh position's record alone.
    ASSERT_NE(Curr_Rack().Pos(7).screen(), nullptr);
    EXPECT_EQ(Curr_Rack().Pos(7).screen()->Lab_Id.trimmed(), "207");
    Form_Test::instance().rating().img_opt_Click(0);
    Form_Test::instance().rating().Set_Rating(2);
    EXPECT_TRUE(Curr_Rack().Pos(7).screen()->Edited);
    EXPECT_FALSE(Curr_Rack().Pos(3).screen() && Curr_Rack().Pos(3).screen()->Edited);
}

// The open position's frame follows its record: ready colours until every
// visual field is rated, then the colour of an unchanged done position.
TEST_F(RackScreen, CompletedRatingsGiveTheOpenPositionTheDoneFrame)
{
    addRacks(1);
    Form_Rack& rack = startOnFirst();
    Screen* rec = Curr_Rack().Pos(1).screen();
    ASSERT_NE(rec, nullptr);
    for (QString* field : {&rec->Appearance, &rec->Odor, &rec->White_Metal, &rec->Babbitt, &rec->Precipitate,
                           &rec->Silt, &rec->Debris})
        *field = "NORML";
    rack.lbl_status_update();
    EXPECT_EQ(rack.shp_sample[0]->BorderColor, (RgbColor{65, 203, 81}));
    EXPECT_FALSE(rec->isProcessed);
    rec->Dirt = "NORML";
    rack.lbl_status_update();
    EXPECT_TRUE(rec->isProcessed);
    EXPECT_EQ(rack.shp_sample[0]->BorderColor, Color_Navy);
}

TEST_F(RackScreen, LabNumberSearchOpensThePosition)
{
    addRacks(3);
    labdb::addSample(file, {301, "00000301", "LAB1", 3, 4, "NORMAL", "HYD", "HYDRAULIC", {}, received.addDays(3),
                            {{"VISUAL", 1, "READY", false}}});
    Form_Rack& rack = start();
    ASSERT_EQ(Curr_Rack().Rack_Desc, "RACK-A");
    const bool findShown = !rack.bttn_Nav[2]->isHidden();
    modal::whenShown([](QWidget* chooser) {
        for (const char* key : {"lbl_no_3", "lbl_no_0", "lbl_no_1", "lbl_Go"})
            modal::click(chooser, key);
    });
    navigate(rack, 2);
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-C");
    EXPECT_TRUE(rack.bttn_Nav[0]->isHidden());
    EXPECT_TRUE(rack.bttn_Nav[1]->isHidden());
    EXPECT_EQ(!rack.bttn_Nav[2]->isHidden(), findShown);
    EXPECT_EQ(Curr_Lab_Number, "00000301");
    EXPECT_EQ(rack.shp_sample[3]->BackColor, Color_White);
    // The search ended the navigation: the position is given up again by
    // the test screen's end-of-navigation hook.
    EXPECT_EQ(Curr_Pos, -1);

    // The highlight outlived the navigation; the next click still leaves one
    // cell lit, and a cell lit that way gets its own colour back later.
    const RgbColor dark{44, 61, 77};
    qint16 other = 0, found = 3;
    rack.lbl_sample_Click(other);
    EXPECT_EQ(rack.shp_sample[3]->BackColor, dark);
    EXPECT_EQ(rack.lbl_sample[3]->palette().color(QPalette::WindowText), toQColor(Color_White));
    EXPECT_EQ(rack.shp_sample[0]->BackColor, Color_White);
    Form_Test::instance().Nav_End();
    rack.lbl_sample_Click(other);
    rack.lbl_sample_Click(found);
    EXPECT_EQ(rack.shp_sample[0]->BackColor, dark);
    EXPECT_EQ(rack.shp_sample[3]->BackColor, Color_White);
}

TEST_F(RackScreen, ExitImageReleasesAndEndsWithoutQuestion)
{
    addRacks(1);
    Form_Rack& rack = startOnFirst();
    labdb::clearStatementLog();
    rack.img_Exit_Click();
    EXPECT_EQ(statementKinds(), QStringList({"release"}));
    EXPECT_EQ(exits, QList<int>({0}));
    EXPECT_EQ(holderOf(file, 1), "");
}

TEST_F(RackScreen, ExitLabelWithCancelKeepsTheRackHeld)
{
    addRacks(1);
    Form_Rack& rack = startOnFirst();
    labdb::clearStatementLog();
    modal::answerWithClick("lbl_Exit");
    rack.lbl_exit_Click();
    EXPECT_TRUE(labdb::statementLog().isEmpty());
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_EQ(holderOf(file, 1), "VISUAL");
}

TEST_F(RackScreen, PriorityButtonsArePackedFromTheAnswer)
{
    addRacks(1);
    labdb::addRack(file, {5, "RACK-RUSH", "LAB1", false});
    labdb::addSample(file, {501, "00000501", "LAB1", 5, 1, "RUSH", "HYD", "HYDRAULIC", {}, received.addDays(9),
                            {{"VISUAL", 1, "READY", false}}});
    labdb::addSample(file, {502, "00000502", "LAB1", 5, 2, "RETEST", "HYD", "HYDRAULIC", {}, received.addDays(9),
                            {{"VISUAL", 1, "READY", false}}});
    Form_Rack& rack = start();
    // The answer lists RETEST before RUSH: they take the first two slots.
    EXPECT_FALSE(rack.img_Priority->isHidden());
    EXPECT_FALSE(rack.img_retest->isHidden());
    EXPECT_FALSE(rack.img_rush->isHidden());
    EXPECT_TRUE(rack.img_urgent->isHidden());
    EXPECT_TRUE(rack.img_critical->isHidden());
    EXPECT_EQ(rack.layout().retest.left, rack.Priority_Left()[0]);
    EXPECT_EQ(rack.layout().rush.left, rack.Priority_Left()[1]);
    EXPECT_EQ(rack.Priority_Left()[1], 1920);
    EXPECT_EQ(Form_Rack::picture(rack.img_rush), Form_Rack::picture(rack.img_rush_idle));
    EXPECT_EQ(rack.img_urgent->toolTip(), "Find racks containing urgent (samples older than 48hours) samples");

    // A priority with nothing outstanding: one alert, nothing else.
    labdb::clearStatementLog();
    rack.img_urgent_Click();
    EXPECT_EQ(screen.alerts, QStringList({"No records found!"}));
    EXPECT_EQ(statementKinds(), QStringList({"list"}));
    EXPECT_TRUE(Priority_Filter.isEmpty());

    // RUSH, then RETEST: the filter follows, the buttons swap pictures.
    rack.img_rush_Click();
    EXPECT_EQ(Priority_Filter, "RUSH");
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-RUSH");
    EXPECT_EQ(Form_Rack::picture(rack.img_rush), Form_Rack::picture(rack.img_rush_on));
    rack.img_retest_Click();
    EXPECT_EQ(Priority_Filter, "RETEST");
    EXPECT_EQ(Form_Rack::picture(rack.img_rush), Form_Rack::picture(rack.img_rush_idle));
    EXPECT_EQ(Form_Rack::picture(rack.img_retest), Form_Rack::picture(rack.img_retest_on));

    // "PRIORITY" lifts the filter, rebuilds the buttons idle and goes back.
    labdb::clearStatementLog();
    rack.img_Priority_Click();
    EXPECT_TRUE(Priority_Filter.isEmpty());
    EXPECT_EQ(Form_Rack::picture(rack.img_retest), Form_Rack::picture(rack.img_retest_idle));
    EXPECT_EQ(statementKinds(), QStringList({"priority", "release", "list", "load", "acquire"}));
    EXPECT_TRUE(labdb::statementLog()[2].contains("@priority = null"));
}

TEST_F(RackScreen, RefusedAcquisitionIsToldAndItsSaveRefused)
{
    addRacks(1);
    labdb::setRackHolder(file, 1, 55, "SPAT");
    Form_Rack& rack = start();
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-A");
    ASSERT_EQ(screen.alerts.size(), 1);
    EXPECT_EQ(screen.alerts[0], "Rack RACK-A is in use by 55 (SPAT)");
    EXPECT_TRUE(rack.Rack_Refused);
    qint16 first = 0;
    rack.lbl_sample_Click(first);
    labdb::clearStatementLog();
    rack.img_save_Click();
    EXPECT_EQ(screen.alerts.size(), 2);
    EXPECT_TRUE(labdb::statementLog().isEmpty());
    EXPECT_FALSE(Results_Saved);
    EXPECT_EQ(holderOf(file, 1), "SPAT");
}

// A technician of the same station kind at another bench holds the rack: the
// database would let this station give it back, so nothing may be sent.
TEST_F(RackScreen, RackHeldByAnotherBenchIsNeitherReleasedNorTakenOver)
{
    addRacks(2);
    labdb::setRackHolder(file, 1, 55, "VISUAL");
    auto holder = [this] {
        const auto rows = labdb::query(file, "SELECT curr_user FROM rack WHERE rack_id = 1", {});
        return rows.isEmpty() ? QVariant() : rows.first().value("curr_user");
    };
    Form_Rack& rack = start();
    ASSERT_TRUE(rack.Rack_Refused);
    qint16 first = 0;
    rack.lbl_sample_Click(first);

    labdb::clearStatementLog();
    rack.img_Exit_Click();
    EXPECT_TRUE(labdb::statementLog().isEmpty());
    EXPECT_EQ(holder().toInt(), 55);

    modal::answerWithClick("lbl_Exit");  // Cancel: stay on the rack
    navigate(rack, 1);
    EXPECT_EQ(statementKinds(), QStringList());
    EXPECT_EQ(holder().toInt(), 55);
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-A");

    modal::answerWithClick("lbl_No");
    navigate(rack, 1);
    EXPECT_EQ(statementKinds(), QStringList({"list", "load", "acquire"}));
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-B");
    EXPECT_EQ(holder().toInt(), 55);
}

// An acquisition whose statement fails leaves it unknown who holds the rack:
// told once, and the station writes nothing to the rack and gives nothing back.
TEST_F(RackScreen, FailedAcquisitionIsToldAndTheRackCountsAsNotHeld)
{
    addRacks(2);
    labdb::Faults::failNext("rack_acquisition_upd");
    Form_Rack& rack = start();
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-A");
    ASSERT_EQ(screen.alerts.size(), 1);
    EXPECT_TRUE(rack.Rack_Refused);
    qint16 first = 0;
    rack.lbl_sample_Click(first);
    labdb::clearStatementLog();
    rack.img_save_Click();
    ASSERT_EQ(screen.alerts.size(), 2);
    EXPECT_EQ(screen.alerts[1], "Rack RACK-A is not held by this station; its results cannot be saved here.");
    EXPECT_TRUE(labdb::statementLog().isEmpty());
    modal::answerWithClick("lbl_No");
    navigate(rack, 1);
    EXPECT_EQ(statementKinds(), QStringList({"list", "load", "acquire"}));
    EXPECT_FALSE(rack.Rack_Refused);
}

// A failed taking of the rack is told in the rack statement's own words and
// the driver's text, with no stock sentence before them.
TEST_F(RackScreen, FailedAcquisitionAlertIsTheMessageAndTheDriversTextOnly)
{
    const struct {
        const char* name;
        bool timesOut;
        const char* alert;
    } cases[] = {
        {"refused with an error", false,
         "The rack \"RACK-A\" could not be acquired: the laboratory database answered with an error.\r\n\r\n"
         "Transaction was deadlocked on lock resources"},
        {"no answer", true, "The rack \"RACK-A\" could not be acquired: the laboratory database did not answer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        screen.alerts.clear();
        addRacks(1);
        if (c.timesOut)
            labdb::Faults::timeoutNext("rack_acquisition_upd", dbModule::Max_Retries);
        else
            labdb::Faults::failNext("rack_acquisition_upd", 1, labdb::CommandErrorNumber,
                                    "Transaction was deadlocked on lock resources");
        Form_Rack& rack = start();
        EXPECT_EQ(screen.alerts, QStringList{c.alert});
        EXPECT_TRUE(rack.Rack_Refused);
    }
}

TEST_F(RackScreen, FailedLoadIsToldAndShowsNoRack)
{
    addRacks(2);
    labdb::Faults::failNext("outstanding_rackTests");
    Form_Rack& rack = start();
    ASSERT_EQ(screen.alerts.size(), 1);
    EXPECT_TRUE(Curr_Rack().Rack_id.isEmpty());
    EXPECT_TRUE(Curr_Rack().Rack_Desc.isEmpty());
    EXPECT_TRUE(rack.lbl_rackDesc->text().isEmpty());
    EXPECT_TRUE(rack.img_ptr->isHidden());
    EXPECT_FALSE(statementKinds().contains("acquire"));
    // The screen stays usable: the next navigation takes a rack.
    screen.alerts.clear();
    navigate(rack, 1);
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-A");
    EXPECT_TRUE(screen.alerts.isEmpty());
}

TEST_F(RackScreen, FailedPriorityQueryIsToldAndLeavesThePriorityButton)
{
    addRacks(1);
    labdb::Faults::failNext("get_rack_priority");
    Form_Rack& rack = start();
    EXPECT_EQ(screen.alerts.size(), 1);
    EXPECT_FALSE(rack.img_Priority->isHidden());
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-A");
}

TEST_F(RackScreen, SamplesBeyondPositionTwentyAreNamedOnce)
{
    ConnectionScript& script = seams.scriptDatabase();
    ContentRow beyond1 = sampleAt(21), beyond2 = sampleAt(22);
    const Recordset list({"RACK_DESC", "RACK_ID"}, {{"RACK-Z", 77}});
    const Recordset acquired({"ERROR", "CURR_USER", "CURR_STATION", "MESSAGE"}, {{0, 1234, "VISUAL", "ok"}});
    const Recordset priorities({"PRIORITY"}, {});
    for (const Recordset& rs : {list, rackContents({sampleAt(1), beyond1, beyond2}), acquired, priorities})
        script.steps.push_back({true, {}, rs});
    Form_Rack& rack = start();
    EXPECT_EQ(Curr_Rack().Pos.Count(), 22);
    EXPECT_EQ(screen.alerts,
              QStringList({"These samples stand beyond position 20 of rack RACK-Z and are not shown: "
                           "00001021, 00001022"}));
    EXPECT_EQ(caption(rack.lbl_sample[0]), "\r\n00001001");
}

// A sample far beyond the rack's places, in a rack of few rows, stands in
// no cell: the first free cell would send the technician to the wrong place
// on the physical rack.  It is named in the load's one alert.
TEST_F(RackScreen, FarSampleInASmallRackIsNamedAndDrawnNowhere)
{
    ConnectionScript& script = seams.scriptDatabase();
    ContentRow bigRun = sampleAt(2);
    bigRun.runNo = 70000;
    const Recordset list({"RACK_DESC", "RACK_ID"}, {{"RACK-Z", 77}});
    const Recordset acquired({"ERROR", "CURR_USER", "CURR_STATION", "MESSAGE"}, {{0, 1234, "VISUAL", "ok"}});
    const Recordset priorities({"PRIORITY"}, {});
    for (const Recordset& rs : {list, rackContents({sampleAt(1), bigRun, sampleAt(32000)}), acquired, priorities})
        script.steps.push_back({true, {}, rs});
    Form_Rack& rack = start();
    EXPECT_EQ(screen.alerts,
              QStringList({"These samples of rack RACK-Z could not be read and are not shown: 00001002\r\n\r\n"
                           "These samples stand beyond position 20 of rack RACK-Z and are not shown: 00033000"}));
    EXPECT_EQ(caption(rack.lbl_sample[0]), "\r\n00001001");
    for (int i = 1; i < 20; ++i)
        EXPECT_FALSE(caption(rack.lbl_sample[i]).contains("00033000")) << i;
}

TEST_F(RackScreen, UnreadableRowsAreNamedInOneAlert)
{
    ConnectionScript& script = seams.scriptDatabase();
    ContentRow bigRun = sampleAt(2), nullPlace = sampleAt(7);
    bigRun.runNo = 70000;
    nullPlace.position = QVariant();
    const Recordset list({"RACK_DESC", "RACK_ID"}, {{"RACK-Z", 77}});
    const Recordset acquired({"ERROR", "CURR_USER", "CURR_STATION", "MESSAGE"}, {{0, 1234, "VISUAL", "ok"}});
    const Recordset priorities({"PRIORITY"}, {});
    for (const Recordset& rs : {list, rackContents({sampleAt(1), bigRun, nullPlace, sampleAt(9)}), acquired, priorities})
        script.steps.push_back({true, {}, rs});
    Form_Rack& rack = start();
    EXPECT_EQ(screen.alerts,
              QStringList({"These samples of rack RACK-Z could not be read and are not shown: 00001002\r\n\r\n"
                           "The position of these samples of rack RACK-Z could not be read; they are shown at the "
                           "next free place: 00001007 (at position 2)"}));
    EXPECT_EQ(caption(rack.lbl_sample[1]), "\r\n00001007");
    EXPECT_EQ(caption(rack.lbl_sample[8]), "\r\n00001009");
}

// An acquisition that gives no answer row, or is not sent at all, is told in
// one alert of its own, never with the load's rack status as if it were the
// procedure's message; the station counts as not holding the rack.
TEST_F(RackScreen, AcquisitionWithoutAnAnswerIsToldOnce)
{
    struct Case {
        const char* name;
        QVariant rackId;
        const char* alert;
    };
    const Case cases[] = {
        {"no answer row", 77, "The laboratory database did not say whether rack RACK-Z is held"},
        {"rack id not a number", "77; drop table rack", "is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        screen.alerts.clear();
        ConnectionScript& script = seams.scriptDatabase();
        const Recordset list({"RACK_DESC", "RACK_ID"}, {{"RACK-Z", 77}});
        const Recordset noAnswer({"ERROR", "CURR_USER", "CURR_STATION", "MESSAGE"}, {});
        const Recordset priorities({"PRIORITY"}, {});
        for (const Recordset& rs : {list, rackContents({sampleAt(1)}, c.rackId, "AVAILABLE"), noAnswer, priorities})
            script.steps.push_back({true, {}, rs});
        Form_Rack& rack = start();
        ASSERT_EQ(screen.alerts.size(), 1) << screen.alerts.join(" | ").toStdString();
        EXPECT_TRUE(screen.alerts[0].contains(c.alert)) << screen.alerts[0].toStdString();
        EXPECT_TRUE(rack.Rack_Refused);
        }
}

// A priority the answer repeats, or one without a button, takes no slot; the
// start runs before the rack screen is on screen.
TEST_F(RackScreen, RepeatedOrUnknownPriorityTakesNoSlot)
{
    ConnectionScript& script = seams.scriptDatabase();
    const Recordset list({"RACK_DESC", "RACK_ID"}, {});
    const Recordset priorities({"PRIORITY"}, {{"RUSH"}, {"NORMAL"}, {" rush "}, {"RETEST"}});
    for (const Recordset& rs : {list, priorities})
        script.steps.push_back({true, {}, rs});
    Form_Rack& rack = start();
    EXPECT_FALSE(rack.img_rush->isHidden());
    EXPECT_FALSE(rack.img_retest->isHidden());
    EXPECT_EQ(rack.layout().rush.left, rack.Priority_Left()[0]);
    EXPECT_EQ(rack.layout().retest.left, rack.Priority_Left()[1]);
}

TEST(PriorityChooser, PicksAndDescriptions)
{
    Form_Priority& dialog = Form_Priority::instance();
    EXPECT_EQ(dialog.strPriority_desc, "Default\r\nAll Samples");
    dialog.lbl_opt_Click(2);
    EXPECT_TRUE(dialog.bSelected);
    EXPECT_EQ(dialog.strPriority, "CRITICAL");
    EXPECT_EQ(dialog.strPriority_desc, "Critical\r\nSamples rated severe");
    dialog.lbl_opt_Click(0);
    EXPECT_EQ(dialog.strPriority, "");
    EXPECT_EQ(dialog.strPriority_desc, "Default\r\nAll Samples");
    dialog.lbl_exit_Click();
    EXPECT_FALSE(dialog.bSelected);
    EXPECT_EQ(Form_Priority::Describe_Priority("rush"), "Default\r\nAll Samples");
    EXPECT_EQ(Form_Priority::Describe_Priority("URGENT"), "Urgent\r\nOld samples");
    EXPECT_EQ(Form_Priority::Describe_Priority(" RETEST"), "Default\r\nAll Samples");
    // Where it stood is kept for the next load.
    dialog.move(40, 30);
    Form_Priority::unload();
    EXPECT_EQ(Form_Priority::intPriorityWin_Left, 40 * twips::perPixelX());
    EXPECT_EQ(Form_Priority::intPriorityWin_Top, 30 * twips::perPixelY());
    EXPECT_EQ(Form_Priority::instance().pos(), QPoint(40, 30));
    Form_Priority::unload();
}

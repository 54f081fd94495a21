// Saving a rack's results from the rack screen against the embedded
// laboratory database: every occupied position is sent in position order,
// the answers come back into the cells, and a position that could not be
// saved is named and keeps its ratings.
#include "rackScreenFixture.h"
#include "screening/forms/ratingPanel.h"
#include "screening/forms/testScreenControls.h"
#include "station/forms/formatLabel.h"
#include "station/forms/clickLabel.h"
#include "support/modal.h"
#include <gtest/gtest.h>

using namespace commonModule;

namespace {

// The save statements the database received, in order.
QStringList saves()
{
    QStringList out;
    for (const QString& s : labdb::statementLog())
        if (s.contains("tgrp_"))
            out << s;
    return out;
}

QString testStatus(const QString& file, int labId)
{
    const auto rows = labdb::query(file, "SELECT status FROM lab_tracking WHERE lab_id = ?1 AND test_group = 'VISUAL'",
                                   {labId});
    return rows.isEmpty() ? QString() : rows.first().value("status").toString();
}

}  // namespace

class RackSave : public RackScreenTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RackScreenTest::SetUp());
        // A table of cases runs SetUp again for each case.
        screen.alerts.clear();
        screen.statusHistory.clear();
        // One rack: samples at positions 1, 3 and 4, position 2 empty.
        labdb::addRack(file, {1, "RACK-A", "LAB1", false});
        for (int p : {1, 3, 4})
            labdb::addSample(file, {100 + p, QString("%1").arg(100 + p, 8, 10, QChar('0')), "LAB1", 1, p, "NORMAL",
                                    "HYD", "HYDRAULIC", {}, QDateTime(QDate(2024, 3, 1), QTime(8, 30)),
                                    {{"VISUAL", 1, "READY", false}}});
    }

    // Starts the rack screen on RACK-A and opens position 1.
    Form_Rack& startAndOpenFirst()
    {
        Form_Rack& rack = Form_Rack::instance();
        EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-A");
        qint16 first = 0;
        rack.lbl_sample_Click(first);
        EXPECT_EQ(Curr_Pos, 0);
        labdb::clearStatementLog();
        screen.statusHistory.clear();
        return rack;
    }

    static Screen& record(int item) { return *Curr_Rack().Pos(item).screen(); }

};

TEST_F(RackSave, SaveImageSavesEveryOccupiedPositionAndRedrawsIt)
{
    Form_Rack& rack = startAndOpenFirst();
    record(1).SetValues("VISUAL", true);
    labdb::query(file, "UPDATE sample SET priority = 'RUSH' WHERE lab_id = 103");

    rack.img_save_Click();

    const QStringList sent = saves();
    ASSERT_EQ(sent.size(), 3);  // the empty position sends nothing
    EXPECT_EQ(sent[0], "exec lab.dbo.tgrp_Visual_upd @labid = 101, @saveaction = 'UPDATE', @testgroup = 'VISUAL', "
                       "@empnum = 1234, @white_metal = 'NONE' , @babbitt = 'NONE' , @precipitate = 'NONE' , "
                       "@silt = 'NONE' , @debris = 'NONE' , @dirt = 'NONE' , @appearance = 'NORML' , "
                       "@odor = 'NORML' , @completed = 'Y', @runno = 1, @status_image = 0");
    EXPECT_TRUE(sent[1].startsWith("exec lab.dbo.tgrp_Visual_upd @labid = 103,"));
    EXPECT_TRUE(sent[2].startsWith("exec lab.dbo.tgrp_Visual_upd @labid = 104,"));
    EXPECT_TRUE(screen.statusHistory.contains("saving results"));
    EXPECT_TRUE(screen.alerts.isEmpty());
    EXPECT_TRUE(Results_Saved);

    // The finished sample is done in the database, in the rack and on
    // screen, and no longer current.
    EXPECT_EQ(testStatus(file, 101), "DONE");
    EXPECT_EQ(Curr_Rack().Pos(1).Status, "DONE");
    EXPECT_EQ(Curr_Pos, -1);
    EXPECT_EQ(rack.lbl_sample[0]->property("Tag"), "DONE");
    EXPECT_EQ(rack.img_sample_status_screen[0]->property("Tag"), "done");
    EXPECT_FALSE(record(1).Edited);
    // The priority the database answered is drawn.
    EXPECT_EQ(Curr_Rack().Pos(3).Priority, "RUSH");
    EXPECT_EQ(rack.shp_sample[2]->BorderColor, (RgbColor{250, 79, 176}));
    EXPECT_EQ(Curr_Rack().Pos(3).Status, "READY");
    // Two samples still wait: the save button stays on.
    EXPECT_FALSE(Form_Test::instance().AllSaved());
    EXPECT_EQ(Form_Rack::picture(rack.img_save), Form_Rack::picture(rack.img_save_on));
}

TEST_F(RackSave, YesToTheSaveQuestionSavesBeforeTheNextRack)
{
    Form_Rack& rack = startAndOpenFirst();
    record(1).SetValues("VISUAL", true);
    record(1).Odor = "BURNT";
    modal::answerWithClick("lbl_Yes");
    qint16 next = 1;
    rack.bttn_Nav_Click(next);

    EXPECT_EQ(statementKinds(), QStringList({"release", "save", "save", "save", "list", "load", "acquire"}));
    const QStringList sent = saves();
    ASSERT_EQ(sent.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(sent[i].contains(QString("@labid = %1,").arg(QList<int>{101, 103, 104}[i]))) << i;
    const auto stored = labdb::query(file, "SELECT odor FROM screen_result WHERE lab_id = 101");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value("odor").toString(), "BURNT");
    EXPECT_EQ(testStatus(file, 101), "DONE");
    EXPECT_TRUE(screen.alerts.isEmpty());
}

// A position that could not be saved: the others are saved all the same,
// one alert names it, its ratings stay in memory and the save question will
// be asked again before the rack is left.
struct FailCase {
    const char* name;
    int labId;            // the position that fails
    bool notAWholeNumber; // its lab id is spoilt instead of the statement failing
    bool errorListed = false;  // the save runs and an error is listed after it
};

TEST_F(RackSave, PositionNotSavedIsNamedAndKeepsItsRatings)
{
    const FailCase cases[] = {
        {"statement fails", 103, false},
        {"lab id not a whole number", 104, true},
        {"error listed after the save", 103, false, true},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Form_Rack& rack = startAndOpenFirst();
        const int item = c.labId - 100;
        for (int k : {1, 3, 4})
            record(k).SetValues("VISUAL", true);
        if (c.notAWholeNumber) {
            Curr_Rack().Pos(item).Lab_Id = "104 OR 1=1";
            record(item).Lab_Id = "104 OR 1=1";
        } else if (c.errorListed) {
            labdb::Faults::listAfterNext(QString("@labid = %1,").arg(c.labId),
                                         {{50000, "42000", "Screening result refused"}});
        } else {
            labdb::Faults::failNext(QString("@labid = %1,").arg(c.labId));
        }

        rack.img_save_Click();

        const QString labNumber = QString("%1").arg(c.labId, 8, 10, QChar('0'));
        // A listed error is told in the same one alert, before the names.
        ASSERT_EQ(screen.alerts.size(), 1);
        if (c.errorListed) {
            EXPECT_TRUE(screen.alerts.first().startsWith("Error[50000]\r\n\r\nScreening result refused"));
        }
        const QString named = screen.alerts.last();
        EXPECT_TRUE(named.contains(labNumber)) << named.toStdString();
        for (const char* other : {"00000101", "00000103", "00000104"}) {
            if (labNumber != other) {
                EXPECT_FALSE(named.contains(other)) << other;
            }
        }
        EXPECT_EQ(Form_Test::instance().Failed_Lab_Numbers, QStringList{labNumber});
        EXPECT_FALSE(Results_Saved);

        // The failed one keeps its ratings, unsaved; the others are saved.
        Screen& failed = record(item);
        EXPECT_EQ(failed.Appearance, "NORML");
        EXPECT_TRUE(failed.Edited);
        EXPECT_TRUE(failed.isChanged());
        EXPECT_EQ(failed.Status, "READY");
        EXPECT_EQ(Curr_Rack().Pos(item).Status, "READY");
        // Unless the database ran the save and complained afterwards, it
        // still holds the sample as outstanding.
        if (!c.errorListed) {
            EXPECT_EQ(testStatus(file, c.labId), "READY");
        }
        for (int k : {1, 3, 4}) {
            if (k == item)
                continue;
            EXPECT_EQ(Curr_Rack().Pos(k).Status, "DONE") << k;
            EXPECT_FALSE(record(k).Edited) << k;
        }
        EXPECT_EQ(saves().size(), c.notAWholeNumber ? 2 : 3);
        for (const QString& s : labdb::statementLog())
            EXPECT_FALSE(s.contains("OR 1=1"));
        EXPECT_EQ(Form_Rack::picture(rack.img_save), Form_Rack::picture(rack.img_save_on));
    }
}

// The database cannot be reached, or does not answer the first save: the
// rest are not tried, and one alert says why and names the one rated sample,
// not the samples that were only loaded.
TEST_F(RackSave, SaveThatStopsSaysWhyAndNamesOnlyTheRatedSample)
{
    const struct {
        const char* name;
        bool unreachable;
        int statementsSent;
        const char* alert;
    } cases[] = {
        {"unreachable", true, 0,
         "The laboratory database cannot be reached, so the save was stopped.\r\n\r\nLogin failed.\r\n\r\n"
         "The results of these samples were not saved: 00000101"},
        {"no answer", false, dbModule::Max_Retries,
         "The laboratory database did not answer, so the save was stopped.\r\n\r\n"
         "The results of these samples were not saved: 00000101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Form_Rack& rack = startAndOpenFirst();
        record(1).SetValues("VISUAL", true);
        if (c.unreachable)
            labdb::Faults::failNextOpen(1);
        else
            labdb::Faults::timeoutNext("tgrp_Visual_upd", dbModule::Max_Retries);

        rack.img_save_Click();

        EXPECT_EQ(saves().size(), c.statementsSent);
        EXPECT_EQ(Form_Test::instance().Failed_Lab_Numbers, QStringList({"00000101"}));
        EXPECT_EQ(screen.alerts, QStringList{c.alert});
        EXPECT_FALSE(Results_Saved);
        EXPECT_TRUE(record(1).Edited);
        EXPECT_EQ(record(1).Appearance, "NORML");
        EXPECT_EQ(Curr_Pos, 0);
        EXPECT_EQ(Form_Rack::picture(rack.img_save), Form_Rack::picture(rack.img_save_on));
    }
}

// A save that fails or stops leaves a sample's ratings held here, and its
// cell keeps what the rating drew on it: the frame of a rated sample and
// the status icon the technician set.  Drawn from its stored status alone it
// would look like a sample nobody has rated.  A sample that one row was
// rated of keeps its own frame; a sample the same save stored is drawn from
// its new status; no frame takes the panel's navy.
TEST_F(RackSave, CellsWhoseRatingsWereNotSavedKeepWhatTheRatingDrew)
{
    const struct {
        const char* name;
        void (*fault)();
        bool firstSaved;
    } cases[] = {
        {"unreachable", [] { labdb::Faults::failNextOpen(1); }, false},
        {"no answer", [] { labdb::Faults::timeoutNext("@labid = 101,", dbModule::Max_Retries); }, false},
        {"refused", [] { labdb::Faults::failNext("@labid = 101,"); }, false},
        {"the next sample refused", [] { labdb::Faults::failNext("@labid = 103,"); }, true},
    };
    const RgbColor ratedFrame{187, 187, 187}, readyFrame{65, 203, 81};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Form_Rack& rack = startAndOpenFirst();
        Form_Test& test = Form_Test::instance();
        test.img_setNormal_Click(0);
        ASSERT_EQ(Form_Rack::tag(rack.img_sample_status_screen[0]), "done");
        qint16 third = 2;
        rack.lbl_sample_Click(third);
        test.img_opt_Click(7);
        test.lbl_rating_desc_Click(2);
        ASSERT_TRUE(record(3).Edited);
        c.fault();

        rack.img_save_Click();

        ASSERT_EQ(screen.alerts.size(), 1);
        EXPECT_EQ(record(1).Edited, !c.firstSaved);
        EXPECT_EQ(rack.shp_sample[0]->BorderColor, ratedFrame);
        EXPECT_EQ(Form_Rack::tag(rack.img_sample_status_screen[0]), "done");
        EXPECT_EQ(Form_Rack::picture(rack.img_sample_status_screen[0]), Form_Test::statusPicture("screen", 0));
        EXPECT_EQ(rack.lbl_sample[0]->palette().color(QPalette::WindowText),
                  c.firstSaved ? QColor(187, 187, 187) : toQColor(Color_White));
        for (int cell : {2, 3}) {
            EXPECT_EQ(rack.shp_sample[cell]->BorderColor, readyFrame) << cell;
            EXPECT_EQ(Form_Rack::tag(rack.img_sample_status_screen[cell]), "ready") << cell;
        }
        for (int cell = 0; cell < 20; ++cell)
            EXPECT_NE(rack.shp_sample[cell]->BorderColor, Color_Navy) << cell;
    }
}

// Ratings that are still unsaved are never left behind silently: a rating
// changed after a save asks the save question before the rack is left, and a
// save that left a sample unsaved after its neighbour finished can be
// repeated from the save image although no position is current.
TEST_F(RackSave, RatingChangedAfterASaveAsksTheSaveQuestionBeforeLeaving)
{
    Form_Rack& rack = startAndOpenFirst();
    record(1).SetValues("VISUAL", true);
    rack.img_save_Click();
    ASSERT_TRUE(Results_Saved);
    // A choice on the rating panel, as it stores one.
    record(3).Field_Value_Set("APPEARANCE", 1);
    record(3).Edited = true;

    bool asked = false;
    modal::whenShown([&](QWidget* dialog) {
        asked = dialog->objectName() == "Form_AlertYesNo";
        modal::click(dialog, "lbl_Exit");  // the box's cancel area
    });
    qint16 next = 1;
    rack.bttn_Nav_Click(next);

    EXPECT_TRUE(asked);
    EXPECT_EQ(Curr_Rack().Rack_Desc, "RACK-A");
    EXPECT_TRUE(record(3).Edited);
}

TEST_F(RackSave, SaveImageSavesWhatAnEarlierSaveLeftWithNoPositionCurrent)
{
    Form_Rack& rack = startAndOpenFirst();
    for (int k : {1, 3, 4})
        record(k).SetValues("VISUAL", true);
    labdb::Faults::failNext("@labid = 103,");
    rack.img_save_Click();
    ASSERT_EQ(Curr_Pos, -1);  // position 1 finished and is no longer current
    ASSERT_TRUE(record(3).Edited);
    screen.alerts.clear();
    labdb::clearStatementLog();

    rack.img_save_Click();

    EXPECT_TRUE(saves().join("\n").contains("@labid = 103,")) << saves().join("\n").toStdString();
    EXPECT_FALSE(record(3).Edited);
    EXPECT_EQ(testStatus(file, 103), "DONE");
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
}

namespace {

struct AfterSaveCase {
    const char* name;
    bool ratedInFull;     // the open sample's visual group complete
    qint16 currentAfter;  // Curr_Pos after the save
};

void PrintTo(const AfterSaveCase& c, std::ostream* os) { *os << c.name; }

const AfterSaveCase AfterSave[] = {
    {"finished_sample_is_no_longer_current", true, -1},
    {"unfinished_sample_stays_current", false, 0},
};

class SaveOfTheOpenSample : public RackSave, public ::testing::WithParamInterface<AfterSaveCase> {};

}  // namespace

// After a save the panel is idle whatever became of the open sample: a
// finished one stops being current, one still outstanding stays current.
// Every cell is drawn again as the rack's load drew it: a sample done
// before the rack was taken keeps its light grey frame and lab number,
// although a position may still be open.
TEST_P(SaveOfTheOpenSample, EndsItOnlyWhenDoneAndRedrawsDoneCellsReadable)
{
    const AfterSaveCase& c = GetParam();
    labdb::addSample(file, {105, "00000105", "LAB1", 1, 5, "NORMAL", "HYD", "HYDRAULIC", {},
                            QDateTime(QDate(2024, 3, 1), QTime(8, 30)), {{"VISUAL", 1, "DONE", false}}});
    Form_Rack& rack = startAndOpenFirst();
    ASSERT_EQ(rack.lbl_sample[4]->palette().color(QPalette::WindowText), QColor(187, 187, 187));
    Form_Test& test = Form_Test::instance();
    if (c.ratedInFull)
        test.img_setNormal_Click(0);
    else {
        test.img_opt_Click(7);
        test.lbl_rating_desc_Click(2);
    }
    ASSERT_FALSE(test.rating().lbl_Scrn_Value[7]->text().isEmpty());

    rack.img_save_Click();

    ASSERT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
    EXPECT_EQ(Curr_Pos, c.currentAfter);
    EXPECT_EQ(Curr_Rack().Pos(1).Status, c.ratedInFull ? "DONE" : "READY");
    EXPECT_FALSE(record(1).Edited);
    for (int row = 0; row < RatingPanel::Rows; ++row) {
        EXPECT_TRUE(test.rating().lbl_Scrn_Value[row]->text().isEmpty()) << "row " << row;
        EXPECT_EQ(testScreenControls::picture(test.rating().img_opt[row]), RatingPanel::rowPicture(row, "off"))
            << "row " << row;
    }
    const QColor grey(187, 187, 187);
    EXPECT_EQ(rack.lbl_sample[4]->palette().color(QPalette::WindowText), grey);
    EXPECT_EQ(rack.lbl_Info[4]->palette().color(QPalette::WindowText), grey);
    EXPECT_EQ(rack.shp_sample[4]->BorderColor, (RgbColor{187, 187, 187}));
    if (c.ratedInFull) {
        EXPECT_EQ(rack.lbl_sample[0]->palette().color(QPalette::WindowText), grey);
    }
    // Ready cells keep their white lab numbers.
    EXPECT_EQ(rack.lbl_sample[2]->palette().color(QPalette::WindowText), toQColor(Color_White));
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveOfTheOpenSample, ::testing::ValuesIn(AfterSave),
                         [](const auto& info) { return std::string(info.param.name); });

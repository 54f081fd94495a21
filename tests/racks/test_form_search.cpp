// The rack chooser against the embedded laboratory database: its automatic
// choice (after a short pause, and once after the program's own second), the
// list, the digit keys and the lab-number search.
#include "racks/forms/form_Search.h"
#include "station/forms/twips.h"
#include "support/benchFixture.h"
#include "support/formSeams.h"
#include "support/modal.h"
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// What the technician could see while the chooser decided.
struct Glimpse {
    bool taken = false;
    bool showingFace = false;
    // A default QSize is invalid, so when expectChoseItself compares this with QSize(0, 0) it
    // shows the size was read and was zero, not merely left unset.
    QSize size;
};

// Each test runs against the embedded database through LabBenchTestOn, and `seams` sets the
// chooser's automatic pause. open() runs the chooser modally and records how long it stayed open
// and what it looked like partway through.
class FormSearchTest : public LabBenchTestOn<FormSeams> {
protected:
    void SetUp() override
    {
        // If the base setup fails fatally, this stops here, before the pause is set on seams that
        // were never prepared.
        ASSERT_NO_FATAL_FAILURE(LabBenchTestOn::SetUp());
        // The default pause is 60 ms, which keeps the tests quick. Tests that need the program's
        // own one-second pause call waitBeforeChoosing again after SetUp.
        waitBeforeChoosing(std::chrono::milliseconds(60));
    }

    // The automatic choice comes `wait` after the list (long enough for a
    // look at the chooser while it decides).
    void waitBeforeChoosing(std::chrono::milliseconds wait)
    {
        // The pause is kept here as well as given to the seams, because open() times the glimpse
        // from it and expectChoseItself derives the minimum elapsed time from it.
        pause = wait;
        seams.automaticChoicePause(wait);
    }

    // Racks R1 .. Rn, listed in this order (the oldest sample first), each
    // with one sample waiting for the visual test.
    void addRacks(int count, const QStringList& priorities = {})
    {
        // The receipt times rise by a day per rack, so R1 holds the oldest sample and the list
        // order R1, R2, ... follows the receipt order.
        const QDateTime first(QDate(2026, 1, 1), QTime(8, 0));
        for (int i = 1; i <= count; ++i) {
            // Rack ids run from 101 upward and names from R1. All racks use lab code LAB1, the
            // same code the list query sends.
            const qint64 id = labdb::addRack(file, {100 + i, QString("R%1").arg(i), "LAB1", false});
            labdb::SampleRow s;
            s.labId = 5000 + i;
            // Lab numbers are zero-padded to eight digits: i = 1 gives 00012345 and i = 3 gives
            // 00012347. The Go tests type these numbers.
            s.labNumber = QString("%1").arg(12344 + i, 8, 10, QLatin1Char('0'));
            s.rackId = id;
            s.position = 1;
            // Racks past the end of `priorities` fall back to NORMAL. For example, addRacks(5)
            // with no list gives five NORMAL samples.
            s.priority = priorities.value(i - 1, "NORMAL");
            s.componentCode = "HYD";
            s.componentCategory = "HYDRAULIC";
            s.received = first.addDays(i);
            // A single default TestRow leaves each sample with one outstanding test, so the rack
            // counts as outstanding.
            s.tests = {labdb::TestRow{}};
            labdb::addSample(file, s);
        }
    }

    // Opens the chooser for `action` and returns when it hid itself.
    Form_Search& open(const QString& action)
    {
        // The chooser is one shared instance that survives between calls unless it is unloaded.
        // The action and search name are therefore set fresh on every open.
        Form_Search& search = Form_Search::instance();
        search.strAction = action;
        // A rack name left over from an earlier exec would pick that rack directly, as
        // NamedRackIsChosenOnFind shows, so it is cleared here.
        search.sSearchRackName.clear();
        // A look while it decides; the timer goes with the test.
        glimpseTimer.setSingleShot(true);
        // Disconnecting first gives the timer exactly one handler per open. Otherwise a loop that
        // calls open repeatedly would add one more lambda each time.
        glimpseTimer.disconnect();
        QObject::connect(&glimpseTimer, &QTimer::timeout, [this] {
            // If the chooser has already been unloaded, calling instance() here would build a
            // fresh one and the glimpse would describe the wrong object.
            if (!Form_Search::isLoaded())
                return;
            glimpse.taken = true;
            glimpse.showingFace = Form_Search::instance().isShowingFace();
            glimpse.size = Form_Search::instance().size();
        });
        // The glimpse fires at a third of the pause (20 ms for the default 60 ms), well before the
        // automatic choice, so it sees the chooser while it is still deciding.
        glimpseTimer.start(pause / 3);
        clock.start();
        // exec blocks until the chooser hides itself. Its event loop also runs the glimpse timer,
        // and `elapsed` covers the whole modal run.
        search.exec();
        elapsed = clock.elapsed();
        // Stopping the timer matters when exec returned before the glimpse fired, so that it
        // cannot fire during a later step of the same test.
        glimpseTimer.stop();
        return search;
    }

    // An automatic choice must keep the face hidden at zero size during the pause and must wait at
    // least 95% of the pause; the 5% margin absorbs timer coarseness. With a 1000 ms pause, at
    // least 950 ms must pass. The chooser must also leave its own timer stopped.
    void expectChoseItself(Form_Search& search)
    {
        EXPECT_TRUE(glimpse.taken);
        EXPECT_FALSE(glimpse.showingFace);
        EXPECT_EQ(glimpse.size, QSize(0, 0));
        EXPECT_GE(elapsed, pause.count() * 95 / 100);
        EXPECT_FALSE(search.timer().isActive());
    }

    std::chrono::milliseconds pause{};
    Glimpse glimpse;
    QElapsedTimer clock;
    QTimer glimpseTimer;
    qint64 elapsed = 0;
};

// NEXT with no loaded rack takes the first listed row. Only one statement runs, the list query,
// with a null priority because no filter is set.
TEST_F(FormSearchTest, FirstNextTakesTheFirstListedRackWithoutShowing)
{
    addRacks(5);
    // The program's own pause: a second.
    waitBeforeChoosing(Form_Search::Automatic_Choice_Pause);
    Form_Search& search = open("NEXT");
    expectChoseItself(search);
    // This bound ties the test to the stated one-second pause: it is 95% of 1000 ms, checked on
    // its own, whatever value the constant holds.
    EXPECT_GE(elapsed, 950);
    EXPECT_EQ(search.strRackDesc, "R1");
    EXPECT_EQ(search.intRackIndex, 0);
    EXPECT_EQ(search.ItemCurrent, 0);
    EXPECT_EQ(search.Items, 5);
    // No lab number was searched, so no sample counts as found.
    EXPECT_FALSE(search.bSampleFound);
    EXPECT_TRUE(commonModule::Racks_Found);
    EXPECT_EQ(labdb::statementLog(),
              QStringList({"labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'VISUAL' , "
                           "@priority = null, @spat = null, @visual = -1 , @test = 'N'"}));
}

TEST_F(FormSearchTest, AutomaticChoiceFollowsTheLoadedRack)
{
    // Each case gives the action, the loaded rack's description, whether its results were saved,
    // and the rack and index expected.
    struct Case {
        const char* action;
        const char* loaded;
        bool saved;
        const char* chosen;
        int index;
    };
    // NEXT from R3 takes R4 at index 3, and NEXT from R5, the last, wraps to R1. PREV from R1
    // stays on R1 rather than wrapping, and PREV from R3 takes R2. Once results are saved, both
    // actions go to R1. A loaded rack that is not listed, such as R9, also gives R1.
    const Case cases[] = {
        {"NEXT", "R3", false, "R4", 3},  {"NEXT", "R5", false, "R1", 0},
        {"PREV", "R1", false, "R1", 0},  {"PREV", "R3", false, "R2", 1},
        {"NEXT", "R3", true, "R1", 0},   {"PREV", "R3", true, "R1", 0},
        {"NEXT", "R9", false, "R1", 0},
    };
    addRacks(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " from " + c.loaded + (c.saved ? " saved" : ""));
        Curr_Rack().Rack_Desc = c.loaded;
        commonModule::Results_Saved = c.saved;
        // The glimpse is reset so that each case's `taken` flag comes only from its own open.
        glimpse = {};
        Form_Search& search = open(c.action);
        expectChoseItself(search);
        EXPECT_EQ(search.strRackDesc, c.chosen);
        EXPECT_EQ(search.intRackIndex, c.index);
        EXPECT_EQ(search.ItemCurrent, c.index);
        // Unloading between cases makes every case start from a fresh chooser.
        Form_Search::unload();
    }
}

TEST_F(FormSearchTest, FindWithOneRackTakesItByItself)
{
    addRacks(1);
    // An empty action is expected to become FIND. With a single listed rack, FIND takes that rack
    // without showing the face.
    Form_Search& search = open("");
    expectChoseItself(search);
    EXPECT_EQ(search.strAction, "FIND");
    EXPECT_EQ(search.strRackDesc, "R1");
    EXPECT_EQ(search.intRackIndex, 0);
}

TEST_F(FormSearchTest, FindWithThreeRacksShowsThemAndExitChoosesNothing)
{
    addRacks(3);
    QStringList listed;
    // Starting at -2 keeps "never read" apart from the -1 that the chooser reports when no row is
    // selected.
    int selected = -2;
    bool face = false;
    QSize size;
    modal::whenShown([&](QWidget* dialog) {
        auto* chooser = static_cast<Form_Search*>(dialog);
        face = chooser->isShowingFace();
        size = chooser->size();
        listed = chooser->listedRacks();
        selected = chooser->selectedIndex();
        // The callback runs while exec is modal. Clicking lbl_exit closes the chooser without a
        // choice, which lets open() return.
        modal::click(dialog, "lbl_exit");
    });
    Form_Search& search = open("FIND");
    EXPECT_TRUE(face);
    // The shown face has the design size, given in twips and converted to pixels separately on
    // each axis.
    EXPECT_EQ(size, QSize(twips::toPixelsX(Form_Search::Design_Width),
                          twips::toPixelsY(Form_Search::Design_Height)));
    EXPECT_EQ(listed, QStringList({"R1", "R2", "R3"}));
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(search.strRackDesc, "");
    EXPECT_EQ(search.intRackIndex, -1);
    EXPECT_EQ(search.Items, 3);
}

TEST_F(FormSearchTest, NextWithNoRackListedClosesWithoutAChoice)
{
    // R1 is loaded, but no racks were added, so the list is empty. The query itself succeeded,
    // which is why Racks_Found stays true; compare the failed-query test below.
    Curr_Rack().Rack_Desc = "R1";
    Form_Search& search = open("NEXT");
    expectChoseItself(search);
    EXPECT_EQ(search.strRackDesc, "");
    EXPECT_EQ(search.intRackIndex, -1);
    EXPECT_EQ(search.Items, 0);
    EXPECT_TRUE(commonModule::Racks_Found);
}

TEST_F(FormSearchTest, FailedListQueryShowsTheChooserWhateverTheAction)
{
    addRacks(2);
    // Only the next statement whose text contains outstanding_racks fails, which is the list query
    // that open runs.
    labdb::Faults::failNext("outstanding_racks");
    // The full one-second pause is used so that the elapsed check below can show that the chooser
    // did not wait for an automatic choice.
    waitBeforeChoosing(Form_Search::Automatic_Choice_Pause);
    bool face = false;
    QStringList listed;
    modal::whenShown([&](QWidget* dialog) {
        face = static_cast<Form_Search*>(dialog)->isShowingFace();
        listed = static_cast<Form_Search*>(dialog)->listedRacks();
        modal::click(dialog, "lbl_exit");
    });
    Form_Search& search = open("NEXT");
    EXPECT_TRUE(face);
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_FALSE(commonModule::Racks_Found);
    EXPECT_EQ(search.strRackDesc, "");
    // The face appeared at once and the exit was clicked, so the run ended well short of the 950
    // ms that an automatic choice would have taken.
    EXPECT_LT(elapsed, 950);
}

TEST_F(FormSearchTest, NineDigitsTypeEightAndClearEmptiesTheBox)
{
    addRacks(3);
    QString afterNine, afterClear;
    modal::whenShown([&](QWidget* dialog) {
        auto* chooser = static_cast<Form_Search*>(dialog);
        // Nine keys are pressed, but the box is expected to hold only the first eight digits:
        // 12345678.
        for (const char* key : {"lbl_no_1", "lbl_no_2", "lbl_no_3", "lbl_no_4", "lbl_no_5", "lbl_no_6",
                                "lbl_no_7", "lbl_no_8", "lbl_no_9"})
            modal::click(dialog, key);
        afterNine = chooser->typedNumber();
        // Clear empties the box, so the single 0 typed afterwards is all that remains.
        modal::click(dialog, "lbl_Clear");
        modal::click(dialog, "lbl_no_0");
        afterClear = chooser->typedNumber();
        modal::click(dialog, "lbl_exit");
    });
    open("FIND");
    EXPECT_EQ(afterNine, "12345678");
    EXPECT_EQ(afterClear, "0");
}

TEST_F(FormSearchTest, GoPadsTheLabNumberAndTakesTheRackThatHoldsIt)
{
    addRacks(3);  // lab numbers 00012345 (R1), 00012346 (R2), 00012347 (R3)
    // R3 is loaded, so the rack that holds the typed number, R1, is a different rack and can be
    // taken.
    Curr_Rack().Rack_Desc = "R3";
    labdb::clearStatementLog();
    QString shown;
    modal::whenShown([&](QWidget* dialog) {
        for (const char* key : {"lbl_no_1", "lbl_no_2", "lbl_no_3", "lbl_no_4", "lbl_no_5"})
            modal::click(dialog, key);
        // The five typed digits 12345 are padded to eight, 00012345, before the search. The padded
        // form is what the box then shows.
        modal::click(dialog, "lbl_Go");
        shown = Form_Search::instance().typedNumber();
    });
    Form_Search& search = open("FIND");
    EXPECT_EQ(shown, "00012345");
    EXPECT_EQ(search.strRackDesc, "R1");
    EXPECT_TRUE(search.bSampleFound);
    EXPECT_EQ(search.strWo, "00012345");
    // The search is the second statement; the first is the list query run when the chooser opened.
    EXPECT_EQ(labdb::statementLog().value(1),
              "exec labrack.dbo.Get_RackSample  @lab_number = '00012345', @lab_code = 'LAB1', @lab_id = null, "
              "@test_group = 'VISUAL', @weight_required = 0, @showWeighed = 0, @status = 'READY', @test = 'n' ");
}

TEST_F(FormSearchTest, GoWithAnEmptyBoxOrANumberOnTheLoadedRackStaysOpen)
{
    addRacks(3);
    Curr_Rack().Rack_Desc = "R2";
    QStringList shown;
    // -1 marks "never read", separate from any real log size.
    qsizetype statementsAfterEmptyGo = -1;
    modal::whenShown([&](QWidget* dialog) {
        auto* chooser = static_cast<Form_Search*>(dialog);
        modal::click(dialog, "lbl_Go");
        // A Go with an empty box must send nothing, so the log still holds only the list query.
        statementsAfterEmptyGo = labdb::statementLog().size();
        for (const char* key : {"lbl_no_1", "lbl_no_2", "lbl_no_3", "lbl_no_4", "lbl_no_6"})
            modal::click(dialog, key);
        modal::click(dialog, "lbl_Go");  // 00012346 stands on R2, the loaded rack
        // The typed number and the chooser's visibility are recorded as strings. "1" means the
        // chooser stayed open, even though 00012346 was found, because it is on the loaded rack.
        shown << chooser->typedNumber() << QString::number(chooser->isVisible());
        modal::click(dialog, "lbl_Clear");
        for (const char* key : {"lbl_no_9", "lbl_no_9"})
            modal::click(dialog, key);
        // A number that no rack holds also leaves the chooser open, with the padded number shown
        // in the box.
        modal::click(dialog, "lbl_Go");  // no rack holds 00000099
        shown << chooser->typedNumber() << QString::number(chooser->isVisible());
        modal::click(dialog, "lbl_exit");
    });
    Form_Search& search = open("FIND");
    EXPECT_EQ(statementsAfterEmptyGo, 1);  // only the list
    EXPECT_EQ(shown, QStringList({"00012346", "1", "00000099", "1"}));
    EXPECT_EQ(search.strRackDesc, "");
    EXPECT_FALSE(search.bSampleFound);
    EXPECT_EQ(search.strWo, "");
}

// Each Refresh reruns the list query, but the item count is expected to stay at three rather than
// accumulate.
TEST_F(FormSearchTest, RefreshTwiceThenRetrieveCountsTheListOnce)
{
    addRacks(3);
    modal::whenShown([&](QWidget* dialog) {
        auto* chooser = static_cast<Form_Search*>(dialog);
        modal::click(dialog, "lbl_Refresh");
        modal::click(dialog, "lbl_Refresh");
        auto* list = chooser->findChild<QListWidget*>("lst_os");
        // Row 1 is R2, the second listed rack.
        list->setCurrentRow(1);
        modal::click(dialog, "lbl_getRack");
    });
    Form_Search& search = open("FIND");
    EXPECT_EQ(search.Items, 3);
    EXPECT_EQ(search.strRackDesc, "R2");
    EXPECT_EQ(search.intRackIndex, 1);
    EXPECT_EQ(search.ItemCurrent, 1);
    // Three statements are expected: the list when the chooser opened and one per Refresh.
    // Retrieving the rack adds none.
    EXPECT_EQ(labdb::statementLog().size(), 3);
}

TEST_F(FormSearchTest, DoubleClickOnARowTakesIt)
{
    addRacks(3);
    modal::whenShown([&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("lst_os");
        QListWidgetItem* row = list->item(2);
        const QPoint centre = list->visualItemRect(row).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        // A click first selects the row, and the double-click on the same point then takes it. Row
        // 2 is R3.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    });
    Form_Search& search = open("FIND");
    EXPECT_EQ(search.strRackDesc, "R3");
    EXPECT_EQ(search.intRackIndex, 2);
}

TEST_F(FormSearchTest, RetrieveWithNothingSelectedChoosesNothing)
{
    addRacks(2);
    // lbl_getRack is clicked as soon as the chooser shows, before any row is selected.
    modal::answerWithClick("lbl_getRack");
    Form_Search& search = open("FIND");
    EXPECT_EQ(search.strRackDesc, "");
    EXPECT_EQ(search.intRackIndex, -1);
}

TEST_F(FormSearchTest, PriorityFilterListsOnlyThatPriority)
{
    // Only R2 and R4 carry RUSH samples, so those are the racks the filtered list should show.
    addRacks(4, {"NORMAL", "RUSH", "URGENT", "RUSH"});
    commonModule::Priority_Filter = "RUSH";
    QStringList listed;
    modal::whenShown([&](QWidget* dialog) {
        listed = static_cast<Form_Search*>(dialog)->listedRacks();
        modal::click(dialog, "lbl_exit");
    });
    open("FIND");
    EXPECT_EQ(listed, QStringList({"R2", "R4"}));
    // The filter reaches the list query as a quoted priority in place of null.
    EXPECT_TRUE(labdb::statementLog().value(0).contains("@priority = 'RUSH', "));
}

TEST_F(FormSearchTest, EscapeDoesNotCloseTheChooser)
{
    addRacks(3);
    bool openAfterEscape = false;
    modal::whenShown([&](QWidget* dialog) {
        // The chooser must still be visible after Escape; only lbl_exit closes it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        openAfterEscape = dialog->isVisible();
        modal::click(dialog, "lbl_exit");
    });
    open("FIND");
    EXPECT_TRUE(openAfterEscape);
}

// This test calls exec directly instead of open, so no glimpse or timing is involved. A preset
// rack name picks that rack, here R2 at index 1.
TEST_F(FormSearchTest, NamedRackIsChosenOnFind)
{
    addRacks(3);
    Form_Search& search = Form_Search::instance();
    search.strAction = "FIND";
    search.sSearchRackName = "R2";
    search.exec();
    EXPECT_EQ(search.strRackDesc, "R2");
    EXPECT_EQ(search.intRackIndex, 1);
}

TEST_F(FormSearchTest, UnloadGivesAFreshChooser)
{
    addRacks(1);
    Form_Search& first = open("NEXT");
    first.bSampleFound = true;
    // Unloading drops the instance, so the next instance() is expected to start with default
    // fields instead of the flag set just before.
    Form_Search::unload();
    EXPECT_FALSE(Form_Search::isLoaded());
    Form_Search& second = Form_Search::instance();
    EXPECT_FALSE(second.bSampleFound);
    EXPECT_EQ(second.strRackDesc, "");
}

}  // namespace

namespace {

// This test runs without the database fixture; the chooser is built only to inspect its face and
// click areas.
TEST(FormSearchFace, FaceIsDrawnAtItsDesignSizeWithTheKeysUnderTheirAreas)
{
    ASSERT_TRUE(QFile::exists(":/images/racks/search.svg"));
    Form_Search& search = Form_Search::instance();
    auto* face = search.findChild<QLabel*>("Image1");
    ASSERT_NE(face, nullptr);
    const QImage picture = face->pixmap().toImage();
    // The face picture is checked at its own pixel size of 630 by 375.
    EXPECT_EQ(picture.size(), QSize(630, 375));
    // Every click area lies on the painted face, not on a transparent hole.
    for (const char* name : {"lbl_no_0", "lbl_no_5", "lbl_Go", "lbl_Clear", "lbl_Refresh", "lbl_getRack",
                             "lbl_exit"}) {
        auto* area = search.findChild<QWidget*>(name);
        ASSERT_NE(area, nullptr) << name;
        // The centre of each area, taken from its geometry, is looked up in the face picture. An
        // alpha above zero means the area sits over painted pixels.
        EXPECT_GT(qAlpha(picture.pixel(area->geometry().center())), 0) << name;
    }
    // Unloading leaves no chooser behind for later tests.
    Form_Search::unload();
}

}  // namespace

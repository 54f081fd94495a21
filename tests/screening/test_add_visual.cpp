// "ADD VISUAL TEST" at the water station: the statement exactly as the
// database receives it, and the one message box the technician sees.
#include "testScreenFixture.h"
#include "support/modal.h"
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

// The exact statement expected: lab id 103 without blanks, the group written 'Visual', and a fixed
// comment.
const QString Inserted =
    "exec lab.dbo.labtrack_insertTest @labId = 103, @testgrp = 'Visual', "
    "@Comments = 'Inserted by Spat station.  Metal/Debris present in sample.'";

class AddVisualTest : public TestScreenTest {
protected:
    // Clicks the button and returns the text of the box it shows, answered
    // with OK.
    QString clickAndRead(Form_Test& test)
    {
        // Filled by the handler when the box appears; stays empty if no message box is shown.
        QString text;
        modal::whenShown([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            // Dialogs other than message boxes are ignored.
            if (!box)
                return;
            text = box->text();
            EXPECT_EQ(box->windowTitle(), "Velmoraft Screening Application");
            // OK must be the only button; clicking it lets the modal call return.
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            box->button(QMessageBox::Ok)->click();
        });
        test.cmd_AddVisual_Click();
        return text;
    }

    QStringList insertions() const
    {
        QStringList out;
        // Keeps only the insertTest calls, so other logged statements do not count.
        for (const QString& s : labdb::statementLog())
            if (s.contains("insertTest"))
                out << s;
        return out;
    }

    int visualTests(int labId) const
    {
        // The lab id is bound as parameter ?1; the result is the number of VISUAL rows.
        return labdb::query(file, "SELECT run_no FROM lab_tracking WHERE lab_id = ?1 AND test_group = 'VISUAL'",
                            {labId})
            .size();
    }
};

TEST_F(AddVisualTest, InsertsForTheCurrentSampleOrTellsItCouldNot)
{
    enum class Setup { PaddedLabId, NoCurrentPosition, LabIdNotAWholeNumber, VisualTestAlreadyOutstanding };
    const struct {
        const char* name;
        Setup setup;
        bool sent;
        const char* message;
        int visualTestsAfter;
    } cases[] = {
        {"lab id padded with blanks", Setup::PaddedLabId, true, "Test inserted", 1},
        {"no current position", Setup::NoCurrentPosition, false, "Error occured while inserting test", 0},
        {"lab id not a whole number", Setup::LabIdNotAWholeNumber, false, "Error occured while inserting test", 0},
        {"database refuses a second visual test", Setup::VisualTestAlreadyOutstanding, true,
         "Error occured while inserting test", 1},
    };
    // Each case tears down and sets up the fixture again, so every case starts from a fresh
    // database.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addSample(3, "SPAT");
        // An outstanding VISUAL row makes the database refuse the insert, although the statement
        // is still sent.
        if (c.setup == Setup::VisualTestAlreadyOutstanding)
            labdb::query(file, "INSERT INTO lab_tracking (lab_id, test_group, run_no, status, do_picture) "
                               "VALUES (103, 'VISUAL', 1, 'READY', 1)");
        Form_Test& test = start("SPAT");
        // Index 2 is 0-based, so it opens position 3, where the sample was added.
        open(2);
        ASSERT_EQ(commonModule::Curr_Pos, 2);
        if (c.setup == Setup::PaddedLabId)
            Curr_Rack().Pos(3).Lab_Id = "  103 ";
        if (c.setup == Setup::LabIdNotAWholeNumber)
            Curr_Rack().Pos(3).Lab_Id = "103\n";
        if (c.setup == Setup::NoCurrentPosition)
            commonModule::Curr_Pos = -1;
        // Clears what loading and opening produced, so only the click's effects are checked.
        labdb::clearStatementLog();
        screen.alerts.clear();

        EXPECT_EQ(clickAndRead(test), c.message);

        EXPECT_EQ(insertions(), c.sent ? QStringList{Inserted} : QStringList{});
        EXPECT_EQ(visualTests(103), c.visualTestsAfter);
        // The database's own words are never shown.
        EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join("\n").toStdString();
    }
}

}  // namespace

// The camera set-up dialog with synthetic cameras: the roles each answer
// gives, the dialog staying open on No, Cancel without a question (and
// closing without a button counting as Cancel), a missing
// camera reported once at load, and the station chooser around it.
#include "camera/CameraView.h"
#include "camera/syntheticCamera.h"
#include "screening/forms/Form_CamConfig.h"
#include "screening/forms/Form_Test.h"
#include "station/forms/Form_Enter.h"
#include "support/messageBoxes.h"
#include "support/formSeams.h"
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::MessageBoxes;

namespace {

constexpr int NoRole = 7;  // a role the dialog never gives

class CamConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(seams.settings("[Settings]\nCamera_App_Name=Bench Camera\nCamera_Registry_Key=HKLM\\Software\\BenchCam\n"));
        Form_Test::iCameraColor = NoRole;
        Form_Test::iCameraBottom = NoRole;
    }
    // The dialogs go while the cameras are still there.
    void TearDown() override { seams.restore(); }

    // Shows the dialog and, once it is up, runs `step` on it; a step that
    // leaves the dialog open is followed by Cancel.
    void showAnd(std::function<void(Form_CamConfig*)> step)
    {
        testsupport::whenModal<Form_CamConfig>([step](Form_CamConfig* dialog) {
            step(dialog);
            if (dialog->isVisible())
                dialog->cmd_Config[2]->click();
        });
        Form_CamConfig::instance().exec();
    }

    FormSeams seams;
    camera::ScopedSyntheticCameras cameras;
    camera::SyntheticBench& bench = camera::SyntheticBench::get();
    MessageBoxes boxes;
};

struct ChoiceCase {
    const char* name;
    int button;
    QMessageBox::StandardButton answer;
    const char* action;
    int colour, bottom;
    bool openAfterClick;
    QStringList questions;
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

class CamConfigChoice : public CamConfig, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CamConfigChoice, SetsTheRolesOfTheAnswer)
{
    const ChoiceCase& c = GetParam();
    boxes.queue(c.answer);
    bool openAfterClick = false;
    int liveAfterClick = -2;
    showAnd([&](Form_CamConfig* dialog) {
        dialog->cmd_Config[c.button]->click();
        openAfterClick = dialog->isVisible();
        liveAfterClick = dialog->CameraView1->connectedCamera();
    });
    EXPECT_EQ(openAfterClick, c.openAfterClick);
    EXPECT_EQ(liveAfterClick, 0);
    EXPECT_EQ(Form_CamConfig::instance().action.toStdString(), c.action);
    EXPECT_EQ(Form_Test::iCameraColor.toInt(), c.colour);
    EXPECT_EQ(Form_Test::iCameraBottom, c.bottom);
    EXPECT_EQ(boxes.texts, c.questions);
    for (const QString& title : boxes.titles)
        EXPECT_EQ(title, "Confirmation");
    EXPECT_FALSE(Form_CamConfig::instance().isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, CamConfigChoice,
    ::testing::Values(
        ChoiceCase{"ColorYes", 0, QMessageBox::Yes, "COLOR", 0, 1, false, {"Are you sure?"}},
        ChoiceCase{"BottomYes", 1, QMessageBox::Yes, "BOTTOM", 1, 0, false, {"Are you sure?"}},
        // No keeps the dialog and camera 0 live; the Cancel that follows
        // leaves the roles alone.
        ChoiceCase{"BottomNoStaysOpen", 1, QMessageBox::No, "EXIT", NoRole, NoRole, true, {"Are you sure?"}},
        ChoiceCase{"CancelWithoutQuestion", 2, QMessageBox::Yes, "EXIT", NoRole, NoRole, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CamConfig, LoadPreparesTheControlAndShowsCameraZero)
{
    showAnd([](Form_CamConfig*) {});
    EXPECT_EQ(bench.log, QStringList({"prepare Bench Camera | HKLM\\Software\\BenchCam", "options 1 0 1", "preview on",
                                      "preview size 262x201", "connect 0", "connect 1", "connect 0"}));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(CamConfig, MissingCameraIsReportedOnceAndTheRolesAreStillSet)
{
    bench.refuseConnect = {1};
    boxes.queue(QMessageBox::Ok);
    boxes.queue(QMessageBox::Yes);
    showAnd([](Form_CamConfig* dialog) { dialog->cmd_Config[0]->click(); });
    EXPECT_EQ(boxes.texts, QStringList({"Unable to connect to any bench camera", "Are you sure?"}));
    // The message under the program's title, the question under its own.
    EXPECT_EQ(boxes.titles, QStringList({"Velmoraft Screening Application", "Confirmation"}));
    EXPECT_EQ(bench.log.mid(4), QStringList({"connect 0", "connect 1 refused"}));
    EXPECT_EQ(Form_Test::iCameraColor.toInt(), 0);
    EXPECT_EQ(Form_Test::iCameraBottom, 1);

    // A second show within the same start prepares nothing anew.
    bench.log.clear();
    showAnd([](Form_CamConfig*) {});
    EXPECT_TRUE(bench.log.isEmpty());
    EXPECT_EQ(boxes.texts.size(), 2);
}

TEST_F(CamConfig, ChooserStaysOpenAfterCancelAndReleasesTheDialogWithTheVisualStation)
{
    Form_CamConfig::installInChooser();
    Form_Enter& chooser = Form_Enter::instance();
    chooser.show();
    testsupport::whenModal<Form_CamConfig>([](Form_CamConfig* dialog) { dialog->cmd_Config[2]->click(); });
    chooser.cmd_screen_Click(0);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.action, "");

    boxes.queue(QMessageBox::Yes);
    testsupport::whenModal<Form_CamConfig>([](Form_CamConfig* dialog) { dialog->cmd_Config[1]->click(); });
    chooser.cmd_screen_Click(0);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(chooser.action, "VISUAL");
    EXPECT_EQ(Form_Test::iCameraColor.toInt(), 1);
    EXPECT_EQ(Form_Test::iCameraBottom, 0);
    EXPECT_TRUE(Form_CamConfig::isLoaded());
    Form_Enter::unload();
    EXPECT_FALSE(Form_CamConfig::isLoaded());
}

// Ways of closing the dialog without its buttons.
struct CloseCase {
    const char* name;
    std::function<void(Form_CamConfig*)> close;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class CamConfigClosed : public CamConfig, public ::testing::WithParamInterface<CloseCase> {};

// Closed without a button, the dialog says "Cancel": the chooser stays for
// another choice and the camera roles keep their values, twice in a row.
TEST_P(CamConfigClosed, CountsAsCancelAndTheChooserStays)
{
    Form_CamConfig::installInChooser();
    Form_Enter& chooser = Form_Enter::instance();
    chooser.show();
    for (int round = 0; round < 2; ++round) {
        testsupport::whenModal<Form_CamConfig>(GetParam().close);
        chooser.cmd_screen_Click(0);
        EXPECT_FALSE(Form_CamConfig::instance().isVisible());
        EXPECT_EQ(Form_CamConfig::instance().action, "EXIT");
        EXPECT_TRUE(chooser.isVisible()) << "round " << round;
        EXPECT_EQ(chooser.action, "");
        EXPECT_EQ(Form_Test::iCameraColor.toInt(), NoRole);
        EXPECT_EQ(Form_Test::iCameraBottom, NoRole);
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    WithoutAButton, CamConfigClosed,
    ::testing::Values(CloseCase{"Escape",
                                [](Form_CamConfig* dialog) {
                                    QWidget* focus = dialog->focusWidget();
                                    QTest::keyClick(focus ? focus : dialog, Qt::Key_Escape);
                                }},
                      CloseCase{"TitleBarClose", [](Form_CamConfig* dialog) { dialog->close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

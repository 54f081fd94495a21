// Files and programs the bench relies on, missing or unusable: the web
// browser of the work instruction, the picture folder, the picture converter
// and the cameras.  The technician gets at most one clear message, and the
// ratings made before are kept and saved.
#include "roadFixture.h"
#include "camera/syntheticCamera.h"
#include "screening/forms/Form_CamConfig.h"
#include "screening/forms/Form_Pictures.h"
#include "support/messageBoxes.h"
#include <QFile>
#include <functional>

using namespace road;
using commonModule::Curr_Pos;

namespace {

struct Trouble {
    const char* name;
    // Settings lines of the case; %1 stands for the test's own folder.
    QString settings;
    // Run in the test's folder before the program starts.
    std::function<void(const QString& dir)> prepare;
    // What the technician does with the trouble in the way.
    enum Action { OpenWorkInstruction, OpenPictureSample, TakePictures } action;
    // The messages expected, in order (%1 the test's folder).
    QStringList messages;
    // TakePictures: the synthetic cameras as the station starts, and as
    // the pictures are taken.
    std::function<void(camera::SyntheticBench&)> camerasAtStart, camerasAtPictures;
    // TakePictures: the pictures count as taken (the mark turns done and
    // the save stores the picture status).
    bool taken = false;
    // TakePictures: run in the test's folder before the pictures are taken.
    std::function<void(const QString& dir)> beforePictures;
};

void PrintTo(const Trouble& t, std::ostream* os) { *os << t.name; }

const Trouble Troubles[] = {
    {"BrowserMissing", "Document_Web_Root=http://docs\nBrowser_Program=%1/no-such-browser\n", nullptr,
     Trouble::OpenWorkInstruction,
     {"The work instruction could not be opened: the web browser \"%1/no-such-browser\" could not be started."}, nullptr,
     nullptr, false, nullptr},
    {"BrowserNotAProgram", "Document_Web_Root=http://docs\nBrowser_Program=%1/notes.txt\n",
     [](const QString& dir) {
         QFile notes(dir + "/notes.txt");
         ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
         notes.write("not a program");
     },
     Trouble::OpenWorkInstruction,
     {"The work instruction could not be opened: the web browser \"%1/notes.txt\" could not be started."}, nullptr,
     nullptr, false, nullptr},
    {"PictureFolderMissing", "", [](const QString& dir) { QDir(dir + "/pictures").removeRecursively(); },
     Trouble::OpenPictureSample, {}, nullptr, nullptr, false, nullptr},
    {"PictureFolderReadOnly", "",
     [](const QString& dir) {
         QFile::setPermissions(dir + "/pictures", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
     },
     Trouble::OpenPictureSample, {}, nullptr, nullptr, false, nullptr},
    // The frames are saved, but nothing makes the JPEG pictures of them: the
    // sample waits for its pictures.
    {"ConverterMissing", "Converter_Program=%1/no-such-converter\n", nullptr, Trouble::TakePictures,
     {"The pictures were not taken: the picture converter \"%1/no-such-converter\" could not be started for the "
      "colour view and the bottom view. Please take the pictures again."},
     nullptr, nullptr, false, nullptr},
    // The picture folder went away after the station started.
    {"PictureFolderGoneWhenTaken", "Converter_Program=" BENCH_CONVERT "\n", nullptr, Trouble::TakePictures,
     {"The pictures were not taken: no picture of the colour view and the bottom view was saved, since the "
      "picture folder \"%1/pictures/\" does not exist. Please take the pictures again."},
     nullptr, nullptr, false, [](const QString& dir) { QDir(dir + "/pictures").removeRecursively(); }},
    // The cameras went after the station started: no frame is saved, the
    // sample waits for its pictures.
    {"CamerasGone", "Converter_Program=" BENCH_CONVERT "\n", nullptr, Trouble::TakePictures,
     {"The pictures were not taken: no picture of the colour view and the bottom view was saved in the picture "
      "folder \"%1/pictures/\". Please take the pictures again."},
     nullptr, [](camera::SyntheticBench& bench) { bench.refuseSave = {0, 1}; }, false, nullptr},
    // No camera at all: told at the station choice, again when the test
    // screen loads the picture dialog, and when pictures are taken.
    {"NoCamera", "Converter_Program=" BENCH_CONVERT "\n", nullptr, Trouble::TakePictures,
     {"Unable to connect to any bench camera", "Unable to connect to any bench camera",
      "The pictures were not taken: no picture of the colour view and the bottom view was saved in the picture "
      "folder \"%1/pictures/\". Please take the pictures again."},
     [](camera::SyntheticBench& bench) { bench.cameras = 0; }, nullptr, false, nullptr},
};

}  // namespace

class FilesAndPrograms : public RoadTest, public ::testing::WithParamInterface<Trouble> {
protected:
    QByteArray extraSettings() const override { return QString(GetParam().settings).replace("%1", dir.path()).toUtf8(); }
    void TearDown() override
    {
        QFile::setPermissions(pictureDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        RoadTest::TearDown();
    }
};

TEST_P(FilesAndPrograms, OneClearMessageAndNothingLost)
{
    const Trouble& t = GetParam();
    ASSERT_NO_FATAL_FAILURE(writeSettings());
    if (t.prepare) {
        ASSERT_NO_FATAL_FAILURE(t.prepare(dir.path()));
    }
    // The program's own message boxes (the camera dialogs'), beside the
    // painted alerts.
    testsupport::MessageBoxes boxes;
    camera::SyntheticBench& bench = camera::SyntheticBench::get();
    if (t.action == Trouble::TakePictures) {
        // As the program starts with synthetic cameras: the camera set-up at
        // the station choice, answered "Color View" and confirmed; the real
        // picture dialog.
        bench.reset();
        if (t.camerasAtStart)
            t.camerasAtStart(bench);
        seams.cameraKind(camera::Kind::Synthetic);
        Form_CamConfig::installInChooser();
        seams.pictureTaker(nullptr);
        pending << whenModal<Form_CamConfig>([](Form_CamConfig*) { return true; },
                                             [&boxes](Form_CamConfig* dialog) {
                                                 boxes.queue(QMessageBox::Yes);
                                                 click(dialog->cmd_Config[0]);
                                             });
    }
    ASSERT_NO_FATAL_FAILURE(chooseStation(0));
    ASSERT_NO_FATAL_FAILURE(logIn("2468"));
    boxes.texts.removeAll("Are you sure?");
    ASSERT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();

    // A sample rated before the trouble; the sample that needs pictures when
    // the trouble is the picture folder.
    Form_Rack& rack = rackScreen();
    int cell = -1;
    for (int i = 0; i < 20 && cell < 0; ++i)
        if (position(i + 1).Status == "READY" &&
            (t.action == Trouble::OpenWorkInstruction || position(i + 1).doPicture))
            cell = i;
    ASSERT_GE(cell, 0);
    if (t.action == Trouble::TakePictures) {
        // Pictures taken in the dialog the sample opens, then rated.
        if (t.camerasAtPictures)
            t.camerasAtPictures(bench);
        if (t.beforePictures)
            t.beforePictures(dir.path());
        pending << whenModal<Form_Pictures>([](Form_Pictures*) { return true; },
                                            [](Form_Pictures* dialog) { click(dialog->cmd_takePictures); });
    }
    openCell(cell);
    ASSERT_EQ(Curr_Pos, cell);
    record(cell + 1).SetValues("VISUAL", true);
    const QString labId = labIdOfCell(cell);

    if (t.action == Trouble::OpenWorkInstruction)
        click(Form_Header::instance().img_iso);
    const QStringList shown = screen.alerts + boxes.texts;
    QStringList expected;
    for (const QString& message : t.messages)
        expected << QString(message).replace("%1", dir.path());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(record(cell + 1).Appearance, "NORML");
    if (t.action == Trouble::TakePictures) {
        EXPECT_EQ(Form_Rack::tag(rack.img_sample_status_picture[cell]) == "done", t.taken);
    }

    click(rack.img_save);
    EXPECT_EQ(stored("SELECT appearance FROM screen_result WHERE lab_id = ?1", {labId.toLongLong()}).toString(), "NORML");
    EXPECT_EQ(stored("SELECT status FROM lab_tracking WHERE lab_id = ?1 AND test_group = 'VISUAL' "
                     "ORDER BY run_no DESC LIMIT 1", {labId.toLongLong()}).toString(), "DONE");
    if (t.action == Trouble::TakePictures && t.taken) {
        EXPECT_EQ(stored("SELECT status_image FROM screen_result WHERE lab_id = ?1", {labId.toLongLong()}), QVariant(0));
    }
    EXPECT_EQ(screen.alerts + boxes.texts, shown) << "a message after the save";
    click(rack.lbl_exit);
    EXPECT_EQ(stored("SELECT count(*) FROM rack WHERE curr_user = 1001").toInt(), 0);
    EXPECT_EQ(exits, QList<int>{0});
}

INSTANTIATE_TEST_SUITE_P(Troubles, FilesAndPrograms, ::testing::ValuesIn(Troubles),
                         [](const ::testing::TestParamInfo<Trouble>& info) { return std::string(info.param.name); });

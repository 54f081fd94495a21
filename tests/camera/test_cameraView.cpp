// The camera control: where a frame is written, the synthetic cameras'
// connects and saves, the choice of the back end from the settings file, and
// the bench back end failing quietly on a machine without cameras.
#include "camera/CameraView.h"
#include "camera/syntheticCamera.h"
#include "support/formSeams.h"
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each case pairs a picture path with the frame path expected for it; `PrintTo` prints only the
// name, which also names the instantiated test.
struct FrameCase {
    const char* name;
    const char* picture;
    const char* frame;
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
};

class FramePath : public ::testing::TestWithParam<FrameCase> {};

// `framePath` swaps the extension of the last path component for `.bmp` and leaves the folder part
// alone. For example, "/pics.d/CLR_1" has no extension of its own, so it becomes
// "/pics.d/CLR_1.bmp", and the dot in "pics.d" is not taken as one.
TEST_P(FramePath, FrameLiesUnderThePictureStem)
{
    EXPECT_EQ(CameraView::framePath(QString::fromUtf8(GetParam().picture)).toStdString(), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FramePath,
    ::testing::Values(FrameCase{"ColourPicture", "/share/pics/CLR_00012345_01.jpg", "/share/pics/CLR_00012345_01.bmp"},
                      FrameCase{"FolderWithBlanksAndDots", "/my pics.v2/BTM_00012345_01.jpg",
                                "/my pics.v2/BTM_00012345_01.bmp"},
                      FrameCase{"WindowsShare", "\\\\lab\\pics\\CLR_1_01.jpg", "\\\\lab\\pics\\CLR_1_01.bmp"},
                      FrameCase{"NoExtensionInADottedFolder", "/pics.d/CLR_1", "/pics.d/CLR_1.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

// `bench` refers to the shared synthetic bench. The tests steer it through its `refuseConnect` and
// `refuseSave` sets and read back its `log` of calls.
class SyntheticCameraView : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    camera::ScopedSyntheticCameras cameras;
    QTemporaryDir dir;
    camera::SyntheticBench& bench = camera::SyntheticBench::get();
};

// A nonzero result means success. Saving under a `.jpg` name writes only the bitmap beside it, not
// the JPEG. The pixel at (2,2) carrying camera 1's synthetic colour shows the frame came from the
// connected camera.
TEST_F(SyntheticCameraView, SavedFrameIsABitmapOfTheConnectedCamera)
{
    CameraView view;
    ASSERT_NE(view.ConnectCamera(1), 0);
    QString picture = dir.filePath("CLR_00012345_01.jpg");
    EXPECT_NE(view.SaveFrame(0, 24, picture, QString()), 0);
    EXPECT_FALSE(QFileInfo::exists(picture));
    const QImage frame(dir.filePath("CLR_00012345_01.bmp"), "BMP");
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.pixelColor(2, 2), camera::syntheticColour(1));
}

// Camera 1 is refused by the bench, while 2 and -1 are out of range. None of these failed connects
// replaces camera 0, and the log records every attempt in call order.
TEST_F(SyntheticCameraView, RefusedConnectKeepsTheCameraShownBefore)
{
    bench.refuseConnect = {1};
    CameraView view;
    ASSERT_NE(view.ConnectCamera(0), 0);
    EXPECT_EQ(view.ConnectCamera(1), 0);
    EXPECT_EQ(view.ConnectCamera(2), 0);  // only cameras 0 and 1 exist
    EXPECT_EQ(view.ConnectCamera(-1), 0);
    EXPECT_EQ(view.connectedCamera(), 0);
    EXPECT_EQ(bench.log, QStringList({"connect 0", "connect 1 refused", "connect 2 refused", "connect -1 refused"}));
}

// Two separate ways to fail are checked here: a save with no camera connected, and a save the
// connected camera refuses. Both return 0, and the second leaves no `.bmp` behind.
TEST_F(SyntheticCameraView, RefusedSaveWritesNothingAndSaysSo)
{
    bench.refuseSave = {0};
    CameraView view;
    QString picture = dir.filePath("BTM_00012345_01.jpg");
    EXPECT_EQ(view.SaveFrame(0, 24, picture, QString()), 0);  // nothing connected yet
    view.ConnectCamera(0);
    EXPECT_EQ(view.SaveFrame(0, 24, picture, QString()), 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("BTM_00012345_01.bmp")));
}

// The height is set before the width, yet the log holds a single "preview size 320x240" entry,
// written width first.
TEST_F(SyntheticCameraView, PreparationCallsAreLoggedInOrder)
{
    CameraView view;
    view.Prepare("Bench Camera", "HKLM\\Software\\Cam", 0);
    view.SetCaptureOptions(1, 0, 1);
    view.setPreview(true);
    view.setPreviewHeight(240);
    view.setPreviewWidth(320);
    EXPECT_EQ(bench.log, QStringList({"prepare Bench Camera | HKLM\\Software\\Cam", "options 1 0 1", "preview on",
                                      "preview size 320x240"}));
    EXPECT_TRUE(view.preview());
}

struct ChoiceCase {
    const char* name;
    const char* settings;  // nullptr: no settings file
    camera::Kind expected;
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

class BackEndChoice : public ::testing::TestWithParam<ChoiceCase> {
protected:
    FormSeams seams;
};

// The seam is first set to the opposite kind. The check can then pass only if `chooseAtStart`
// really changed the back end: for an expected Multimedia the run starts from Synthetic.
TEST_P(BackEndChoice, SyntheticOnlyWhenTheSettingsAskForIt)
{
    if (GetParam().settings)
        ASSERT_TRUE(seams.settings(GetParam().settings));
    else
        installSettings::useFile(seams.dir.filePath("missing.ini"));
    seams.cameraKind(GetParam().expected == camera::Kind::Synthetic ? camera::Kind::Multimedia
                                                                    : camera::Kind::Synthetic);
    camera::chooseAtStart();
    EXPECT_EQ(camera::current(), GetParam().expected);
}

// Per these cases, the value is trimmed and compared without regard to case, and it needs no
// section header. Any other word, a missing key or a missing file all give Multimedia.
INSTANTIATE_TEST_SUITE_P(
    Settings, BackEndChoice,
    ::testing::Values(ChoiceCase{"Synthetic", "[Settings]\nCamera_Back_End=synthetic\n", camera::Kind::Synthetic},
                      ChoiceCase{"SyntheticAnyCase", "Camera_Back_End= Synthetic \n", camera::Kind::Synthetic},
                      ChoiceCase{"NotSet", "[Settings]\nPicture_Folder=/p/\n", camera::Kind::Multimedia},
                      ChoiceCase{"OtherWord", "Camera_Back_End=demo\n", camera::Kind::Multimedia},
                      ChoiceCase{"NoSettingsFile", nullptr, camera::Kind::Multimedia}),
    [](const auto& info) { return std::string(info.param.name); });

// On the bench back end with no such camera, the calls return 0 instead of throwing.
// `connectedCamera` reports -1 when nothing is connected.
TEST(BenchCameraView, MissingCameraFailsWithResultsNotExceptions)
{
    FormSeams seams;
    seams.cameraKind(camera::Kind::Multimedia);
    CameraView view;
    EXPECT_EQ(view.ConnectCamera(99), 0);
    EXPECT_EQ(view.connectedCamera(), -1);
    QString picture = QStringLiteral("/nonexistent/CLR_00012345_01.jpg");
    EXPECT_EQ(view.SaveFrame(0, 24, picture, QString()), 0);
}

// The bench's cameras come from a module loaded with the first control: one
// that loads gives the Qt Multimedia live view, a missing one a control
// without cameras that fails every operation instead of crashing.
TEST(BenchCameraView, ModuleLoadsWithTheFirstControl)
{
    // When the module loads, the control holds a child widget named "cameraLiveView".
    FormSeams seams;
    seams.cameraKind(camera::Kind::Multimedia);
    CameraView view;
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("cameraLiveView")), nullptr);
}

// `useModuleFolder` returns the folder it replaces, so it can be put back at the end. Pointing it
// at an empty folder leaves no module to load.
TEST(BenchCameraView, MissingModuleMeansNoCamera)
{
    FormSeams seams;
    QTemporaryDir empty;
    const QString before = camera::useModuleFolder(empty.path());
    seams.cameraKind(camera::Kind::Multimedia);
    {
        CameraView view;
        EXPECT_EQ(view.Prepare(QStringLiteral("app"), QStringLiteral("key"), 0), 0);
        view.setPreview(true);
        EXPECT_EQ(view.ConnectCamera(0), 0);
        EXPECT_EQ(view.connectedCamera(), -1);
        QString picture = empty.filePath(QStringLiteral("CLR_00012345_01.jpg"));
        EXPECT_EQ(view.SaveFrame(0, 24, picture, QString()), 0);
        EXPECT_FALSE(QFileInfo::exists(CameraView::framePath(picture)));
    }
    // The folder is restored outside the inner block, so the view is already destroyed by then.
    camera::useModuleFolder(before);
}

}  // namespace

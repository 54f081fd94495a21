// The picture dialog on the rack at the visual station, with synthetic
// cameras, a temporary picture folder and the shipped converter: the order
// of the camera calls, the frames and pictures on disk, the converter's
// command lines, the marks, and the dialog opened by the thumbnails, which
// show the converter's pictures only when the sample is shown again.
#include "camera/syntheticCamera.h"
#include "racks/rackScreenFixture.h"
#include "screening/forms/Form_Pictures.h"
#include "screening/forms/Form_Test.h"
#include "screening/forms/pictureConverter.h"
#include "screening/forms/thumbnails.h"
#include "station/forms/clickLabel.h"
#include "support/messageBoxes.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace commonModule;
using testsupport::MessageBoxes;
using modal::waitFor;

namespace {

// The sample's eight-digit lab number, from which each frame and picture path is built.
constexpr const char* LabNumber = "00000101";


// Returns an empty array when the file cannot be opened, so a missing picture compares as empty.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PictureDialog : public RackScreenTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RackScreenTest::SetUp());
        // The folder name has a blank, so the settings' quoting and the converter arguments are
        // exercised with such paths.
        ASSERT_TRUE(QDir(dir.path()).mkdir("picture share"));
        // Ends with a slash because paths are built as folder + prefix + lab number.
        folder = dir.filePath("picture share") + "/";
        // Must come after folder is set, since the settings text embeds it.
        writeSettings(BENCH_CONVERT);
        seams.pictures(nullptr);      // the real folder
        seams.pictureTaker(nullptr);  // the test screen installs the dialog
        // Camera 0 takes the colour role and camera 1 the bottom role, as the expected logs
        // assume.
        Form_Test::iCameraColor = qint16(0);
        Form_Test::iCameraBottom = 1;
        labdb::addRack(file, {1, "RACK-A", "LAB1", false});
        // Position 1 holds sample 101 with a READY visual test that asks for pictures.
        labdb::addSample(file, {101, LabNumber, "LAB1", 1, 1, "NORMAL", "HYD", "HYDRAULIC", "12.5", {},
                                {{"VISUAL", 1, "READY", true}}});
    }
    void writeSettings(const QString& converter)
    {
        // Folder and converter are written quoted, so values containing blanks survive.
        const QByteArray text = "[Settings]\nDefault_Lab_Code=LAB1\nCamera_App_Name=Bench Camera\n"
                                "Camera_Registry_Key=HKLM\\Software\\BenchCam\nPicture_Folder=\"" +
                                folder.toUtf8() + "\"\nConverter_Program=\"" + converter.toUtf8() + "\"\n";
        ASSERT_TRUE(testsupport::useSettings(dir, text));
    }

    // The rack screen started with position 1 current, without opening it
    // through the thumbnails, and the picture dialog loaded by the test
    // screen.
    Form_Pictures& startOnPosition()
    {
        Form_Rack::instance();
        // Position 1 (0-based 0) is made current without opening it.
        Curr_Pos = 0;
        // -1 is the baseline; a successful take sets it to 0.
        record()->status_Image = -1;
        // Drops the calls made while loading, so a test compares only the dialog's own calls.
        bench.log.clear();
        return Form_Pictures::instance();
    }

    Screen* record() { return dynamic_cast<Screen*>(Curr_Rack().Pos(1).Rec.get()); }
    // E.g. folder + "CLR_" + "00000101" + "_01.jpg".
    QString picture(const char* prefix) const { return folder + prefix + LabNumber + "_01.jpg"; }
    QString frame(const char* prefix) const { return folder + prefix + LabNumber + "_01.bmp"; }
    // Index 0 is the status icon of position 1.
    ClickLabel* rackIcon() { return Form_Rack::instance().img_sample_status_picture[0]; }

    camera::ScopedSyntheticCameras cameras;
    camera::SyntheticBench& bench = camera::SyntheticBench::get();
    // Records each launch's program, arguments and whether it started.
    pictureConverter::ScopedLaunchLog converter;
    // Records each message box's text and title and answers with queued buttons.
    MessageBoxes boxes;
    QString folder;
};

struct TakeCase {
    const char* name;
    int swaps;                          // "&swap view" clicks first
    // The cameras and the picture folder before the click.
    std::function<void(camera::SyntheticBench&, const QString& folder)> arrange;
    QStringList log;                    // <CLR> and <BTM> stand for the frames
    // Whether the dialog reports PICTURE and marks the record and the rack icon.
    bool taken;
    const char* message;                // part of the one message (<folder> the picture folder), or empty
    bool needsPermissions = false;      // only where a folder's permissions bind the test
    friend void PrintTo(const TakeCase& c, std::ostream* os) { *os << c.name; }
};

class TakePictures : public PictureDialog, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(TakePictures, SavesFramesStartsTheConverterBottomFirstAndMarksOnlyBothViews)
{
    const TakeCase& c = GetParam();
    // Root can write into a read-only folder, so that case could not fail.
    if (c.needsPermissions && geteuid() == 0)
        GTEST_SKIP() << "the test runs as root, who may write into any folder";
    Form_Pictures& dialog = startOnPosition();
    // A preset action shows whether the click changed it.
    dialog.action = "KEPT";
    // Each swap switches the live camera before the take, changing the order of saves.
    for (int i = 0; i < c.swaps; ++i)
        dialog.cmd_SwapView->click();
    if (c.arrange)
        c.arrange(bench, folder);
    dialog.cmd_takePictures->click();
    // Restores write permission after the click, so the temporary folder can be removed.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QStringList log;
    // Placeholders become the frame paths of this lab number.
    for (QString line : c.log)
        log << line.replace("<CLR>", frame("CLR_")).replace("<BTM>", frame("BTM_"));
    EXPECT_EQ(bench.log, log);
    EXPECT_FALSE(dialog.isVisible());

    // The converter: bottom view first, one argument list each, the frame
    // and the picture of the same lab number.
    ASSERT_EQ(converter.launches.size(), 2);
    EXPECT_EQ(converter.launches[0].program, BENCH_CONVERT);
    EXPECT_EQ(converter.launches[0].arguments, QStringList({frame("BTM_"), "-j", "--o", picture("BTM_")}));
    EXPECT_EQ(converter.launches[1].arguments, QStringList({frame("CLR_"), "-j", "--o", picture("CLR_")}));

    EXPECT_EQ(dialog.action, c.taken ? "PICTURE" : "KEPT");
    EXPECT_EQ(record()->status_Image, c.taken ? 0 : -1);
    EXPECT_EQ(Form_Rack::picture(rackIcon()) == Form_Test::statusPicture("capture", 0), c.taken);
    // An empty message means no box at all may be shown.
    if (*c.message) {
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains(QString(c.message).replace("<folder>", folder)))
            << boxes.texts[0].toStdString();
        EXPECT_EQ(boxes.titles[0], "Velmoraft Screening Application");
    } else {
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    if (c.taken) {
        // Each picture is its own camera's.
        ASSERT_TRUE(waitFor([&] { return QImage(picture("CLR_")).width() > 0 && QImage(picture("BTM_")).width() > 0; }));
        // Compared within 10 to allow for JPEG loss; red tells the colour camera's picture and
        // blue the bottom camera's.
        EXPECT_NEAR(QImage(picture("CLR_")).pixelColor(3, 3).red(), camera::syntheticColour(0).red(), 10);
        EXPECT_NEAR(QImage(picture("BTM_")).pixelColor(3, 3).blue(), camera::syntheticColour(1).blue(), 10);
    }
}

// The take saves the live view first, switches to the other camera and saves it, then returns to
// the camera that was live; a refused save stops at that frame, and a missing folder stops after
// the first save.
INSTANTIATE_TEST_SUITE_P(
    Cases, TakePictures,
    ::testing::Values(
        TakeCase{"ColourViewLive", 0, {}, {"save 0 <CLR>", "connect 1", "save 1 <BTM>", "connect 0"}, true, ""},
        TakeCase{"BottomViewLive",
                 1,
                 {},
                 {"connect 1", "save 1 <BTM>", "connect 0", "save 0 <CLR>", "connect 1"},
                 true,
                 ""},
        TakeCase{"SwappedTwice",
                 2,
                 {},
                 {"connect 1", "connect 0", "save 0 <CLR>", "connect 1", "save 1 <BTM>", "connect 0"},
                 true,
                 ""},
        TakeCase{"ErrorOnTheFirstFrame", 0, [](auto& b, auto&) { b.refuseSave = {0}; }, {"save 0 <CLR> refused"}, false,
                 "no picture of the colour view and the bottom view was saved in the picture folder \"<folder>\""},
        TakeCase{"ErrorOnTheSecondFrame",
                 0,
                 [](auto& b, auto&) { b.refuseSave = {1}; },
                 {"save 0 <CLR>", "connect 1", "save 1 <BTM> refused", "connect 0"},
                 false,
                 "no picture of the bottom view"},
        // The switch fails: the colour view would be saved twice.
        TakeCase{"SwitchToBottomFails",
                 0,
                 [](auto& b, auto&) { b.refuseConnect = {1}; },
                 {"save 0 <CLR>", "connect 1 refused", "save 0 <CLR>"},
                 false,
                 "no picture of the bottom view"},
        // The picture folder went away, or may not be written to: the
        // message names it.
        TakeCase{"PictureFolderMissing", 0, [](auto&, const QString& folder) { QDir(folder).removeRecursively(); },
                 {"save 0 <CLR>"}, false,
                 "The pictures were not taken: no picture of the colour view and the bottom view was saved, since "
                 "the picture folder \"<folder>\" does not exist. Please take the pictures again."},
        TakeCase{"PictureFolderReadOnly", 0,
                 [](auto&, const QString& folder) {
                     // Removes owner write permission; it is restored at the setPermissions call
                     // after the click.
                     QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                 },
                 {"save 0 <CLR>"}, false,
                 "no picture of the colour view and the bottom view was saved, since the picture folder "
                 "\"<folder>\" cannot be written to", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a lab number of exactly eight digits becomes part of a picture's path.
TEST(PictureLabNumber, IsExactlyEightDigits)
{
    // Only the first case is accepted; each other one differs by length, a path part, a line
    // break, a blank or a letter, or is given as other characters.
    const struct {
        const char* text;
        bool names;
    } cases[] = {
        {"00000101", true},      {"0000101", false},    {"000000101", false}, {"../0000101", false},
        {"00000101\n", false},   {"\n00000101", false}, {"00000101 ", false}, {"0000010a", false},
        {"\xd9\xa0\xd9\xa0\xd9\xa0\xd9\xa0\xd9\xa0\xd9\xa1\xd9\xa0\xd9\xa1", false},
    };
    // Percent-encoding shows line breaks and other bytes of a failing case readably.
    for (const auto& c : cases)
        EXPECT_EQ(Form_Pictures::isPictureLabNumber(QString::fromUtf8(c.text)), c.names)
            << QByteArray(c.text).toPercentEncoding().toStdString();
}

TEST_F(PictureDialog, LoadPreparesTheCamerasAndShowsTheColourView)
{
    Form_Rack::instance();
    // Loading sets the camera program up from the settings and previews at 320x240 before any
    // take.
    EXPECT_EQ(bench.log, QStringList({"prepare Bench Camera | HKLM\\Software\\BenchCam", "options 1 0 1", "preview on",
                                      "preview size 320x240", "connect 1", "connect 0", "connect 0"}));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(PictureDialog, WaterStationPreparesNoCamera)
{
    // At the water station the picture dialog is loaded but no camera call is made.
    Form_Login::instance().UserStation = "SPAT";
    Form_Rack::instance();
    EXPECT_TRUE(Form_Pictures::isLoaded());
    EXPECT_TRUE(bench.log.isEmpty());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(PictureDialog, NoCurrentPositionTakesNothing)
{
    Form_Pictures& dialog = startOnPosition();
    // With no current position the click does nothing but close, leaving the action as it was.
    Curr_Pos = -1;
    dialog.action = "KEPT";
    dialog.cmd_takePictures->click();
    EXPECT_TRUE(bench.log.isEmpty());
    EXPECT_TRUE(converter.launches.isEmpty());
    EXPECT_EQ(dialog.action, "KEPT");
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PictureDialog, CancelLeavesPicturesAndMarks)
{
    Form_Pictures& dialog = startOnPosition();
    // Cancel reports CANCEL, touches no camera and sets no mark.
    dialog.cmd_cancel->click();
    EXPECT_EQ(dialog.action, "CANCEL");
    EXPECT_TRUE(bench.log.isEmpty());
    EXPECT_EQ(record()->status_Image, -1);
}

TEST_F(PictureDialog, LabNumberOfOtherThanEightDigitsBuildsNoPath)
{
    Form_Pictures& dialog = startOnPosition();
    // A lab number that is not eight digits is refused before any camera call, with a message.
    Curr_Rack().Pos(1).Sample_Desc = "../0000101";
    dialog.cmd_takePictures->click();
    EXPECT_TRUE(bench.log.isEmpty());
    EXPECT_TRUE(converter.launches.isEmpty());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("not eight digits"));
    EXPECT_EQ(record()->status_Image, -1);
}

TEST_F(PictureDialog, ConverterThatCannotStartLeavesThePicturesNotTaken)
{
    // A converter path that does not exist: both launches are tried and neither starts.
    writeSettings(folder + "no such converter");
    Form_Pictures& dialog = startOnPosition();
    dialog.action = "KEPT";
    dialog.cmd_takePictures->click();
    ASSERT_EQ(converter.launches.size(), 2);
    EXPECT_FALSE(converter.launches[0].started);
    EXPECT_FALSE(converter.launches[1].started);
    ASSERT_EQ(boxes.texts.size(), 1);
    // One message names both views rather than one message per launch.
    EXPECT_EQ(boxes.texts[0], "The pictures were not taken: the picture converter \"" + folder +
                                  "no such converter\" could not be started for the colour view and the bottom "
                                  "view. Please take the pictures again.");
    // The frames were saved, but nothing makes pictures of them: no mark.
    EXPECT_TRUE(QFileInfo::exists(frame("BTM_")) && QFileInfo::exists(frame("CLR_")));
    EXPECT_EQ(dialog.action, "KEPT");
    EXPECT_EQ(record()->status_Image, -1);
    // The icon's Tag is not "done", unlike after a successful take.
    EXPECT_NE(rackIcon()->property("Tag"), "done");
    EXPECT_NE(Form_Rack::picture(rackIcon()), Form_Test::statusPicture("capture", 0));
}

TEST_F(PictureDialog, MissingBottomPictureOpensTheDialogAndCancelGivesThePositionUp)
{
    Form_Rack& rack = Form_Rack::instance();
    bool shown = false;
    // Cancel is clicked as soon as the dialog opens.
    testsupport::whenModal<Form_Pictures>([&](Form_Pictures* dialog) {
        shown = true;
        dialog->cmd_cancel->click();
    });
    qint16 first = 0;
    // Clicking a position whose sample lacks its bottom picture opens the dialog.
    rack.lbl_sample_Click(first);
    EXPECT_TRUE(shown);
    // Cancelling gives up the position, leaving none current and both thumbnails empty.
    EXPECT_EQ(Curr_Pos, -1);
    EXPECT_TRUE(Form_Test::instance().thumbnails().img_color->pixmap().isNull());
    EXPECT_TRUE(Form_Test::instance().thumbnails().img_bottom->pixmap().isNull());
}

TEST_F(PictureDialog, TakenPicturesReachTheThumbnailsWhenTheSampleIsShownAgainAndARetakeRewritesBoth)
{
    // The shipped converter, held back until the test opens its gate, so
    // its pictures come only after the sample was shown.
    const QString gate = dir.filePath("gate");
    const QString heldBack = dir.filePath("held-back-converter");
    {
        QFile script(heldBack);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script waits up to 400 times 0.05 seconds for the gate file, then runs the shipped
        // converter with the same arguments.
        script.write("#!/bin/sh\nn=0\nwhile [ ! -e '" + gate.toUtf8() + "' ] && [ $n -lt 400 ]; do sleep 0.05; "
                     "n=$((n+1)); done\nexec '" BENCH_CONVERT "' \"$@\"\n");
    }
    ASSERT_TRUE(QFile::setPermissions(heldBack, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    writeSettings(heldBack);
    // The destructor creates the gate when the test leaves, even on an early return, so the
    // held-back script ends.
    struct OpenGate {
        QString file;
        ~OpenGate() { QFile(file).open(QIODevice::WriteOnly); }
    } openAtTheEnd{gate};

    Form_Rack& rack = Form_Rack::instance();
    Form_Test& test = Form_Test::instance();
    const Thumbnails& thumbnails = test.thumbnails();
    // The dialog opened by the click takes pictures at once.
    testsupport::whenModal<Form_Pictures>([](Form_Pictures* dialog) { dialog->cmd_takePictures->click(); });
    qint16 first = 0;
    rack.lbl_sample_Click(first);
    ASSERT_EQ(Curr_Pos, 0);
    // The rack icon is marked at once, before any converted picture exists.
    EXPECT_EQ(rackIcon()->property("Tag"), "done");
    EXPECT_EQ(Form_Rack::picture(rackIcon()), Form_Test::statusPicture("capture", 0));
    EXPECT_EQ(record()->status_Image, 0);
    EXPECT_TRUE(thumbnails.img_color->isVisible());
    // No tooltips on the thumbnails, even while their pictures are missing.
    EXPECT_TRUE(thumbnails.img_color->toolTip().isEmpty());
    EXPECT_TRUE(thumbnails.img_bottom->toolTip().isEmpty());

    // The converter writes the pictures while the sample stays shown: they
    // do not reach the thumbnails by themselves.
    ASSERT_TRUE(QFile(gate).open(QIODevice::WriteOnly));
    ASSERT_TRUE(waitFor([&] { return QImage(picture("CLR_")).width() > 0 && QImage(picture("BTM_")).width() > 0; }));
    // A further wait shows that the thumbnails do not load the pictures by themselves.
    QTest::qWait(600);
    EXPECT_TRUE(thumbnails.img_color->pixmap().isNull());
    EXPECT_TRUE(thumbnails.img_bottom->pixmap().isNull());
    // Shown again, the sample's thumbnails take them.
    rack.lbl_sample_Click(first);
    ASSERT_EQ(Curr_Pos, 0);
    EXPECT_FALSE(thumbnails.img_color->pixmap().isNull());
    EXPECT_FALSE(thumbnails.img_bottom->pixmap().isNull());

    // Kept to prove that the retake rewrites both files.
    const QByteArray colourBefore = contents(picture("CLR_")), bottomBefore = contents(picture("BTM_"));
    testsupport::whenModal<Form_Pictures>([](Form_Pictures* dialog) { dialog->cmd_takePictures->click(); });
    // A click on the bottom thumbnail opens the dialog, whose handler takes the pictures again.
    test.img_bottom_Click();
    EXPECT_TRUE(waitFor([&] {
        return contents(picture("CLR_")) != colourBefore && contents(picture("BTM_")) != bottomBefore;
    }));
    // The whole sequence shows no message box.
    EXPECT_TRUE(boxes.texts.isEmpty());
}

}  // namespace

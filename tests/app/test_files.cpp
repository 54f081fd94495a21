// Files and programs the bench relies on, missing or unusable: the web
// browser of the work instruction, the picture folder.  The technician gets
// at most one clear message, and the ratings made before are kept and saved.
#include "roadFixture.h"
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
    enum Action { OpenWorkInstruction, OpenPictureSample } action;
    // The one message expected ("" for none).
    QString message;
};

void PrintTo(const Trouble& t, std::ostream* os) { *os << t.name; }

const Trouble Troubles[] = {
    {"BrowserMissing", "Document_Web_Root=http://docs\nBrowser_Program=%1/no-such-browser\n", nullptr,
     Trouble::OpenWorkInstruction,
     "The work instruction could not be opened: the web browser \"%1/no-such-browser\" could not be started."},
    {"BrowserNotAProgram", "Document_Web_Root=http://docs\nBrowser_Program=%1/notes.txt\n",
     [](const QString& dir) {
         QFile notes(dir + "/notes.txt");
         ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
         notes.write("not a program");
     },
     Trouble::OpenWorkInstruction,
     "The work instruction could not be opened: the web browser \"%1/notes.txt\" could not be started."},
    {"PictureFolderMissing", "", [](const QString& dir) { QDir(dir + "/pictures").removeRecursively(); },
     Trouble::OpenPictureSample, ""},
    {"PictureFolderReadOnly", "",
     [](const QString& dir) {
         QFile::setPermissions(dir + "/pictures", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
     },
     Trouble::OpenPictureSample, ""},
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
    ASSERT_NO_FATAL_FAILURE(chooseStation(0));
    ASSERT_NO_FATAL_FAILURE(logIn("2468"));
    ASSERT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();

    // A sample rated before the trouble; the sample that needs pictures when
    // the trouble is the picture folder.
    Form_Rack& rack = rackScreen();
    int cell = -1;
    for (int i = 0; i < 20 && cell < 0; ++i)
        if (position(i + 1).Status == "READY" &&
            (t.action != Trouble::OpenPictureSample || position(i + 1).doPicture))
            cell = i;
    ASSERT_GE(cell, 0);
    openCell(cell);
    record(cell + 1).SetValues("VISUAL", true);
    const QString labId = labIdOfCell(cell);

    if (t.action == Trouble::OpenWorkInstruction)
        click(Form_Header::instance().img_iso);
    EXPECT_EQ(screen.alerts, t.message.isEmpty() ? QStringList() : QStringList{QString(t.message).replace("%1", dir.path())});
    EXPECT_EQ(record(cell + 1).Appearance, "NORML");

    click(rack.img_save);
    EXPECT_EQ(stored("SELECT appearance FROM screen_result WHERE lab_id = ?1", {labId.toLongLong()}).toString(), "NORML");
    EXPECT_EQ(stored("SELECT status FROM lab_tracking WHERE lab_id = ?1 AND test_group = 'VISUAL' "
                     "ORDER BY run_no DESC LIMIT 1", {labId.toLongLong()}).toString(), "DONE");
    click(rack.lbl_exit);
    EXPECT_EQ(stored("SELECT count(*) FROM rack WHERE curr_user = 1001").toInt(), 0);
    EXPECT_EQ(exits, QList<int>{0});
}

INSTANTIATE_TEST_SUITE_P(Troubles, FilesAndPrograms, ::testing::ValuesIn(Troubles),
                         [](const ::testing::TestParamInfo<Trouble>& info) { return std::string(info.param.name); });

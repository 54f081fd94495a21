// The whole road of a technician at each station kind, on the demo database:
// station chooser, keypad login, the first rack, opening samples and rating
// them on the test screen's panel, saving, NEXT / PREV, a priority filter, a
// lab-number search, a lock with another technician's login, and leaving
// through the exit label.  After each
// step the database and the screens are compared with what the technician
// did.
#include "roadFixture.h"
#include "camera/syntheticCamera.h"
#include "screening/forms/Form_CamConfig.h"
#include "screening/forms/Form_Pictures.h"
#include "screening/forms/ratingPanel.h"
#include "support/messageBoxes.h"
#include <QImageReader>
#include <QMap>

using namespace road;
using commonModule::Curr_Pos;
using modal::waitFor;

namespace {

struct Cell {
    QString labNumber, priority, status;
    int runNo = 1;
    bool picture = false;
    QString component;
};

// What the database holds for each position of a rack at a station kind:
// the sample's latest run of that group (a pending one is done for the
// bench).
QMap<int, Cell> cellsInDatabase(const QString& file, const QString& rackDesc, const QString& group)
{
    QMap<int, Cell> cells;
    const auto rows = labdb::query(
        file,
        "SELECT s.position, s.lab_number, s.priority, s.component_code, t.status, t.run_no, t.do_picture "
        "FROM sample s JOIN rack r ON r.rack_id = s.rack_id JOIN lab_tracking t ON t.lab_id = s.lab_id "
        "AND t.test_group = ?2 AND t.run_no = (SELECT max(run_no) FROM lab_tracking x "
        "WHERE x.lab_id = s.lab_id AND x.test_group = ?2) WHERE r.rack_desc = ?1",
        {rackDesc, group});
    for (const auto& row : rows) {
        Cell c;
        c.labNumber = row.value("lab_number").toString();
        c.priority = row.value("priority").toString();
        c.status = row.value("status").toString() == "PENDING" ? "DONE" : row.value("status").toString();
        c.runNo = row.value("run_no").toInt();
        c.picture = row.value("do_picture").toInt() == 1 && c.status == "READY";
        c.component = row.value("component_code").toString();
        cells.insert(row.value("position").toInt(), c);
    }
    return cells;
}

const QStringList EngineCodes = {"AENG", "AR", "DE", "EMD", "GE", "GRE", "MD", "MENG", "NE", "PE"};

// Every cell of the rack screen against the database: caption, frame and
// fill, and the status marks of the station.  Call with no position open.
void expectCellsMatchDatabase(const QString& file, const QString& group)
{
    Form_Rack& rack = Form_Rack::instance();
    const QMap<int, Cell> cells = cellsInDatabase(file, Curr_Rack().Rack_Desc, group);
    ASSERT_FALSE(cells.isEmpty());
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("cell " + std::to_string(i + 1));
        if (!cells.contains(i + 1)) {
            EXPECT_TRUE(rack.lbl_sample[i]->isHidden());
            EXPECT_EQ(rack.shp_sample[i]->BackColor, commonModule::Color_Grey);
            EXPECT_TRUE(rack.img_sample_status_screen[i]->isHidden());
            EXPECT_TRUE(rack.img_sample_status_water[i]->isHidden());
            continue;
        }
        const Cell& c = cells[i + 1];
        EXPECT_FALSE(rack.lbl_sample[i]->isHidden());
        EXPECT_EQ(rack.lbl_sample[i]->property("Caption").toString(), "\r\n" + c.labNumber);
        if (c.status == "READY")
            EXPECT_EQ(rack.shp_sample[i]->BorderColor, readyFrame(c.priority, c.runNo)) << c.priority.toStdString();
        else
            EXPECT_EQ(rack.shp_sample[i]->BorderColor, DoneFrame);
        const QString mark = c.status == "DONE" ? "done" : "ready";
        if (group == "VISUAL") {
            EXPECT_EQ(rack.img_sample_status_screen[i]->isHidden(), EngineCodes.contains(c.component));
            EXPECT_EQ(rack.img_sample_status_picture[i]->isHidden(), !c.picture);
            EXPECT_TRUE(rack.img_sample_status_water[i]->isHidden());
            EXPECT_EQ(Form_Rack::tag(rack.img_sample_status_screen[i]), mark);
        } else {
            EXPECT_FALSE(rack.img_sample_status_water[i]->isHidden());
            EXPECT_TRUE(rack.img_sample_status_screen[i]->isHidden());
            EXPECT_TRUE(rack.img_sample_status_picture[i]->isHidden());
            EXPECT_EQ(Form_Rack::tag(rack.img_sample_status_water[i]), mark);
        }
    }
}

// Rates the open sample on the test screen's rating panel: a click on the
// row, then on the choice; choice i stands for code i of the row's scale.
void rateOnPanel(int row, int choice)
{
    RatingPanel& panel = Form_Test::instance().rating();
    click(panel.img_opt[row]);
    click(panel.img_rating[choice]);
}

// Rates every visual row (0 to 7) of the open sample with its code `level`.
void rateVisual(int level)
{
    for (int row = 0; row < 8; ++row)
        rateOnPanel(row, level);
}

QVariantMap resultOf(const QString& file, const QString& labId)
{
    const auto rows = labdb::query(file, "SELECT * FROM screen_result WHERE lab_id = ?1", {labId.toLongLong()});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

QString testStatus(const QString& file, const QString& labId, const QString& group)
{
    return road::stored(file,
                        "SELECT status FROM lab_tracking WHERE lab_id = ?1 AND test_group = ?2 "
                        "ORDER BY run_no DESC LIMIT 1",
                        {labId.toLongLong(), group})
        .toString();
}

// A ready sample of the station on a rack other than `notOn`, at a rack the
// station lists: its lab number and rack.
std::pair<QString, QString> readySampleElsewhere(const QString& file, const QString& group, const QString& notOn)
{
    const auto rows = labdb::query(
        file,
        "SELECT s.lab_number, r.rack_desc FROM sample s JOIN rack r ON r.rack_id = s.rack_id "
        "JOIN lab_tracking t ON t.lab_id = s.lab_id AND t.test_group = ?1 AND t.status = 'READY' "
        "WHERE r.rack_desc <> ?2 AND r.is_test = 0 AND r.lab_code = 'LAB1' AND r.curr_user IS NULL "
        "ORDER BY r.rack_desc DESC, s.position DESC LIMIT 1",
        {group, notOn});
    if (rows.isEmpty())
        return {};
    return {rows.first().value("lab_number").toString(), rows.first().value("rack_desc").toString()};
}

// The cell (0-based) that shows `labNumber`, -1 for none.
int cellOf(const QString& labNumber)
{
    for (int i = 0; i < 20 && i < Curr_Rack().Pos.Count(); ++i)
        if (Curr_Rack().Pos(i + 1).Sample_Desc.trimmed() == labNumber)
            return i;
    return -1;
}


bool isJpeg(const QString& path)
{
    QImageReader reader(path);
    return reader.format() == "jpeg" && reader.size().width() > 0;
}

}  // namespace

// The visual station takes its pictures with the synthetic cameras the
// settings ask for and the converter the package ships.
class EndToEnd : public RoadTest {
protected:
    QByteArray extraSettings() const override
    {
        return "Camera_Back_End=synthetic\nConverter_Program=" BENCH_CONVERT "\n";
    }
};

TEST_F(EndToEnd, VisualStationFromChooserToExit)
{
    // The program's start: the cameras the settings name, the camera set-up
    // at the visual station's choice; the test screen's load installs the
    // real picture dialog.
    camera::SyntheticBench::get().reset();
    camera::chooseAtStart();
    ASSERT_EQ(camera::current(), camera::Kind::Synthetic);
    Form_CamConfig::installInChooser();
    seams.pictureTaker(nullptr);
    testsupport::MessageBoxes boxes;

    // Station, camera roles and login: camera 0 shows the colour view,
    // confirmed.
    Form_Test::iCameraColor = QVariant();
    Form_Test::iCameraBottom = 7;
    bool rolesAsked = false;
    pending << whenModal<Form_CamConfig>([](Form_CamConfig*) { return true; },
                                         [&rolesAsked, &boxes](Form_CamConfig* dialog) {
                                             rolesAsked = true;
                                             boxes.queue(QMessageBox::Yes);
                                             click(dialog->cmd_Config[0]);
                                         });
    ASSERT_NO_FATAL_FAILURE(chooseStation(0));
    EXPECT_TRUE(rolesAsked);
    EXPECT_EQ(boxes.texts, QStringList{"Are you sure?"});
    // The set-up dialog went with the chooser, its camera released.
    EXPECT_FALSE(Form_CamConfig::isLoaded());
    EXPECT_EQ(Form_Test::iCameraColor, QVariant(qint16(0)));
    EXPECT_EQ(Form_Test::iCameraBottom, 1);
    boxes.texts.clear();
    ASSERT_NO_FATAL_FAILURE(logIn("2468"));
    ASSERT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
    PictureTaker* realPictureDialog = pictureTaker::current();
    ASSERT_NE(realPictureDialog, nullptr);
    EXPECT_NE(realPictureDialog, &pictureDialog);
    EXPECT_FALSE(login().isVisible());
    EXPECT_TRUE(Form_Header::instance().isVisible());
    EXPECT_EQ(Form_Header::instance().lbl_UserDesc->text(), "maria lopez");
    EXPECT_EQ(Curr_Employee().Emp_Num, 1001);

    // The first rack is loaded and held by this station for Maria.
    Form_Rack& rack = rackScreen();
    EXPECT_TRUE(rack.isVisible());
    EXPECT_TRUE(Form_Test::instance().isVisible());
    const QString first = Curr_Rack().Rack_Desc;
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(rack.lbl_rackDesc->text(), first);
    EXPECT_EQ(holderOf(file, first), "VISUAL/1001");
    EXPECT_EQ(stored("SELECT count(*) FROM rack WHERE curr_user = 1001").toInt(), 1);
    EXPECT_NO_FATAL_FAILURE(expectCellsMatchDatabase(file, "VISUAL"));
    EXPECT_EQ(Curr_Pos, -1);

    // Pictures: a sample that needs them opens the picture dialog; the
    // cameras take both views and the converter writes them as JPEG files
    // into the picture folder; the mark turns done, and the thumbnails show
    // the pictures once the sample is shown again.  Rated and saved, the
    // sample is done with its pictures.
    int p = -1;
    for (int i : readyCells())
        if (p < 0 && position(i + 1).doPicture)
            p = i;
    ASSERT_GE(p, 0) << "the first rack has no sample that needs pictures";
    const QString pictureLab = position(p + 1).Sample_Desc.trimmed();
    const QString colourPicture = pictureDir + "/CLR_" + pictureLab + "_01.jpg";
    const QString bottomPicture = pictureDir + "/BTM_" + pictureLab + "_01.jpg";
    bool picturesTaken = false;
    pending << whenModal<Form_Pictures>([](Form_Pictures*) { return true; },
                                        [&picturesTaken](Form_Pictures* dialog) {
                                            picturesTaken = true;
                                            click(dialog->cmd_takePictures);
                                        });
    openCell(p);
    EXPECT_TRUE(picturesTaken);
    EXPECT_EQ(Curr_Pos, p);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
    EXPECT_TRUE(waitFor([&] { return isJpeg(colourPicture) && isJpeg(bottomPicture); }))
        << "no pictures in " << pictureDir.toStdString();
    openCell(p);
    const Thumbnails& thumbnails = Form_Test::instance().thumbnails();
    EXPECT_FALSE(thumbnails.img_color->pixmap().isNull());
    EXPECT_FALSE(thumbnails.img_bottom->pixmap().isNull());
    EXPECT_EQ(Form_Rack::tag(rack.img_sample_status_picture[p]), "done");
    EXPECT_EQ(record(p + 1).status_Image, 0);
    rateVisual(2);
    click(rack.img_save);
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
    const QString idP = labIdOfCell(p);
    EXPECT_EQ(resultOf(file, idP).value("status_image").toInt(), 0);
    EXPECT_FALSE(resultOf(file, idP).value("status_image").isNull());
    EXPECT_EQ(testStatus(file, idP, "VISUAL"), "DONE");
    // The rest of the road opens samples without taking pictures.
    seams.pictureTaker(&pictureDialog);

    // Open a ready sample: the cell lights up.
    const QList<int> ready = readyCells();
    ASSERT_GE(ready.size(), 3);
    const int a = ready[0], b = ready[1], c = ready[2];
    openCell(a);
    EXPECT_EQ(Curr_Pos, a);
    EXPECT_EQ(rack.shp_sample[a]->BackColor, commonModule::Color_White);
    EXPECT_EQ(commonModule::Curr_Lab_Number, position(a + 1).Sample_Desc.trimmed());

    // Rate it in full, then open the next one: the first cell's frame shows
    // its ratings complete (navy while the rack is being worked on).  The
    // second gets two ratings only.
    rateVisual(2);
    openCell(b);
    EXPECT_EQ(Curr_Pos, b);
    EXPECT_EQ(rack.shp_sample[a]->BorderColor, commonModule::Color_Navy);
    EXPECT_EQ(rack.shp_sample[a]->BackColor, RgbColor({44, 61, 77}));
    rateOnPanel(3, 3);  // silt
    rateOnPanel(7, 2);  // odour
    EXPECT_EQ(record(b + 1).Silt, "LTMOD");
    EXPECT_TRUE(record(b + 1).Edited);

    // Save: the full rating completes the sample, the partial one is kept.
    click(rack.img_save);
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
    const QString idA = labIdOfCell(a), idB = labIdOfCell(b);
    QVariantMap resA = resultOf(file, idA), resB = resultOf(file, idB);
    EXPECT_EQ(resA.value("silt").toString(), "LIGHT");
    EXPECT_EQ(resA.value("appearance").toString(), "MILKY");
    EXPECT_EQ(resA.value("odor").toString(), "BURNT");
    EXPECT_EQ(resA.value("visual_emp_num").toInt(), 1001);
    EXPECT_EQ(testStatus(file, idA, "VISUAL"), "DONE");
    EXPECT_EQ(resB.value("silt").toString(), "LTMOD");
    EXPECT_EQ(resB.value("odor").toString(), "BURNT");
    EXPECT_TRUE(resB.value("dirt").isNull());
    EXPECT_EQ(testStatus(file, idB, "VISUAL"), "READY");
    EXPECT_EQ(position(a + 1).Status, "DONE");
    EXPECT_EQ(rack.shp_sample[a]->BorderColor, DoneFrame);
    EXPECT_EQ(Form_Rack::tag(rack.img_sample_status_screen[a]), "done");
    EXPECT_TRUE(commonModule::Results_Saved);
    EXPECT_EQ(holderOf(file, first), "VISUAL/1001");

    // A rating not saved, then NEXT: the save question, "Yes" saves it.
    // After a save the bench takes the first outstanding rack, which still
    // is this one: given back and taken again.
    openCell(c);
    rateVisual(0);
    const QString idC = labIdOfCell(c);
    ASSERT_FALSE(rack.bttn_Nav[1]->isHidden());
    labdb::clearStatementLog();
    answerQuestion("lbl_Yes");
    click(rack.bttn_Nav[1]);
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
    EXPECT_EQ(resultOf(file, idC).value("appearance").toString(), "NORML");
    EXPECT_EQ(testStatus(file, idC, "VISUAL"), "DONE");
    EXPECT_EQ(Curr_Rack().Rack_Desc, first);
    EXPECT_EQ(holderOf(file, first), "VISUAL/1001");
    const QStringList sent = labdb::statementLog();
    EXPECT_TRUE(sent.first().contains("@action = 'PUT'")) << sent.first().toStdString();
    EXPECT_TRUE(sent.last().contains("@action = 'GET'")) << sent.last().toStdString();
    EXPECT_NO_FATAL_FAILURE(expectCellsMatchDatabase(file, "VISUAL"));

    // NEXT with nothing open: no question, the neighbour in the list is
    // taken and the first rack given back.
    click(rack.bttn_Nav[1]);
    const QString second = Curr_Rack().Rack_Desc;
    EXPECT_NE(second, first);
    EXPECT_EQ(holderOf(file, first), "");
    EXPECT_EQ(holderOf(file, second), "VISUAL/1001");
    EXPECT_EQ(rack.lbl_rackDesc->text(), second);
    EXPECT_NO_FATAL_FAILURE(expectCellsMatchDatabase(file, "VISUAL"));

    // PREV: back to the first rack, which shows the saved samples done.
    click(rack.bttn_Nav[0]);
    EXPECT_EQ(Curr_Rack().Rack_Desc, first);
    EXPECT_EQ(holderOf(file, second), "");
    EXPECT_EQ(holderOf(file, first), "VISUAL/1001");
    EXPECT_NO_FATAL_FAILURE(expectCellsMatchDatabase(file, "VISUAL"));
    EXPECT_EQ(rack.shp_sample[a]->BorderColor, DoneFrame);
    EXPECT_EQ(rack.shp_sample[c]->BorderColor, DoneFrame);

    // A priority filter: the rush button lists only racks with a ready rush
    // sample; the one chosen is loaded and held.
    ASSERT_FALSE(rack.img_rush->isHidden());
    const auto rushRacks = labdb::query(
        file,
        "SELECT DISTINCT r.rack_desc FROM rack r JOIN sample s ON s.rack_id = r.rack_id JOIN lab_tracking t "
        "ON t.lab_id = s.lab_id AND t.test_group = 'VISUAL' AND t.status = 'READY' WHERE s.priority = 'RUSH' "
        "AND r.is_test = 0 AND r.lab_code = 'LAB1' AND (r.curr_user IS NULL OR r.curr_user = 1001) ORDER BY 1");
    ASSERT_FALSE(rushRacks.isEmpty());
    const QString rushRack = rushRacks.last().value("rack_desc").toString();
    pickRack(rushRack);
    click(rack.img_rush);
    EXPECT_EQ(commonModule::Priority_Filter, "RUSH");
    EXPECT_EQ(Curr_Rack().Rack_Desc, rushRack);
    EXPECT_EQ(holderOf(file, rushRack), "VISUAL/1001");
    EXPECT_EQ(stored("SELECT count(*) FROM rack WHERE curr_user = 1001").toInt(), 1);
    EXPECT_EQ(Form_Rack::picture(rack.img_rush), Form_Rack::picture(rack.img_rush_on));
    // The striped button lifts the filter.
    click(rack.img_Priority);
    EXPECT_TRUE(commonModule::Priority_Filter.isEmpty());
    EXPECT_EQ(stored("SELECT count(*) FROM rack WHERE curr_user = 1001").toInt(), 1);

    // A lab-number search from the chooser's face: the rack holding the
    // sample is taken and the sample opened.
    const auto [wanted, wantedRack] = readySampleElsewhere(file, "VISUAL", Curr_Rack().Rack_Desc);
    ASSERT_FALSE(wanted.isEmpty());
    ASSERT_FALSE(rack.bttn_Nav[2]->isHidden());
    searchLabNumber(wanted.mid(3));  // leading zeros are filled in
    click(rack.bttn_Nav[2]);
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
    EXPECT_EQ(Curr_Rack().Rack_Desc, wantedRack);
    EXPECT_EQ(holderOf(file, wantedRack), "VISUAL/1001");
    EXPECT_EQ(stored("SELECT count(*) FROM rack WHERE curr_user = 1001").toInt(), 1);
    // The found sample is lit and named; the end of the navigation leaves
    // no position open, so the technician clicks it.
    const int open = cellOf(wanted);
    ASSERT_GE(open, 0);
    EXPECT_EQ(commonModule::Curr_Lab_Number, wanted);
    EXPECT_EQ(rack.shp_sample[open]->BackColor, commonModule::Color_White);
    openCell(open);
    EXPECT_EQ(Curr_Pos, open);
    rateVisual(1);

    // Lock: the working screens hide, nothing is saved or given back; Tom
    // logs in and finds the same rack, position and ratings.
    const int sentBeforeLock = labdb::statementLog().size();
    lock();
    EXPECT_TRUE(login().isVisible());
    EXPECT_FALSE(rack.isVisible());
    EXPECT_FALSE(Form_Header::instance().isVisible());
    EXPECT_EQ(labdb::statementLog().size(), sentBeforeLock);
    EXPECT_EQ(holderOf(file, wantedRack), "VISUAL/1001");
    ASSERT_NO_FATAL_FAILURE(logIn("1357"));
    EXPECT_TRUE(rack.isVisible());
    EXPECT_EQ(Form_Header::instance().lbl_UserDesc->text(), "tom becker");
    EXPECT_EQ(Curr_Employee().Emp_Num, 1002);
    EXPECT_EQ(Curr_Rack().Rack_Desc, wantedRack);
    EXPECT_EQ(Curr_Pos, open);
    EXPECT_EQ(record(open + 1).Silt, "VLITE");

    // Leave through the exit label: the save question, "Yes" stores Tom's
    // ratings, the rack is given back and the program ends.
    const QString idOpen = labIdOfCell(open);
    answerQuestion("lbl_Yes");
    click(rack.lbl_exit);
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
    EXPECT_EQ(resultOf(file, idOpen).value("silt").toString(), "VLITE");
    EXPECT_EQ(resultOf(file, idOpen).value("visual_emp_num").toInt(), 1002);
    EXPECT_EQ(testStatus(file, idOpen, "VISUAL"), "DONE");
    EXPECT_EQ(holderOf(file, wantedRack), "");
    EXPECT_EQ(stored("SELECT count(*) FROM rack WHERE curr_user IN (1001, 1002)").toInt(), 0);
    EXPECT_EQ(exits, QList<int>{0});
}

TEST_F(EndToEnd, WaterStationFromChooserToExit)
{
    ASSERT_NO_FATAL_FAILURE(chooseStation(1));
    // A wrong password first: one alert, still at the login screen.
    ASSERT_NO_FATAL_FAILURE(logIn("1111"));
    EXPECT_EQ(screen.alerts, QStringList{"Invalid login provided, please try again."});
    EXPECT_TRUE(login().isVisible());
    screen.alerts.clear();
    ASSERT_NO_FATAL_FAILURE(logIn("1357"));
    ASSERT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
    EXPECT_EQ(Form_Header::instance().lbl_Station->text(), "SPAT STATION [ SPAT ]");

    Form_Rack& rack = rackScreen();
    const QString first = Curr_Rack().Rack_Desc;
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(holderOf(file, first), "SPAT/1002");
    EXPECT_NO_FATAL_FAILURE(expectCellsMatchDatabase(file, "SPAT"));

    // Rate the water of two samples and save.
    const QList<int> ready = readyCells();
    ASSERT_GE(ready.size(), 2);
    const int a = ready[0], b = ready[1];
    openCell(a);
    rateOnPanel(8, 0);  // free water
    rateOnPanel(9, 3);  // emulsified water
    openCell(b);
    rateOnPanel(8, 6);
    click(rack.img_save);
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
    const QString idA = labIdOfCell(a), idB = labIdOfCell(b);
    EXPECT_EQ(resultOf(file, idA).value("h2o_free").toString(), "NEG");
    EXPECT_EQ(resultOf(file, idA).value("h2o_emul").toString(), ".5%");
    EXPECT_EQ(resultOf(file, idA).value("spat_emp_num").toInt(), 1002);
    EXPECT_EQ(testStatus(file, idA, "SPAT"), "DONE");
    EXPECT_EQ(resultOf(file, idB).value("h2o_free").toString(), ">10%");
    EXPECT_EQ(testStatus(file, idB, "SPAT"), "READY");
    EXPECT_EQ(rack.shp_sample[a]->BorderColor, DoneFrame);
    EXPECT_EQ(Form_Rack::tag(rack.img_sample_status_water[a]), "done");

    // NEXT after the save takes the first outstanding rack again; the
    // next NEXT its neighbour, PREV back: the racks change hands one at a
    // time.
    ASSERT_FALSE(rack.bttn_Nav[1]->isHidden());
    click(rack.bttn_Nav[1]);
    EXPECT_EQ(Curr_Rack().Rack_Desc, first);
    click(rack.bttn_Nav[1]);
    const QString second = Curr_Rack().Rack_Desc;
    EXPECT_NE(second, first);
    EXPECT_EQ(holderOf(file, first), "");
    EXPECT_EQ(holderOf(file, second), "SPAT/1002");
    EXPECT_NO_FATAL_FAILURE(expectCellsMatchDatabase(file, "SPAT"));
    click(rack.bttn_Nav[0]);
    EXPECT_EQ(Curr_Rack().Rack_Desc, first);
    EXPECT_EQ(holderOf(file, second), "");
    EXPECT_EQ(holderOf(file, first), "SPAT/1002");
    EXPECT_EQ(rack.shp_sample[a]->BorderColor, DoneFrame);

    // A lab-number search at the water station.
    const auto [wanted, wantedRack] = readySampleElsewhere(file, "SPAT", first);
    ASSERT_FALSE(wanted.isEmpty());
    searchLabNumber(wanted);
    click(rack.bttn_Nav[2]);
    EXPECT_EQ(Curr_Rack().Rack_Desc, wantedRack);
    EXPECT_EQ(holderOf(file, wantedRack), "SPAT/1002");
    EXPECT_EQ(holderOf(file, first), "");
    const int open = cellOf(wanted);
    ASSERT_GE(open, 0);
    EXPECT_EQ(rack.shp_sample[open]->BackColor, commonModule::Color_White);
    openCell(open);

    // A rating left unsaved and the exit label answered "No": nothing is
    // stored, the rack is given back, the program ends.
    rateOnPanel(8, 4);
    const QString idOpen = labIdOfCell(open);
    answerQuestion("lbl_No");
    click(rack.lbl_exit);
    EXPECT_NE(resultOf(file, idOpen).value("h2o_free").toString(), "1%");
    EXPECT_EQ(testStatus(file, idOpen, "SPAT"), "READY");
    EXPECT_EQ(holderOf(file, wantedRack), "");
    EXPECT_EQ(stored("SELECT count(*) FROM rack WHERE curr_station = 'SPAT'").toInt(), 0);
    EXPECT_EQ(exits, QList<int>{0});
}

// "Exit" on the login screen of a locked station.  Ratings not yet saved get
// the rack screen's save question, asked over the login screen; "Yes" stores
// them under the technician who rated, even after someone else's wrong
// password reset the logged-in record.  Then the rack is given back and the
// program ends, unless the technician cancelled.
struct LoginExitCase {
    const char* name;
    bool rate;           // a sample rated, not saved, before the lock
    const char* answer;  // the yes/no box's answer; nullptr: no question expected
    bool saved;          // the ratings are stored, under the rater
    bool ended;          // the rack was given back and the program ended
};

void PrintTo(const LoginExitCase& c, std::ostream* os) { *os << c.name; }

const LoginExitCase loginExitCases[] = {
    {"YesSavesUnderTheRaterThenEnds", true, "lbl_Yes", true, true},
    {"NoDropsTheRatingsThenEnds", true, "lbl_No", false, true},
    {"CancelStaysOnTheLoginScreenWithTheRackHeld", true, "lbl_Exit", false, false},
    {"NothingUnsavedEndsWithoutAQuestion", false, nullptr, false, true},
};

class LoginExit : public RoadTest, public ::testing::WithParamInterface<LoginExitCase> {};

TEST_P(LoginExit, SettlesTheRackBeforeTheEnd)
{
    const LoginExitCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(chooseStation(0));
    ASSERT_NO_FATAL_FAILURE(logIn("2468"));   // Maria, 1001
    const QString rackDesc = Curr_Rack().Rack_Desc;
    ASSERT_EQ(holderOf(file, rackDesc), "VISUAL/1001");
    const QList<int> ready = readyCells();
    ASSERT_FALSE(ready.isEmpty());
    const int cell = ready.first();
    const QString labId = labIdOfCell(cell);
    openCell(cell);
    if (c.rate)
        rateVisual(2);
    lock();
    ASSERT_NO_FATAL_FAILURE(logIn("0000"));   // a password nobody has
    ASSERT_EQ(screen.alerts, QStringList{"Invalid login provided, please try again."});
    ASSERT_EQ(Curr_Employee().Emp_Num, -1);
    screen.alerts.clear();

    bool asked = false;
    QWidget* owner = nullptr;
    pending << whenModal<Form_AlertYesNo>([](Form_AlertYesNo*) { return true; },
                                          [&](Form_AlertYesNo* box) {
                                              asked = true;
                                              owner = box->parentWidget();
                                              modal::click(box, c.answer ? c.answer : "lbl_Exit");
                                          },
                                          c.answer ? 8000 : 500);
    click(login().cmd_Exit);
    if (!c.answer)
        QTest::qWait(600);   // a question would have come by now

    EXPECT_EQ(asked, c.answer != nullptr);
    if (asked) {
        EXPECT_EQ(owner, &login()) << "the question is asked over the login screen";
    }
    EXPECT_TRUE(screen.alerts.isEmpty()) << screen.alerts.join(" | ").toStdString();
    const QVariantMap result = resultOf(file, labId);
    EXPECT_EQ(result.value("appearance").toString() == "MILKY", c.saved);
    if (c.saved) {
        EXPECT_EQ(result.value("visual_emp_num").toInt(), 1001);
        EXPECT_EQ(testStatus(file, labId, "VISUAL"), "DONE");
    } else {
        EXPECT_EQ(testStatus(file, labId, "VISUAL"), "READY");
    }
    EXPECT_EQ(holderOf(file, rackDesc), c.ended ? "" : "VISUAL/1001");
    EXPECT_EQ(exits, c.ended ? QList<int>{0} : QList<int>{});
    if (!c.ended) {
        EXPECT_TRUE(login().isVisible());
        EXPECT_TRUE(record(cell + 1).Edited) << "the ratings stay for the next login";
    }
}

INSTANTIATE_TEST_SUITE_P(Road, LoginExit, ::testing::ValuesIn(loginExitCases),
                         [](const ::testing::TestParamInfo<LoginExitCase>& info) { return std::string(info.param.name); });

/*
 * Builds the test screen as a frameless top-level widget and lets its parts do most of the work.
 * The constructor creates the layout first, then the form's own controls, then the rating panel,
 * status marks, camera group and thumbnails; each registers design places in twips before one
 * apply positions them all. The single instance is made on first use through LoadedForm, and
 * Form_Load then measures the camera-panel offsets and starts the rack screen with the clearing
 * and full-layout flags raised. The shared Curr_Pos decides which rack record the handlers and the
 * parts read.
 */
#include "screening/forms/Form_Test.h"
#include "screening/forms/testScreenPictures.h"
#include "db/dbConnection.h"
#include "racks/forms/Form_Rack.h"
#include "racks/rack.h"
#include "screening/forms/cameraGroup.h"
#include "screening/forms/ratingPanel.h"
#include "screening/forms/statusMarks.h"
#include "screening/forms/systemMessageBox.h"
#include "screening/forms/testScreenLayout.h"
#include "screening/forms/thumbnails.h"
#include "screening/rackSave.h"
#include "screening/visualTest.h"
#include "screening/screen.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include "station/forms/Form_Header.h"
#include "station/forms/Form_Login.h"
#include "station/forms/clickLabel.h"
#include "station/forms/formatLabel.h"
#include "station/forms/pictures.h"
#include "station/guard.h"
#include "station/stationKind.h"
#include "station/forms/loadedForm.h"
#include <QCheckBox>
#include <exception>
#include <QFrame>
#include <QPainter>
#include <QPushButton>

using namespace commonModule;

namespace {
// The one holder of the form: instance, isLoaded, unloadForTests and the destructor's forget all
// go through it.
LoadedForm<Form_Test> loaded;
}

Form_Test& Form_Test::instance()
{
    // The first lambda only constructs. The second runs Form_Load afterwards, so the load sees
    // every part already built.
    return loaded.instance([] { return new Form_Test(); }, [](Form_Test& test) { test.Form_Load(); });
}

bool Form_Test::isLoaded() { return loaded.isLoaded(); }

void Form_Test::unloadForTests() { loaded.unload(); }

// Item 0 gives "done" and any other item gives "ready". For example, ("water", 1) yields
// ":/images/racks/rack_status_water_ready.svg".
QString Form_Test::statusPicture(const QString& mark, int item)
{
    return QStringLiteral(":/images/racks/rack_status_%1_%2.svg")
        .arg(mark, item == 0 ? QStringLiteral("done") : QStringLiteral("ready"));
}

Form_Test::Form_Test() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_Test"));
    // Must come first: every control below records its design rectangle in this layout's places.
    layout_ = std::make_unique<TestScreenLayout>(*this);
    // design calls only record a rectangle, with left and top first; nothing moves until
    // places.apply() further down.
    testScreenControls::TwipsPlaces& places = layout_->places();

    // Starts unchecked and hidden; Form_Load copies its state into Debug_Mode.
    chk_debug = new QCheckBox(QStringLiteral("debug"), this);
    chk_debug->setObjectName(QStringLiteral("chk_debug"));
    chk_debug->setChecked(false);
    chk_debug->hide();

    // Panel item 2, the status marks and the camera group are parented here. While Frame2 stays
    // hidden, Qt keeps all of them from showing, even ones that are shown themselves.
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    places.design(Frame2, 4470, 9000, 6375, 5625);
    Frame2->hide();

    // Index 0 is the screening panel, 1 the water panel and 2 the camera panel. Sizes are picture
    // pixels; places are twips as left, top, width, height.
    static const char* const panels[3] = {"panel_screening.svg", "panel_water.svg", "panel_camera.svg"};
    static const QSize panelSizes[3] = {QSize(279, 291), QSize(279, 99), QSize(279, 306)};
    static constexpr int panelPlaces[3][4] = {{90, 1260, 4185, 4365}, {90, 5820, 4185, 1485}, {2460, 300, 4185, 4590}};
    for (int i = 0; i < 3; ++i) {
        // The cast gives both arms of the conditional the common type QWidget*; QFrame* and
        // Form_Test* have none without it.
        img_win_opt[i] = testScreenControls::image(i == 2 ? Frame2 : static_cast<QWidget*>(this),
                                             QStringLiteral("img_win_opt_%1").arg(i), panelSizes[i]);
        testScreenControls::setPicture(img_win_opt[i], testScreenControls::resource(QString::fromLatin1(panels[i])));
        places.design(img_win_opt[i], panelPlaces[i][0], panelPlaces[i][1], panelPlaces[i][2], panelPlaces[i][3]);
        img_win_opt[i]->hide();
        // Lowered to the bottom of its siblings, so rows and labels created later paint over the
        // panel background.
        img_win_opt[i]->lower();
    }

    cmd_AddVisual = new QPushButton(QStringLiteral("ADD VISUAL TEST"), this);
    cmd_AddVisual->setObjectName(QStringLiteral("cmd_AddVisual"));
    {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPointSizeF(8.25);
        font.setBold(true);
        cmd_AddVisual->setFont(font);
    }
    // Drawn like the bench's other buttons: navy face, amber edge.
    cmd_AddVisual->setStyleSheet(QStringLiteral(
        "QPushButton { background: #17314a; color: #ffffff; border: 2px solid #e9b019; border-radius: 6px; }"
        "QPushButton:pressed { background: #e9b019; color: #17314a; }"));
    places.design(cmd_AddVisual, 120, 7320, 4095, 975);
    cmd_AddVisual->hide();
    // The click runs inside guard::run, like the handlers the parts connect.
    connect(cmd_AddVisual, &QPushButton::clicked, this, [this] { guard::run([this] { cmd_AddVisual_Click(); }); });

    // Built after Frame2 because the marks and the camera group take it as their parent. All parts
    // write into the same places, which the next line applies at once.
    rating_ = std::make_unique<RatingPanel>(*this, places);
    marks_ = std::make_unique<StatusMarks>(*this, Frame2, places);
    camera_ = std::make_unique<CameraGroup>(*this, Frame2, places);
    thumbnails_ = std::make_unique<Thumbnails>(*this, places);
    places.apply();

    // Item 0 is the done picture and item 1 the ready picture, each rendered at 32 x 26 px for the
    // three marks.
    const QSize mark(32, 26);
    for (int item = 0; item < 2; ++item) {
        img_screen[item] = pictures::render(statusPicture(QStringLiteral("screen"), item), mark);
        img_water[item] = pictures::render(statusPicture(QStringLiteral("water"), item), mark);
        img_capture[item] = pictures::render(statusPicture(QStringLiteral("capture"), item), mark);
    }
}

// Tells the holder that this form is gone.
Form_Test::~Form_Test() { loaded.forget(this); }

void Form_Test::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the whole form with slate, then paints the stripes picture in repeating rows over it.
    painter.fillRect(rect(), toQColor(Color_Slate));
    pictures::paintRepeatingRows(painter, QStringLiteral(":/images/racks/rack_stripes.svg"), QSize(2000, 2000),
                                 pictures::StripesPeriod);
}

// ---------------------------------------------------------------- start

void Form_Test::Form_Load()
{
    // The camera group's design distances, before anything moves.
    const testScreenControls::TwipsPlaces& places = layout_->places();
    // Read from the design places, not from widget geometry. cameraTop is the camera panel's 300
    // twips. With picOpt item 1 and lbl_Capture both designed at top 600, vPicOpt_Offset and
    // iCapture_Offset each come out as 300.
    const double cameraTop = places.at(img_win_opt[2]).top;
    vStatus_Offset = places.at(marks_->img_status[2]).top - cameraTop;
    // Sign is reversed from the other offsets: camera top minus the status label's top.
    iCamera_Offset = int(cameraTop - places.at(marks_->lbl_Status[2]).top);
    vPicOpt_Offset = places.at(camera_->img_picOpt[1]).top - cameraTop;
    iCapture_Offset = int(places.at(camera_->lbl_Capture).top - cameraTop);
    // While the rack screen starts (below) it lays this panel out: empty,
    // and in full.
    bClearing_Panel = true;
    bFull_Layout = true;
    // The station chosen at start, before the rack screen starts: the
    // rack chooses the sample record class from it.
    Curr_Employee().Station = Form_Login::instance().UserStation;
    Form_Header::instance().showStation();
    // The rack queries read it while the rack screen starts.
    Debug_Mode = chk_debug->isChecked();
    // First use of the rack screen: it starts here.
    Form_Rack::instance().Save_bttn_toggle(false);
    // Runs while bClearing_Panel is still true, so each emptied value label skips the rack
    // screen's status refresh.
    rating_->clearValues();
    // Lowered only after the rack screen has started; later layouts show and hide controls without
    // placing them.
    bClearing_Panel = false;
    bFull_Layout = false;
    // The picture dialog loads hidden; at the visual station it prepares
    // the cameras.
    testScreenPictures::Load_Picture_Dialog();
}

void Form_Test::Init()
{
    // Repaints the form, then empties the text the camera group's labels were built with.
    update();
    camera_->lbl_SwapView->clear();
    camera_->lbl_Capture->clear();
    Resize_Interface();
    Set_Panel_State(QStringLiteral("idle"));
}

void Form_Test::Set_Default_Cameras()
{
    // iCameraColor is a QVariant, so this stores the int 0.
    iCameraColor = 0;
    iCameraBottom = 1;
}

// Does nothing.
void Form_Test::Empty_Sub() {}

// These hooks do nothing; calls by these names return at once.
void Form_Test::User_Login() {}
void Form_Test::ReActivate() {}
void Form_Test::Hibernate() {}
void Form_Test::After_Login() {}
void Form_Test::User_Logout() {}
void Form_Test::Nav_Start() {}

void Form_Test::Nav_End()
{
    // With no current position and the clearing flag up, the layout runs for position -1: it hides
    // the rows, and value changes leave the rack screen alone.
    Curr_Pos = -1;
    bClearing_Panel = true;
    Layout_Panel();
    bClearing_Panel = false;
}

void Form_Test::Rack_OnClick()
{
    // Closes the choice list, sets the rows to their idle look and hides the thumbnails.
    Show_Rating_Choices(false, false);
    Set_Panel_State(QStringLiteral("idle"));
    thumbnails_->hide();
}

void Form_Test::Quick_Hide()
{
    Show_Rating_Choices(false, false);
    thumbnails_->hide();
}

bool Form_Test::Process_Sample(qint16 Index, const QVariant& sSampleID, const QString& sStatus)
{
    Q_UNUSED(sSampleID);
    // An empty status refuses the position before anything on screen changes.
    if (sStatus.isEmpty())
        return false;
    // Only when a position is already open does the rack status refresh and the sample redraw.
    if (Curr_Pos != -1) {
        Form_Rack::instance().lbl_status_update();
        // Quick_Show takes a non-const reference; the copy keeps Index unchanged for the layout
        // below.
        qint16 shown = Index;
        Quick_Show(shown);
    }
    // The save button is enabled for every accepted position.
    Form_Rack::instance().Save_bttn_toggle(true);
    Show_Rating_Choices(false, false);
    // Laid out for the position clicked, which the rack screen makes current
    // next: what shows (the add-visual button, the camera group) is that
    // sample's, not the one left.
    layout_->Layout_Panel(Index);
    return true;
}

void Form_Test::Quick_Show(qint16& Index)
{
    // Switches the panel to "off" first, which the rows draw in their selectable look. It does
    // this even when the method then returns with no record.
    Set_Panel_State(QStringLiteral("off"));
    Screen* rec = RatingPanel::currentRecord();
    // Only Index 0 to 19 is drawn, since the rack's per-position icons are read by Index below.
    if (!rec || Index < 0 || Index >= 20)
        return;
    const StationKind station = stationKindOf(Curr_Employee().Station);
    Form_Rack& rack = Form_Rack::instance();
    // A database that cannot be reached while the stored results are read
    // is told once, after the sample is shown from memory: the technician
    // keeps seeing, and can go on rating, what is held.
    std::exception_ptr failure;
    // Ratings changed since the last save are the technician's: reading the
    // stored results over them would lose them, so they are read only for a
    // record that holds none.
    if (rec->isProcessed && !rec->wasViewed && !rec->Edited) {
        try {
            rec->Get_Current_Results();
            // The image mark is refreshed when the record has an image status, or when the rack
            // shows no picture icon for this position.
            if (rec->status_Image >= 0 || !rack.img_sample_status_picture[Index]->isVisibleTo(&rack))
                img_status_update(2);
            // The visual mark (0) and the water mark (1) refresh only at their own station and
            // only when the record's status is set.
            if (station == StationKind::Visual && rec->status_Visual >= 0)
                img_status_update(0);
            if (station == StationKind::Spat && rec->status_Spat >= 0)
                img_status_update(1);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    Hide_Rating_Panel();
    // Each row's value is looked up in the record by the Tag on the row picture, which names its
    // field.
    for (int i = 0; i < RatingPanel::Rows; ++i)
        rating_->setValue(i, rec->Get_Rating_String(testScreenControls::tag(rating_->img_opt[i])));
    marks_->copyFromRack(Index);
    // The picture mark shows only away from the water station, and only when the rack shows this
    // position's picture icon.
    marks_->img_status[2]->setVisible(station != StationKind::Spat &&
                                      rack.img_sample_status_picture[Index]->isVisibleTo(&rack));
    Load_Pictures();
    // Hidden again after the pictures load.
    Hide_Rating_Panel();
    if (failure)
        std::rethrow_exception(failure);
}

bool Form_Test::Rack_Refresh(bool bIsStartUp)
{
    // The flag is ignored. The values are emptied and the result is always true.
    Q_UNUSED(bIsStartUp);
    // The clearing flag is not raised here, so each emptied label triggers the rack screen's
    // status refresh.
    rating_->clearValues();
    return true;
}

QString Form_Test::Sample_Component_String(const QVariant& Index)
{
    // Matched exactly and case-sensitively: a code of "GE" gives "ENG", while "ge" gives an empty
    // string.
    static const QStringList engines = {"AENG", "AR", "DE", "EMD", "GE", "GRE", "MD", "MENG", "NE", "PE"};
    try {
        const int item = Index.toInt();
        // Item 0 is no position, because positions are 1-based.
        if (item == 0)
            return QString();
        return engines.contains(Curr_Rack().Pos(item).Component_Code) ? QStringLiteral("ENG") : QString();
    } catch (...) {
        return QString();
    }
}

// ---------------------------------------------------------------- saving

int Form_Test::Save_Results()
{
    // Cleared first, so after the call they describe only this save.
    Failed_Lab_Numbers.clear();
    Failed_Save_Message.clear();
    Quick_Hide();
    Form_Rack& rackScreen = Form_Rack::instance();
    // Each position is redrawn as it is saved, as a loaded rack draws it:
    // with a position open, a sample finished before the rack was taken
    // would take the panel's navy for its frame and lab number and vanish
    // into the panel.  A finished sample is no longer current; one still
    // outstanding stays.
    const RackSaveOutcome outcome = saveRackResults(Curr_Rack(), Curr_Employee(), [&](qint16 place) {
        // place is 0-based, which is why the status is read at place + 1. Example: with Curr_Pos
        // 3, saving place 3 as "DONE" leaves no current position; "PENDING" keeps 3.
        const qint16 open = Curr_Pos;
        Curr_Pos = -1;
        rackScreen.Init_Rack_Position(place);
        Curr_Pos = open;
        if (place == Curr_Pos && Curr_Rack().Pos(place + 1).Status == QLatin1String("DONE"))
            Curr_Pos = -1;
    });
    Failed_Lab_Numbers = outcome.failedLabNumbers;
    Failed_Save_Message = unsavedResultsMessage(outcome);
    // The panel goes idle only when nothing failed; otherwise it keeps its state.
    if (outcome.failures == 0)
        Set_Panel_State(QStringLiteral("idle"));
    return outcome.failures;
}

bool Form_Test::AllSaved() { return allPositionsFinished(Curr_Rack()); }

void Form_Test::On_AfterSave()
{
    // Without a current position inside the rack, the call changes nothing.
    if (Curr_Pos < 0 || Curr_Pos >= Curr_Rack().Pos.Count())
        return;
    const QString status = Curr_Rack().Pos(Curr_Pos + 1).Status;
    // Any other status leaves the panel as it was.
    if (status == QLatin1String("DONE") || status == QLatin1String("PENDING"))
        Set_Panel_State(QStringLiteral("idle"));
}

void Form_Test::cmd_AddVisual_Click()
{
    // The button stays visible after a navigation, so it can be clicked with
    // no sample current: that inserts nothing.
    bool inserted = false;
    if (Curr_Pos >= 0 && Curr_Pos < Curr_Rack().Pos.Count())
        inserted = insertVisualTest(Curr_Rack().Pos(Curr_Pos + 1).Lab_Id);
    // Both outcomes use the same third argument, and only the message text differs.
    systemMessageBox::inform(
        this, inserted ? QStringLiteral("Test inserted") : QStringLiteral("Error occured while inserting test"),
        QStringLiteral("addVisualTestAnswer"));
}

// ---------------------------------------------------------------- rating panel

void Form_Test::img_opt_Click(qint16 Index) { rating_->img_opt_Click(Index); }
// Clicking a value label behaves like clicking its row.
void Form_Test::lbl_Scrn_Value_Click(qint16 Index) { img_opt_Click(Index); }
// A choice's description and its box both select the choice.
void Form_Test::lbl_rating_desc_Click(qint16 Index) { Set_Rating(Index); }
void Form_Test::img_rating_Click(qint16 Index) { Set_Rating(Index); }

void Form_Test::lbl_Scrn_Value_Change(qint16 Index)
{
    Q_UNUSED(Index);
    // The row index is not used. Every value change refreshes the rack screen's status unless the
    // panel is being cleared.
    if (!bClearing_Panel)
        Form_Rack::instance().lbl_status_update();
}

void Form_Test::img_setNormal_Click(qint16 Index) { rating_->img_setNormal_Click(Index); }

void Form_Test::lbl_Status_Click(qint16 Index)
{
    // Only the three marks, 0 to 2, are accepted.
    if (Index >= 0 && Index <= 2)
        img_status_update(Index);
}

void Form_Test::Set_Panel_State(const QString& sState)
{
    // Any other word returns before any part changes.
    if (sState != QLatin1String("on") && sState != QLatin1String("idle") && sState != QLatin1String("off"))
        return;
    rating_->setRowsState(sState);
    const StationKind station = stationKindOf(Curr_Employee().Station);
    if (station == StationKind::Visual || station == StationKind::Screening)
        camera_->setState(sState == QLatin1String("off") ? 1 : sState == QLatin1String("idle") ? 0 : 2);
    // The all-normal buttons take their active picture only in "off", the state a shown sample is
    // in.
    rating_->setNormalButtons(sState == QLatin1String("off"));
    marks_->setPanelState(sState);
}

void Form_Test::Show_Rating_Choices(bool bShow, bool bForce) { rating_->Show_Rating_Choices(bShow, bForce); }
void Form_Test::Select_Field(qint16 row) { rating_->Select_Field(row); }
void Form_Test::Load_Rating_Choices(const QString& sField, qint16 row) { rating_->Load_Rating_Choices(sField, row); }
void Form_Test::Hide_Rating_Panel() { rating_->Hide_Rating_Panel(); }
void Form_Test::Set_Rating(qint16 Index) { rating_->Set_Rating(Index); }

// ---------------------------------------------------------------- status marks and thumbnails

void Form_Test::img_status_update(qint16 Index) { marks_->img_status_update(Index); }

QString Form_Test::get_picture_fileName(const QString& sType, const QString& sLabNumber)
{
    return Thumbnails::get_picture_fileName(sType, sLabNumber);
}

void Form_Test::lbl_Capture_Click()
{
    // Confirm_Capture always returns true, so only an open position is needed.
    if (Curr_Pos != -1 && Confirm_Capture())
        Mark_Pictures_Done();
}

void Form_Test::Mark_Pictures_Done() { marks_->markPicturesDone(); }
// Both camera pictures retake the pictures.
void Form_Test::img_color_Click() { Retake_Pictures(); }
void Form_Test::img_bottom_Click() { Retake_Pictures(); }
// Does nothing.
void Form_Test::lbl_SwapView_Click() {}
void Form_Test::Load_Pictures() { thumbnails_->Load_Pictures(); }
void Form_Test::Retake_Pictures() { thumbnails_->Retake_Pictures(); }
bool Form_Test::Confirm_Capture() { return true; }

// ---------------------------------------------------------------- layout

void Form_Test::Resize_Interface() { layout_->Resize_Interface(); }
// Lays out for the current position, or -1 when none is open.
void Form_Test::Layout_Panel() { layout_->Layout_Panel(Curr_Pos); }
void Form_Test::Align_With_Rack() { layout_->Align_With_Rack(); }

#pragma once
// The test screen: the panel right of the rack screen on which the sample of
// the current rack position is shown and rated.  Its start starts the rack
// screen; the rack screen drives it through the operations below.
//
// The form is a shell: it keeps the operations by the names the rest of the
// program calls and hands the work to its parts beside it: the rating panel
// (rows, value labels, choice list, all-normal buttons), the status marks,
// the thumbnails, the camera group and the layout.
//
// The parts call back through this shell and into the rack screen rather
// than into each other: a click on a row or a mark is one of the form's
// named handlers (it may also redraw the choice list, the other marks and
// the current cell), and the cells belong to the rack screen, which
// recolours one whenever a rating or a mark changes.  So the parts include
// this header (and those that touch the cells Form_Rack.h) while the shell
// includes the parts: the loop is the form's own, as it would be had the
// parts stayed inside it.
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QPushButton;
class ClickLabel;
class CameraGroup;
class RatingPanel;
class StatusMarks;
class TestScreenLayout;
class Thumbnails;

template <class Form>
class LoadedForm;

class Form_Test : public QWidget {
    Q_OBJECT
public:
    // The one test screen.  Its first use runs its load, which starts the
    // rack screen.
    static Form_Test& instance();
    static bool isLoaded();
    // Destroys the test screen (tests).
    static void unloadForTests();

    // Camera roles, set by the camera set-up dialog before the test screen
    // is loaded.
    static inline QVariant iCameraColor;
    static inline qint16 iCameraBottom = 0;

    // The status-mark pictures, item 0 done, item 1 ready (32 x 26 px).
    std::array<QPixmap, 2> img_screen, img_water, img_capture;
    // The resource names of those pictures (the rack screen copies them by
    // name so that a cell's icon can be compared with the picture it shows).
    static QString statusPicture(const QString& mark, int item);

    // Controls of the form itself; the rest belong to its parts.
    QCheckBox* chk_debug = nullptr;
    // The screening, water and camera panels' backgrounds; item 2 lies in
    // the hidden Frame2.
    std::array<ClickLabel*, 3> img_win_opt{};
    // Holds the camera group; hidden and never shown.
    QFrame* Frame2 = nullptr;
    QPushButton* cmd_AddVisual = nullptr;

    RatingPanel& rating() { return *rating_; }
    StatusMarks& marks() { return *marks_; }
    Thumbnails& thumbnails() { return *thumbnails_; }
    CameraGroup& camera() { return *camera_; }
    TestScreenLayout& panelLayout() { return *layout_; }

    // True while the panel is laid out empty: the layout hides the rows and
    // a value label's change leaves the rack screen alone.
    bool bClearing_Panel = false;
    // True only during the load: the layout places controls, not only shows.
    bool bFull_Layout = false;
    // Design distances from the camera panel's top, in twips, measured at
    // load before anything moves.
    double vStatus_Offset = 0;
    int iCamera_Offset = 0;
    double vPicOpt_Offset = 0;
    int iCapture_Offset = 0;

    // Start of the panel, called by the rack screen's start.
    void Init();
    void User_Login();
    void ReActivate();
    void Hibernate();
    void After_Login();
    void User_Logout();
    // Hooks of the rack screen's navigation: first and last.
    void Nav_Start();
    void Nav_End();
    // A rack has been loaded: the panel goes idle.
    void Rack_OnClick();
    // Closes the choice list and hides the thumbnails.
    void Quick_Hide();
    // The technician opened position `Index` (0-based) with status
    // `sStatus`; False refuses the position.
    bool Process_Sample(qint16 Index, const QVariant& sSampleID, const QString& sStatus);
    // Shows the current sample; `Index` is the position whose icons are read.
    void Quick_Show(qint16& Index);
    // Empties and restyles the value labels; True.
    bool Rack_Refresh(bool bIsStartUp);
    // "ENG" when the component of item `Index` (1-based) of the rack's
    // positions is an engine component, else empty.
    QString Sample_Component_String(const QVariant& Index);

    // Saves every position of the rack with the logged-in technician and
    // station, in position order; each position takes the status and
    // priority the database answered and is redrawn.  A current position
    // that is now "DONE" stops being current.  Returns the number of
    // occupied positions whose save failed; their records keep their
    // ratings, and the lab numbers of those holding ratings not saved are
    // left in Failed_Lab_Numbers.  When the database cannot be reached or
    // does not answer, the save stops there and the positions not yet sent
    // count as failed without being tried.
    int Save_Results();
    QStringList Failed_Lab_Numbers;
    // The one alert about the save just made: what the database listed, why
    // the save stopped, the samples not saved; empty when nothing failed.
    QString Failed_Save_Message;
    // Every position is finished (empty, "DONE" or "PENDING").
    bool AllSaved();
    // After the rack's results were saved: the panel goes idle.
    void On_AfterSave();
    // "ADD VISUAL TEST".
    void cmd_AddVisual_Click();

    // The rating panel.
    void img_opt_Click(qint16 Index);
    void lbl_Scrn_Value_Click(qint16 Index);
    void lbl_rating_desc_Click(qint16 Index);
    void img_rating_Click(qint16 Index);
    void lbl_Scrn_Value_Change(qint16 Index);
    void img_setNormal_Click(qint16 Index);
    void lbl_Status_Click(qint16 Index);
    // "on", "idle" or "off"; any other word does nothing.
    void Set_Panel_State(const QString& sState);
    void Show_Rating_Choices(bool bShow, bool bForce);
    void Select_Field(qint16 row);
    void Load_Rating_Choices(const QString& sField, qint16 row);
    void Hide_Rating_Panel();
    void Set_Rating(qint16 Index);

    // The status marks and the thumbnails.
    void img_status_update(qint16 Index);
    QString get_picture_fileName(const QString& sType, const QString& sLabNumber);
    void lbl_Capture_Click();
    void img_color_Click();
    void img_bottom_Click();
    void lbl_SwapView_Click();
    void Load_Pictures();
    void Retake_Pictures();
    bool Confirm_Capture();
    // The pictures of the current sample were taken: both picture marks
    // show done and the record's picture status is complete.
    void Mark_Pictures_Done();

    // The layout beside the rack screen.
    void Resize_Interface();
    void Layout_Panel();
    void Align_With_Rack();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Form_Test();
    ~Form_Test() override;
    friend class LoadedForm<Form_Test>;  // the one that deletes it
    void Form_Load();
    void Set_Default_Cameras();
    void Empty_Sub();

    std::unique_ptr<RatingPanel> rating_;
    std::unique_ptr<StatusMarks> marks_;
    std::unique_ptr<Thumbnails> thumbnails_;
    std::unique_ptr<CameraGroup> camera_;
    std::unique_ptr<TestScreenLayout> layout_;

};

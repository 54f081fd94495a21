#pragma once
// The test screen: the panel right of the rack screen on which the sample of
// the current rack position is shown and rated.  Its start starts the rack
// screen; the rack screen drives it through the operations below.
//
// The rack's results are saved here.  The rating panel and the status marks
// with their thumbnails are still to come; until then the operations keep
// the rack screen's road working: the start, the layout beside the rack
// panel and the hand-over of a position.
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <array>

class QCheckBox;

class Form_Test : public QWidget {
    Q_OBJECT
public:
    // The one test screen.  Its first use runs its load, which starts the
    // rack screen.
    static Form_Test& instance();
    static bool isLoaded();
    // Destroys the test screen (tests).
    static void unloadForTests();

    // Camera roles, set by the camera set-up dialog.
    QVariant iCameraColor;
    qint16 iCameraBottom = 0;

    // The status-mark pictures, item 0 done, item 1 ready (32 x 26 px).
    std::array<QPixmap, 2> img_screen, img_water, img_capture;
    // The resource names of those pictures (the rack screen copies them by
    // name so that a cell's icon can be compared with the picture it shows).
    static QString statusPicture(const QString& mark, int item);

    QCheckBox* chk_debug = nullptr;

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
    // Hides the thumbnails.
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
    // occupied positions whose save failed; their lab numbers are left in
    // Failed_Lab_Numbers, and their records keep their ratings.  When the
    // database cannot be reached, the positions not yet sent count as
    // failed without being tried.
    int Save_Results();
    QStringList Failed_Lab_Numbers;
    // Every position is finished (empty, "DONE" or "PENDING").
    bool AllSaved();
    // The rating panel's state ("idle" after a save without failures).  The
    // rating panel fills this in; until then it changes nothing.
    void Set_Panel_State(const QString& sState);

    // The layout beside the rack screen.
    void Resize_Interface();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Form_Test();
    ~Form_Test() override;
    void Form_Load();
    void Align_With_Rack();

    static Form_Test* the_;
};

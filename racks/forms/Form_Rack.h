#pragma once
// The rack screen: the program's main window.  It covers the screen and shows
// the rack at the bench in a framed panel of 20 position cells, with the
// navigation buttons, the priority filter, the save image and the exits.
#include "racks/rackDrawing.h"
#include "station/commonModule.h"
#include "station/forms/outlineShape.h"
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>

class ClickLabel;
class Employee;
class QComboBox;
class QLabel;

template <class Form>
class LoadedForm;

class Form_Rack : public QWidget {
    Q_OBJECT
public:
    // The one rack screen; its first use runs its load.
    static Form_Rack& instance();
    static bool isLoaded();
    // Destroys the rack screen (tests).
    static void unloadForTests();

    // Size of one position cell, in twips.
    qint16 rack_width = 0;
    qint16 rack_height = 0;

    // Controls, named as the form's design names them.
    OutlineShape* shp_rackPanel = nullptr;
    std::array<OutlineShape*, 1> shp_holder{};
    std::array<OutlineShape*, 20> shp_sample{};
    std::array<ClickLabel*, 20> lbl_sample{}, lbl_Info{}, lbl_Result{};
    std::array<ClickLabel*, 20> img_sample_status_screen{}, img_sample_status_water{},
        img_sample_status_picture{};
    std::array<ClickLabel*, 3> bttn_Nav{};
    ClickLabel *img_Priority = nullptr, *img_retest = nullptr, *img_rush = nullptr,
               *img_urgent = nullptr, *img_critical = nullptr;
    ClickLabel *img_retest_on = nullptr, *img_retest_idle = nullptr, *img_rush_on = nullptr,
               *img_rush_idle = nullptr, *img_urgent_on = nullptr, *img_urgent_idle = nullptr,
               *img_critical_on = nullptr, *img_critical_idle = nullptr;
    ClickLabel *img_save = nullptr, *img_save_idle = nullptr, *img_save_on = nullptr;
    ClickLabel* img_Exit = nullptr;
    ClickLabel* lbl_exit = nullptr;
    QLabel *lbl_rackDesc = nullptr, *lbl_RackDate = nullptr, *lbl_RackStatus = nullptr;
    ClickLabel* img_ptr = nullptr;
    OutlineShape* shp_ActiveWO = nullptr;
    QLabel* lbl_ActiveWo = nullptr;
    QComboBox* cbo_TestGroups = nullptr;

    // Pictures and tags of image controls.
    static QString picture(const QWidget* image);
    static void setPicture(ClickLabel* image, const QString& resource);
    static QString tag(const QWidget* control);

    // Places and sizes in twips; applyLayout() puts the widgets there.
    rackDrawing::RackLayout& layout() { return layout_; }
    void applyLayout();
    int twipsTop() const;
    void setTwipsTop(int top);
    void setTwipsHeight(int height);

    // Layout of the panel and its cells.
    void Resize_Rack(int iOffsetX, int iOffsetY);

    // Drawing of the positions.
    QVariant Get_Position_Color(const QVariant& Index, bool bFill, const QString& sStatus,
                                const QString& sPriority, const QVariant& vRunNo);
    void Init_Rack_Position(qint16 Index);
    void Show_Rack();
    void Reset_Interface();
    void Save_bttn_toggle(bool isOn);

    // Navigation, saving and exit.
    void bttn_Nav_Click(qint16& Index);
    void Get_Racks(qint16& Index, QString& sRackName);
    // The save question; `owner` is the box's owner (the rack screen when
    // none is given).  True means stop (the technician cancelled, or a save
    // did not go through).
    bool Requires_saving(QWidget* owner = nullptr);
    void img_save_Click();
    void img_Exit_Click();
    void lbl_exit_Click();
    // The program ends from the login screen of a locked station: ratings
    // not yet saved get the save question (owned by `owner`); the save and
    // the release go under `lockedBy`, the technician logged in when the
    // station was locked.  False when the technician cancelled or a save did
    // not go through: the program goes on.
    bool End_From_Login_Screen(QWidget* owner, const Employee& lockedBy);
    void Form_Unload();

    // Position selection.
    void lbl_sample_Click(qint16& Index);
    void lbl_Info_Click(qint16 Index) { lbl_sample_Click(Index); }
    void lbl_Result_Click(qint16 Index) { lbl_sample_Click(Index); }
    void img_sample_status_screen_Click(qint16 Index) { lbl_sample_Click(Index); }
    void img_sample_status_water_Click(qint16 Index) { lbl_sample_Click(Index); }
    void img_sample_status_picture_Click(qint16 Index) { lbl_sample_Click(Index); }
    void Rack_Pos_Activate(qint16 Index);
    void Rack_Pos_DeActivate(qint16 Index);
    void Select_Lab_Number(const QString& sLabNumber);
    void lbl_status_update();

    // Priority filter.
    void Refresh_Priority();
    void img_rush_Click() { Find_Priority_Racks(QStringLiteral("RUSH")); }
    void img_critical_Click() { Find_Priority_Racks(QStringLiteral("CRITICAL")); }
    void img_urgent_Click() { Find_Priority_Racks(QStringLiteral("URGENT")); }
    void img_retest_Click() { Find_Priority_Racks(QStringLiteral("RETEST")); }
    void Find_Priority_Racks(const QString& sPriority);
    void img_Priority_Click();
    ClickLabel* Get_Priority_Image(const QString& sPriority) const;
    void Set_Priority_Button(const QString& sPriority, bool isOn);
    void Unbound_Priority_Click() { img_Priority_Click(); }
    // Where the shown priority buttons are packed, in twips.
    const std::array<double, 4>& Priority_Left() const { return Priority_Left_; }
    ClickLabel* Last_Priority_Button() const { return Last_Priority_Button_; }

    // True while the last acquisition did not make this station the
    // holder (refused, unanswered or failed): the station then neither
    // writes the rack's results nor gives the rack back.
    bool Rack_Refused = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Form_Rack();
    ~Form_Rack() override;
    friend class LoadedForm<Form_Rack>;  // the one that deletes it
    void Form_Load();
    void createControls();
    // Acquires the loaded rack; a refusal is told in one alert.
    void acquireRack();
    // The save steps of the save image and of the save question's "Yes";
    // True when every occupied position was saved.
    bool Save_Steps();
    // The frame an edit gives a position's cell: that of a rated sample once
    // the station's group is complete, otherwise its own.
    QVariant editedFrameColor(qint16 Index);
    // Gives the rack back when this station holds it.
    void giveBackRack();
    // Makes this screen the owner of `window`, a window of its own.
    void own(QWidget* window);
    // The header bar and the test screen while this screen owns them.
    QList<QWidget*> ownedWindows() const;
    void placeWidget(QWidget* widget, const rackDrawing::TwipsRect& r);

    rackDrawing::RackLayout layout_;
    std::array<double, 4> Priority_Left_{};
    ClickLabel* Last_Priority_Button_ = nullptr;
    int twipsTop_ = 0;
    int loads_ = 0;  // racks loaded so far (a failed load counts)
    qint16 lit_ = -1; // the cell that carries the highlight, -1 for none

};

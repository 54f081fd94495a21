#pragma once
// The header bar across the top of the screen: station, technician, status
// line, the login icon (locks the station) and the document icon (opens the
// station's work instruction).
#include "station/forms/outlineShape.h"
#include <QWidget>

class ClickLabel;
class QLabel;

class Form_Header : public QWidget {
    Q_OBJECT
public:
    // The one header bar, loaded (unseen) at first use.
    static Form_Header& instance();
    static bool isLoaded();

    // Panel width in twips; places the document icon at the panel's right
    // end and the status line just before it.
    void Resize_Panel(int panelWidthTwips);
    // lbl_UserDesc = the technician's full name in lower case.
    void showUser();
    // lbl_Station = "<station> STATION [ <station kind> ]".
    void showStation();
    // Locks the station (the login icon and the technician's name).
    void img_Login_Click();
    // Opens the station's work instruction.
    void img_iso_Click();

    OutlineShape* shp_mainPanel = nullptr;   // the navy panel
    ClickLabel* img_Login = nullptr;
    ClickLabel* img_iso = nullptr;
    QLabel* lbl_Station = nullptr;
    ClickLabel* lbl_UserDesc = nullptr;
    QLabel* lbl_Status = nullptr;   // the status line; commonModule::Set_Header_Status writes it

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Form_Header();
    void Form_Load();
};

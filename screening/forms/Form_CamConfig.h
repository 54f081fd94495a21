#pragma once
// The camera set-up dialog of the visual station: shows camera 0 live and
// asks whether it is the colour view or the bottom view; the answer fixes
// the camera roles of the test screen until the program ends.
#include <QDialog>
#include <QString>

class CameraView;
class QLabel;
class QPushButton;

template <class Form>
class LoadedForm;

class Form_CamConfig : public QDialog {
    Q_OBJECT
public:
    // The one dialog; its load runs when it is first shown.
    static Form_CamConfig& instance();
    static bool isLoaded();
    // Lets the dialog and its camera control go.
    static void unload();
    // Makes the station chooser show this dialog for the visual station and
    // unload it with itself.
    static void installInChooser();

    // Out: the tag of the button that closed the dialog: "COLOR",
    // "BOTTOM" or "EXIT"; empty until the dialog was first closed.  Closed
    // any other way (Escape, the title bar's close) it is "EXIT", as Cancel.
    QString action;

    QLabel* lbl_desc = nullptr;
    QLabel* Label1 = nullptr;
    CameraView* CameraView1 = nullptr;
    QPushButton* cmd_Config[3] = {};

    // Shows the dialog modally; the first show runs its load.
    int exec() override;
    void cmd_Config_Click(int Index);
    // Escape and the title bar's close end here: they count as "Cancel", so
    // the chooser stays and the camera roles are left as they were.
    void reject() override;

private:
    Form_CamConfig();
    ~Form_CamConfig() override;
    friend class LoadedForm<Form_CamConfig>;  // the one that deletes it
    void Form_Load();
    void Init_Config_Cameras();

    bool loaded_ = false;
};

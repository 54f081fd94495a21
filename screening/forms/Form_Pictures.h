#pragma once
// The picture dialog of the visual station: shows the live camera, swaps
// between the colour and the bottom camera, and takes both pictures of the
// current sample in one action.  Each frame is saved beside its picture
// name and the picture converter turns it into the JPEG picture.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>

class CameraView;
class QLabel;
class QPushButton;

template <class Form>
class LoadedForm;

class Form_Pictures : public QDialog {
    Q_OBJECT
public:
    // The one dialog; its first use runs its load, which copies the camera
    // roles and, at the visual station, prepares the cameras.
    static Form_Pictures& instance();
    static bool isLoaded();
    // Destroys the dialog (tests).
    static void unloadForTests();

    // "PICTURE" after the pictures were taken, "CANCEL" after "&cancel";
    // any other outcome leaves it as it was.
    QString action;

    CameraView* CameraView1 = nullptr;
    QPushButton* cmd_takePictures = nullptr;
    QPushButton* cmd_SwapView = nullptr;
    QPushButton* cmd_cancel = nullptr;
    QLabel* lbl_Intro = nullptr;

    void cmd_takePictures_Click();
    void cmd_SwapView_Click();
    void cmd_cancel_Click();

    // Whether `labNumber` may name picture files: exactly eight digits.
    static bool isPictureLabNumber(const QString& labNumber);

private:
    Form_Pictures();
    ~Form_Pictures() override;
    friend class LoadedForm<Form_Pictures>;  // the one that deletes it
    void Form_Load();
    void Init_Picture_Cameras();
    // The lab number the pictures of the current position are named by
    // (its Sample_Desc without surrounding blanks); empty with no current
    // position.
    static QString currentLabNumber();
    // Saves a frame of each view and starts the converter for both; false,
    // after one message, when a view's frame was not saved or the converter
    // was not started for it.
    bool Take_Pictures();
    // Starts the converter for the bottom view, then the colour view, of
    // `labNumber`; gives the views ("COLOR", "BOTTOM") it could not be
    // started for.
    QStringList Start_Converter(const QString& labNumber);

    QVariant iCamColor;
    qint16 iCamBottom = 0;
};

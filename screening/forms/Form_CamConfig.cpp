/*
 * Builds the fixed-size modal camera set-up dialog: a live CameraView and three buttons whose Tag
 * decides what a click does. installInChooser gives Form_Enter two callbacks. One shows the single
 * instance and returns its action, and the other unloads it. The first exec runs the load, which
 * prepares the camera, connects cameras 0 and 1 as a check and leaves camera 0 live. After a
 * confirmation, "COLOR" or "BOTTOM" writes the camera indices into Form_Test's static fields,
 * while Cancel, Escape or the close box set only the action to "EXIT".
 */
#include "screening/forms/Form_CamConfig.h"
#include "camera/CameraView.h"
#include "screening/forms/Form_Test.h"
#include "screening/forms/systemMessageBox.h"
#include "station/forms/Form_Enter.h"
#include "station/forms/pictures.h"
#include "station/forms/twips.h"
#include "station/installSettings.h"
#include "station/forms/loadedForm.h"
#include <QLabel>
#include <QPushButton>

namespace {
// Holds the one dialog: instance, isLoaded and unload all go through it, and the destructor
// reports the deletion back to it.
LoadedForm<Form_CamConfig> loaded;

struct ButtonDesign {
    const char* caption;
    const char* tag;
    int top;
};
// The array index is both the cmd_Config slot and the argument cmd_Config_Click receives; the tops
// are in twips.
const ButtonDesign Buttons[3] = {
    {"Color View", "COLOR", 1200},
    {"Bottom View", "BOTTOM", 2280},
    {"Cancel", "EXIT", 3870},
};

// A setting that cannot be read gives an empty string instead of an exception, so the load still
// runs and prepares the camera with empty names.
QString setting(const char* name)
{
    try {
        return installSettings::value(name);
    } catch (const installSettings::SettingsError&) {
        return QString();
    }
}
}  // namespace

Form_CamConfig& Form_CamConfig::instance()
{
    return loaded.instance([] { return new Form_CamConfig(); });
}

bool Form_CamConfig::isLoaded() { return loaded.isLoaded(); }

void Form_CamConfig::unload() { loaded.unload(); }

void Form_CamConfig::installInChooser()
{
    Form_Enter::setCameraSetup(Form_Enter::CameraSetup{
        [](QWidget* owner) {
            Form_CamConfig& dialog = instance();
            pictures::centre(&dialog, owner);
            // exec blocks until the click handler hides the dialog or reject closes it, so action
            // already holds the answer when it is returned.
            dialog.exec();
            return dialog.action;
        },
        [] { unload(); },
    });
}

Form_CamConfig::Form_CamConfig()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    // A fixed dialog with only the close button: a frame that names none of
    // its buttons is given all of them, minimise and maximise included.
    setObjectName(QStringLiteral("Form_CamConfig"));
    setWindowTitle(QStringLiteral("Visual Screening Camera Configuration"));
    setModal(true);
    setFixedSize(twips::toPixelsX(8355), twips::toPixelsY(5040));

    lbl_desc = new QLabel(QStringLiteral("To configure the camera, click on the description that matches the "
                                         "display, or click Cancel to exit."),
                          this);
    lbl_desc->setObjectName(QStringLiteral("lbl_desc"));
    lbl_desc->setWordWrap(true);
    lbl_desc->setGeometry(twips::rect(90, 120, 8145, 345));

    Label1 = new QLabel(QStringLiteral("NOTE: Choosing the incorrect view will produce pictures that are "
                                       "incorrectly named, and the pictures would have to be retaken."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QFont noteFont(QStringLiteral("MS Sans Serif"), 8);
    noteFont.setPointSizeF(8.25);
    noteFont.setBold(true);
    Label1->setFont(noteFont);
    Label1->setGeometry(twips::rect(120, 570, 8115, 435));

    CameraView1 = new CameraView(this);
    CameraView1->setGeometry(twips::rect(120, 1200, 3855, 3375));

    QFont buttonFont(QStringLiteral("Arial"), 14);
    buttonFont.setPointSizeF(14.25);
    buttonFont.setBold(true);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(Buttons[i].caption), this);
        button->setObjectName(QStringLiteral("cmd_Config_%1").arg(i));
        button->setProperty("Tag", QString::fromLatin1(Buttons[i].tag));
        button->setFont(buttonFont);
        button->setAutoDefault(false);
        button->setGeometry(twips::rect(4740, Buttons[i].top, 3375, 945));
        // i is captured by value, so each button passes its own index; the Tag property, not the
        // caption, decides the effect.
        connect(button, &QPushButton::clicked, this, [this, i] { cmd_Config_Click(i); });
        cmd_Config[i] = button;
    }
}

Form_CamConfig::~Form_CamConfig() { loaded.forget(this); }

int Form_CamConfig::exec()
{
    // The camera is set up on the first show and not in the constructor, so calling instance alone
    // never touches the cameras; later shows skip it.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    return QDialog::exec();
}

void Form_CamConfig::Form_Load() { Init_Config_Cameras(); }

void Form_CamConfig::Init_Config_Cameras()
{
    CameraView1->Prepare(setting(installSettings::Camera_App_Name), setting(installSettings::Camera_Registry_Key), 0);
    CameraView1->SetCaptureOptions(1, 0, 1);
    CameraView1->setPreview(true);
    CameraView1->setPreviewHeight(201);
    CameraView1->setPreviewWidth(262);
    // Connecting each camera in turn checks both; a zero from either is a failure, and on success
    // camera 0 is connected again, so the preview shows the camera the user must identify.
    const int first = CameraView1->ConnectCamera(0);
    const int second = CameraView1->ConnectCamera(1);
    if (first == 0 || second == 0) {
        systemMessageBox::inform(this, QStringLiteral("Unable to connect to any bench camera"));
        return;
    }
    CameraView1->ConnectCamera(0);
}

void Form_CamConfig::cmd_Config_Click(int Index)
{
    // Indices outside 0 to 2 would read past cmd_Config, so they are ignored.
    if (Index < 0 || Index > 2)
        return;
    const QString tag = cmd_Config[Index]->property("Tag").toString();
    if (tag != QLatin1String("EXIT")) {
        // Answering No returns before action is set and without hiding, so the dialog stays open
        // and the camera roles stay as they were.
        if (!systemMessageBox::askYesNo(this, QStringLiteral("Are you sure?"), QStringLiteral("Confirmation")))
            return;
        // "COLOR" means the live camera 0 is the colour view, so the colour index is 0 and the
        // bottom index is 1; "BOTTOM" swaps them.
        if (tag == QLatin1String("COLOR")) {
            Form_Test::iCameraBottom = 1;
            Form_Test::iCameraColor = qint16(0);
        } else {
            Form_Test::iCameraBottom = 0;
            Form_Test::iCameraColor = qint16(1);
        }
    }
    action = tag;
    // The dialog hides instead of accepting; hiding ends exec, and the answer travels in action,
    // not in the return code.
    hide();
}

void Form_CamConfig::reject()
{
    // action is set before the dialog closes, so the chooser never reads a tag left over from an
    // earlier close.
    action = QStringLiteral("EXIT");
    QDialog::reject();
}

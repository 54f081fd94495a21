/*
 * Builds the picture dialog of the visual station. The load copies the camera indices from
 * Form_Test and, at the VISUAL station only, prepares the camera control, checks both cameras and
 * leaves the colour camera live. Taking pictures reads the lab number of the current rack
 * position, saves a frame from the live camera, switches to the other camera and saves again,
 * restores the starting camera, and then starts the converter for each view. On success, Form_Test
 * is told the pictures are done and action becomes "PICTURE"; every click on take or cancel hides
 * the dialog, which ends its modal run.
 */
#include "screening/forms/Form_Pictures.h"
#include "camera/CameraView.h"
#include "racks/rack.h"
#include "screening/forms/Form_Test.h"
#include "screening/forms/pictureConverter.h"
#include "screening/forms/systemMessageBox.h"
#include "screening/forms/testScreenPictures.h"
#include "screening/screen.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include "station/forms/twips.h"
#include "station/installSettings.h"
#include "station/forms/loadedForm.h"
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using commonModule::Curr_Pos;

namespace {
// Holds the one dialog; the destructor reports the deletion back to it through forget.
LoadedForm<Form_Pictures> loaded;

QString setting(const char* name)
{
    try {
        return installSettings::value(name);
    } catch (const installSettings::SettingsError&) {
        return QString();
    }
}

// The picture file of one view ("COLOR" or "BOTTOM") of a lab number.
QString pictureFile(const QString& view, const QString& labNumber)
{
    return testScreenPictures::pictureFile(view, labNumber);
}

// "the colour view", "the bottom view" or both.
QString viewNames(bool colour, bool bottom)
{
    if (colour && bottom)
        return QStringLiteral("the colour view and the bottom view");
    return colour ? QStringLiteral("the colour view") : QStringLiteral("the bottom view");
}

// Where the frames were to be saved, for the message that none was: the
// picture folder, and why it took nothing when that can be seen.
QString whereNothingWasSaved()
{
    // With no picture folder setting, the suffix is empty and the message just ends "was saved";
    // with a folder "P:\pics" that exists and can be written to, it ends "in the picture folder
    // "P:\pics"".
    const QString folder = setting(installSettings::Picture_Folder);
    if (folder.isEmpty())
        return QString();
    const QFileInfo info(folder);
    if (!info.isDir())
        return QStringLiteral(", since the picture folder \"%1\" does not exist").arg(folder);
    if (!info.isWritable())
        return QStringLiteral(", since the picture folder \"%1\" cannot be written to").arg(folder);
    return QStringLiteral(" in the picture folder \"%1\"").arg(folder);
}

QPushButton* commandButton(QWidget* parent, const char* name, const char* caption, int top)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("MS Sans Serif"), 9);
    font.setPointSizeF(9.75);
    font.setBold(true);
    button->setFont(font);
    button->setAutoDefault(false);
    button->setGeometry(twips::rect(5190, top, 4895, 1095));
    return button;
}
}  // namespace

Form_Pictures& Form_Pictures::instance()
{
    // The second callback runs Form_Load when the dialog is first created, so iCamColor and
    // iCamBottom are copied from Form_Test then, not read again on each use.
    return loaded.instance([] { return new Form_Pictures(); }, [](Form_Pictures& dialog) { dialog.Form_Load(); });
}

bool Form_Pictures::isLoaded() { return loaded.isLoaded(); }

void Form_Pictures::unloadForTests() { loaded.unload(); }

Form_Pictures::Form_Pictures()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    // A fixed dialog with only the close button: a frame that names none of
    // its buttons is given all of them, minimise and maximise included.
    setObjectName(QStringLiteral("Form_Pictures"));
    setWindowTitle(QStringLiteral("Take sample pictures"));
    setModal(true);
    setFixedSize(twips::toPixelsX(10215), twips::toPixelsY(3960));

    CameraView1 = new CameraView(this);
    CameraView1->setGeometry(twips::rect(120, 120, 4335, 3135));
    cmd_takePictures = commandButton(this, "cmd_takePictures", "&take picture", 150);
    cmd_SwapView = commandButton(this, "cmd_SwapView", "&swap view", 1380);
    cmd_cancel = commandButton(this, "cmd_cancel", "&cancel", 2700);
    connect(cmd_takePictures, &QPushButton::clicked, this, [this] { cmd_takePictures_Click(); });
    connect(cmd_SwapView, &QPushButton::clicked, this, [this] { cmd_SwapView_Click(); });
    connect(cmd_cancel, &QPushButton::clicked, this, [this] { cmd_cancel_Click(); });

    lbl_Intro = new QLabel(QStringLiteral("Screening pictures are not present for this sample"), this);
    lbl_Intro->setObjectName(QStringLiteral("lbl_Intro"));
    QFont introFont(QStringLiteral("MS Sans Serif"), 9);
    introFont.setPointSizeF(9.75);
    lbl_Intro->setFont(introFont);
    lbl_Intro->setGeometry(twips::rect(60, 30, 4785, 315));
    lbl_Intro->hide();
}

Form_Pictures::~Form_Pictures() { loaded.forget(this); }

void Form_Pictures::Form_Load()
{
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(0, 73, 127));
    setPalette(back);
    iCamColor = Form_Test::iCameraColor;
    iCamBottom = Form_Test::iCameraBottom;
    Init_Picture_Cameras();
}

void Form_Pictures::Init_Picture_Cameras()
{
    // At other stations the camera is left unprepared, though the indices are still copied.
    if (Curr_Employee().Station != QLatin1String("VISUAL"))
        return;
    CameraView1->Prepare(setting(installSettings::Camera_App_Name), setting(installSettings::Camera_Registry_Key), 0);
    CameraView1->SetCaptureOptions(1, 0, 1);
    CameraView1->setPreview(true);
    CameraView1->setPreviewHeight(240);
    CameraView1->setPreviewWidth(320);
    // Both cameras are connected as a check, bottom first; on success the colour camera is
    // connected last, so it is the live view when the dialog opens.
    const int bottom = CameraView1->ConnectCamera(iCamBottom);
    const int colour = CameraView1->ConnectCamera(iCamColor.toInt());
    if (bottom == 0 || colour == 0) {
        systemMessageBox::inform(this, QStringLiteral("Unable to connect to any bench camera"));
        return;
    }
    CameraView1->ConnectCamera(iCamColor.toInt());
}

void Form_Pictures::cmd_SwapView_Click()
{
    // Any live camera other than the colour one switches to colour, so an unknown state also ends
    // on the colour view.
    if (CameraView1->connectedCamera() == iCamColor.toInt())
        CameraView1->ConnectCamera(iCamBottom);
    else
        CameraView1->ConnectCamera(iCamColor.toInt());
}

void Form_Pictures::cmd_cancel_Click()
{
    action = QStringLiteral("CANCEL");
    hide();
}

QString Form_Pictures::currentLabNumber()
{
    // Curr_Pos counts from 0 while rack.Pos counts from 1: position 0 is Pos(1), and Curr_Pos 5 on
    // a five-position rack gives an empty lab number.
    if (Curr_Pos < 0)
        return QString();
    Rack& rack = Curr_Rack();
    if (Curr_Pos + 1 > rack.Pos.Count())
        return QString();
    return commonModule::Trim_Blanks(rack.Pos(Curr_Pos + 1).Sample_Desc);
}

bool Form_Pictures::isPictureLabNumber(const QString& labNumber)
{
    // Anchored to the very end: "$" alone also matches before a final line break.
    static const QRegularExpression eightDigits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{8}")));
    return eightDigits.match(labNumber).hasMatch();
}

bool Form_Pictures::Take_Pictures()
{
    // One lab number names the frames, the pictures and the converter's
    // files, and only a real lab number may become part of a path.
    const QString labNumber = currentLabNumber();
    // The check runs before any capture, so a Sample_Desc such as "1234567" or "A1234567" never
    // becomes part of a file path.
    if (!isPictureLabNumber(labNumber)) {
        systemMessageBox::inform(
            this, QStringLiteral("No pictures were taken: the lab number \"%1\" is not eight digits.").arg(labNumber));
        return false;
    }

    const int colourCamera = iCamColor.toInt();
    bool result = true;
    bool colourSaved = false, bottomSaved = false;
    // Remembered so the preview ends on the camera the user was looking at, whatever the passes
    // switched to.
    const int startCamera = CameraView1->connectedCamera();
    for (int pass = 0; pass < 2 && result; ++pass) {
        // The live camera, not the pass number, names the file: a start on the bottom camera saves
        // "BOTTOM" first and then "COLOR".
        const bool colourLive = CameraView1->connectedCamera() == colourCamera;
        QString name = pictureFile(colourLive ? QStringLiteral("COLOR") : QStringLiteral("BOTTOM"), labNumber);
        // An empty file name or a zero from SaveFrame stops both passes, so the remaining view
        // counts as unsaved.
        if (name.isEmpty() || CameraView1->SaveFrame(0, 24, name, QString()) == 0) {
            // The control's failure ends the passes, as an error would.
            result = false;
            break;
        }
        (colourLive ? colourSaved : bottomSaved) = true;
        if (pass == 0)
            CameraView1->ConnectCamera(colourLive ? int(iCamBottom) : colourCamera);
    }
    if (CameraView1->connectedCamera() != startCamera)
        CameraView1->ConnectCamera(startCamera);
    // The converter is started even after a failed save, and its result is reported together with
    // the save result.
    const QStringList notConverted = Start_Converter(labNumber);

    // A view counts as taken only when its frame was saved and the converter
    // was started for it: a switch that failed saves the same view twice,
    // and a frame nothing converts never becomes a picture.
    QStringList troubles;
    // Example: the colour frame saved and the bottom save failed gives "no picture of the bottom
    // view was saved" plus the folder clause.
    if (!colourSaved || !bottomSaved)
        troubles << QStringLiteral("no picture of %1 was saved%2")
                        .arg(viewNames(!colourSaved, !bottomSaved), whereNothingWasSaved());
    if (!notConverted.isEmpty())
        troubles << QStringLiteral("the picture converter \"%1\" could not be started for %2")
                        .arg(setting(installSettings::Converter_Program),
                             viewNames(notConverted.contains(QLatin1String("COLOR")),
                                       notConverted.contains(QLatin1String("BOTTOM"))));
    // All troubles go into one message, joined by "; ", and each of them makes the result false.
    if (!troubles.isEmpty()) {
        systemMessageBox::inform(this, QStringLiteral("The pictures were not taken: %1. Please take the pictures again.")
                                           .arg(troubles.join(QStringLiteral("; "))));
        result = false;
    }
    return result;
}

QStringList Form_Pictures::Start_Converter(const QString& labNumber)
{
    const QString program = setting(installSettings::Converter_Program);
    QStringList notStarted;
    // The bottom view is handled first; a view with no file name is skipped and is not listed as
    // not started.
    for (const QString& view : {QStringLiteral("BOTTOM"), QStringLiteral("COLOR")}) {
        const QString picture = pictureFile(view, labNumber);
        if (picture.isEmpty())
            continue;
        if (!pictureConverter::start(program, CameraView::framePath(picture), picture))
            notStarted << view;
    }
    return notStarted;
}

void Form_Pictures::cmd_takePictures_Click()
{
    // Curr_Pos -1 means no position, so nothing is taken; a failure leaves action unchanged, and
    // the dialog hides in every case.
    if (Curr_Pos != -1 && Take_Pictures()) {
        Form_Test::instance().Mark_Pictures_Done();
        action = QStringLiteral("PICTURE");
    }
    hide();
}

#pragma once
// What the camera control asks of the cameras behind it.  Two back ends:
// the bench's cameras through Qt Multimedia, and a synthetic camera that
// makes its frames itself (tests and the demo installation).  A back end
// never throws: a failure comes back as false or -1.
#include <QSize>
#include <QString>
#include <memory>

class QWidget;

namespace camera {

class BackEnd {
public:
    virtual ~BackEnd() = default;
    // Hands over what the installation names the camera software by.
    virtual void prepare(const QString& appName, const QString& registryKey) = 0;
    virtual void setCaptureOptions(int a, int b, int c) = 0;
    virtual void setPreview(bool on) = 0;
    virtual void setPreviewSize(QSize pixels) = 0;
    // Connects camera `index` and shows it live; false when it cannot.
    virtual bool connectCamera(int index) = 0;
    // The index of the camera connected now, -1 for none.
    virtual int connectedCamera() const = 0;
    // Writes the connected camera's current frame as a BMP file.
    virtual bool saveFrame(const QString& bmpPath) = 0;
    // The live view, made a child of the control.
    virtual QWidget* liveView() = 0;
};

// Which back end the controls made from now on use.
enum class Kind { Multimedia, Synthetic };

// Decides the back end once, at the program's start: the synthetic camera
// only when the settings file asks for it (Camera_Back_End=synthetic), the
// bench's cameras in every other case, so a bench never falls silently to
// made-up pictures.
void chooseAtStart();
Kind current();
void use(Kind kind);

// The back end of a new control, its live view a child of `parent`; null
// when the bench's cameras cannot be reached (their module is missing or
// does not load), which the control reports as having no camera.
std::unique_ptr<BackEnd> make(QWidget* parent);

// The bench's cameras live in a module loaded when the first control is
// made, so the program's start does not pay for Qt Multimedia.  It is looked
// for in the program's own folder; tests name the build folder instead.
// Gives back the folder named before (empty: the program's own).
QString useModuleFolder(const QString& folder);

// What the module hands out; the name the program looks it up by is
// MultimediaFactoryName.
using MultimediaFactory = BackEnd* (*)(QWidget* parent);
inline constexpr char MultimediaFactoryName[] = "velmoraftMultimediaCamera";

}  // namespace camera

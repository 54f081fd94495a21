#pragma once
// The camera control of the camera dialogs (each names its own CameraView1):
// a live view of one of the bench's cameras that can save the current frame.
// The operations are those the dialogs use, in the order they prepare it.
// Nothing throws out of the control: a failure comes back as the result.
#include "camera/cameraBackEnd.h"
#include <QString>
#include <QWidget>
#include <memory>

class CameraView : public QWidget {
    Q_OBJECT
public:
    // The back end is the one chosen at start (camera::current()).
    explicit CameraView(QWidget* parent = nullptr);
    ~CameraView() override;

    // Prepares the control with the camera software's application name and
    // registry key; the result means nothing.
    int Prepare(const QString& appName, const QString& registryKey, int reserved);
    // Capture options; the result means nothing.
    int SetCaptureOptions(int a, int b, int c);
    void setPreview(bool on);
    bool preview() const { return preview_; }
    void setPreviewHeight(int pixels);
    void setPreviewWidth(int pixels);
    // Connects camera `index` and shows it live: 0 when it failed, another
    // value when it succeeded.
    int ConnectCamera(int index);
    // The index of the camera connected now (-1 before any).
    int connectedCamera() const;
    // Saves the connected camera's current frame.  `path` names the picture
    // ("..._01.jpg"); the frame is written under the same stem as a BMP
    // ("..._01.bmp"), which the picture converter turns into the picture.
    // 0 when no frame was written.
    int SaveFrame(int reserved, int format, QString& path, const QString& options);

    // The BMP file a frame saved for `picturePath` is written to.
    static QString framePath(const QString& picturePath);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<camera::BackEnd> backEnd_;
    QWidget* live_ = nullptr;
    bool preview_ = false;
    QSize previewSize_;
};

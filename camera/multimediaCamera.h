#pragma once
// The bench's cameras through Qt Multimedia: camera index i is the i-th video
// input the system lists; the live view is a video widget, and the current
// frame comes from its video sink.
#include "camera/cameraBackEnd.h"
#include <QMediaCaptureSession>
#include <QVideoFrame>
#include <memory>

class QCamera;
class QVideoWidget;

namespace camera {

class MultimediaCamera final : public BackEnd {
public:
    explicit MultimediaCamera(QWidget* parent);
    ~MultimediaCamera() override;
    void prepare(const QString& appName, const QString& registryKey) override;
    void setCaptureOptions(int a, int b, int c) override;
    void setPreview(bool on) override;
    void setPreviewSize(QSize pixels) override;
    bool connectCamera(int index) override;
    int connectedCamera() const override { return connected_; }
    bool saveFrame(const QString& bmpPath) override;
    QWidget* liveView() override;

private:
    QVideoWidget* view_;
    QMediaCaptureSession session_;
    std::unique_ptr<QCamera> camera_;
    QVideoFrame lastFrame_;
    int connected_ = -1;
    bool preview_ = false;
};

}  // namespace camera

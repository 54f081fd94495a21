#include "camera/multimediaCamera.h"
#include <QCamera>
#include <QCameraDevice>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoSink>
#include <QVideoWidget>

namespace camera {

namespace {
// How long a save waits for the first frame of a camera just switched to.
constexpr int FirstFrameWaitMs = 3000;
}  // namespace

MultimediaCamera::MultimediaCamera(QWidget* parent) : view_(new QVideoWidget(parent))
{
    view_->setObjectName(QStringLiteral("cameraLiveView"));
    session_.setVideoOutput(view_);
    QObject::connect(view_->videoSink(), &QVideoSink::videoFrameChanged, view_,
                     [this](const QVideoFrame& frame) { lastFrame_ = frame; });
}

MultimediaCamera::~MultimediaCamera()
{
    // The view outlives this back end (it is the control's child): no frame
    // may reach a back end that is gone.
    QObject::disconnect(view_->videoSink(), nullptr, view_, nullptr);
    session_.setCamera(nullptr);
}

// The camera software of the bench needs no name or key here: the system
// lists the cameras itself.
void MultimediaCamera::prepare(const QString&, const QString&) {}
void MultimediaCamera::setCaptureOptions(int, int, int) {}

void MultimediaCamera::setPreview(bool on)
{
    preview_ = on;
    view_->setVisible(on);
}

void MultimediaCamera::setPreviewSize(QSize) {}

bool MultimediaCamera::connectCamera(int index)
{
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (index < 0 || index >= inputs.size())
        return false;
    auto next = std::make_unique<QCamera>(inputs.at(index));
    if (next->error() != QCamera::NoError)
        return false;
    session_.setCamera(next.get());
    camera_ = std::move(next);
    lastFrame_ = QVideoFrame();
    camera_->start();
    if (camera_->error() != QCamera::NoError) {
        session_.setCamera(nullptr);
        camera_.reset();
        connected_ = -1;
        return false;
    }
    connected_ = index;
    return true;
}

bool MultimediaCamera::saveFrame(const QString& bmpPath)
{
    if (!camera_)
        return false;
    // A camera switched to a moment ago may not have sent its first frame.
    if (!lastFrame_.isValid()) {
        QEventLoop wait;
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, &wait, &QEventLoop::quit);
        QObject::connect(view_->videoSink(), &QVideoSink::videoFrameChanged, &wait, &QEventLoop::quit);
        giveUp.start(FirstFrameWaitMs);
        wait.exec();
    }
    if (!lastFrame_.isValid())
        return false;
    const QImage image = lastFrame_.toImage();
    return !image.isNull() && image.save(bmpPath, "BMP");
}

QWidget* MultimediaCamera::liveView() { return view_; }

}  // namespace camera

// The one name the program looks up in this module.
extern "C" Q_DECL_EXPORT camera::BackEnd* velmoraftMultimediaCamera(QWidget* parent)
{
    try {
        return new camera::MultimediaCamera(parent);
    } catch (...) {
        return nullptr;
    }
}

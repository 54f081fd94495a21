#include "camera/CameraView.h"
#include "camera/multimediaCamera.h"
#include "camera/syntheticCamera.h"
#include "station/installSettings.h"
#include <QResizeEvent>

namespace camera {

namespace {
Kind chosen = Kind::Multimedia;
}

void chooseAtStart()
{
    QString asked;
    try {
        asked = installSettings::value(installSettings::Camera_Back_End).trimmed();
    } catch (const installSettings::SettingsError&) {
        // No settings file: the program reports that where it needs a
        // setting; the cameras stay the bench's own.
    }
    chosen = asked.compare(QLatin1String("synthetic"), Qt::CaseInsensitive) == 0 ? Kind::Synthetic
                                                                                 : Kind::Multimedia;
}

Kind current() { return chosen; }
void use(Kind kind) { chosen = kind; }

std::unique_ptr<BackEnd> make(QWidget* parent)
{
    if (chosen == Kind::Synthetic)
        return std::make_unique<SyntheticCamera>(parent);
    return std::make_unique<MultimediaCamera>(parent);
}

}  // namespace camera

namespace {
// Runs one call into the back end; whatever it throws becomes `failed`.
template <typename Call, typename Result>
Result guarded(Call call, Result failed) noexcept
{
    try {
        return call();
    } catch (...) {
        return failed;
    }
}
}  // namespace

CameraView::CameraView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CameraView1"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("CameraView { background: black; }"));
    try {
        backEnd_ = camera::make(this);
        live_ = backEnd_->liveView();
        live_->setGeometry(rect());
        live_->hide();
    } catch (...) {
        // A control without cameras: every operation reports its failure.
        backEnd_.reset();
        live_ = nullptr;
    }
}

CameraView::~CameraView() = default;

int CameraView::Prepare(const QString& appName, const QString& registryKey, int)
{
    if (!backEnd_)
        return 0;
    return guarded([&] { backEnd_->prepare(appName, registryKey); return 1; }, 0);
}

int CameraView::SetCaptureOptions(int a, int b, int c)
{
    if (!backEnd_)
        return 0;
    return guarded([&] { backEnd_->setCaptureOptions(a, b, c); return 1; }, 0);
}

void CameraView::setPreview(bool on)
{
    preview_ = on;
    if (!backEnd_)
        return;
    guarded([&] { backEnd_->setPreview(on); return 0; }, 0);
    if (live_)
        live_->setVisible(on);
}

void CameraView::setPreviewHeight(int pixels)
{
    previewSize_.setHeight(pixels);
    if (backEnd_ && previewSize_.isValid())
        guarded([&] { backEnd_->setPreviewSize(previewSize_); return 0; }, 0);
}

void CameraView::setPreviewWidth(int pixels)
{
    previewSize_.setWidth(pixels);
    if (backEnd_ && previewSize_.isValid())
        guarded([&] { backEnd_->setPreviewSize(previewSize_); return 0; }, 0);
}

int CameraView::ConnectCamera(int index)
{
    if (!backEnd_)
        return 0;
    return guarded([&] { return backEnd_->connectCamera(index) ? 1 : 0; }, 0);
}

int CameraView::connectedCamera() const
{
    if (!backEnd_)
        return -1;
    return guarded([&] { return backEnd_->connectedCamera(); }, -1);
}

QString CameraView::framePath(const QString& picturePath)
{
    const int dot = picturePath.lastIndexOf(QLatin1Char('.'));
    const int slash = qMax(picturePath.lastIndexOf(QLatin1Char('/')), picturePath.lastIndexOf(QLatin1Char('\\')));
    const QString stem = dot > slash ? picturePath.left(dot) : picturePath;
    return stem + QStringLiteral(".bmp");
}

int CameraView::SaveFrame(int, int, QString& path, const QString&)
{
    if (!backEnd_ || path.isEmpty())
        return 0;
    return guarded([&] { return backEnd_->saveFrame(framePath(path)) ? 1 : 0; }, 0);
}

void CameraView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (live_)
        live_->setGeometry(rect());
}

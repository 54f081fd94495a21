/*
 * Picks the camera back end for the whole program and wraps it in the camera control.
 * chooseAtStart or use sets the kind. Each CameraView constructor calls make, which builds a
 * synthetic camera or resolves the factory from the module library, and keeps the back end with
 * its live view. Every control operation checks that a back end exists, then runs the call through
 * guarded, so exceptions turn into 0 or -1 results.
 */
#include "camera/CameraView.h"
#include "camera/syntheticCamera.h"
#include "station/installSettings.h"
#include <QCoreApplication>
#include <QLibrary>
#include <QResizeEvent>
#include <utility>

namespace camera {

namespace {
// make reads this when each control is built, so a change affects only controls created later.
Kind chosen = Kind::Multimedia;
QString moduleFolder;  // empty: the program's own folder

// The module's factory, loaded on first use; null when the module is missing
// or is not ours.  The library stays loaded for the program's life.
MultimediaFactory multimediaFactory()
{
    const QString folder = moduleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : moduleFolder;
    QLibrary module(folder + QStringLiteral("/" VELMORAFT_CAMERA_MODULE));
    // resolve loads the library when needed; the factory is null when the file is missing or lacks
    // the exported symbol.
    const auto factory = reinterpret_cast<MultimediaFactory>(module.resolve(MultimediaFactoryName));
    if (!factory)
        qWarning("The bench's cameras cannot be used: %s", qPrintable(module.errorString()));
    return factory;
}
}  // namespace

// Gives back the previous folder, so a caller can restore it by passing that value back.
QString useModuleFolder(const QString& folder) { return std::exchange(moduleFolder, folder); }

void chooseAtStart()
{
    QString asked;
    try {
        asked = installSettings::value(installSettings::Camera_Back_End).trimmed();
    } catch (const installSettings::SettingsError&) {
        // No settings file: the program reports that where it needs a
        // setting; the cameras stay the bench's own.
    }
    // The value is trimmed and compared without case, so " Synthetic " selects the synthetic
    // camera; any other text, empty included, selects the multimedia one.
    chosen = asked.compare(QLatin1String("synthetic"), Qt::CaseInsensitive) == 0 ? Kind::Synthetic
                                                                                 : Kind::Multimedia;
}

Kind current() { return chosen; }
void use(Kind kind) { chosen = kind; }

std::unique_ptr<BackEnd> make(QWidget* parent)
{
    if (chosen == Kind::Synthetic)
        return std::make_unique<SyntheticCamera>(parent);
    const MultimediaFactory factory = multimediaFactory();
    return std::unique_ptr<BackEnd>(factory ? factory(parent) : nullptr);
}

}  // namespace camera

namespace {
// Runs one call into the back end; whatever it throws becomes `failed`.
template <typename Call, typename Result>
Result guarded(Call call, Result failed) noexcept
{
    // Because this is noexcept, any exception from the back end is swallowed and the fallback
    // value returned.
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
        if (backEnd_) {
            live_ = backEnd_->liveView();
            // The live view covers the whole control and stays hidden until preview is turned on.
            live_->setGeometry(rect());
            live_->hide();
        }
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
    // 1 only when prepare returned without throwing; no back end or a throw gives 0.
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
    // Stored first, so preview() reports the request even when no back end exists.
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
    // A default QSize is invalid, so nothing reaches the back end until both sides are set:
    // setPreviewHeight(240) alone forwards nothing, and a later setPreviewWidth(320) forwards
    // 320x240.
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
    // Only a dot after the last separator starts an extension: "pics\a_01.jpg" becomes
    // "pics\a_01.bmp", while "dir.x/name" becomes "dir.x/name.bmp".
    const QString stem = dot > slash ? picturePath.left(dot) : picturePath;
    return stem + QStringLiteral(".bmp");
}

int CameraView::SaveFrame(int, int, QString& path, const QString&)
{
    // An empty path fails without calling the back end.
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

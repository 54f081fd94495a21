/*
 * Implements the synthetic camera, whose behaviour is steered by one shared SyntheticBench. Each
 * call appends a line to the bench's log, connections and saves consult its refusal sets, and
 * frames are painted on demand in the camera's colour with its index and the saved-frame count.
 * ScopedSyntheticCameras switches the back end kind for its lifetime and resets the bench on entry
 * and exit.
 */
#include "camera/syntheticCamera.h"
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace camera {

SyntheticBench& SyntheticBench::get()
{
    // Created on first call and shared by every synthetic camera.
    static SyntheticBench bench;
    return bench;
}

// Assigning a default-built bench restores two cameras, empty refusal sets, an empty log and a
// zero count.
void SyntheticBench::reset() { *this = SyntheticBench(); }

QColor syntheticColour(int index)
{
    // Far apart, so a picture of the wrong camera shows at a glance.
    static const QColor colours[] = {QColor(200, 120, 40), QColor(40, 90, 200), QColor(60, 160, 80),
                                     QColor(150, 60, 150)};
    // C++ % keeps the sign of the left operand, hence the extra +4: index -1 gives 3, and index 5
    // gives 1.
    return colours[(index % 4 + 4) % 4];
}

SyntheticCamera::SyntheticCamera(QWidget* parent) : view_(new QLabel(parent))
{
    view_->setObjectName(QStringLiteral("syntheticLiveView"));
    view_->setAlignment(Qt::AlignCenter);
    view_->setScaledContents(true);
    view_->setStyleSheet(QStringLiteral("background: black; color: white;"));
}

void SyntheticCamera::prepare(const QString& appName, const QString& registryKey)
{
    SyntheticBench::get().log << QStringLiteral("prepare %1 | %2").arg(appName, registryKey);
}

void SyntheticCamera::setCaptureOptions(int a, int b, int c)
{
    SyntheticBench::get().log << QStringLiteral("options %1 %2 %3").arg(a).arg(b).arg(c);
}

void SyntheticCamera::setPreview(bool on)
{
    preview_ = on;
    SyntheticBench::get().log << QStringLiteral("preview %1").arg(on ? QStringLiteral("on") : QStringLiteral("off"));
    showFrame();
}

void SyntheticCamera::setPreviewSize(QSize pixels)
{
    size_ = pixels;
    SyntheticBench::get().log << QStringLiteral("preview size %1x%2").arg(pixels.width()).arg(pixels.height());
    showFrame();
}

bool SyntheticCamera::connectCamera(int index)
{
    SyntheticBench& bench = SyntheticBench::get();
    // A refused connection leaves connected_ unchanged, so the previous camera stays connected.
    const bool ok = index >= 0 && index < bench.cameras && !bench.refuseConnect.contains(index);
    bench.log << QStringLiteral("connect %1%2").arg(index).arg(ok ? QString() : QStringLiteral(" refused"));
    if (ok) {
        connected_ = index;
        showFrame();
    }
    return ok;
}

bool SyntheticCamera::saveFrame(const QString& bmpPath)
{
    SyntheticBench& bench = SyntheticBench::get();
    const bool refused = connected_ < 0 || bench.refuseSave.contains(connected_);
    bench.log << QStringLiteral("save %1 %2%3")
                     .arg(connected_)
                     .arg(bmpPath)
                     .arg(refused ? QStringLiteral(" refused") : QString());
    if (refused)
        return false;
    // Counted before the frame is painted, so the first saved frame reads "frame 1"; the count
    // also rises when writing the file fails.
    ++bench.framesSaved;
    return frame().save(bmpPath, "BMP");
}

QWidget* SyntheticCamera::liveView() { return view_; }

QImage SyntheticCamera::frame() const
{
    // An invalid or empty preview size, such as 0x240, falls back to 320x240.
    QImage image(size_.isValid() && !size_.isEmpty() ? size_ : QSize(320, 240), QImage::Format_RGB32);
    image.fill(syntheticColour(connected_));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(qMax(12, image.height() / 8));
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter,
                     QStringLiteral("CAMERA %1\nframe %2").arg(connected_).arg(SyntheticBench::get().framesSaved));
    return image;
}

void SyntheticCamera::showFrame()
{
    // Called after each setter, so the label shows a frame only while preview is on and a camera
    // is connected.
    if (preview_ && connected_ >= 0)
        view_->setPixmap(QPixmap::fromImage(frame()));
    else
        view_->clear();
}

ScopedSyntheticCameras::ScopedSyntheticCameras() : before_(current())
{
    SyntheticBench::get().reset();
    use(Kind::Synthetic);
}

ScopedSyntheticCameras::~ScopedSyntheticCameras()
{
    use(before_);
    SyntheticBench::get().reset();
}

}  // namespace camera

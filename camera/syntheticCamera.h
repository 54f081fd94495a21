#pragma once
// A camera bench without cameras: each camera index makes frames of its own
// colour with its index written on them.  What the tests set here holds for
// every synthetic camera; every call is logged in order.
#include "camera/cameraBackEnd.h"
#include <QColor>
#include <QImage>
#include <QSet>
#include <QStringList>

class QLabel;

namespace camera {

struct SyntheticBench {
    int cameras = 2;              // indexes 0 .. cameras-1 exist
    QSet<int> refuseConnect;      // these indexes cannot be connected
    QSet<int> refuseSave;         // saving a frame of these fails
    QStringList log;              // the calls of every synthetic camera
    int framesSaved = 0;          // each saved frame carries its number

    // The one bench; reset() puts it back to two working cameras and an
    // empty log.
    static SyntheticBench& get();
    void reset();
};

// The colour of camera `index`'s frames.
QColor syntheticColour(int index);

class SyntheticCamera final : public BackEnd {
public:
    explicit SyntheticCamera(QWidget* parent);
    void prepare(const QString& appName, const QString& registryKey) override;
    void setCaptureOptions(int a, int b, int c) override;
    void setPreview(bool on) override;
    void setPreviewSize(QSize pixels) override;
    bool connectCamera(int index) override;
    int connectedCamera() const override { return connected_; }
    bool saveFrame(const QString& bmpPath) override;
    QWidget* liveView() override;

private:
    QImage frame() const;
    void showFrame();

    QLabel* view_;
    QSize size_{320, 240};
    bool preview_ = false;
    int connected_ = -1;
};

// Makes the controls created in its lifetime synthetic on a fresh bench;
// puts back the back end it found.
class ScopedSyntheticCameras {
public:
    ScopedSyntheticCameras();
    ~ScopedSyntheticCameras();
    ScopedSyntheticCameras(const ScopedSyntheticCameras&) = delete;
    ScopedSyntheticCameras& operator=(const ScopedSyntheticCameras&) = delete;

private:
    Kind before_;
};

}  // namespace camera

/*
 * Builds the camera panel's two option pictures and two labels inside Frame2 and records their
 * design places. Only the labels' clicks reach the form, through guard::run. The pictures are
 * resource names picked by a look index, and setState swaps both together.
 */
#include "screening/forms/cameraGroup.h"
#include "screening/forms/Form_Test.h"
#include "station/forms/clickLabel.h"
#include "station/guard.h"
#include <QFrame>

namespace {
// Indexed by item: 0 disabled is "off", 1 selectable is "idle", 2 selected is "on". Any item must
// be 0, 1 or 2.
const char* const Looks[3] = {"off", "idle", "on"};
}

CameraGroup::CameraGroup(Form_Test& form, QFrame* frame2, testScreenControls::TwipsPlaces& places)
{
    for (int i = 0; i < 2; ++i) {
        img_picOpt[i] = testScreenControls::image(frame2, QStringLiteral("img_picOpt_%1").arg(i), QSize(131, 60));
        // Picture 0 sits at left 90 and picture 1 at left 2130, both at top 600; each label covers
        // its picture.
        places.design(img_picOpt[i], i == 0 ? 90 : 2130, 600, 1965, 900);
        img_picOpt[i]->hide();
    }
    // Both start in look 0, disabled.
    testScreenControls::setPicture(img_picOpt[0], swapPicture(0));
    testScreenControls::setPicture(img_picOpt[1], takePicture(0));
    lbl_SwapView = new ClickLabel(frame2, QStringLiteral("lbl_SwapView"));
    lbl_SwapView->setText(QStringLiteral("swap view"));
    places.design(lbl_SwapView, 90, 600, 1935, 855);
    lbl_Capture = new ClickLabel(frame2, QStringLiteral("lbl_Capture"));
    lbl_Capture->setText(QStringLiteral("take picture"));
    places.design(lbl_Capture, 2130, 600, 1935, 960);
    for (ClickLabel* label : {lbl_SwapView, lbl_Capture}) {
        // Transparent so the picture beneath shows through.
        label->setTransparent(true);
        label->hide();
    }
    QObject::connect(lbl_Capture, &ClickLabel::clicked, &form, [&form] { guard::run([&form] { form.lbl_Capture_Click(); }); });
    QObject::connect(lbl_SwapView, &ClickLabel::clicked, &form, [&form] { guard::run([&form] { form.lbl_SwapView_Click(); }); });
}

QString CameraGroup::takePicture(int item)
{
    return testScreenControls::resource(QStringLiteral("camera_take_%1.svg").arg(QLatin1String(Looks[item])));
}

QString CameraGroup::swapPicture(int item)
{
    return testScreenControls::resource(QStringLiteral("camera_swap_%1.svg").arg(QLatin1String(Looks[item])));
}

void CameraGroup::setState(int item)
{
    // setState(2), for example, selects camera_take_on.svg and camera_swap_on.svg.
    testScreenControls::setPicture(img_picOpt[1], takePicture(item));
    testScreenControls::setPicture(img_picOpt[0], swapPicture(item));
}

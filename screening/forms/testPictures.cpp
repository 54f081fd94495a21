#include "screening/forms/testPictures.h"
#include "racks/forms/Form_Rack.h"
#include "racks/rack.h"
#include "screening/forms/Form_Pictures.h"
#include "screening/forms/Form_Test.h"
#include "screening/screen.h"
#include "station/commonModule.h"
#include "station/forms/clickLabel.h"
#include "station/forms/pictures.h"
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

using commonModule::Curr_Pos;

namespace testPictures {

namespace {
constexpr QSize ThumbnailSize(240, 180);
// The converter runs on its own: a picture it has not written yet is looked
// for again this often, for this long, while the same sample is shown.
constexpr int RefreshEveryMs = 250;
constexpr int RefreshForMs = 15000;

RackPositions* currentPosition()
{
    if (Curr_Pos < 0 || Curr_Pos + 1 > Curr_Rack().Pos.Count())
        return nullptr;
    return &Curr_Rack().Pos(Curr_Pos + 1);
}

bool setThumbnail(QLabel* thumbnail, const QString& file)
{
    if (!thumbnail)
        return false;
    QPixmap picture;
    if (!file.isEmpty() && picture.load(file)) {
        thumbnail->setPixmap(picture);
        return true;
    }
    thumbnail->clear();
    return false;
}

void showThumbnail(QLabel* thumbnail)
{
    if (!thumbnail)
        return;
    thumbnail->setScaledContents(true);
    thumbnail->resize(ThumbnailSize);
    thumbnail->show();
}

// Loads both thumbnails; a picture the converter has not finished yet is
// picked up as soon as it is there, while the same sample stays current.
void loadThumbnails(QLabel* img_color, QLabel* img_bottom)
{
    const QString labNumber = Form_Pictures::currentLabNumber();
    const QString colourFile = get_picture_fileName(QStringLiteral("COLOR"), labNumber);
    const QString bottomFile = get_picture_fileName(QStringLiteral("BOTTOM"), labNumber);
    const bool complete = (setThumbnail(img_bottom, bottomFile) & setThumbnail(img_color, colourFile));
    showThumbnail(img_bottom);
    showThumbnail(img_color);
    if (complete || colourFile.isEmpty())
        return;

    auto* timer = new QTimer(img_color);
    timer->setInterval(RefreshEveryMs);
    const int position = Curr_Pos;
    const int rounds = RefreshForMs / RefreshEveryMs;
    QPointer<QLabel> colour(img_color), bottom(img_bottom);
    auto left = std::make_shared<int>(rounds);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        const bool sameSample = Curr_Pos == position && Form_Pictures::currentLabNumber() == labNumber &&
                                colour && bottom && colour->isVisible();
        bool done = !sameSample || --*left <= 0;
        if (sameSample) {
            const bool bottomThere = !bottom->pixmap().isNull() || setThumbnail(bottom, bottomFile);
            const bool colourThere = !colour->pixmap().isNull() || setThumbnail(colour, colourFile);
            done = done || (bottomThere && colourThere);
        }
        if (done)
            timer->deleteLater();
    });
    timer->start();
}

// Shows the picture dialog modally over `owner`; its action.
QString showPictureDialog(QWidget* owner)
{
    Form_Pictures& dialog = Form_Pictures::instance();
    // The answer read afterwards is this show's: an earlier "CANCEL" must not
    // give up a sample whose pictures simply failed.
    dialog.action.clear();
    pictures::centre(&dialog, owner);
    dialog.exec();
    return dialog.action;
}
}  // namespace

QString get_picture_fileName(const QString& sType, const QString& sLabNumber)
{
    const QString labNumber = commonModule::Trim_Blanks(sLabNumber);
    if (!Form_Pictures::isPictureLabNumber(labNumber))
        return QString();
    if (sType == QLatin1String("COLOR"))
        return Screen::Picture_File(QStringLiteral("CLR_"), labNumber);
    if (sType == QLatin1String("BOTTOM"))
        return Screen::Picture_File(QStringLiteral("BTM_"), labNumber);
    return QString();
}

void Load_Pictures(QWidget* owner, QLabel* img_color, QLabel* img_bottom)
{
    RackPositions* position = currentPosition();
    if (!position)
        return;
    for (QLabel* thumbnail : {img_color, img_bottom}) {
        if (thumbnail) {
            thumbnail->clear();
            thumbnail->setScaledContents(true);
        }
    }
    const QString bottomFile =
        get_picture_fileName(QStringLiteral("BOTTOM"), Form_Pictures::currentLabNumber());
    const bool bottomThere = !bottomFile.isEmpty() && pictureFiles::current().exists(bottomFile);
    if (!bottomThere && position->doPicture) {
        if (showPictureDialog(owner) == QLatin1String("CANCEL")) {
            Form_Rack::instance().Rack_Pos_DeActivate(Curr_Pos);
            Curr_Pos = -1;
            return;
        }
        Form_Pictures::instance().action.clear();
    }
    loadThumbnails(img_color, img_bottom);
}

void Retake_Pictures(QWidget* owner, QLabel* img_color, QLabel* img_bottom)
{
    if (showPictureDialog(owner) == QLatin1String("CANCEL"))
        return;
    loadThumbnails(img_color, img_bottom);
}

void Mark_Pictures_Done()
{
    RackPositions* position = currentPosition();
    if (!position)
        return;
    const QString done = Form_Test::statusPicture(QStringLiteral("capture"), 0);
    ClickLabel* icon = Form_Rack::instance().img_sample_status_picture[Curr_Pos];
    if (icon) {
        Form_Rack::setPicture(icon, done);
        icon->setProperty("Tag", QStringLiteral("done"));
    }
    if (auto* rec = dynamic_cast<Screen*>(position->Rec.get()))
        rec->status_Image = 0;
    if (icon)
        Form_Rack::setPicture(icon, done);
}

bool Confirm_Capture() { return true; }

}  // namespace testPictures

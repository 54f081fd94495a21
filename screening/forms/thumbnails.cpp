/*
 * Shows the current sample's colour and bottom pictures in two clickable labels, and first opens
 * the installed picture taker when a sample marked for pictures has no bottom picture yet. The
 * constructor places both labels hidden and wires their clicks to the form. Load_Pictures runs for
 * a newly chosen sample and Retake_Pictures for a click, and both end in showFiles. The taker is
 * one program-wide pointer set through pictureTaker::install, and file checks go through
 * pictureFiles::current, so another checker can stand in for the disk.
 */
#include "screening/forms/thumbnails.h"
#include "racks/forms/Form_Rack.h"
#include "racks/rack.h"
#include "screening/forms/Form_Test.h"
#include "screening/screen.h"
#include "station/commonModule.h"
#include "station/forms/clickLabel.h"
#include "station/guard.h"
#include <QPixmap>

using namespace commonModule;

namespace {
PictureTaker* installedTaker = nullptr;
constexpr QSize ThumbnailSize(240, 180);

QString labNumber()
{
    // Curr_Pos is 0-based and Pos counts from 1, so Curr_Pos 0 reads position 1.
    return Curr_Rack().Pos(Curr_Pos + 1).Sample_Desc.trimmed();
}

void load(ClickLabel* thumbnail, const QString& file)
{
    QPixmap picture;
    if (!file.isEmpty() && pictureFiles::current().exists(file))
        picture.load(file);
    // A missing or unreadable file clears the label, so no earlier sample's picture stays; a
    // loaded one is stretched to 240 x 180, its proportions ignored.
    if (picture.isNull())
        thumbnail->clear();
    else
        thumbnail->setPixmap(picture.scaled(ThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
}  // namespace

namespace pictureTaker {
PictureTaker* current() { return installedTaker; }
void install(PictureTaker* taker) { installedTaker = taker; }
}  // namespace pictureTaker

Thumbnails::Thumbnails(Form_Test& form, testScreenControls::TwipsPlaces& places) : form_(form)
{
    // One above the other under the screening panel, the colour view on
    // top, where the water panel stands at a station that has both.
    img_color = testScreenControls::image(&form, QStringLiteral("img_color"), ThumbnailSize);
    img_bottom = testScreenControls::image(&form, QStringLiteral("img_bottom"), ThumbnailSize);
    places.design(img_color, 90, 5820, 3600, 2700);
    // In twips, the bottom view's top is 2700 + 90 below the colour view's top, at 8610, leaving a
    // 90 gap between them.
    places.design(img_bottom, 90, 5820 + 2700 + 90, 3600, 2700);
    img_color->hide();
    img_bottom->hide();
    QObject::connect(img_color, &ClickLabel::clicked, &form, [&form] { guard::run([&form] { form.img_color_Click(); }); });
    QObject::connect(img_bottom, &ClickLabel::clicked, &form, [&form] { guard::run([&form] { form.img_bottom_Click(); }); });
}

QString Thumbnails::get_picture_fileName(const QString& sType, const QString& sLabNumber)
{
    if (sType == QLatin1String("COLOR"))
        return Screen::Picture_File(QStringLiteral("CLR_"), sLabNumber);
    if (sType == QLatin1String("BOTTOM"))
        return Screen::Picture_File(QStringLiteral("BTM_"), sLabNumber);
    return QString();
}

void Thumbnails::hide()
{
    img_color->hide();
    img_bottom->hide();
}

void Thumbnails::showFiles()
{
    const QString lab = labNumber();
    load(img_bottom, get_picture_fileName(QStringLiteral("BOTTOM"), lab));
    load(img_color, get_picture_fileName(QStringLiteral("COLOR"), lab));
    img_bottom->resize(ThumbnailSize);
    img_color->resize(ThumbnailSize);
    img_bottom->show();
    img_color->show();
}

void Thumbnails::Load_Pictures()
{
    if (Curr_Pos == -1)
        return;
    img_color->clear();
    img_bottom->clear();
    const RackPositions& position = Curr_Rack().Pos(Curr_Pos + 1);
    const QString bottom = get_picture_fileName(QStringLiteral("BOTTOM"), labNumber());
    const bool bottomThere = !bottom.isEmpty() && pictureFiles::current().exists(bottom);
    // Only the bottom picture is checked: a sample with a bottom picture but no colour one opens
    // no dialog.
    if (!bottomThere && position.doPicture) {
        if (PictureTaker* taker = pictureTaker::current()) {
            if (taker->showModal(&form_) == QLatin1String("CANCEL")) {
                // Cancel gives up the sample: its position is deactivated, no position stays
                // current and the thumbnails stay cleared.
                Form_Rack::instance().Rack_Pos_DeActivate(Curr_Pos);
                Curr_Pos = -1;
                return;
            }
            taker->clearAction();
        }
    }
    showFiles();
}

void Thumbnails::Retake_Pictures()
{
    PictureTaker* taker = pictureTaker::current();
    // With no taker installed the files are shown at once; a cancel keeps the thumbnails as they
    // were.
    if (taker && taker->showModal(&form_) == QLatin1String("CANCEL"))
        return;
    if (Curr_Pos == -1)
        return;
    showFiles();
}

#include "screening/forms/testPictures.h"
#include "screening/forms/Form_Pictures.h"
#include "screening/forms/Form_Test.h"
#include "screening/forms/thumbnails.h"
#include "screening/screen.h"
#include "station/commonModule.h"
#include "station/forms/clickLabel.h"
#include "station/forms/pictures.h"
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <memory>

using commonModule::Curr_Pos;

namespace testPictures {

namespace {
// The converter runs on its own: its pictures are looked for this often,
// for this long, while the same sample is shown.
constexpr int LookEveryMs = 200;
constexpr int LookForMs = 15000;

// Once both pictures of the sample shown now exist, the thumbnails load
// them again; gives up when another sample is shown or the thumbnails hide.
void showPicturesWhenWritten()
{
    const int position = Curr_Pos;
    const QString labNumber = Form_Pictures::currentLabNumber();
    const QString colour = pictureFile(QStringLiteral("COLOR"), labNumber);
    const QString bottom = pictureFile(QStringLiteral("BOTTOM"), labNumber);
    if (colour.isEmpty() || bottom.isEmpty() || !Form_Test::isLoaded())
        return;
    Form_Test& form = Form_Test::instance();
    QPointer<ClickLabel> thumbnail = form.thumbnails().img_color;
    auto* timer = new QTimer(&form);
    timer->setInterval(LookEveryMs);
    auto rounds = std::make_shared<int>(LookForMs / LookEveryMs);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        const bool sameSample = Curr_Pos == position && Form_Pictures::currentLabNumber() == labNumber &&
                                thumbnail && thumbnail->isVisible();
        if (!sameSample || --*rounds <= 0) {
            timer->deleteLater();
            return;
        }
        if (QFileInfo::exists(colour) && QFileInfo::exists(bottom)) {
            timer->deleteLater();
            Form_Test::instance().Load_Pictures();
        }
    });
    timer->start();
}

class PictureDialogTaker final : public PictureTaker {
public:
    QString showModal(QWidget* owner) override
    {
        Form_Pictures& dialog = Form_Pictures::instance();
        // The outcome read afterwards is this show's: an earlier "CANCEL"
        // must not give up a sample whose pictures merely failed.
        dialog.action.clear();
        pictures::centre(&dialog, owner);
        dialog.exec();
        if (dialog.action == QLatin1String("PICTURE"))
            showPicturesWhenWritten();
        return dialog.action;
    }
    void clearAction() override { Form_Pictures::instance().action.clear(); }
};
}  // namespace

void Load_Picture_Dialog()
{
    static PictureDialogTaker taker;
    Form_Pictures::instance();
    // A taker installed before (a test's own) stays.
    if (!pictureTaker::current())
        pictureTaker::install(&taker);
}

QString pictureFile(const QString& view, const QString& labNumber)
{
    const QString number = commonModule::Trim_Blanks(labNumber);
    if (!Form_Pictures::isPictureLabNumber(number))
        return QString();
    return Thumbnails::get_picture_fileName(view, number);
}

}  // namespace testPictures

#include "screening/forms/testScreenPictures.h"
#include "screening/forms/Form_Pictures.h"
#include "screening/forms/thumbnails.h"
#include "station/commonModule.h"
#include "station/forms/pictures.h"

namespace testScreenPictures {

namespace {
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

}  // namespace testScreenPictures

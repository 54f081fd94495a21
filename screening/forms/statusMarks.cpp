/*
 * Builds the test screen's three status marks and their click labels, and keeps them in step with
 * the rack screen's three status icons of the current position. A mark's picture comes from its
 * kind and state through markPicture. A switch writes the new state as Tag and picture to the test
 * screen's label and mark and to the rack icon, then lets the rack screen recount its status.
 * setPanelState and copyFromRack change only this side, and a click on a label goes to the form's
 * lbl_Status_Click with the mark's index.
 */
#include "screening/forms/statusMarks.h"
#include "racks/forms/Form_Rack.h"
#include "racks/rack.h"
#include "screening/forms/Form_Test.h"
#include "screening/forms/ratingPanel.h"
#include "screening/screen.h"
#include "station/commonModule.h"
#include "station/forms/clickLabel.h"
#include "station/guard.h"

using namespace commonModule;
using testScreenControls::setPicture;
using testScreenControls::tag;

namespace {
// The Tags of the three mark images. MarkNames instead name the pictures Form_Test::statusPicture
// draws each mark from, so mark 2 is tagged PICTURE but drawn from the capture pictures.
const char* const MarkTags[3] = {"SCREEN", "WATER", "PICTURE"};
const char* const MarkNames[3] = {"screen", "water", "capture"};

// The rack screen's three icons of a 0-based position, in the marks' order, so an index into the
// result matches an index into img_status.
std::array<ClickLabel*, 3> rackIcons(int position)
{
    Form_Rack& rack = Form_Rack::instance();
    return {rack.img_sample_status_screen[position], rack.img_sample_status_water[position],
            rack.img_sample_status_picture[position]};
}
}  // namespace

StatusMarks::StatusMarks(Form_Test& form, QWidget* pictureFrame, testScreenControls::TwipsPlaces& places) : form_(form)
{
    // Design places, twips; item 2 inside the picture frame.
    static constexpr int MarkLeft[3] = {3690, 3690, 3570}, MarkTop[3] = {1335, 5895, 195};
    static constexpr int LabelLeft[3] = {3690, 3690, 3570}, LabelTop[3] = {1140, 5700, 0};
    static constexpr int LabelHeight[3] = {540, 555, 555};
    for (int i = 0; i < 3; ++i) {
        QWidget* parent = i == 2 ? pictureFrame : static_cast<QWidget*>(&form);
        img_status[i] = testScreenControls::image(parent, QStringLiteral("img_status_%1").arg(i), QSize(32, 26));
        testScreenControls::setTag(img_status[i], QString::fromLatin1(MarkTags[i]));
        places.design(img_status[i], MarkLeft[i], MarkTop[i], 480, 390);
        img_status[i]->hide();
        lbl_Status[i] = new ClickLabel(parent, QStringLiteral("lbl_Status_%1").arg(i));
        lbl_Status[i]->setTransparent(true);
        places.design(lbl_Status[i], LabelLeft[i], LabelTop[i], 615, LabelHeight[i]);
        lbl_Status[i]->hide();
        // The click runs under guard::run and passes the mark's index, captured by value, to the
        // form.
        QObject::connect(lbl_Status[i], &ClickLabel::clicked, &form,
                         [&form, i] { guard::run([&form, i] { form.lbl_Status_Click(qint16(i)); }); });
    }
}

QString StatusMarks::markPicture(int Index, const QString& state)
{
    // Item 0 for done and item 1 for any other state, so an unknown state draws like ready.
    return Form_Test::statusPicture(QString::fromLatin1(MarkNames[Index]), state == QLatin1String("done") ? 0 : 1);
}

void StatusMarks::img_status_update(qint16 Index)
{
    // Curr_Pos indexes the rack icons below, so -1 must stop here.
    if (Curr_Pos == -1 || Index < 0 || Index > 2)
        return;
    // Switches on the label's Tag: ready becomes done, and anything else, an empty Tag included,
    // becomes ready.
    const QString state = tag(lbl_Status[Index]) == QLatin1String("ready") ? QStringLiteral("done")
                                                                           : QStringLiteral("ready");
    testScreenControls::setTag(lbl_Status[Index], state);
    setPicture(img_status[Index], markPicture(Index, state));
    ClickLabel* icon = rackIcons(Curr_Pos)[Index];
    testScreenControls::setTag(icon, state);
    Form_Rack::setPicture(icon, markPicture(Index, state));
    // The rack screen recounts its status only after both screens hold the new state.
    Form_Rack::instance().lbl_status_update();
}

void StatusMarks::setPanelState(const QString& sState)
{
    // Here "done" takes the ready picture and "ready" the done one, the
    // reverse of a switch; showing a sample overwrites them at once from
    // the rack screen's icons.
    const QString state = sState == QLatin1String("idle") ? QStringLiteral("done") : QStringLiteral("ready");
    for (int i = 0; i < 3; ++i) {
        testScreenControls::setTag(lbl_Status[i], state);
        setPicture(img_status[i], markPicture(i, state == QLatin1String("done") ? QStringLiteral("ready")
                                                                                 : QStringLiteral("done")));
    }
}

void StatusMarks::copyFromRack(int position)
{
    const auto icons = rackIcons(position);
    for (int i = 0; i < 3; ++i)
        setPicture(img_status[i], Form_Rack::picture(icons[i]));
}

void StatusMarks::markPicturesDone()
{
    if (Curr_Pos == -1)
        return;
    Screen* rec = RatingPanel::currentRecord();
    ClickLabel* icon = rackIcons(Curr_Pos)[2];
    const QString done = markPicture(2, QStringLiteral("done"));
    Form_Rack::setPicture(icon, done);
    setPicture(img_status[2], done);
    testScreenControls::setTag(icon, QStringLiteral("done"));
    // With no record the pictures still turn done; only status_Image is left as it was.
    if (rec)
        rec->status_Image = 0;
    // The switch is decided by lbl_Status[2]'s Tag, writes its result over the icon's Tag and lets
    // the rack screen recount; the two lines after it set both pictures to done again, whichever
    // state the switch chose.
    img_status_update(2);
    Form_Rack::setPicture(icon, done);
    setPicture(img_status[2], done);
}

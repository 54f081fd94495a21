/*
 * Builds the rating rows, each a picture with a value label, the choice-list frame with its boxes
 * and descriptions, and two all-normal buttons. Every click is routed to the form's named handler
 * through guard::run. A row click comes back here through img_opt_Click, marks the row on, and
 * goes through form.Select_Field and form.Load_Rating_Choices to fill the list; choosing goes
 * through form.Set_Rating, which writes the field into the current Screen record. Curr_Rating_Row,
 * Prev_Rating_Row and Curr_Rating_Field carry the open row between these calls. Every value change
 * passes through setValue, so the form can refresh the rack screen.
 */
#include "screening/forms/ratingPanel.h"
#include "racks/forms/Form_Rack.h"
#include "racks/rack.h"
#include "screening/forms/Form_Test.h"
#include "screening/screen.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include "station/forms/clickLabel.h"
#include "station/forms/formatLabel.h"
#include "station/guard.h"
#include "station/stationKind.h"
#include <QFrame>
#include <QPalette>

using namespace commonModule;
using testScreenControls::picture;
using testScreenControls::setPicture;
using testScreenControls::tag;

namespace {

// Design places, twips: rows and their value labels.
constexpr int RowLeft[2] = {210, 2250};
// Rows 0 to 7 form two columns of four: the left comes from RowLeft[row / 4] and the top from
// RowTop[row % 4]. Each value label lies 600 twips below its row; for example, row 5 is at left
// 2250, top 2700, with its value at 3300.
constexpr int RowTop[4] = {1740, 2700, 3660, 4620};
constexpr int ValueTop[4] = {2340, 3300, 4260, 5220};

void setTextColor(QWidget* label, RgbColor color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label->setPalette(palette);
}

// Rows from 8 up share one line at top 6300, with values at 6900. Row 8 takes left 210 and row 9
// left 2250.
bool isWaterRow(int row) { return row >= 8; }

}  // namespace

RatingPanel::RatingPanel(Form_Test& form, testScreenControls::TwipsPlaces& places) : form_(form), places_(places)
{
    const QSize row(131, 60);
    for (int i = 0; i < Rows; ++i) {
        img_opt[i] = testScreenControls::image(&form, QStringLiteral("img_opt_%1").arg(i), row);
        // A row's Tag names its field; its value label's Tag, the field's column.
        const RatingField& field = Screen::Rating_Fields[i];
        testScreenControls::setTag(img_opt[i], QString::fromLatin1(field.tag));
        setPicture(img_opt[i], rowPicture(i, QStringLiteral("off")));
        lbl_Scrn_Value[i] = new ClickLabel(&form, QStringLiteral("lbl_Scrn_Value_%1").arg(i));
        testScreenControls::setTag(lbl_Scrn_Value[i], QString::fromLatin1(field.column));
        lbl_Scrn_Value[i]->setTransparent(true);
        lbl_Scrn_Value[i]->setAlignment(Qt::AlignCenter);
        lbl_Scrn_Value[i]->setText(QStringLiteral("Screen Value"));
        const int left = isWaterRow(i) ? RowLeft[i - 8] : RowLeft[i / 4];
        const int rowTop = isWaterRow(i) ? 6300 : RowTop[i % 4];
        const int valueTop = isWaterRow(i) ? 6900 : ValueTop[i % 4];
        places.design(img_opt[i], left, rowTop, 1965, 900);
        places.design(lbl_Scrn_Value[i], left, valueTop, 1815, 255);
        img_opt[i]->hide();
        lbl_Scrn_Value[i]->hide();
        QObject::connect(img_opt[i], &ClickLabel::clicked, &form,
                         [&form, i] { guard::run([&form, i] { form.img_opt_Click(qint16(i)); }); });
        QObject::connect(lbl_Scrn_Value[i], &ClickLabel::clicked, &form,
                         [&form, i] { guard::run([&form, i] { form.lbl_Scrn_Value_Click(qint16(i)); }); });
    }

    // Holds the choice list; it stays hidden until Load_Rating_Choices shows it.
    frame_rating = new QFrame(&form);
    frame_rating->setObjectName(QStringLiteral("frame_rating"));
    frame_rating->setFrameShape(QFrame::NoFrame);
    places.design(frame_rating, 4410, 1260, 9195, 7575);
    frame_rating->hide();
    img_rating_panel = testScreenControls::image(frame_rating, QStringLiteral("img_rating_panel"), QSize(143, 505));
    for (int i = 0; i < Choices; ++i) {
        img_rating[i] = testScreenControls::image(frame_rating, QStringLiteral("img_rating_%1").arg(i), QSize(123, 59));
        // Boxes step down 980 twips from 540, so box 2 is at 2500. The descriptions use their own
        // tops.
        places.design(img_rating[i], 150, 540 + 980 * i, 1845, 885);
        img_rating[i]->hide();
        static constexpr int DescTop[Choices] = {720, 1710, 2670, 3660, 4620, 5610, 6630};
        lbl_rating_desc[i] = new ClickLabel(frame_rating, QStringLiteral("lbl_rating_desc_%1").arg(i));
        lbl_rating_desc[i]->setTransparent(true);
        places.design(lbl_rating_desc[i], 240, DescTop[i], 1635, 525);
        lbl_rating_desc[i]->hide();
        QObject::connect(img_rating[i], &ClickLabel::clicked, &form,
                         [&form, i] { guard::run([&form, i] { form.img_rating_Click(qint16(i)); }); });
        QObject::connect(lbl_rating_desc[i], &ClickLabel::clicked, &form,
                         [&form, i] { guard::run([&form, i] { form.lbl_rating_desc_Click(qint16(i)); }); });
    }

    for (int i = 0; i < 2; ++i) {
        img_setNormal[i] = testScreenControls::image(&form, QStringLiteral("img_setNormal_%1").arg(i), row);
        // Button 0 is visual at left 90 and button 1 is water at left 2130, both at top 180.
        places.design(img_setNormal[i], i == 0 ? 90 : 2130, 180, 1965, 900);
        setPicture(img_setNormal[i], i == 0 ? allNormalVisual(0) : allNormalSpat(0));
        img_setNormal[i]->hide();
        QObject::connect(img_setNormal[i], &ClickLabel::clicked, &form,
                         [&form, i] { guard::run([&form, i] { form.img_setNormal_Click(qint16(i)); }); });
    }
}

QString RatingPanel::rowPicture(int row, const QString& look)
{
    // For example, rowPicture(3, "on") names "row_3_on.svg".
    return testScreenControls::resource(QStringLiteral("row_%1_%2.svg").arg(row).arg(look));
}

QString RatingPanel::choicesBackground(int item)
{
    // Item 0 is the seven-choice background, 1 the six-choice and 2 the five-choice, matching the
    // list sizes used in Load_Rating_Choices.
    static const char* const counts[] = {"7", "6", "5"};
    return testScreenControls::resource(QStringLiteral("choices_%1.svg").arg(QLatin1String(counts[item])));
}

QString RatingPanel::boxPicture(bool chosen)
{
    return testScreenControls::resource(chosen ? QStringLiteral("choice_box_on.svg") : QStringLiteral("choice_box_off.svg"));
}

QString RatingPanel::allNormalVisual(int item)
{
    return testScreenControls::resource(QStringLiteral("all_normal_visual_%1.svg").arg(item == 0 ? "off" : "on"));
}

QString RatingPanel::allNormalSpat(int item)
{
    return testScreenControls::resource(QStringLiteral("all_normal_water_%1.svg").arg(item == 0 ? "off" : "on"));
}

QStringList RatingPanel::displayChoices(const QString& field)
{
    // Chosen by the row's Tag in upper case; any other name shows the
    // default scale's choices.
    const QString name = field.toUpper();
    const RatingScale* scale = &Screen::Default_Ratings;
    for (const RatingField& row : Screen::Rating_Fields) {
        if (name == QLatin1String(row.tag)) {
            scale = &row.scale;
            break;
        }
    }
    return QString::fromLatin1(scale->choices).split(QLatin1Char('~'));
}

Screen* RatingPanel::currentRecord()
{
    // No current position, or one past the rack, gives null. Positions are 1-based, hence the + 1.
    if (Curr_Pos < 0 || Curr_Pos >= Curr_Rack().Pos.Count())
        return nullptr;
    return Curr_Rack().Pos(Curr_Pos + 1).screen();
}

void RatingPanel::setValue(int row, const QString& caption)
{
    lbl_Scrn_Value[row]->setText(caption);
    // Goes through the form so the rack screen's status follows every value change.
    form_.lbl_Scrn_Value_Change(qint16(row));
}

void RatingPanel::clearValues()
{
    for (int i = 0; i < Rows; ++i) {
        setValue(i, QString());
        // Each emptied label is then restyled for the next value.
        Format_Label(lbl_Scrn_Value[i], QString(), QStringLiteral("Eurostile"), 10, true, Color_Amber);
    }
}

void RatingPanel::img_opt_Click(qint16 Index)
{
    // Out-of-range rows are ignored.
    if (Index < 0 || Index >= Rows)
        return;
    Screen* rec = currentRecord();
    // With no record open, Prev_Rating_Row is reset to 0, so the next open redraws row 0 idle.
    if (Curr_Pos == -1 || !rec) {
        Prev_Rating_Row = 0;
        return;
    }
    // Order: the choices are shown, the previous row goes back to idle, the field is selected
    // (which loads the list), the clicked row is drawn on, then its value is shown and raised
    // above the row picture.
    form_.Show_Rating_Choices(true, false);
    Curr_Rating_Row = Index;
    const int prev = Prev_Rating_Row;
    if (prev >= 0 && prev < Rows)
        setPicture(img_opt[prev], rowPicture(prev, QStringLiteral("idle")));
    form_.Select_Field(Curr_Rating_Row);
    setPicture(img_opt[Index], rowPicture(Index, QStringLiteral("on")));
    Prev_Rating_Row = Curr_Rating_Row;
    setValue(Index, rec->Get_Rating_String(tag(img_opt[Index])));
    lbl_Scrn_Value[Index]->raise();
}

void RatingPanel::Select_Field(qint16 row)
{
    if (row < 0 || row >= Rows)
        return;
    // Kept so Load_Rating_Choices can preselect the stored value below.
    Curr_Rating_Field = tag(img_opt[row]);
    form_.Load_Rating_Choices(Curr_Rating_Field, row);
}

void RatingPanel::Load_Rating_Choices(const QString& sField, qint16 row)
{
    Q_UNUSED(row);
    const QStringList choices = displayChoices(sField);
    // An empty first choice means nothing is shown and the open list stays as it was.
    if (choices.isEmpty() || choices.first().isEmpty())
        return;
    form_.Hide_Rating_Panel();
    // Six choices pick item 1 and five pick item 2; any other count, including more than Choices,
    // uses the seven-choice background.
    const int item = choices.size() == 6 ? 1 : choices.size() == 5 ? 2 : 0;
    static const QSize backgrounds[] = {QSize(143, 505), QSize(143, 440), QSize(143, 374)};
    img_rating_panel->setProperty("PictureSize", backgrounds[item]);
    img_rating_panel->resize(backgrounds[item]);
    setPicture(img_rating_panel, choicesBackground(item));
    img_rating_panel->show();
    // The frame is shrunk to the background's size: 505, 440 or 374 px tall.
    frame_rating->resize(img_rating_panel->size());
    // Stops at Choices even if the list is longer. An empty entry hides its box and description.
    for (int i = 0; i < choices.size() && i < Choices; ++i) {
        if (!choices[i].isEmpty()) {
            // The boxes move from their designed left 150 to 110.
            places_.of(img_rating[i]).left = 110;
            places_.apply(img_rating[i]);
            setPicture(img_rating[i], boxPicture(false));
            img_rating[i]->show();
            lbl_rating_desc[i]->setAlignment(Qt::AlignCenter);
            lbl_rating_desc[i]->setText(choices[i]);
            lbl_rating_desc[i]->show();
            lbl_rating_desc[i]->raise();
        } else {
            setPicture(img_rating[i], QString());
            img_rating[i]->hide();
            lbl_rating_desc[i]->hide();
        }
    }
    frame_rating->show();
    frame_rating->raise();
    if (Screen* rec = currentRecord())
        form_.lbl_rating_desc_Click(rec->Field_Value_Get(Curr_Rating_Field));
}

void RatingPanel::Set_Rating(qint16 Index)
{
    Screen* rec = currentRecord();
    // Nothing changes without an open record.
    if (Curr_Pos == -1 || !rec)
        return;
    rec->Edited = true;
    for (int i = 0; i < Choices; ++i) {
        // Choices with no description are skipped. If Index matches no shown choice, every box is
        // cleared, the record stays marked Edited and the rack screen is not refreshed.
        if (lbl_rating_desc[i]->text().isEmpty())
            continue;
        if (i == Index) {
            setPicture(img_rating[i], boxPicture(true));
            const QString field = tag(img_opt[Curr_Rating_Row]);
            // The chosen index is stored under the open row's field, and the row's label is
            // redrawn from the record.
            rec->Field_Value_Set(field, Index);
            setValue(Curr_Rating_Row, rec->Get_Rating_String(field));
            setTextColor(lbl_rating_desc[i], Color_Amber);
            Form_Rack::instance().lbl_status_update();
        } else {
            setPicture(img_rating[i], boxPicture(false));
            setTextColor(lbl_rating_desc[i], Color_White);
        }
    }
}

void RatingPanel::Hide_Rating_Panel()
{
    frame_rating->hide();
    for (ClickLabel* box : img_rating)
        box->hide();
    for (ClickLabel* label : lbl_rating_desc)
        label->hide();
}

void RatingPanel::Show_Rating_Choices(bool bShow, bool bForce)
{
    for (int i = 0; i < Choices; ++i) {
        // Without bForce, the loop walks from item 0 and stops at the first description already
        // shown. For example, with items 0 and 1 hidden and 2 shown, (true, false) shows 0 and 1
        // only. With bForce, every item takes bShow.
        if (lbl_rating_desc[i]->isHidden() || bForce) {
            lbl_rating_desc[i]->setVisible(bShow);
            img_rating[i]->setVisible(bShow);
        } else if (!bForce) {
            break;
        }
    }
}

void RatingPanel::img_setNormal_Click(qint16 Index)
{
    if (Index < 0 || Index > 1 || Curr_Pos == -1)
        return;
    Screen* rec = currentRecord();
    if (!rec)
        return;
    // Button 0 sets all VISUAL values and button 1 all SPAT values. The sample is then redrawn
    // from the record, and the matching mark, 0 or 1, is refreshed.
    rec->SetValues(Index == 0 ? QStringLiteral("VISUAL") : QStringLiteral("SPAT"), true);
    // Quick_Show takes a non-const reference, hence the copy of Curr_Pos.
    qint16 position = Curr_Pos;
    form_.Quick_Show(position);
    form_.lbl_Status_Click(Index);
}

void RatingPanel::setRowsState(const QString& sState)
{
    // The looks are swapped: "off" draws the rows idle (selectable), "idle" draws them off, and
    // "on" draws them on. Every value is emptied too.
    const QString look = sState == QLatin1String("off") ? QStringLiteral("idle")
                         : sState == QLatin1String("idle") ? QStringLiteral("off")
                                                           : QStringLiteral("on");
    for (int i = 0; i < Rows; ++i) {
        setPicture(img_opt[i], rowPicture(i, look));
        setValue(i, QString());
    }
}

void RatingPanel::setNormalButtons(bool active)
{
    // k = 1 picks the "on" pictures.
    const int k = active ? 1 : 0;
    const StationKind station = stationKindOf(Curr_Employee().Station);
    // A screening station passes both tests and sets button 1 twice with the same picture. A water
    // station sets only button 1, and other stations set neither.
    if (station == StationKind::Visual || station == StationKind::Screening) {
        setPicture(img_setNormal[0], allNormalVisual(k));
        setPicture(img_setNormal[1], allNormalSpat(k));
    }
    if (station == StationKind::Spat || station == StationKind::Screening)
        setPicture(img_setNormal[1], allNormalSpat(k));
}

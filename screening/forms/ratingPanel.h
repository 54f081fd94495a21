#pragma once
// The rating panel of the test screen: ten rating rows with a value label
// each, the choice list that opens for the row clicked, and the two
// all-normal buttons.  A choice goes straight into the current sample's
// screening record and marks it edited; nothing reaches the database before
// the rack is saved.
#include "screening/forms/testScreenControls.h"
#include "screening/screen.h"
#include <QString>
#include <QStringList>
#include <array>

class ClickLabel;
class Form_Test;
class QFrame;

class RatingPanel {
public:
    // One row for each rating field, in the order of the record's table:
    // 0 to 7 visual, 8 and 9 water.
    static constexpr int Rows = Screen::Rating_Field_Count;
    static constexpr int Choices = 7;

    RatingPanel(Form_Test& form, testScreenControls::TwipsPlaces& places);

    // The rows (Tag: the record field) and their value labels.
    std::array<ClickLabel*, Rows> img_opt{};
    std::array<ClickLabel*, Rows> lbl_Scrn_Value{};
    // The choice list: background, boxes and texts.
    QFrame* frame_rating = nullptr;
    ClickLabel* img_rating_panel = nullptr;
    std::array<ClickLabel*, Choices> img_rating{};
    std::array<ClickLabel*, Choices> lbl_rating_desc{};
    // All normal: item 0 the visual fields, item 1 the water fields.
    std::array<ClickLabel*, 2> img_setNormal{};

    // The row pictures: "off" looks disabled, "idle" selectable, "on" selected.
    static QString rowPicture(int row, const QString& look);
    // The choice list's background for seven (item 0), six (1) or five (2) choices.
    static QString choicesBackground(int item);
    static QString boxPicture(bool chosen);
    // All-normal pictures: item 0 disabled, 1 active.
    static QString allNormalVisual(int item);
    static QString allNormalSpat(int item);
    // The texts the choice list shows for a row's field; choice i stands
    // for code i of the field's scale.
    static QStringList displayChoices(const QString& field);

    // A value label's caption; its change event follows, as every caption set.
    void setValue(int row, const QString& caption);

    void img_opt_Click(qint16 Index);
    void Set_Rating(qint16 Index);
    void Select_Field(qint16 row);
    void Load_Rating_Choices(const QString& sField, qint16 row);
    void Hide_Rating_Panel();
    void Show_Rating_Choices(bool bShow, bool bForce);
    void img_setNormal_Click(qint16 Index);
    // The rows' and all-normal buttons' share of a panel state.
    void setRowsState(const QString& sState);
    void setNormalButtons(bool active);
    // Empties every value label and gives it the panel's value styling.
    void clearValues();

    // The record of the current position; null when none is current.
    static Screen* currentRecord();

private:
    Form_Test& form_;
    // The test screen's places, which the layout reads: a box moved here
    // is where the layout puts its choice label.
    testScreenControls::TwipsPlaces& places_;
};

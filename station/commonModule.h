#pragma once
// What the whole program shares: the module-level variables through which the
// screens and records meet (one process, one technician, one rack), the colour
// table, and the small helpers.  The shared objects Curr_Employee and
// Curr_Rack are reached through their own modules (station/employee.h,
// racks/rack.h), created at first use.
#include <QString>
#include <QVariant>
#include <cstdint>

struct RgbColor {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

namespace commonModule {

// Shared variables: each starts empty, zero or false.
extern QString Station_Kind;       // "VISUAL" or "SPAT"
extern bool Debug_Mode;
extern qint16 Curr_Pos;            // 0..19 current position, -1 for none
extern QString Curr_Lab_Number;
extern bool Results_Saved;
extern QString Priority_Filter;    // empty for all racks
extern bool Racks_Found;
extern QString Curr_Rating_Field;
extern qint16 Curr_Rating_Row;
extern qint16 Prev_Rating_Row;
extern qint16 Test_Panel_Left;     // twips
extern RgbColor Saved_Back_Color;

// The colour table, filled once by Init_Colors.
extern RgbColor Color_Slate, Color_Blue, Color_Slate_2, Color_Navy, Color_Border,
    Color_Grey, Color_Dark, Color_Black, Color_Amber, Color_White;

// A value made ready for a statement: `defaultValue` as text when the value
// is Null or blank, otherwise the trimmed value between single quotes, its
// own quotes doubled, followed by one blank.
QString SQL_Value(const QVariant& value, const QVariant& defaultValue);
// The text without leading and trailing blanks (blanks only: tabs and line
// breaks stay part of the value).
QString Trim_Blanks(const QString& text);
// The text with each of its single quotes doubled, ready to stand between
// single quotes in a statement.
QString Double_Quotes(const QString& text);
// Whether the text is a whole number (an optional minus and up to 18
// digits, nothing else): the only form a value may have to go into a
// statement without quotes.
bool Is_Whole_Number(const QString& text);
void Init_Colors();
// Shows `text` in lower case in the header's status line; returns the
// previous text so that the caller can put it back.
QString Set_Header_Status(const QString& text);
// Shows a message that is not blank in the alert box.
void Show_Alert(const QString& message);
void Reset_Globals();

// Puts every shared variable back to its start value (for tests).
void Reset_All_Shared_State();

}  // namespace commonModule

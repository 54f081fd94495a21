/*
 * Defines the shared variables and colour table that the header declares, plus the helpers that
 * turn values into statement text. Trim_Blanks and Double_Quotes feed SQL_Value, and
 * Is_Whole_Number guards the values that go into a statement without quotes. The header and alert
 * helpers act on whatever ui::current() returns.
 */
#include "station/commonModule.h"
#include "station/userInterface.h"
#include <QRegularExpression>

namespace commonModule {

QString Station_Kind;
bool Debug_Mode = false;
qint16 Curr_Pos = 0;
QString Curr_Lab_Number;
bool Results_Saved = false;
QString Priority_Filter;
bool Racks_Found = false;
QString Curr_Rating_Field;
qint16 Curr_Rating_Row = 0;
qint16 Prev_Rating_Row = 0;
qint16 Test_Panel_Left = 0;
RgbColor Saved_Back_Color;

RgbColor Color_Slate, Color_Blue, Color_Slate_2, Color_Navy, Color_Border, Color_Grey,
    Color_Dark, Color_Black, Color_Amber, Color_White;

QString Trim_Blanks(const QString& text)
{
    // Two indices close in from both ends and only the space character counts, so "  a\t " gives
    // "a\t": the tab stops the right-hand scan.
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString Double_Quotes(const QString& text)
{
    QString out = text;
    // replace changes the copy in place and returns it, so "it's" comes back as "it''s".
    return out.replace(QLatin1Char('\''), QLatin1String("''"));
}

bool Is_Whole_Number(const QString& text)
{
    // Anchored to the very end: "$" alone also matches before a final line
    // break, which would let "77\n" into a statement.
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]{1,18}")));
    return whole.match(text).hasMatch();
}

QString SQL_Value(const QVariant& value, const QVariant& defaultValue)
{
    // A Null value and a value of only blanks both take the default. For example, "O'Neil " gives
    // 'O''Neil' followed by a blank, while "   " with default "NULL" gives NULL unquoted.
    const QString text = value.isNull() ? QString() : Trim_Blanks(value.toString());
    if (text.isEmpty())
        return defaultValue.toString();
    return QLatin1Char('\'') + Double_Quotes(text) + QLatin1String("' ");
}

void Init_Colors()
{
    Color_Slate = {74, 80, 85};
    Color_Blue = {0, 73, 127};
    Color_Slate_2 = {74, 80, 85};
    Color_Navy = {23, 49, 74};
    Color_Border = {87, 99, 110};
    Color_Grey = {91, 101, 110};
    Color_Dark = {44, 61, 77};
    Color_Black = {0, 0, 0};
    Color_Amber = {233, 176, 25};
    Color_White = {255, 255, 255};
}

QString Set_Header_Status(const QString& text)
{
    UserInterface& screen = ui::current();
    // The old text is read before the new one is set, so the caller gets back what was shown, not
    // the lower-cased text.
    const QString previous = screen.headerStatus();
    screen.setHeaderStatus(text.toLower());
    return previous;
}

void Show_Alert(const QString& message)
{
    // A message of only whitespace, including tabs or line breaks, shows nothing.
    if (message.trimmed().isEmpty())
        return;
    ui::current().showAlert(message);
}

void Reset_Globals()
{
    // Clears only the station kind. Reset_All_Shared_State resets the other variables, and neither
    // reset touches the colour table.
    Station_Kind.clear();
}

void Reset_All_Shared_State()
{
    Station_Kind.clear();
    Debug_Mode = false;
    Curr_Pos = 0;
    Curr_Lab_Number.clear();
    Results_Saved = false;
    Priority_Filter.clear();
    Racks_Found = false;
    Curr_Rating_Field.clear();
    Curr_Rating_Row = 0;
    Prev_Rating_Row = 0;
    Test_Panel_Left = 0;
    Saved_Back_Color = {};
}

}  // namespace commonModule
